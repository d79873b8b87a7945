# The ABI of one shared library, recorded and compared with libabigail. One place for the
# options, used by the CTest checks and by abi/update.sh:
#   cmake -DACTION=dump  -DLIBRARY=<.so> -DHEADERS=<include dir> -DOUTPUT=<.abi> -P abi.cmake
#   cmake -DACTION=check -DLIBRARY=<.so> -DHEADERS=<include dir> -DBASELINE=<.abi>
#         -DOUTPUT=<.abi> [-DEXPECT=same|changed -DREPORT_REGEX=<regex>;...] -P abi.cmake
#
# Only the exported surface is recorded: the functions and variables the library exports and
# the types they reach, restricted to types defined in the public headers. Locations are kept
# (as file names only): abidiff tells the public types by the header their location names,
# so a record without locations would hide every change.
#
# check compares the baseline (old) with the library (new). EXPECT=same (the default) passes
# only when abidiff reports no change; symbols that were added do not count, since they break
# no host. EXPECT=changed passes only when abidiff reports an ABI change (exit bit 4 or 8,
# no error bit) whose report matches every REPORT_REGEX.
cmake_minimum_required(VERSION 3.20)

find_program(ABIDW abidw REQUIRED)
find_program(ABIDIFF abidiff REQUIRED)

function(kv_dump library output)
  execute_process(
    COMMAND "${ABIDW}" --headers-dir "${HEADERS}" --drop-private-types
      --short-locs --no-comp-dir-path --type-id-style hash --out-file "${output}" "${library}"
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "abidw failed (${rc}) on ${library}:\n${err}")
  endif()
  file(READ "${output}" abi)
  if(NOT abi MATCHES "<class-decl name='kv")
    message(FATAL_ERROR "${library} carries no type of the library: it needs debug information (-g)")
  endif()
endfunction()

if(ACTION STREQUAL "dump")
  kv_dump("${LIBRARY}" "${OUTPUT}")
  message(STATUS "ABI of ${LIBRARY} written to ${OUTPUT}")
  return()
elseif(NOT ACTION STREQUAL "check")
  message(FATAL_ERROR "ACTION must be dump or check")
endif()

if(NOT EXPECT)
  set(EXPECT same)
endif()
kv_dump("${LIBRARY}" "${OUTPUT}")
execute_process(
  COMMAND "${ABIDIFF}" --no-added-syms --headers-dir1 "${HEADERS}" --headers-dir2 "${HEADERS}"
    "${BASELINE}" "${OUTPUT}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE err)
math(EXPR error_bits "${rc} & 3")
math(EXPR change_bits "${rc} & 12")
if(NOT error_bits EQUAL 0)
  message(FATAL_ERROR "abidiff failed (exit ${rc}):\n${err}${report}")
endif()

if(EXPECT STREQUAL "same")
  if(NOT change_bits EQUAL 0)
    message(FATAL_ERROR
      "The ABI of ${LIBRARY} differs from ${BASELINE} (abidiff exit ${rc}):\n\n${report}\n"
      "A change that breaks hosts needs a SOVERSION bump; refresh the baseline deliberately "
      "with abi/update.sh (see docs/maintainers/abi.md).")
  endif()
  message(STATUS "The ABI of ${LIBRARY} matches ${BASELINE}")
elseif(EXPECT STREQUAL "changed")
  if(change_bits EQUAL 0)
    message(FATAL_ERROR "abidiff reported no change of ${LIBRARY} against ${BASELINE}:\n${report}")
  endif()
  foreach(regex IN LISTS REPORT_REGEX)
    if(NOT report MATCHES "${regex}")
      message(FATAL_ERROR "The report of abidiff (exit ${rc}) lacks '${regex}':\n${report}")
    endif()
  endforeach()
  message(STATUS "abidiff reported the change (exit ${rc}):\n${report}")
else()
  message(FATAL_ERROR "EXPECT must be same or changed")
endif()
