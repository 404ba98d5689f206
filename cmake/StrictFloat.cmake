# The drive signal is defined to the bit. A fused multiply-add rounds once
# where the algorithm rounds twice, and arm64 compilers fuse by default, so
# every target that computes samples gets contraction switched off on the
# target itself, whatever toolchain or preset builds it. -ffp-contract=off
# comes last so that no earlier option can turn contraction back on.
function(qvx_strict_float target)
  target_compile_options(${target} PRIVATE
    -fno-fast-math
    -ffp-contract=off)
endfunction()
