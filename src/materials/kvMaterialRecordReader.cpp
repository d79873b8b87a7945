// The reader of the material records. Its rules are written once, as templates over the input
// they read (In below): what a record must hold, in which types, counts and ranges, and the
// message of every fault.
//
// Each record is parsed whole by simdjson's DOM parser, which runs the kernel of the processor
// at hand, and read by the rules with DomIn, which says only whether the record is sound. A
// record it refuses (a fault, or an integer beyond 64 bits for a double, which the DOM parser
// refuses) is read again from its text by simdjson's On Demand parser with OdIn, which knows
// where each value lies: the same rules give the material or the message of the first fault.
// Built with KVMATERIALS_CHECK_READERS (the fuzzing build), every record is read both ways
// and the process aborts where they disagree.
//
// The document's own members and the bounds of its records are scanned here (Scanner), so
// that the parser's memory is that of one record, not of the whole document.

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "detail/kvComparison.h"
#include "detail/kvFields.h"
#include "detail/kvIdentical.h"
#include "detail/kvKinds.h"
#include "detail/kvProcessor.h"
#include "detail/kvRecordFormat.h"
#include "detail/kvRecordReader.h"
#include "materials/kvMaterialNames.h"
#include "materials/kvMaterialRecordError.h"

namespace Nelvar::Kivo::Materials::detail {
namespace {

namespace dom = simdjson::dom;
namespace od = simdjson::ondemand;
typedef kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes Record1;

// What an input makes of one value asked for as a type.
enum class Got {
  kValue,      // the value
  kWrongType,  // a value of another type
  kFraction,   // a number, asked as an integer, with a fraction or an exponent
  kBeyond,     // an integer, asked as an integer, beyond the signed 64-bit range
  kDeferred,   // a value this input cannot read exactly (DomIn only)
};

// What an input makes of a container whose elements it hands to a callback.
enum class Walked {
  kWhole,      // every element handed over
  kWrongType,  // not a container of the kind asked
  kStopped,    // the callback returned false
  kNoKind,     // a record without "kind"
};

// ---------------------------------------------------------------------------------------------
// The inputs. Both offer:
//   Value                      a value of the parsed record
//   Offset(v)                  the byte offset of v in the text (DomIn: 0)
//   Double, Integer, Bool, String(v, out) -> Got
//   Array(v, f)                f(Value element) for each element -> Walked
//   Members(v, f)              f(name, Value) for each member, names decoded -> Walked
//   Record(v, start, f)        start(Value) with the value of the first "kind", then f for
//                              every member, "kind" included -> Walked
//   Step                       a scoped step of the path of the messages
//   Fail(v, reason), FailAt(offset, reason), WrongType(v, expected), UnknownField(name, v)
//                              false (DomIn), or the one error raised (OdIn)

// The scalars the On Demand parser meets, strings and numbers, each read by simdjson's DOM
// parser as a JSON text of its own, so that both ways of reading a record read every scalar
// alike. The On Demand parser's own readers are not used: in simdjson 3.0.1 it misreads
// numbers of many digits (0.5111111111111111111111111 as 1.6e-06), refuses exponents the DOM
// parser takes, and writes its decoded strings to a buffer whose failed allocation it does
// not report.
class Scalars {
 public:
  // The scalar text[0 .. size), parsed. The element lasts until the next scalar is parsed.
  simdjson::error_code Parse(const char* text, std::size_t size, dom::element& out) {
    m_text.assign(text, size);
    m_text.resize(size + simdjson::SIMDJSON_PADDING, ' ');
    return m_parser.parse(m_text.data(), size, false).get(out);
  }

  // The string text[0 .. size), its quotes included, decoded; error is set when it is not a
  // JSON string. The result lasts until the next scalar is parsed.
  std::string_view Decode(const char* text, std::size_t size, simdjson::error_code& error) {
    const std::string_view contents(text + 1, size - 2);
    error = simdjson::SUCCESS;
    if (std::all_of(contents.begin(), contents.end(), [](char c) {
          return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80 &&
                 c != '\\';
        })) {
      return contents;
    }
    dom::element parsed;
    std::string_view decoded;
    error = Parse(text, size, parsed);
    if (!error) error = parsed.get_string().get(decoded);
    return decoded;
  }

 private:
  dom::parser m_parser;
  std::string m_text;
};

class DomIn {
 public:
  typedef dom::element Value;

  // names: whether a record may hold a name (one of a document).
  explicit DomIn(bool names) : m_names(names) {}
  bool Names() const { return m_names; }

  struct Step {
    template <class T>
    Step(DomIn&, T) {}
  };

