#ifndef KVMATERIALS_KVMATERIAL_H
#define KVMATERIALS_KVMATERIAL_H

#include <string>

#include "materials/kvMaterialsExport.h"
#include "space/kvSpace.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

using Space::matrix2d;
using Space::vec3d;

// The abstract material, through which a host holds, copies, compares, orders and describes
// materials of every kind. Holds no data.
//
// Rules every kind follows:
// - operator== is true only for two objects of the same kind (or a host class derived from
//   it) whose compared values, which each kind's header names, are all equal within
//   kvSpaceBase::m_accuracy, read at each test (the second order's layer count exactly): two
//   values are equal iff they differ by less than the accuracy, integers by their exact
//   distance (so with an accuracy of 1 or less two different integers are never equal).
// - operator< is exact: within a kind it goes value by value in the kind's order, the first
//   value that differs deciding (a NaN decides as "not less" both ways); across kinds the
//   readable class names ("class Nelvar::Kivo::Materials::kvMaterialElastic") decide, byte
//   by byte, kvMaterialAnisotropic2d1order lowest of the library's kinds. On NaN-free values
//   it is a strict weak order, with two exceptions (see operator< below).
// - Description() is one line: the kind's prefix, its numbers, ")". Numbers are written as a
//   default std::ostream writes them in the classic locale, whatever the global locale.
// - Nothing throws but exhausted memory; no argument is checked.
// - Const operations may run concurrently on the same objects; assignment and destruction
//   need exclusive access.
//
// The virtual operations keep the order below in every class; hosts are compiled against it.
// Each kind's own assignment hides the base assignments on purpose (see operator= below);
// g++ reports such hiding (-Woverloaded-virtual) at the base declaration.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
class KVMATERIALS_EXPORT kvMaterial {
 public:
  kvMaterial();
  kvMaterial(const kvMaterial& other);
  virtual ~kvMaterial();

  // Copies nothing and returns *this, whatever the kinds of the two objects. No class of the
  // library overrides it. Each kind's own assignment hides it on purpose, so that assigning
  // one kind to another does not compile.
  virtual kvMaterial& operator=(const kvMaterial& other);
  // A new object of the actual class, copied from *this, owned by the caller.
  virtual kvMaterial* Clone() const = 0;
  virtual bool operator==(const kvMaterial& other) const = 0;
  // A strict weak order on NaN-free values, except where a set of materials holds
  // - a second-order anisotropic material whose layer list is not as long as its layer count:
  //   only the layers both lists hold are compared, so it can tie with two materials that are
  //   ordered by a later layer;
  // - an object of a host class derived from a kind: it is ordered by values against that
  //   kind and by its readable class name against every other kind, which can form a cycle.
  // Keep such objects out of one sorted container with other materials.
  virtual bool operator<(const kvMaterial& other) const = 0;
  virtual std::string Description() const = 0;

  // The negation of operator== of the actual class of *this.
  bool operator!=(const kvMaterial& other) const;
};
#pragma GCC diagnostic pop

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar

#endif  // KVMATERIALS_KVMATERIAL_H
