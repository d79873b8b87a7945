// The rules the three discrete kinds share: a few integers and a fixed array of terms,
// compared within the accuracy, ordered exactly, copied and described. Each kind is one row of
// traits; every typed test runs on all three.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "materials/kvMaterialElastic.h"
#include "materials/kvMaterialGeneralSpring.h"
#include "materials/kvMaterialMass.h"
#include "materials/kvMaterialSpringToGround.h"
#include "support/kinds.h"
#include "support/test_support.h"

using kvtest::kInf;
using kvtest::kNaN;
using kvtest::ScopedAccuracy;
using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvMaterialGeneralSpring;
using Nelvar::Kivo::Materials::kvMaterialMass;
using Nelvar::Kivo::Materials::kvMaterialSpringToGround;
using Nelvar::Kivo::Materials::kvStandardMaterial;

namespace {

// The integers a kind stores before its terms, in its order; a kind with fewer uses the first.
using Integers = std::array<long, 3>;

// Joins the copies with nothing between them, so the text carries its own separator: Repeat("0, ",
// 2) is "0, 0, ". With times 0 the result is empty.
std::string Repeat(const std::string& text, unsigned times) {
  std::string result;
  for (unsigned i = 0; i < times; ++i) result += text;
  return result;
}

// The prefix, then every integer and every term as a default stream writes it, each followed
// by ", ", then ")".
std::string StreamText(const char* prefix, const Integers& n, unsigned integers, const double* k,
                       unsigned terms) {
  // A fresh stream has the default format of six significant digits, so 1.0 / 3 appears as
  // 0.333333 and 123456.5 is shortened too. The separator also follows the last value: with one
  // integer 2 and one term 1.5 the text is the prefix and then "2, 1.5, )".
  std::ostringstream s;
  s << prefix;
  for (unsigned i = 0; i < integers; ++i) s << n[i] << ", ";
  for (unsigned i = 0; i < terms; ++i) s << k[i] << ", ";
  s << ")";
  return s.str();
}

// The rows of the table of kinds, with what this file checks of them.
struct GeneralSpring : kvtest::kind::GeneralSpring {
  static constexpr unsigned kTerms = Material::kTermCount;
  // Read by IntegersEqualWithinTheAccuracyYetOrdered to choose what equality must give when only
  // an integer differs.
  static constexpr bool kIntegersCompared = true;

  static Material Make(const Integers& n, const double* k) { return Material(n[0], n[1], n[2], k); }
  static Integers IntegersOf(const Material& m) { return {{m.Matknd(), m.Ndof1(), m.Ndof2()}}; }
  static const double* TermsOf(const Material& m) { return m.K(); }
  // The 81 zeros cover the integers and the terms together. The number is written out and not
  // computed from kTerms, so this expectation does not follow a change of the term count.
  static std::string DefaultText() { return kPrefix + Repeat("0, ", 81) + ")"; }
  static std::string Text(const Integers& n, const double* k) {
    return StreamText(kPrefix, n, kIntegers, k, kTerms);
  }
};

struct SpringToGround : kvtest::kind::SpringToGround {
  static constexpr unsigned kTerms = Material::kTermCount;
  static constexpr bool kIntegersCompared = true;

  static Material Make(const Integers& n, const double* k) { return Material(n[0], k); }
  // The two unused places are filled with 0. Tests can then compare whole Integers arrays for any
  // kind, provided the expected array is padded with 0 as well.
  static Integers IntegersOf(const Material& m) { return {{m.Ndof(), 0, 0}}; }
  static const double* TermsOf(const Material& m) { return m.K(); }
  // One zero for the count and 21 for the terms.
  static std::string DefaultText() { return kPrefix + Repeat("0, ", 22) + ")"; }
  static std::string Text(const Integers& n, const double* k) {
    return StreamText(kPrefix, n, kIntegers, k, kTerms);
  }
};

// Made from packed terms; the count is ordered but takes no part in equality.
struct Mass : kvtest::kind::Mass {
  static constexpr unsigned kTerms = Material::kTermCount;
  static constexpr bool kIntegersCompared = false;

