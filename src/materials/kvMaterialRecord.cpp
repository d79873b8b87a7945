#include "materials/kvMaterialRecord.h"

#include <simdjson.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

#include "detail/kvComparison.h"
#include "detail/kvFields.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

namespace dom = simdjson::dom;
namespace od = simdjson::ondemand;
using detail::Field;
using detail::Fields;
using detail::Flag;
using detail::KindList;
using detail::LibraryKinds;
using detail::TermsField;

constexpr char kFormatName[] = "kvMaterials";
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;

constexpr long kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr long kIntMax = std::numeric_limits<std::int32_t>::max();

bool InIntRange(long value) {
  return value >= kIntMin && value <= kIntMax;
}

// Whether a name read from a text may stand in a path as it is: ASCII letters, digits and
// '_', at most 32 of them. Any other name is shown only quoted, in the reason of a message,
// so that a path names where a value lies and nothing else.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// A string from the text as it may stand in a message: in quotes, with quotes, backslashes
// and control characters escaped as JSON escapes them, bytes that are not UTF-8 as \xNN, and
// at most kShown bytes of it, a longer one followed by "...".
std::string Quoted(std::string_view s) {
  constexpr std::size_t kShown = 40;
  constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  std::size_t i = 0;
  while (i < s.size() && i < kShown) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
      if (length > 1 && i + length <= s.size() && simdjson::validate_utf8(s.data() + i, length)) {
        if (i + length > kShown) break;
        out.append(s.data() + i, length);
        i += length;
      } else {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
        ++i;
      }
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
  if (i < s.size()) out += "...";
  return out;
}

// Where in a record or document a value lies, for the messages: "materials[3].young".
class Path {
 public:
  void Push(std::string_view name) { Step(name, 0); }
  void Push(std::size_t index) { Step(std::string_view(), index); }
  void Pop() { --m_depth; }
  void Clear() { m_depth = 0; }

  std::string Text() const {
    std::string text;
    for (std::size_t i = 0; i < std::min(m_depth, kMaxDepth); ++i) {
      const Element& e = m_elements[i];
      if (e.name.data() == nullptr) {
        text += '[' + std::to_string(e.index) + ']';
      } else {
        if (!text.empty()) text += '.';
        text += e.name;
      }
    }
    return text;
  }

 private:
  // materials[i].attributes[j].d11 is the deepest path of a record; deeper steps are counted
  // but not named.
  static constexpr std::size_t kMaxDepth = 8;
  struct Element {
    std::string_view name;  // null for an index
    std::size_t index;
  };

  void Step(std::string_view name, std::size_t index) {
    if (m_depth < kMaxDepth) m_elements[m_depth] = Element{name, index};
    ++m_depth;
  }

  Element m_elements[kMaxDepth] = {};
  std::size_t m_depth = 0;
};

// Scoped step of a path.
class Step {
 public:
  template <class T>
  Step(Path& path, T step) : m_path(path) {
    m_path.Push(step);
  }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;
  ~Step() { m_path.Pop(); }

 private:
  Path& m_path;
};

