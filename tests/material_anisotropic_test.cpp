// The two anisotropic kinds. What both orders share (the means of the pairs, equality within
// the accuracy field by field, the exact order of the fields, the axes, assignment, the kind
// order) runs once per order over the order's field lists; what only one order has follows.

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "materials/kvMaterials.h"
#include "support/anisotropic_records.h"
#include "support/kinds.h"
#include "support/test_support.h"

using kvtest::DeclaredFields;
using kvtest::ExpectSameRecord;
using kvtest::Field;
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
using Nelvar::Kivo::Materials::kvMaterialGeneralSpring;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
using Nelvar::Kivo::Materials::kvMaterialMass;
using Nelvar::Kivo::Materials::kvMaterialSpringToGround;
using Nelvar::Kivo::Materials::kvStandardMaterial;
using Nelvar::Kivo::Materials::vec3d;

typedef kvMaterialAnisotropic2d2order::LayerList LayerList;

namespace {

// What a host hands to the value constructor; the second order gets a count of 1 and a list
// of this one layer.
template <class Record>
struct Inputs {
  // Make passes these on in this order, and Distinct and Zeros fill them by position, so a new
  // member must be added in step with both.
  double density;
  vec3d axes;
  Record layer;
};

// Traits that let the shared tests run on this order: Make builds a value, Layer reads back the
// record that went in, and the field lists say what each operator looks at. SecondOrder must offer
// the same names, since the typed tests reach both only through TypeParam.
struct FirstOrder : kvtest::kind::Anisotropic2d1order {
  typedef kvtest::kind::Anisotropic2d1order Row;
  typedef Record1 Record;
  static constexpr const char* kName = "FirstOrder";
  static Material Make(const Inputs<Record>& in) { return Material(in.density, in.axes, in.layer); }
  static const Record& Layer(const Material& m) { return m.Attributes(); }
  // Within the accuracy, before the standard values.
  static std::vector<Field<Record>> Compared() { return DeclaredFields<Record>(); }
  // Exactly, in this order, before the standard values.
  static std::vector<Field<Record>> Ordered() {
    // The three off-diagonal terms d21, d31 and d32 come last, after the Poisson values. The four
    // pair fields are missing on purpose: they reach the order only through their means, alpha and
    // damp.
    return {KVTEST_FIELD(Record, d11),      KVTEST_FIELD(Record, d22),
            KVTEST_FIELD(Record, d33),      KVTEST_FIELD(Record, poisson1),
            KVTEST_FIELD(Record, poisson2), KVTEST_FIELD(Record, d21),
            KVTEST_FIELD(Record, d31),      KVTEST_FIELD(Record, d32)};
  }
  // Empty, so the loop over fields not compared runs zero times for this order.
  static std::vector<Field<Record>> NotCompared() { return {}; }
};

struct SecondOrder : kvtest::kind::Anisotropic2d2order {
  typedef kvtest::kind::Anisotropic2d2order Row;
  typedef Record2 Record;
  static constexpr const char* kName = "SecondOrder";
  static Material Make(const Inputs<Record>& in) {
    // LayerList(1, layer) is a list of one copy of the layer. The count of 1 is a separate
    // argument and is not derived from the list.
    return Material(in.density, 1, in.axes, LayerList(1, in.layer));
  }
  static const Record& Layer(const Material& m) { return m.Attributes().at(0); }
  // Every field but the layer parameters.
  static std::vector<Field<Record>> Compared() {
    std::vector<Field<Record>> compared;
    for (const Field<Record>& f : DeclaredFields<Record>()) {
      // The filter goes by member pointer and starts from the declared fields, so a field added to
      // the record is expected to be compared unless it is excluded here.
      if (f.member != &Record::param1 && f.member != &Record::param2) compared.push_back(f);
    }
    return compared;
  }
  static std::vector<Field<Record>> Ordered() {
    // The two layer parameters stand in the middle of the order, before d21, d31 and d32, although
    // operator== ignores them. With the four pair fields, these 17 make up the 21 fields of the
    // record.
    return {KVTEST_FIELD(Record, d11),    KVTEST_FIELD(Record, d22),    KVTEST_FIELD(Record, d33),
            KVTEST_FIELD(Record, d41),    KVTEST_FIELD(Record, d42),    KVTEST_FIELD(Record, d43),
            KVTEST_FIELD(Record, d44),    KVTEST_FIELD(Record, d51),    KVTEST_FIELD(Record, d52),
            KVTEST_FIELD(Record, d53),    KVTEST_FIELD(Record, d54),    KVTEST_FIELD(Record, d55),
            KVTEST_FIELD(Record, param1), KVTEST_FIELD(Record, param2), KVTEST_FIELD(Record, d21),
            KVTEST_FIELD(Record, d31),    KVTEST_FIELD(Record, d32)};
  }
  static std::vector<Field<Record>> NotCompared() {
    return {KVTEST_FIELD(Record, param1), KVTEST_FIELD(Record, param2)};
  }
};

// Base of the tests that run once per order. Test bodies must write TestFixture:: or TypeParam::
// before these names, because the base depends on the template parameter and is not searched for
// plain names.
template <class Order>
class MaterialAnisotropic : public ::testing::Test {
 protected:
  typedef typename Order::Material Material;
  typedef typename Order::Record Record;
  typedef Inputs<Record> In;

