// The laws hosts rely on when they keep materials of every kind in sorted containers, compare
// and copy them, checked on generated materials of every row of the table of kinds
// (support/kinds.h): the library's kinds and a host class derived from one of them.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include "support/checked_sort.h"
#include "support/kinds.h"
#include "support/material_generators.h"
#include "support/test_support.h"

using kvtest::Build;
using kvtest::ComparedAs;
using kvtest::ExpectedDescription;
using kvtest::Recipe;
using kvtest::SameDouble;
using kvtest::ScopedAccuracy;
using kvtest::Shape;
using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
using Nelvar::Kivo::Materials::kvStandardMaterial;
using Nelvar::Kivo::Materials::vec3d;

namespace {

// 1000 cases per property, unless RC_PARAMS in the environment says otherwise (the sanitizer
// and valgrind runs ask for fewer). Set before the first property reads its configuration.
const int kCasesSet = setenv("RC_PARAMS", "max_success=1000", 0);

// Mixed collections under the order law: no NaN anywhere, layer lists as long as their
// count, no host class.
Shape OrderShape() {
  Shape shape;
  shape.values = kvtest::kNaNFree;
  shape.host = false;
  shape.layersMatchCount = true;
  return shape;
}

// Up to maxCount materials, most of them neighbours of earlier ones, so that ties and near
// ties are common.
rc::Gen<std::vector<Recipe>> genPool(std::size_t maxCount, const Shape& shape, double accuracy) {
  return rc::gen::exec([maxCount, shape, accuracy] {
    const std::size_t count = *rc::gen::inRange<std::size_t>(0, maxCount + 1);
    std::vector<Recipe> pool;
    while (pool.size() < count) {
      pool.push_back(pool.empty() || *rc::gen::inRange(0, 4) == 0
                         ? *kvtest::genRecipe(shape, accuracy)
                         : *kvtest::genNeighbour(*rc::gen::elementOf(pool), shape, accuracy));
    }
    return pool;
  });
}

std::vector<std::unique_ptr<kvMaterial>> BuildAll(const std::vector<Recipe>& recipes) {
  std::vector<std::unique_ptr<kvMaterial>> built;
  for (const Recipe& r : recipes) built.push_back(Build(r));
  return built;
}

bool Incomparable(const kvMaterial& a, const kvMaterial& b) {
  return !(a < b) && !(b < a);
}

}  // namespace

RC_GTEST_PROP(MaterialOrder, IsAStrictWeakOrderOnNaNFreeMixedTriples, ()) {
  const std::vector<std::unique_ptr<kvMaterial>> pool = BuildAll(*genPool(12, OrderShape(), 1e-6));
  for (const auto& a : pool) {
    RC_ASSERT(!(*a < *a));
    for (const auto& b : pool) {
      RC_ASSERT(!(*a < *b && *b < *a));
      for (const auto& c : pool) {
        if (*a < *b && *b < *c) RC_ASSERT(*a < *c);
        if (Incomparable(*a, *b) && Incomparable(*b, *c)) RC_ASSERT(Incomparable(*a, *c));
      }
    }
  }
}

RC_GTEST_PROP(MaterialOrder, SortsNaNFreeMixedCollectionsUnderCheckedAlgorithms, ()) {
  const std::vector<std::unique_ptr<kvMaterial>> owned = BuildAll(*genPool(32, OrderShape(), 1e-6));
  std::vector<const kvMaterial*> sorted;
  for (const auto& m : owned) sorted.push_back(m.get());

  RC_ASSERT(kvtest::CheckedSort(sorted.data(), sorted.size()));
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    for (std::size_t j = i + 1; j < sorted.size(); ++j) RC_ASSERT(!(*sorted[j] < *sorted[i]));
  }
}

// Positive accuracy and finite values: copies are equal to their source, neither is less,
// and all describe themselves alike.
RC_GTEST_PROP(MaterialCopies, EqualTheirSourceAndDescribeAlike, ()) {
  const double accuracy = *kvtest::genPositiveAccuracy();
  const ScopedAccuracy scoped(accuracy);
  Shape shape;
  shape.values = kvtest::kFiniteMeans;
  const Recipe recipe = *kvtest::genRecipe(shape, accuracy);
  const std::unique_ptr<kvMaterial> source = Build(recipe);
  const kvMaterial& original = *source;
  const std::string description = source->Description();

  auto isLikeSource = [&](const kvMaterial& copy) {
    RC_ASSERT(typeid(copy) == typeid(original));
    RC_ASSERT(copy == *source);
    RC_ASSERT(*source == copy);
    RC_ASSERT(!(copy != *source));
    RC_ASSERT(!(copy < *source));
    RC_ASSERT(!(*source < copy));
    RC_ASSERT(copy.Description() == description);
  };
  const std::unique_ptr<kvMaterial> clone(source->Clone());
  RC_ASSERT(clone.get() != source.get());
  isLikeSource(*clone);
  kvtest::VisitAs(recipe.kind, *source, [&](const auto& kind) {
    typedef typename std::decay<decltype(kind)>::type K;
    const K copy(kind);
    isLikeSource(copy);
    K assigned;
    assigned = kind;
    isLikeSource(assigned);
  });
}