// ---------------------------------------------------------------------------------------------
// Writing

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

  void Document(const kvMaterial* const* materials, std::size_t count) {
    std::size_t bound = 64;
    for (std::size_t i = 0; i < count; ++i) {
      if (materials[i] != nullptr) bound += 2 + Bound(*materials[i]);
    }
    m_out.Reserve(bound);
    m_out.Put("{\"format\":\"");
    m_out.Put(kFormatName);
    m_out.Put("\",\"version\":\"");
    m_out.Put(std::to_string(kVersionMajor) + '.' + std::to_string(kVersionMinor));
    m_out.Put("\",\"materials\":[");
    const Step step(m_path, "materials");
    for (std::size_t i = 0; i < count; ++i) {
      const Step item(m_path, i);
      if (materials[i] == nullptr) Fail("a null pointer, not a material");
      m_out.Put(i == 0 ? "\n" : ",\n");
      Record(*materials[i]);
    }
    m_out.Put(count == 0 ? "]}\n" : "\n]}\n");
  }

  // At least the length of the material's record; 0 for a class that has none.
  static std::size_t Bound(const kvMaterial& material) {
    return BoundOfKind(material, LibraryKinds());
  }

  void Record(const kvMaterial& material) {
    if (!RecordOfKind(material, LibraryKinds())) {
      // The readable name begins with "class ".
      Fail(detail::ReadableTypeName(material) +
           " is not one of the library's kinds, so it has no record");
    }
  }

 private:
  template <class... K>
  bool RecordOfKind(const kvMaterial& material, KindList<K...>) {
    return ((detail::IsExactly<K>(material) ? (Record(static_cast<const K&>(material)), true)
                                            : false) ||
            ...);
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
  void Record(const K& material) {
    m_out.Put("{\"kind\":\"");
    m_out.Put(detail::KindName<K>::kRecord);
    m_out.Put('"');
    Members(Fields<K>::Stored(material), false);
    m_out.Put('}');
  }

  template <class... F>
  void Members(const std::tuple<F...>& fields, bool first) {
    std::apply([this, &first](const F&... f) { (Member(f, first), ...); }, fields);
  }

  template <class F>
  void Member(const F& field, bool& first) {
    if (!first) m_out.Put(',');
    first = false;
    Key(field.name);
    const Step step(m_path, field.name);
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
      const Step step(m_path, i);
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

// ---------------------------------------------------------------------------------------------
// Reading

// The text being read and the buffer simdjson parses, which is either a part of the text or
// a padded copy of one: offsets in messages count from the start of the text.
class Reader {
 public:
  Reader() = default;
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  void Parse(const char* buffer, std::size_t size, std::size_t allocated, std::size_t shift) {
    m_buffer = buffer;
    m_shift = shift;
    if (const simdjson::error_code e = m_parser.iterate(buffer, size, allocated).get(m_document)) {
      FailAt(shift, e);
    }
  }

  od::document& Document() { return m_document; }
  Path& Where() { return m_path; }

  // The string text[0 .. size), its quotes included, decoded as simdjson decodes the strings
  // of a record; offset is where it lies. The result lasts until the next string is decoded.
  // The On Demand parser's own decoding is not used: it writes to a buffer whose failed
  // allocation it does not report.
  std::string_view Decode(const char* text, std::size_t size, std::size_t offset) {
    const std::string_view contents(text + 1, size - 2);
    if (std::all_of(contents.begin(), contents.end(), [](char c) {
          return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80 &&
                 c != '\\';
        })) {
      return contents;
    }
    m_quoted.assign(text, size);
    m_quoted.resize(size + simdjson::SIMDJSON_PADDING, ' ');
    std::string_view decoded;
    if (const simdjson::error_code e =
            m_strings.parse(m_quoted.data(), size, false).get_string().get(decoded)) {
      FailAt(offset, e);
    }
    return decoded;
  }

  // The string of the On Demand parser whose contents begin at raw, decoded.
  std::string_view Decode(const char* raw) {
    // The text has passed simdjson's first stage: the string ends with an unescaped quote.
    const char* end = raw;
    while (*end != '"') end += *end == '\\' ? 2 : 1;
    return Decode(raw - 1, static_cast<std::size_t>(end - raw) + 2, OffsetOf(raw - 1));
  }

  std::size_t OffsetOf(const char* p) const {
    return m_shift + static_cast<std::size_t>(p - m_buffer);
  }
  std::size_t OffsetOf(od::value& v) {
    const char* p = nullptr;
    return v.current_location().get(p) ? Here() : OffsetOf(p);
  }
  // Where the parser stands, or the start of the buffer when it has run out.
  std::size_t Here() {
    const char* p = nullptr;
    return m_document.current_location().get(p) ? m_shift : OffsetOf(p);
  }

  [[noreturn]] void Fail(std::size_t offset, const std::string& what) const {
    throw kvMaterialRecordError(m_path.Text(), offset, what);
  }
  // Running out of memory is no fault of the text: it raises std::bad_alloc, as everywhere
  // in the library.
  [[noreturn]] void FailAt(std::size_t offset, simdjson::error_code e) const {
    if (e == simdjson::MEMALLOC) throw std::bad_alloc();
    Fail(offset, std::string("malformed JSON (") + simdjson::error_message(e) + ")");
  }
  // e, or a wrong type when the JSON itself is sound.
  [[noreturn]] void Fail(od::value& v, simdjson::error_code e, const char* expected) {
    const std::size_t offset = OffsetOf(v);
    if (e != simdjson::INCORRECT_TYPE) FailAt(offset, e);
    od::json_type type;
    const char* found = v.type().get(type) ? "something else" : TypeName(type);
    Fail(offset, std::string("expected ") + expected + ", found " + found);
  }

 private:
  static const char* TypeName(od::json_type type) {
    switch (type) {
      case od::json_type::array:
        return "an array";
      case od::json_type::object:
        return "an object";
      case od::json_type::number:
        return "a number";
      case od::json_type::string:
        return "a string";
      case od::json_type::boolean:
        return "a boolean";
      case od::json_type::null:
        return "null";
    }
    return "something else";
  }

  od::parser m_parser;
  od::document m_document;
  dom::parser m_strings;
  std::string m_quoted;
  const char* m_buffer = nullptr;
  std::size_t m_shift = 0;
  Path m_path;
};

// The value a string stands for where a double is asked: NaN, NaN with its sign bit set and
// the two infinities. False for any other string.
bool SpecialValue(std::string_view s, double& out) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (s == "NaN") {
    out = kNaN;
  } else if (s == "-NaN") {
    out = -kNaN;
  } else if (s == "Infinity") {
    out = kInf;
  } else if (s == "-Infinity") {
    out = -kInf;
  } else {
    return false;
  }
  return true;
}

void ReadValue(Reader& r, od::value v, double& out) {
  const simdjson::error_code error = v.get_double().get(out);
  if (!error) return;
  od::raw_json_string raw;
  if (error != simdjson::INCORRECT_TYPE || v.get_raw_json_string().get(raw)) {
    r.Fail(v, error, "a number");
  }
  if (!SpecialValue(r.Decode(raw.raw()), out)) {
    r.Fail(r.OffsetOf(v), "expected a number, or \"NaN\", \"-NaN\", \"Infinity\" or \"-Infinity\"");
  }
}

void ReadValue(Reader& r, od::value v, long& out) {
  const std::size_t offset = r.OffsetOf(v);
  od::json_type type;
  if (const simdjson::error_code e = v.type().get(type)) r.Fail(v, e, "an integer");
  if (type != od::json_type::number) r.Fail(v, simdjson::INCORRECT_TYPE, "an integer");
  od::number_type kind;
  if (v.get_number_type().get(kind) || kind == od::number_type::unsigned_integer) {
    r.Fail(offset, "integer outside the signed 32-bit range");
  }
  if (kind != od::number_type::signed_integer) {
    r.Fail(offset, "expected an integer, found a number with a fraction or an exponent");
  }
  std::int64_t value = 0;
  if (v.get_int64().get(value)) r.Fail(offset, "integer outside the signed 32-bit range");
  if (value < kIntMin || value > kIntMax) {
    r.Fail(offset, std::to_string(value) + " is outside the signed 32-bit range");
  }
  out = static_cast<long>(value);
}

void ReadValue(Reader& r, od::value v, bool& out) {
  if (const simdjson::error_code e = v.get_bool().get(out)) r.Fail(v, e, "true or false");
}

// An array of exactly n numbers into out[0 .. n - 1].
template <class Element>
void ReadNumbers(Reader& r, od::value v, std::size_t n, Element element) {
  const std::size_t offset = r.OffsetOf(v);
  od::array array;
  if (const simdjson::error_code e = v.get_array().get(array)) {
    r.Fail(v, e, ("an array of " + std::to_string(n) + " numbers").c_str());
  }
  std::size_t count = 0;
  for (auto item : array) {
    if (const simdjson::error_code e = item.error()) r.FailAt(r.Here(), e);
    od::value value = item.value_unsafe();
    if (count == n) {
      r.Fail(r.OffsetOf(value), "more than " + std::to_string(n) + " numbers");
    }
    const Step step(r.Where(), count);
    ReadValue(r, value, element(count));
    ++count;
  }
  if (count != n) {
    r.Fail(offset, "expected " + std::to_string(n) + " numbers, found " + std::to_string(count));
  }
}

void ReadValue(Reader& r, od::value v, vec3d& out) {
  ReadNumbers(r, v, 3, [&out](std::size_t i) -> double& {
    return i == 0 ? out.x : i == 1 ? out.y : out.z;
  });
}

template <std::size_t N>
void ReadValue(Reader& r, od::value v, std::array<double, N>& out) {
  ReadNumbers(r, v, N, [&out](std::size_t i) -> double& { return out[i]; });
}

// The fast path: a record parsed whole into simdjson's DOM (whose parser runs the kernel of
// the processor at hand) is read without messages; when anything is wrong, the record goes to
// the On Demand reader above, which says where and what.

bool ReadValue(dom::element e, double& out) {
  if (!e.get_double().get(out)) return true;
  std::string_view s;
  return !e.get_string().get(s) && SpecialValue(s, out);
}

bool ReadValue(dom::element e, long& out) {
  std::int64_t value = 0;
  if (e.type() != dom::element_type::INT64 || e.get_int64().get(value)) return false;
  if (value < kIntMin || value > kIntMax) return false;
  out = static_cast<long>(value);
  return true;
}

bool ReadValue(dom::element e, bool& out) {
  return !e.get_bool().get(out);
}

template <class Element>
bool ReadNumbers(dom::element e, std::size_t n, Element element) {
  dom::array array;
  if (e.get_array().get(array)) return false;
  std::size_t count = 0;
  for (dom::element item : array) {
    if (count == n || !ReadValue(item, element(count))) return false;
    ++count;
  }
  return count == n;
}

bool ReadValue(dom::element e, vec3d& out) {
  return ReadNumbers(e, 3, [&out](std::size_t i) -> double& {
    return i == 0 ? out.x : i == 1 ? out.y : out.z;
  });
}

template <std::size_t N>
bool ReadValue(dom::element e, std::array<double, N>& out) {
  return ReadNumbers(e, N, [&out](std::size_t i) -> double& { return out[i]; });
}

bool ReadValue(dom::element e, kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes& out);
bool ReadValue(dom::element e, kvMaterialAnisotropic2d2order::LayerList& out);
void ReadValue(Reader& r, od::value v,
               kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes& out);
void ReadValue(Reader& r, od::value v, kvMaterialAnisotropic2d2order::LayerList& out);

// A member whose name the object does not have: named in the path when the name is plain.
[[noreturn]] void UnknownField(Reader& r, std::string_view key, std::size_t offset) {
  const std::string message = "unknown field " + Quoted(key);
  if (!IsPlainName(key)) r.Fail(offset, message);
  const Step step(r.Where(), key);
  r.Fail(offset, message);
}

// The name of a member, decoded.
std::string_view KeyOf(Reader& r, od::field& field) {
  return r.Decode(field.key().raw());
}

// The members of one object, in any order, each once: targets holds their names and where
// their values go.
template <class... V>
class Members {
 public:
  static_assert(sizeof...(V) <= 32, "one bit per member");

  explicit Members(const std::tuple<Field<V>...>& targets)
      : m_targets(targets), m_names(NamesOf(std::index_sequence_for<V...>())) {}

  // The same for a member of a record parsed whole: false when anything is wrong.
  bool Read(std::string_view key, dom::element value) {
    std::size_t i = m_next;
    if (i >= kCount || key != m_names[i]) {
      for (i = 0; i < kCount && key != m_names[i]; ++i) {
      }
      if (i == kCount) return false;
    }
    if (m_seen & (std::uint32_t{1} << i)) return false;
    m_seen |= std::uint32_t{1} << i;
    m_next = i + 1;
    return ReadAt(value, i, std::index_sequence_for<V...>());
  }

  bool Complete() const {
    return m_seen == (kCount == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << kCount) - 1);
  }

  // key: the member's name, its escapes decoded.
  void Read(Reader& r, std::string_view key, od::value v) {
    // The members come in the order they are written, as a rule: the one after the last is
    // compared first.
    const std::size_t i = m_next < kCount && key == m_names[m_next] ? m_next : Find(r, key, v);
    const Step step(r.Where(), m_names[i]);
    if (m_seen & (std::uint32_t{1} << i)) r.Fail(r.OffsetOf(v), "duplicate field");
    m_seen |= std::uint32_t{1} << i;
    m_next = i + 1;
    ReadAt(r, v, i, std::index_sequence_for<V...>());
  }

  void CheckComplete(const Reader& r, std::size_t offset) const {
    for (std::size_t i = 0; i < kCount; ++i) {
      if (!(m_seen & (std::uint32_t{1} << i))) {
        r.Fail(offset, "missing field \"" + std::string(m_names[i]) + "\"");
      }
    }
  }

 private:
  static constexpr std::size_t kCount = sizeof...(V);

  template <std::size_t... I>
  std::array<std::string_view, kCount> NamesOf(std::index_sequence<I...>) const {
    return {std::string_view(std::get<I>(m_targets).name)...};
  }

  std::size_t Find(Reader& r, std::string_view key, od::value& v) const {
    for (std::size_t i = 0; i < kCount; ++i) {
      if (key == m_names[i]) return i;
    }
    UnknownField(r, key, r.OffsetOf(v));
  }

  template <std::size_t... I>
  void ReadAt(Reader& r, od::value v, std::size_t i, std::index_sequence<I...>) {
    ((i == I ? ReadValue(r, v, std::get<I>(m_targets).value) : void()), ...);
  }

  template <std::size_t... I>
  bool ReadAt(dom::element value, std::size_t i, std::index_sequence<I...>) {
    bool read = false;
    ((i == I ? void(read = ReadValue(value, std::get<I>(m_targets).value)) : void()), ...);
    return read;
  }

  std::tuple<Field<V>...> m_targets;
  std::array<std::string_view, kCount> m_names;
  std::uint32_t m_seen = 0;
  std::size_t m_next = 0;
};