  // The null case is passed on as a typed double* and needs its own branch, because copy_n would
  // read through k. Otherwise the terms go into a local array that ends with this call, so the
  // returned material must hold its own copy of them.
  static Material Make(const Integers& n, const double* k) {
    if (k == nullptr) return Material(n[0], static_cast<double*>(nullptr));
    double packed[kTerms];
    std::copy_n(k, kTerms, packed);
    return Material(n[0], packed);
  }
  static Integers IntegersOf(const Material& m) { return {{m.Ndof(), 0, 0}}; }
  static const double* TermsOf(const Material& m) { return m.Mass(); }
  // Only the count is described, not the terms, so one zero is enough whatever kTerms is.
  static std::string DefaultText() { return std::string(kPrefix) + "0, )"; }
  // Both arguments are ignored. A mass made with a count describes itself with -1, whether that
  // count is 4 or -2147483648, while Ndof() still returns the count it was given.
  static std::string Text(const Integers&, const double*) { return std::string(kPrefix) + "-1, )"; }
};

// The fixture is a template, so its members depend on the kind and the tests must reach them
// through this->. It holds only static helpers and no state that could pass from one test to the
// next.
template <class Kind>
class DiscreteKind : public ::testing::Test {
 protected:
  using Type = typename Kind::Material;
  static constexpr unsigned kTerms = Kind::kTerms;

  // Term p is p + 1: distinct, exactly representable, far apart against the accuracy.
  static std::vector<double> Base() {
    std::vector<double> k(kTerms);
    for (unsigned p = 0; p < kTerms; ++p) k[p] = p + 1.0;
    return k;
  }

  // Tests that vary only the terms leave n at its default, which makes the integers tie and lets
  // the terms decide.
  static Type Make(const std::vector<double>& k, const Integers& n = {{2, 6, 6}}) {
    return Kind::Make(n, k.data());
  }

  // Same bytes, so NaN terms compare too.
  static bool SameTerms(const double* a, const double* b) {
    // A byte comparison is also stricter than == on zeros: -0.0 does not match 0.0, so a lost sign
    // is noticed.
    return std::memcmp(a, b, kTerms * sizeof(double)) == 0;
  }

  // Avoids the materials' own operator==, which is false for a material holding a NaN term even
  // against its exact copy. Integers, term bytes and text are compared one by one instead, so a
  // failure also shows which part was lost.
  static void ExpectSameValues(const Type& expected, const Type& actual) {
    EXPECT_EQ(Kind::IntegersOf(expected), Kind::IntegersOf(actual));
    EXPECT_TRUE(SameTerms(Kind::TermsOf(expected), Kind::TermsOf(actual)));
    EXPECT_EQ(expected.Description(), actual.Description());
  }
};

using Kinds = ::testing::Types<GeneralSpring, SpringToGround, Mass>;
TYPED_TEST_SUITE(DiscreteKind, Kinds, kvtest::KindNames);

}  // namespace

TYPED_TEST(DiscreteKind, DefaultIsAllZeroAndDescribesItself) {
  using Type = typename TypeParam::Material;
  const Type m;
  // Holds for kinds with one integer too, since IntegersOf fills the missing places with 0.
  EXPECT_EQ((Integers{{0, 0, 0}}), TypeParam::IntegersOf(m));
  const std::vector<double> zeros(TypeParam::kTerms, 0.0);
  EXPECT_TRUE(this->SameTerms(zeros.data(), TypeParam::TermsOf(m)));
  EXPECT_EQ(TypeParam::DefaultText(), m.Description());
}

TYPED_TEST(DiscreteKind, ValueConstructorKeepsEveryValueAsGiven) {
  // Wide numbers: the longest integers and doubles a default stream writes.
  const double samples[] = {-1.23456789e-308, 1.0 / 3, -kInf,     kNaN,        -0.0, 1e100,
                            123456.5,         1e-5,    -4.9e-324, 2147483647.0};
  std::vector<double> k(TypeParam::kTerms);
  // The samples are used in rotation: with ten samples, term 10 gets samples[0] again and term 20
  // does too. A kind with fewer than ten terms sees only the first ones.
  for (unsigned p = 0; p < k.size(); ++p) k[p] = samples[p % (sizeof samples / sizeof *samples)];
  // The smallest value is written as a subtraction because 2147483648 does not fit a 32-bit long,
  // and the minus sign would be applied only after the literal is read.
  const Integers n = {{-2147483647L - 1, 2147483647L, -1}};
  Integers kept = {{0, 0, 0}};
  // Only the integers the kind stores are expected back. For a kind with one integer, kept becomes
  // {-2147483648, 0, 0}, the same padding that IntegersOf gives.
  std::copy_n(n.begin(), TypeParam::kIntegers, kept.begin());

  const auto m = TypeParam::Make(n, k.data());
  EXPECT_EQ(kept, TypeParam::IntegersOf(m));
  EXPECT_TRUE(this->SameTerms(k.data(), TypeParam::TermsOf(m)));
  EXPECT_EQ(TypeParam::Text(n, k.data()), m.Description());
}

