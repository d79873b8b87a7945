// The writer of the material records: the record of each material from the lists of its kind
// (kvFields.h), numbers by std::to_chars, into a text grown ahead in large steps.

#include "detail/kvRecordWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>

#include <simdjson.h>

#include "detail/kvComparison.h"
#include "detail/kvFields.h"
#include "detail/kvIdentical.h"
#include "detail/kvKinds.h"
#include "detail/kvRecordFormat.h"
#include "materials/kvMaterialRecordError.h"

namespace Nelvar::Kivo::Materials::detail {
namespace {

// The text being written: grown ahead in large steps, written through a pointer, trimmed
// to what was written when done.
class Out {
 public:
  explicit Out(std::string& text) : m_text(text), m_used(text.size()) {}
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;
  ~Out() { m_text.resize(m_used); }

  // Room for n more bytes, made at once: growing in steps would copy the text each time.
  void Reserve(std::size_t n) {
    if (m_text.size() - m_used < n) m_text.resize(m_used + n);
  }

  // At least n bytes to write into; Advance to the end of what was written.
  char* Room(std::size_t n) {
    if (m_text.size() - m_used < n) m_text.resize(std::max(2 * m_text.size(), m_used + n + 4096));
    return &m_text[m_used];
  }
  void Advance(const char* end) { m_used = static_cast<std::size_t>(end - m_text.data()); }

  void Put(std::string_view s) {
    std::memcpy(Room(s.size()), s.data(), s.size());
    m_used += s.size();
  }
  void Put(char c) {
    *Room(1) = c;
    ++m_used;
  }
  std::size_t Size() const { return m_used; }

 private:
  std::string& m_text;
  std::size_t m_used;
};

class Writer {
 public:
  explicit Writer(std::string& text) : m_out(text) {}

  void Reserve(std::size_t n) { m_out.Reserve(n); }

  // names: null for a document without names.
  void Document(const kvMaterialList& materials, const kvMaterialNames* names) {
    // A name without its material is a host's names and materials out of step.
    if (names != nullptr && names->Size() > materials.Size()) {
      Fail("a name for material " + std::to_string(names->Size() - 1) + ", of " +
           std::to_string(materials.Size()) + " materials");
    }
    // The room the text needs, and the oldest minor version that holds what it holds.
    std::size_t bound = 64;
    int minor = 0;
    for (std::size_t i = 0; i < materials.Size(); ++i) {
      const kvMaterial* m = materials.At(i);
      if (m != nullptr) {
        bound += 2 + Bound(*m);
        minor = std::max(minor, MinorOf(*m, LibraryKinds()));
      }
      if (names != nullptr) {
        const std::string& name = names->Name(i);
        bound += 12 + 6 * name.size();
        minor = std::max(minor, AddedMinor(detail::Named("name", name), RecordAdded()));
      }
    }
    m_out.Reserve(bound);
    m_out.Put("{\"format\":\"");
    m_out.Put(kFormatName);
    m_out.Put("\",\"version\":\"");
    m_out.Put(std::to_string(kVersionMajor) + '.' + std::to_string(minor));
    m_out.Put("\",\"materials\":[");
    const PathStep step(m_path, "materials");
    for (std::size_t i = 0; i < materials.Size(); ++i) {
      const PathStep item(m_path, i);
      const kvMaterial* m = materials.At(i);
      if (m == nullptr) Fail("a null pointer, not a material");
      m_out.Put(i == 0 ? "\n" : ",\n");
      Record(*m, names != nullptr ? names->Name(i) : std::string());
    }
    m_out.Put(materials.Size() == 0 ? "]}\n" : "\n]}\n");
  }

  // At least the length of the material's record, without a name; 0 for a class that has
  // none.
  static std::size_t Bound(const kvMaterial& material) {
    return BoundOfKind(material, LibraryKinds());
  }

  // The record, with the name unless it is "".
  void Record(const kvMaterial& material, const std::string& name) {
    if (!RecordOfKind(material, name, LibraryKinds())) {
      // The readable name begins with "class ".
      Fail(detail::ReadableTypeName(material) +
           " is not one of the library's kinds, so it has no record");
    }
  }

 private:
  template <class... K>
  bool RecordOfKind(const kvMaterial& material, const std::string& name, KindList<K...>) {
    return ((detail::IsExactly<K>(material) ? (Record(static_cast<const K&>(material), name), true)
                                            : false) ||
            ...);
  }

