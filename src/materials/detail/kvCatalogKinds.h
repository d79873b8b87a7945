#ifndef KVMATERIALS_SRC_DETAIL_KVCATALOGKINDS_H
#define KVMATERIALS_SRC_DETAIL_KVCATALOGKINDS_H

// The library's kinds as the catalog's index (kvMaterialCatalog.cpp) sees them: which values
// of a kind are its key values, how a held material and a candidate are compared, the kind of
// a material, and the lookups and filings of each kind. Internal to the library.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "kvCatalogCells.h"
#include "kvCatalogTable.h"
#include "kvComparison.h"
#include "kvFields.h"
#include "kvKinds.h"
#include "kvTolerance.h"

namespace Nelvar::Kivo::Materials::detail::catalog {

// The comparison of the default catalog: the kinds' operator== under the shared accuracy.
// Its key values are the first kKeyValues values a kind compares within the accuracy for every
// pair of its objects, in the order of its equality list.
struct AccuracyRule {
  typedef AccuracyCells Cells;

  template <class K>
  [[gnu::always_inline]] static void KeyValuesOf(const K& m, KeyValues& out) {
    KeyValueVisitor visit(out);
    VisitEquality(m, visit);
  }

  // Later layers are compared only when both objects hold them, so only the first layer (every
  // object holds one) gives keys.
  [[gnu::always_inline]] static void KeyValuesOf(const kvMaterialAnisotropic2d2order& m,
                                                 KeyValues& out) {
    typedef Fields<kvMaterialAnisotropic2d2order> F;
    KeyValueVisitor visit(out);
    VisitValues(F::Head(m), visit) &&
        VisitValues(F::LayerFields::Equality(m.Attributes().front()), visit) &&
        VisitValues(Fields<kvStandardMaterial>::Equality(m), visit);
  }

  // held == candidate as the held kind's operator== evaluates it, without the virtual call and
  // the type tests the catalog has made.
  template <class K>
  [[gnu::always_inline]] static bool Equal(const K& held, const K& candidate, const Cells& cells) {
    return EqualValues(held, candidate, Accuracy{cells.Accuracy()});
  }
};

// The comparison of a catalog with a tolerance (kvMaterialTolerance::Equal): every value a
// kind stores. Its key values are the first kKeyValues of them: two materials equal under the
// tolerance hold lists of the same shape (layer lists of one length), so their key values
// correspond. Integers and flags are compared exactly.
struct ToleranceRule {
  typedef ToleranceCells Cells;

  template <class K>
  [[gnu::always_inline]] static void KeyValuesOf(const K& m, KeyValues& out) {
    VisitStored(m, KeyValueVisitor(out));
  }

