# A host built the way a pkg-config user builds it, with the compiler alone:
#   c++ -std=c++11 host.cpp $(pkg-config --cflags --libs kvMaterials)
# then run against the installed libraries.
# Arguments: -DPREFIX= -DPKG_CONFIG= -DCXX= -DSOURCE= -DWORK=
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} "")
file(GLOB pc_dirs "${PREFIX}/lib*/pkgconfig" "${PREFIX}/lib/*/pkgconfig")
string(REPLACE ";" ":" pc_path "${pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "${pc_path}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run("${PKG_CONFIG}" --modversion kvMaterials)
message(STATUS "kvMaterials.pc: version ${out}")
run("${PKG_CONFIG}" --cflags kvMaterials)
separate_arguments(cflags UNIX_COMMAND "${out}")
run("${PKG_CONFIG}" --libs kvMaterials)
separate_arguments(libs UNIX_COMMAND "${out}")
run("${PKG_CONFIG}" --variable=libdir kvMaterials)
set(libdir "${out}")
message(STATUS "cflags: ${cflags}\nlibs: ${libs}")

run("${CXX}" -std=c++11 -Wall -Wextra -Wpedantic -Werror ${cflags} "${SOURCE}" -o "${WORK}/host"
  ${libs})
set(ENV{LD_LIBRARY_PATH} "${libdir}")
run("${WORK}/host")
message(STATUS "${out}")