  // The newest minor version among the members the record of material holds: those added
  // since 1.0 that do not hold their default.
  template <class... K>
  static int MinorOf(const kvMaterial& material, KindList<K...>) {
    int minor = 0;
    ((detail::IsExactly<K>(material) ? void(minor = MinorOf(static_cast<const K&>(material)))
                                     : void()),
     ...);
    return minor;
  }
  template <class K>
  static int MinorOf(const K& material) {
    return MinorOfFields(Fields<K>::Stored(material), detail::Added<K>());
  }
  template <class... F, class Added>
  static int MinorOfFields(const std::tuple<F...>& fields, const Added& added) {
    return MinorOfFields(fields, added, std::index_sequence_for<F...>());
  }
  template <class... F, class Added, std::size_t... I>
  static int MinorOfFields(const std::tuple<F...>& fields, const Added& added,
                           std::index_sequence<I...>) {
    int minor = 0;
    ((minor = std::max(minor, AddedMinor(std::get<I>(fields), added))), ...);
    return minor;
  }

  // The minor version that added a member written with this value, or 0: a member of 1.0, or
  // one that holds its default and is not written.
  template <class F, class... T>
  static int AddedMinor(const F& field, const std::tuple<Since<T>...>& added) {
    return AddedMinor(field, added, std::index_sequence_for<T...>());
  }
  template <class F, class... T, std::size_t... I>
  static int AddedMinor(const F& field, const std::tuple<Since<T>...>& added,
                        std::index_sequence<I...>) {
    int minor = 0;
    ((minor =
          SameName(field, std::get<I>(added)) && !identical::HoldsDefault(field, std::get<I>(added))
              ? std::get<I>(added).minor
              : minor),
     ...);
    return minor;
  }
  template <class F, class T>
  static bool SameName(const F& field, const Since<T>& since) {
    return std::strcmp(field.name, since.name) == 0;
  }

  template <class... K>
  static std::size_t BoundOfKind(const kvMaterial& material, KindList<K...>) {
    std::size_t bound = 0;
    ((detail::IsExactly<K>(material)
          ? void(bound = 12 + detail::KindName<K>::kRecord.size() +
                         BoundOf(Fields<K>::Stored(static_cast<const K&>(material))))
          : void()),
     ...);
    return bound;
  }

  // The longest text of each value with its name, quotes, colon and comma.
  static constexpr std::size_t kNumberBound = 27;  // "-2.2250738585072014e-308" and ".0"
  template <class... F>
  static std::size_t BoundOf(const std::tuple<F...>& fields) {
    return std::apply([](const F&... f) { return (std::size_t{2} + ... + BoundOfMember(f)); },
                      fields);
  }
  template <class F>
  static std::size_t BoundOfMember(const F& f) {
    return std::strlen(f.name) + 4 + BoundOfValue(f);
  }
  static std::size_t BoundOfValue(const Field<const double>&) { return kNumberBound; }
  static std::size_t BoundOfValue(const Field<const long>&) { return 12; }
  static std::size_t BoundOfValue(const Flag&) { return 5; }
  static std::size_t BoundOfValue(const Field<const vec3d>&) { return 3 * kNumberBound + 4; }
  template <std::size_t N>
  static std::size_t BoundOfValue(const TermsField<N>&) {
    return N * (kNumberBound + 1) + 2;
  }
  static std::size_t BoundOfValue(
      const Field<const kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes>& f) {
    return BoundOf(
        Fields<kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes>::All(f.value));
  }
  template <class Element, class List>
  static std::size_t BoundOfValue(const detail::ListField<Element, List>& f) {
    std::size_t bound = 2;
    for (const Element& element : f.elements) bound += 1 + BoundOf(List::Of(element));
    return bound;
  }

  template <class K>
  void Record(const K& material, const std::string& name) {
    m_out.Put("{\"kind\":\"");
    m_out.Put(detail::KindName<K>::kRecord);
    m_out.Put('"');
    Members(std::make_tuple(detail::Named("name", name)), false, RecordAdded());
    Members(Fields<K>::Stored(material), false, detail::Added<K>());
    m_out.Put('}');
  }

  // The fields, less those a minor version added that hold their default.
  template <class... F, class Added = std::tuple<>>
  void Members(const std::tuple<F...>& fields, bool first, const Added& added = Added()) {
    Members(fields, first, added, std::index_sequence_for<F...>());
  }
  template <class... F, class Added, std::size_t... I>
  void Members(const std::tuple<F...>& fields, bool first, const Added& added,
               std::index_sequence<I...>) {
    ((HoldsAddedDefault(std::get<I>(fields), added) ? void() : Member(std::get<I>(fields), first)),
     ...);
  }

