#include "materials/kvMaterialCatalog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "detail/kvComparison.h"
#include "detail/kvFields.h"
#include "materials/kvMaterialAnisotropic2d1order.h"
#include "materials/kvMaterialAnisotropic2d2order.h"
#include "materials/kvMaterialElastic.h"
#include "materials/kvMaterialGeneralSpring.h"
#include "materials/kvMaterialIsotropicShear.h"
#include "materials/kvMaterialMass.h"
#include "materials/kvMaterialSpringToGround.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(KVMATERIALS_NARROW_VECTORS)
#define KV_WIDE_VECTORS 1
#include <immintrin.h>
#endif

// How the index works. The first kKeyValues of the values a kind compares within the accuracy
// for every pair of its objects (its key values) are each put into a cell of width W =
// kCellsPerWidth * acc, and a held material of a kind is filed under the hash of its kind and its
// cells. A held material h that is equal to a candidate x has each key value within the accuracy of
// x's: fl(h - x) < acc implies h - x < acc exactly (rounding is monotone and acc is a double), so h
// lies between fl(x - acc) and fl(x + acc), and since the cell of a value is a monotone function of
// it, h's cell lies between the cells of those two bounds. A value whose bounds fall into two cells
// makes the candidate probe both, so rounding cannot hide a held material. Every material filed
// under a probed hash is then compared with the candidate, and that comparison alone decides:
// held == candidate, evaluated as the held kind's operator== evaluates it (detail::EqualValues)
// under the accuracy read at the call, without the virtual call and the type tests.

namespace Nelvar {
namespace Kivo {
namespace Materials {

const std::size_t kvMaterialCatalog::kNone;

namespace {

// The cell width in accuracies. Wide cells make a value near a cell border (which doubles the
// probes) rare, 2 in kCellsPerWidth per value; narrow cells keep materials that are not equal
// apart.
constexpr double kCellsPerWidth = 4096.0;
// An offset of the cells, so that zero and small integers lie well inside one: the borders
// between cells lie at (k - 0.3819660112501051) widths for integers k.
constexpr double kCellOffset = 0.8819660112501051;
// The number of key values: the first ones of a kind's equality list, all of them when it is
// shorter. Each costs a cell; with fewer, the spring and mass matrices whose leading terms are
// zero would share keys. A candidate probes at most 2^kKeyValues keys.
constexpr unsigned kKeyValues = 8;

constexpr std::uint32_t kEnd = 0xFFFFFFFFu;  // ends a chain, marks a free slot
constexpr std::size_t kMaxHeld = kEnd - 1;

// ---- cells and hashes -------------------------------------------------------------------

constexpr std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9u;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBu;
  x ^= x >> 31;
  return x;
}

// One odd multiplier per position of a key value, below 2^32 so that vector code can multiply
// by it in 32-bit halves, and one 64-bit value per kind after them.
struct Multipliers {
  alignas(32) std::uint64_t of[kKeyValues + 16];
};

constexpr Multipliers MakeMultipliers() {
  Multipliers m{};
  for (unsigned i = 0; i < kKeyValues + 16; ++i) {
    const std::uint64_t x = Mix(0x9E3779B97F4A7C15u * (i + 1));
    m.of[i] = (i < kKeyValues ? x >> 32 : x) | 1;
  }
  return m;
}

constexpr Multipliers kMultipliers = MakeMultipliers();

// A key is the sum of the bits of its cells, each times the multiplier of its position, and
// the kind's multiplier, so that the key of a value moved into the next cell follows by one
// addition. The table is indexed by the mixed key.
std::uint64_t KindKey(unsigned kind) {
  return kMultipliers.of[kKeyValues + kind];
}

constexpr double kTwo50 = 1125899906842624.0;
// Added and taken away again, it rounds a double below 2^50 in magnitude to an integer.
constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52
// The integer nearest to q, for |q| below 2^50.
inline double Nearest(double q) {
  return (q + kRound) - kRound;
}
static_assert(FLT_EVAL_METHOD == 0, "the cells round each operation to double");

std::uint64_t Bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// The cells of one accuracy: a map of the doubles to doubles, the cell of x being
// x / width + kCellOffset rounded to the nearest integer, width being kCellsPerWidth * accuracy
// (at least 1e-300, so that its inverse is finite). Beyond 2^50 the quotient is its own cell:
// neighbouring doubles there lie hundreds of accuracies apart, so fl(x - acc) and fl(x + acc)
// are x itself; where the quotient overflows, the value is its own cell, so that large values
// under a tiny accuracy do not all share one. The map is monotone up to the overflow.
class Cells {
 public:
  explicit Cells(double accuracy)
      : m_accuracy(accuracy), m_scale(1.0 / std::max(accuracy * kCellsPerWidth, 1e-300)) {}

  // Whether cells can be used at this accuracy: it is above 0 and the width is finite.
  static bool Usable(double accuracy) {
    return accuracy > 0.0 && accuracy <= DBL_MAX / kCellsPerWidth;
  }

  // The quotient before rounding.
  double Quotient(double x) const { return x * m_scale + kCellOffset; }
  double Of(double x) const {
    const double q = Quotient(x);
    if (std::fabs(q) < kTwo50) return Nearest(q);
    return std::isinf(q) ? x : q;
  }

  double Accuracy() const { return m_accuracy; }
  double Scale() const { return m_scale; }