  // An ordered value and how to set it in the inputs.
  struct Value {
    std::string name;
    std::function<void(In&, double)> set;
  };

  // Density 0.5, axes (1, 2, 3), and field k of the record (declaration order) holding k + 1.
  static In Distinct() {
    In in = {0.5, vec3d(1, 2, 3), Record()};
    double v = 1;
    // The pairs are the last four fields declared, so they differ within themselves: in the first
    // order they hold 9, 10 and 11, 12, which gives alpha 9.5 and damp 11.5. In the second they
    // hold 18 to 21, giving 18.5 and 20.5.
    for (const Field<Record>& f : DeclaredFields<Record>()) in.layer.*f.member = v++;
    return in;
  }

  // Equal in every value, so a test that sets one or two of them knows that nothing else can
  // decide the order.
  static In Zeros() { return In{0.0, vec3d(), Record()}; }

  // Every ordered value in the order operator< takes them: the record fields, then density,
  // alpha (set through pair A) and damping (through pair B).
  static std::vector<Value> OrderedValues() {
    std::vector<Value> values;
    for (const Field<Record>& f : Order::Ordered()) {
      // The pointer is copied out of f because f refers into the temporary list that Ordered
      // returns. That list is gone when the loop ends, while the setter is called much later.
      const auto member = f.member;
      values.push_back({f.name, [member](In& in, double v) { in.layer.*member = v; }});
    }
    values.push_back({"density", [](In& in, double v) { in.density = v; }});
    // Both members get v, so the mean is exactly v. Note that alpha is ordered before damp,
    // although the description prints damp before alpha.
    values.push_back({"alpha", [](In& in, double v) { in.layer.pairA1 = in.layer.pairA2 = v; }});
    values.push_back({"damp", [](In& in, double v) { in.layer.pairB1 = in.layer.pairB2 = v; }});
    return values;
  }

  // In force for the whole of each typed test, as the fixture is built before the body and
  // destroyed after it. 0.5 is exact in binary, so 1.0 and 1.5 are exactly the accuracy apart,
  // with no rounding in the way.
  ScopedAccuracy m_accuracy{0.5};
};

// The typedef is needed: the comma between the two types would split the argument if the list were
// written inside the macro.
typedef ::testing::Types<FirstOrder, SecondOrder> Orders;
TYPED_TEST_SUITE(MaterialAnisotropic, Orders, kvtest::KindNames);

}  // namespace

