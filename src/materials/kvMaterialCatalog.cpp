#include "materials/kvMaterialCatalog.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "detail/kvCatalogCells.h"
#include "detail/kvCatalogKinds.h"
#include "detail/kvCatalogTable.h"
#include "detail/kvProcessor.h"

// How the index finds a material, and why rounding cannot hide one: docs/design/catalog.md.
// The cells and keys, the table and the kinds are parts of their own (detail/kvCatalog*.h);
// this file keeps the state, the public methods and the batch loop.

namespace Nelvar {
namespace Kivo {
namespace Materials {

const std::size_t kvMaterialCatalog::kNone;

namespace {

using namespace detail::catalog;

}  // namespace

// What every catalog holds: the materials, in insertion order. The comparison and its index
// are those of a derived state.
struct kvMaterialCatalog::State {
  virtual ~State() = default;
  virtual std::size_t Insert(const kvMaterial& m) = 0;
  virtual void InsertAll(const kvMaterial* const* materials, std::size_t count,
                         std::size_t* indexes) = 0;
  virtual std::size_t Find(const kvMaterial& m) = 0;
  virtual void Reserve(std::size_t count) = 0;

  Held held;

  // The state of a catalog that compares by Rule.
  template <class Rule>
  class Of;
};

// A catalog that compares by Rule.
template <class Rule>
class kvMaterialCatalog::State::Of final : public kvMaterialCatalog::State {
 public:
  typedef typename Rule::Cells Cells;
  typedef detail::catalog::Index<Cells> Index;
  static constexpr std::size_t kNone = kvMaterialCatalog::kNone;

  explicit Of(const Rule& rule) : m_rule(rule), m_current(nullptr) {
    m_indexes[0].reset(new Index(held));
    m_current.store(m_indexes[0].get(), std::memory_order_relaxed);
  }

  std::size_t Insert(const kvMaterial& m) override {
    const double setting = m_rule.Setting();
    Index* index = Prepare(setting, detail::FloatEnvironment());
    Filing filing{0, kKindCount};
    const std::size_t found = FindIn(index, m, setting, &filing);
    if (found != kNone) return found;
    return Store(index, m, setting, filing);
  }

  void InsertAll(const kvMaterial* const* materials, std::size_t count,
                 std::size_t* indexes) override;

  std::size_t Find(const kvMaterial& m) override {
    const double setting = m_rule.Setting();
    const unsigned environment = detail::FloatEnvironment();
    if (!detail::RoundsToNearest(environment)) return Scan(m);
    return FindIn(UpToDate(setting, environment), m, setting);
  }

  void Reserve(std::size_t count) override {
    Index& index = Own();
    if (count <= held.size()) return;
    held.reserve(count);
    index.next.reserve(count);
    index.table.Reserve(count - held.size());
  }

 private:
  // The index in use, for a call with exclusive access, which may change it; the other one is
  // released.
  Index& Own() {
    Index* in = m_current.load(std::memory_order_relaxed);
    for (std::unique_ptr<Index>& index : m_indexes) {
      if (index.get() != in) index.reset();
    }
    return *in;
  }

  // For a call with exclusive access: the index in use, up to date for this setting in this
  // environment; null when the environment does not round to nearest (the call then scans).
  Index* Prepare(double setting, unsigned environment) {
    Index& index = Own();
    if (!detail::RoundsToNearest(environment)) return nullptr;
    if (!UpToDate(index, setting, environment)) Rebuild(index, setting, environment);
    return &index;
  }

  // For a find: an index up to date for this setting in this environment (which rounds to
  // nearest), or null when it would take a third index.
  const Index* UpToDate(double setting, unsigned environment) {
    Index* index = m_current.load(std::memory_order_acquire);
    if (UpToDate(*index, setting, environment)) return index;
    const std::lock_guard<std::mutex> guard(m_building);
    index = m_current.load(std::memory_order_relaxed);
    if (UpToDate(*index, setting, environment)) return index;
    std::unique_ptr<Index>& other = m_indexes[0].get() == index ? m_indexes[1] : m_indexes[0];
    if (other == nullptr) {
      std::unique_ptr<Index> fresh(new Index(held));
      Rebuild(*fresh, setting, environment);
      other = std::move(fresh);
    } else if (!UpToDate(*other, setting, environment)) {
      return nullptr;
    }
    m_current.store(other.get(), std::memory_order_release);
    return other.get();
  }