  static std::size_t Offset(Value) { return 0; }

  // An integer 0 may have been -0, whose sign the DOM parser drops: a record that holds one
  // for a double is left to OdIn, which reads it from the text.
  Got Double(Value v, double& out) {
    if (v.get_double().get(out)) return Got::kWrongType;
    if (out == 0 && v.type() == dom::element_type::INT64) {
      m_deferred = true;
      return Got::kDeferred;
    }
    return Got::kValue;
  }
  // Whether a record was left to OdIn without a fault.
  bool Deferred() const { return m_deferred; }

  static Got Integer(Value v, std::int64_t& out) {
    switch (v.type()) {
      case dom::element_type::INT64:
        out = v.get_int64().value_unsafe();
        return Got::kValue;
      case dom::element_type::UINT64:
        return Got::kBeyond;
      case dom::element_type::DOUBLE:
        return Got::kFraction;
      default:
        return Got::kWrongType;
    }
  }
  static Got Bool(Value v, bool& out) {
    return v.get_bool().get(out) ? Got::kWrongType : Got::kValue;
  }
  static Got String(Value v, std::string_view& out) {
    return v.get_string().get(out) ? Got::kWrongType : Got::kValue;
  }

  template <class F>
  static Walked Array(Value v, F&& f) {
    dom::array array;
    if (v.get_array().get(array)) return Walked::kWrongType;
    for (Value item : array) {
      if (!f(item)) return Walked::kStopped;
    }
    return Walked::kWhole;
  }
  template <class F>
  static Walked Members(Value v, F&& f) {
    dom::object object;
    if (v.get_object().get(object)) return Walked::kWrongType;
    for (dom::key_value_pair member : object) {
      if (!f(member.key, member.value)) return Walked::kStopped;
    }
    return Walked::kWhole;
  }
  template <class Start, class F>
  static Walked Record(Value v, Start&& start, F&& f) {
    dom::object object;
    if (v.get_object().get(object)) return Walked::kWrongType;
    Value kind;
    if (object.at_key("kind").get(kind)) return Walked::kNoKind;
    if (!start(kind)) return Walked::kStopped;
    return Members(v, f);
  }

  static bool Fail(Value, const std::string&) { return false; }
  static bool FailAt(std::size_t, const std::string&) { return false; }
  static bool WrongType(Value, const std::string&) { return false; }
  static bool UnknownField(std::string_view, Value) { return false; }
  static std::string Newer() { return std::string(); }

 private:
  bool m_names;
  bool m_deferred = false;
};

// The loud input: the record's text parsed by the On Demand parser, whose values know where
// they lie. Also the one place where every error of a read is raised, the document's own
// included.
class OdIn {
 public:
  typedef od::value Value;

  class Step {
   public:
    template <class T>
    Step(OdIn& in, T step) : m_step(in.m_path, step) {}

   private:
    PathStep m_step;
  };

  OdIn() = default;
  OdIn(const OdIn&) = delete;
  OdIn& operator=(const OdIn&) = delete;

  Path& Where() { return m_path; }

  // Reading a document of the given minor version, whose records may hold names.
  void InDocument(int minor) {
    m_names = true;
    m_minor = minor;
  }
  bool Names() const { return m_names; }
  // What a member or kind this reader does not know may be, in a document newer than it.
  std::string Newer() const {
    if (m_minor <= kVersionMinor) return std::string();
    return ": the document is of version " + std::to_string(kVersionMajor) + "." +
           std::to_string(m_minor) + ", and a version after " + std::to_string(kVersionMajor) +
           "." + std::to_string(kVersionMinor) + ", the newest this library reads, added it";
  }

  // The record at buffer[0 .. size), with `allocated` bytes readable from buffer, lying at
  // `shift` in the text.
  Value Parse(const char* buffer, std::size_t size, std::size_t allocated, std::size_t shift) {
    m_buffer = buffer;
    m_shift = shift;
    if (const simdjson::error_code e = m_parser.iterate(buffer, size, allocated).get(m_document)) {
      Malformed(shift, e);
    }
    Value root;
    if (const simdjson::error_code e = m_document.get_value().get(root)) Malformed(shift, e);
    return root;
  }

  std::size_t Offset(Value& v) {
    const char* p = nullptr;
    return v.current_location().get(p) ? Here() : OffsetOf(p);
  }

