#ifndef KVMATERIALS_SRC_DETAIL_KVCATALOGCELLS_H
#define KVMATERIALS_SRC_DETAIL_KVCATALOGCELLS_H

// The cells and keys of the catalog's index (kvMaterialCatalog.cpp). Internal to the library;
// docs/design/catalog.md tells why rounding cannot hide a held material.
//
// The first kKeyValues values a kind compares are its key values. Each lies in a cell, and a
// held material is filed under the hash of its kind and the cells of its key values. A
// candidate's key value has a neighbourhood: an interval of doubles that holds every value
// that can be equal to it. The cell is a monotone function of the value, so the cell of an
// equal held value lies between the cells of the neighbourhood's ends; when these are one cell
// or two neighbouring ones (a Span), the candidate probes the hash of every choice, and
// otherwise the index cannot help.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "kvProcessor.h"

namespace Nelvar::Kivo::Materials::detail::catalog {

// The number of key values: the first ones of a kind's list, all of them when it is shorter.
// With fewer, the spring and mass matrices whose leading terms are zero would share keys. A
// candidate probes at most 2^kKeyValues keys.
constexpr unsigned kKeyValues = 8;

constexpr std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9u;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBu;
  x ^= x >> 31;
  return x;
}

// One odd multiplier per position of a key value, then one per kind.
struct Multipliers {
  std::uint64_t of[kKeyValues + 16];
};

constexpr Multipliers MakeMultipliers() {
  Multipliers m{};
  for (unsigned i = 0; i < kKeyValues + 16; ++i) m.of[i] = Mix(0x9E3779B97F4A7C15u * (i + 1)) | 1;
  return m;
}

constexpr Multipliers kMultipliers = MakeMultipliers();

// A key is the sum of its cells, each times the multiplier of its position, and the kind's
// multiplier, so that the key of a value moved into another cell follows by one addition. The
// table is indexed by the mixed key.
inline std::uint64_t KindKey(unsigned kind) {
  return kMultipliers.of[kKeyValues + kind];
}

inline std::uint64_t Bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

static_assert(FLT_EVAL_METHOD == 0, "the cells round each operation to double");

// The cells a key value's neighbourhood touches: low alone, or low and high.
struct Span {
  std::uint64_t low;
  std::uint64_t high;
  // More than two cells, or none known: the index cannot find the equal values.
  bool many;
};

// The cells of one accuracy, for values compared by a - b < acc and b - a < acc. The cell of x
// is x / width + kOffset rounded to the nearest integer, width being 4096 accuracies (at least
// 1e-300, so that its inverse is finite). The offset keeps zero and small integers well inside
// a cell: the borders lie at (k - 0.3819660112501051) widths. Beyond 2^50 the quotient is its
// own cell: neighbouring doubles there lie hundreds of accuracies apart. Where the quotient
// overflows, the value is its own cell, so that large values under a tiny accuracy do not all
// share one. Up to the overflow, the map is monotone.
class AccuracyCells {
 public:
  static constexpr double kPerWidth = 4096.0;
  static constexpr double kOffset = 0.8819660112501051;

  explicit AccuracyCells(double accuracy = 1.0)
      : m_accuracy(accuracy), m_scale(1.0 / std::max(accuracy * kPerWidth, 1e-300)) {}

  // Whether cells can be used at this accuracy: it is above 0 and the width is finite.
  static bool Usable(double accuracy) { return accuracy > 0.0 && accuracy <= DBL_MAX / kPerWidth; }

  double Accuracy() const { return m_accuracy; }
  double Width() const { return 1.0 / m_scale; }
  // x / width + kOffset, and the integer nearest to a quotient below 2^50 in magnitude.
  double Quotient(double x) const { return x * m_scale + kOffset; }
  static double Nearest(double q) { return (q + kRound) - kRound; }

  // A NaN or an infinity is equal to nothing under an accuracy.
  static bool Comparable(double x) { return std::isfinite(x); }

