# The kernels come in forms for different instruction sets, one source file
# each. The AVX2 form is compiled with AVX2 enabled and FMA explicitly off:
# it must compute exactly what the scalar definition computes, and the
# dispatcher runs it only on CPUs that report AVX2. Source properties belong
# to one directory, so every target that compiles the library's sources
# (the library itself, the fuzzing build) calls this for its own directory.
function(qvx_simd_form_flags target source_dir)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set_source_files_properties(${source_dir}/core/simd/kernels_avx2.cpp
      TARGET_DIRECTORY ${target}
      PROPERTIES COMPILE_OPTIONS "-mavx2;-mno-fma")
  endif()
endfunction()