template <class... V>
void ReadObject(Reader& r, od::value v, const std::tuple<Field<V>...>& targets) {
  const std::size_t offset = r.OffsetOf(v);
  od::object object;
  if (const simdjson::error_code e = v.get_object().get(object)) r.Fail(v, e, "an object");
  Members<V...> members(targets);
  for (auto item : object) {
    od::field field;
    if (const simdjson::error_code e = std::move(item).get(field)) r.FailAt(r.Here(), e);
    const std::string_view key = KeyOf(r, field);
    members.Read(r, key, field.value());
  }
  members.CheckComplete(r, offset);
}

void ReadValue(Reader& r, od::value v,
               kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes& out) {
  ReadObject(r, v, Fields<kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes>::All(out));
}

void ReadValue(Reader& r, od::value v, kvMaterialAnisotropic2d2order::LayerList& out) {
  typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Layer;
  const std::size_t offset = r.OffsetOf(v);
  od::array array;
  if (const simdjson::error_code e = v.get_array().get(array)) r.Fail(v, e, "an array of layers");
  for (auto item : array) {
    if (const simdjson::error_code e = item.error()) r.FailAt(r.Here(), e);
    od::value value = item.value_unsafe();
    const Step step(r.Where(), out.size());
    out.emplace_back();
    ReadObject(r, value, Fields<Layer>::All(out.back()));
  }
  if (out.empty()) r.Fail(offset, "expected at least one layer");
}

