// The isotropic material with axial reduction and its conversion into anisotropic materials.
// Expected records come from the derivation's formulas on the named inputs E, nu and r:
//   q = 1 - nu^2, b = E / q, d11 = d22 = b / r, d21 = (nu b) / r, g = (b (1 - nu)) / 2 on the
//   shear diagonal, z = 0 b everywhere else (so -0.0 for b < 0 and NaN for an infinite b),
// the Poisson values nu, pair A the alpha coefficient and pair B the damping, and in the
// second order param1 100 and param2 +0.0.

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>
#include <boost/shared_ptr.hpp>

#include "materials/kvMaterials.h"
#include "support/anisotropic_records.h"
#include "support/kinds.h"
#include "support/test_support.h"

using kvtest::ExpectSameRecord;
using kvtest::kInf;
using kvtest::kNaN;
using kvtest::Record1;
using kvtest::Record2;
using kvtest::SameDouble;
using kvtest::ScopedAccuracy;
using Nelvar::Kivo::Materials::kvMaterial;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
using Nelvar::Kivo::Materials::kvMaterialMass;
using Nelvar::Kivo::Materials::kvStandardMaterial;
using Nelvar::Kivo::Materials::vec3d;

namespace {

// The members stand in the constructor's order, so a braced list reads like a constructor call
// without the order flag. The comparison order is a different one and is kept in kOrdered.
struct Inputs {
  double density, damp, alpha, young, poisson, reduction;
};

// The worked example: q = 0.91, b = 100, d11 = 50, d21 = 15, g = 35 up to rounding.
const Inputs kWorked = {7.85, 0.02, 0.5, 91, 0.3, 2};

kvMaterialIsotropicShear Make(const Inputs& in, bool secondOrder) {
  return kvMaterialIsotropicShear(in.density, in.damp, in.alpha, in.young, in.poisson, in.reduction,
                                  secondOrder);
}

// normal goes to d11 and d22, cross to d21, g to the shear diagonal and z to the remaining
// stiffness entries.
struct Derived {
  double b, normal, cross, z, g;
};

Derived Derive(const Inputs& in) {
  const double nu = in.poisson;
  // For the worked example q = 1 - 0.09 = 0.91 and b = 91 / 0.91 = 100. Then normal is 100 / 2 =
  // 50, cross is 30 / 2 = 15 and g is 100 * 0.7 * 0.5 = 35. A q of zero gets no special treatment
  // here, so the test of failed derivations builds its expectation without this function.
  const double q = 1.0 - nu * nu;
  const double b = in.young / q;
  // The grouping is part of the expectation: (nu * b) / r and nu * (b / r) may round differently
  // in the last bit. z is a real product and not a plain 0, because it has to take its sign or NaN
  // from b.
  return {b, b / in.reduction, (nu * b) / in.reduction, 0.0 * b, (b * (1.0 - nu)) * 0.5};
}

Record1 Expected1(const Inputs& in) {
  const Derived d = Derive(in);
  // Starts with zeros so that no field is left undefined if one is not set below.
  Record1 r = {};
  r.d11 = r.d22 = d.normal;
  r.d21 = d.cross;
  r.d31 = r.d32 = d.z;
  r.d33 = d.g;
  r.poisson1 = r.poisson2 = in.poisson;
  r.pairA1 = r.pairA2 = in.alpha;
  r.pairB1 = r.pairB2 = in.damp;
  return r;
}

// Unlike the first order, this record gets no Poisson values. It has five diagonal entries, of
// which the last three share g, and the two extra parameters.
Record2 Expected2(const Inputs& in) {
  const Derived d = Derive(in);
  Record2 r = {};
  r.param1 = 100.0;
  r.param2 = 0.0;
  r.d11 = r.d22 = d.normal;
  r.d21 = d.cross;
  // Nine entries below the diagonal of the 5 by 5 triangle; SecondOrder::Zeros() must list the
  // same nine.
  r.d31 = r.d32 = r.d41 = r.d42 = r.d43 = r.d51 = r.d52 = r.d53 = r.d54 = d.z;
  r.d33 = r.d44 = r.d55 = d.g;
  r.pairA1 = r.pairA2 = in.alpha;
  r.pairB1 = r.pairB2 = in.damp;
  return r;
}

// The converted material as the kind it must be, or null.
template <class Kind>
const Kind* As(const boost::shared_ptr<kvMaterial>& converted) {
  const kvMaterial* m = converted.get();
  // Demands exactly this dynamic type, so an object of a class derived from Kind would give null
  // as well. After this check the static_cast is valid. The result does not own anything: the
  // shared_ptr has to outlive its use.
  if (m == nullptr || typeid(*m) != typeid(Kind)) return nullptr;
  return static_cast<const Kind*>(m);
}

// What each order converts to: the kind, its record, the record the formulas give, and the
// fields that hold z = 0 b.
struct FirstOrder {
  static constexpr const char* kName = "FirstOrder";
  static constexpr bool kSecondOrder = false;
  typedef kvMaterialAnisotropic2d1order Converted;
  typedef Record1 Record;
  static Record Expected(const Inputs& in) { return Expected1(in); }
  // The first order has a single record and no list. The constant 1 lets the shared tests assert
  // the layer count for both orders.
  static std::size_t LayerCount(const Converted&) { return 1; }
  static const Record& RecordOf(const Converted& c) { return c.Attributes(); }
  // Pointers to members let a test walk through the zero fields of either record type with the
  // same loop.
  static std::vector<double Record::*> Zeros() { return {&Record::d31, &Record::d32}; }
  // The anisotropic material built by its value constructor from that record.
  static Converted Direct(double density, const vec3d& axes, const Record& r) {
    return Converted(density, axes, r);
  }
};

struct SecondOrder {
  static constexpr const char* kName = "SecondOrder";
  static constexpr bool kSecondOrder = true;
  typedef kvMaterialAnisotropic2d2order Converted;
  typedef Record2 Record;
  static Record Expected(const Inputs& in) { return Expected2(in); }
  static std::size_t LayerCount(const Converted& c) { return c.Attributes().size(); }
  // at(0) throws on an empty list instead of reading past it, and the shared tests check
  // LayerCount first.
  static const Record& RecordOf(const Converted& c) { return c.Attributes().at(0); }
  static std::vector<double Record::*> Zeros() {
    return {&Record::d31, &Record::d32, &Record::d41, &Record::d42, &Record::d43,
            &Record::d51, &Record::d52, &Record::d53, &Record::d54};
  }
  static Converted Direct(double density, const vec3d& axes, const Record& r) {
    // The layer number 1 and the list length 1 belong together; the list holds one copy of r.
    return Converted(density, 1, axes, kvMaterialAnisotropic2d2order::LayerList(1, r));
  }
};

template <class Order>
class MaterialIsotropicShearOrder : public ::testing::Test {
 protected:
  // Takes the flag from the order under test, so a shared test cannot build a material that
  // converts to the other kind by mistake.
  static kvMaterialIsotropicShear MakeOf(const Inputs& in) { return Make(in, Order::kSecondOrder); }
};

typedef ::testing::Types<FirstOrder, SecondOrder> Orders;
TYPED_TEST_SUITE(MaterialIsotropicShearOrder, Orders, kvtest::KindNames);

}  // namespace

