#!/usr/bin/env bash
# Runs one quick-start block of the README as a reader would: from a scratch
# directory that looks like the repository root after the set-up (the source
# tree's entries linked in, build/release standing for this build tree), so
# every file the block writes lands in the scratch directory. Fails when a
# command fails, when the block is missing, or when anything under the source
# tree changed while it ran.
#
#   quick_start.sh README BLOCK SOURCE_DIR BUILD_DIR WORK_DIR
#
# Commands too slow or impossible here run in a reduced form: configuring a
# preset whose build tree is this one checks only that the preset exists, and
# the Android NDK preset is checked the same way unless an NDK is found at
# ANDROID_NDK_HOME.
set -euo pipefail
readme=$1 block=$2 source=$(cd "$3" && pwd) build=$(cd "$4" && pwd) work=$5

body=$(awk -v name="$block" '
  $0 == "<!-- quick-start: " name " -->" { armed = 1; next }
  armed && /^```/ { if (inside) exit; inside = 1; next }
  inside { print }
' "$readme")
if [ -z "$body" ]; then
  echo "$readme: no block marked <!-- quick-start: $block --> followed by a code block" >&2
  exit 1
fi

rm -rf "$work"
mkdir -p "$work/build"
for entry in "$source"/* "$source"/.[!.]*; do
  name=${entry##*/}
  case $name in build|.git|build-*) continue ;; esac
  ln -s "$entry" "$work/$name"
done
ln -s "$build" "$work/build/release"

cat > "$work/.prelude.sh" <<'PRELUDE'
qs_note() { echo "quick-start: $*" >&2; }
qs_has_preset() { grep -q "\"name\": *\"$1\"" CMakePresets.json; }
qs_no_ndk() { [ ! -f "${ANDROID_NDK_HOME:-}/build/cmake/android.toolchain.cmake" ]; }
cmake() {
  if [ "${1:-}" = --preset ]; then
    qs_has_preset "$2" || { echo "no configure preset $2" >&2; return 1; }
    if [ -e "build/$2/CMakeCache.txt" ]; then
      qs_note "reduced: build/$2 is configured already (this build tree)"; return 0
    fi
    if [ "$2" = android-arm64 ] && qs_no_ndk; then
      qs_note "reduced: no NDK at ANDROID_NDK_HOME; the preset $2 exists"; return 0
    fi
  elif [ "${1:-}" = --build ] && [ "${2:-}" = --preset ]; then
    qs_has_preset "$3" || { echo "no build preset $3" >&2; return 1; }
    local preset=$3; shift 3
    if [ "$preset" = android-arm64 ] && qs_no_ndk; then
      qs_note "reduced: no NDK, build of $preset skipped"; return 0
    fi
    command cmake --build "build/$preset" "$@"; return
  fi
  command cmake "$@"
}
set -euo pipefail -x
PRELUDE
printf '%s\n' "$body" > "$work/.block.sh"

# The wheel's build reuses this build tree; pip installs from the wheel only.
export QVX_CMAKE_BUILD_DIR=$build PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1 PYTHONDONTWRITEBYTECODE=1
unset PYTHONPATH
touch "$work/.started"
(cd "$work" && bash -c 'source .prelude.sh; source .block.sh')

changed=$(find "$source" \( -path "$source/build" -o -path "$source/build-*" -o -path "$source/.git" \) \
  -prune -o -newer "$work/.started" -print)
if [ -n "$changed" ]; then
  echo "the source tree changed while the block ran (written by it, or edited meanwhile):" >&2
  echo "$changed" >&2
  exit 1
fi