  // Whether a find can search the index for this setting in this environment (which rounds to
  // nearest): it was built for them, or the setting suits no cells.
  bool UpToDate(const Index& index, double setting, unsigned environment) const {
    return !m_rule.Usable(setting) || (index.builtFor == setting && index.builtIn == environment);
  }

  // Files every held material of a library kind in the cells of this setting.
  void Rebuild(Index& index, double setting, unsigned environment) {
    index.OutOfDate();  // until it is complete
    index.builtIn = environment;
    index.cells = m_rule.CellsOf(setting);
    index.table.Clear();
    index.table.Reserve(held.size());
    index.next.assign(held.size(), kEnd);
    if (m_rule.Usable(setting)) {
      for (std::size_t i = 0; i < held.size(); ++i) {
        const unsigned kind = KindIndex(*held[i]);
        if (kind < kKindCount)
          Kinds<Rule>::of[kind].file(index, static_cast<std::uint32_t>(i), kind);
      }
    }
    index.builtFor = setting;
  }

  // Lowers found to the earliest held object of a host class equal to m.
  std::size_t AskHosts(const kvMaterial& m, std::size_t found) const {
    if (!Rule::kHostsCompare) return found;
    for (std::uint32_t i : m_hosts) {
      if (i >= found) break;
      if (m_rule.Matches(*held[i], m)) return i;
    }
    return found;
  }

  // The earliest held material equal to m, comparing with every one.
  std::size_t Scan(const kvMaterial& m) const {
    for (std::size_t i = 0; i < held.size(); ++i) {
      if (m_rule.Matches(*held[i], m)) return i;
    }
    return kNone;
  }

  // Find with an index up to date for the setting read at the call; by the scan when there is
  // none. Stores in filing, when not null, the hash a clone of m is filed under, where the
  // lookup probed one.
  std::size_t FindIn(const Index* index, const kvMaterial& m, double setting,
                     Filing* filing = nullptr) const {
    if (index == nullptr) return Scan(m);
    std::size_t found = kNone;
    if (m_rule.Usable(setting)) {
      const unsigned own = KindIndex(m);
      if (own < kKindCount) {
        if (!Kinds<Rule>::of[own].probe(*index, own, m, found, filing)) return Scan(m);
      } else if (Rule::kHostsCompare) {
        // A held object of kind k compares a host class derived from k by k's values.
        for (unsigned k = 0; k < kKindCount; ++k) {
          const kvMaterial* as = Kinds<Rule>::of[k].asDerived(m);
          if (as != nullptr && !Kinds<Rule>::of[k].probe(*index, k, *as, found, nullptr)) {
            return Scan(m);
          }
        }
      }
    } else if (m_rule.AnyEqual(setting)) {
      return Scan(m);  // too coarse for cells: every finite value is in one
    }
    // Held host objects compare as they like.
    return AskHosts(m, found);
  }

