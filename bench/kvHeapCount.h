#ifndef KVMATERIALS_BENCH_KVHEAPCOUNT_H
#define KVMATERIALS_BENCH_KVHEAPCOUNT_H

// A counting global operator new and delete (kvHeapCount.cpp), for the benchmark binaries that
// report memory: every allocation of the binary, the library's included, is counted in the
// usable size malloc gives the block. A binary that links kvHeapCount.cpp counts; one that
// does not keeps the standard allocator.

#include <cstddef>

namespace kvbench {

// The heap bytes held now.
std::size_t HeldBytes();

// The most bytes held at once since the last ResetPeak(); ResetPeak() starts it at HeldBytes().
std::size_t PeakBytes();
void ResetPeak();

// Whether the allocations from now on are counted; they are from the start. Uncounted, new and
// delete cost what malloc and free cost, so that a timed loop can leave the count out. A block
// allocated in one state and freed in the other puts the count off by its size.
void Count(bool on);

}  // namespace kvbench

#endif  // KVMATERIALS_BENCH_KVHEAPCOUNT_H