// The means must be taken without an overflowing sum: DBL_MAX with DBL_MAX gives DBL_MAX, where
// adding first and halving afterwards would give infinity. Opposite infinities give NaN, and two
// negative zeros keep their sign while mixed zeros give 0.0.
TYPED_TEST(MaterialAnisotropic, TakesAlphaAndDampAsTheMeansOfThePairs) {
  struct Case {
    double a1, a2, b1, b2, alpha, damp;
    const char* what;
  };
  const Case cases[] = {
      {1, 3, 0.25, 0.75, 2, 0.5, "worked example"},
      {3, 1, 0.75, 0.25, 2, 0.5, "pairs reversed"},
      {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX, "a sum that would overflow"},
      {kInf, -kInf, kNaN, 1, kNaN, kNaN, "opposite infinities, NaN"},
      {-0.0, -0.0, 0.0, -0.0, -0.0, 0.0, "signed zeros"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    typename TestFixture::In in = TestFixture::Distinct();
    in.layer.pairA1 = c.a1;
    in.layer.pairA2 = c.a2;
    in.layer.pairB1 = c.b1;
    in.layer.pairB2 = c.b2;
    const typename TypeParam::Material m = TypeParam::Make(in);
    // EXPECT_EQ will not do here, since NaN is unequal to itself and 0.0 equals -0.0.
    EXPECT_PRED2(SameDouble, c.alpha, m.Alpha());
    EXPECT_PRED2(SameDouble, c.damp, m.Damp());
    EXPECT_EQ(0.5, m.Density());
    EXPECT_TRUE(m.Axes() == in.axes);
    // The pairs are stored as given, in their own order, next to the means taken from them.
    ExpectSameRecord(in.layer, TypeParam::Layer(m));
  }
}

// The description is checked beside operator== because equality allows a difference below 0.5 and,
// in the second order, ignores the layer parameters. The text shows both.
TYPED_TEST(MaterialAnisotropic, EqualsItsCopyAndCloneAndSurvivesSelfAssignment) {
  typename TypeParam::Material m = TypeParam::Make(TestFixture::Distinct());
  const std::string text = m.Description();
  const typename TypeParam::Material copy(m);
  const std::unique_ptr<typename TypeParam::Material> clone(m.Clone());
  EXPECT_TRUE(m == copy);
  EXPECT_TRUE(copy == m);
  EXPECT_TRUE(m == *clone);
  EXPECT_FALSE(m != *clone);
  EXPECT_EQ(text, clone->Description());

  // Written as *&m so that compilers which warn about a plain m = m stay quiet.
  m = *&m;
  EXPECT_EQ(text, m.Description());
  EXPECT_TRUE(m == copy);

  typename TypeParam::Material target;
  target = copy;
  EXPECT_TRUE(target == copy);
  EXPECT_EQ(text, target.Description());
}

// Equality of a field is a strict |a - b| < accuracy. That explains the odd rows: a difference of
// exactly 0.5 is too much, and infinity minus infinity is NaN, which is below nothing, so equal
// infinities count as different.
TYPED_TEST(MaterialAnisotropic, ComparesEachRecordFieldWithinTheAccuracy) {
  struct Case {
    double a, b;
    bool equal;
    const char* what;
  };
  // The accuracy is 0.5.
  const Case cases[] = {
      {1.0, std::nextafter(1.5, 1.0), true, "just inside"},
      {1.0, 1.5, false, "exactly the accuracy apart"},
      {1.5, 1.0, false, "exactly the accuracy apart, other side"},
      {1.0, std::nextafter(1.5, 2.0), false, "just outside"},
      {0.0, -0.0, true, "signed zeros"},
      {kNaN, kNaN, false, "NaN both"},
      {1.0, kNaN, false, "NaN one side"},
      {kInf, kInf, false, "same infinity"},
  };
  for (const Case& c : cases) {
    for (const Field<typename TypeParam::Record>& f : TypeParam::Compared()) {
      SCOPED_TRACE(::testing::Message() << c.what << ", field " << f.name);
      typename TestFixture::In ia = TestFixture::Distinct();
      typename TestFixture::In ib = TestFixture::Distinct();
      // Pair fields are in the list too. Setting one member to 1.0 and 1.5 moves the mean by only
      // 0.25, which is inside the accuracy, so the inequality expected there has to come from the
      // field itself.
      ia.layer.*f.member = c.a;
      ib.layer.*f.member = c.b;
      const typename TypeParam::Material a = TypeParam::Make(ia);
      const typename TypeParam::Material b = TypeParam::Make(ib);
      EXPECT_EQ(c.equal, a == b);
      EXPECT_EQ(c.equal, b == a);
      EXPECT_EQ(!c.equal, a != b);
    }
    // Fields left out of equality must not matter even when they are NaN, so the result is true
    // for every row, whatever c.equal says.
    for (const Field<typename TypeParam::Record>& f : TypeParam::NotCompared()) {
      SCOPED_TRACE(::testing::Message() << c.what << ", field not compared " << f.name);
      typename TestFixture::In ia = TestFixture::Distinct();
      typename TestFixture::In ib = TestFixture::Distinct();
      ia.layer.*f.member = c.a;
      ib.layer.*f.member = c.b;
      EXPECT_TRUE(TypeParam::Make(ia) == TypeParam::Make(ib));
    }
  }
}

TYPED_TEST(MaterialAnisotropic, NaNInAComparedFieldMakesItUnequalToItsCopy) {
  for (const Field<typename TypeParam::Record>& f : TypeParam::Compared()) {
    SCOPED_TRACE(f.name);
    typename TestFixture::In in = TestFixture::Distinct();
    in.layer.*f.member = kNaN;
    const typename TypeParam::Material m = TypeParam::Make(in);
    const std::unique_ptr<typename TypeParam::Material> clone(m.Clone());
    // There must be no shortcut for comparing an object with itself: a NaN makes even m == m
    // false.
    EXPECT_FALSE(m == m);
    EXPECT_FALSE(m == *clone);
    EXPECT_TRUE(*clone != m);
  }
}

// Each value is first shown to count by itself, then to outrank every value after it. In the
// second part value i says a < b with 1 against 2, while value j says the opposite with 9 against
// 1, so the result holds only if i is looked at first.
TYPED_TEST(MaterialAnisotropic, OrdersTheFieldsInTheirOrderThenTheStandardValues) {
  const auto values = TestFixture::OrderedValues();
  for (std::size_t i = 0; i < values.size(); ++i) {
    {
      SCOPED_TRACE(values[i].name + " alone");
      typename TestFixture::In ia = TestFixture::Zeros();
      typename TestFixture::In ib = TestFixture::Zeros();
      values[i].set(ia, 1);
      values[i].set(ib, 2);
      EXPECT_TRUE(TypeParam::Make(ia) < TypeParam::Make(ib));
      EXPECT_FALSE(TypeParam::Make(ib) < TypeParam::Make(ia));
    }
    for (std::size_t j = i + 1; j < values.size(); ++j) {
      SCOPED_TRACE(values[i].name + " before " + values[j].name);
      typename TestFixture::In ia = TestFixture::Zeros();
      typename TestFixture::In ib = TestFixture::Zeros();
      values[i].set(ia, 1);
      values[i].set(ib, 2);
      values[j].set(ia, 9);
      values[j].set(ib, 1);
      EXPECT_TRUE(TypeParam::Make(ia) < TypeParam::Make(ib));
      EXPECT_FALSE(TypeParam::Make(ib) < TypeParam::Make(ia));
    }
  }
  // Two values built alike but separately: neither the objects' identity nor leftover state may
  // order them.
  const typename TypeParam::Material same = TypeParam::Make(TestFixture::Distinct());
  EXPECT_FALSE(same < TypeParam::Make(TestFixture::Distinct()));
}

// The order goes on to the next field only when the two sides are equal. NaN equals nothing, so
// the comparison stops there, and since NaN is not less than anything either, the answer is false
// both ways. This holds with NaN on one side and on both.
TYPED_TEST(MaterialAnisotropic, NaNEndsTheOrderAtItsField) {
  for (const Field<typename TypeParam::Record>& f : TypeParam::Ordered()) {
    SCOPED_TRACE(f.name);
    // The densities, looked at after every field, would order a before b.
    typename TestFixture::In ia = TestFixture::Zeros();
    typename TestFixture::In ib = TestFixture::Zeros();
    ia.density = 1;
    ib.density = 2;
    ia.layer.*f.member = kNaN;
    EXPECT_FALSE(TypeParam::Make(ia) < TypeParam::Make(ib));
    EXPECT_FALSE(TypeParam::Make(ib) < TypeParam::Make(ia));
    ib.layer.*f.member = kNaN;
    EXPECT_FALSE(TypeParam::Make(ia) < TypeParam::Make(ib));
    EXPECT_FALSE(TypeParam::Make(ib) < TypeParam::Make(ia));
    // The axes come first and still decide.
    ia.axes.z = -1;
    EXPECT_TRUE(TypeParam::Make(ia) < TypeParam::Make(ib));
    EXPECT_FALSE(TypeParam::Make(ib) < TypeParam::Make(ia));
  }
}

// Swapping the members of a pair leaves its mean at (1 + 3) / 2 = 2 but puts each member 2 apart,
// far over the accuracy of 0.5. The two values are therefore unequal, yet neither comes before the
// other, so code must not take "neither is less" for "equal".
TYPED_TEST(MaterialAnisotropic, ComparesThePairsButDoesNotOrderThem) {
  typedef typename TestFixture::Record Record;
  double Record::*const pairs[][2] = {{&Record::pairA1, &Record::pairA2},
                                      {&Record::pairB1, &Record::pairB2}};
  for (const auto& pair : pairs) {
    typename TestFixture::In ia = TestFixture::Distinct();
    typename TestFixture::In ib = TestFixture::Distinct();
    // Set crosswise: a holds 1, 3 and b holds 3, 1. The pair not under test keeps the same values
    // on both sides.
    ia.layer.*pair[0] = ib.layer.*pair[1] = 1;
    ia.layer.*pair[1] = ib.layer.*pair[0] = 3;
    const typename TypeParam::Material a = TypeParam::Make(ia);
    const typename TypeParam::Material b = TypeParam::Make(ib);
    EXPECT_EQ(a.Alpha(), b.Alpha());
    EXPECT_EQ(a.Damp(), b.Damp());
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == a);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
  }
}

