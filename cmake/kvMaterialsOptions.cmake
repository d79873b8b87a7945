# Optional parts of the project take ON, OFF or AUTO. AUTO builds a part when what it needs is
# found and otherwise leaves it out with one status line; ON makes anything missing an error.

# kv_optional(<name> <doc> <default>): declares such an option.
macro(kv_optional name doc default)
  set(${name} "${default}" CACHE STRING "${doc}: ON, OFF or AUTO (on when its packages are found)")
  set_property(CACHE ${name} PROPERTY STRINGS AUTO ON OFF)
endmacro()

# kv_missing(<name> <what>): what the part <name> needs is missing. With AUTO the option is OFF
# from here on (in the calling scope) and one status line says why; otherwise an error.
macro(kv_missing name what)
  if("${${name}}" STREQUAL "AUTO")
    message(STATUS "${name} off: ${what}")
    set(${name} OFF)
  else()
    message(FATAL_ERROR "${name} is ON, but ${what}")
  endif()
endmacro()

# kv_need(<name> <package to install> <find_package arguments>...): finds a package the part
# <name> needs, when the part is on.
macro(kv_need name install)
  if(${name})
    find_package(${ARGN} QUIET)
    if(NOT ${ARGV2}_FOUND)
      kv_missing(${name} "${ARGV2} was not found (Debian package: ${install})")
    endif()
  endif()
endmacro()