  // A number of a fraction or an exponent as the DOM parser reads it; an integer, as
  // simdjson's DOM parser does not tell -0 from 0, and beyond 64 bits, which it refuses, as
  // the nearest double to its text, which std::from_chars gives.
  Got Double(Value& v, double& out) {
    dom::element number;
    bool beyond = false;
    if (!Number(v, number, beyond)) return Got::kWrongType;
    if (!beyond && number.type() == dom::element_type::DOUBLE) {
      out = number.get_double().value_unsafe();
      return Got::kValue;
    }
    const std::string_view token = Token(v);
    std::from_chars(token.data(), token.data() + token.size(), out);
    return Got::kValue;
  }
  Got Integer(Value& v, std::int64_t& out) {
    dom::element number;
    bool beyond = false;
    if (!Number(v, number, beyond)) return Got::kWrongType;
    return beyond ? Got::kBeyond : DomIn::Integer(number, out);
  }
  Got Bool(Value& v, bool& out) {
    const simdjson::error_code e = v.get_bool().get(out);
    if (e == simdjson::INCORRECT_TYPE) return Got::kWrongType;
    if (e) Malformed(Offset(v), e);
    return Got::kValue;
  }
  Got String(Value& v, std::string_view& out) {
    od::raw_json_string raw;
    const simdjson::error_code e = v.get_raw_json_string().get(raw);
    if (e == simdjson::INCORRECT_TYPE) return Got::kWrongType;
    if (e) Malformed(Offset(v), e);
    out = Decode(raw.raw());
    return Got::kValue;
  }

  template <class F>
  Walked Array(Value& v, F&& f) {
    od::array array;
    const simdjson::error_code e = v.get_array().get(array);
    if (e == simdjson::INCORRECT_TYPE) return Walked::kWrongType;
    if (e) Malformed(Offset(v), e);
    for (auto item : array) {
      if (const simdjson::error_code error = item.error()) Malformed(Here(), error);
      Value value = item.value_unsafe();
      if (!f(value)) return Walked::kStopped;
    }
    return Walked::kWhole;
  }
  template <class F>
  Walked Members(Value& v, F&& f) {
    od::object object;
    const simdjson::error_code e = v.get_object().get(object);
    if (e == simdjson::INCORRECT_TYPE) return Walked::kWrongType;
    if (e) Malformed(Offset(v), e);
    return Members(object, f);
  }
  // The members up to "kind", which starts the reading, then all of them again.
  template <class Start, class F>
  Walked Record(Value& v, Start&& start, F&& f) {
    od::object object;
    const simdjson::error_code e = v.get_object().get(object);
    if (e == simdjson::INCORRECT_TYPE) return Walked::kWrongType;
    if (e) Malformed(Offset(v), e);
    bool found = false;
    const Walked walked = Members(object, [&](std::string_view name, Value& value) {
      if (name != "kind") return true;
      found = true;
      start(value);
      return false;
    });
    if (walked == Walked::kWhole && !found) return Walked::kNoKind;
    if (const simdjson::error_code error = object.reset().error()) Malformed(Here(), error);
    return Members(object, f);
  }

  [[noreturn]] bool Fail(Value& v, const std::string& reason) { FailAt(Offset(v), reason); }
  [[noreturn]] bool FailAt(std::size_t offset, const std::string& reason) const {
    throw kvMaterialRecordError(m_path.Text(), offset, reason);
  }
  [[noreturn]] bool WrongType(Value& v, const std::string& expected) {
    od::json_type type;
    const char* found = v.type().get(type) ? "something else" : TypeName(type);
    Fail(v, "expected " + expected + ", found " + found);
  }
  // A member the object does not have: named in the path where its name is plain.
  [[noreturn]] bool UnknownField(std::string_view name, Value& v) {
    const std::string reason = "unknown field " + Quoted(name) + Newer();
    const std::size_t offset = Offset(v);
    if (!IsPlainName(name)) FailAt(offset, reason);
    const PathStep step(m_path, name);
    FailAt(offset, reason);
  }
  // A fault of the JSON text itself. Running out of memory is no fault of the text: it raises
  // std::bad_alloc, as everywhere in the library.
  [[noreturn]] void Malformed(std::size_t offset, simdjson::error_code e) const {
    if (e == simdjson::MEMALLOC) throw std::bad_alloc();
    FailAt(offset, std::string("malformed JSON (") + simdjson::error_message(e) + ")");
  }

  // The string text[0 .. size), its quotes included, decoded; it lies at `offset` and lasts
  // until the next string is decoded.
  std::string_view Decode(const char* text, std::size_t size, std::size_t offset) {
    simdjson::error_code e;
    const std::string_view decoded = m_scalars.Decode(text, size, e);
    if (e) Malformed(offset, e);
    return decoded;
  }