TEST(MaterialIsotropicShear_Default, ConvertsToNaNInTheNormalEntries) {
  kvMaterialIsotropicShear m;
  EXPECT_EQ("MaterialIsotropicShear(0, 0, 0, 0, 0, 0)", m.Description());
  EXPECT_EQ(0.0, m.Young());
  EXPECT_EQ(0.0, m.Poisson());
  EXPECT_EQ(0.0, m.AxialReduction());

  const boost::shared_ptr<kvMaterial> converted =
      m.CreateAnisotropicMaterialWithAxes(vec3d(0, 0, 1));
  const kvMaterialAnisotropic2d1order* first = As<kvMaterialAnisotropic2d1order>(converted);
  ASSERT_NE(nullptr, first);
  Record1 expected = {};
  // The default inputs give q = 1 and b = 0, which is a valid derivation. Only the division by an
  // axial reduction of 0 yields NaN, so the zero entries and the shear entry stay 0.
  expected.d11 = expected.d21 = expected.d22 = kNaN;  // 0 / 0
  ExpectSameRecord(expected, first->Attributes());
  EXPECT_TRUE(first->Axes() == vec3d(0, 0, 1));
  EXPECT_EQ(0.0, first->Density());
}

TEST(MaterialIsotropicShear_WorkedExample, FirstOrderConversionKeepsDensityDampAndAlpha) {
  kvMaterialIsotropicShear m = Make(kWorked, false);
  EXPECT_EQ("MaterialIsotropicShear(7.85, 0.02, 0.5, 91, 0.3, 2)", m.Description());

  const boost::shared_ptr<kvMaterial> converted =
      m.CreateAnisotropicMaterialWithAxes(vec3d(1, 0, 0));
  const kvMaterialAnisotropic2d1order* first = As<kvMaterialAnisotropic2d1order>(converted);
  ASSERT_NE(nullptr, first);
  const Record1& r = first->Attributes();
  // The full record is checked against the formulas first. The hand-calculated values below then
  // guard against an error in the formulas themselves.
  ExpectSameRecord(Expected1(kWorked), r);
  // A tolerance is needed because 0.3 and 0.91 have no exact binary form, so the results may miss
  // 50, 15 and 35 by a few last bits.
  EXPECT_NEAR(50, r.d11, 1e-12);
  EXPECT_NEAR(15, r.d21, 1e-12);
  EXPECT_NEAR(35, r.d33, 1e-12);
  EXPECT_EQ(0.5, r.pairA1);
  EXPECT_EQ(0.02, r.pairB2);
  EXPECT_EQ(7.85, first->Density());
  EXPECT_EQ(0.02, first->Damp());
  EXPECT_EQ(0.5, first->Alpha());
  EXPECT_TRUE(first->Axes() == vec3d(1, 0, 0));
  // After density, damping, alpha and the three axes the text gives the stiffness triangle row by
  // row, the two Poisson values and then the pairs interleaved: A1, B1, A2, B2. Six significant
  // digits hide the rounding in the entries.
  EXPECT_EQ(
      "MaterialAnisotropic2d1order(7.85, 0.02, 0.5, 1, 0, 0, 50, 15, 50, 0, 0, 35, 0.3, 0.3, 0.5, "
      "0.02, 0.5, 0.02)",
      first->Description());
}

