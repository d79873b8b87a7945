#include "materials/kvMaterialCatalog.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

#include "detail/kvComparison.h"
#include "detail/kvFields.h"
#include "materials/kvMaterialAnisotropic2d1order.h"
#include "materials/kvMaterialAnisotropic2d2order.h"
#include "materials/kvMaterialElastic.h"
#include "materials/kvMaterialGeneralSpring.h"
#include "materials/kvMaterialIsotropicShear.h"
#include "materials/kvMaterialMass.h"
#include "materials/kvMaterialSpringToGround.h"

// How the index works. Every value a kind compares within the accuracy for every pair of its
// objects (its key values) is put into a cell of width W = kCellsPerWidth * acc, and a held
// material of a kind is filed under the hash of its kind and its cells. A held material h that
// is equal to a candidate x has each key value within the accuracy of x's: fl(h - x) < acc
// implies h - x < acc exactly (rounding is monotone and acc is a double), so h lies between
// fl(x - acc) and fl(x + acc), and since the cell of a value is a monotone function of it,
// h's cell lies between the cells of those two bounds. A value
// whose bounds fall into two cells makes the candidate probe both; a held material is never
// missed, and rounding cannot move it out of the probed cells. Every material found under a
// probed hash is compared with operator==, which alone decides.

namespace Nelvar {
namespace Kivo {
namespace Materials {

const std::size_t kvMaterialCatalog::kNone;

namespace {

// The cell width in accuracies. Wide cells make a value near a cell border (which doubles the
// probes) rare, 2 in kCellsPerWidth per value; narrow cells keep materials that are not equal
// apart.
constexpr double kCellsPerWidth = 4096.0;
// An offset of the cells, so that zero and small integers lie well inside one.
constexpr double kCellOffset = 0.3819660112501051;
// At most 2^kMaxSplits probes; a candidate with more values near a border is compared with
// every held material instead.
constexpr unsigned kMaxSplits = 8;
// The most key values a kind has: the general spring's 3 integers and 78 terms.
constexpr unsigned kMaxKeyValues = 3 + kvMaterialGeneralSpring::kTermCount;

constexpr std::uint32_t kEnd = 0xFFFFFFFFu;  // ends a chain, marks a free slot
constexpr std::size_t kMaxHeld = kEnd - 1;

// ---- the key values of each kind --------------------------------------------------------

// The values a kind compares within the accuracy for every pair of its objects, as doubles,
// taken from the kind's equality list.
class KeyValues {
 public:
  void operator()(const char* /*name*/, double v) {
    m_finite = m_finite && std::isfinite(v);
    if (m_count < kMaxKeyValues) m_values[m_count++] = v;  // a longer list keys its beginning
  }
  void operator()(const char* name, long v) { (*this)(name, static_cast<double>(v)); }

  // False when a value is NaN or infinite: such a material is equal to nothing.
  bool Finite() const { return m_finite; }
  unsigned Count() const { return m_count; }
  double operator[](unsigned i) const { return m_values[i]; }

