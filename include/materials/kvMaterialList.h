#ifndef KVMATERIALS_KVMATERIALLIST_H
#define KVMATERIALS_KVMATERIALLIST_H

#include <cstddef>
#include <memory>
#include <vector>

#include "materials/kvMaterial.h"
#include "materials/kvMaterialCatalog.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// The materials a document is written from (kvMaterialRecord.h), in order: a view of a host's
// container, made where one is passed, from
// - an array of pointers and its length,
// - a std::vector<const kvMaterial*>,
// - what ReadDocument returns, a std::vector<std::unique_ptr<kvMaterial> >,
// - a kvMaterialCatalog, its materials in index order.
// It holds the container's address: the container must outlive it and stay unchanged while
// it is read. A null pointer among the materials is an error of the writer.
class kvMaterialList {
 public:
  kvMaterialList(const kvMaterial* const* materials, std::size_t count)
      : m_items(materials), m_count(count), m_at(&AtArray) {}
  // Implicit, so that any of them may be passed where a list is asked.
  kvMaterialList(const std::vector<const kvMaterial*>& materials)
      : m_items(materials.empty() ? NULL : &materials[0]),
        m_count(materials.size()),
        m_at(&AtArray) {}
  kvMaterialList(const std::vector<std::unique_ptr<kvMaterial> >& materials)
      : m_items(&materials), m_count(materials.size()), m_at(&AtOwned) {}
  kvMaterialList(const kvMaterialCatalog& catalog)
      : m_items(&catalog), m_count(catalog.Size()), m_at(&AtCatalog) {}

  std::size_t Size() const { return m_count; }
  // Material i, which may be null. Requires: i < Size().
  const kvMaterial* At(std::size_t i) const { return m_at(m_items, i); }

 private:
  static const kvMaterial* AtArray(const void* items, std::size_t i) {
    return static_cast<const kvMaterial* const*>(items)[i];
  }
  static const kvMaterial* AtOwned(const void* items, std::size_t i) {
    return (*static_cast<const std::vector<std::unique_ptr<kvMaterial> >*>(items))[i].get();
  }
  static const kvMaterial* AtCatalog(const void* items, std::size_t i) {
    return &static_cast<const kvMaterialCatalog*>(items)->At(i);
  }

  const void* m_items;
  std::size_t m_count;
  const kvMaterial* (*m_at)(const void*, std::size_t);
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALLIST_H