TEST(MaterialIsotropicShear_WorkedExample, SecondOrderConversionHasOneLayer) {
  kvMaterialIsotropicShear m = Make(kWorked, true);
  // The same text as for the first order: the description does not tell which kind the material
  // converts to.
  EXPECT_EQ("MaterialIsotropicShear(7.85, 0.02, 0.5, 91, 0.3, 2)", m.Description());

  const boost::shared_ptr<kvMaterial> converted =
      m.CreateAnisotropicMaterialWithAxes(vec3d(1, 0, 0));
  const kvMaterialAnisotropic2d2order* second = As<kvMaterialAnisotropic2d2order>(converted);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(1, second->NumLay());
  ASSERT_EQ(1u, second->Attributes().size());
  const Record2& r = second->Attributes()[0];
  ExpectSameRecord(Expected2(kWorked), r);
  EXPECT_EQ(100.0, r.param1);
  EXPECT_NEAR(35, r.d44, 1e-12);
  EXPECT_NEAR(35, r.d55, 1e-12);
  EXPECT_EQ(7.85, second->Density());
  EXPECT_EQ(0.02, second->Damp());
  EXPECT_EQ(0.5, second->Alpha());
  // The triangle has five rows here: 50; 15, 50; 0, 0, 35; 0, 0, 0, 35; 0, 0, 0, 0, 35. The two
  // parameters 100 and 0 follow, then the interleaved pairs, with no Poisson values between them.
  EXPECT_EQ(
      "MaterialAnisotropic2d2order(7.85, 0.02, 0.5, 1, 0, 0, 50, 15, 50, 0, 0, 35, 0, 0, 0, 35, 0, "
      "0, 0, 0, 35, 100, 0, 0.5, 0.02, 0.5, 0.02)",
      second->Description());
}