 private:
  double m_values[kMaxKeyValues];
  unsigned m_count = 0;
  bool m_finite = true;
};

template <class K>
void Visit(const K& m, KeyValues& v) {
  detail::VisitEquality(m, v);
}

// Later layers are compared only when both objects hold them, so only the first layer (every
// object holds one) gives keys.
void Visit(const kvMaterialAnisotropic2d2order& m, KeyValues& v) {
  typedef detail::Fields<kvMaterialAnisotropic2d2order> F;
  detail::VisitValues(F::Head(m), v);
  detail::VisitValues(F::LayerFields::Equality(m.Attributes().front()), v);
  detail::VisitValues(detail::Fields<kvStandardMaterial>::Equality(m), v);
}

// ---- the kinds --------------------------------------------------------------------------

struct Kind {
  const std::type_info* type;
  // The material's key values, the material being of this kind or of a class derived from it.
  void (*visit)(const kvMaterial&, KeyValues&);
  // The material as this kind when its class is a host class derived from it, else null.
  const kvMaterial* (*asDerived)(const kvMaterial&);
};

template <class K>
void VisitAs(const kvMaterial& m, KeyValues& v) {
  Visit(static_cast<const K&>(m), v);
}

template <class K>
const kvMaterial* DerivedAs(const kvMaterial& m) {
  return detail::DerivedFromKind<K>(m);
}

template <class K>
constexpr Kind KindOf() {
  return {&typeid(K), VisitAs<K>, DerivedAs<K>};
}

const Kind kKinds[] = {
    KindOf<kvMaterialAnisotropic2d1order>(),
    KindOf<kvMaterialAnisotropic2d2order>(),
    KindOf<kvMaterialElastic>(),
    KindOf<kvMaterialGeneralSpring>(),
    KindOf<kvMaterialIsotropicShear>(),
    KindOf<kvMaterialMass>(),
    KindOf<kvMaterialSpringToGround>(),
};
constexpr unsigned kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);

// The position of the material's actual class in kKinds, or kKindCount for a host class.
unsigned KindIndex(const kvMaterial& m) {
  const std::type_info* type = &typeid(m);
  unsigned k = 0;
  while (k < kKindCount && kKinds[k].type != type) ++k;
  return k;
}

// ---- cells and hashes -------------------------------------------------------------------

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9u;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBu;
  x ^= x >> 31;
  return x;
}

// The hash of a key is the sum of one term per value, so that moving one value into the next
// cell changes it by a difference known in advance.
std::uint64_t Term(unsigned position, std::int64_t cell) {
  return Mix(static_cast<std::uint64_t>(cell) * 0x9E3779B97F4A7C15u +
             (position + 1) * 0xD1B54A32D192ED03u);
}

std::uint64_t KindTerm(unsigned kind) {
  return Mix(0x2545F4914F6CDD1Du * (kind + 1));
}

constexpr double kTwo62 = 4611686018427387904.0;

std::uint64_t Bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// The cells of one accuracy: a monotone map of the doubles (infinities included) to integers.
class Cells {
 public:
  explicit Cells(double accuracy) : m_accuracy(accuracy), m_width(accuracy * kCellsPerWidth) {}

  // Whether cells can be used at this accuracy: it is above 0 and the width is finite.
  static bool Usable(double accuracy) {
    return accuracy > 0.0 && accuracy <= DBL_MAX / kCellsPerWidth;
  }

  std::int64_t Of(double x) const {
    const double q = x / m_width + kCellOffset;
    if (std::fabs(q) < kTwo62) return static_cast<std::int64_t>(std::floor(q));
    // Beyond 2^62 the quotient is an integer; its bits go on in the same order.
    const auto beyond = static_cast<std::int64_t>(Bits(std::fabs(q)) - Bits(kTwo62));
    return q > 0 ? static_cast<std::int64_t>(kTwo62) + beyond
                 : -static_cast<std::int64_t>(kTwo62) - beyond;
  }
  // The cells of the lowest and the highest value that can be equal to x.
  std::int64_t Lowest(double x) const { return Of(x - m_accuracy); }
  std::int64_t Highest(double x) const { return Of(x + m_accuracy); }

  double Accuracy() const { return m_accuracy; }

