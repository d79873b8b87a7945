# CPack: Debian packages made from the install components.
#   libkvmaterials1      kvMaterials_Runtime      both shared libraries
#   libkvmaterials-dev   kvMaterials_Development  headers, .so links, CMake package, kvMaterials.pc
#   python3-kvmaterials  python                   the module, its stubs and py.typed
# `bash scripts/deb.sh` configures a /usr build and runs `cpack -G DEB`. With
# KVMATERIALS_DEBIAN on (kvMaterialsInstall), each package also carries the copyright and
# changelog.Debian.gz that Debian's policy asks for under /usr/share/doc/<package>, and the
# runtime package a symbols file of both libraries.
if(NOT KVMATERIALS_INSTALL)
  return()
endif()

set(KVMATERIALS_DEBIAN_MAINTAINER "The kvMaterials authors <kvmaterials@example.org>"
  CACHE STRING "The Maintainer field of the Debian packages and their changelog")
set(KVMATERIALS_DEBIAN_RELEASE 1 CACHE STRING "The Debian revision of the packages")

set(kv_deb_components kvMaterials_Runtime kvMaterials_Development)
if(TARGET kvmaterials)
  list(APPEND kv_deb_components python)
endif()
set(kv_deb_package_kvMaterials_Runtime libkvmaterials${kvMaterials_VERSION_MAJOR})
set(kv_deb_package_kvMaterials_Development ${KVMATERIALS_DEBIAN_DEV_PACKAGE})
set(kv_deb_package_python python3-kvmaterials)

if(KVMATERIALS_DEBIAN)
  if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    message(FATAL_ERROR "KVMATERIALS_DEBIAN needs -DCMAKE_INSTALL_PREFIX=/usr")
  endif()
  find_program(KVMATERIALS_GZIP gzip REQUIRED)
  string(TIMESTAMP kv_deb_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(kv_deb_changelog "${PROJECT_BINARY_DIR}/debian/changelog.Debian")
  file(WRITE "${kv_deb_changelog}"
    "kvmaterials (${kvMaterials_VERSION}-${KVMATERIALS_DEBIAN_RELEASE}) unstable; urgency=medium\n\n"
    "  * Release ${kvMaterials_VERSION}; the changes are listed in CHANGELOG.md of\n"
    "    the source tree.\n\n"
    " -- ${KVMATERIALS_DEBIAN_MAINTAINER}  ${kv_deb_date}\n")
  # -n: no name or time stamp inside, so that the same input gives the same package.
  execute_process(COMMAND "${KVMATERIALS_GZIP}" -9nf "${kv_deb_changelog}" COMMAND_ERROR_IS_FATAL ANY)
  foreach(component IN LISTS kv_deb_components)
    set(doc "${CMAKE_INSTALL_DATADIR}/doc/${kv_deb_package_${component}}")
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${doc}" RENAME copyright
      COMPONENT ${component})
    install(FILES "${kv_deb_changelog}.gz" DESTINATION "${doc}" COMPONENT ${component})
  endforeach()
endif()

# The control files of the runtime package. The shlibs file gives dependent packages their
# dependency, on this version or a later one (within a major version the libraries only grow);
# the trigger runs ldconfig.
set(kv_deb_runtime_control "${PROJECT_BINARY_DIR}/debian/${kv_deb_package_kvMaterials_Runtime}")
set(kv_deb_runtime_dependency "${kv_deb_package_kvMaterials_Runtime} (>= ${kvMaterials_VERSION})")
file(WRITE "${kv_deb_runtime_control}/shlibs"
  "libkvMaterialsR ${kvMaterials_VERSION_MAJOR} ${kv_deb_runtime_dependency}\n"
  "libkvSpaceR ${kvMaterials_VERSION_MAJOR} ${kv_deb_runtime_dependency}\n")
