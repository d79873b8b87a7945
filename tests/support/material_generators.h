#ifndef KVMATERIALS_TESTS_MATERIAL_GENERATORS_H
#define KVMATERIALS_TESTS_MATERIAL_GENERATORS_H

// RapidCheck generators of material recipes: values that favour the edges (NaN, infinities,
// signed zeros, subnormals, integers at the 32-bit limits, values just inside, at and just
// outside the accuracy), and neighbours of a recipe that differ from it in a few values.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <rapidcheck.h>

#include "support/kinds.h"

namespace kvtest {

// Which doubles a generator may produce.
struct Values {
  bool nan = true;
  bool infinite = true;
  // Finite values stay within [-bound, bound].
  double bound = DBL_MAX;
};

// What a generated recipe may be.
struct Shape {
  Values values;
  // The host class derived from the elastic material may be generated.
  bool host = true;
  // Layered materials hold exactly as many layers as their count says.
  bool layersMatchCount = false;
  // Integers may lie near +-2^53, +-2^54 and +-2^62, where doubles do not hold them all.
  bool wideIntegers = false;
};

const Values kAnyValue{};
const Values kNaNFree{false, true, DBL_MAX};
// Finite, and small enough that the mean of two never overflows.
const Values kFiniteMeans{false, false, DBL_MAX / 2};

// A value the profile allows: NaN and infinities it excludes become ordinary values, and
// finite values are kept within the bound.
inline double Fit(double x, const Values& p) {
  if (std::isnan(x)) return p.nan ? x : 0.25;
  if (std::isinf(x)) return p.infinite ? x : std::copysign(p.bound, x);
  if (std::fabs(x) > p.bound) return std::copysign(p.bound, x);
  return x;
}

inline rc::Gen<double> genReal(const Values& p, double accuracy) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> edges = {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               0.3,
                               7.85,
                               1.0 / 3.0,
                               100.0,
                               1e-5,
                               123456.0,
                               1234567.0,
                               -2.5e-7,
                               std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::denorm_min(),
                               DBL_MIN / 3,
                               DBL_MIN,
                               -DBL_MIN,
                               p.bound,
                               -p.bound,
                               std::nextafter(1.0, 2.0),
                               std::nextafter(1.0, 0.0)};
  if (std::isfinite(accuracy) && accuracy > 0) {
    for (double k : {0.5, 1.0, 2.0, -1.0}) edges.push_back(k * accuracy);
    edges.push_back(std::nextafter(accuracy, 0.0));
    edges.push_back(std::nextafter(accuracy, inf));
  }
  if (p.nan) {
    edges.push_back(std::numeric_limits<double>::quiet_NaN());
    edges.push_back(-std::numeric_limits<double>::quiet_NaN());
  }
  if (p.infinite) {
    edges.push_back(inf);
    edges.push_back(-inf);
  }
  for (double& x : edges) x = Fit(x, p);
  return rc::gen::weightedOneOf<double>({
      {4, rc::gen::elementOf(edges)},
      {3, rc::gen::map(rc::gen::arbitrary<double>(), [p](double x) { return Fit(x, p); })},
      {2, rc::gen::map(rc::gen::inRange(-8, 9), [](int i) { return static_cast<double>(i); })},
  });
}

// An integer within 300 of +-2^53, +-2^54 or +-2^62.
inline rc::Gen<long> genWideInteger() {
  return rc::gen::exec([] {
    const long base = *rc::gen::element(1L << 53, 1L << 54, 1L << 62);
    return *rc::gen::element(1L, -1L) * (base + *rc::gen::inRange<long>(-300, 301));
  });
}

inline rc::Gen<long> genInteger(bool wide = false) {
  const long max32 = std::numeric_limits<std::int32_t>::max();
  const long min32 = std::numeric_limits<std::int32_t>::min();
  const rc::Gen<long> narrow = rc::gen::weightedOneOf<long>({
      {3, rc::gen::element<long>(0, 1, -1, 2, 3, 6, 7, max32, max32 - 1, min32, min32 + 1)},
      {2, rc::gen::inRange<long>(-8, 9)},
      {1, rc::gen::cast<long>(rc::gen::arbitrary<std::int32_t>())},
  });
  if (!wide) return narrow;
  return rc::gen::weightedOneOf<long>({{1, narrow}, {1, genWideInteger()}});
}

// Any accuracy, the unusual ones included: zero, negative, NaN, infinite, subnormal.
inline rc::Gen<double> genAccuracy() {
  return rc::gen::element(1e-6, 1e-3, 0.5, 1.0, 2.0, 1e300, 1e-300,
                          std::numeric_limits<double>::denorm_min(), 0.0, -0.0, -1.0,
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity());
}

inline rc::Gen<double> genPositiveAccuracy() {
  return rc::gen::element(1e-6, 1e-3, 0.5, 1.0, 2.0, 3.0, 100.0, 1e300, 1e-300,
                          std::numeric_limits<double>::denorm_min());
}

// Keeps the means a material takes from pairs of its values free of NaN when the profile
// excludes NaN: two opposite infinities would give one.
inline void FitMeans(Recipe& r, const Values& p) {
  if (p.nan) return;
  for (const std::pair<std::size_t, std::size_t>& pair : MeanPairs(r)) {
    if (std::isnan(r.reals[pair.first] + r.reals[pair.second])) {
      r.reals[pair.second] = r.reals[pair.first];
    }
  }
}

