# Copies the public headers to DESTINATION and changes kvMaterialElastic there: one virtual
# function and one data member more. Arguments: -DSOURCE=<include dir> -DDESTINATION=<dir>
file(REMOVE_RECURSE "${DESTINATION}")
file(COPY "${SOURCE}/" DESTINATION "${DESTINATION}")
set(header "${DESTINATION}/materials/kvMaterialElastic.h")
file(READ "${header}" text)
string(REPLACE "  std::string Description() const override;\n"
  "  std::string Description() const override;\n  virtual void AbiProbeAdded() const {}\n"
  text "${text}")
string(REPLACE "  double m_yield;\n" "  double m_yield;\n  double m_abiProbeAdded;\n" text "${text}")
string(REGEX MATCHALL "AbiProbeAdded|m_abiProbeAdded" inserted "${text}")
list(LENGTH inserted inserted)
if(NOT inserted EQUAL 2)
  message(FATAL_ERROR "The ABI probe could not change ${header}: adjust abi/probe-headers.cmake")
endif()
file(WRITE "${header}" "${text}")