TYPED_TEST(DiscreteKind, NullTermsLeaveTheTermsAtZero) {
  const Integers n = {{4, 3, 2}};
  // Null stands for "no terms" and affects nothing else: the text expected below still contains
  // the integers given here where the kind describes them.
  const auto m = TypeParam::Make(n, nullptr);
  const std::vector<double> zeros(TypeParam::kTerms, 0.0);
  EXPECT_TRUE(this->SameTerms(zeros.data(), TypeParam::TermsOf(m)));
  EXPECT_EQ(TypeParam::Text(n, zeros.data()), m.Description());
}

TYPED_TEST(DiscreteKind, CopyAssignmentAndCloneCarryEveryValue) {
  using Type = typename TypeParam::Material;
  std::vector<double> k = this->Base();
  // With a NaN inside, source is not even equal to itself, so the copies below have to be judged
  // by their stored values and not by ==.
  k[1] = kNaN;
  // Three different integers, one of them negative, so that a swapped member or a lost sign shows
  // in the copies.
  const Type source = this->Make(k, {{-3, 7, 11}});

  const Type copy(source);
  this->ExpectSameValues(source, copy);

  Type assigned;
  // The target starts with default values, so whatever matches source afterwards came through the
  // assignment. The returned reference must be the target itself, not a temporary.
  Type& result = (assigned = source);
  EXPECT_EQ(&assigned, &result);
  this->ExpectSameValues(source, assigned);

  // The caller owns what Clone() returns, hence the unique_ptr.
  const std::unique_ptr<Type> clone(source.Clone());
  ASSERT_NE(clone.get(), &source);
  const kvMaterial& cloned = *clone;
  // typeid on a reference to the polymorphic base gives the dynamic type, so this fails if Clone()
  // returned an object of another class in the hierarchy.
  EXPECT_EQ(typeid(Type), typeid(cloned));
  this->ExpectSameValues(source, *clone);

  // The terms live inside each object.
  for (const Type* m : std::initializer_list<const Type*>{&source, &copy, &assigned, clone.get()}) {
    // The whole term array must lie within the sizeof(Type) bytes of its object. A pointer to
    // storage elsewhere, which copies could then share, would fall outside that range.
    const char* begin = reinterpret_cast<const char*>(m);
    const char* terms = reinterpret_cast<const char*>(TypeParam::TermsOf(*m));
    EXPECT_TRUE(terms >= begin &&
                terms + TypeParam::kTerms * sizeof(double) <= begin + sizeof(Type));
  }

  Type self(source);
  const Type& alias = self;
  // Source and target are the same object here, so an assignment that cleared the target before
  // reading the source would lose the values.
  self = alias;
  this->ExpectSameValues(source, self);

  // Through the base nothing is copied.
  Type viaBase;
  // The cast selects kvMaterial's own assignment, which knows nothing of the integers and terms.
  // The target must therefore still look like a default object.
  static_cast<kvMaterial&>(viaBase) = source;
  this->ExpectSameValues(Type(), viaBase);
}

TYPED_TEST(DiscreteKind, SameValuesAreEqualAndNeitherIsLess) {
  const std::vector<double> k = this->Base();
  const auto a = this->Make(k);
  const auto b = this->Make(k);
  {
    // Equality is judged against the accuracy in force at the moment of the comparison, so the two
    // settings are kept in separate blocks.
    ScopedAccuracy accuracy(1e-6);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == a);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
  }
  {
    // The difference must be strictly below the accuracy. With 0 the test is 0 < 0, which fails,
    // so even an object compared with itself is unequal. The exact order does not use the accuracy
    // and still says "not less".
    ScopedAccuracy accuracy(0.0);
    EXPECT_FALSE(a == a);
    EXPECT_TRUE(a != a);
    EXPECT_FALSE(a < a);
  }
}

