/*
 * Holds the operands of the portable rounding-mode probe.
 */
#include "kvProcessor.h"

namespace Nelvar::Kivo::Materials::detail {

#ifndef KVMATERIALS_SSE2
// To nearest, 1 + 0x1p-60 gives 1, but 1 + 0x1.8p-53 rounds up.
volatile FloatProbe kFloatProbe = {1.0, 0x1p-60, 0x1.8p-53};
#endif

}  // namespace Nelvar::Kivo::Materials::detail
