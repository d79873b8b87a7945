/*
 * Turns the texts of special doubles into values, and makes names and strings read from a record
 * fit for messages. The three functions share no state, so they can be called in any order. Quoted
 * walks its input once, each pass taking one byte or one whole UTF-8 character.
 */
#include "kvRecordFormat.h"

#include <simdjson.h>

#include <limits>

namespace Nelvar::Kivo::Materials::detail {

bool SpecialValue(std::string_view s, double& out) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (s == kNaNText) {
    out = kNaN;
  } else if (s == kNegativeNaNText) {
    out = -kNaN;
  } else if (s == kInfinityText) {
    out = kInf;
  } else if (s == kNegativeInfinityText) {
    out = -kInf;
  } else {
    return false;
  }
  return true;
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string Quoted(std::string_view s) {
  constexpr std::size_t kShown = 40;
  constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  std::size_t i = 0;
  while (i < s.size() && i < kShown) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // The lead byte gives the length to try. A stray continuation byte (0x80 to 0xbf) gets 1 and
      // is escaped alone.
      const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
      if (length > 1 && i + length <= s.size() && simdjson::validate_utf8(s.data() + i, length)) {
        // A character that would cross the limit is left out whole: after 39 ASCII bytes, a
        // two-byte character would end at 41, so the loop stops with i at 39 and the dots follow.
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

}  // namespace Nelvar::Kivo::Materials::detail