 private:
  double m_accuracy;
  double m_scale;
};

// The floating-point environment the cells of an index are computed in: the rounding mode
// and, where the processor has them, the modes that flush subnormal numbers to zero. Cells
// are valid only in the environment they were computed in, and their bounds only when it
// rounds to nearest.
#ifdef __SSE2__
constexpr unsigned kEnvironmentBits = 0xE040;  // MXCSR: rounding, flush to zero, subnormals as 0
inline unsigned Environment() {
  return _mm_getcsr() & kEnvironmentBits;
}
inline bool RoundsToNearest(unsigned environment) {
  return (environment & 0x6000) == 0;
}
#else
inline unsigned Environment() {
  return static_cast<unsigned>(std::fegetround());
}
inline bool RoundsToNearest(unsigned environment) {
  return static_cast<int>(environment) == FE_TONEAREST;
}
#endif

// The short way to a candidate's cell. When x's quotient q lies below 2^32 in magnitude and
// within 0.5 - 2^-11 of its nearest integer c, every h with |h - x| < acc has Of(h) == c, so
// the neighbourhood touches c alone and the two bounds need not be computed: the quotients of
// h and x differ by less than acc / width <= (1 + 2^-51) / 4096 = 2^-12 (1 + 2^-51), plus
// the rounding of the four operations that compute them, below 4 * 2^-53 * (2^32 + 3) <
// 2^-18; and 0.5 - 2^-11 + 2^-12 + 2^-18 < 0.5. An integer key value beyond 2^53 adds the
// rounding of h and x to doubles, below 2^-53 (|h| + |x|) < 2^-19 widths there, which still
// fits. Every other value takes the long way, the two bounds.
constexpr double kShortLimit = 4294967296.0;  // 2^32
constexpr double kShortMargin = 0.5 - 1.0 / 2048.0;

// Whether a value whose quotient is q, with Nearest(q) == c, takes the short way. Without a
// branch, so that a loop over values needs none.
inline bool ShortWay(double q, double c) {
  return (std::fabs(q) < kShortLimit) & (std::fabs(q - c) < kShortMargin);
}

// ---- the keys of a material --------------------------------------------------------

// The key values of a material are the values its kind compares within the accuracy for
// every pair of its objects, taken from the kind's equality list (Visit below), at most
// kKeyValues. A material with a NaN or an infinity among them is equal to nothing and has
// no key.

// Copies the key values of a material, in list order, integers as doubles; and where asked,
// the integers themselves, whose doubles may be rounded. Inlined with the walk over the list,
// so that the count folds to the kind's constant and the hash of a kind is straight-line code.
class KeyValues {
 public:
  explicit KeyValues(double* out, long* integers = nullptr) : m_out(out), m_integers(integers) {}

  [[gnu::always_inline]] bool operator()(const char* /*name*/, double v) {
    m_out[m_count++] = v;
    return m_count < kKeyValues;
  }
  [[gnu::always_inline]] bool operator()(const char* name, long v) {
    if (m_integers != nullptr) {
      m_integers[m_count] = v;
      m_integerAt |= 1u << m_count;
    }
    return (*this)(name, static_cast<double>(v));
  }

  unsigned Count() const { return m_count; }
  // Bit i is set when key value i is an integer (when the integers were asked for).
  unsigned IntegerAt() const { return m_integerAt; }

 private:
  double* m_out;
  long* m_integers;
  unsigned m_count = 0;
  unsigned m_integerAt = 0;
};

// The hash of the key of a held material with these key values; false when one is not finite.
bool HeldHash(const double* values, unsigned count, const Cells& cells, unsigned kind,
              std::uint64_t& hash) {
  std::uint64_t key = KindKey(kind);
  for (unsigned i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
    key += Bits(cells.Of(values[i])) * kMultipliers.of[i];
  }
  hash = Mix(key);
  return true;
}

// The integers within the accuracy of x: [x - d, x + d], d the largest integer below acc,
// clamped to the range of long.
inline void IntegerNeighbourhood(long x, double acc, long& low, long& high) {
  if (!(acc <= 0x1p62)) {
    low = std::numeric_limits<long>::min();
    high = std::numeric_limits<long>::max();
    return;
  }
  const auto d = static_cast<long>(std::ceil(acc)) - 1;
  if (__builtin_sub_overflow(x, d, &low)) low = std::numeric_limits<long>::min();
  if (__builtin_add_overflow(x, d, &high)) high = std::numeric_limits<long>::max();
}

// The keys a candidate probes: the key of the lowest cells its values' neighbourhoods touch
// and, for each value whose neighbourhood touches a second cell too, the change of the key
// that moves it there. integers[i] holds key value i exactly where bit i of integerAt is set.
class CandidateKeys {
 public:
  CandidateKeys(const double* values, const long* integers, unsigned integerAt, unsigned count,
                const Cells& cells, unsigned kind)
      : m_deltas() {
    std::uint64_t key = KindKey(kind);
    for (unsigned i = 0; i < count; ++i) {
      const double q = cells.Quotient(values[i]);
      const double c = Nearest(q);
      if (__builtin_expect(ShortWay(q, c), 1)) {
        key += Bits(c) * kMultipliers.of[i];
      } else if (integerAt & (1u << i)) {
        // The neighbourhood is taken of the integer, not of its rounded double.
        long low, high;
        IntegerNeighbourhood(integers[i], cells.Accuracy(), low, high);
        key += Spanned(static_cast<double>(low), static_cast<double>(high), i, cells);
      } else if (std::isfinite(values[i])) {
        key += Spanned(values[i] - cells.Accuracy(), values[i] + cells.Accuracy(), i, cells);
      } else {
        m_finite = false;
        break;
      }
    }
    m_base = key;
  }

  bool Finite() const { return m_finite; }
  // A value whose neighbourhood spans more than two cells.
  bool TooMany() const { return m_tooMany; }
  unsigned Count() const { return 1u << m_splits; }
  // Key number `subset` of Count(): the values near a border whose bits are set move.
  std::uint64_t Hash(std::uint32_t subset) const {
    std::uint64_t key = m_base;
    for (unsigned s = 0; s < m_splits; ++s) {
      if (subset & (1u << s)) key += m_deltas[s];
    }
    return Mix(key);
  }

 private:
  // The term at position i of the key for the lowest cell of the doubles from low to high
  // (the neighbourhood of a key value: every equal held value lies in it); notes a second
  // cell. A held value's cell is then one of two when the neighbourhood holds no more than two
  // doubles, or when the cells of its ends are neighbouring integers (the map is monotone
  // there); otherwise it may be any of several, which are not followed here.
  [[gnu::noinline]] std::uint64_t Spanned(double low, double high, unsigned i, const Cells& cells) {
    const double lowCell = cells.Of(low);
    const double highCell = cells.Of(high);
    if (highCell != lowCell) {
      if (std::nextafter(low, high) == high ||
          (highCell - lowCell == 1.0 && std::fabs(highCell) <= kTwo50)) {
        m_deltas[m_splits++] = (Bits(highCell) - Bits(lowCell)) * kMultipliers.of[i];
      } else {
        m_tooMany = true;
      }
    }
    return Bits(lowCell) * kMultipliers.of[i];
  }