 private:
  template <class F>
  Walked Members(od::object& object, F&& f) {
    for (auto item : object) {
      od::field field;
      if (const simdjson::error_code e = std::move(item).get(field)) Malformed(Here(), e);
      const std::string_view name = Decode(field.key().raw());
      if (!f(name, field.value())) return Walked::kStopped;
    }
    return Walked::kWhole;
  }

  // The number v is, parsed as a text of its own; `beyond` for an integer beyond 64 bits,
  // which the DOM parser refuses. False when v is not a number.
  bool Number(Value& v, dom::element& number, bool& beyond) {
    od::json_type type;
    if (const simdjson::error_code e = v.type().get(type)) Malformed(Offset(v), e);
    if (type != od::json_type::number) return false;
    const std::string_view token = Token(v);
    const simdjson::error_code e = m_scalars.Parse(token.data(), token.size(), number);
    beyond = e == simdjson::NUMBER_ERROR && IsLongInteger(token);
    if (e && !beyond) Malformed(Offset(v), e);
    return true;
  }

  // Whether the token is a JSON integer of more digits than any 64-bit integer has.
  static bool IsLongInteger(std::string_view token) {
    if (!token.empty() && token.front() == '-') token.remove_prefix(1);
    return token.size() > 19 && token.front() != '0' &&
           std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
  }

  // The text of the scalar v, without the white space after it.
  static std::string_view Token(Value& v) {
    std::string_view token = v.raw_json_token();
    while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' ||
                              token.back() == '\t')) {
      token.remove_suffix(1);
    }
    return token;
  }

  // The string of the parsed record whose contents begin at raw, decoded.
  std::string_view Decode(const char* raw) {
    // The text has passed simdjson's first stage: the string ends with an unescaped quote.
    const char* end = raw;
    while (*end != '"') end += *end == '\\' ? 2 : 1;
    return Decode(raw - 1, static_cast<std::size_t>(end - raw) + 2, OffsetOf(raw - 1));
  }

  std::size_t OffsetOf(const char* p) const {
    return m_shift + static_cast<std::size_t>(p - m_buffer);
  }
  // Where the parser stands, or the start of the record when it has run out.
  std::size_t Here() {
    const char* p = nullptr;
    return m_document.current_location().get(p) ? m_shift : OffsetOf(p);
  }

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
  Scalars m_scalars;
  const char* m_buffer = nullptr;
  std::size_t m_shift = 0;
  Path m_path;
  bool m_names = false;
  int m_minor = 0;
};

// ---------------------------------------------------------------------------------------------
// The rules, once for both inputs. Each returns whether the value was read; OdIn raises the
// error instead of returning false.

template <class In>
bool ReadValue(In& in, typename In::Value v, double& out) {
  const Got got = in.Double(v, out);
  if (got == Got::kValue) return true;
  if (got == Got::kDeferred) return false;
  std::string_view s;
  if (in.String(v, s) != Got::kValue) return in.WrongType(v, "a number");
  if (!SpecialValue(s, out)) {
    return in.Fail(v, "expected a number, or \"NaN\", \"-NaN\", \"Infinity\" or \"-Infinity\"");
  }
  return true;
}

template <class In>
bool ReadValue(In& in, typename In::Value v, long& out) {
  std::int64_t value = 0;
  switch (in.Integer(v, value)) {
    case Got::kWrongType:
      return in.WrongType(v, "an integer");
    case Got::kFraction:
      return in.Fail(v, "expected an integer, found a number with a fraction or an exponent");
    case Got::kBeyond:
      return in.Fail(v, "integer outside the signed 32-bit range");
    case Got::kValue:
    case Got::kDeferred:
      break;
  }
  if (value < kIntMin || value > kIntMax) {
    return in.Fail(v, std::to_string(value) + " is outside the signed 32-bit range");
  }
  out = static_cast<long>(value);
  return true;
}

template <class In>
bool ReadValue(In& in, typename In::Value v, bool& out) {
  return in.Bool(v, out) == Got::kValue || in.WrongType(v, "true or false");
}

template <class In>
bool ReadValue(In& in, typename In::Value v, std::string& out) {
  std::string_view s;
  if (in.String(v, s) != Got::kValue) return in.WrongType(v, "a string");
  out.assign(s.data(), s.size());
  return true;
}