// The axes are compared within the accuracy but ordered exactly. Two values can therefore be equal
// and still have a definite order, here with components 1 and 1.25.
TYPED_TEST(MaterialAnisotropic, AxesEqualWithinTheAccuracyYetOrdered) {
  typedef typename TestFixture::In In;
  // The ordered values of in lowered by step, the axes left alone.
  const auto lowered = [](In in, double step) {
    in.density -= step;
    for (const Field<typename TypeParam::Record>& f : TypeParam::Ordered())
      in.layer.*f.member -= step;
    return TypeParam::Make(in);
  };
  double vec3d::*const components[] = {&vec3d::x, &vec3d::y, &vec3d::z};
  for (double vec3d::*c : components) {
    In ia = TestFixture::Distinct();
    ia.axes.*c = 1;
    In ib = ia;
    ib.axes.*c = 1.25;
    const typename TypeParam::Material a = TypeParam::Make(ia);

    // The accuracy is 0.5: b is equal to a, yet its larger axes order it after a.
    const typename TypeParam::Material close = lowered(ib, 0.25);
    EXPECT_TRUE(a == close);
    EXPECT_TRUE(close == a);
    EXPECT_TRUE(a < close);
    EXPECT_FALSE(close < a);

    // The axes decide before every other value.
    const typename TypeParam::Material far = lowered(ib, 100);
    EXPECT_FALSE(a == far);
    EXPECT_TRUE(a < far);
    EXPECT_FALSE(far < a);

    // 1 against 1.5 is exactly the accuracy apart, which is already unequal.
    ib.axes.*c = 1.5;
    EXPECT_FALSE(a == TypeParam::Make(ib));

    // A NaN component: unequal to itself, and the order ends at the axes.
    In in = TestFixture::Distinct();
    in.axes.*c = kNaN;
    const typename TypeParam::Material nan = TypeParam::Make(in);
    EXPECT_FALSE(nan == nan);
    // All ordered values after the axes are 1 lower here and would order it before nan, if the
    // comparison ever got that far.
    const typename TypeParam::Material nanLower = lowered(in, 1);
    EXPECT_FALSE(nan < nanLower);
    EXPECT_FALSE(nanLower < nan);
  }
}

