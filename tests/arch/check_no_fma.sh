#!/usr/bin/env bash
# Fails if the built arm64 library contains a fused multiply-add.
#
# The drive signal is defined to the bit and every multiply and add in it
# rounds on its own. A fused instruction rounds once, so one of them in the
# shipped code moves samples. -ffp-contract=off on the library's objects is
# what prevents them; this check looks at what the compiler actually emitted.
#
# usage: check_no_fma.sh OBJDUMP CC LIBRARY
#   OBJDUMP  objdump that understands aarch64 (aarch64-linux-gnu-objdump)
#   CC       the C compiler of the build, used once to prove the scan sees
#            fused instructions at all
#   LIBRARY  the built libquorvantelix.so
set -euo pipefail

if [ "$#" -ne 3 ]; then
  echo "usage: $0 OBJDUMP CC LIBRARY" >&2
  exit 2
fi
objdump=$1 cc=$2 lib=$3

fused='fmadd|fmsub|fnmadd|fnmsub|fmla|fmls'

# Prints "function: instruction" for every fused instruction in $1.
scan() {
  local dis
  dis=$("$objdump" -d -C --no-show-raw-insn "$1") || {
    echo "FAIL: $objdump could not disassemble $1" >&2
    return 1
  }
  awk -F'\t' -v re="^($fused)\$" '
    /^[0-9a-f]+ <.*>:$/ { fn = $0; sub(/^[0-9a-f]+ /, "", fn); sub(/:$/, "", fn); next }
    $1 ~ /^ *[0-9a-f]+:$/ {
      m = $2; sub(/ +$/, "", m)
      if (m ~ re) { print fn ": " m "\t" $3 }
    }' <<<"$dis"
}

arch=$("$objdump" -f "$lib" | sed -n 's/^architecture: \([^,]*\).*/\1/p' || true)
if [ "$arch" != "aarch64" ]; then
  echo "FAIL: $lib is not an aarch64 object (objdump says '${arch:-nothing}')" >&2
  exit 1
fi

# The scan must be able to fail: the same compiler with contraction allowed
# fuses a*b+c, and that has to be reported, or a silent objdump or a changed
# output format would let everything pass.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'double qvx_probe(double a, double b, double c) { return a * b + c; }\n' >"$tmp/probe.c"
"$cc" -O2 -ffp-contract=fast -c "$tmp/probe.c" -o "$tmp/probe.o"
probe=$(scan "$tmp/probe.o") || exit 1
if [[ "$probe" != *fmadd* ]]; then
  echo "FAIL: the scan did not see the fmadd in a probe built with -ffp-contract=fast" >&2
  exit 1
fi

found=$(scan "$lib") || exit 1
if [ -n "$found" ]; then
  echo "FAIL: fused multiply-add instructions in $lib:" >&2
  echo "$found" >&2
  exit 1
fi
echo "no fused multiply-add in $lib"