  // The short way to the cells of a candidate's values x[0..count): when a value's quotient q
  // lies below 2^32 in magnitude and within 0.5 - 2^-11 of its nearest integer c, every value
  // equal to it has the cell c, so its neighbourhood need not be computed. An equal value's
  // quotient differs from q by less than acc / width <= 2^-12 (1 + 2^-51), plus the rounding
  // of the operations that compute the two, below 2^-18 there; and 0.5 - 2^-11 + 2^-12 +
  // 2^-18 < 0.5. An integer beyond 2^53 adds the rounding of the two to doubles, below 2^-53
  // (|h| + |x|) < 2^-19 widths, which still fits. Adds each cell times the multiplier of its
  // position to key, and returns whether every value takes the short way. Two values at a
  // time, with no branch.
  [[gnu::always_inline]] bool ShortKey(const double* x, unsigned count, std::uint64_t& key) const {
    const Pair scale = Pair::Splat(m_scale), offset = Pair::Splat(kOffset);
    const Pair round = Pair::Splat(kRound), limit = Pair::Splat(kShortLimit);
    const Pair margin = Pair::Splat(kShortMargin);
    Pair::Mask within = Pair::True();
    unsigned i = 0;
    for (; i + 2 <= count; i += 2) {
      const Pair q = Pair::Load(x + i) * scale + offset;
      const Pair c = (q + round) - round;
      within = within & (Abs(q) < limit) & (Abs(q - c) < margin);
      key += c.LowBits() * kMultipliers.of[i] + c.HighBits() * kMultipliers.of[i + 1];
    }
    bool all = within.All();
    if (i < count) {
      const double q = x[i] * m_scale + kOffset;
      const double c = (q + kRound) - kRound;
      all &= (std::fabs(q) < kShortLimit) & (std::fabs(q - c) < kShortMargin);
      key += Bits(c) * kMultipliers.of[i];
    }
    return all;
  }

  // The cell of a held value, finite.
  std::uint64_t Of(double x) const { return Bits(CellOf(x)); }
  std::uint64_t Of(long x) const { return Of(static_cast<double>(x)); }

  // The neighbourhood of a candidate's finite value: [fl(x - acc), fl(x + acc)]. A held h
  // with fl(h - x) < acc has h - x < acc exactly (rounding is monotone, acc is a double), so
  // h <= fl(x + acc); likewise h >= fl(x - acc).
  Span Around(double x) const { return SpanOf(x - m_accuracy, x + m_accuracy); }
  // An integer's neighbourhood is taken of the integer, not of its rounded double: the
  // integers [x - d, x + d], d the largest integer below acc, whose doubles rounding keeps in
  // order.
  Span Around(long x) const {
    long low = std::numeric_limits<long>::min(), high = std::numeric_limits<long>::max();
    if (m_accuracy <= 0x1p62) {
      const auto d = static_cast<long>(std::ceil(m_accuracy)) - 1;
      if (__builtin_sub_overflow(x, d, &low)) low = std::numeric_limits<long>::min();
      if (__builtin_add_overflow(x, d, &high)) high = std::numeric_limits<long>::max();
    }
    return SpanOf(static_cast<double>(low), static_cast<double>(high));
  }

 private:
  static constexpr double kTwo50 = 1125899906842624.0;
  static constexpr double kShortLimit = 4294967296.0;  // 2^32
  static constexpr double kShortMargin = 0.5 - 1.0 / 2048.0;
  // Added and taken away again, it rounds a double below 2^50 in magnitude to an integer.
  static constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52

  double CellOf(double x) const {
    const double q = x * m_scale + kOffset;
    if (std::fabs(q) < kTwo50) return (q + kRound) - kRound;
    return std::isinf(q) ? x : q;
  }

  // The cells of the doubles from low to high. A held value's cell is one of two when the
  // interval holds no more than two doubles, or when the cells of its ends are neighbouring
  // integers (the map is monotone there).
  Span SpanOf(double low, double high) const {
    const double lowCell = CellOf(low);
    const double highCell = CellOf(high);
    if (__builtin_expect(lowCell == highCell, 1)) return Span{Bits(lowCell), Bits(lowCell), false};
    const bool two = (highCell - lowCell == 1.0 && std::fabs(highCell) <= kTwo50) ||
                     std::nextafter(low, high) == high;
    return Span{Bits(lowCell), Bits(highCell), !two};
  }

