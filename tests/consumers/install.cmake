# Installs the fresh build into an empty scratch prefix. Arguments: -DBUILD= -DPREFIX= -DCONFIG=
file(REMOVE_RECURSE "${PREFIX}")
set(config_args)
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" ${config_args}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
# The headers sit in a directory of their own, and nothing of the library beside it.
file(GLOB include_entries RELATIVE "${PREFIX}/include" "${PREFIX}/include/*")
if(NOT include_entries STREQUAL "kvMaterials" OR NOT EXISTS "${PREFIX}/include/kvMaterials/materials/kvMaterials.h")
  message(FATAL_ERROR "the headers are not installed in include/kvMaterials alone: include/ holds ${include_entries}")
endif()


# The installed package names nothing of the library's private dependencies: a host needs
# none of them to configure or to build.
file(GLOB_RECURSE kv_package_files "${PREFIX}/*.cmake" "${PREFIX}/*.pc")
foreach(file IN LISTS kv_package_files)
  file(STRINGS "${file}" private REGEX "simdjson")
  if(private)
    message(FATAL_ERROR "${file} names the private dependency simdjson: ${private}")
  endif()
endforeach()