// The static type of the left side picks the assignment. Through kvMaterial& nothing visible
// changes; through kvStandardMaterial& only density, damp and alpha are copied, while the axes and
// records of the target stay.
TYPED_TEST(MaterialAnisotropic, AssignmentThroughTheBasesCopiesTheirValuesOnly) {
  typename TestFixture::In is = TestFixture::Distinct();
  is.density = 7.85;
  typename TestFixture::In it = TestFixture::Zeros();
  it.axes = vec3d(0, 0, 1);
  it.layer.d11 = 4;
  it.layer.pairA1 = it.layer.pairA2 = 0.125;
  it.layer.pairB1 = it.layer.pairB2 = 0.25;
  const typename TypeParam::Material source = TypeParam::Make(is);
  typename TypeParam::Material target = TypeParam::Make(it);
  const std::string targetText = target.Description();

  static_cast<kvMaterial&>(target) = source;
  EXPECT_EQ(targetText, target.Description());

  static_cast<kvStandardMaterial&>(target) = source;
  EXPECT_EQ(7.85, target.Density());
  EXPECT_EQ(source.Damp(), target.Damp());
  EXPECT_EQ(source.Alpha(), target.Alpha());
  EXPECT_TRUE(target.Axes() == it.axes);
  ExpectSameRecord(it.layer, TypeParam::Layer(target));
  // No longer the means of the target's own pairs.
  EXPECT_NE(0.125, target.Alpha());
  // The means are taken on construction and not kept in step with the pairs, so such an assignment
  // leaves the target with alpha and damp that its own pairs do not give.
  EXPECT_NE(0.25, target.Damp());
  EXPECT_FALSE(target == source);
}

// Between different kinds only the kind counts, never the values: the order must follow the
// position of the kinds in the list from OneOfEachKind. A kind placed wrongly in that list fails
// here, in one direction or the other.
TYPED_TEST(MaterialAnisotropic, NeverEqualToAnotherKindAndOrderedByKind) {
  const typename TypeParam::Material m = TypeParam::Make(TestFixture::Distinct());
  const std::size_t own = kvtest::PositionOf<typename TypeParam::Row>();
  const auto kinds = kvtest::OneOfEachKind();
  for (std::size_t position = 0; position < kinds.size(); ++position) {
    if (position == own) continue;
    const kvMaterial& other = *kinds[position];
    SCOPED_TRACE(kvtest::ReadableName(other));
    EXPECT_FALSE(m == other);
    EXPECT_FALSE(other == m);
    EXPECT_TRUE(m != other);
    EXPECT_EQ(own < position, m < other);
    EXPECT_EQ(position < own, other < m);
  }
}

// First order.

TEST(MaterialAnisotropic2d1order_Default, IsAllZeros) {
  const kvMaterialAnisotropic2d1order m;
  // 18 values: density, damp, alpha, three axes and the 12 fields of the record.
  EXPECT_EQ("MaterialAnisotropic2d1order(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
            m.Description());
  EXPECT_EQ(0.0, m.Density());
  EXPECT_EQ(0.0, m.Damp());
  EXPECT_EQ(0.0, m.Alpha());
  EXPECT_TRUE(m.Axes() == vec3d(0, 0, 0));
  ExpectSameRecord(Record1{}, m.Attributes());
}

TEST(MaterialAnisotropic2d1order_WorkedExample, TakesTheMeansAndDescribesItself) {
  // The last four entries are the pairs 1, 3 and 0.25, 0.75. They give alpha (1 + 3) / 2 = 2 and
  // damp (0.25 + 0.75) / 2 = 0.5, and the text lists them as 1, 0.25, 3, 0.75.
  const Record1 r = {1, 2, 3, 4, 5, 6, 0.3, 0.3, 1, 3, 0.25, 0.75};
  const kvMaterialAnisotropic2d1order m(7.85, vec3d(1, 0, 0), r);
  EXPECT_EQ(2.0, m.Alpha());
  EXPECT_EQ(0.5, m.Damp());
  ExpectSameRecord(r, m.Attributes());
  EXPECT_EQ(
      "MaterialAnisotropic2d1order(7.85, 0.5, 2, 1, 0, 0, 1, 2, 3, 4, 5, 6, 0.3, 0.3, 1, 0.25, 3, "
      "0.75)",
      m.Description());
}