  std::uint64_t m_base = 0;
  std::uint64_t m_deltas[kKeyValues];
  unsigned m_splits = 0;
  bool m_finite = true;
  bool m_tooMany = false;
};

template <class K, class Keys>
[[gnu::always_inline]] inline void Visit(const K& m, Keys& keys) {
  detail::VisitEquality(m, keys);
}

// Later layers are compared only when both objects hold them, so only the first layer (every
// object holds one) gives keys.
template <class Keys>
[[gnu::always_inline]] inline void Visit(const kvMaterialAnisotropic2d2order& m, Keys& keys) {
  typedef detail::Fields<kvMaterialAnisotropic2d2order> F;
  detail::VisitValues(F::Head(m), keys) &&
      detail::VisitValues(F::LayerFields::Equality(m.Attributes().front()), keys) &&
      detail::VisitValues(detail::Fields<kvStandardMaterial>::Equality(m), keys);
}

// The first two cache lines of an object, which hold a material's vptr and leading values.
inline void PrefetchObject(const void* p) {
  __builtin_prefetch(p);
  __builtin_prefetch(static_cast<const char*>(p) + 64);
}

template <class... K>
constexpr std::size_t LargestOf(detail::KindList<K...>) {
  return std::max({sizeof(K)...});
}
// The size of the largest object of a library kind.
constexpr std::size_t kLargestKind = LargestOf(detail::LibraryKinds());

#if defined(__x86_64__) || defined(__i386__)
// The offset is the instruction's displacement, so that a line costs one instruction.
template <std::size_t Offset>
[[gnu::always_inline]] inline void PrefetchAt(std::uintptr_t at) {
  __asm__("prefetcht0 %c1(%0)" : : "r"(at), "i"(Offset));
}
// The lines of the kLargestKind bytes from at.
template <std::size_t... Line>
[[gnu::always_inline]] inline void PrefetchLines(std::uintptr_t at, std::index_sequence<Line...>) {
  (PrefetchAt<Line * 64>(at), ...);
  PrefetchAt<kLargestKind - 1>(at);
}
#endif

// The cache lines that an object of any library kind at p can lie on. A candidate's kind is
// known only once its first line is read; reading the lines beyond a smaller object in the
// same pass was measured to cost less than waiting for the lines of a larger one later. Those
// addresses may lie past the object, so they stay integers, handed to the processor's
// prefetch instruction: a pointer past an object's end would be undefined. Elsewhere, the
// first two lines.
inline void PrefetchCandidate(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
  PrefetchLines(reinterpret_cast<std::uintptr_t>(p),
                std::make_index_sequence<(kLargestKind + 63) / 64>());
#else
  PrefetchObject(p);
#endif
}

// ---- the hash table ---------------------------------------------------------------------

// Open addressing with linear probing. A slot holds the low 32 bits of a hash (which place it,
// too), the earliest held material filed under it and the index of the latest. The materials
// under it form a ring through the links, in insertion order, the latest linking back to the
// earliest, so that filing one more takes no walk. Two hashes that agree in those bits share a
// chain, which costs comparisons, never an answer.
class Table {
 public:
  struct Slot {
    std::uint32_t tag;
    std::uint32_t last;       // kEnd marks a free slot
    const kvMaterial* first;  // read without a detour
  };

  const Slot* Find(std::uint64_t hash) const {
    if (m_slots.empty()) return nullptr;
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t i = tag & m_mask;; i = (i + 1) & m_mask) {
      const Slot& s = m_slots[i];
      if (s.last == kEnd) return nullptr;
      if (s.tag == tag) return &s;
    }
  }

  // Hints for a lookup of hash soon: the slot where its chain would start, and the first
  // cache lines of the first material filed under it, wherever the probe finds its slot (the
  // slots are read, so the first should have been hinted before). Neither changes what a
  // lookup answers.
  void PrefetchSlot(std::uint64_t hash) const {
    if (!m_slots.empty()) __builtin_prefetch(&m_slots[static_cast<std::uint32_t>(hash) & m_mask]);
  }
  void PrefetchFirst(std::uint64_t hash) const {
    const Slot* s = Find(hash);
    if (s != nullptr) PrefetchObject(s->first);
  }

  // Files material index under hash, after the materials already there. Requires: room for
  // one more slot (Reserve).
  void Add(std::uint64_t hash, std::uint32_t index, const kvMaterial* material,
           std::vector<std::uint32_t>& next) {
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t i = tag & m_mask;; i = (i + 1) & m_mask) {
      Slot& s = m_slots[i];
      if (s.last == kEnd) {
        s = {tag, index, material};
        next[index] = index;
        ++m_used;
        return;
      }
      if (s.tag == tag) {
        next[index] = next[s.last];
        next[s.last] = index;
        s.last = index;
        return;
      }
    }
  }

  // Room for slots more hashes than now, at most 13 in 16 slots used: a slot, a pointer and a
  // link then take at most 64 bytes per held material, whatever the point of growth.
  void Reserve(std::size_t slots) {
    const std::size_t needed = m_used + slots;
    std::size_t capacity = m_slots.empty() ? 16 : m_slots.size();
    while (needed > capacity / 16 * 13) capacity *= 2;
    if (capacity == m_slots.size()) return;
    std::vector<Slot> old(capacity, Slot{0, kEnd, nullptr});
    old.swap(m_slots);
    m_mask = capacity - 1;
    for (const Slot& s : old) {
      if (s.last == kEnd) continue;
      std::size_t i = s.tag & m_mask;
      while (m_slots[i].last != kEnd) i = (i + 1) & m_mask;
      m_slots[i] = s;
    }
  }

  void Clear() {
    for (Slot& s : m_slots) s.last = kEnd;
    m_used = 0;
  }

