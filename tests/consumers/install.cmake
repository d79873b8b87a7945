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
