#!/usr/bin/env bash
# Fails if the built library (arm64 or x86_64) contains a fused multiply-add.
#
# The drive signal is defined to the bit and every multiply and add in it
# rounds on its own. A fused instruction rounds once, so one of them in the
# shipped code moves samples. -ffp-contract=off on the library's objects is
# what prevents them on arm64; on x86_64 the AVX2 kernels are also built
# without FMA. This check looks at what the compiler actually emitted, in
# every kernel form the library can dispatch to (all of them are linked in).
#
# usage: check_no_fma.sh OBJDUMP CC LIBRARY
#   OBJDUMP  objdump that understands the library's architecture
#   CC       the C compiler of the build, used once to prove the scan sees
#            fused instructions at all
#   LIBRARY  the built libquorvantelix.so
set -euo pipefail

if [ "$#" -ne 3 ]; then
  echo "usage: $0 OBJDUMP CC LIBRARY" >&2
  exit 2
fi
objdump=$1 cc=$2 lib=$3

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
      # arm64 tabs the operands off, x86_64 pads the mnemonic with spaces
      split($2, word, " "); m = word[1]
      if (m ~ re) { print fn ": " $2 "\t" $3 }
    }' <<<"$dis"
}

arch=$("$objdump" -f "$lib" | sed -n 's/^architecture: \([^,]*\).*/\1/p' || true)
case "$arch" in
  aarch64)
    fused='fmadd|fmsub|fnmadd|fnmsub|fmla|fmls'
    probe_flags=()
    probe_fused=fmadd
    # Every kernel form of the architecture, each with a kernel to find.
    forms=(qvx::simd::base::InverseModelLanes)
    ;;
  i386:x86-64)
    # The FMA3 and FMA4 families, scalar and packed, every operand order.
    fused='vfn?m(add|sub)[a-z0-9]*'
    probe_flags=(-mfma)
    probe_fused=vfmadd
    forms=(qvx::simd::base::InverseModelLanes qvx::simd::avx2::InverseModelLanes)
    ;;
  *)
    echo "FAIL: $lib is neither an aarch64 nor an x86_64 object (objdump says '${arch:-nothing}')" >&2
    exit 1
    ;;
esac

# The scan must be able to fail: the same compiler with contraction allowed
# fuses a*b+c, and that has to be reported, or a silent objdump or a changed
# output format would let everything pass.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'double qvx_probe(double a, double b, double c) { return a * b + c; }\n' >"$tmp/probe.c"
"$cc" -O2 "${probe_flags[@]}" -ffp-contract=fast -c "$tmp/probe.c" -o "$tmp/probe.o"
probe=$(scan "$tmp/probe.o") || exit 1
if [[ "$probe" != *"$probe_fused"* ]]; then
  echo "FAIL: the scan did not see the $probe_fused in a probe built with -ffp-contract=fast" >&2
  exit 1
fi

# A form missing from the library would pass unseen: each must be there.
symbols=$("$objdump" -d -C --no-show-raw-insn "$lib" | sed -n 's/^[0-9a-f]* <\(.*\)>:$/\1/p')
for form in "${forms[@]}"; do
  if ! grep -q "^$form(" <<<"$symbols"; then
    echo "FAIL: no $form in $lib: the scan would not cover that kernel form" >&2
    exit 1
  fi
done

found=$(scan "$lib") || exit 1
if [ -n "$found" ]; then
  echo "FAIL: fused multiply-add instructions in $lib:" >&2
  echo "$found" >&2
  exit 1
fi
echo "no fused multiply-add in $lib"