 private:
  std::vector<Slot> m_slots;
  std::size_t m_mask = 0;
  std::size_t m_used = 0;
};

// Grows v geometrically, so that a push_back cannot throw.
template <class V>
void RoomForOneMore(V& v) {
  if (v.size() == v.capacity()) v.reserve(v.size() < 8 ? 8 : v.size() * 2);
}

// ---- the held materials ------------------------------------------------------------

// The held materials and the chains of the table over them.
typedef std::vector<std::unique_ptr<kvMaterial>> Held;

// The index of the held materials at one accuracy: their cells, the hash table over them and
// the links of its chains.
struct Index {
  explicit Index(const Held& materials) : held(materials) {}

  const Held& held;
  // The accuracy and the environment it was built for; builtFor is NaN when it is out of date.
  double builtFor = std::numeric_limits<double>::quiet_NaN();
  unsigned builtIn = 0;
  // The cells of builtFor.
  Cells cells{1.0};
  Table table;
  // The next held material under the same hash, in the rings of the table; kEnd where a material is
  // not filed.
  std::vector<std::uint32_t> next;

  // Whether Find can search it at this accuracy in this environment (which rounds to
  // nearest).
  bool UpToDate(double accuracy, unsigned environment) const {
    return !Cells::Usable(accuracy) || (builtFor == accuracy && builtIn == environment);
  }

  // Files held material i, of library kind `kind`, in the cells of the table.
  void File(std::uint32_t i, unsigned kind);