file(WRITE "${kv_deb_runtime_control}/triggers" "activate-noawait ldconfig\n")
set(kv_deb_runtime_control_files "${kv_deb_runtime_control}/shlibs" "${kv_deb_runtime_control}/triggers")
if(KVMATERIALS_DEBIAN)
  # The symbols file lists every exported symbol of both libraries with this version, so that
  # it asks of dependent packages what the shlibs file asks. Written from the built libraries,
  # it cannot miss a symbol; the ABI baseline (abi/) guards against symbols that disappear.
  # The basis names the -dev package, which a package that builds against the libraries
  # depends on to build.
  find_program(KVMATERIALS_DPKG_GENSYMBOLS dpkg-gensymbols REQUIRED)
  set(kv_basis "")
  foreach(library IN ITEMS libkvMaterialsR libkvSpaceR)
    string(APPEND kv_basis
      "${library}.so.${kvMaterials_VERSION_MAJOR} ${kv_deb_package_kvMaterials_Runtime} #MINVER#\n"
      "* Build-Depends-Package: ${kv_deb_package_kvMaterials_Development}\n")
  endforeach()
  file(WRITE "${kv_deb_runtime_control}/symbols.basis" "${kv_basis}")
  add_custom_command(OUTPUT "${kv_deb_runtime_control}/symbols"
    COMMAND "${KVMATERIALS_DPKG_GENSYMBOLS}" -q -p${kv_deb_package_kvMaterials_Runtime}
      -v${kvMaterials_VERSION} -I${kv_deb_runtime_control}/symbols.basis
      -e$<TARGET_FILE:kvMaterialsR> -e$<TARGET_FILE:kvSpaceR> -O${kv_deb_runtime_control}/symbols
    DEPENDS kvMaterialsR kvSpaceR "${kv_deb_runtime_control}/symbols.basis"
    WORKING_DIRECTORY "${kv_deb_runtime_control}"
    COMMENT "Listing the libraries' symbols for ${kv_deb_package_kvMaterials_Runtime}"
    VERBATIM)
  add_custom_target(kvMaterialsDebianSymbols ALL DEPENDS "${kv_deb_runtime_control}/symbols")
  list(APPEND kv_deb_runtime_control_files "${kv_deb_runtime_control}/symbols")
endif()

set(CPACK_PACKAGE_NAME kvmaterials)
set(CPACK_PACKAGE_VENDOR "The kvMaterials authors")
set(CPACK_PACKAGE_VERSION "${kvMaterials_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
# Strip the sections no package needs as well, as Debian's own builds do.
set(CPACK_KVMATERIALS_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/kvMaterialsPackageStrip.cmake")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/kvMaterialsCPackOptions.cmake")
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL ${kv_deb_components})
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KVMATERIALS_DEBIAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KVMATERIALS_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SOURCE kvmaterials)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# dpkg-shlibdeps reads the module's libraries from the build tree; the dependency on them is
# the one on libkvmaterials1.
get_target_property(kv_materials_dir kvMaterialsR BINARY_DIR)
get_target_property(kv_space_dir kvSpaceR BINARY_DIR)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${kv_materials_dir}" "${kv_space_dir}")

set(kv_deb_about
  "kvMaterials holds the material and property definitions of a structural\n"
  "finite-element model: an abstract material, the standard values and seven\n"
  "kinds, elastic, isotropic shear, anisotropic of first and second order,\n"
  "general spring, spring to ground and point mass, which compare within one\n"
  "shared accuracy, order, clone, describe themselves and convert.\n")
string(CONCAT kv_deb_about ${kv_deb_about})

set(CPACK_DEBIAN_KVMATERIALS_RUNTIME_PACKAGE_NAME ${kv_deb_package_kvMaterials_Runtime})
set(CPACK_DEBIAN_KVMATERIALS_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_KVMATERIALS_RUNTIME_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_KVMATERIALS_RUNTIME_PACKAGE_CONTROL_EXTRA ${kv_deb_runtime_control_files})
# The first line of each description is the package's synopsis (kvMaterialsCPackOptions).
set(CPACK_DEBIAN_KVMATERIALS_RUNTIME_DESCRIPTION
  "material definitions for structural finite-element models\n${kv_deb_about}\nThis package holds the shared libraries libkvMaterialsR and libkvSpaceR.")

set(CPACK_DEBIAN_KVMATERIALS_DEVELOPMENT_PACKAGE_NAME ${kv_deb_package_kvMaterials_Development})
set(CPACK_DEBIAN_KVMATERIALS_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_KVMATERIALS_DEVELOPMENT_PACKAGE_DEPENDS libboost-dev)
set(CPACK_COMPONENT_KVMATERIALS_DEVELOPMENT_DEPENDS kvMaterials_Runtime)
set(CPACK_DEBIAN_KVMATERIALS_DEVELOPMENT_DESCRIPTION
  "material definitions for structural finite-element models (development files)\n${kv_deb_about}\nThis package holds the C++11 headers, the CMake package kvMaterials and\nthe pkg-config file kvMaterials.pc.")

if(TARGET kvmaterials)
  # The module is built for one Python version (its file name carries it).
  execute_process(COMMAND "${Python3_EXECUTABLE}" -c "import sys; print(sys.version_info[1])"
    OUTPUT_VARIABLE kv_python_minor OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  math(EXPR kv_next_python_minor "${kv_python_minor} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME ${kv_deb_package_python})
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3 (>= 3.${kv_python_minor}), python3 (<< 3.${kv_next_python_minor}), python3-numpy")
  set(CPACK_COMPONENT_PYTHON_DEPENDS kvMaterials_Runtime)
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
    "material definitions for structural finite-element models (Python 3)\n${kv_deb_about}\nThis package holds the Python 3 module kvmaterials with its type stubs.")
endif()

include(CPack)
