#include "space/kvSpace.h"

namespace Nelvar {
namespace Kivo {
namespace Space {

static_assert(std::atomic<double>::is_always_lock_free,
              "the shared accuracy must be readable without a lock");

// Constant-initialised: loading the library runs no code.
kvAccuracy kvSpaceBase::m_accuracy(1e-6);

}  // namespace Space
}  // namespace Kivo
}  // namespace Nelvar
