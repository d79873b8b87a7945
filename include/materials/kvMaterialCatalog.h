#ifndef KVMATERIALS_KVMATERIALCATALOG_H
#define KVMATERIALS_KVMATERIALCATALOG_H

#include <cstddef>
#include <iterator>

#include "materials/kvMaterial.h"
#include "materials/kvMaterialTolerance.h"
#include "materials/kvMaterialsExport.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// Materials held in insertion order, with an index that answers "which held material is equal
// to this one?" without comparing it with every held material.
//
// The answer is exactly that of a scan in insertion order: the smallest index i with
// At(i) == material, the held material's operator== called with the candidate as its
// argument, under kvSpaceBase::m_accuracy as read at the call. When the accuracy has changed
// since the last call, the index is rebuilt first (O(Size())), so the answers follow it. With
// an accuracy of 0 or below, or NaN, no held material of the library's kinds is equal to
// anything.
//
// Rounding: the catalog tests a pair of values by the kinds' own test. Under a rounding mode
// other than to nearest, every call compares the candidate with each held material, as the
// scan does, and gives the scan's answers; the index is brought up to date at the next call
// that rounds to nearest. Where the processor can flush subnormal numbers to zero, a change of
// that mode rebuilds the index as a change of the accuracy does.
//
// Cost: Insert and Find take expected O(1) comparisons for materials of the library's kinds.
// Held objects of a host's own classes (derived from a kind or from kvMaterial) may define
// operator== as they like, so every call compares the candidate with each of them: O(number
// of held host objects). The worst case, O(Size()) comparisons but never many more than the
// scan makes, is reached by many held materials of one kind whose first eight compared values
// all lie within 4096 accuracies of one another while they are not equal: their leading values
// differ by more than the accuracy, or later values differ (docs/catalog.md).
//
// A catalog owns its materials: Insert stores a Clone, the destructor deletes them. Insert
// needs exclusive access; Find, Size, At and iteration may run concurrently with one another.
// Finds take no lock: after a change of the accuracy, one of them builds a new index while the
// others wait for it. The catalog keeps at most one index besides the one in use, so that finds
// that go back and forth between two accuracies rebuild nothing; the next call with exclusive
// access (Insert, InsertAll, Reserve) releases it. A find under a third accuracy before then
// compares the candidate with every held material. When another thread changes the accuracy
// during a call, an index the call gives is of a material that compared equal, but perhaps not
// the earliest, and kNone may miss one.
class KVMATERIALS_EXPORT kvMaterialCatalog {
 public:
  // What Find returns when no held material is equal.
  static const std::size_t kNone = ~static_cast<std::size_t>(0);

  // Iterates over the held materials in insertion order. Holds the catalog's address and an
  // index: valid while the catalog lives, and it stays valid across Insert.
  class const_iterator {
   public:
    typedef std::forward_iterator_tag iterator_category;
    typedef kvMaterial value_type;
    typedef std::ptrdiff_t difference_type;
    typedef const kvMaterial* pointer;
    typedef const kvMaterial& reference;

    const_iterator() : m_catalog(0), m_index(0) {}
    const_iterator(const kvMaterialCatalog* catalog, std::size_t index)
        : m_catalog(catalog), m_index(index) {}

    reference operator*() const { return m_catalog->At(m_index); }
    pointer operator->() const { return &m_catalog->At(m_index); }
    const_iterator& operator++() {
      ++m_index;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++m_index;
      return before;
    }
    // The index of the material it designates.
    std::size_t Index() const { return m_index; }
    bool operator==(const const_iterator& other) const {
      return m_catalog == other.m_catalog && m_index == other.m_index;
    }
    bool operator!=(const const_iterator& other) const { return !(*this == other); }

   private:
    const kvMaterialCatalog* m_catalog;
    std::size_t m_index;
  };

  // A catalog whose materials are equal by operator==, under the shared accuracy.
  kvMaterialCatalog();
  // A catalog whose materials are equal by tolerance.Equal(held, candidate) in place of
  // operator==: every answer is that of the scan under the tolerance, the earliest held h with
  // tolerance.Equal(h, material), in expected O(1) comparisons (O(Size()) for a tolerance too
  // coarse for cells: a relative part above 1/8 or an absolute one above 1e280). The shared
  // accuracy takes no part. Objects of host classes are equal to nothing under a tolerance, so
  // Insert stores each of them and Find gives kNone for them. Throws std::bad_alloc when
  // memory runs out.
  explicit kvMaterialCatalog(const kvMaterialTolerance& tolerance);
  // Deletes the held materials.
  ~kvMaterialCatalog();
  // Moving hands the held materials (and the tolerance) over and leaves the source empty, as a
  // default-constructed catalog; nothing is copied.
  kvMaterialCatalog(kvMaterialCatalog&& other) noexcept;
  kvMaterialCatalog& operator=(kvMaterialCatalog&& other) noexcept;
  kvMaterialCatalog(const kvMaterialCatalog&) = delete;
  kvMaterialCatalog& operator=(const kvMaterialCatalog&) = delete;

  // The index of the earliest held material equal to material, as Find gives it; when there is
  // none, stores material.Clone() and returns its new index, Size() - 1. If the clone or the
  // index cannot be allocated, the exception passes to the caller and the catalog is unchanged.
  std::size_t Insert(const kvMaterial& material);
  // Inserts materials[0], ..., materials[count - 1] in this order and writes the index Insert
  // would give each to indexes[i]: the same answers and the same held materials as count calls
  // of Insert, under the accuracy read at this call. Faster for many materials, since it reads
  // the materials and the index a few materials ahead of the one it compares. If a clone or
  // the index cannot be allocated, the exception passes to the caller; the materials before it
  // are inserted and their indexes written. Requires: no null pointer among the materials.
  void InsertAll(const kvMaterial* const* materials, std::size_t count, std::size_t* indexes);
  // The index of the earliest held material h with h == material, or kNone. Allocates nothing,
  // unless the accuracy changed since the index was built.
  std::size_t Find(const kvMaterial& material) const;
  // Whether Find gives an index.
  bool Contains(const kvMaterial& material) const { return Find(material) != kNone; }

  std::size_t Size() const;
  bool Empty() const { return Size() == 0; }
  // The material stored at index. Requires: index < Size(). Valid while the catalog lives.
  const kvMaterial& At(std::size_t index) const;
  const kvMaterial& operator[](std::size_t index) const { return At(index); }
  // Makes room for count materials in all, so that Insert allocates only the clones until then
  // (and the list of objects of host classes, which grows on its own). Releases the index not
  // in use, whatever the count.
  void Reserve(std::size_t count);

  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, Size()); }

 private:
  struct State;
  State* m_state;  // null until the first Insert, and after a move
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALCATALOG_H