  // Stores a clone of m, which no held material equals, and returns its index. index is the
  // one in use, up to date for the setting, or null when the call scans: the clone is then
  // filed when the index is next brought up to date. filing names the clone's hash where a
  // lookup found it.
  std::size_t Store(Index* index, const kvMaterial& m, double setting, const Filing& filing) {
    if (held.size() >= kMaxHeld) throw std::length_error("kvMaterialCatalog: too many materials");
    std::unique_ptr<kvMaterial> clone(m.Clone());
    const auto i = static_cast<std::uint32_t>(held.size());
    // filing.kind, when it names a kind, is m's class, and the kinds' clones are of their class.
    const unsigned kind = filing.kind < kKindCount ? filing.kind : KindIndex(*clone);
    const bool filed = index != nullptr && kind < kKindCount && m_rule.Usable(setting);
    // Every allocation first, so that a failure leaves the catalog as it was.
    RoomForOneMore(held);
    if (index != nullptr) RoomForOneMore(index->next);
    if (kind == kKindCount && Rule::kHostsCompare) RoomForOneMore(m_hosts);
    if (filed) index->table.Reserve(1);
    held.push_back(std::move(clone));
    if (kind == kKindCount && Rule::kHostsCompare) m_hosts.push_back(i);
    if (index == nullptr) {
      m_current.load(std::memory_order_relaxed)->OutOfDate();
      return i;
    }
    index->next.push_back(kEnd);
    if (filed) {
      if (filing.kind == kind) {
        index->table.Add(filing.hash, i, held[i].get(), index->next);
      } else {
        Kinds<Rule>::of[kind].file(*index, i, kind);
      }
    } else if (kind < kKindCount) {
      index->OutOfDate();
    }
    return i;
  }

  const Rule m_rule;
  // The held objects of host classes, ascending, where the rule lets them compare as they like.
  std::vector<std::uint32_t> m_hosts;
  // The index in use and at most one other. Finds never change an index that other finds may
  // be searching: a find that meets an index built for another setting or environment puts the
  // other one in use when it fits, builds it when there is none, and otherwise scans. The one
  // not in use is released by the next call with exclusive access, so that two indexes at most
  // are ever held.
  std::unique_ptr<Index> m_indexes[2];
  std::atomic<Index*> m_current;
  // Taken by the finds that change the index in use.
  std::mutex m_building;
};

template <class Rule>
void kvMaterialCatalog::State::Of<Rule>::InsertAll(const kvMaterial* const* materials,
                                                   std::size_t count, std::size_t* indexes) {
  const double setting = m_rule.Setting();
  Index* const index = Prepare(setting, detail::FloatEnvironment());
  if (index == nullptr || !m_rule.Usable(setting)) {
    for (std::size_t i = 0; i < count; ++i) {
      Filing filing{0, kKindCount};
      const std::size_t found = FindIn(index, *materials[i], setting, &filing);
      indexes[i] = found != kNone ? found : Store(index, *materials[i], setting, filing);
    }
    return;
  }
  // A pipeline over the materials, so that their memory arrives while the ones before are
  // compared: material i + kObjectAhead is read into the cache; the kind of i + kKindAhead is
  // found; the one key of i + kKeyAhead is found and its slot read in, in the step that
  // searches the chain of material i; and the first held material under the key of
  // i + kHeldAhead is read in. Materials with no one key, and those of host classes, are
  // looked up as Insert looks them up.
  constexpr std::size_t kObjectAhead = 16, kKindAhead = 12, kKeyAhead = 8, kHeldAhead = 2;
  struct Ahead {
    std::uint64_t hash;
    unsigned kind;  // kKindCount: a host class
    bool one;       // the one key is known
  };
  constexpr std::size_t kRing = 16;
  static_assert(kRing > kKindAhead && (kRing & (kRing - 1)) == 0,
                "the ring holds every material ahead, and a power of 2 makes its positions masks");
  Ahead ahead[kRing];
  const auto& steps = Steps<Rule>::of;
  const auto kindAhead = [&](std::size_t j) {
    ahead[j % kRing] = Ahead{0, KindIndex(*materials[j]), false};
  };
  for (std::size_t j = 0; j < std::min(kObjectAhead, count); ++j) PrefetchObject(materials[j]);
  for (std::size_t j = 0; j < std::min(kKindAhead, count); ++j) kindAhead(j);
  for (std::size_t j = 0; j < std::min(kKeyAhead, count); ++j) {
    Ahead& b = ahead[j % kRing];
    steps[StepIndex(b.kind, kKindCount)](*index, *materials[j], b.hash, b.one, *materials[j], 0);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kObjectAhead < count) PrefetchObject(materials[i + kObjectAhead]);
    if (i + kKindAhead < count) kindAhead(i + kKindAhead);
    if (i + kHeldAhead < count) {
      const Ahead& b = ahead[(i + kHeldAhead) % kRing];
      if (b.one) index->table.PrefetchFirst(b.hash);
    }
    const kvMaterial& m = *materials[i];
    const Ahead a = ahead[i % kRing];
    const std::size_t j = i + kKeyAhead;
    Ahead& b = ahead[j % kRing];
    const unsigned kindNext = j < count ? b.kind : kKindCount;
    const unsigned kindNow = a.one ? a.kind : kKindCount;
    const std::size_t chained = steps[StepIndex(kindNext, kindNow)](
        *index, j < count ? *materials[j] : m, b.hash, b.one, m, a.hash);
    Filing filing{0, kKindCount};
    std::size_t found;
    if (a.one) {
      filing = Filing{a.hash, a.kind};
      found = AskHosts(m, chained);
    } else {
      found = FindIn(index, m, setting, &filing);
    }
    indexes[i] = found != kNone ? found : Store(index, m, setting, filing);
  }
}

namespace {

// The default catalog: operator== under the shared accuracy read at each call. Held objects
// of host classes compare as they like.
struct SharedAccuracyRule : AccuracyRule {
  static constexpr bool kHostsCompare = true;
  static double Setting() { return Space::kvSpaceBase::Accuracy(); }
  static bool Usable(double accuracy) { return AccuracyCells::Usable(accuracy); }
  static AccuracyCells CellsOf(double accuracy) { return AccuracyCells(accuracy); }
  // With an accuracy of 0 or below, or NaN, no material of a library kind is equal to any.
  static bool AnyEqual(double accuracy) { return accuracy > 0.0; }
  // The scan's test of a held material and a candidate.
  static bool Matches(const kvMaterial& held, const kvMaterial& m) { return held == m; }
};

// A catalog with a tolerance: kvMaterialTolerance::Equal. Objects of host classes are equal to
// nothing, so they are stored and never asked. The setting does not change.
struct GivenToleranceRule : ToleranceRule {
  static constexpr bool kHostsCompare = false;
  explicit GivenToleranceRule(const kvMaterialTolerance& t)
      : cells(t.GetRelative(), t.GetAbsolute()) {}
  static double Setting() { return 0.0; }
  bool Usable(double) const { return cells.Usable(); }
  ToleranceCells CellsOf(double) const { return cells; }
  static bool AnyEqual(double) { return true; }
  bool Matches(const kvMaterial& held, const kvMaterial& m) const {
    return detail::EqualStoredAnyKind(held, m,
                                      detail::Tolerance{cells.Relative(), cells.Absolute()});
  }