  double m_accuracy;
  double m_scale;
};

// The cells of a tolerance (kvMaterialTolerance): x and y are equal when x == y or when
// |x - y| < max(absolute, relative * max(|x|, |y|)) holds for the exact values; integers and
// flags when identical. The neighbourhood of x holds every y within max(absolute, r |x|) of
// it, r = relative / (1 - relative) (which bounds both sides), widened so that no rounding of
// its computation narrows it. The cells are integers, a monotone map of the doubles:
// - within T = absolute / r of zero, absolute cells of 4096 absolutes, as AccuracyCells makes
//   them (T is moved to the middle of its cell, so that a neighbourhood that crosses it
//   touches the last absolute cell and the first relative one);
// - beyond, relative cells, whose borders lie on the bits of |x| from T on in steps of a power
//   of two of at least 4096 neighbourhoods' worth of doubles, numbered on from the absolute
//   ones outwards (the bits of a positive double grow with it).
// A relative part below 2^-53 never decides (two doubles lie at least 2^-53 max(|x|, |y|)
// apart), so then the absolute cells cover every value, as under an accuracy. Tolerances too
// coarse for cells (a relative part above 1/8, an absolute one above 1e280) are not Usable.
class ToleranceCells {
 public:
  ToleranceCells() = default;
  explicit ToleranceCells(double relative, double absolute)
      : m_relative(relative), m_absolute(absolute), m_linear(absolute) {
    m_usable = relative <= 0.125 && absolute <= 1e280;
    if (!m_usable || relative <= 0x1p-53) return;
    m_ratio = relative / (1.0 - relative) * (1.0 + 0x1p-50);
    // The bits of the doubles within one neighbourhood of a value beyond T, times 4096.
    const double doubles = (m_ratio * 0x1p53 + 2.0) * AccuracyCells::kPerWidth;
    m_shift = 0;
    while (m_shift < 62 && std::ldexp(1.0, static_cast<int>(m_shift)) < doubles) ++m_shift;
    if (absolute > 0.0) {
      const double middle = m_linear.Quotient(absolute / m_ratio);
      const double cell = m_linear.Nearest(middle);
      m_limit = std::max(0.0, (cell - AccuracyCells::kOffset) * m_linear.Width());
      m_high = static_cast<std::int64_t>(m_linear.Nearest(m_linear.Quotient(m_limit)));
      m_low = static_cast<std::int64_t>(m_linear.Nearest(m_linear.Quotient(-m_limit)));
    }
    m_limitBits = Bits(m_limit);
    // The short ways: up to where a neighbourhood cannot reach T, and from where it cannot
    // reach back to it; the doubles of a neighbourhood beyond T, with its widening.
    const double reach = std::max(absolute, m_ratio * m_limit) * (1.0 + 0x1p-40);
    m_absoluteShort = absolute > 0.0 ? m_limit - 2.0 * reach : -1.0;
    m_relativeShort =
        std::max(m_limit / (1.0 - 2.0 * m_ratio), absolute / m_ratio) * (1.0 + 0x1p-40);
    m_marginBits = static_cast<std::uint64_t>(m_ratio * 0x1p53 * (1.0 + 0x1p-40)) + 4;
  }

  bool Usable() const { return m_usable; }
  double Relative() const { return m_relative; }
  double Absolute() const { return m_absolute; }

  // A NaN is equal to nothing; an infinity is equal to itself.
  static bool Comparable(double x) { return !std::isnan(x); }

  std::uint64_t Of(double x) const {
    return m_ratio == 0.0 ? m_linear.Of(x) : static_cast<std::uint64_t>(CellOf(x));
  }
  // An integer's cell is that of its double, which the short way takes too: equal integers
  // are identical, and their one cell is their neighbourhood.
  std::uint64_t Of(long x) const { return Of(static_cast<double>(x)); }