// An array of exactly n numbers into element(0), ..., element(n - 1).
template <class In, class Element>
bool ReadNumbers(In& in, typename In::Value v, std::size_t n, Element element) {
  const std::size_t offset = in.Offset(v);
  std::size_t count = 0;
  const Walked walked = in.Array(v, [&](typename In::Value item) {
    if (count == n) return in.Fail(item, "more than " + std::to_string(n) + " numbers");
    const typename In::Step step(in, count);
    if (!ReadValue(in, item, element(count))) return false;
    ++count;
    return true;
  });
  if (walked == Walked::kWrongType) {
    return in.WrongType(v, "an array of " + std::to_string(n) + " numbers");
  }
  if (walked != Walked::kWhole) return false;
  if (count != n) {
    return in.FailAt(offset,
                     "expected " + std::to_string(n) + " numbers, found " + std::to_string(count));
  }
  return true;
}

template <class In>
bool ReadValue(In& in, typename In::Value v, vec3d& out) {
  return ReadNumbers(in, v, 3, [&out](std::size_t i) -> double& {
    return i == 0 ? out.x : i == 1 ? out.y : out.z;
  });
}

template <class In, std::size_t N>
bool ReadValue(In& in, typename In::Value v, std::array<double, N>& out) {
  return ReadNumbers(in, v, N, [&out](std::size_t i) -> double& { return out[i]; });
}

template <class In>
bool ReadValue(In& in, typename In::Value v, Record1& out);
template <class In, class Element>
bool ReadValue(In& in, typename In::Value v, std::vector<Element>& out);

// The members of one object, in any order, each once: targets holds their names and where
// their values go.
template <class... V>
class Members {
 public:
  static_assert(sizeof...(V) <= 32, "one bit per member");

  explicit Members(const std::tuple<Field<V>...>& targets)
      : m_targets(targets), m_names(NamesOf(std::index_sequence_for<V...>())) {}

  // One member, its name decoded.
  template <class In>
  bool Read(In& in, std::string_view name, typename In::Value v) {
    // The members come in the order they are written, as a rule: the one after the last is
    // compared first.
    std::size_t i = m_next;
    if (i >= kCount || name != m_names[i]) {
      for (i = 0; i < kCount && name != m_names[i]; ++i) {
      }
      if (i == kCount) return in.UnknownField(name, v);
    }
    const typename In::Step step(in, m_names[i]);
    if (m_seen & (std::uint32_t{1} << i)) return in.Fail(v, "duplicate field");
    m_seen |= std::uint32_t{1} << i;
    m_next = i + 1;
    return ReadAt(in, v, i, std::index_sequence_for<V...>());
  }

  // A member a minor version added: its target holds the default, and it may be missing.
  template <class T>
  void Default(const Since<T>& since) {
    Default(since, std::index_sequence_for<V...>());
  }

  // Whether every member that may not be missing was read; else the first missing one is the
  // fault, at offset.
  template <class In>
  bool Complete(In& in, std::size_t offset) const {
    constexpr std::uint32_t kAll =
        kCount == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << kCount) - 1;
    if ((m_seen | m_optional) == kAll) return true;
    std::size_t i = 0;
    while ((m_seen | m_optional) & (std::uint32_t{1} << i)) ++i;
    return in.FailAt(offset, "missing field \"" + std::string(m_names[i]) + "\"");
  }

 private:
  static constexpr std::size_t kCount = sizeof...(V);

  template <std::size_t... I>
  std::array<std::string_view, kCount> NamesOf(std::index_sequence<I...>) const {
    return {std::string_view(std::get<I>(m_targets).name)...};
  }

  template <class T, std::size_t... I>
  void Default(const Since<T>& since, std::index_sequence<I...>) {
    (DefaultAt<I>(since), ...);
  }
  template <std::size_t I, class T>
  void DefaultAt(const Since<T>& since) {
    if (since.name != m_names[I]) return;
    if constexpr (std::is_assignable_v<decltype(std::get<I>(m_targets).value), const T&>) {
      std::get<I>(m_targets).value = since.value;
    }
    m_optional |= std::uint32_t{1} << I;
  }

  template <class In, std::size_t... I>
  bool ReadAt(In& in, typename In::Value v, std::size_t i, std::index_sequence<I...>) {
    bool read = false;
    ((i == I ? void(read = ReadValue(in, v, std::get<I>(m_targets).value)) : void()), ...);
    return read;
  }

  std::tuple<Field<V>...> m_targets;
  std::array<std::string_view, kCount> m_names;
  std::uint32_t m_seen = 0;
  std::uint32_t m_optional = 0;
  std::size_t m_next = 0;
};