TYPED_TEST(DiscreteKind, IntegersEqualWithinTheAccuracyYetOrdered) {
  struct Case {
    double accuracy;
    bool equal;  // when the kind compares its integers
  };
  // The integers compared are 3 and 4, a difference of 1: 1 < 0.5 and 1 < 1.0 are false, 1 < 2.0
  // is true. The middle case pins down that a difference equal to the accuracy is already too
  // much.
  const Case cases[] = {{0.5, false}, {1.0, false}, {2.0, true}};
  const std::vector<double> k = this->Base();
  for (unsigned i = 0; i < TypeParam::kIntegers; ++i) {
    Integers low = {{5, 5, 5}};
    Integers high = low;
    low[i] = 3;
    high[i] = 4;
    const auto a = this->Make(k, low);
    const auto b = this->Make(k, high);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "integer " << i << ", accuracy " << c.accuracy);
      ScopedAccuracy accuracy(c.accuracy);
      // A kind that leaves its integers out of equality must be equal at all three accuracies,
      // because the terms are the same on both sides.
      const bool equal = TypeParam::kIntegersCompared ? c.equal : true;
      EXPECT_EQ(equal, a == b);
      EXPECT_EQ(equal, b == a);
      // The order takes no notice of the accuracy, so 3 is below 4 even where the materials count
      // as equal. Code using both operators must not conclude from a == b that neither is less.
      EXPECT_TRUE(a < b);
      EXPECT_FALSE(b < a);
    }
  }
}

TYPED_TEST(DiscreteKind, IntegersDecideInTheirOrderBeforeTheTerms) {
  const std::vector<double> k = this->Base();
  std::vector<double> larger = k;
  // These terms go to the side that must be less, so a comparison that looked at the terms first
  // would give the opposite answer.
  for (double& term : larger) term += 100;
  for (unsigned i = 0; i < TypeParam::kIntegers; ++i) {
    SCOPED_TRACE(testing::Message() << "integer " << i);
    // Signed: -1 is below 0. Every later integer and every term says otherwise.
    Integers low = {{1, 1, 1}};
    Integers high = low;
    // Taken as unsigned, -1 would become the largest value and the order would turn round.
    low[i] = -1;
    high[i] = 0;
    // For i = 0 the arrays become {-1, 9, 9} and {0, 0, 0}; for i = 1 they are {1, -1, 9} and {1,
    // 0, 0}. Integers before i stay tied, and those after it favour the other side. Kinds with
    // fewer integers ignore the rest.
    for (unsigned j = i + 1; j < 3; ++j) {
      low[j] = 9;
      high[j] = 0;
    }
    const auto a = this->Make(larger, low);
    const auto b = this->Make(k, high);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
  }
}

TYPED_TEST(DiscreteKind, TermsEqualWithinTheAccuracyYetOrdered) {
  const double acc = 1e-3;
  ScopedAccuracy accuracy(acc);
  const std::vector<double> k = this->Base();
  const auto a = this->Make(k);
  for (unsigned p = 0; p < TypeParam::kTerms; ++p) {
    SCOPED_TRACE(testing::Message() << "term " << p);
    std::vector<double> near = k;
    // The shifts are 0.0005 and 0.002 around an accuracy of 0.001. Half and double keep well away
    // from the limit, where rounding of the sum could decide the result.
    near[p] += acc / 2;
    std::vector<double> far = k;
    far[p] += 2 * acc;
    const auto b = this->Make(near);
    const auto c = this->Make(far);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == a);
    // The shift is small enough for equality, yet the exact order still sees it.
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(c == a);
    EXPECT_TRUE(a != c);
  }
}

TYPED_TEST(DiscreteKind, FirstDifferingTermDecides) {
  const std::vector<double> k = this->Base();
  const auto a = this->Make(k);
  for (unsigned p = 0; p < TypeParam::kTerms; ++p) {
    SCOPED_TRACE(testing::Message() << "term " << p);
    std::vector<double> other = k;
    other[p] += 1;
    // For p = 0 the terms 1, 2, 3 are compared with 2, -48, -47. Only the first difference may
    // count: a comparison by sum or by the last difference would put the other material lower. At
    // the last term this loop does nothing.
    for (unsigned q = p + 1; q < TypeParam::kTerms; ++q) other[q] -= 50;
    const auto b = this->Make(other);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
  }
}