  ToleranceCells cells;
};

}  // namespace

kvMaterialCatalog::kvMaterialCatalog() : m_state(nullptr) {}

kvMaterialCatalog::kvMaterialCatalog(const kvMaterialTolerance& tolerance)
    : m_state(new State::Of<GivenToleranceRule>(GivenToleranceRule(tolerance))) {}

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
  if (m_state == nullptr) m_state = new State::Of<SharedAccuracyRule>(SharedAccuracyRule());
  return m_state->Insert(material);
}

void kvMaterialCatalog::InsertAll(const kvMaterial* const* materials, std::size_t count,
                                  std::size_t* indexes) {
  if (count == 0) return;
  if (m_state == nullptr) m_state = new State::Of<SharedAccuracyRule>(SharedAccuracyRule());
  m_state->InsertAll(materials, count, indexes);
}

std::size_t kvMaterialCatalog::Find(const kvMaterial& material) const {
  return m_state == nullptr ? kNone : m_state->Find(material);
}

std::size_t kvMaterialCatalog::Size() const {
  return m_state == nullptr ? 0 : m_state->held.size();
}

const kvMaterial& kvMaterialCatalog::At(std::size_t index) const {
  return *m_state->held[index];
}

void kvMaterialCatalog::Reserve(std::size_t count) {
  if (m_state == nullptr) m_state = new State::Of<SharedAccuracyRule>(SharedAccuracyRule());
  m_state->Reserve(count);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
