# Hosts built the way a pkg-config user builds them, with the compiler alone, against a copy of
# the installed tree moved to another place:
#   c++ -std=c++11 -O2 host.cpp $(pkg-config --cflags --libs kvMaterials) \
#     -Wl,-rpath,"$(pkg-config --variable=libdir kvMaterials)" -o host
# then run with no LD_LIBRARY_PATH. Arguments: -DPREFIX= -DPKG_CONFIG= -DCXX= -DSOURCES= -DWORK=
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(moved "${WORK}/moved-prefix")
file(COPY "${PREFIX}/" DESTINATION "${moved}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} "")
file(GLOB pc_dirs "${moved}/lib*/pkgconfig" "${moved}/lib/*/pkgconfig")
string(REPLACE ";" ":" pc_path "${pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "${pc_path}")
unset(ENV{LD_LIBRARY_PATH})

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
string(FIND "${libdir}" "${moved}" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "kvMaterials.pc of the moved tree names ${libdir}, not a directory in ${moved}")
endif()

foreach(source IN LISTS SOURCES)
  get_filename_component(name "${source}" NAME_WE)
  run("${CXX}" -std=c++11 -O2 -Wall -Wextra -Wpedantic -Wshadow -Werror ${cflags} "${source}"
    -o "${WORK}/${name}" ${libs} "-Wl,-rpath,${libdir}")
  run("${WORK}/${name}")
  message(STATUS "${out}")
endforeach()
