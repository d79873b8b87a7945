# The host programs every CMake route builds, as a host project would: C++11, with the
# warnings hosts turn on, against kvMaterials::kvMaterialsR alone.
foreach(host IN ITEMS host host_no_geometry)
  add_executable(${host} ${CMAKE_CURRENT_LIST_DIR}/${host}.cpp)
  target_link_libraries(${host} PRIVATE kvMaterials::kvMaterialsR)
  set_target_properties(${host} PROPERTIES CXX_STANDARD 11 CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS OFF)
  target_compile_options(${host} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror)
endforeach()