TYPED_TEST(MaterialIsotropicShearOrder, DerivationFollowsTheFormulasWithSignedZerosAndNaN) {
  typedef typename TypeParam::Converted Converted;
  typedef typename TypeParam::Record Record;
  enum Zero { kPlus, kMinus, kNotANumber };
  struct Case {
    double young, poisson, reduction;
    Zero zero;  // what z = 0 b is
    const char* what;
  };
  // The sign of b settles z. With nu = 2, q is -3 and b is negative, so z is -0.0. With DBL_MAX
  // and nu = 0.5, q is 0.75 and the division overflows, so z is 0 times infinity, which is NaN.
  // The axial reduction does not enter z, so even NaN or 0 there leaves +0.0.
  const Case cases[] = {
      {91, 0.3, 2, kPlus, "worked example"},
      {0, 0, 0, kPlus, "the default inputs: 0 / 0 in the normal entries"},
      {-91, 0.3, 2, kMinus, "negative Young's modulus"},
      {-0.0, 0.3, 2, kMinus, "negative zero Young's modulus"},
      {91, 2, 2, kMinus, "Poisson's ratio above 1"},
      {91, -3, 2, kMinus, "Poisson's ratio below -1"},
      {kInf, 0.3, 2, kNotANumber, "infinite Young's modulus"},
      {-kInf, 0.3, 2, kNotANumber, "negative infinite Young's modulus"},
      {DBL_MAX, 0.5, 2, kNotANumber, "b overflows to infinity"},
      {kNaN, 0.3, 2, kNotANumber, "NaN Young's modulus"},
      {91, 0.3, kNaN, kPlus, "NaN axial reduction"},
      {91, 0.3, 0, kPlus, "zero axial reduction"},
      {91, 0, -0.0, kPlus, "negative zero axial reduction, zero Poisson's ratio"},
      {91, 0.3, kInf, kPlus, "infinite axial reduction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Inputs in = {7.85, 0.02, 0.5, c.young, c.poisson, c.reduction};
    const double zero = c.zero == kPlus ? 0.0 : c.zero == kMinus ? -0.0 : kNaN;
    // Checks the table against the test's own formulas before the material is involved. SameDouble
    // is used because == would accept -0.0 for 0.0 and reject NaN for NaN.
    ASSERT_PRED2(SameDouble, zero, Derive(in).z);

    kvMaterialIsotropicShear m = TestFixture::MakeOf(in);
    EXPECT_PRED2(SameDouble, c.young, m.Young());
    EXPECT_PRED2(SameDouble, c.poisson, m.Poisson());
    EXPECT_PRED2(SameDouble, c.reduction, m.AxialReduction());
    const boost::shared_ptr<kvMaterial> converted = m.CreateAnisotropicMaterialWithAxes(vec3d());
    const Converted* to = As<Converted>(converted);
    // These two must be ASSERTs: the lines after them dereference the pointer and read the first
    // layer.
    ASSERT_NE(nullptr, to);
    ASSERT_EQ(1u, TypeParam::LayerCount(*to));
    const Record& r = TypeParam::RecordOf(*to);
    ExpectSameRecord(TypeParam::Expected(in), r);
    // Repeats part of the record check on purpose: here the expected value comes from the table
    // and not from Derive, so the sign of zero is tested independently.
    for (double Record::*f : TypeParam::Zeros()) EXPECT_PRED2(SameDouble, zero, r.*f);
  }
}

TEST(MaterialIsotropicShear_Flag, NotComparedButChoosesTheConvertedKind) {
  kvMaterialIsotropicShear first = Make(kWorked, false);
  kvMaterialIsotropicShear second = Make(kWorked, true);
  // Equal and unordered does not mean interchangeable. A sorted container would treat these two as
  // one element, although they convert to different kinds.
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(second == first);
  EXPECT_FALSE(first < second);
  EXPECT_FALSE(second < first);
  EXPECT_EQ(first.Description(), second.Description());
  // The temporary shared_ptr ends with this statement, so the pointer is only compared with null
  // and not kept.
  EXPECT_NE(nullptr,
            As<kvMaterialAnisotropic2d1order>(first.CreateAnisotropicMaterialWithAxes(vec3d())));
  EXPECT_NE(nullptr,
            As<kvMaterialAnisotropic2d2order>(second.CreateAnisotropicMaterialWithAxes(vec3d())));
}

namespace {

// The inputs in the order operator< takes them: alpha before damping.
struct Input {
  const char* name;
  double Inputs::*member;
};
// The position in this table matters: the order test takes it as the rank of the input, and the
// NaN test relies on the first three being the material's own inputs and not the standard values.
const Input kOrdered[] = {
    {"young", &Inputs::young},     {"poisson", &Inputs::poisson}, {"reduction", &Inputs::reduction},
    {"density", &Inputs::density}, {"alpha", &Inputs::alpha},     {"damp", &Inputs::damp},
};

}  // namespace

TEST(MaterialIsotropicShear_Equality, EachInputWithinTheAccuracy) {
  ScopedAccuracy accuracy(0.5);
  struct Case {
    double a, b;
    bool equal;
    const char* what;
  };
  // nextafter gives the largest double below 1.5, so the difference is just under 0.5 and passes.
  // 1.0 and 1.5 are exactly 0.5 apart and fail, because the comparison is strict. Infinity minus
  // infinity is NaN, which is not below anything.
  const Case cases[] = {
      {1.0, std::nextafter(1.5, 1.0), true, "just inside"},
      {1.0, 1.5, false, "exactly the accuracy apart"},
      {1.5, 1.0, false, "exactly the accuracy apart, other side"},
      {0.0, -0.0, true, "signed zeros"},
      {kNaN, kNaN, false, "NaN both"},
      {kInf, kInf, false, "same infinity"},
  };
  for (const Case& c : cases) {
    for (const Input& input : kOrdered) {
      for (bool secondOrder : {false, true}) {
        SCOPED_TRACE(::testing::Message()
                     << c.what << ", " << input.name << ", second order " << secondOrder);
        Inputs ia = kWorked;
        Inputs ib = kWorked;
        ia.*input.member = c.a;
        ib.*input.member = c.b;
        const kvMaterialIsotropicShear a = Make(ia, secondOrder);
        // The two sides have opposite flags, so all these results also show that the flag plays no
        // part in equality.
        const kvMaterialIsotropicShear b = Make(ib, !secondOrder);
        EXPECT_EQ(c.equal, a == b);
        EXPECT_EQ(c.equal, b == a);
        EXPECT_EQ(!c.equal, a != b);
      }
    }
  }
}

TEST(MaterialIsotropicShear_Order, InputsInTheirOrderThenTheStandardValues) {
  const std::size_t count = sizeof kOrdered / sizeof kOrdered[0];
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = i + 1; j < count; ++j) {
      SCOPED_TRACE(::testing::Message() << kOrdered[i].name << " before " << kOrdered[j].name);
      Inputs ia = kWorked;
      Inputs ib = kWorked;
      // Input i says a is less (0.25 against 0.5) and the later input j says the opposite (9
      // against 1). Inputs not named tie at the worked values. Going through all 15 pairs fixes
      // the complete ranking, not only that of neighbours.
      ia.*kOrdered[i].member = 0.25;
      ib.*kOrdered[i].member = 0.5;
      ia.*kOrdered[j].member = 9;
      ib.*kOrdered[j].member = 1;
      EXPECT_TRUE(Make(ia, false) < Make(ib, false));
      EXPECT_FALSE(Make(ib, false) < Make(ia, false));
    }
  }
  // With all inputs tied the order has to end with "not less", as sorting needs it to be
  // irreflexive.
  EXPECT_FALSE(Make(kWorked, false) < Make(kWorked, false));
}

