# The target docs: the HTML API reference of the public headers, built by Doxygen into
# <build>/docs/html (index.html). Any Doxygen warning fails it. Not part of the default build.
find_package(Doxygen 1.9 QUIET)
if(NOT DOXYGEN_FOUND)
  add_custom_target(docs
    COMMAND "${CMAKE_COMMAND}" -E echo "docs: install doxygen (Debian package doxygen) and reconfigure"
    COMMAND "${CMAKE_COMMAND}" -E false)
  return()
endif()

set(DOXYGEN_PROJECT_NAME kvMaterials)
set(DOXYGEN_PROJECT_NUMBER "${kvMaterials_VERSION}")
set(DOXYGEN_PROJECT_BRIEF "${PROJECT_DESCRIPTION}")
set(DOXYGEN_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/docs")
set(DOXYGEN_USE_MDFILE_AS_MAINPAGE "${PROJECT_SOURCE_DIR}/docs/api.md")
set(DOXYGEN_INPUT_FILTER "awk -f ${PROJECT_SOURCE_DIR}/cmake/kvMaterialsDoxygen.awk")
set(DOXYGEN_STRIP_FROM_PATH "${PROJECT_SOURCE_DIR}/include")
set(DOXYGEN_STRIP_FROM_INC_PATH "${PROJECT_SOURCE_DIR}/include")
set(DOXYGEN_JAVADOC_AUTOBRIEF YES)
set(DOXYGEN_EXTRACT_ALL YES)
set(DOXYGEN_MACRO_EXPANSION YES)
set(DOXYGEN_EXPAND_ONLY_PREDEF YES)
set(DOXYGEN_PREDEFINED KVMATERIALS_EXPORT= KVSPACE_EXPORT=)
set(DOXYGEN_HAVE_DOT NO)
set(DOXYGEN_GENERATE_TREEVIEW YES)
set(DOXYGEN_QUIET YES)
set(DOXYGEN_WARN_AS_ERROR FAIL_ON_WARNINGS)
doxygen_add_docs(docs
  "${PROJECT_SOURCE_DIR}/include/materials" "${PROJECT_SOURCE_DIR}/include/space"
  "${PROJECT_SOURCE_DIR}/docs/api.md"
  COMMENT "Building the API reference in ${PROJECT_BINARY_DIR}/docs/html")

# Where the tests are built, CTest builds the reference too, so that a header comment Doxygen
# reads wrongly fails `bash scripts/test.sh` before a push, not only the pages stage of CI.
# It takes under a second; the instrumented builds leave it out.
if(KVMATERIALS_BUILD_TESTS AND NOT KVMATERIALS_SANITIZE)
  add_test(NAME docs.reference
    COMMAND "${CMAKE_COMMAND}" --build "${PROJECT_BINARY_DIR}" --target docs)
endif()