TEST(MaterialAnisotropic2d1order_Description, InterleavesThePairs) {
  // Field k in declaration order holds k + 1.
  const Record1 r = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const kvMaterialAnisotropic2d1order m(-0.5, vec3d(-1, 2.5, 1e-7), r);
  EXPECT_EQ(
      "MaterialAnisotropic2d1order(-0.5, 11.5, 9.5, -1, 2.5, 1e-07, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, "
      "10, 12)",
      m.Description());
}

// Second order.

namespace {

// Fields not set here are zero. The pairs give alpha 2 and damp 0.5, the same means as in the
// first order's worked example.
Record2 WorkedLayer() {
  Record2 r = {};
  r.param1 = 100;
  r.d11 = 1;
  r.d21 = 2;
  r.d22 = 3;
  r.pairA1 = 1;
  r.pairA2 = 3;
  r.pairB1 = 0.25;
  r.pairB2 = 0.75;
  return r;
}

// Field k in declaration order holds k + 1.
Record2 CountingLayer() {
  return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
}

// Must stay an array and not become a pointer, because the test with two layers uses sizeof to cut
// off its end. The parameters 100 and 0 are printed after all the d terms, just before the pairs.
const char kWorkedText[] =
    "MaterialAnisotropic2d2order(7.85, 0.5, 2, 1, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
    "0, 0, 100, 0, 1, 0.25, 3, 0.75)";

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

}  // namespace

TEST(MaterialAnisotropic2d2order_Default, HoldsOneLayerOfZeros) {
  const kvMaterialAnisotropic2d2order m;
  EXPECT_EQ(1, m.NumLay());
  ASSERT_EQ(1u, m.Attributes().size());
  ExpectSameRecord(Record2{}, m.Attributes()[0]);
  EXPECT_TRUE(m.Axes() == vec3d(0, 0, 0));
  EXPECT_EQ(
      "MaterialAnisotropic2d2order(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
      "0, 0, 0, 0, 0, 0)",
      m.Description());
}

// The count is not checked against the list: 3 is kept beside a single layer. As the text leaves
// the count out, two unequal values can have the same description.
TEST(MaterialAnisotropic2d2order_WorkedExample, CountIsStoredAsGivenAndComparedNotPrinted) {
  const LayerList layers(1, WorkedLayer());
  const kvMaterialAnisotropic2d2order one(7.85, 1, vec3d(1, 0, 0), layers);
  const kvMaterialAnisotropic2d2order three(7.85, 3, vec3d(1, 0, 0), layers);
  EXPECT_EQ(2.0, one.Alpha());
  EXPECT_EQ(0.5, one.Damp());
  EXPECT_EQ(kWorkedText, one.Description());

  EXPECT_EQ(3, three.NumLay());
  ASSERT_EQ(1u, three.Attributes().size());
  ExpectSameRecord(WorkedLayer(), three.Attributes()[0]);
  EXPECT_EQ(kWorkedText, three.Description());
  EXPECT_FALSE(three == one);
  EXPECT_FALSE(one == three);
  EXPECT_TRUE(one < three);
  EXPECT_FALSE(three < one);
}

TEST(MaterialAnisotropic2d2order_TwoLayers, FirstLayerGivesTheMeansEveryLayerIsDescribed) {
  const LayerList layers = {WorkedLayer(), CountingLayer()};
  const kvMaterialAnisotropic2d2order m(7.85, 2, vec3d(1, 0, 0), layers);
  EXPECT_EQ(2.0, m.Alpha());
  EXPECT_EQ(0.5, m.Damp());
  ASSERT_EQ(2u, m.Attributes().size());
  ExpectSameRecord(CountingLayer(), m.Attributes()[1]);

  const std::string text = m.Description();
  // sizeof counts the terminating zero, so taking off 2 drops that and the closing bracket, and
  // the second layer is appended in its place. Its parameters 1 and 2, though declared first, are
  // printed after the d terms.
  EXPECT_EQ(std::string(kWorkedText, sizeof kWorkedText - 2) +
                ", 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 1, 2, 18, 20, 19, 21)",
            text);
  // Six leading values and two layers of 21 make 48.
  EXPECT_EQ(47u, Count(text, ", "));  // 48 values

  const kvMaterialAnisotropic2d2order copy(m);
  // Clone hands over a new object that the caller owns, hence the unique_ptr.
  const std::unique_ptr<kvMaterialAnisotropic2d2order> clone(m.Clone());
  EXPECT_TRUE(m == copy);
  EXPECT_TRUE(m == *clone);
  EXPECT_EQ(2, clone->NumLay());
  EXPECT_EQ(text, clone->Description());
}