  Span Around(long x) const { return Span{Of(x), Of(x), false}; }
  Span Around(double x) const {
    if (m_ratio == 0.0) return m_linear.Around(x);
    if (std::isinf(x)) return Span{Of(x), Of(x), false};
    const double magnitude = std::fabs(x);
    // Widened over the rounding of the product (relative, or below one subnormal step), then
    // over that of x -+ widened; a half of 0 is exact (every other double lies further off).
    const double half = std::max(m_absolute, m_ratio * magnitude) * (1.0 + 0x1p-50);
    const double widened =
        half * (1.0 + 0x1p-51) + magnitude * 0x1p-51 + (half > 0.0 ? 0x1p-1074 : 0.0);
    const std::int64_t low = CellOf(x - widened), high = CellOf(x + widened);
    return Span{static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(high), high - low > 1};
  }

  // The short way to the cells of a candidate's values x[0..count), as for an accuracy: a value
  // whose neighbourhood lies within its cell. In the absolute cells, a value whose
  // neighbourhood cannot reach T and whose quotient lies within 0.5 - 2^-11 of its cell's
  // integer (the neighbourhood is below 2^-12 widths, as an accuracy's); in the relative cells,
  // a value whose neighbourhood lies beyond T and whose bits lie more than a neighbourhood's
  // doubles inside its cell. Adds each cell times the multiplier of its position to key, and
  // returns whether every value takes the short way.
  bool ShortKey(const double* x, unsigned count, std::uint64_t& key) const {
    if (m_ratio == 0.0) return m_linear.ShortKey(x, count, key);
    bool all = true;
    for (unsigned i = 0; i < count; ++i) {
      std::uint64_t cell;
      all &= Within(x[i], cell);
      key += cell * kMultipliers.of[i];
    }
    return all;
  }

 private:
  // The short way for one value; cell is set either way.
  bool Within(double x, std::uint64_t& cell) const {
    const double magnitude = std::fabs(x);
    if (magnitude <= m_absoluteShort) {
      const double q = m_linear.Quotient(x);
      const double c = m_linear.Nearest(q);
      cell = static_cast<std::uint64_t>(static_cast<std::int64_t>(c));
      return std::fabs(q - c) < 0.5 - 1.0 / 2048.0;
    }
    if (magnitude > m_relativeShort) {
      const std::uint64_t bits = Bits(magnitude) - m_limitBits;
      const auto step = static_cast<std::int64_t>(bits >> m_shift);
      cell = static_cast<std::uint64_t>(x > 0.0 ? m_high + 1 + step : m_low - 1 - step);
      const std::uint64_t offset = bits & ((std::uint64_t{1} << m_shift) - 1);
      return offset >= m_marginBits && offset < (std::uint64_t{1} << m_shift) - m_marginBits;
    }
    cell = 0;
    return false;
  }

  std::int64_t CellOf(double x) const {
    const double magnitude = std::fabs(x);
    if (magnitude <= m_limit) {
      return m_absolute > 0.0 ? static_cast<std::int64_t>(m_linear.Nearest(m_linear.Quotient(x)))
                              : 0;
    }
    const auto step = static_cast<std::int64_t>((Bits(magnitude) - m_limitBits) >> m_shift);
    return x > 0.0 ? m_high + 1 + step : m_low - 1 - step;
  }

  double m_relative = 0.0;
  double m_absolute = 0.0;
  bool m_usable = false;
  AccuracyCells m_linear;
  // r, widened over its rounding; 0 where the relative part never decides.
  double m_ratio = 0.0;
  unsigned m_shift = 0;
  double m_limit = 0.0;  // T
  std::uint64_t m_limitBits = 0;
  // The absolute cells of T and -T.
  std::int64_t m_high = 0;
  std::int64_t m_low = 0;
  double m_absoluteShort = -1.0;
  double m_relativeShort = 0.0;
  std::uint64_t m_marginBits = 0;
};

// The key values of one material, in list order: a kind's values visited by KeyValueVisitor.
// Each is a double, or an integer where integerAt has its bit set (number holds its double).
// A material with a value its cells cannot compare (Cells::Comparable) is equal to nothing and
// has no key.
struct KeyValues {
  double number[kKeyValues];
  long integer[kKeyValues];
  unsigned count = 0;
  unsigned integerAt = 0;

