#ifndef KVMATERIALS_SRC_DETAIL_KVRECORDFORMAT_H
#define KVMATERIALS_SRC_DETAIL_KVRECORDFORMAT_H

// What the reader and the writer of the material records share: the format's name and
// version, the range of its integers, the strings of the special values, and the paths and
// quoted strings of its messages. Internal to the library.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>

#include "kvFields.h"
#include "kvKinds.h"

namespace Nelvar::Kivo::Materials::detail {

constexpr char kFormatName[] = "kvMaterials";
constexpr int kVersionMajor = 1;

// The minor versions of the format, and what each added (a member with a default, or a kind):
//   0  the first version
//   1  "name": the name of a material in a document, "" (none) by default
// A kind's members added since are listed by its Fields<K>::Added() (kvFields.h).
constexpr int kNameSince = 1;

// The members a minor version added to every record of a document, beside those a kind
// added (Fields<K>::Added()).
inline std::tuple<Since<std::string>> RecordAdded() {
  return std::tuple<Since<std::string>>(Since<std::string>{kNameSince, "name", std::string()});
}

template <class... K>
constexpr int NewestAdded(KindList<K...>) {
  int newest = 0;
  ((newest = std::max(newest, NewestOf(Added<K>()))), ...);
  return newest;
}

// The newest minor version: the one this library reads and writes at most. A document is
// written with the oldest version that holds what it holds.
constexpr int kVersionMinor = std::max(kNameSince, NewestAdded(LibraryKinds()));

// The integers of a record: the signed 32-bit range of the kinds.
constexpr long kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr long kIntMax = std::numeric_limits<std::int32_t>::max();

inline bool InIntRange(long value) {
  return value >= kIntMin && value <= kIntMax;
}

// The strings that stand for the doubles JSON has no number for.
constexpr std::string_view kNaNText = "NaN";
constexpr std::string_view kNegativeNaNText = "-NaN";  // NaN with its sign bit set
constexpr std::string_view kInfinityText = "Infinity";
constexpr std::string_view kNegativeInfinityText = "-Infinity";

// The value a string stands for where a double is asked; false for any other string.
bool SpecialValue(std::string_view s, double& out);

// Whether a name read from a text may stand in a path as it is: ASCII letters, digits and
// '_', at most 32 of them. Any other name is shown only quoted, in the reason of a message,
// so that a path names where a value lies and nothing else.
bool IsPlainName(std::string_view name);

// A string from the text as it may stand in a message: in quotes, with quotes, backslashes
// and control characters escaped as JSON escapes them, bytes that are not UTF-8 as \xNN, and
// at most 40 bytes of it, a longer one followed by "...".
std::string Quoted(std::string_view s);

// Where in a record or document a value lies, for the messages: "materials[3].young". Names
// are held as views: each must outlive its step.
class Path {
 public:
  void Push(std::string_view name) { Step(name, 0); }
  void Push(std::size_t index) { Step(std::string_view(), index); }
  void Pop() { --m_depth; }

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

// A scoped step of a path.
class PathStep {
 public:
  template <class T>
  PathStep(Path& path, T step) : m_path(path) {
    m_path.Push(step);
  }
  PathStep(const PathStep&) = delete;
  PathStep& operator=(const PathStep&) = delete;
  ~PathStep() { m_path.Pop(); }

 private:
  Path& m_path;
};

}  // namespace Nelvar::Kivo::Materials::detail

#endif  // KVMATERIALS_SRC_DETAIL_KVRECORDFORMAT_H
