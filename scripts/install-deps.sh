#!/usr/bin/env bash
# Installs everything the project builds and tests with on a fresh Debian 12
# machine. Safe to run again; does nothing where the packages are present.
#
#   scripts/install-deps.sh [--list]   (--list: print the packages, install nothing)
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev libxxhash-dev
  android-liblog-dev
  clang-14 libfuzzer-14-dev libclang-rt-14-dev
  nlohmann-json3-dev libcli11-dev libsndfile1-dev
  libcairo2-dev
  libboost-dev libfftw3-dev libaubio-dev
  libpugixml-dev
  chromium
  python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pytest python3-matplotlib
  python3-distributed python3-dask python3-mpmath
  python3-build python3-venv python3-pip python3-setuptools python3-wheel
  g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user
)

# The arm64 cross build links GoogleTest, liblog and FFTW built for the target,
# taken from Debian's arm64 architecture, which apt offers only once it has
# been added (and the lists fetched again).
arm64_packages=(libgtest-dev:arm64 android-liblog-dev:arm64 libfftw3-dev:arm64)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}" "${arm64_packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

dpkg --print-foreign-architectures | grep -qx arm64 || $SUDO dpkg --add-architecture arm64
missing=()
for p in "${arm64_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