TEST(MaterialIsotropicShear_Order, YoungsModuliWithinTheAccuracyAreEqualYetOrdered) {
  ScopedAccuracy accuracy(0.5);
  Inputs stiffer = kWorked;
  // The difference is 0.25, inside the accuracy of 0.5 and exactly representable, so the exact
  // order still sees it.
  stiffer.young = 91.25;
  const kvMaterialIsotropicShear a = Make(kWorked, false);
  const kvMaterialIsotropicShear b = Make(stiffer, false);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(b == a);
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
}

TEST(MaterialIsotropicShear_NaN, UnequalToItsCopyAndEndsTheOrder) {
  for (std::size_t i = 0; i < 3; ++i) {  // young, poisson, reduction
    SCOPED_TRACE(kOrdered[i].name);
    Inputs in = kWorked;
    in.*kOrdered[i].member = kNaN;
    const kvMaterialIsotropicShear m = Make(in, false);
    const kvMaterialIsotropicShear copy(m);
    const std::unique_ptr<kvMaterialIsotropicShear> clone(m.Clone());
    // Copies keep the NaN, and NaN differs from itself at any accuracy. Equality therefore cannot
    // be used to find out whether such a material was copied correctly.
    EXPECT_FALSE(m == copy);
    EXPECT_FALSE(m == *clone);
    EXPECT_TRUE(m != m);
    // The density, looked at later, would decide.
    in.density = 9;
    // Both materials have the NaN at the same input, and the densities are 7.85 and 9. An order
    // that passed over the NaN would reach the density and call m less.
    const kvMaterialIsotropicShear denser = Make(in, false);
    EXPECT_FALSE(m < denser);
    EXPECT_FALSE(denser < m);
  }
}