// Any values and any accuracy, NaN, zero and negative ones included.
RC_GTEST_PROP(MaterialEquality, IsSymmetricNegatedByInequalityAndNeverAcrossKinds, ()) {
  const double accuracy = *kvtest::genAccuracy();
  const ScopedAccuracy scoped(accuracy);
  // Values without NaN and infinities in most cases, so that equal pairs are common.
  Shape shape;
  shape.values = *rc::gen::element(kvtest::kAnyValue, kvtest::kNaNFree, kvtest::kFiniteMeans,
                                   kvtest::kFiniteMeans);
  const std::vector<Recipe> recipes = *genPool(8, shape, accuracy);
  const std::vector<std::unique_ptr<kvMaterial>> pool = BuildAll(recipes);
  for (std::size_t i = 0; i < pool.size(); ++i) {
    const kvMaterial& a = *pool[i];
    for (std::size_t j = 0; j < pool.size(); ++j) {
      const kvMaterial& b = *pool[j];
      const bool equal = a == b;
      RC_ASSERT((b == a) == equal);
      RC_ASSERT((a != b) == !equal);
      if (ComparedAs(recipes[i].kind) != ComparedAs(recipes[j].kind)) RC_ASSERT(!equal);
    }
  }
}

RC_GTEST_PROP(MaterialDescription, IsOneLineOfClassicNumbersWhateverTheGlobalLocale, ()) {
  const Recipe recipe = *kvtest::genRecipe(Shape(), 1e-6);
  const std::unique_ptr<kvMaterial> m = Build(recipe);
  const kvtest::ScopedGlobalLocale comma(kvtest::CommaLocale());
  const std::string text = m->Description();

  RC_ASSERT(text.find('\n') == std::string::npos);
  RC_ASSERT(text.rfind(kvtest::PrefixOf(recipe.kind), 0) == 0);
  RC_ASSERT(!text.empty() && text.back() == ')');
  RC_ASSERT(text == ExpectedDescription(recipe, *m));
}

// The standard values, here at most DBL_MAX / 2 in magnitude: the anisotropic constructors
// take them back as the mean (x + x) * 0.5, which overflows above that.
RC_GTEST_PROP(MaterialIsotropicShear, ConversionKeepsStandardValuesAndAxes, ()) {
  Shape shape;
  shape.values.bound = DBL_MAX / 2;
  typedef kvtest::kind::IsotropicShear Shear;
  const Recipe recipe = *kvtest::genRecipeOf(kvtest::PositionOf<Shear>(), shape, 1e-6);
  const vec3d axes(*kvtest::genReal(kvtest::kAnyValue, 1e-6),
                   *kvtest::genReal(kvtest::kAnyValue, 1e-6),
                   *kvtest::genReal(kvtest::kAnyValue, 1e-6));
  kvMaterialIsotropicShear shear = Shear::Make(recipe);
  const std::string description = shear.Description();

  const boost::shared_ptr<kvMaterial> converted = shear.CreateAnisotropicMaterialWithAxes(axes);
  RC_ASSERT(converted != nullptr);
  RC_ASSERT(shear.Description() == description);
  const kvStandardMaterial* standard = nullptr;
  const vec3d* convertedAxes = nullptr;
  if (recipe.flag) {
    const auto* second = dynamic_cast<const kvMaterialAnisotropic2d2order*>(converted.get());
    RC_ASSERT(second != nullptr);
    RC_ASSERT(second->NumLay() == 1L);
    RC_ASSERT(second->Attributes().size() == 1u);
    standard = second;
    convertedAxes = &second->Axes();
  } else {
    const auto* first = dynamic_cast<const kvMaterialAnisotropic2d1order*>(converted.get());
    RC_ASSERT(first != nullptr);
    standard = first;
    convertedAxes = &first->Axes();
  }
  RC_ASSERT(SameDouble(standard->Density(), shear.Density()));
  // Also where no record can be derived (1 - nu^2 zero or NaN): the pairs carry them.
  RC_ASSERT(SameDouble(standard->Damp(), shear.Damp()));
  RC_ASSERT(SameDouble(standard->Alpha(), shear.Alpha()));
  RC_ASSERT(SameDouble(convertedAxes->x, axes.x));
  RC_ASSERT(SameDouble(convertedAxes->y, axes.y));
  RC_ASSERT(SameDouble(convertedAxes->z, axes.z));
}