TYPED_TEST(DiscreteKind, SpecialTermsAtTheFirstDifference) {
  struct Case {
    double a, b;
    bool equal;   // a == b when nothing else differs
    bool goesOn;  // operator< treats the pair as equal and looks at the next term
  };
  // Equality needs the difference below the accuracy: infinity minus itself is NaN, so equal
  // infinities are unequal, while -0.0 and 0.0 differ by 0. The order goes on exactly where the
  // built-in == holds for the pair, which includes equal infinities but not two NaNs.
  const Case cases[] = {{kNaN, 1.0, false, false},   {1.0, kNaN, false, false},
                        {kNaN, kNaN, false, false},  {kInf, kInf, false, true},
                        {-kInf, -kInf, false, true}, {-0.0, 0.0, true, true},
                        {kInf, -kInf, false, false}};
  ScopedAccuracy accuracy(1e-6);
  const std::vector<double> k = this->Base();
  const unsigned last = TypeParam::kTerms - 1;
  // p stops at last - 1 because the test also changes term p + 1. With 21 terms the positions are
  // 0, 10 and 19.
  for (unsigned p : {0u, last / 2, last - 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "term " << p << ": " << c.a << " against " << c.b);
      std::vector<double> ka = k;
      std::vector<double> kb = k;
      ka[p] = c.a;
      kb[p] = c.b;
      const auto a = this->Make(ka);
      const auto b = this->Make(kb);
      EXPECT_EQ(c.equal, a == b);
      EXPECT_EQ(c.equal, b == a);
      EXPECT_EQ(!c.equal, a != b);
      const std::unique_ptr<kvMaterial> clone(a.Clone());
      // The clone has the same terms, so the outcome depends only on c.a: NaN or an infinity makes
      // the material unequal to its own copy, and a finite value does not.
      EXPECT_EQ(std::isfinite(c.a), a == *clone);

      // A later term in favour of a: it decides only when the pair at p goes on.
      ka[p + 1] -= 1;
      const auto lower = this->Make(ka);
      // If the pair goes on, term p + 1 is lower by 1 in lower and decides. If not, the pair alone
      // decides: infinity against -infinity makes b less, and with a NaN neither is less, despite
      // the later term.
      const bool ordered = c.goesOn || (c.a < c.b);
      EXPECT_EQ(ordered, lower < b);
      EXPECT_EQ(!c.goesOn && c.b < c.a, b < lower);
    }
  }
}

namespace {

// A grounded spring with the given standard values, set as a host sets them.
kvMaterialSpringToGround Grounded(const double* k, double density, double damp, double alpha) {
  kvMaterialSpringToGround m(6, k);
  // The cast selects the assignment of the standard part, which takes density, damp and alpha from
  // the temporary. The temporary's four zeros have no place in that part, and the count and terms
  // of m are left alone.
  static_cast<kvStandardMaterial&>(m) = kvMaterialElastic(density, damp, alpha, 0, 0, 0, 0);
  return m;
}

}  // namespace

TEST(MaterialSpringToGround_StandardValues, ZeroUntilAssignedAndCopiedWithTheRest) {
  double k[21];
  for (int p = 0; p < 21; ++p) k[p] = p + 1.0;
  const kvMaterialSpringToGround plain(6, k);
  EXPECT_EQ(0.0, plain.Density());
  EXPECT_EQ(0.0, plain.Damp());
  EXPECT_EQ(0.0, plain.Alpha());

  // Through the standard assignment only density, damp and alpha change.
  const kvMaterialSpringToGround set = Grounded(k, 7.85, 0.05, 0.5);
  EXPECT_EQ(7.85, set.Density());
  EXPECT_EQ(0.05, set.Damp());
  EXPECT_EQ(0.5, set.Alpha());
  EXPECT_EQ(6, set.Ndof());
  EXPECT_EQ(0, std::memcmp(k, set.K(), sizeof k));

  kvMaterialSpringToGround assigned;
  assigned = set;
  const std::unique_ptr<kvMaterialSpringToGround> clone(set.Clone());
  // The standard values live in a base part, so assignment and Clone() each have to carry that
  // part along with the count and terms.
  for (const kvMaterialSpringToGround* m : {&assigned, clone.get()}) {
    EXPECT_EQ(7.85, m->Density());
    EXPECT_EQ(0.05, m->Damp());
    EXPECT_EQ(0.5, m->Alpha());
    EXPECT_TRUE(*m == set);
  }
}

