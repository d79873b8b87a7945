# kv_set_warnings(<target>): the warning set every target of the project builds with.
function(kv_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KVMATERIALS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kv_limit_exports(<target>): a shared library exports its own classes and nothing else.
# Hidden visibility keeps the internal helpers out; the version script also keeps out what
# inline standard-library code would otherwise export. With the ABI check on, the library
# carries debug information in every build type (code generation is unchanged), because the
# check reads the types from it; clang writes it as DWARF 4, whose variable locations
# libabigail reads (it misses the exported variables in clang's DWARF 5).
function(kv_limit_exports target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  set(map "${kvMaterials_SOURCE_DIR}/cmake/kvMaterialsExports.map")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${map}")
  if(KVMATERIALS_ABI_CHECK)
    target_compile_options(${target} PRIVATE -g $<$<CXX_COMPILER_ID:Clang>:-gdwarf-4>)
  endif()
endfunction()

# kv_setup_library(<target>): a shared library of the project. Built as C++17, usable from
# C++11, hidden by default, versioned.
function(kv_setup_library target)
  add_library(kvMaterials::${target} ALIAS ${target})
  kv_limit_exports(${target})
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD 17
    CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS OFF
    VERSION ${kvMaterials_VERSION}
    SOVERSION ${kvMaterials_VERSION_MAJOR})
  target_compile_features(${target} INTERFACE cxx_std_11)
  target_compile_options(${target} PRIVATE ${KVMATERIALS_NO_BUILD_TYPE_FLAGS})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${kvMaterials_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${KVMATERIALS_INSTALL_INCLUDEDIR}>)
  kv_set_warnings(${target})
endfunction()
