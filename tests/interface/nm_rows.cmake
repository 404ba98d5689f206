# The rows nm prints for LIB with the given listing flag, as a list in
# out_var; stops the script when nm fails. Shared by the checks of what the
# shared library exports and imports.
function(qvx_nm_rows flag out_var)
  execute_process(COMMAND ${NM} -D ${flag} ${LIB}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIB}")
  endif()
  string(REPLACE "\n" ";" rows "${listing}")
  set(${out_var} "${rows}" PARENT_SCOPE)
endfunction()
