/*
 * Appends text at a moving write position in a buffer sized once, at construction. The constructor
 * writes the prefix, each number then goes through BeginItem, conversion and EndItem, and Close
 * ends the text. Append checks no bounds, so the count given to the constructor must cover every
 * number written.
 */
#include "kvDescription.h"

#include <charconv>
#include <cstring>

namespace Nelvar::Kivo::Materials::detail {
namespace {

constexpr std::string_view kSeparator = ", ";

char* Append(char* pos, std::string_view text) {
  std::memcpy(pos, text.data(), text.size());
  return pos + text.size();
}

}  // namespace

DescriptionText::DescriptionText(std::string_view prefix, std::size_t numbers,
                                 Separators separators)
    : m_separators(separators) {
  // Room for the prefix, every number and separator, and ")".
  const std::size_t capacity = prefix.size() + numbers * kMaxItem + 1;
  char* begin = m_stack;
  // A 20-character prefix with 84 numbers needs 20 + 84 * 24 + 1 = 2037 and stays on the stack; 85
  // numbers need 2061 and go to m_heap.
  if (capacity > kStackSize) {
    m_heap.resize(capacity);
    begin = m_heap.data();
  }
  m_end = begin + capacity;
  m_pos = Append(begin, prefix);
}

void DescriptionText::BeginItem() {
  if (m_separators == kBetween && !m_first) m_pos = Append(m_pos, kSeparator);
  m_first = false;
}

void DescriptionText::EndItem() {
  // Two numbers end as "1, 2, )" here, but as "1, 2)" with kBetween.
  if (m_separators == kAfterEach) m_pos = Append(m_pos, kSeparator);
}

DescriptionText& DescriptionText::operator<<(double value) {
  BeginItem();
  // General notation with precision 6 writes the bytes of printf's "%.6g", which is what a
  // default stream writes.
  m_pos = std::to_chars(m_pos, m_end, value, std::chars_format::general, 6).ptr;
  EndItem();
  return *this;
}

DescriptionText& DescriptionText::operator<<(long value) {
  BeginItem();
  m_pos = std::to_chars(m_pos, m_end, value).ptr;
  EndItem();
  return *this;
}

DescriptionText& DescriptionText::operator<<(const vec3d& v) {
  return *this << v.x << v.y << v.z;
}

DescriptionText& DescriptionText::operator<<(const Terms& terms) {
  for (std::size_t i = 0; i < terms.count; ++i) *this << terms.values[i];
  return *this;
}

std::string DescriptionText::Close() {
  m_pos = Append(m_pos, ")");
  if (m_heap.empty()) return std::string(m_stack, m_pos);
  m_heap.resize(static_cast<std::size_t>(m_pos - m_heap.data()));
  // A member is not moved implicitly on return; without the move the text would be copied.
  return std::move(m_heap);
}

}  // namespace Nelvar::Kivo::Materials::detail