inline rc::Gen<Recipe> genRecipeOf(std::size_t kind, const Shape& shape, double accuracy) {
  return rc::gen::exec([kind, shape, accuracy] {
    Recipe r;
    r.kind = kind;
    r.flag = *rc::gen::arbitrary<bool>();
    r.integers =
        *rc::gen::container<std::vector<long>>(IntegerCount(kind), genInteger(shape.wideIntegers));
    std::size_t layers = 0;
    VisitKind(kind, [&](auto row) {
      typedef decltype(row) K;
      if (K::kLayerSize == 0) return;
      if (shape.layersMatchCount) {
        r.integers[K::kLayerCountAt] = *rc::gen::inRange<long>(1, 4);
        layers = static_cast<std::size_t>(r.integers[K::kLayerCountAt]);
      } else {
        layers = *rc::gen::inRange<std::size_t>(0, 4);
      }
    });
    r.reals = *rc::gen::container<std::vector<double>>(RealCount(kind, layers, r.flag),
                                                       genReal(shape.values, accuracy));
    FitMeans(r, shape.values);
    return r;
  });
}

// A host class is a row compared as another.
inline bool IsHostClass(std::size_t kind) {
  return ComparedAs(kind) != kind;
}

inline rc::Gen<std::size_t> genKind(bool host) {
  std::vector<std::size_t> kinds;
  for (std::size_t kind = 0; kind < AllKinds::kCount; ++kind) {
    if (host || !IsHostClass(kind)) kinds.push_back(kind);
  }
  return rc::gen::elementOf(kinds);
}

inline rc::Gen<Recipe> genRecipe(const Shape& shape, double accuracy) {
  return rc::gen::mapcat(genKind(shape.host), [shape, accuracy](std::size_t kind) {
    return genRecipeOf(kind, shape, accuracy);
  });
}

// A value moved from x: just inside, at or just outside the accuracy from it, the next
// double, the opposite sign, or any value.
inline rc::Gen<double> genNear(double x, const Values& p, double accuracy) {
  const double inf = std::numeric_limits<double>::infinity();
  const double acc = std::isfinite(accuracy) ? accuracy : 1.0;
  const double up = x + acc;
  return rc::gen::weightedOneOf<double>({
      {3, rc::gen::map(rc::gen::element(up, x - acc, std::nextafter(up, x), std::nextafter(up, inf),
                                        x + acc / 2, std::nextafter(x, inf), -x),
                       [p](double y) { return Fit(y, p); })},
      {1, genReal(p, accuracy)},
  });
}

// A recipe close to r: mostly of the same kind with a few values moved (just inside, at or
// just outside the accuracy, or anywhere), sometimes one of any kind.
inline rc::Gen<Recipe> genNeighbour(const Recipe& r, const Shape& shape, double accuracy) {
  return rc::gen::exec([r, shape, accuracy] {
    if (*rc::gen::inRange(0, 5) == 0) return *genRecipe(shape, accuracy);
    Recipe n = r;
    // Sometimes another class compared as the same kind (the kind itself, a host class).
    if (shape.host && *rc::gen::inRange(0, 4) == 0) {
      std::vector<std::size_t> alike;
      for (std::size_t kind = 0; kind < AllKinds::kCount; ++kind) {
        if (ComparedAs(kind) == ComparedAs(r.kind)) alike.push_back(kind);
      }
      n.kind = *rc::gen::elementOf(alike);
    }
    // The flag changes where it leaves the layout as it is.
    if (RealCount(r.kind, 0, false) == RealCount(r.kind, 0, true)) {
      n.flag = *rc::gen::arbitrary<bool>();
    }
    const std::size_t layerSize = LayerSize(r.kind);
    const bool countFixed = layerSize > 0 && shape.layersMatchCount;
    for (long& i : n.integers) {
      if (countFixed) break;
      const int how = *rc::gen::inRange(0, 8);
      if (how == 0) i = *genInteger(shape.wideIntegers);
      if (how == 1 && i < std::numeric_limits<std::int32_t>::max()) ++i;
      if (how == 2 && i > std::numeric_limits<std::int32_t>::min()) --i;
      // Within a few accuracies of 1, 2, 3 and 100, where no overflow is near.
      if (how == 3 && shape.wideIntegers && std::labs(i) < (1L << 62)) {
        i += *rc::gen::inRange<long>(-101, 102);
      }
    }
    // A few values moved, often none.
    const int moves = *rc::gen::inRange(0, 4);
    for (int i = 0; i < moves && !n.reals.empty(); ++i) {
      double& x = n.reals[*rc::gen::inRange<std::size_t>(0, n.reals.size())];
      x = *genNear(x, shape.values, accuracy);
    }
    if (layerSize > 0 && !shape.layersMatchCount) {
      // A list one layer longer or shorter, the common layers unchanged.
      const int how = *rc::gen::inRange(0, 4);
      if (how == 0 && n.reals.size() > RealCount(r.kind, 0, n.flag)) {
        n.reals.resize(n.reals.size() - layerSize);
      }
      if (how == 1) {
        const std::vector<double> layer =
            *rc::gen::container<std::vector<double>>(layerSize, genReal(shape.values, accuracy));
        n.reals.insert(n.reals.end(), layer.begin(), layer.end());
      }
    }
    FitMeans(n, shape.values);
    return n;
  });
}

}  // namespace kvtest

#endif  // KVMATERIALS_TESTS_MATERIAL_GENERATORS_H
