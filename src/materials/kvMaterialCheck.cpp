/*
 * Inspects one material and returns what is questionable about it: stored numbers that are not
 * finite or are lost below the shared accuracy, and broken rules such as ranges, layer counts and
 * matrix definiteness. The public entry finds the library kind by dynamic_cast and runs the Check
 * overload for it, which drives one Checker. Compared must run before Stored, since it fills the
 * set of addresses that Stored consults for small values. Findings about values and about rules
 * gather in two lists that are joined at the end.
 */
#include "materials/kvMaterialCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "detail/kvFields.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

using detail::Field;
using detail::Fields;
using detail::Flag;
using detail::TermsField;
typedef kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes Record1;
typedef kvMaterialFinding F;

// The classic locale keeps the decimal point a dot whatever global locale the program has set. The
// stream's default precision gives six significant digits, so 0.123456789 reads 0.123457.
std::string Text(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

// The eigenvalues of a symmetric n x n matrix (row-major, n <= 6, finite entries) by cyclic
// Jacobi rotations, on a copy scaled to entries of at most 1 so that no step overflows.
// Accurate to a few roundings of the largest eigenvalue.
std::vector<double> Eigenvalues(std::vector<double> a, std::size_t n) {
  double scale = 0.0;
  for (double v : a) scale = std::max(scale, std::fabs(v));
  // The zero matrix has only zero eigenvalues, and leaving here avoids a division by a zero scale.
  if (scale == 0.0) return std::vector<double>(n, 0.0);
  for (double& v : a) v /= scale;
  for (int sweep = 0; sweep < 64; ++sweep) {
    double off = 0.0;
    for (std::size_t p = 0; p < n; ++p) {
      for (std::size_t q = p + 1; q < n; ++q) off += a[p * n + q] * a[p * n + q];
    }
    // off sums squares, so this bound means off-diagonal entries of about 1e-20 beside a largest
    // entry of 1 at the start, far below double rounding. The limit of 64 sweeps ends the loop
    // even if the bound is not reached.
    if (off < 1e-40) break;
    for (std::size_t p = 0; p < n; ++p) {
      for (std::size_t q = p + 1; q < n; ++q) {
        const double apq = a[p * n + q];
        if (apq == 0.0) continue;
        // t is the tangent of the rotation that makes entry (p, q) zero, taken as the smaller root
        // of t*t + 2*theta*t - 1 = 0 for stability. For [[2, 1], [1, 2]], scaled by 2 to [[1,
        // 0.5], [0.5, 1]], theta is 0, t is 1, c and s are about 0.7071, and the diagonal becomes
        // 0.5 and 1.5, which scales back to 1 and 3.
        const double theta = (a[q * n + q] - a[p * n + p]) / (2.0 * apq);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::hypot(theta, 1.0));
        const double c = 1.0 / std::hypot(t, 1.0);
        const double s = t * c;
        // Both old entries are saved before either is written, as each new one needs both. The row
        // pass then works on the result of this one; only the two together keep the eigenvalues.
        for (std::size_t k = 0; k < n; ++k) {  // columns p and q
          const double akp = a[k * n + p];
          const double akq = a[k * n + q];
          a[k * n + p] = c * akp - s * akq;
          a[k * n + q] = s * akp + c * akq;
        }
        for (std::size_t k = 0; k < n; ++k) {  // rows p and q
          const double apk = a[p * n + k];
          const double aqk = a[q * n + k];
          a[p * n + k] = c * apk - s * aqk;
          a[q * n + k] = s * apk + c * aqk;
        }
      }
    }
  }
  std::vector<double> values(n);
  // The values come in diagonal order, not sorted, so Definite searches for the smallest.
  for (std::size_t i = 0; i < n; ++i) values[i] = a[i * n + i] * scale;
  return values;
}

// The findings of one material.
class Checker {
 public:
  explicit Checker(double accuracy) : m_accuracy(accuracy) {}

  // Meant for one call, after the checks: it appends the rules to m_values, so a second call would
  // list them twice.
  std::vector<kvMaterialFinding> Findings() {
    m_values.insert(m_values.end(), m_rules.begin(), m_rules.end());
    return m_values;
  }

  // The values == compares within the accuracy, by address.
  template <class... Fs>
  void Compared(const std::tuple<Fs...>& fields) {
    std::apply([this](const Fs&... f) { (Compare(f), ...); }, fields);
  }

  // Every stored value, under its record path.
  template <class... Fs>
  void Stored(const std::string& prefix, const std::tuple<Fs...>& fields) {
    std::apply([this, &prefix](const Fs&... f) { (Value(Join(prefix, f.name), f), ...); }, fields);
  }

  void Rule(F::Problem problem, const std::string& path, double value, const std::string& why) {
    m_rules.emplace_back(problem, path, value, why);
  }

  // A range rule, on a finite value only: its non-finiteness is reported already.
  void Range(bool outside, const std::string& path, double value, const std::string& why) {
    if (outside && std::isfinite(value)) Rule(F::kOutOfRange, path, value, why);
  }