TYPED_TEST(MaterialIsotropicShearOrder, CopiesDeriveTheirRecordsAnew) {
  kvMaterialIsotropicShear m = TestFixture::MakeOf(kWorked);
  kvMaterialIsotropicShear copy(m);
  const std::unique_ptr<kvMaterialIsotropicShear> clone(m.Clone());
  EXPECT_TRUE(m == copy);
  EXPECT_TRUE(m == *clone);
  EXPECT_EQ(m.Description(), clone->Description());
  const vec3d axes(0, 1, 0);
  const boost::shared_ptr<kvMaterial> mine = m.CreateAnisotropicMaterialWithAxes(axes);
  // Fixes the converted kind of the original before it serves as the reference for the two copies.
  ASSERT_NE(nullptr, As<typename TypeParam::Converted>(mine));
  // Compares the conversion results and not just the inputs, because m == copy would hold even if
  // the copy had the wrong flag or record.
  EXPECT_TRUE(*mine == *copy.CreateAnisotropicMaterialWithAxes(axes));
  EXPECT_TRUE(*mine == *clone->CreateAnisotropicMaterialWithAxes(axes));
  EXPECT_EQ(mine->Description(), clone->CreateAnisotropicMaterialWithAxes(axes)->Description());
}

TEST(MaterialIsotropicShear_Assignment, SwitchesTheOrderAndDerivesFromTheNewInputs) {
  const Inputs other = {2.5, 0.125, 0.25, 182, 0.25, 4};
  const kvMaterialIsotropicShear secondSource = Make(other, true);
  const kvMaterialIsotropicShear firstSource = Make(other, false);

  kvMaterialIsotropicShear target = Make(kWorked, false);
  // The target already has a first-order record of other inputs. The assignment must bring over
  // the flag as well as the values, and the conversion must show nothing of the old record.
  target = secondSource;
  EXPECT_EQ(182, target.Young());
  const boost::shared_ptr<kvMaterial> toSecond = target.CreateAnisotropicMaterialWithAxes(vec3d());
  const kvMaterialAnisotropic2d2order* second = As<kvMaterialAnisotropic2d2order>(toSecond);
  ASSERT_NE(nullptr, second);
  ExpectSameRecord(Expected2(other), second->Attributes().at(0));

  // The opposite direction: the target is given a second-order record first, then takes a
  // first-order source.
  target = Make(kWorked, true);
  target = firstSource;
  const boost::shared_ptr<kvMaterial> converted = target.CreateAnisotropicMaterialWithAxes(vec3d());
  const kvMaterialAnisotropic2d1order* first = As<kvMaterialAnisotropic2d1order>(converted);
  ASSERT_NE(nullptr, first);
  ExpectSameRecord(Expected1(other), first->Attributes());

  const std::string text = target.Description();
  // Self-assignment has to keep the inputs and still leave a record that belongs to them, which
  // the conversion below confirms.
  target = *&target;
  EXPECT_EQ(text, target.Description());
  // The temporary shared_ptr lives until the end of the full expression, so the record reference
  // stays valid during the call.
  ExpectSameRecord(Expected1(other), As<kvMaterialAnisotropic2d1order>(
                                         target.CreateAnisotropicMaterialWithAxes(vec3d()))
                                         ->Attributes());
}