template <class In, class... V>
bool ReadObject(In& in, typename In::Value v, const std::tuple<Field<V>...>& targets) {
  const std::size_t offset = in.Offset(v);
  Members<V...> members(targets);
  const Walked walked = in.Members(v, [&](std::string_view name, typename In::Value value) {
    return members.Read(in, name, value);
  });
  if (walked == Walked::kWrongType) return in.WrongType(v, "an object");
  return walked == Walked::kWhole && members.Complete(in, offset);
}

template <class In>
bool ReadValue(In& in, typename In::Value v, Record1& out) {
  return ReadObject(in, v, Fields<Record1>::All(out));
}

// A list of record structs, such as the layers: at least one.
template <class In, class Element>
bool ReadValue(In& in, typename In::Value v, std::vector<Element>& out) {
  const std::size_t offset = in.Offset(v);
  const Walked walked = in.Array(v, [&](typename In::Value item) {
    const typename In::Step step(in, out.size());
    out.emplace_back();
    return ReadObject(in, item, Fields<Element>::All(out.back()));
  });
  if (walked == Walked::kWrongType) return in.WrongType(v, "an array of layers");
  if (walked != Walked::kWhole) return false;
  return !out.empty() || in.FailAt(offset, "expected at least one layer");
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
struct ValueOf<ListField<Element, List>> {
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

// The values of one record of kind K, read member by member, then built into a K; and the
// record's name, which only a document's records may hold.
template <class K>
class Builder {
 public:
  typedef decltype(Fields<K>::Stored(std::declval<const K&>())) Stored;
  typedef typename ValuesOf<Stored>::type Values;
  static constexpr std::size_t kCount = std::tuple_size<Values>::value;

  Builder() : m_members(Targets(std::make_index_sequence<kCount>())) {
    Defaults(std::tuple_cat(RecordAdded(), Added<K>()));
  }
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  template <class In>
  bool Read(In& in, std::string_view name, typename In::Value v) {
    if (name == "name" && !in.Names()) return in.UnknownField(name, v);
    return m_members.Read(in, name, v);
  }

  // Null when a member is missing.
  template <class In>
  std::unique_ptr<kvMaterial> Finish(In& in, std::size_t offset) {
    if (!m_members.Complete(in, offset)) return nullptr;
    return std::apply([](const auto&... values) { return Fields<K>::Build(values...); }, m_values);
  }

  // The name read; "" where the record has none.
  std::string& Name() { return m_name; }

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
    return std::make_tuple(Named(std::get<I>(Names()), std::get<I>(m_values))...,
                           Named("name", m_name));
  }

  // The members a minor version added: their defaults until they are read, and they may be
  // missing.
  template <class... T>
  void Defaults(const std::tuple<Since<T>...>& added) {
    Defaults(added, std::index_sequence_for<T...>());
  }
  template <class... T, std::size_t... I>
  void Defaults(const std::tuple<Since<T>...>& added, std::index_sequence<I...>) {
    (m_members.Default(std::get<I>(added)), ...);
  }

  Values m_values{};
  std::string m_name;
  typename MembersFor<decltype(std::tuple_cat(
      std::declval<Values>(), std::declval<std::tuple<std::string>>()))>::type m_members;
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
  return ((kind == KindName<K>::kRecord ? (builder.emplace<Builder<K>>(), true) : false) || ...);
}

// The member "kind" starts the builder of its kind.
template <class In>
bool StartKind(In& in, typename In::Value v, AnyBuilder& builder) {
  const typename In::Step step(in, "kind");
  std::string_view kind;
  if (in.String(v, kind) != Got::kValue) return in.WrongType(v, "a kind name (a string)");
  return StartBuilder(builder, kind, LibraryKinds()) ||
         in.Fail(v, "unknown kind " + Quoted(kind) + in.Newer());
}

// One record: its members in any order, "kind" among them, each once. Null when the record is
// not sound (DomIn).
template <class In>
std::unique_ptr<kvMaterial> ReadRecord(In& in, typename In::Value v, std::string& name) {
  const std::size_t offset = in.Offset(v);
  AnyBuilder builder;
  bool kindRead = false;
  const Walked walked = in.Record(
      v, [&](typename In::Value kind) { return StartKind(in, kind, builder); },
      [&](std::string_view name, typename In::Value value) {
        if (name == "kind") {
          const typename In::Step step(in, "kind");
          if (kindRead) return in.Fail(value, "duplicate field");
          kindRead = true;
          return true;
        }
        return std::visit(
            [&](auto& b) {
              if constexpr (std::is_same_v<std::decay_t<decltype(b)>, std::monostate>) {
                return false;
              } else {
                return b.Read(in, name, value);
              }
            },
            builder);
      });
  switch (walked) {
    case Walked::kWrongType:
      in.WrongType(v, "a record (an object)");
      return nullptr;
    case Walked::kNoKind:
      in.FailAt(offset, "missing field \"kind\"");
      return nullptr;
    case Walked::kStopped:
      return nullptr;
    case Walked::kWhole:
      break;
  }
  return std::visit(
      [&](auto& b) -> std::unique_ptr<kvMaterial> {
        if constexpr (std::is_same_v<std::decay_t<decltype(b)>, std::monostate>) {
          return nullptr;
        } else {
          std::unique_ptr<kvMaterial> material = b.Finish(in, offset);
          if (material) name.swap(b.Name());
          return material;
        }
      },
      builder);
}

// ---------------------------------------------------------------------------------------------
// Records and documents

#ifdef KVMATERIALS_CHECK_READERS
[[noreturn]] void Disagree(const char* buffer, std::size_t size, const char* what) {
  std::fprintf(stderr, "the two readers disagree (%s) on the record: %.*s\n", what,
               static_cast<int>(size), buffer);
  std::abort();
}
#endif

// The records of one read: each is parsed whole by the DOM parser and read quietly, and read
// again with OdIn when that fails.
class RecordReader {
 public:
  explicit RecordReader(OdIn& loud) : m_loud(loud) {}

  // The record at buffer[0 .. size), `allocated` bytes readable, lying at `shift`, and its
  // name.
  std::unique_ptr<kvMaterial> Read(const char* buffer, std::size_t size, std::size_t allocated,
                                   std::size_t shift, std::string& name) {
    dom::element parsed;
    const simdjson::error_code e = m_dom.parse(buffer, size, false).get(parsed);
    // A parser that ran out of memory is not used again: simdjson leaves it unsound.
    if (e == simdjson::MEMALLOC) throw std::bad_alloc();
    std::unique_ptr<kvMaterial> material;
    DomIn quiet(m_loud.Names());
    if (!e) {
      material = ReadRecord(quiet, parsed, name);
#ifndef KVMATERIALS_CHECK_READERS
      if (material) return material;
#endif
    }
#ifdef KVMATERIALS_CHECK_READERS
    std::unique_ptr<kvMaterial> loud;
    std::string loudName;
    try {
      loud = ReadRecord(m_loud, m_loud.Parse(buffer, size, allocated, shift), loudName);
    } catch (const kvMaterialRecordError&) {
      if (material) Disagree(buffer, size, "only the DOM reader reads it");
      throw;
    }
    if (!e && !material && !quiet.Deferred()) {
      Disagree(buffer, size, "only the On Demand reader reads it");
    }
    if (material && (!Identical(*material, *loud) || name != loudName)) {
      Disagree(buffer, size, "other values");
    }
    name.swap(loudName);
    return loud;
#else
    // A fault, or what the DOM parser refuses that a record may hold.
    return ReadRecord(m_loud, m_loud.Parse(buffer, size, allocated, shift), name);
#endif
  }

 private:
  OdIn& m_loud;
  dom::parser m_dom;
};

// The text around the records: a document's own members, and where each record begins and
// ends. The records themselves are parsed one at a time.
class Scanner {
 public:
  Scanner(OdIn& reader, const char* text, std::size_t size)
      : m_reader(reader), m_records(reader), m_begin(text), m_p(text), m_end(text + size) {}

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

  // Parses the record that starts here (an object) and reads it, and its name.
  std::unique_ptr<kvMaterial> Record(std::string& name) {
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
    return m_records.Read(buffer, size, allocated, offset, name);
  }

  void ExpectEnd(const char* what) {
    SkipSpace();
    if (m_p != m_end) Fail(std::string("bytes after the end of the ") + what);
  }

  [[noreturn]] void Fail(const std::string& what) const { m_reader.FailAt(Offset(), what); }

 private:
  void SkipSpace() {
    while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
  }

  void SkipObject() { SkipComposite('{', '}', "unterminated record"); }

  // Past the close that ends the object or array starting at m_p: opens and closes of its
  // kind are counted outside strings. The text is taken 16 bytes at a time, as a mask of the
  // bytes that matter ('"', '\\', open, close), whose bits are walked in order; the last
  // bytes, fewer than 16, from a copy padded with spaces.
  void SkipComposite(char open, char close, const char* unterminated) {
    const char* start = m_p;
    const std::size_t size = static_cast<std::size_t>(m_end - m_p);
    std::size_t depth = 0;
    bool inString = false;
    unsigned escaped = 0;  // 1 where the byte after a backslash opens the next block
    for (std::size_t at = 0; at < size; at += 16) {
      const char* block = start + at;
      unsigned mask;
      if (size - at >= 16) {
        mask = Bytes::Mask16(block, '"', '\\', open, close);
      } else {
        char tail[16];
        std::memset(tail, ' ', sizeof tail);
        std::memcpy(tail, block, size - at);
        mask = Bytes::Mask16(tail, '"', '\\', open, close);
      }
      mask &= ~escaped;
      escaped = 0;
      while (mask != 0) {
        const unsigned i = static_cast<unsigned>(__builtin_ctz(mask));
        mask &= mask - 1;
        const char c = block[i];
        if (inString) {
          if (c == '\\') {
            // The next byte is escaped, whatever it is.
            if (i == 15) {
              escaped = 1;
            } else {
              mask &= ~(2u << i);
            }
          } else if (c == '"') {
            inString = false;
          }
        } else if (c == '"') {
          inString = true;
        } else if (c == open) {
          ++depth;
        } else if (c == close && --depth == 0) {
          m_p = block + i + 1;
          return;
        }
      }
    }
    m_p = start;
    Fail(unterminated);
  }

  OdIn& m_reader;
  RecordReader m_records;
  const char* m_begin;
  const char* m_p;
  const char* m_end;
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

// The records of the array that starts where scan stands, and their names.
void ReadMaterials(Scanner& scan, Path& where, std::vector<std::unique_ptr<kvMaterial>>& materials,
                   kvMaterialNames& names) {
  scan.Expect('[');
  if (!scan.Next(']')) {
    std::string name;
    for (;;) {
      const PathStep item(where, materials.size());
      materials.push_back(scan.Record(name));
      if (!name.empty()) names.SetName(materials.size() - 1, name);
      if (scan.Next(']')) break;
      scan.Expect(',');
    }
  }
  scan.Expect(']');
}

std::vector<std::unique_ptr<kvMaterial>> ReadAll(const char* text, std::size_t size,
                                                 kvMaterialNames& names) {
  OdIn reader;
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
      const std::string message = "unknown member " + Quoted(name) + reader.Newer();
      if (!IsPlainName(name)) reader.FailAt(at, message);
      const PathStep unknown(where, name);
      reader.FailAt(at, message);
    }
    const PathStep step(where, known);
    bool& seen = known[0] == 'f' ? format : known[0] == 'v' ? version : haveMaterials;
    if (seen) reader.FailAt(at, "duplicate member");
    seen = true;
    const std::size_t offset = scan.Offset();
    if (known[0] == 'f') {
      if (!scan.Next('"') || scan.String() != kFormatName) {
        reader.FailAt(offset, std::string("not a document of the format \"") + kFormatName + "\"");
      }
    } else if (known[0] == 'v') {
      int major = 0;
      int minor = 0;
      if (!scan.Next('"') || !ParseVersion(scan.String(), major, minor)) {
        reader.FailAt(offset, "expected a version \"major.minor\"");
      }
      if (major > kVersionMajor) {
        reader.FailAt(offset, "version " + std::to_string(major) + "." + std::to_string(minor) +
                                  " is newer than this library reads (" +
                                  std::to_string(kVersionMajor) + ".x)");
      }
      if (major < kVersionMajor) {
        reader.FailAt(offset, "version " + std::to_string(major) + "." + std::to_string(minor) +
                                  " is not a version of this format");
      }
      reader.InDocument(minor);
    } else if (format && version) {
      ReadMaterials(scan, where, materials, names);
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
  if (missing != nullptr) reader.FailAt(start, std::string("missing member \"") + missing + "\"");
  scan.ExpectEnd("document");
  if (later != nullptr) {
    const PathStep step(where, "materials");
    scan.Seek(later);
    ReadMaterials(scan, where, materials, names);
  }
  return materials;
}

}  // namespace

std::unique_ptr<kvMaterial> ReadRecord(const char* text, std::size_t size) {
  OdIn reader;
  Scanner scan(reader, text, size);
  std::string name;  // a record of its own has none
  std::unique_ptr<kvMaterial> material = scan.Record(name);
  scan.ExpectEnd("record");
  return material;
}

std::vector<std::unique_ptr<kvMaterial>> ReadDocument(const char* text, std::size_t size,
                                                      kvMaterialNames* names) {
  kvMaterialNames read;
  std::vector<std::unique_ptr<kvMaterial>> materials = ReadAll(text, size, read);
  if (names != nullptr) *names = std::move(read);
  return materials;
}

}  // namespace Nelvar::Kivo::Materials::detail