  void Standard(const kvStandardMaterial& m) {
    Range(m.Density() < 0, "density", m.Density(), "a negative density");
    Range(m.Damp() < 0, "damp", m.Damp(), "a negative damping");
  }

  void Elasticity(double young, double poisson) {
    Range(young <= 0, "young", young, "a Young's modulus <= 0");
    // Both limits count as outside: the shear modulus E / (2(1 + v)) divides by zero at -1, and
    // the bulk modulus E / (3(1 - 2v)) at 0.5.
    Range(poisson <= -1 || poisson >= 0.5, "poisson", poisson,
          "a Poisson's ratio outside (-1, 0.5)");
  }

  // The definiteness of the symmetric n x n matrix `full` (row-major), skipped when an entry
  // is not finite.
  void Definite(const std::string& path, const double* full, std::size_t n, bool semi) {
    // The test for n == 0 also protects the min_element below, which must not be dereferenced on
    // an empty range.
    if (n == 0 || !std::all_of(full, full + n * n, [](double v) { return std::isfinite(v); })) {
      return;
    }
    const std::vector<double> values = Eigenvalues(std::vector<double>(full, full + n * n), n);
    const double smallest = *std::min_element(values.begin(), values.end());
    double largest = 0.0;
    for (double v : values) largest = std::max(largest, std::fabs(v));
    // The margin grows with the matrix: for n = 3 and a largest eigenvalue of 1e6 it is about
    // 6.7e-10.
    const double rounding =
        static_cast<double>(n) * std::numeric_limits<double>::epsilon() * largest;
    // The margin works in opposite directions: the semi-definite test forgives a slightly negative
    // eigenvalue, while the strict one demands more than rounding could produce. A zero matrix
    // therefore passes the first and fails the second. The negated form would also report a NaN.
    if (semi && smallest < -rounding) {
      Rule(F::kNotPositiveSemiDefinite, path, smallest,
           "the mass matrix is not positive semi-definite: its smallest eigenvalue is " +
               Text(smallest));
    } else if (!semi && !(smallest > rounding)) {
      Rule(F::kNotPositiveDefinite, path, smallest,
           "the material matrix is not positive definite: its smallest eigenvalue is " +
               Text(smallest));
    }
  }

 private:
  // With an empty prefix "young" stays "young"; with the prefix "attributes[1]" a field "x"
  // becomes "attributes[1].x".
  static std::string Join(const std::string& prefix, const char* name) {
    return prefix.empty() ? std::string(name) : prefix + "." + name;
  }
  static std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
  }

  // A value is known by its address, so the field must refer to the material's own member. A field
  // holding a copy would have another address, and Small would not find it.
  void Compare(const Field<const double>& f) { m_compared.insert(&f.value); }
  void Compare(const Field<const long>& f) { m_compared.insert(&f.value); }
  void Compare(const Field<const vec3d>& f) {
    m_compared.insert(&f.value.x);
    m_compared.insert(&f.value.y);
    m_compared.insert(&f.value.z);
  }
  template <std::size_t N>
  void Compare(const TermsField<N>& f) {
    for (std::size_t i = 0; i < N; ++i) m_compared.insert(f.values + i);
  }
  // Compared exactly, not within the accuracy: the layer count.
  template <class T>
  void Compare(const detail::Exact<T>&) {}
  template <class Element, class List>
  void Compare(const detail::ListField<Element, List>& f) {
    for (const Element& element : f.elements) Compared(List::Of(element));
  }

  void Number(const std::string& path, const double& value) {
    if (!std::isfinite(value)) {
      m_values.emplace_back(F::kNotFinite, path, value, "not a finite number");
    } else {
      Small(path, value, &value);
    }
  }

  void Small(const std::string& path, double value, const void* address) {
    // The comparison is strict: with an accuracy of 1e-6, a compared 1e-9 is reported, but 1e-6
    // itself and 0 are not.
    if (value != 0 && std::fabs(value) < m_accuracy && m_compared.count(address) != 0) {
      m_values.emplace_back(
          F::kBelowAccuracy, path, value,
          "not 0, yet below the accuracy " + Text(m_accuracy) + ", so that == takes it for 0");
    }
  }

  void Value(const std::string& path, const Field<const double>& f) { Number(path, f.value); }
  void Value(const std::string& path, const Field<const long>& f) {
    // An integer is always finite, so only the small test applies. A nonzero one is at least 1 in
    // size, so this can report only when the accuracy is above 1.
    Small(path, static_cast<double>(f.value), &f.value);
  }
  // A flag holds no number to test, but the fold in Stored needs an overload for it.
  void Value(const std::string&, const Flag&) {}
  void Value(const std::string& path, const Field<const vec3d>& f) {
    Number(Index(path, 0), f.value.x);
    Number(Index(path, 1), f.value.y);
    Number(Index(path, 2), f.value.z);
  }
  template <std::size_t N>
  void Value(const std::string& path, const TermsField<N>& f) {
    for (std::size_t i = 0; i < N; ++i) Number(Index(path, i), f.values[i]);
  }
  void Value(const std::string& path, const Field<const Record1>& f) {
    Stored(path, Fields<Record1>::All(f.value));
  }
  template <class Element, class List>
  void Value(const std::string& path, const detail::ListField<Element, List>& f) {
    for (std::size_t i = 0; i < f.elements.size(); ++i) {
      Stored(Index(path, i), List::Of(f.elements[i]));
    }
  }

  double m_accuracy;
  std::unordered_set<const void*> m_compared;
  std::vector<kvMaterialFinding> m_values;
  std::vector<kvMaterialFinding> m_rules;
};

