# KVMATERIALS_SANITIZE: a list of sanitizers, as -fsanitize= takes it ("address,undefined",
# "thread"), applied to every target of the project, libraries and tests alike. Every report
# ends the program, so a test run stops at the first one.
set(KVMATERIALS_SANITIZE "" CACHE STRING
    "Sanitizers for every target, as -fsanitize= takes them: address,undefined or thread")

# KVMATERIALS_BUILD_FUZZERS: the libFuzzer harness under fuzz/ (clang only). The libraries are
# then instrumented for coverage, and built with address,undefined unless other sanitizers
# are named.
option(KVMATERIALS_BUILD_FUZZERS "Build the libFuzzer harness (clang only)" OFF)

if(KVMATERIALS_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KVMATERIALS_BUILD_FUZZERS needs clang++ (libFuzzer)")
  endif()
  if(NOT KVMATERIALS_SANITIZE)
    set(KVMATERIALS_SANITIZE "address,undefined")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(KVMATERIALS_SANITIZE)
  add_compile_options(-fsanitize=${KVMATERIALS_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${KVMATERIALS_SANITIZE})
endif()