 private:
  double m_accuracy;
  double m_width;
};

std::uint64_t HeldHash(unsigned kind, const KeyValues& v, const Cells& cells) {
  std::uint64_t h = KindTerm(kind);
  for (unsigned i = 0; i < v.Count(); ++i) h += Term(i, cells.Of(v[i]));
  return h;
}

// The hashes a candidate probes: a base and, for each value near a border, the change that
// moves it into the next cell.
struct Probes {
  std::uint64_t base;
  std::uint64_t deltas[kMaxSplits];
  unsigned splits;
};

// False when the candidate needs more probes than allowed.
bool CandidateProbes(unsigned kind, const KeyValues& v, const Cells& cells, Probes& p) {
  p.base = KindTerm(kind);
  p.splits = 0;
  for (unsigned i = 0; i < v.Count(); ++i) {
    const std::int64_t low = cells.Lowest(v[i]);
    const std::int64_t high = cells.Highest(v[i]);
    p.base += Term(i, low);
    if (high == low) continue;
    if (high - low > 1 || p.splits == kMaxSplits) return false;
    p.deltas[p.splits++] = Term(i, high) - Term(i, low);
  }
  return true;
}

// ---- the hash table ---------------------------------------------------------------------

// Open addressing with linear probing. A slot holds a hash and the first and last held
// material filed under it; the materials of one hash are chained in insertion order.
class Table {
 public:
  struct Slot {
    std::uint64_t hash;
    std::uint32_t head;
    std::uint32_t tail;
  };

  const Slot* Find(std::uint64_t hash) const {
    if (m_slots.empty()) return nullptr;
    for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
      const Slot& s = m_slots[i];
      if (s.head == kEnd) return nullptr;
      if (s.hash == hash) return &s;
    }
  }

  // Files material index under hash, after the materials already there. Requires: room for
  // one more slot (Reserve).
  void Add(std::uint64_t hash, std::uint32_t index, std::vector<std::uint32_t>& next) {
    for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
      Slot& s = m_slots[i];
      if (s.head == kEnd) {
        s = {hash, index, index};
        ++m_used;
        return;
      }
      if (s.hash == hash) {
        next[s.tail] = index;
        s.tail = index;
        return;
      }
    }
  }

  // Room for slots more hashes than now.
  void Reserve(std::size_t slots) {
    const std::size_t needed = m_used + slots;
    std::size_t capacity = m_slots.empty() ? 16 : m_slots.size();
    while (needed > capacity / 4 * 3) capacity *= 2;
    if (capacity == m_slots.size()) return;
    std::vector<Slot> old(capacity, Slot{0, kEnd, kEnd});
    old.swap(m_slots);
    m_mask = capacity - 1;
    for (const Slot& s : old) {
      if (s.head == kEnd) continue;
      std::size_t i = s.hash & m_mask;
      while (m_slots[i].head != kEnd) i = (i + 1) & m_mask;
      m_slots[i] = s;
    }
  }

  void Clear() {
    for (Slot& s : m_slots) s.head = kEnd;
    m_used = 0;
  }

  std::size_t Bytes() const { return m_slots.capacity() * sizeof(Slot); }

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

}  // namespace

// ---- the catalog ------------------------------------------------------------------------

struct kvMaterialCatalog::State {
  std::vector<std::unique_ptr<kvMaterial>> held;
  // The next held material under the same hash, or kEnd.
  std::vector<std::uint32_t> next;
  // The held objects of host classes, ascending.
  std::vector<std::uint32_t> hosts;
  Table table;
  // The accuracy the table was built for; NaN when it is out of date.
  double builtFor = std::numeric_limits<double>::quiet_NaN();
  // Guards the table when concurrent calls of Find rebuild it.
  std::mutex lock;

  // Files held material i, of library kind `kind`, for the accuracy of cells.
  void File(std::uint32_t i, unsigned kind, const Cells& cells) {
    KeyValues v;
    kKinds[kind].visit(*held[i], v);
    if (v.Finite()) table.Add(HeldHash(kind, v, cells), i, next);
  }

  void Rebuild(const Cells& cells) {
    builtFor = std::numeric_limits<double>::quiet_NaN();  // until it is complete
    table.Clear();
    table.Reserve(held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
      next[i] = kEnd;
      const unsigned kind = KindIndex(*held[i]);
      if (kind < kKindCount) File(static_cast<std::uint32_t>(i), kind, cells);
    }
    builtFor = cells.Accuracy();
  }