TEST(MaterialSpringToGround_StandardValues, ConstructorTakesThemWithTheCountAndTerms) {
  ScopedAccuracy accuracy(1e-6);
  double k[21];
  for (int p = 0; p < 21; ++p) k[p] = p + 1.0;
  // The standard values come first, before the count and the terms. Negative zero and NaN show
  // that they are stored as given, without a range check or normalisation.
  const kvMaterialSpringToGround direct(7.85, -0.0, kNaN, 6, k);
  EXPECT_EQ(7.85, direct.Density());
  // Negative zero compares equal to 0.0 and NaN is unequal to itself, so neither value can be
  // checked with EXPECT_EQ.
  EXPECT_TRUE(std::signbit(direct.Damp()));
  EXPECT_TRUE(std::isnan(direct.Alpha()));
  EXPECT_EQ(6, direct.Ndof());
  EXPECT_EQ(0, std::memcmp(k, direct.K(), sizeof k));

  // The same object as one whose standard values are assigned afterwards.
  const kvMaterialSpringToGround finite(7.85, 0.05, 0.5, 6, k);
  const kvMaterialSpringToGround assigned = Grounded(k, 7.85, 0.05, 0.5);
  // Finite values are needed here, since a NaN alpha would make the two materials unequal whatever
  // way they were built.
  EXPECT_TRUE(finite == assigned && assigned == finite);
  EXPECT_FALSE(finite < assigned || assigned < finite);
  EXPECT_EQ(assigned.Description(), finite.Description());

  // A negative count is kept as it is, and null terms leave all 21 at zero.
  const kvMaterialSpringToGround noTerms(1.0, 2.0, 3.0, -4, nullptr);
  EXPECT_EQ(-4, noTerms.Ndof());
  EXPECT_EQ(std::vector<double>(21, 0.0), std::vector<double>(noTerms.K(), noTerms.K() + 21));
}

TEST(MaterialSpringToGround_StandardValues, ComparedAfterTheTermsAndNotDescribed) {
  ScopedAccuracy accuracy(1e-6);
  double k[21];
  for (int p = 0; p < 21; ++p) k[p] = p + 1.0;
  const kvMaterialSpringToGround plain(6, k);

  struct Case {
    double density, damp, alpha;
    bool equal;
    bool plainLess;
  };
  // The plain material has zeros here and only one value differs per case. So equal means that the
  // value's size is below 1e-6, as with 5e-7, and plainLess means that the value is positive.
  const Case cases[] = {
      {2.0, 0.0, 0.0, false, true},    // density alone
      {-2.0, 0.0, 0.0, false, false},  // density alone, below
      {0.0, 2.0, 0.0, false, true},    // damp alone
      {0.0, 0.0, 2.0, false, true},    // alpha alone
      {5e-7, 0.0, 0.0, true, true},    // within the accuracy, yet ordered
      {0.0, 0.0, -5e-7, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.density << ", " << c.damp << ", " << c.alpha);
    const kvMaterialSpringToGround other = Grounded(k, c.density, c.damp, c.alpha);
    EXPECT_EQ(c.equal, plain == other);
    EXPECT_EQ(c.equal, other == plain);
    EXPECT_EQ(c.plainLess, plain < other);
    // Exactly one side is less, because no case is a full tie and none contains a NaN.
    EXPECT_EQ(!c.plainLess, other < plain);
    EXPECT_EQ(plain.Description(), other.Description());
  }

  // Alpha decides before damp.
  EXPECT_TRUE(Grounded(k, 1, 5, 2) < Grounded(k, 1, 3, 2.5));
  // Density ties at 1, then alpha 2 against 2.5 decides, although damp 5 against 3 points the
  // other way.
  EXPECT_FALSE(Grounded(k, 1, 3, 2.5) < Grounded(k, 1, 5, 2));

  // The terms decide before the standard values.
  double smaller[21];
  std::copy_n(k, 21, smaller);
  // Only the last term changes, from 21 to 20. That is still enough to outweigh standard values of
  // 9 against 0.
  smaller[20] -= 1;
  EXPECT_TRUE(Grounded(smaller, 9, 9, 9) < plain);
  EXPECT_FALSE(plain < Grounded(smaller, 9, 9, 9));
}