  // Files every held material of a library kind in the cells of this accuracy, in this
  // environment.
  void Rebuild(double accuracy, unsigned environment);
};

template <class K>
[[gnu::always_inline]] inline unsigned KeyValuesIn(const K& m, double* out) {
  KeyValues keys(out);
  Visit(m, keys);
  return keys.Count();
}

template <class K>
unsigned KeyValuesOf(const kvMaterial& m, double* out) {
  return KeyValuesIn(static_cast<const K&>(m), out);
}

// The hash of a candidate whose key values all take the short way to their cells (see
// CandidateKeys), and whether they all do.
[[gnu::always_inline]] inline bool ShortKeyHash(const double* values, unsigned count,
                                                const Cells& cells, unsigned kind,
                                                std::uint64_t& hash) {
  std::uint64_t sum = KindKey(kind);
  bool all = true;
  unsigned i = 0;
#ifdef __SSE2__
  // Two values at a time, by the operations of Cells::Quotient, Nearest and ShortWay.
  const __m128d scale = _mm_set1_pd(cells.Scale());
  const __m128d offset = _mm_set1_pd(kCellOffset);
  const __m128d round = _mm_set1_pd(kRound);
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m128d limit = _mm_set1_pd(kShortLimit);
  const __m128d margin = _mm_set1_pd(kShortMargin);
  __m128d shortWay = _mm_castsi128_pd(_mm_set1_epi32(-1));
  for (; i + 2 <= count; i += 2) {
    const __m128d q = _mm_add_pd(_mm_mul_pd(_mm_set_pd(values[i + 1], values[i]), scale), offset);
    const __m128d c = _mm_sub_pd(_mm_add_pd(q, round), round);
    shortWay = _mm_and_pd(
        shortWay, _mm_and_pd(_mm_cmplt_pd(_mm_and_pd(q, magnitude), limit),
                             _mm_cmplt_pd(_mm_and_pd(_mm_sub_pd(q, c), magnitude), margin)));
    sum += Bits(_mm_cvtsd_f64(c)) * kMultipliers.of[i] +
           Bits(_mm_cvtsd_f64(_mm_unpackhi_pd(c, c))) * kMultipliers.of[i + 1];
  }
  all = _mm_movemask_pd(shortWay) == 3;
#endif
  for (; i < count; ++i) {
    const double q = cells.Quotient(values[i]);
    const double c = Nearest(q);
    all &= ShortWay(q, c);
    sum += Bits(c) * kMultipliers.of[i];
  }
  hash = Mix(sum);
  return all;
}

#ifdef KV_WIDE_VECTORS
// Whether the processor and the system run AVX2. Read during the library's static
// initialisation; a call before it reads false and takes the narrow path.
const bool kWideIntegers = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

// ShortKeyHash four values at a time, for a count known where it is inlined. The same
// operations on the same values give the same hash: the cells by the operations of
// Cells::Quotient, Nearest and ShortWay, and each cell's bits times its multiplier (below 2^32)
// as the sum of the products of its two 32-bit halves.
[[gnu::target("avx2"), gnu::always_inline]] inline bool ShortKeyHashWide(
    const double* values, unsigned count, const Cells& cells, unsigned kind, std::uint64_t& hash) {
  const __m256d scale = _mm256_set1_pd(cells.Scale());
  const __m256d offset = _mm256_set1_pd(kCellOffset);
  const __m256d round = _mm256_set1_pd(kRound);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m256d limit = _mm256_set1_pd(kShortLimit);
  const __m256d margin = _mm256_set1_pd(kShortMargin);
  __m256d shortWay = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  __m256i sum = _mm256_setzero_si256();
  static_assert(kKeyValues <= 8, "two steps of four cover the key values");
#pragma GCC unroll 2
  for (unsigned i = 0; i < count; i += 4) {
    // Lanes past count hold 0, a value on the short way, and their multiplier is 0.
    const __m256d x =
        _mm256_set_pd(i + 3 < count ? values[i + 3] : 0.0, i + 2 < count ? values[i + 2] : 0.0,
                      i + 1 < count ? values[i + 1] : 0.0, values[i]);
    const __m256i lanes = _mm256_set_epi64x(i + 3 < count ? -1 : 0, i + 2 < count ? -1 : 0,
                                            i + 1 < count ? -1 : 0, -1);
    const __m256d q = _mm256_add_pd(_mm256_mul_pd(x, scale), offset);
    const __m256d c = _mm256_sub_pd(_mm256_add_pd(q, round), round);
    shortWay = _mm256_and_pd(
        shortWay, _mm256_and_pd(_mm256_cmp_pd(_mm256_and_pd(q, magnitude), limit, _CMP_LT_OQ),
                                _mm256_cmp_pd(_mm256_and_pd(_mm256_sub_pd(q, c), magnitude), margin,
                                              _CMP_LT_OQ)));
    const __m256i bits = _mm256_castpd_si256(c);
    const __m256i multiplier = _mm256_and_si256(
        _mm256_load_si256(reinterpret_cast<const __m256i*>(kMultipliers.of + i)), lanes);
    const __m256i low = _mm256_mul_epu32(bits, multiplier);
    const __m256i high = _mm256_mul_epu32(_mm256_srli_epi64(bits, 32), multiplier);
    sum = _mm256_add_epi64(sum, _mm256_add_epi64(low, _mm256_slli_epi64(high, 32)));
  }
  const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
  const auto total = static_cast<std::uint64_t>(
      _mm_cvtsi128_si64(_mm_add_epi64(half, _mm_unpackhi_epi64(half, half))));
  hash = Mix(KindKey(kind) + total);
  return _mm256_movemask_pd(shortWay) == 15;
}

// ShortHash where the processor runs AVX2, inlined into code compiled for it.
template <class K>
[[gnu::target("avx2"), gnu::always_inline]] inline bool ShortHashWide(const Cells& cells,
                                                                      unsigned kind,
                                                                      const kvMaterial& candidate,
                                                                      std::uint64_t& hash) {
  double values[kKeyValues];
  const unsigned count = KeyValuesIn(static_cast<const K&>(candidate), values);
  return ShortKeyHashWide(values, count, cells, kind, hash);
}

// ShortHashWide for callers compiled without AVX2.
template <class K>
[[gnu::target("avx2")]] bool ShortHashWideCall(const Cells& cells, unsigned kind,
                                               const kvMaterial& candidate, std::uint64_t& hash) {
  return ShortHashWide<K>(cells, kind, candidate, hash);
}
#endif

// Whether a candidate of kind K (position `kind`) takes the short way, with its hash.
template <class K>
bool ShortHash(const Cells& cells, unsigned kind, const kvMaterial& candidate,
               std::uint64_t& hash) {
#ifdef KV_WIDE_VECTORS
  if (kWideIntegers) return ShortHashWideCall<K>(cells, kind, candidate, hash);
#endif
  double values[kKeyValues];
  const unsigned count = KeyValuesIn(static_cast<const K&>(candidate), values);
  return ShortKeyHash(values, count, cells, kind, hash);
}

// The hash a candidate of library kind `kind` and its clone are filed under; kind kKindCount
// (below) until it is known.
struct Filing {
  std::uint64_t hash;
  unsigned kind;
};

// The earliest held material filed under hash that comes before `before` and is equal to m;
// `before` when there is none. A held material of kind K is asked as its operator== asks, by
// detail::EqualValues; one of another library kind is never equal to a K.
template <class K>
[[gnu::always_inline]] inline std::size_t Chain(const Index& index, std::uint64_t hash, const K& m,
                                                std::size_t before,
                                                const detail::Accuracy& accuracy) {
  const Table::Slot* slot = index.table.Find(hash);
  if (slot == nullptr) return before;
  const std::uint32_t last = slot->last;
  std::uint32_t i = index.next[last];
  const kvMaterial* h = slot->first;
  for (;;) {
    if (i >= before) return before;
    if (detail::IsExactly<K>(*h) && detail::EqualValues(static_cast<const K&>(*h), m, accuracy)) {
      return i;
    }
    if (i == last) return before;
    i = index.next[i];
    h = index.held[i].get();
  }
}

// Lowers found to the earliest held material the index finds equal to a candidate whose values
// are those of `as`, a K at position `kind` of kKinds (below): the candidate itself, or a host
// object as the held objects of kind K compare it. False when the candidate has too many keys.
// The accuracy is the one the cells were made for. When filing is not null and the candidate's
// key values all take the short way, stores its one hash there: a clone of it has that hash.
template <class K>
bool ProbeAs(const Index& index, unsigned kind, const kvMaterial& as, std::size_t& found,
             Filing* filing) {
  const Cells& cells = index.cells;
  const K& m = static_cast<const K&>(as);
  const detail::Accuracy accuracy{cells.Accuracy()};
  std::uint64_t hash;
  if (__builtin_expect(ShortHash<K>(cells, kind, m, hash), 1)) {
    if (filing != nullptr) *filing = Filing{hash, kind};
    found = Chain(index, hash, m, found, accuracy);
    return true;
  }
  double values[kKeyValues];
  long integers[kKeyValues];
  KeyValues walk(values, integers);
  Visit(m, walk);
  const CandidateKeys keys(values, integers, walk.IntegerAt(), walk.Count(), cells, kind);
  if (!keys.Finite()) return true;
  if (keys.TooMany()) return false;
  for (std::uint32_t subset = 0; subset < keys.Count(); ++subset) {
    found = Chain(index, keys.Hash(subset), m, found, accuracy);
  }
  return true;
}

// The chain of a hash that ShortHash computed ahead, for a lookup in two steps. Out of line,
// so that each step of InsertAll (below) is a short function that calls it.
template <class K>
[[gnu::noinline]] std::size_t ChainOf(const Index& index, std::uint64_t hash,
                                      const kvMaterial& candidate, std::size_t before) {
  return Chain(index, hash, static_cast<const K&>(candidate), before,
               detail::Accuracy{index.cells.Accuracy()});
}

template <class K>
const kvMaterial* DerivedAs(const kvMaterial& m) {
  return detail::DerivedFromKind<K>(m);
}

struct Kind {
  // Copies the key values of a material of this kind or of a class derived from it to out
  // (room for kKeyValues) and returns their count.
  unsigned (*keyValues)(const kvMaterial&, double* out);
  // The material as this kind when its class is a host class derived from it, else null.
  const kvMaterial* (*asDerived)(const kvMaterial&);
  // ProbeAs of this kind.
  bool (*probe)(const Index&, unsigned, const kvMaterial&, std::size_t&, Filing*);
};

template <class K>
constexpr Kind KindOf() {
  return {KeyValuesOf<K>, DerivedAs<K>, ProbeAs<K>};
}

template <class... K>
constexpr unsigned CountOf(detail::KindList<K...>) {
  return sizeof...(K);
}
template <class... K>
constexpr std::array<Kind, sizeof...(K)> KindsOf(detail::KindList<K...>) {
  return {{KindOf<K>()...}};
}

constexpr unsigned kKindCount = CountOf(detail::LibraryKinds());
// The library's kinds, in the kind order.
const std::array<Kind, kKindCount> kKinds = KindsOf(detail::LibraryKinds());

template <unsigned N, class List>
struct KindAtOf;
template <unsigned N, class... K>
struct KindAtOf<N, detail::KindList<K...>> {
  typedef typename std::tuple_element<N, std::tuple<K...>>::type type;
};
// The kind at position N of kKinds.
template <unsigned N>
using KindAt = typename KindAtOf<N, detail::LibraryKinds>::type;

// The types of kKinds, then null up to an even count, for comparisons two at a time.
constexpr unsigned kKindTypeCount = (kKindCount + 1) / 2 * 2;
struct KindTypes {
  alignas(16) const std::type_info* of[kKindTypeCount];
};
template <class... K>
constexpr KindTypes TypesOf(detail::KindList<K...>) {
  return {{&typeid(K)...}};
}
constexpr KindTypes kKindTypes = TypesOf(detail::LibraryKinds());

// The position of the material's actual class in kKinds, or kKindCount for a host class.
// Without a branch on the kind, which would be mispredicted for mixed materials (see StepOf):
// every kind is compared.
#if defined(__SSE2__) && defined(__x86_64__)
static_assert(kKindCount < 16, "a bit pair per kind in KindIndex");

unsigned KindIndex(const kvMaterial& m) {
  const __m128i type =
      _mm_set1_epi64x(static_cast<long long>(reinterpret_cast<std::uintptr_t>(&typeid(m))));
  // SSE2 compares 32-bit lanes: bits 2k and 2k + 1 say that the low and the high half of kind
  // k's type address match.
  unsigned halves = 0;
  for (unsigned k = 0; k < kKindTypeCount; k += 2) {
    const __m128i kinds = _mm_load_si128(reinterpret_cast<const __m128i*>(kKindTypes.of + k));
    halves |= static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(type, kinds))))
              << (2 * k);
  }
  const unsigned found = (halves & (halves >> 1) & 0x55555555u) | (1u << (2 * kKindCount));
  return static_cast<unsigned>(__builtin_ctz(found)) / 2;
}
#else
unsigned KindIndex(const kvMaterial& m) {
  const std::type_info* type = &typeid(m);
  unsigned found = 1u << kKindCount;
  for (unsigned k = 0; k < kKindCount; ++k) {
    found |= static_cast<unsigned>(kKindTypes.of[k] == type) << k;
  }
  return static_cast<unsigned>(__builtin_ctz(found));
}
#endif