TEST(MaterialIsotropicShear_Assignment, ThroughTheBasesDerivesNothing) {
  const Inputs other = {2.5, 0.125, 0.25, 182, 0.25, 4};
  const kvMaterialIsotropicShear source = Make(other, true);
  kvMaterialIsotropicShear target = Make(kWorked, false);

  // Selects kvMaterial's assignment, which carries none of the inputs, so the text stays that of
  // the worked example.
  static_cast<kvMaterial&>(target) = source;
  EXPECT_EQ("MaterialIsotropicShear(7.85, 0.02, 0.5, 91, 0.3, 2)", target.Description());

  // Only density, damping and alpha belong to this base. Young's modulus, Poisson's ratio, the
  // reduction and the order flag stay with the target, which is why it still converts to the first
  // order although the source is second order.
  static_cast<kvStandardMaterial&>(target) = source;
  EXPECT_EQ("MaterialIsotropicShear(2.5, 0.125, 0.25, 91, 0.3, 2)", target.Description());
  // The record is not derived again, but the conversion hands over the new density, damping
  // and alpha: the new material's pairs hold the current ones.
  const boost::shared_ptr<kvMaterial> converted = target.CreateAnisotropicMaterialWithAxes(vec3d());
  const kvMaterialAnisotropic2d1order* first = As<kvMaterialAnisotropic2d1order>(converted);
  ASSERT_NE(nullptr, first);
  // A mixed expectation: the stiffness and Poisson entries come from the target's old inputs,
  // while the pairs come from the source.
  Record1 expected = Expected1(kWorked);
  expected.pairA1 = expected.pairA2 = other.alpha;
  expected.pairB1 = expected.pairB2 = other.damp;
  ExpectSameRecord(expected, first->Attributes());
  EXPECT_EQ(2.5, first->Density());
  EXPECT_EQ(other.damp, first->Damp());
  EXPECT_EQ(other.alpha, first->Alpha());
}

