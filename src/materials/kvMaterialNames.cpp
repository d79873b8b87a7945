/*
 * Maps positions to names and names back to positions. The state is allocated by the first name
 * set, and a null m_state means that there are no names. Two rules hold between calls: names does
 * not end in an empty string, and positions has no empty set.
 */
#include "materials/kvMaterialNames.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Nelvar {
namespace Kivo {
namespace Materials {

// names[i] for every position up to the last with a name; each name with the positions that
// hold it, so that Find gives the first.
struct kvMaterialNames::State {
  std::vector<std::string> names;
  std::map<std::string, std::set<std::size_t>, std::less<>> positions;
};

const std::size_t kvMaterialNames::kNone;

kvMaterialNames::kvMaterialNames() : m_state(nullptr) {}

kvMaterialNames::kvMaterialNames(const kvMaterialNames& other)
    : m_state(other.m_state != nullptr ? new State(*other.m_state) : nullptr) {}

kvMaterialNames& kvMaterialNames::operator=(const kvMaterialNames& other) {
  if (this != &other) {
    // Copied before the old state is deleted, so a failed allocation leaves this object unchanged.
    State* copy = other.m_state != nullptr ? new State(*other.m_state) : nullptr;
    delete m_state;
    m_state = copy;
  }
  return *this;
}

kvMaterialNames::kvMaterialNames(kvMaterialNames&& other) noexcept : m_state(other.m_state) {
  other.m_state = nullptr;
}

kvMaterialNames& kvMaterialNames::operator=(kvMaterialNames&& other) noexcept {
  if (this != &other) {
    delete m_state;
    m_state = other.m_state;
    other.m_state = nullptr;
  }
  return *this;
}

kvMaterialNames::~kvMaterialNames() {
  delete m_state;
}

const std::string& kvMaterialNames::Name(std::size_t i) const {
  static const std::string kNoName;
  return m_state != nullptr && i < m_state->names.size() ? m_state->names[i] : kNoName;
}

// Naming only position 3 makes Size() 4; clearing that name brings it back to 0.
void kvMaterialNames::SetName(std::size_t i, const std::string& name) {
  // This also covers an empty name for a position past the end, so the clearing branch below can
  // index names[i] safely.
  if (name == Name(i)) return;
  if (m_state == nullptr) m_state = new State;
  std::vector<std::string>& names = m_state->names;
  auto& positions = m_state->positions;
  // The position of an old name is forgotten.
  const auto forget = [&positions](const std::string& old, std::size_t at) {
    if (old.empty()) return;
    const auto found = positions.find(old);
    found->second.erase(at);
    if (found->second.empty()) positions.erase(found);
  };
  // Whatever allocation fails, the names are as they were.
  try {
    if (name.empty()) {
      forget(names[i], i);
      names[i].clear();
    } else {
      // name may refer to a string inside names, which the resize can move, so the insertion uses
      // a copy.
      std::string copy(name);
      if (i >= names.size()) names.resize(i + 1);
      positions[copy].insert(i);
      // The swap cannot throw and leaves the old name in copy, ready to be forgotten.
      names[i].swap(copy);
      forget(copy, i);
    }
  } catch (...) {
    // A failed insert can leave a new, empty set behind, and Find would dereference its first
    // element.
    const auto found = positions.find(name);
    if (found != positions.end() && found->second.empty()) positions.erase(found);
    while (!names.empty() && names.back().empty()) names.pop_back();
    throw;
  }
  while (!names.empty() && names.back().empty()) names.pop_back();
}

std::size_t kvMaterialNames::Find(const std::string& name) const {
  if (m_state == nullptr || name.empty()) return kNone;
  const auto found = m_state->positions.find(name);
  // The set is ordered, so a name held at 4 and 1 gives 1.
  return found == m_state->positions.end() ? kNone : *found->second.begin();
}

std::size_t kvMaterialNames::Size() const {
  return m_state != nullptr ? m_state->names.size() : 0;
}

void kvMaterialNames::Clear() {
  delete m_state;
  m_state = nullptr;
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
