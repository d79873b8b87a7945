# Runs the host programs of one route as a user starts them: no LD_LIBRARY_PATH, so each finds
# the libraries through the run paths alone. Arguments: -DHOSTS=<program>;<program>...
unset(ENV{LD_LIBRARY_PATH})
foreach(host IN LISTS HOSTS)
  execute_process(COMMAND "${host}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${host} failed (${rc}):\n${out}${err}")
  endif()
  message(STATUS "${out}")
endforeach()
