# Run by CPack after it has installed the packages' files into its staging directory
# (CPACK_PRE_BUILD_SCRIPTS): removes from every ELF file the sections that CPack's strip
# leaves and no installed file needs, the compilers' .comment and the .note section, as
# Debian's own package builds do.
file(GLOB_RECURSE kv_files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS kv_files)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" kv_magic LIMIT 4 HEX)
  if(kv_magic STREQUAL "7f454c46")
    execute_process(COMMAND "${CPACK_KVMATERIALS_STRIP}" --remove-section=.comment
      --remove-section=.note "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