template <class... V>
bool ReadObject(dom::element e, const std::tuple<Field<V>...>& targets) {
  dom::object object;
  if (e.get_object().get(object)) return false;
  Members<V...> members(targets);
  for (dom::key_value_pair member : object) {
    if (!members.Read(member.key, member.value)) return false;
  }
  return members.Complete();
}

bool ReadValue(dom::element e, kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes& out) {
  return ReadObject(e,
                    Fields<kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes>::All(out));
}

bool ReadValue(dom::element e, kvMaterialAnisotropic2d2order::LayerList& out) {
  typedef kvMaterialAnisotropic2d2order::Anisotropic2d2orderAttributes Layer;
  dom::array array;
  if (e.get_array().get(array)) return false;
  for (dom::element item : array) {
    out.emplace_back();
    if (!ReadObject(item, Fields<Layer>::All(out.back()))) return false;
  }
  return !out.empty();
}

// The value a named field of a kind is read into.
template <class F>
struct ValueOf;
template <class T>
struct ValueOf<Field<const T>> {
  typedef T type;
};
template <>
struct ValueOf<Flag> {
  typedef bool type;
};
template <std::size_t N>
struct ValueOf<TermsField<N>> {
  typedef std::array<double, N> type;
};
template <class Element, class List>
struct ValueOf<detail::ListField<Element, List>> {
  typedef std::vector<Element> type;
};