// The rules of each kind, after its values.
template <class K>
void Check(Checker& c, const K& m) {
  c.Compared(Fields<K>::Equality(m));
  c.Stored("", Fields<K>::Stored(m));
}

void Check(Checker& c, const kvMaterialElastic& m) {
  // The explicit template argument selects the generic Check; a plain call would choose this
  // overload again and recurse without end.
  Check<kvMaterialElastic>(c, m);
  c.Standard(m);
  c.Elasticity(m.Young(), m.Poisson());
}

void Check(Checker& c, const kvMaterialIsotropicShear& m) {
  Check<kvMaterialIsotropicShear>(c, m);
  c.Standard(m);
  c.Elasticity(m.Young(), m.Poisson());
  c.Range(m.AxialReduction() <= 0, "axialReduction", m.AxialReduction(),
          "an axial reduction <= 0, which gives no positive-definite material matrix");
}

void Check(Checker& c, const kvMaterialAnisotropic2d1order& m) {
  Check<kvMaterialAnisotropic2d1order>(c, m);
  c.Standard(m);
  matrix2d<3, 3, double> full;
  m.GetFullMaterialMatrix(full);
  c.Definite("attributes", full.data(), 3, false);
}

void Check(Checker& c, const kvMaterialAnisotropic2d2order& m) {
  Check<kvMaterialAnisotropic2d2order>(c, m);
  c.Standard(m);
  for (std::size_t i = 0; i < m.Attributes().size(); ++i) {
    matrix2d<5, 5, double> full;
    // The index stays below the list's size, so the call cannot return false and full is filled.
    m.GetFullMaterialMatrix(i, full);
    c.Definite("attributes[" + std::to_string(i) + "]", full.data(), 5, false);
  }
  const std::size_t layers = m.Attributes().size();
  // The sign is tested first because a negative count would wrap to a huge unsigned value in the
  // conversion.
  if (m.NumLay() < 0 || static_cast<unsigned long>(m.NumLay()) != layers) {
    c.Rule(F::kLayerCount, "numLay", static_cast<double>(m.NumLay()),
           "a layer count that differs from the " + std::to_string(layers) +
               (layers == 1 ? " layer" : " layers") + " of the list");
  }
}

void Check(Checker& c, const kvMaterialSpringToGround& m) {
  Check<kvMaterialSpringToGround>(c, m);
  c.Standard(m);
}

void Check(Checker& c, const kvMaterialMass& m) {
  Check<kvMaterialMass>(c, m);
  // Exactly -1.0 is exempt: -0.5 and -2 are reported, -1.0 is not.
  c.Range(m.ScalarMass() < 0 && m.ScalarMass() != -1.0, "scalarMass", m.ScalarMass(),
          "a negative scalar mass");
  matrix2d<6, 6, double> full;
  m.GetFullMassMatrix(full);
  // The clamp keeps the block inside the 6 x 6 matrix. An Ndof of 3 takes the 9 entries of the
  // upper left corner; 0 or less gives an empty block, which Definite skips.
  const std::size_t n = static_cast<std::size_t>(std::clamp(m.Ndof(), 0L, 6L));
  std::vector<double> block;
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t col = 0; col < n; ++col) block.push_back(full(r, col));
  }
  c.Definite("mass", block.data(), n, true);
}

// The first of the library's kinds that the material is, or derives from.
template <class... K>
bool CheckKind(Checker& c, const kvMaterial& material, detail::KindList<K...>) {
  // The null pointer only carries the type K into the lambda and is never dereferenced. For the
  // call to Check, a plain overload for the kind is preferred to the generic template.
  const auto one = [&c, &material](const auto* kind) {
    typedef std::remove_const_t<std::remove_pointer_t<decltype(kind)>> Kind;
    const Kind* m = dynamic_cast<const Kind*>(&material);
    if (m != nullptr) Check(c, *m);
    return m != nullptr;
  };
  // The fold stops at the first kind that matches, so at most one Check runs and the order of the
  // list decides.
  return (one(static_cast<const K*>(nullptr)) || ...);
}

}  // namespace

std::vector<kvMaterialFinding> kvMaterialCheck::Check(const kvMaterial& material) {
  Checker checker(Space::kvSpaceBase::Accuracy());
  if (!CheckKind(checker, material, detail::LibraryKinds())) {
    // A class outside the library's kinds is judged only by its standard part, if it has one;
    // otherwise the result is empty.
    if (const auto* standard = dynamic_cast<const kvStandardMaterial*>(&material)) {
      checker.Compared(Fields<kvStandardMaterial>::Equality(*standard));
      checker.Stored("", Fields<kvStandardMaterial>::Stored(*standard));
      checker.Standard(*standard);
    }
  }
  return checker.Findings();
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