  template <class K>
  [[gnu::always_inline]] static bool Equal(const K& held, const K& candidate, const Cells& cells) {
    return EqualStored(held, candidate, Tolerance{cells.Relative(), cells.Absolute()});
  }
};

// The earliest held material of kind K filed under hash that comes before `before` and equals
// m; `before` when there is none. One of another kind is never equal to a K.
template <class Rule, class K>
[[gnu::always_inline]] inline std::size_t Chain(const Index<typename Rule::Cells>& index,
                                                std::uint64_t hash, const K& m,
                                                std::size_t before) {
  const Table::Slot* slot = index.table.Find(hash);
  if (slot == nullptr) return before;
  const std::uint32_t last = slot->last;
  std::uint32_t i = index.next[last];
  const kvMaterial* h = slot->first;
  for (;;) {
    if (i >= before) return before;
    if (IsExactly<K>(*h) && Rule::Equal(static_cast<const K&>(*h), m, index.cells)) return i;
    if (i == last) return before;
    i = index.next[i];
    h = index.held[i].get();
  }
}

// The hash a candidate and its clone are filed under, where a lookup found it: `kind` is the
// position of the candidate's class among the kinds, or kinds.size() when no hash is known.
struct Filing {
  std::uint64_t hash;
  unsigned kind;
};

// Lowers found to the earliest held material the index finds equal to a candidate whose values
// are those of `as`, a K at position `kind` of the kinds: the candidate itself, or a host object
// as the held objects of kind K compare it. False when the candidate's neighbourhoods touch too
// many cells for the index. When filing is not null and the candidate probes one key, stores
// it there: a clone of the candidate is filed under it.
template <class Rule, class K>
bool Probe(const Index<typename Rule::Cells>& index, unsigned kind, const kvMaterial& as,
           std::size_t& found, Filing* filing) {
  const K& m = static_cast<const K&>(as);
  KeyValues values;
  Rule::KeyValuesOf(m, values);
  const CandidateKeys keys(values, index.cells, kind);
  if (keys.None()) return true;
  if (keys.Many()) return false;
  if (filing != nullptr && keys.Count() == 1) *filing = Filing{keys.Hash(0), kind};
  for (std::uint32_t subset = 0; subset < keys.Count(); ++subset) {
    found = Chain<Rule>(index, keys.Hash(subset), m, found);
  }
  return true;
}

// The one key a candidate of kind K at position `kind` probes, where each of its key values
// touches one cell (the common case, found ahead of the lookup by InsertAll); false for every
// other candidate.
template <class Rule, class K>
bool OneKey(const typename Rule::Cells& cells, unsigned kind, const kvMaterial& m,
            std::uint64_t& hash) {
  KeyValues values;
  Rule::KeyValuesOf(static_cast<const K&>(m), values);
  const CandidateKeys keys(values, cells, kind);
  if (keys.None() || keys.Many() || keys.Count() != 1) return false;
  hash = keys.Hash(0);
  return true;
}

// Files held material i, of kind K at position `kind`, in the index; a material with a value
// that is not finite, equal to nothing, is not filed.
template <class Rule, class K>
void File(Index<typename Rule::Cells>& index, std::uint32_t i, unsigned kind) {
  KeyValues values;
  Rule::KeyValuesOf(static_cast<const K&>(*index.held[i]), values);
  if (values.ComparableBy(index.cells)) {
    index.table.Add(HeldHash(values, index.cells, kind), i, index.held[i].get(), index.next);
  }
}

// The functions of one kind, for a rule.
template <class Rule>
struct Kind {
  // The material as this kind when its class is a host class derived from it, else null.
  const kvMaterial* (*asDerived)(const kvMaterial&);
  bool (*probe)(const Index<typename Rule::Cells>&, unsigned, const kvMaterial&, std::size_t&,
                Filing*);
  void (*file)(Index<typename Rule::Cells>&, std::uint32_t, unsigned);
};

template <class K>
const kvMaterial* AsDerived(const kvMaterial& m) {
  return DerivedFromKind<K>(m);
}

template <class Rule, class... K>
constexpr std::array<Kind<Rule>, sizeof...(K)> KindsOf(KindList<K...>) {
  return {{Kind<Rule>{AsDerived<K>, Probe<Rule, K>, File<Rule, K>}...}};
}

// The number of the library's kinds (kvKinds.h), and the position of a host class.
constexpr unsigned kKindCount = static_cast<unsigned>(detail::kKindCount);

// The library's kinds, in the kind order, for a rule: Kinds<Rule>::of[position].
template <class Rule>
struct Kinds {
  static constexpr std::array<Kind<Rule>, kKindCount> of = KindsOf<Rule>(LibraryKinds());
};

// One step of InsertAll for two kinds: the one key of material `next`, of kind A (kKindCount:
// none), is found and its slot read in; and the chain of the key of material `now`, of kind B
// (kKindCount: none; gives kNone), is searched. The kinds of mixed materials follow no
// pattern, so each call chosen by a kind is mispredicted; a step is one such call for two.
template <class Rule>
using Step = std::size_t (*)(const Index<typename Rule::Cells>&, const kvMaterial& next,
                             std::uint64_t& nextHash, bool& nextOne, const kvMaterial& now,
                             std::uint64_t hash);

template <class Rule, unsigned A, unsigned B>
std::size_t StepOf(const Index<typename Rule::Cells>& index, const kvMaterial& next,
                   std::uint64_t& nextHash, bool& nextOne, const kvMaterial& now,
                   std::uint64_t hash) {
  if constexpr (A < kKindCount) {
    nextOne = OneKey<Rule, KindAt<A>>(index.cells, A, next, nextHash);
    if (nextOne) index.table.PrefetchSlot(nextHash);
  }
  if constexpr (B < kKindCount) {
    return Chain<Rule>(index, hash, static_cast<const KindAt<B>&>(now), ~std::size_t{0});
  } else {
    return ~std::size_t{0};
  }
}

constexpr std::size_t StepIndex(unsigned next, unsigned now) {
  return std::size_t{next} * (kKindCount + 1) + now;
}
constexpr std::size_t kStepCount = StepIndex(kKindCount + 1, 0);

template <class Rule, std::size_t... P>
constexpr std::array<Step<Rule>, kStepCount> StepsOf(std::index_sequence<P...>) {
  return {{&StepOf<Rule, P / (kKindCount + 1), P % (kKindCount + 1)>...}};
}
// The steps for a rule: Steps<Rule>::of[StepIndex(next, now)].
template <class Rule>
struct Steps {
  static constexpr std::array<Step<Rule>, kStepCount> of =
      StepsOf<Rule>(std::make_index_sequence<kStepCount>());
};

// The position of the material's actual class among the kinds, or kKindCount for a host class.
// Without a branch on the kind, which would be mispredicted for mixed materials: every kind's
// type is compared.
inline unsigned KindIndex(const kvMaterial& m) {
  const std::type_info* type = &typeid(m);
  unsigned found = 1u << kKindCount;
  for (unsigned k = 0; k < kKindCount; ++k) {
    found |= static_cast<unsigned>(kKindRows[k].type == type) << k;
  }
  return static_cast<unsigned>(__builtin_ctz(found));
}

}  // namespace Nelvar::Kivo::Materials::detail::catalog

#endif  // KVMATERIALS_SRC_DETAIL_KVCATALOGKINDS_H