template <class Stored>
struct ValuesOf;
template <class... F>
struct ValuesOf<std::tuple<F...>> {
  typedef std::tuple<typename ValueOf<F>::type...> type;
};

template <class Values>
struct MembersFor;
template <class... V>
struct MembersFor<std::tuple<V...>> {
  typedef Members<V...> type;
};

// The values of one record of kind K, read member by member, then built into a K.
template <class K>
class Builder {
 public:
  typedef decltype(Fields<K>::Stored(std::declval<const K&>())) Stored;
  typedef typename ValuesOf<Stored>::type Values;
  static constexpr std::size_t kCount = std::tuple_size<Values>::value;

  Builder() : m_members(Targets(std::make_index_sequence<kCount>())) {}
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  void Read(Reader& r, std::string_view key, od::value v) { m_members.Read(r, key, v); }
  bool Read(std::string_view key, dom::element value) { return m_members.Read(key, value); }

  std::unique_ptr<kvMaterial> Finish(const Reader& r, std::size_t offset) {
    m_members.CheckComplete(r, offset);
    return Build();
  }
  // Null when a member is missing.
  std::unique_ptr<kvMaterial> Finish() {
    if (!m_members.Complete()) return nullptr;
    return Build();
  }

 private:
  // The names of K's stored values, taken from an object of the kind.
  static const std::array<const char*, kCount>& Names() {
    static const std::array<const char*, kCount> names = [] {
      const K prototype;
      return std::apply([](const auto&... f) { return std::array<const char*, kCount>{f.name...}; },
                        Fields<K>::Stored(prototype));
    }();
    return names;
  }

  template <std::size_t... I>
  auto Targets(std::index_sequence<I...>) {
    return std::make_tuple(detail::Named(std::get<I>(Names()), std::get<I>(m_values))...);
  }

  std::unique_ptr<kvMaterial> Build() {
    return std::apply([](const auto&... values) { return Fields<K>::Build(values...); }, m_values);
  }

  Values m_values{};
  typename MembersFor<Values>::type m_members;
};

template <class List>
struct BuilderOf;
template <class... K>
struct BuilderOf<KindList<K...>> {
  typedef std::variant<std::monostate, Builder<K>...> type;
};
typedef BuilderOf<LibraryKinds>::type AnyBuilder;

template <class... K>
bool StartBuilder(AnyBuilder& builder, std::string_view kind, KindList<K...>) {
  return ((kind == detail::KindName<K>::kRecord ? (builder.emplace<Builder<K>>(), true) : false) ||
          ...);
}

