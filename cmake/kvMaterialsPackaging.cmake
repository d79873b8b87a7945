# CPack: Debian packages made from the install components.
#   libkvmaterials1      kvMaterials_Runtime      both shared libraries
#   libkvmaterials-dev   kvMaterials_Development  headers, .so links, CMake package, kvMaterials.pc
#   python3-kvmaterials  python                   the module, its stubs and py.typed
# `bash scripts/deb.sh` configures a /usr build and runs `cpack -G DEB`. With
# KVMATERIALS_DEBIAN on, each package also carries the copyright and changelog.Debian.gz that
# Debian's policy asks for under /usr/share/doc/<package>.
if(NOT KVMATERIALS_INSTALL)
  return()
endif()

option(KVMATERIALS_DEBIAN "Install the files of the Debian packages (configure with the /usr prefix)" OFF)
set(KVMATERIALS_DEBIAN_MAINTAINER "The kvMaterials authors <kvmaterials@example.org>"
  CACHE STRING "The Maintainer field of the Debian packages and their changelog")
set(KVMATERIALS_DEBIAN_RELEASE 1 CACHE STRING "The Debian revision of the packages")

set(kv_deb_components kvMaterials_Runtime kvMaterials_Development)
if(TARGET kvmaterials)
  list(APPEND kv_deb_components python)
endif()
set(kv_deb_package_kvMaterials_Runtime libkvmaterials${kvMaterials_VERSION_MAJOR})
set(kv_deb_package_kvMaterials_Development libkvmaterials-dev)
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

set(CPACK_PACKAGE_NAME kvmaterials)
set(CPACK_PACKAGE_VENDOR "The kvMaterials authors")
set(CPACK_PACKAGE_VERSION "${kvMaterials_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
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
# The shlibs file gives dependent packages their dependency, on this version or a later one
# (within a major version the libraries only grow); the trigger runs ldconfig. CPack warns
# that the module has no SONAME: it is no library to depend on.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
file(WRITE "${PROJECT_BINARY_DIR}/debian/triggers" "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_KVMATERIALS_RUNTIME_PACKAGE_CONTROL_EXTRA "${PROJECT_BINARY_DIR}/debian/triggers")
set(CPACK_DEBIAN_KVMATERIALS_RUNTIME_DESCRIPTION
  "material definitions for structural finite-element models\n${kv_deb_about}\nThis package holds the shared libraries libkvMaterialsR and libkvSpaceR.")

set(CPACK_DEBIAN_KVMATERIALS_DEVELOPMENT_PACKAGE_NAME ${kv_deb_package_kvMaterials_Development})
set(CPACK_DEBIAN_KVMATERIALS_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_KVMATERIALS_DEVELOPMENT_PACKAGE_DEPENDS libboost-dev)
set(CPACK_COMPONENT_KVMATERIALS_DEVELOPMENT_DEPENDS kvMaterials_Runtime)
set(CPACK_DEBIAN_KVMATERIALS_DEVELOPMENT_DESCRIPTION
  "material definitions for structural finite-element models (development)\n${kv_deb_about}\nThis package holds the C++11 headers, the CMake package kvMaterials and\nthe pkg-config file kvMaterials.pc.")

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