  // The earliest held material equal to m, comparing with every one.
  std::size_t Scan(const kvMaterial& m) const {
    for (std::size_t i = 0; i < held.size(); ++i) {
      if (*held[i] == m) return i;
    }
    return kNone;
  }

  // The earliest held material of the chains under p's hashes that is equal to m and comes
  // before `before`.
  std::size_t Probe(const Probes& p, const kvMaterial& m, std::size_t before) const {
    for (std::uint32_t subset = 0; subset < (1u << p.splits); ++subset) {
      std::uint64_t hash = p.base;
      for (unsigned s = 0; s < p.splits; ++s) {
        if (subset & (1u << s)) hash += p.deltas[s];
      }
      const Table::Slot* slot = table.Find(hash);
      if (slot == nullptr) continue;
      for (std::uint32_t i = slot->head; i != kEnd && i < before; i = next[i]) {
        if (*held[i] == m) {
          before = i;
          break;
        }
      }
    }
    return before;
  }

  // Find, under the accuracy read at the call, the table being up to date when cells are
  // usable.
  std::size_t Find(const kvMaterial& m, double accuracy) const {
    std::size_t found = kNone;
    if (Cells::Usable(accuracy)) {
      const Cells cells(accuracy);
      const unsigned own = KindIndex(m);
      for (unsigned k = 0; k < kKindCount; ++k) {
        // A held object of kind k compares m by k's values when m is of kind k or of a host
        // class derived from it.
        const kvMaterial* as = own == k ? &m : own == kKindCount ? kKinds[k].asDerived(m) : nullptr;
        if (as == nullptr) continue;
        KeyValues v;
        kKinds[k].visit(*as, v);
        if (!v.Finite()) continue;
        Probes p;
        if (!CandidateProbes(k, v, cells, p)) return Scan(m);
        found = Probe(p, m, found);
      }
    } else if (accuracy > 0.0) {
      return Scan(m);  // too large for cells: every finite value is in one
    }
    // Held host objects compare as they like.
    for (std::uint32_t i : hosts) {
      if (i >= found) break;
      if (*held[i] == m) return i;
    }
    return found;
  }

  // Brings the table up to date for this accuracy, where cells are usable.
  void Prepare(double accuracy) {
    if (Cells::Usable(accuracy) && !(builtFor == accuracy)) Rebuild(Cells(accuracy));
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
  const double accuracy = Space::kvSpaceBase::m_accuracy;
  s.Prepare(accuracy);
  const std::size_t found = s.Find(material, accuracy);
  if (found != kNone) return found;

  if (s.held.size() >= kMaxHeld) throw std::length_error("kvMaterialCatalog: too many materials");
  std::unique_ptr<kvMaterial> clone(material.Clone());
  const auto i = static_cast<std::uint32_t>(s.held.size());
  const unsigned kind = KindIndex(*clone);
  // Every allocation first, so that a failure leaves the catalog as it was.
  RoomForOneMore(s.held);
  RoomForOneMore(s.next);
  if (kind == kKindCount) RoomForOneMore(s.hosts);
  if (kind < kKindCount && Cells::Usable(accuracy)) s.table.Reserve(1);
  s.held.push_back(std::move(clone));
  s.next.push_back(kEnd);
  if (kind == kKindCount) {
    s.hosts.push_back(i);
  } else if (Cells::Usable(accuracy)) {
    s.File(i, kind, Cells(accuracy));
  } else {
    s.builtFor = std::numeric_limits<double>::quiet_NaN();
  }
  return i;
}

std::size_t kvMaterialCatalog::Find(const kvMaterial& material) const {
  if (m_state == nullptr) return kNone;
  State& s = *m_state;
  const double accuracy = Space::kvSpaceBase::m_accuracy;
  const std::lock_guard<std::mutex> guard(s.lock);
  s.Prepare(accuracy);
  return s.Find(material, accuracy);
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
  if (count <= s.held.size()) return;
  s.held.reserve(count);
  s.next.reserve(count);
  s.table.Reserve(count - s.held.size());
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