// The member "kind" starts the builder of its kind.
void StartKind(Reader& r, od::value value, AnyBuilder& builder) {
  const Step step(r.Where(), "kind");
  od::raw_json_string raw;
  if (const simdjson::error_code e = value.get_raw_json_string().get(raw)) {
    r.Fail(value, e, "a kind name (a string)");
  }
  const std::string_view kind = r.Decode(raw.raw());
  if (!StartBuilder(builder, kind, LibraryKinds())) {
    r.Fail(r.OffsetOf(value), "unknown kind " + Quoted(kind));
  }
}

// One record: its members in any order, "kind" among them, each once. The members are read
// twice: up to "kind", which starts the builder, then all of them.
std::unique_ptr<kvMaterial> ReadRecord(Reader& r, od::value v) {
  const std::size_t offset = r.OffsetOf(v);
  od::object object;
  if (const simdjson::error_code e = v.get_object().get(object)) {
    r.Fail(v, e, "a record (an object)");
  }
  AnyBuilder builder;
  std::size_t kindAt = 0;
  for (auto item : object) {
    od::field field;
    if (const simdjson::error_code e = std::move(item).get(field)) r.FailAt(r.Here(), e);
    if (KeyOf(r, field) == "kind") {
      StartKind(r, field.value(), builder);
      break;
    }
    ++kindAt;
  }
  if (builder.index() == 0) r.Fail(offset, "missing field \"kind\"");
  if (const simdjson::error_code e = object.reset().error()) r.FailAt(r.Here(), e);
  std::size_t position = 0;
  for (auto item : object) {
    od::field field;
    if (const simdjson::error_code e = std::move(item).get(field)) r.FailAt(r.Here(), e);
    const std::string_view key = KeyOf(r, field);
    od::value value = field.value();
    if (key == "kind") {
      if (position != kindAt) {
        const Step step(r.Where(), "kind");
        r.Fail(r.OffsetOf(value), "duplicate field");
      }
    } else {
      std::visit(
          [&](auto& b) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(b)>, std::monostate>) {
              b.Read(r, key, value);
            }
          },
          builder);
    }
    ++position;
  }
  return std::visit(
      [&](auto& b) -> std::unique_ptr<kvMaterial> {
        if constexpr (std::is_same_v<std::decay_t<decltype(b)>, std::monostate>) {
          return nullptr;
        } else {
          return b.Finish(r, offset);
        }
      },
      builder);
}

// One record parsed whole; null when anything is wrong.
std::unique_ptr<kvMaterial> ReadRecord(dom::element e) {
  dom::object object;
  if (e.get_object().get(object)) return nullptr;
  AnyBuilder builder;
  std::string_view kind;
  if (object.at_key("kind").get_string().get(kind) ||
      !StartBuilder(builder, kind, LibraryKinds())) {
    return nullptr;
  }
  bool kindRead = false;
  for (dom::key_value_pair member : object) {
    if (member.key == "kind") {
      if (kindRead) return nullptr;
      kindRead = true;
      continue;
    }
    const bool read = std::visit(
        [&member](auto& b) {
          if constexpr (std::is_same_v<std::decay_t<decltype(b)>, std::monostate>) {
            return false;
          } else {
            return b.Read(member.key, member.value);
          }
        },
        builder);
    if (!read) return nullptr;
  }
  return std::visit(
      [](auto& b) -> std::unique_ptr<kvMaterial> {
        if constexpr (std::is_same_v<std::decay_t<decltype(b)>, std::monostate>) {
          return nullptr;
        } else {
          return b.Finish();
        }
      },
      builder);
}

// The text around the records: a document's own members, and where each record begins and
// ends. The records themselves are parsed one at a time, so that the parser's memory is that
// of one record, not of the whole document.
class Scanner {
 public:
  Scanner(Reader& reader, const char* text, std::size_t size)
      : m_reader(reader), m_begin(text), m_p(text), m_end(text + size) {}

  std::size_t Offset() const { return static_cast<std::size_t>(m_p - m_begin); }

  bool Next(char c) {
    SkipSpace();
    return m_p != m_end && *m_p == c;
  }

  void Expect(char c) {
    if (!Next(c)) {
      Fail(m_p == m_end ? std::string("unexpected end of the text, expected '") + c + "'"
                        : std::string("expected '") + c + "'");
    }
    ++m_p;
  }

  // A member's name, decoded, and its ':'. The name lasts until the next string is read.
  std::string_view MemberName() {
    if (!Next('"')) Fail("expected a member name");
    const std::string_view name = String();
    Expect(':');
    return name;
  }

  // A string, decoded; it lasts until the next string is decoded.
  std::string_view String() {
    Expect('"');
    const char* start = m_p - 1;
    while (m_p != m_end && *m_p != '"') {
      if (*m_p == '\\' && m_p + 1 != m_end) ++m_p;
      ++m_p;
    }
    if (m_p == m_end) Fail("unterminated string");
    ++m_p;
    return m_reader.Decode(start, static_cast<std::size_t>(m_p - start),
                           static_cast<std::size_t>(start - m_begin));
  }

