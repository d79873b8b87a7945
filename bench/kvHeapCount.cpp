/*
 * Replaces the global new and delete with versions that run on malloc and free and keep a running
 * total and a peak in atomics. Each form of new shown here ends in Allocate and each form of
 * delete in Release, so a block is subtracted in the same measure, malloc_usable_size, in which it
 * was added. The functions in kvbench read and steer these shared counters.
 */
#include "kvHeapCount.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_peak{0};
std::atomic<bool> g_counting{true};

// Out of line, so that no caller sees malloc and free paired with new and delete.
[[gnu::noinline]] void* Allocate(std::size_t size) noexcept {
  // malloc(0) may return null, which operator new would report as bad_alloc, so an empty request
  // asks for one byte.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr || !g_counting.load(std::memory_order_relaxed)) return p;
  const std::size_t held = g_held += malloc_usable_size(p);
  std::size_t peak = g_peak.load();
  // A failed exchange reloads peak, so the loop ends as soon as another thread has stored a peak
  // at least as high.
  while (held > peak && !g_peak.compare_exchange_weak(peak, held)) {
  }
  return p;
}

[[gnu::noinline]] void Release(void* p) noexcept {
  if (p == nullptr) return;
  if (g_counting.load(std::memory_order_relaxed)) g_held -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

namespace kvbench {

std::size_t HeldBytes() {
  return g_held.load();
}

std::size_t PeakBytes() {
  return g_peak.load();
}

void ResetPeak() {
  g_peak = g_held.load();
}

void Count(bool on) {
  g_counting.store(on, std::memory_order_relaxed);
}

}  // namespace kvbench

void* operator new(std::size_t size) {
  void* p = Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}