// A material ahead in InsertAll: its position in kKinds (kKindCount for a host class, or for
// every material when the accuracy suits no cells), whether it takes the short way, and its
// hash when it does.
struct Ahead {
  std::uint64_t hash;
  unsigned kind;
  bool shortWay;
};

// One step of InsertAll: the hash of material `next`, of kind A (kKindCount: none), is
// computed and its slot read in, and the chain of the hash of material `now`, of kind B
// (kKindCount: none; gives kNone), is searched. The kinds of mixed materials follow no
// pattern, so a call or a branch on a kind is mispredicted. A step is one such call for two
// kinds, and InsertAll knows both kinds a few materials before it calls the step, so that the
// misprediction is found as soon as the call is made, not once a kind just read in is tested
// (measured: docs/catalog.md).
typedef std::size_t (*Step)(const Index& index, const kvMaterial& next, Ahead& ahead,
                            const kvMaterial& now, std::uint64_t hash);

// The chain half of a step.
template <unsigned B>
[[gnu::always_inline]] inline std::size_t ChainNow(const Index& index, const kvMaterial& now,
                                                   std::uint64_t hash) {
  if constexpr (B < kKindCount) {
    return ChainOf<KindAt<B>>(index, hash, now, kvMaterialCatalog::kNone);
  } else {
    return kvMaterialCatalog::kNone;
  }
}

template <unsigned A, unsigned B>
std::size_t StepOf(const Index& index, const kvMaterial& next, Ahead& ahead, const kvMaterial& now,
                   std::uint64_t hash) {
  if constexpr (A < kKindCount) {
    ahead.shortWay = ShortHash<KindAt<A>>(index.cells, A, next, ahead.hash);
    if (ahead.shortWay) index.table.PrefetchSlot(ahead.hash);
  }
  return ChainNow<B>(index, now, hash);
}

// Where StepOf<next, now> lies in kSteps.
constexpr std::size_t StepIndex(unsigned next, unsigned now) {
  return std::size_t{next} * (kKindCount + 1) + now;
}
constexpr std::size_t kStepCount = StepIndex(kKindCount + 1, 0);
typedef std::array<Step, kStepCount> Steps;

template <std::size_t... P>
constexpr Steps StepsOf(std::index_sequence<P...>) {
  return {{&StepOf<P / (kKindCount + 1), P % (kKindCount + 1)>...}};
}
constexpr Steps kSteps = StepsOf(std::make_index_sequence<kStepCount>());

#ifdef KV_WIDE_VECTORS
// StepOf where the processor runs AVX2, with ShortHashWide inlined.
template <unsigned A, unsigned B>
[[gnu::target("avx2")]] std::size_t WideStepOf(const Index& index, const kvMaterial& next,
                                               Ahead& ahead, const kvMaterial& now,
                                               std::uint64_t hash) {
  if constexpr (A < kKindCount) {
    ahead.shortWay = ShortHashWide<KindAt<A>>(index.cells, A, next, ahead.hash);
    if (ahead.shortWay) index.table.PrefetchSlot(ahead.hash);
  }
  return ChainNow<B>(index, now, hash);
}

template <std::size_t... P>
constexpr Steps WideStepsOf(std::index_sequence<P...>) {
  return {{&WideStepOf<P / (kKindCount + 1), P % (kKindCount + 1)>...}};
}
constexpr Steps kWideSteps = WideStepsOf(std::make_index_sequence<kStepCount>());
#endif

// The steps for this processor.
const Step* StepsHere() {
#ifdef KV_WIDE_VECTORS
  if (kWideIntegers) return kWideSteps.data();
#endif
  return kSteps.data();
}

