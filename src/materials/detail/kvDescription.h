#ifndef KVMATERIALS_SRC_DETAIL_KVDESCRIPTION_H
#define KVMATERIALS_SRC_DETAIL_KVDESCRIPTION_H

// The description text every kind writes, written once. Internal to the library.

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

#include "kvFields.h"
#include "kvIdentical.h"
#include "materials/kvMaterial.h"

namespace Nelvar::Kivo::Materials::detail {

// A run of doubles written one after another, such as a kind's term array.
struct Terms {
  const double* values;
  std::size_t count;
};

// Builds one description: the prefix, the numbers, ")". Numbers are written exactly as a new
// std::ostringstream with default settings writes them in the classic locale: doubles in
// general notation with six significant digits ("0.333333", "1e-05", "-0", "inf", "-nan"),
// integers in decimal. No locale is consulted, so a host's global locale cannot put a
// decimal comma or digit grouping into the text. The separator ", " stands either between
// two numbers or after every number, as the kind's text requires.
//
// The text is written into a buffer on the stack, large enough for every kind of fixed size,
// and then copied into the one string returned; longer texts are written straight into the
// string. Either way the text costs one allocation.
class DescriptionText {
 public:
  enum Separators { kBetween, kAfterEach };

  DescriptionText(std::string_view prefix, std::size_t numbers, Separators separators);
  DescriptionText(const DescriptionText&) = delete;
  DescriptionText& operator=(const DescriptionText&) = delete;

  DescriptionText& operator<<(double value);
  DescriptionText& operator<<(long value);
  DescriptionText& operator<<(const vec3d& v);  // x, y, z
  DescriptionText& operator<<(const Terms& terms);
  // A named value (kvFields.h) is written as its value; the name is not written.
  template <class T>
  DescriptionText& operator<<(const Field<T>& field) {
    return *this << field.value;
  }
  template <std::size_t N>
  DescriptionText& operator<<(const TermsField<N>& field) {
    return *this << Terms{field.values, N};
  }
  // A kind's list of values, in list order.
  template <class... F>
  DescriptionText& operator<<(const std::tuple<F...>& values) {
    std::apply([this](const F&... v) { (*this << ... << v); }, values);
    return *this;
  }
  // Each element's list, in list order.
  template <class Element, class List>
  DescriptionText& operator<<(const ListField<Element, List>& field) {
    for (const Element& element : field.elements) *this << List::Of(element);
    return *this;
  }

  // The text with ")" appended. Call once, last.
  std::string Close();

 private:
  // Room for any one number with its separator: "-1.23457e-308", "-9223372036854775808".
  static constexpr std::size_t kMaxItem = 24;
  static constexpr std::size_t kStackSize = 2048;

  void BeginItem();
  void EndItem();

  Separators m_separators;
  bool m_first = true;
  char* m_pos;
  char* m_end;
  std::string m_heap;
  char m_stack[kStackSize];
};

inline constexpr std::size_t NumbersIn(double) {
  return 1;
}
inline constexpr std::size_t NumbersIn(long) {
  return 1;
}
inline constexpr std::size_t NumbersIn(const vec3d&) {
  return 3;
}
inline constexpr std::size_t NumbersIn(const Terms& terms) {
  return terms.count;
}

template <class T>
constexpr std::size_t NumbersIn(const Field<T>& field) {
  return NumbersIn(field.value);
}

template <std::size_t N>
constexpr std::size_t NumbersIn(const TermsField<N>&) {
  return N;
}

template <class... F>
constexpr std::size_t NumbersIn(const std::tuple<F...>& values) {
  return std::apply([](const F&... v) { return (NumbersIn(v) + ... + 0); }, values);
}

template <class Element, class List>
std::size_t NumbersIn(const ListField<Element, List>& field) {
  std::size_t numbers = 0;
  for (const Element& element : field.elements) numbers += NumbersIn(List::Of(element));
  return numbers;
}

// The text of a kind: the prefix, then its Described values in order, less a member a minor
// version of the record format added that holds its default (HoldsAddedDefault), which its
// record leaves out too. So adding a member to a kind changes the text of no object that
// could be made before.
template <class K>
std::string DescribeKind(std::string_view prefix, DescriptionText::Separators separators,
                         const K& m) {
  const auto values = Fields<K>::Described(m);
  DescriptionText text(prefix, NumbersIn(values), separators);
  std::apply(
      [&](const auto&... value) {
        ((HoldsAddedDefault(value, Added<K>()) ? void() : void(text << value)), ...);
      },
      values);
  return text.Close();
}

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVDESCRIPTION_H