  void Value(const Field<const std::string>& f) { String(f.value); }

  // A string in quotes, with JSON's escapes where JSON requires them. Requires UTF-8.
  void String(const std::string& s) {
    if (!simdjson::validate_utf8(s.data(), s.size())) Fail("not UTF-8 text");
    constexpr char kHex[] = "0123456789abcdef";
    m_out.Put('"');
    for (const char c : s) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        m_out.Put('\\');
        m_out.Put(c);
      } else if (u < 0x20) {
        m_out.Put("\\u00");
        m_out.Put(kHex[u >> 4]);
        m_out.Put(kHex[u & 15]);
      } else {
        m_out.Put(c);
      }
    }
    m_out.Put('"');
  }

  template <class F>
  void Member(const F& field, bool& first) {
    if (!first) m_out.Put(',');
    first = false;
    Key(field.name);
    const PathStep step(m_path, field.name);
    Value(field);
  }

  // "name": a loop, since names are short and a call to memcpy would cost more than the copy.
  void Key(const char* name) {
    char* p = m_out.Room(kMaxKey + 3);
    *p++ = '"';
    for (const char* n = name; *n != '\0'; ++n) *p++ = *n;
    *p++ = '"';
    *p++ = ':';
    m_out.Advance(p);
  }
  static constexpr std::size_t kMaxKey = 32;  // the longest name of a record, and more

  void Value(const Field<const double>& f) { Number(f.value); }

  void Value(const Field<const long>& f) {
    if (!InIntRange(f.value)) {
      Fail(std::to_string(f.value) + " is outside the signed 32-bit range of the kinds");
    }
    char* p = m_out.Room(16);
    m_out.Advance(std::to_chars(p, p + 16, f.value).ptr);
  }

  void Value(const Flag& f) { m_out.Put(f.value ? "true" : "false"); }

  void Value(const Field<const vec3d>& f) {
    m_out.Put('[');
    Number(f.value.x);
    m_out.Put(',');
    Number(f.value.y);
    m_out.Put(',');
    Number(f.value.z);
    m_out.Put(']');
  }

  template <std::size_t N>
  void Value(const TermsField<N>& f) {
    m_out.Put('[');
    for (std::size_t i = 0; i < N; ++i) {
      if (i != 0) m_out.Put(',');
      Number(f.values[i]);
    }
    m_out.Put(']');
  }

  void Value(const Field<const kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes>& f) {
    Object(f.value);
  }

  template <class Element, class List>
  void Value(const detail::ListField<Element, List>& f) {
    m_out.Put('[');
    for (std::size_t i = 0; i < f.elements.size(); ++i) {
      if (i != 0) m_out.Put(',');
      const PathStep step(m_path, i);
      m_out.Put('{');
      Members(List::Of(f.elements[i]), true);
      m_out.Put('}');
    }
    m_out.Put(']');
  }

  template <class Struct>
  void Object(const Struct& s) {
    m_out.Put('{');
    Members(Fields<Struct>::All(s), true);
    m_out.Put('}');
  }

  // Shortest round trip; a "." or an exponent always, so that no reader takes the number
  // for an integer (and -0.0 stays negative).
  void Number(double value) {
    if (std::isfinite(value)) {
      char* p = m_out.Room(32);
      char* end = std::to_chars(p, p + 30, value).ptr;
      if (std::find_if(p, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
        *end++ = '.';
        *end++ = '0';
      }
      m_out.Advance(end);
    } else if (std::isnan(value)) {
      m_out.Put(std::signbit(value) ? "\"-NaN\"" : "\"NaN\"");
    } else {
      m_out.Put(value < 0 ? "\"-Infinity\"" : "\"Infinity\"");
    }
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw kvMaterialRecordError(m_path.Text(), m_out.Size(), what);
  }

  Out m_out;
  Path m_path;
};

}  // namespace

void WriteRecord(const kvMaterial& material, std::string& text) {
  const std::size_t size = text.size();
  try {
    Writer writer(text);
    writer.Reserve(Writer::Bound(material));
    writer.Record(material, std::string());
  } catch (...) {
    text.resize(size);
    throw;
  }
}

void WriteDocument(const kvMaterialList& materials, const kvMaterialNames* names,
                   std::string& text) {
  const std::size_t size = text.size();
  try {
    Writer(text).Document(materials, names);
  } catch (...) {
    text.resize(size);
    throw;
  }
}

}  // namespace Nelvar::Kivo::Materials::detail
