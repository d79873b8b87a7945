# The install tree a host links against: headers (in include/kvMaterials), both shared
# libraries (with their SONAME links), the CMake package kvMaterials (targets kvMaterials::kvMaterialsR and
# kvMaterials::kvSpaceR), the pkg-config file kvMaterials.pc and the license.
include(CMakePackageConfigHelpers)

set(KVMATERIALS_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/kvMaterials"
  CACHE STRING "Where the CMake package files are installed, relative to the prefix")

install(DIRECTORY "${kvMaterials_SOURCE_DIR}/include/materials" "${kvMaterials_SOURCE_DIR}/include/space"
  DESTINATION "${KVMATERIALS_INSTALL_INCLUDEDIR}"
  COMPONENT kvMaterials_Development
  FILES_MATCHING PATTERN "*.h")
install(FILES "${kvMaterials_BINARY_DIR}/include/materials/kvMaterialsVersion.h"
  DESTINATION "${KVMATERIALS_INSTALL_INCLUDEDIR}/materials"
  COMPONENT kvMaterials_Development)

option(KVMATERIALS_DEBIAN "Install the files of the Debian packages (configure with the /usr prefix)" OFF)
set(KVMATERIALS_DEBIAN_DEV_PACKAGE libkvmaterials-dev)

# The package and the .pc file name the license by its SPDX identifier. In the Debian
# packages the license is the copyright file each package carries (kvMaterialsPackaging), the
# one copy Debian's policy asks for.
set(KVMATERIALS_LICENSE MIT)
if(KVMATERIALS_DEBIAN)
  set(KVMATERIALS_LICENSE_FILE "${CMAKE_INSTALL_DATADIR}/doc/${KVMATERIALS_DEBIAN_DEV_PACKAGE}/copyright")
else()
  set(KVMATERIALS_LICENSE_FILE "${CMAKE_INSTALL_DOCDIR}/LICENSE")
  install(FILES "${kvMaterials_SOURCE_DIR}/LICENSE"
    DESTINATION "${CMAKE_INSTALL_DOCDIR}"
    COMPONENT kvMaterials_Development)
endif()

install(TARGETS kvSpaceR kvMaterialsR
  EXPORT kvMaterialsTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    COMPONENT kvMaterials_Runtime
    NAMELINK_COMPONENT kvMaterials_Development
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT kvMaterials_Development
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT kvMaterials_Runtime)

install(EXPORT kvMaterialsTargets
  NAMESPACE kvMaterials::
  DESTINATION "${KVMATERIALS_INSTALL_CMAKEDIR}"
  COMPONENT kvMaterials_Development)

configure_package_config_file(
  "${kvMaterials_SOURCE_DIR}/cmake/kvMaterialsConfig.cmake.in"
  "${kvMaterials_BINARY_DIR}/kvMaterialsConfig.cmake"
  INSTALL_DESTINATION "${KVMATERIALS_INSTALL_CMAKEDIR}"
  PATH_VARS KVMATERIALS_LICENSE_FILE)
# One major version keeps the ABI (the SONAME carries it).
write_basic_package_version_file(
  "${kvMaterials_BINARY_DIR}/kvMaterialsConfigVersion.cmake"
  VERSION ${kvMaterials_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  "${kvMaterials_BINARY_DIR}/kvMaterialsConfig.cmake"
  "${kvMaterials_BINARY_DIR}/kvMaterialsConfigVersion.cmake"
  DESTINATION "${KVMATERIALS_INSTALL_CMAKEDIR}"
  COMPONENT kvMaterials_Development)

# pkg-config: paths relative to the prefix the file is found in. The Boost headers have no
# pkg-config file of their own; their directory is named unless it is a system one.
set(KVMATERIALS_PC_BOOST_CFLAGS "")
foreach(dir IN LISTS Boost_INCLUDE_DIRS)
  if(NOT dir IN_LIST CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    string(APPEND KVMATERIALS_PC_BOOST_CFLAGS " -I${dir}")
  endif()
endforeach()
# The prefix is found from the file's own place, so the installed tree can be moved.
file(RELATIVE_PATH KVMATERIALS_PC_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" KVMATERIALS_PC_PREFIX "${KVMATERIALS_PC_PREFIX}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(KVMATERIALS_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(KVMATERIALS_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(KVMATERIALS_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(KVMATERIALS_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
configure_file("${kvMaterials_SOURCE_DIR}/cmake/kvMaterials.pc.in"
  "${kvMaterials_BINARY_DIR}/kvMaterials.pc" @ONLY)
install(FILES "${kvMaterials_BINARY_DIR}/kvMaterials.pc"
  DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
  COMPONENT kvMaterials_Development)