  // Past the array that starts here, to be read later from Mark().
  void SkipArray() {
    SkipSpace();
    if (m_p == m_end || *m_p != '[') Fail("expected '['");
    SkipComposite('[', ']', "unterminated array");
  }
  const char* Mark() const { return m_p; }
  void Seek(const char* mark) { m_p = mark; }

  // Parses the record that starts here (an object) and reads it.
  std::unique_ptr<kvMaterial> Record() {
    SkipSpace();
    if (m_p == m_end || *m_p != '{') Fail("expected a record (an object)");
    const char* start = m_p;
    SkipObject();
    const std::size_t size = static_cast<std::size_t>(m_p - start);
    const std::size_t offset = static_cast<std::size_t>(start - m_begin);
    const char* buffer = start;
    std::size_t allocated = static_cast<std::size_t>(m_end - start);
    if (allocated < size + simdjson::SIMDJSON_PADDING) {
      m_padded.assign(start, size);
      m_padded.resize(size + simdjson::SIMDJSON_PADDING, ' ');
      buffer = m_padded.data();
      allocated = m_padded.size();
    }
    dom::element parsed;
    const simdjson::error_code e = m_dom.parse(buffer, size, false).get(parsed);
    // A parser that ran out of memory is not used again: simdjson leaves it unsound.
    if (e == simdjson::MEMALLOC) throw std::bad_alloc();
    if (!e) {
      if (std::unique_ptr<kvMaterial> material = ReadRecord(parsed)) return material;
    }
    // Something is wrong, or the DOM refuses what the record may hold (an integer beyond 64
    // bits for a double): the On Demand reader, which follows the same rules, reads the
    // record or says where and what is wrong.
    m_reader.Parse(buffer, size, allocated, offset);
    od::value root;
    if (const simdjson::error_code e = m_reader.Document().get_value().get(root)) {
      m_reader.FailAt(offset, e);
    }
    return ReadRecord(m_reader, root);
  }

  void ExpectEnd(const char* what) {
    SkipSpace();
    if (m_p != m_end) Fail(std::string("bytes after the end of the ") + what);
  }

  [[noreturn]] void Fail(const std::string& what) const { m_reader.Fail(Offset(), what); }

 private:
  void SkipSpace() {
    while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
  }

  void SkipObject() { SkipComposite('{', '}', "unterminated record"); }

  // Past the close that ends the object or array starting at m_p: opens and closes of its
  // kind are counted outside strings.
  void SkipComposite(char open, char close, const char* unterminated) {
    const char* start = m_p;
    std::size_t depth = 0;
    bool inString = false;
    for (m_p = NextSpecial(m_p, m_end, open, close); m_p != m_end;
         m_p = NextSpecial(m_p + 1, m_end, open, close)) {
      const char c = *m_p;
      if (inString) {
        if (c == '\\') {
          if (m_p + 1 == m_end) break;
          ++m_p;
        } else if (c == '"') {
          inString = false;
        }
      } else if (c == '"') {
        inString = true;
      } else if (c == open) {
        ++depth;
      } else if (c == close && --depth == 0) {
        ++m_p;
        return;
      }
    }
    m_p = start;
    Fail(unterminated);
  }

  // The first of '"', '\\', open and close in [p, end), or end: sixteen bytes at a time where
  // the processor offers it, since most bytes of a record are digits.
  static const char* NextSpecial(const char* p, const char* end, char open, char close) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i opens = _mm_set1_epi8(open);
    const __m128i closes = _mm_set1_epi8(close);
    while (end - p >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i found =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                       _mm_or_si128(_mm_cmpeq_epi8(bytes, opens), _mm_cmpeq_epi8(bytes, closes)));
      const int mask = _mm_movemask_epi8(found);
      if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
      p += 16;
    }
#endif
    while (p != end && *p != '"' && *p != '\\' && *p != open && *p != close) ++p;
    return p;
  }

  Reader& m_reader;
  const char* m_begin;
  const char* m_p;
  const char* m_end;
  dom::parser m_dom;
  std::string m_padded;
};

// "major.minor", each a decimal number.
bool ParseVersion(std::string_view text, int& major, int& minor) {
  const char* end = text.data() + text.size();
  const auto a = std::from_chars(text.data(), end, major);
  if (a.ec != std::errc() || a.ptr == end || *a.ptr != '.') return false;
  const auto b = std::from_chars(a.ptr + 1, end, minor);
  return b.ec == std::errc() && b.ptr == end && major >= 0 && minor >= 0;
}

