#ifndef KVMATERIALS_KVMATERIALNAMES_H
#define KVMATERIALS_KVMATERIALNAMES_H

#include <cstddef>
#include <string>

#include "materials/kvMaterialsExport.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

// The names of the materials of a document, by position: material i is named Name(i), or ""
// when it has none. A document carries them for the host (a solver deck keys its materials
// by name), and Find gives the position of a name, so that the host keeps no map of its own:
//   kvMaterialNames names;
//   std::vector<std::unique_ptr<kvMaterial> > model =
//       kvMaterialRecord::ReadDocumentFile("model.json", names);
//   const kvMaterial& steel = *model.at(names.Find("S355"));
// Any UTF-8 text is a name; several materials may share one, and Find then gives the first.
// Copies are independent. Const members may be called concurrently.
class KVMATERIALS_EXPORT kvMaterialNames {
 public:
  // What Find returns for a name no material has.
  static const std::size_t kNone = ~static_cast<std::size_t>(0);

  kvMaterialNames();
  kvMaterialNames(const kvMaterialNames& other);
  kvMaterialNames& operator=(const kvMaterialNames& other);
  // Moving leaves the source without names.
  kvMaterialNames(kvMaterialNames&& other) noexcept;
  kvMaterialNames& operator=(kvMaterialNames&& other) noexcept;
  ~kvMaterialNames();

  // The name of material i: "" when it has none, also at any i >= Size().
  const std::string& Name(std::size_t i) const;
  // Names material i; "" takes its name away.
  void SetName(std::size_t i, const std::string& name);
  // The position of the first material named `name`, or kNone (always for "").
  std::size_t Find(const std::string& name) const;
  // One past the last material with a name: 0 when none has one.
  std::size_t Size() const;
  void Clear();

 private:
  struct State;
  State* m_state;  // null until the first name, and after a move
};

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIALNAMES_H