// The densities, 9 against 1, and the axes, 9 against 0, lie within the accuracy of 10, so only
// the count can make the values unequal. Both would also order b first, so a < b shows that the
// count is looked at before them.
TEST(MaterialAnisotropic2d2order_LayerCount, ComparedExactlyAndOrderedBeforeTheAxes) {
  ScopedAccuracy accuracy(10);  // wide enough for the counts, were they compared within it
  const LayerList layers(1, WorkedLayer());
  struct Case {
    long a, b;
  };
  // The last row spans the whole range of a 32-bit long, where subtracting the counts to compare
  // them would overflow. The lowest value is written as -2147483647L - 1 because 2147483648 does
  // not fit such a long.
  const Case cases[] = {{1, 2}, {-1, 1}, {0, 1}, {-2147483647L - 1, 2147483647L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " against " << c.b);
    const kvMaterialAnisotropic2d2order a(9, c.a, vec3d(9, 9, 9), layers);
    const kvMaterialAnisotropic2d2order b(1, c.b, vec3d(0, 0, 0), layers);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == a);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
  }
}

// A layer is walked through all its ordered fields before the next one is begun, and density,
// alpha and damp come after the last layer.
TEST(MaterialAnisotropic2d2order_Layers, OrderedLayerByLayerFirstLayerFirst) {
  ScopedAccuracy accuracy(0.5);
  const LayerList base = {CountingLayer(), CountingLayer()};
  const auto make = [](const LayerList& layers, double density) {
    return kvMaterialAnisotropic2d2order(density, 2, vec3d(1, 0, 0), layers);
  };
  const kvMaterialAnisotropic2d2order reference = make(base, 1);

  // The first layer's last ordered field decides before the second layer's first.
  LayerList firstDecides = base;
  firstDecides[0].d32 -= 1;
  firstDecides[1].d11 += 1;
  EXPECT_TRUE(make(firstDecides, 1) < reference);
  EXPECT_FALSE(reference < make(firstDecides, 1));

  // With the first layers tied, the second layer decides before the standard values.
  LayerList secondDecides = base;
  secondDecides[1].d32 += 1;
  // The densities 2 and 1 point the other way, so the second layer's d32 must have decided.
  EXPECT_TRUE(make(base, 2) < make(secondDecides, 1));
  EXPECT_FALSE(make(secondDecides, 1) < make(base, 2));
  EXPECT_FALSE(make(secondDecides, 1) == reference);

  // A pair of the second layer: compared, not ordered, and no part of the means.
  LayerList secondPair = base;
  secondPair[1].pairB2 += 1;
  // Only the first layer feeds damp, so raising pairB2 of the second from 21 to 22 leaves it
  // unchanged. Equality still sees the difference of 1.
  const kvMaterialAnisotropic2d2order pair = make(secondPair, 1);
  EXPECT_EQ(reference.Damp(), pair.Damp());
  EXPECT_FALSE(pair == reference);
  EXPECT_FALSE(reference == pair);
  EXPECT_FALSE(pair < reference);
  EXPECT_FALSE(reference < pair);

  // param1 of the second layer: ordered, not compared.
  LayerList secondParam = base;
  secondParam[1].param1 += 1;
  const kvMaterialAnisotropic2d2order param = make(secondParam, 1);
  // Equal and ordered at once: the parameters take part in operator< but not in operator==.
  EXPECT_TRUE(param == reference);
  EXPECT_TRUE(reference < param);
  EXPECT_FALSE(param < reference);
}

// A NaN parameter leaves a value equal to its copy, unlike a NaN in a compared field. It still
// ends the order before the densities 1 and 2 are reached.
TEST(MaterialAnisotropic2d2order_LayerParameters, NaNIsNotComparedButEndsTheOrder) {
  Record2 layer = CountingLayer();
  layer.param2 = kNaN;
  const kvMaterialAnisotropic2d2order a(1, 1, vec3d(), LayerList(1, layer));
  const kvMaterialAnisotropic2d2order denser(2, 1, vec3d(), LayerList(1, layer));
  const kvMaterialAnisotropic2d2order copy(a);
  EXPECT_TRUE(a == copy);
  EXPECT_FALSE(a < denser);
  EXPECT_FALSE(denser < a);
}