  template <class Cells>
  bool ComparableBy(const Cells& cells) const {
    bool comparable = true;
    for (unsigned i = 0; i < count; ++i) comparable &= cells.Comparable(number[i]);
    return comparable;
  }
};

// Collects the first kKeyValues values a visit offers (kvFields.h: visit(name, value)).
// Inlined with the walk over a kind's list, so that the count folds to the kind's constant.
class KeyValueVisitor {
 public:
  explicit KeyValueVisitor(KeyValues& out) : m_out(out) {}

  [[gnu::always_inline]] bool operator()(const char* /*name*/, double v) {
    m_out.number[m_out.count++] = v;
    return m_out.count < kKeyValues;
  }
  [[gnu::always_inline]] bool operator()(const char* /*name*/, long v) {
    m_out.integer[m_out.count] = v;
    m_out.integerAt |= 1u << m_out.count;
    m_out.number[m_out.count++] = static_cast<double>(v);
    return m_out.count < kKeyValues;
  }

 private:
  KeyValues& m_out;
};

// The hash a held material with these key values is filed under. Requires:
// values.ComparableBy(cells).
template <class Cells>
std::uint64_t HeldHash(const KeyValues& values, const Cells& cells, unsigned kind) {
  std::uint64_t key = KindKey(kind);
  for (unsigned i = 0; i < values.count; ++i) {
    const std::uint64_t cell =
        (values.integerAt >> i) & 1u ? cells.Of(values.integer[i]) : cells.Of(values.number[i]);
    key += cell * kMultipliers.of[i];
  }
  return Mix(key);
}

// The keys a candidate with these key values probes: the key of the low cells of its values'
// spans and, for each value whose span has two cells, the change of the key that moves it to
// the high one. Inlined, so that a kind's count of key values folds.
class CandidateKeys {
 public:
  template <class Cells>
  [[gnu::always_inline]] CandidateKeys(const KeyValues& values, const Cells& cells, unsigned kind) {
    m_base = KindKey(kind);
    if (__builtin_expect(!cells.ShortKey(values.number, values.count, m_base), 0)) {
      Spans(values, cells, kind);
    }
  }

  // A value the cells cannot compare: the candidate is equal to nothing.
  bool None() const { return m_none; }
  // A value whose neighbourhood touches more than two cells: the keys do not cover it.
  bool Many() const { return m_many; }
  unsigned Count() const { return 1u << m_splits; }
  // Key number `subset` of Count(): the values whose bits are set take their high cells. Key
  // 0 is the one a clone of the candidate is filed under when Count() is 1.
  std::uint64_t Hash(std::uint32_t subset) const {
    std::uint64_t key = m_base;
    for (unsigned s = 0; s < m_splits; ++s) {
      if (subset & (1u << s)) key += m_deltas[s];
    }
    return Mix(key);
  }

 private:
  // The long way, for a candidate with a value near a border of its cell.
  template <class Cells>
  [[gnu::noinline]] void Spans(const KeyValues& values, const Cells& cells, unsigned kind) {
    if (!values.ComparableBy(cells)) {
      m_none = true;
      return;
    }
    std::uint64_t key = KindKey(kind);
    for (unsigned i = 0; i < values.count; ++i) {
      const Span span = (values.integerAt >> i) & 1u ? cells.Around(values.integer[i])
                                                     : cells.Around(values.number[i]);
      m_many |= span.many;
      key += span.low * kMultipliers.of[i];
      if (span.high != span.low) m_deltas[m_splits++] = (span.high - span.low) * kMultipliers.of[i];
    }
    m_base = key;
  }

  std::uint64_t m_base = 0;
  std::uint64_t m_deltas[kKeyValues] = {};
  unsigned m_splits = 0;
  bool m_none = false;
  bool m_many = false;
};

}  // namespace Nelvar::Kivo::Materials::detail::catalog

#endif  // KVMATERIALS_SRC_DETAIL_KVCATALOGCELLS_H