// The records of the array that starts where scan stands.
void ReadMaterials(Scanner& scan, Path& where,
                   std::vector<std::unique_ptr<kvMaterial>>& materials) {
  scan.Expect('[');
  if (!scan.Next(']')) {
    for (;;) {
      const Step item(where, materials.size());
      materials.push_back(scan.Record());
      if (scan.Next(']')) break;
      scan.Expect(',');
    }
  }
  scan.Expect(']');
}

std::vector<std::unique_ptr<kvMaterial>> ReadAll(const char* text, std::size_t size) {
  Reader reader;
  Scanner scan(reader, text, size);
  Path& where = reader.Where();
  // The three members in any order, each once. The materials are read once the format and
  // the version are known to be this reader's: where they come first, as in a document
  // whose keys were sorted, they are passed over and read at the end.
  scan.Expect('{');
  const std::size_t start = scan.Offset();
  bool format = false;
  bool version = false;
  bool haveMaterials = false;
  const char* later = nullptr;  // where the materials begin, when they come first
  std::vector<std::unique_ptr<kvMaterial>> materials;
  for (bool first = true; first || scan.Next(','); first = false) {
    if (!first) scan.Expect(',');
    const std::size_t at = scan.Offset();
    const std::string_view name = scan.MemberName();
    const char* known = name == "format"      ? "format"
                        : name == "version"   ? "version"
                        : name == "materials" ? "materials"
                                              : nullptr;
    if (known == nullptr) {
      const std::string message = "unknown member " + Quoted(name);
      if (!IsPlainName(name)) reader.Fail(at, message);
      const Step unknown(where, name);
      reader.Fail(at, message);
    }
    const Step step(where, known);
    bool& seen = known[0] == 'f' ? format : known[0] == 'v' ? version : haveMaterials;
    if (seen) reader.Fail(at, "duplicate member");
    seen = true;
    const std::size_t offset = scan.Offset();
    if (known[0] == 'f') {
      if (!scan.Next('"') || scan.String() != kFormatName) {
        reader.Fail(offset, std::string("not a document of the format \"") + kFormatName + "\"");
      }
    } else if (known[0] == 'v') {
      int major = 0;
      int minor = 0;
      if (!scan.Next('"') || !ParseVersion(scan.String(), major, minor)) {
        reader.Fail(offset, "expected a version \"major.minor\"");
      }
      if (major > kVersionMajor) {
        reader.Fail(offset, "version " + std::to_string(major) + "." + std::to_string(minor) +
                                " is newer than this library reads (" +
                                std::to_string(kVersionMajor) + ".x)");
      }
      if (major < kVersionMajor) {
        reader.Fail(offset, "version " + std::to_string(major) + "." + std::to_string(minor) +
                                " is not a version of this format");
      }
    } else if (format && version) {
      ReadMaterials(scan, where, materials);
    } else {
      later = scan.Mark();
      scan.SkipArray();
    }
  }
  scan.Expect('}');
  const char* const missing = !format          ? "format"
                              : !version       ? "version"
                              : !haveMaterials ? "materials"
                                               : nullptr;
  if (missing != nullptr) reader.Fail(start, std::string("missing member \"") + missing + "\"");
  scan.ExpectEnd("document");
  if (later != nullptr) {
    const Step step(where, "materials");
    scan.Seek(later);
    ReadMaterials(scan, where, materials);
  }
  return materials;
}

}  // namespace

const char* kvMaterialRecord::FormatName() {
  return kFormatName;
}

int kvMaterialRecord::VersionMajor() {
  return kVersionMajor;
}

int kvMaterialRecord::VersionMinor() {
  return kVersionMinor;
}

std::string kvMaterialRecord::Write(const kvMaterial& material) {
  std::string text;
  {
    Writer writer(text);
    writer.Reserve(Writer::Bound(material));
    writer.Record(material);
  }
  return text;
}

std::string kvMaterialRecord::WriteDocument(const kvMaterial* const* materials, std::size_t count) {
  std::string text;
  WriteDocument(materials, count, text);
  return text;
}

void kvMaterialRecord::WriteDocument(const kvMaterial* const* materials, std::size_t count,
                                     std::string& text) {
  const std::size_t size = text.size();
  try {
    Writer(text).Document(materials, count);
  } catch (...) {
    text.resize(size);
    throw;
  }
}

std::unique_ptr<kvMaterial> kvMaterialRecord::Read(const char* text, std::size_t size) {
  Reader reader;
  Scanner scan(reader, text, size);
  std::unique_ptr<kvMaterial> material = scan.Record();
  scan.ExpectEnd("record");
  return material;
}

std::vector<std::unique_ptr<kvMaterial>> kvMaterialRecord::ReadDocument(const char* text,
                                                                        std::size_t size) {
  return ReadAll(text, size);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
