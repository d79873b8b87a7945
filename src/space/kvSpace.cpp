#include "space/kvSpace.h"

namespace Nelvar {
namespace Kivo {
namespace Space {

static_assert(__atomic_always_lock_free(sizeof(double), nullptr),
              "the shared accuracy must be readable without a lock");

// Constant-initialised: loading the library runs no code.
double kvSpaceBase::m_accuracy = 1e-6;

void kvSpaceBase::SetAccuracy(double accuracy) {
  __atomic_store(&m_accuracy, &accuracy, __ATOMIC_RELAXED);
}

}  // namespace Space
}  // namespace Kivo
}  // namespace Nelvar