// When 1 - nu^2 is zero or NaN no record can be derived: the record of the current order is
// all zeros, whatever it held before, and the inputs are kept as given. The conversion still
// hands over the damping and alpha in the pairs.
TYPED_TEST(MaterialIsotropicShearOrder, FailedDerivationLeavesARecordOfZerosAndKeepsTheInputs) {
  typedef typename TypeParam::Converted Converted;
  typedef typename TypeParam::Record Record;
  // 1 and -1 both make 1 - nu^2 exactly 0, and NaN passes through the formula.
  const double poissons[] = {1.0, -1.0, kNaN};
  for (double poisson : poissons) {
    SCOPED_TRACE(::testing::Message() << "poisson " << poisson);
    Inputs in = kWorked;
    in.poisson = poisson;
    kvMaterialIsotropicShear built = TestFixture::MakeOf(in);
    kvMaterialIsotropicShear copy(built);
    kvMaterialIsotropicShear assigned = TestFixture::MakeOf(kWorked);  // a record to go stale
    // assigned held a valid record before this line. If the failed derivation merely stopped
    // early, the old stiffness values would show up in the conversion.
    assigned = built;
    kvMaterialIsotropicShear* const objects[] = {&built, &copy, &assigned};
    for (kvMaterialIsotropicShear* m : objects) {
      EXPECT_PRED2(SameDouble, poisson, m->Poisson());
      EXPECT_EQ(91, m->Young());
      EXPECT_EQ(2, m->AxialReduction());
      const boost::shared_ptr<kvMaterial> converted =
          m->CreateAnisotropicMaterialWithAxes(vec3d(1, 0, 0));
      const Converted* to = As<Converted>(converted);
      ASSERT_NE(nullptr, to);
      ASSERT_EQ(1u, TypeParam::LayerCount(*to));
      // Written out by hand, since the formulas would give infinities or NaN here. In the first
      // order the record's Poisson values are 0 too, although Poisson() returns the value given.
      Record expected{};
      expected.pairA1 = expected.pairA2 = kWorked.alpha;
      expected.pairB1 = expected.pairB2 = kWorked.damp;
      ExpectSameRecord(expected, TypeParam::RecordOf(*to));
      EXPECT_EQ(7.85, to->Density());
      EXPECT_EQ(kWorked.damp, to->Damp());
      EXPECT_EQ(kWorked.alpha, to->Alpha());
    }

    // Sound inputs assigned afterwards derive again.
    assigned = TestFixture::MakeOf(kWorked);
    // The failure leaves no lasting mark: the same object that just converted to zeros must give
    // the full worked record.
    const boost::shared_ptr<kvMaterial> again = assigned.CreateAnisotropicMaterialWithAxes(vec3d());
    ASSERT_NE(nullptr, As<Converted>(again));
    ExpectSameRecord(TypeParam::Expected(kWorked), TypeParam::RecordOf(*As<Converted>(again)));
  }
}

TYPED_TEST(MaterialIsotropicShearOrder, ConversionChangesNothingAndHandsOverSoleOwnership) {
  kvMaterialIsotropicShear m = TestFixture::MakeOf(kWorked);
  const kvMaterialIsotropicShear before(m);
  const boost::shared_ptr<kvMaterial> one = m.CreateAnisotropicMaterialWithAxes(vec3d(1, 2, 3));
  const boost::shared_ptr<kvMaterial> two = m.CreateAnisotropicMaterialWithAxes(vec3d(1, 2, 3));
  // A count of 1 means the material keeps no reference to what it created, so changing or dropping
  // the result cannot affect a later conversion.
  EXPECT_EQ(1, one.use_count());
  // Each of the two calls creates its own object, even with the same axes; equal contents are
  // checked separately below.
  EXPECT_NE(one.get(), two.get());
  EXPECT_TRUE(*one == *two);
  EXPECT_EQ(one->Description(), two->Description());
  EXPECT_TRUE(m == before);
  EXPECT_EQ(before.Description(), m.Description());

  // Built by the anisotropic value constructor from the expected record.
  const typename TypeParam::Converted direct =
      TypeParam::Direct(7.85, vec3d(1, 2, 3), TypeParam::Expected(kWorked));
  // Direct receives just the density, the axes and the record, so damping and alpha can reach it
  // only through the record's pairs. Equality both ways shows that converting is the same as
  // building the material from that record.
  EXPECT_TRUE(direct == *one);
  EXPECT_TRUE(*one == direct);
}

TEST(MaterialIsotropicShear_Kinds, NeverEqualToAnotherKindAndOrderedByKind) {
  const kvMaterialIsotropicShear m = Make(kWorked, false);
  // The position in the list of kinds is the expected rank, so the test needs no table of its own
  // for the order between kinds.
  const std::size_t own = kvtest::PositionOf<kvtest::kind::IsotropicShear>();
  const auto kinds = kvtest::OneOfEachKind();
  for (std::size_t position = 0; position < kinds.size(); ++position) {
    // Its own kind is left out, because there the values would decide and not the kind.
    if (position == own) continue;
    const kvMaterial& other = *kinds[position];
    SCOPED_TRACE(kvtest::ReadableName(other));
    EXPECT_FALSE(m == other);
    EXPECT_FALSE(other == m);
    // Different kinds are ordered by position alone, and since the positions differ, exactly one
    // of the two directions must be true.
    EXPECT_EQ(position < own, other < m);
    EXPECT_EQ(own < position, m < other);
  }
}
