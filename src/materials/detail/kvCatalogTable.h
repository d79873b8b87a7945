#ifndef KVMATERIALS_SRC_DETAIL_KVCATALOGTABLE_H
#define KVMATERIALS_SRC_DETAIL_KVCATALOGTABLE_H

// The hash table of the catalog's index (kvMaterialCatalog.cpp), and the index itself: the
// table over the held materials and the links of its chains, for one setting of the
// comparison. Internal to the library.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "materials/kvMaterial.h"

namespace Nelvar::Kivo::Materials::detail::catalog {

constexpr std::uint32_t kEnd = 0xFFFFFFFFu;  // marks a free slot, and a material not filed
constexpr std::size_t kMaxHeld = kEnd - 1;

// The held materials, in insertion order.
typedef std::vector<std::unique_ptr<kvMaterial>> Held;

// Grows v geometrically, so that a push_back cannot throw.
template <class V>
void RoomForOneMore(V& v) {
  if (v.size() == v.capacity()) v.reserve(v.size() < 8 ? 8 : v.size() * 2);
}

// The first cache lines of an object, which hold a material's vptr and leading values.
inline void PrefetchObject(const void* p) {
  __builtin_prefetch(p);
  __builtin_prefetch(static_cast<const char*>(p) + 64);
}

// Open addressing with linear probing. A slot holds the low 32 bits of a hash (which place it,
// too), the earliest held material filed under it and the index of the latest. The materials
// under it form a ring through the links, in insertion order, the latest linking back to the
// earliest, so that filing one more takes no walk. Two hashes that agree in those bits share a
// chain, which costs comparisons, never an answer.
class Table {
 public:
  struct Slot {
    std::uint32_t tag;
    std::uint32_t last;       // kEnd marks a free slot
    const kvMaterial* first;  // read without a detour
  };

  const Slot* Find(std::uint64_t hash) const {
    if (m_slots.empty()) return nullptr;
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t i = tag & m_mask;; i = (i + 1) & m_mask) {
      const Slot& s = m_slots[i];
      if (s.last == kEnd) return nullptr;
      if (s.tag == tag) return &s;
    }
  }

  // Hints for a lookup of hash soon: the slot where its chain would start, and the first
  // cache lines of the first material filed under it, wherever the probe finds its slot (the
  // slots are read, so the first should have been hinted before). Neither changes what a
  // lookup answers.
  void PrefetchSlot(std::uint64_t hash) const {
    if (!m_slots.empty()) __builtin_prefetch(&m_slots[static_cast<std::uint32_t>(hash) & m_mask]);
  }
  void PrefetchFirst(std::uint64_t hash) const {
    const Slot* s = Find(hash);
    if (s != nullptr) PrefetchObject(s->first);
  }

  // Files material `index` under hash, after the materials already there, in the links
  // `next`. Requires: room for one more slot (Reserve).
  void Add(std::uint64_t hash, std::uint32_t index, const kvMaterial* material,
           std::vector<std::uint32_t>& next) {
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t i = tag & m_mask;; i = (i + 1) & m_mask) {
      Slot& s = m_slots[i];
      if (s.last == kEnd) {
        s = {tag, index, material};
        next[index] = index;
        ++m_used;
        return;
      }
      if (s.tag == tag) {
        next[index] = next[s.last];
        next[s.last] = index;
        s.last = index;
        return;
      }
    }
  }

  // Room for `slots` more hashes than now, at most 13 in 16 slots used: a slot, a pointer and a
  // link then take at most 64 bytes per held material, whatever the point of growth.
  void Reserve(std::size_t slots) {
    const std::size_t needed = m_used + slots;
    std::size_t capacity = m_slots.empty() ? 16 : m_slots.size();
    while (needed > capacity / 16 * 13) capacity *= 2;
    if (capacity == m_slots.size()) return;
    std::vector<Slot> old(capacity, Slot{0, kEnd, nullptr});
    old.swap(m_slots);
    m_mask = capacity - 1;
    for (const Slot& s : old) {
      if (s.last == kEnd) continue;
      std::size_t i = s.tag & m_mask;
      while (m_slots[i].last != kEnd) i = (i + 1) & m_mask;
      m_slots[i] = s;
    }
  }

  void Clear() {
    for (Slot& s : m_slots) s.last = kEnd;
    m_used = 0;
  }

 private:
  std::vector<Slot> m_slots;
  std::size_t m_mask = 0;
  std::size_t m_used = 0;
};

// The index of the held materials for one setting of the comparison (an accuracy): their
// cells, the hash table over them and its links. Built whole before any find searches it, and
// never changed while finds may search it.
template <class Cells>
struct Index {
  explicit Index(const Held& materials) : held(materials) {}

  const Held& held;
  // The setting and the floating-point environment it was built for; builtFor is NaN when it
  // is out of date.
  double builtFor = std::numeric_limits<double>::quiet_NaN();
  unsigned builtIn = 0;
  Cells cells;
  Table table;
  // The next held material under the same hash, in the rings of the table; kEnd where a
  // material is not filed.
  std::vector<std::uint32_t> next;

  void OutOfDate() { builtFor = std::numeric_limits<double>::quiet_NaN(); }
};

}  // namespace Nelvar::Kivo::Materials::detail::catalog

#endif  // KVMATERIALS_SRC_DETAIL_KVCATALOGTABLE_H