// Lists of different lengths: only the layers both hold are walked, in both directions.
TEST(MaterialAnisotropic2d2order_Lists, OfDifferentLengthsCompareTheirCommonLayers) {
  // Small enough for the densities 7.85 and 8 further down to count as different.
  ScopedAccuracy accuracy(1e-6);
  Record2 extra = CountingLayer();
  // A marker: if the comparison ever went past the common layer, this NaN would make the values
  // unequal.
  extra.d11 = kNaN;
  const LayerList shortList(1, WorkedLayer());
  const LayerList longList = {WorkedLayer(), extra, CountingLayer()};
  // Both get the count 3, whatever the length of their list, because the count is compared exactly
  // and would otherwise decide before any layer.
  const kvMaterialAnisotropic2d2order shortOne(7.85, 3, vec3d(1, 0, 0), shortList);
  const kvMaterialAnisotropic2d2order longOne(7.85, 3, vec3d(1, 0, 0), longList);
  EXPECT_TRUE(shortOne == longOne);
  EXPECT_TRUE(longOne == shortOne);
  EXPECT_FALSE(shortOne < longOne);
  EXPECT_FALSE(longOne < shortOne);

  // The order falls through to the standard values, the same way in both directions.
  const kvMaterialAnisotropic2d2order longDenser(8, 3, vec3d(1, 0, 0), longList);
  EXPECT_FALSE(shortOne == longDenser);
  EXPECT_FALSE(longDenser == shortOne);
  EXPECT_TRUE(shortOne < longDenser);
  EXPECT_FALSE(longDenser < shortOne);

  // A difference in the common layer is seen from both sides.
  LayerList differing = longList;
  differing[0].d22 += 1;
  const kvMaterialAnisotropic2d2order longDiffering(7.85, 3, vec3d(1, 0, 0), differing);
  EXPECT_FALSE(shortOne == longDiffering);
  EXPECT_FALSE(longDiffering == shortOne);
  EXPECT_TRUE(shortOne < longDiffering);
  EXPECT_FALSE(longDiffering < shortOne);
}

// Assignment first grows the list from one layer to three and then shrinks it back, so it must
// neither keep old layers nor merge them with the new ones.
TEST(MaterialAnisotropic2d2order_Assignment, ReplacesTheLayersWhateverTheirNumber) {
  const LayerList three = {WorkedLayer(), CountingLayer(), WorkedLayer()};
  const kvMaterialAnisotropic2d2order longOne(7.85, 3, vec3d(1, 0, 0), three);
  const kvMaterialAnisotropic2d2order shortOne(1.5, 1, vec3d(0, 1, 0),
                                               LayerList(1, CountingLayer()));

  kvMaterialAnisotropic2d2order target(shortOne);
  target = longOne;
  EXPECT_EQ(3, target.NumLay());
  ASSERT_EQ(3u, target.Attributes().size());
  ExpectSameRecord(CountingLayer(), target.Attributes()[1]);
  EXPECT_TRUE(target == longOne);
  EXPECT_EQ(longOne.Description(), target.Description());

  target = shortOne;
  EXPECT_EQ(1, target.NumLay());
  ASSERT_EQ(1u, target.Attributes().size());
  EXPECT_TRUE(target == shortOne);
  EXPECT_EQ(shortOne.Description(), target.Description());

  // Through kvStandardMaterial& the count, the axes and the layers stay.
  static_cast<kvStandardMaterial&>(target) = longOne;
  EXPECT_EQ(7.85, target.Density());
  EXPECT_EQ(1, target.NumLay());
  EXPECT_EQ(1u, target.Attributes().size());
  EXPECT_TRUE(target.Axes() == vec3d(0, 1, 0));
}

// An empty list is taken as one layer of zeros; the count stays as given.
TEST(MaterialAnisotropic2d2order_EmptyList, HoldsOneLayerOfZeros) {
  const long counts[] = {0, 1, 4};
  for (long count : counts) {
    SCOPED_TRACE(count);
    const kvMaterialAnisotropic2d2order m(7.85, count, vec3d(1, 0, 0), LayerList());
    EXPECT_EQ(count, m.NumLay());
    EXPECT_PRED2(SameDouble, 0.0, m.Damp());
    EXPECT_PRED2(SameDouble, 0.0, m.Alpha());
    ASSERT_EQ(1u, m.Attributes().size());
    ExpectSameRecord(Record2{}, m.Attributes()[0]);
    EXPECT_EQ(
        "MaterialAnisotropic2d2order(7.85, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
        "0, 0, 0, 0, 0, 0, 0, 0)",
        m.Description());
    // LayerList(1) holds one value-initialised record, all zeros, so it spells out what the empty
    // list is turned into. The same count goes to both, as a different one would make them
    // unequal.
    const kvMaterialAnisotropic2d2order zeroLayer(7.85, count, vec3d(1, 0, 0), LayerList(1));
    EXPECT_TRUE(m == zeroLayer);
    EXPECT_FALSE(m < zeroLayer);
    EXPECT_FALSE(zeroLayer < m);
  }
  // The count has to be 1 here to match the default value, since it is stored as given and not
  // corrected to the one layer held.
  const kvMaterialAnisotropic2d2order empty(0, 1, vec3d(), LayerList());
  EXPECT_TRUE(empty == kvMaterialAnisotropic2d2order());
}