void Index::File(std::uint32_t i, unsigned kind) {
  double values[kKeyValues];
  const unsigned count = kKinds[kind].keyValues(*held[i], values);
  std::uint64_t hash;
  if (HeldHash(values, count, cells, kind, hash)) table.Add(hash, i, held[i].get(), next);
}

void Index::Rebuild(double accuracy, unsigned environment) {
  builtFor = std::numeric_limits<double>::quiet_NaN();  // until it is complete
  builtIn = environment;
  cells = Cells(accuracy);
  table.Clear();
  table.Reserve(held.size());
  next.assign(held.size(), kEnd);
  for (std::size_t i = 0; i < held.size(); ++i) {
    const unsigned kind = KindIndex(*held[i]);
    if (kind < kKindCount) File(static_cast<std::uint32_t>(i), kind);
  }
  builtFor = accuracy;
}

}  // namespace

// ---- the catalog ------------------------------------------------------------------------

struct kvMaterialCatalog::State {
  State() : current(nullptr) {
    indexes[0].reset(new Index(held));
    current.store(indexes[0].get(), std::memory_order_relaxed);
  }

  Held held;
  // The held objects of host classes, ascending.
  std::vector<std::uint32_t> hosts;
  // The index in use and at most one other. Finds never change an index that other finds may
  // be searching: a find that meets an index built for another accuracy or environment puts
  // the other one in use when it fits, or builds it when there is none, and otherwise scans.
  // The one not in use is dropped by the next call with exclusive access (Insert, InsertAll,
  // Reserve), so that two indexes at most are ever held.
  std::unique_ptr<Index> indexes[2];
  std::atomic<Index*> current;
  // Taken by the finds that change the index in use.
  std::mutex building;

  // The index in use, for a call with exclusive access, which may change it; the other one is
  // dropped.
  Index& Own() {
    Index* in = current.load(std::memory_order_relaxed);
    for (std::unique_ptr<Index>& index : indexes) {
      if (index.get() != in) index.reset();
    }
    return *in;
  }

  // For a call with exclusive access: the index in use, up to date at this accuracy in this
  // environment; null when the environment does not round to nearest (the call then scans).
  Index* Prepare(double accuracy, unsigned environment) {
    Index& index = Own();
    if (!RoundsToNearest(environment)) return nullptr;
    if (!index.UpToDate(accuracy, environment)) index.Rebuild(accuracy, environment);
    return &index;
  }

  // For a find: an index up to date at this accuracy in this environment (which rounds to
  // nearest), or null when it would take a third index.
  const Index* UpToDate(double accuracy, unsigned environment) {
    Index* index = current.load(std::memory_order_acquire);
    if (index->UpToDate(accuracy, environment)) return index;
    const std::lock_guard<std::mutex> guard(building);
    index = current.load(std::memory_order_relaxed);
    if (index->UpToDate(accuracy, environment)) return index;
    std::unique_ptr<Index>& other = indexes[0].get() == index ? indexes[1] : indexes[0];
    if (other == nullptr) {
      std::unique_ptr<Index> fresh(new Index(held));
      fresh->Rebuild(accuracy, environment);
      other = std::move(fresh);
    } else if (!other->UpToDate(accuracy, environment)) {
      return nullptr;
    }
    current.store(other.get(), std::memory_order_release);
    return other.get();
  }

  // Lowers found to the earliest held object of a host class equal to m.
  std::size_t AskHosts(const kvMaterial& m, std::size_t found) const {
    for (std::uint32_t i : hosts) {
      if (i >= found) break;
      if (*held[i] == m) return i;
    }
    return found;
  }

  // Stores a clone of m, which no held material equals, and returns its index. index is the
  // one in use, up to date at this accuracy, or null when the call scans: the clone is then
  // filed at the next call that uses the index. filing names m's hash where it is known.
  std::size_t Store(Index* index, const kvMaterial& m, double accuracy, const Filing& filing);

  // The earliest held material equal to m, comparing with every one.
  std::size_t Scan(const kvMaterial& m) const {
    for (std::size_t i = 0; i < held.size(); ++i) {
      if (*held[i] == m) return i;
    }
    return kNone;
  }

  // Find, under the accuracy read at the call, with an index up to date for it; by the scan
  // when there is none. Stores in filing, when not null, the hash of a candidate of a library
  // kind on the short way.
  std::size_t Find(const Index* index, const kvMaterial& m, double accuracy,
                   Filing* filing = nullptr) const {
    if (index == nullptr) return Scan(m);
    std::size_t found = kNone;
    if (Cells::Usable(accuracy)) {
      const unsigned own = KindIndex(m);
      if (own < kKindCount) {
        if (!kKinds[own].probe(*index, own, m, found, filing)) return Scan(m);
      } else {
        // A held object of kind k compares a host class derived from k by k's values.
        for (unsigned k = 0; k < kKindCount; ++k) {
          const kvMaterial* as = kKinds[k].asDerived(m);
          if (as != nullptr && !kKinds[k].probe(*index, k, *as, found, nullptr)) return Scan(m);
        }
      }
    } else if (accuracy > 0.0) {
      return Scan(m);  // too large for cells: every finite value is in one
    }
    // Held host objects compare as they like.
    return AskHosts(m, found);
  }
};

kvMaterialCatalog::kvMaterialCatalog() : m_state(nullptr) {}

kvMaterialCatalog::~kvMaterialCatalog() {
  delete m_state;
}

kvMaterialCatalog::kvMaterialCatalog(kvMaterialCatalog&& other) noexcept : m_state(other.m_state) {
  other.m_state = nullptr;
}

kvMaterialCatalog& kvMaterialCatalog::operator=(kvMaterialCatalog&& other) noexcept {
  if (this != &other) {
    delete m_state;
    m_state = other.m_state;
    other.m_state = nullptr;
  }
  return *this;
}

std::size_t kvMaterialCatalog::Insert(const kvMaterial& material) {
  if (m_state == nullptr) m_state = new State();
  State& s = *m_state;
  const double accuracy = Space::kvSpaceBase::Accuracy();
  Index* index = s.Prepare(accuracy, Environment());
  Filing filing{0, kKindCount};
  const std::size_t found = s.Find(index, material, accuracy, &filing);
  if (found != kNone) return found;
  return s.Store(index, material, accuracy, filing);
}

std::size_t kvMaterialCatalog::State::Store(Index* index, const kvMaterial& m, double accuracy,
                                            const Filing& filing) {
  if (held.size() >= kMaxHeld) throw std::length_error("kvMaterialCatalog: too many materials");
  std::unique_ptr<kvMaterial> clone(m.Clone());
  const auto i = static_cast<std::uint32_t>(held.size());
  // filing.kind, when it names a kind, is m's class, and the kinds' clones are of their class.
  const unsigned kind = filing.kind < kKindCount ? filing.kind : KindIndex(*clone);
  const bool filed = index != nullptr && kind < kKindCount && Cells::Usable(accuracy);
  // Every allocation first, so that a failure leaves the catalog as it was.
  RoomForOneMore(held);
  if (index != nullptr) RoomForOneMore(index->next);
  if (kind == kKindCount) RoomForOneMore(hosts);
  if (filed) index->table.Reserve(1);
  held.push_back(std::move(clone));
  if (kind == kKindCount) hosts.push_back(i);
  if (index == nullptr) {
    // The index in use is out of date until it is rebuilt.
    Index& in = *current.load(std::memory_order_relaxed);
    in.builtFor = std::numeric_limits<double>::quiet_NaN();
    return i;
  }
  index->next.push_back(kEnd);
  if (filed) {
    if (filing.kind == kind) {
      index->table.Add(filing.hash, i, held[i].get(), index->next);
    } else {
      index->File(i, kind);
    }
  } else if (kind < kKindCount) {
    index->builtFor = std::numeric_limits<double>::quiet_NaN();
  }
  return i;
}

void kvMaterialCatalog::InsertAll(const kvMaterial* const* materials, std::size_t count,
                                  std::size_t* indexes) {
  if (count == 0) return;
  if (m_state == nullptr) m_state = new State();
  State& s = *m_state;
  const double accuracy = Space::kvSpaceBase::Accuracy();
  Index* const in = s.Prepare(accuracy, Environment());
  if (in == nullptr) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t found = s.Scan(*materials[i]);
      indexes[i] =
          found != kNone ? found : s.Store(nullptr, *materials[i], accuracy, Filing{0, kKindCount});
    }
    return;
  }
  Index& index = *in;
  const bool cells = Cells::Usable(accuracy);
  // A pipeline over the materials: material i + kObjectAhead is read into the cache; the kind
  // of i + kKindAhead is found; the hash of i + kHashAhead is computed and its slot read in,
  // in the step that compares material i; and the held material under the hash of
  // i + kHeldAhead is read in. The distances were measured (docs/catalog.md): a read from
  // memory takes as long as a few lookups. Materials that take the long way, and those of
  // host classes, are looked up as Insert looks them up, and so is every material when the
  // accuracy is too small or too large for cells.
  constexpr std::size_t kObjectAhead = 16, kKindAhead = 12, kHashAhead = 8, kHeldAhead = 2;
  // The materials i to i + kKindAhead, by position modulo kRing.
  constexpr std::size_t kRing = 16;
  static_assert(kRing > kKindAhead && (kRing & (kRing - 1)) == 0,
                "the ring holds every material ahead, and a power of 2 makes its positions masks");
  Ahead ahead[kRing];
  const Step* const steps = StepsHere();
  const auto kindAhead = [&](std::size_t j) {
    Ahead& a = ahead[j % kRing];
    a = Ahead{0, cells ? KindIndex(*materials[j]) : kKindCount, false};
  };
  for (std::size_t j = 0; j < std::min(kObjectAhead, count); ++j) PrefetchCandidate(materials[j]);
  for (std::size_t j = 0; j < std::min(kKindAhead, count); ++j) kindAhead(j);
  for (std::size_t j = 0; j < std::min(kHashAhead, count); ++j) {
    Ahead& b = ahead[j % kRing];
    steps[StepIndex(b.kind, kKindCount)](index, *materials[j], b, *materials[j], 0);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kObjectAhead < count) PrefetchCandidate(materials[i + kObjectAhead]);
    if (i + kKindAhead < count) kindAhead(i + kKindAhead);
    if (i + kHeldAhead < count) {
      const Ahead& b = ahead[(i + kHeldAhead) % kRing];
      if (b.shortWay) index.table.PrefetchFirst(b.hash);
    }
    const kvMaterial& m = *materials[i];
    const Ahead a = ahead[i % kRing];
    const std::size_t j = i + kHashAhead;
    Ahead& b = ahead[j % kRing];
    const unsigned kindNext = j < count ? b.kind : kKindCount;
    const unsigned kindNow = a.shortWay ? a.kind : kKindCount;
    const std::size_t chained =
        steps[StepIndex(kindNext, kindNow)](index, j < count ? *materials[j] : m, b, m, a.hash);
    Filing filing{0, kKindCount};
    std::size_t found;
    if (a.shortWay) {
      filing = Filing{a.hash, a.kind};
      found = s.AskHosts(m, chained);
    } else {
      found = s.Find(&index, m, accuracy, &filing);
    }
    indexes[i] = found != kNone ? found : s.Store(&index, m, accuracy, filing);
  }
}

std::size_t kvMaterialCatalog::Find(const kvMaterial& material) const {
  if (m_state == nullptr) return kNone;
  State& s = *m_state;
  const double accuracy = Space::kvSpaceBase::Accuracy();
  const unsigned environment = Environment();
  if (!RoundsToNearest(environment)) return s.Scan(material);
  return s.Find(s.UpToDate(accuracy, environment), material, accuracy);
}

std::size_t kvMaterialCatalog::Size() const {
  return m_state == nullptr ? 0 : m_state->held.size();
}

const kvMaterial& kvMaterialCatalog::At(std::size_t index) const {
  return *m_state->held[index];
}

void kvMaterialCatalog::Reserve(std::size_t count) {
  if (m_state == nullptr) m_state = new State();
  State& s = *m_state;
  Index& index = s.Own();
  if (count <= s.held.size()) return;
  s.held.reserve(count);
  index.next.reserve(count);
  index.table.Reserve(count - s.held.size());
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
