#ifndef KVMATERIALS_PYTHON_CONSTRUCT_H
#define KVMATERIALS_PYTHON_CONSTRUCT_H

// How the kinds are built from Python: their constructors, <Kind>.from_arrays() and
// <Kind>.to_arrays(), from one list of fields per kind.
//
// A kind's binding states its fields once, in constructor order, each a field type of this
// file (Real, HeldReal, Count, Flag, Axes, Terms, AttributeRecord) or of its own, holding its
// keyword and its accessor, and calls Construction<Binding>::Bind(cls). Binding provides
//   typedef <the kind> T;
//   static auto Fields();  // a std::tuple of fields: the constructor's, then kArraysOnly ones,
//                          // one per value of the library's Fields<T>::Stored (checked)
//   template <class Make> static auto Build(Make&& make, <each field's Arg>...);
// Build calls make(<the constructor's arguments>), which gives a pointer-like owner of a new
// T, and returns it after any assignment that kArraysOnly fields need. Those are keywords of
// from_arrays (and keys of to_arrays) that the constructor does not take: values a material
// holds beyond what its constructor sets, so that from_arrays(**to_arrays(ms)) gives
// materials identical to ms.
//
// A field type has: name, optional, kRole, kExtra (a second keyword of from_arrays, or null);
// Stored FromArgument(PyObject*) and static Arg Pass(const Stored&) for the constructor (the
// argument null when an optional one is left out); Cells Read(PyObject* arg, PyObject* extra)
// and Arg At(const Cells&, row) for from_arrays, Cells having Given(), Broadcast() and Rows();
// Write(py::dict&, materials) for to_arrays; a kArraysOnly field has static Arg Absent().
//
// The constructor is the type's tp_init, without pybind11's dispatch: Kind() is the default
// material; any argument makes it the value constructor, positional or keyword, checked as
// before (each argument converted and named in any error; a second __init__ on an object
// already built raises TypeError).
//
// Materials made here are not entered in pybind11's table of instances, which maps a C++
// pointer back to the Python object holding it: no binding hands back a pointer or a
// reference to a material another Python object holds (each gives a new object or a copy),
// and every Python object owns its material through its holder, so nothing needs that map.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "detail/kvFields.h"
#include "materials/kvMaterialCatalog.h"
#include "support.h"

namespace kvpy {

using Nelvar::Kivo::Materials::kvMaterialCatalog;

// ---------------------------------------------------------------------------------------------
// Arguments

// The parameters of a function, in order, each positional or keyword (or keyword only), each
// required or optional. Its keys are Python strings it never releases: it lives as long as
// the module.
class Signature {
 public:
  Signature(std::string function, std::vector<const char*> names, std::vector<bool> optional,
            bool keywords_only);
  Signature(const Signature&) = delete;
  Signature& operator=(const Signature&) = delete;

  // Fills slots (one per parameter) with the argument of each, borrowed, null where none
  // was given, and returns how many were given. Raises TypeError as a Python function does:
  // too many positional arguments (any, for keywords only), an unexpected or repeated
  // keyword, a required argument missing (unless no argument was given at all and
  // `none_given_is_default`).
  std::size_t Bind(PyObject* args, PyObject* kwargs, PyObject** slots,
                   bool none_given_is_default) const;

 private:
  std::string m_function;
  std::vector<const char*> m_names;
  std::vector<bool> m_optional;
  std::vector<PyObject*> m_keys;
  bool m_keywords_only;
};

// A count (a C long): what pybind11 takes for one (an int, a bool, an object with __index__,
// a number that int() converts), TypeError naming `where` for anything else, an int beyond a
// C long included.
long ToCount(py::handle h, const Where& where);

// An object of the record class R (a copy of it); TypeError naming `what` for anything else.
template <class R>
R ToRecord(py::handle h, const char* what) {
  if (!py::isinstance<R>(h)) {
    throw py::type_error(std::string(what) + " must be an " +
                         py::str(py::type::of<R>().attr("__name__")).cast<std::string>() +
                         ", not " + TypeName(h));
  }
  return h.cast<const R&>();
}

// ---------------------------------------------------------------------------------------------
// Objects

// The type record pybind11 keeps for a bound class.
const py::detail::type_info* TypeInfo(const std::type_info& type);

// The class name of a bound type, without its module.
std::string ShortName(const py::detail::type_info* type);

// A new object of exactly the type, holding no value, as pybind11 makes the object of a value
// a binding returns (a __new__ set from Python is not called).
PyObject* NewObject(const py::detail::type_info* type);

// The value and holder slots of self (an object of type or of a Python subclass of it) for
// type; TypeError when self already holds a value.
py::detail::value_and_holder EmptySlots(PyObject* self, const py::detail::type_info* type);

template <class T>
void PlaceHolder(py::detail::value_and_holder& v_h, Holder<T> holder) {
  v_h.value_ptr() = holder.get();
  new (std::addressof(v_h.holder<Holder<T>>())) Holder<T>(std::move(holder));
  v_h.set_holder_constructed();
}

// Gives self, an object of kind T or of a Python subclass of T made by T's __new__ and
// holding no value yet, its value, owned through `holder`.
template <class T>
void Settle(PyObject* self, Holder<T> holder) {
  static const py::detail::type_info* const type = TypeInfo(typeid(T));
  py::detail::value_and_holder v_h = EmptySlots(self, type);
  PlaceHolder(v_h, std::move(holder));
}

// The Python object of a new material of kind T, owning it through `holder`.
template <class T>
py::object Wrap(Holder<T> holder) {
  static const py::detail::type_info* const type = TypeInfo(typeid(T));
  py::object self = py::reinterpret_steal<py::object>(NewObject(type));
  Settle(self.ptr(), std::move(holder));
  return self;
}

// ---------------------------------------------------------------------------------------------
// Blocks: from_arrays makes many materials at once; it constructs their values in blocks of
// at most kBlockBytes each, instead of one allocation per value. A block's memory goes back
// when the last value in it is freed.

constexpr std::size_t kBlockBytes = 64 * 1024;

// Constructs values of kind T in blocks: each call gives a holder that shares the ownership
// of its block.
template <class T>
class ValueBlocks {
 public:
  template <class... A>
  Holder<T> operator()(A&&... a) {
    if (!m_block || m_block->made == m_block->capacity) m_block = boost::make_shared<Block>();
    T* value = new (&m_block->slots[m_block->made]) T(std::forward<A>(a)...);
    ++m_block->made;
    return Holder<T>(m_block, value);
  }

 private:
  struct Block {
    typedef std::aligned_storage_t<sizeof(T), alignof(T)> Slot;
    static constexpr std::size_t capacity = sizeof(T) >= kBlockBytes ? 1 : kBlockBytes / sizeof(T);
    Block() : slots(new Slot[capacity]) {}
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() {
      for (std::size_t i = made; i-- > 0;) std::launder(reinterpret_cast<T*>(&slots[i]))->~T();
    }
    std::unique_ptr<Slot[]> slots;
    std::size_t made = 0;
  };
  boost::shared_ptr<Block> m_block;
};

// The Python object of a material of any of the library's kinds, of its own kind.
py::object WrapAny(Holder<kvMaterial> material);

// Gives target, a new object of a Python subclass of source's kind holding no value yet, a
// copy of source's value.
void CloneInto(PyObject* target, const kvMaterial& source);

// A new object of self's Python subclass with a copy of its value and its state (what
// __getstate__ gives, deep-copied through memo unless memo is None), as copy.copy and
// copy.deepcopy would make it.
py::object CopyOfSubclass(py::handle self, py::handle memo);

// A copy of self, a material of kind T or of a Python subclass of T; memo is None for a
// shallow copy.
template <class T>
py::object CopyOf(const py::object& self, const py::object& memo) {
  const T& value = self.cast<const T&>();
  if (IsBoundClass(self)) return Wrap(boost::make_shared<T>(value));
  return CopyOfSubclass(self, memo);
}

// What every kind has: clone and the copy protocol, each giving a new object of the same
// class, a Python subclass's state included. The kind's binding then calls
// Construction<Binding>::Bind for its constructors.
template <class T, class Base>
py::class_<T, Base, Holder<T>> BindKind(py::module_& m, const char* name, const char* doc) {
  py::class_<T, Base, Holder<T>> cls(m, name, doc);
  cls.def(
      "clone", [](const py::object& self) { return CopyOf<T>(self, py::none()); },
      "A new material of the same class, copied from this one (copy.copy).");
  cls.def("__copy__", [](const py::object& self) { return CopyOf<T>(self, py::none()); });
  cls.def("__deepcopy__",
          [](const py::object& self, const py::dict& memo) { return CopyOf<T>(self, memo); });
  return cls;
}

// Sets the Python error for the C++ exception being handled, as pybind11's functions do.
void RaiseCurrentException() noexcept;

// ---------------------------------------------------------------------------------------------
// Columns of from_arrays

// The values of one keyword of from_arrays: a block of `width` values per material, for
// Rows() materials, or one block for every material (broadcast). Keeps what it reads alive.
template <class V>
class Column {
 public:
  Column() = default;
  Column(py::object keep, const V* data, std::size_t rows, std::size_t width, bool broadcast)
      : m_keep(std::move(keep)),
        m_data(data),
        m_rows(rows),
        m_width(width),
        m_broadcast(broadcast) {}
  Column(std::vector<V> values, std::size_t rows, std::size_t width, bool broadcast)
      : m_values(std::make_shared<std::vector<V>>(std::move(values))),
        m_data(m_values->data()),
        m_rows(rows),
        m_width(width),
        m_broadcast(broadcast) {}

  bool Given() const { return m_data != nullptr || m_values != nullptr; }
  bool Broadcast() const { return m_broadcast; }
  std::size_t Rows() const { return m_rows; }
  const V* Row(std::size_t i) const { return m_data + (m_broadcast ? 0 : i * m_width); }

 private:
  py::object m_keep;
  std::shared_ptr<std::vector<V>> m_values;
  const V* m_data = nullptr;
  std::size_t m_rows = 0;
  std::size_t m_width = 1;
  bool m_broadcast = true;
};

// A keyword of from_arrays as real numbers. width 0: one number per material, given as a
// number (for every material) or an array of one dimension. width w: w numbers per material,
// given as w numbers (for every material) or an array of shape (n, w). A nested list or
// tuple counts as its array. TypeError for values that are no real numbers (text, complex
// numbers, None: what the constructor refuses), naming the row where it can; ValueError for
// another shape.
Column<double> ReadReals(py::handle arg, const char* name, std::size_t width);
// The same as counts: integers or bools, none beyond a C long (a float is refused, as the
// constructor refuses a float count).
Column<long> ReadCounts(py::handle arg, const char* name);
// The same as flags: bools only (1 for true).
Column<std::uint8_t> ReadFlags(py::handle arg, const char* name);

// The number of materials of a from_arrays call: the rows of every column not broadcast,
// which must agree (ValueError naming two that do not); 1 when every column is broadcast.
class Rows {
 public:
  void Add(const char* name, std::size_t rows);
  // cells: a Column, or a field's cells with the same three members.
  template <class Cells>
  void Add(const char* name, const Cells& cells) {
    if (cells.Given() && !cells.Broadcast()) Add(name, cells.Rows());
  }
  std::size_t Count() const { return m_name == nullptr ? 1 : m_rows; }

 private:
  const char* m_name = nullptr;
  std::size_t m_rows = 0;
};

// A new array of `rows` values (width 0) or rows x width values, out(row, first value) called
// to fill each row.
template <class V, class Fill>
py::array_t<V> NewArray(std::size_t rows, std::size_t width, Fill&& fill) {
  std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(rows)};
  if (width != 0) shape.push_back(static_cast<py::ssize_t>(width));
  py::array_t<V> a(shape);
  V* out = a.mutable_data();
  const std::size_t step = width == 0 ? 1 : width;
  for (std::size_t i = 0; i < rows; ++i) fill(i, out + i * step);
  return a;
}

// ---------------------------------------------------------------------------------------------
// Fields

enum FieldRole {
  kConstructor,  // a parameter of the constructor and a keyword of from_arrays
  kArraysOnly,   // an optional keyword of from_arrays only
};

// A real number. With `fallback`, a parameter that may be left out.
template <class T>
struct Real {
  typedef double Stored;
  typedef double Arg;
  typedef Column<double> Cells;
  const char* name;
  double (*get)(const T&);
  bool optional = false;
  double fallback = 0.0;
  static constexpr FieldRole kRole = kConstructor;
  static constexpr const char* kExtra = nullptr;

  Stored FromArgument(PyObject* a) const {
    return a == nullptr ? fallback : ToReal(a, Where{name});
  }
  static Arg Pass(const Stored& s) { return s; }
  Cells Read(PyObject* a, PyObject*) const {
    if (a == nullptr) return Cells(std::vector<double>{fallback}, 1, 0, true);
    return ReadReals(a, name, 0);
  }
  Arg At(const Cells& c, std::size_t i) const { return *c.Row(i); }
  void Write(py::dict& out, const std::vector<const T*>& ms) const {
    out[name] = NewArray<double>(ms.size(), 0, [&](std::size_t i, double* v) { *v = get(*ms[i]); });
  }
};

// A real number the material holds beyond what its constructor sets: absent, the
// constructor's value stays (Arg null).
template <class T>
struct HeldReal {
  typedef const double* Arg;
  typedef Column<double> Cells;
  const char* name;
  double (*get)(const T&);
  bool optional = true;
  static constexpr FieldRole kRole = kArraysOnly;
  static constexpr const char* kExtra = nullptr;

  static Arg Absent() { return nullptr; }
  Cells Read(PyObject* a, PyObject*) const {
    return a == nullptr ? Cells() : ReadReals(a, name, 0);
  }
  Arg At(const Cells& c, std::size_t i) const { return c.Given() ? c.Row(i) : nullptr; }
  void Write(py::dict& out, const std::vector<const T*>& ms) const {
    out[name] = NewArray<double>(ms.size(), 0, [&](std::size_t i, double* v) { *v = get(*ms[i]); });
  }
};

// A count (a C long).
template <class T>
struct Count {
  typedef long Stored;
  typedef long Arg;
  typedef Column<long> Cells;
  const char* name;
  long (*get)(const T&);
  bool optional = false;
  static constexpr FieldRole kRole = kConstructor;
  static constexpr const char* kExtra = nullptr;

  Stored FromArgument(PyObject* a) const { return ToCount(a, {name}); }
  static Arg Pass(const Stored& s) { return s; }
  Cells Read(PyObject* a, PyObject*) const { return ReadCounts(a, name); }
  Arg At(const Cells& c, std::size_t i) const { return *c.Row(i); }
  void Write(py::dict& out, const std::vector<const T*>& ms) const {
    out[name] = NewArray<std::int64_t>(ms.size(), 0,
                                       [&](std::size_t i, std::int64_t* v) { *v = get(*ms[i]); });
  }
};

// A bool, and nothing else.
template <class T>
struct Flag {
  typedef bool Stored;
  typedef bool Arg;
  typedef Column<std::uint8_t> Cells;
  const char* name;
  bool (*get)(const T&);
  bool optional = false;
  static constexpr FieldRole kRole = kConstructor;
  static constexpr const char* kExtra = nullptr;

  Stored FromArgument(PyObject* a) const { return ToBool(a, Where{name}); }
  static Arg Pass(const Stored& s) { return s; }
  Cells Read(PyObject* a, PyObject*) const { return ReadFlags(a, name); }
  Arg At(const Cells& c, std::size_t i) const { return *c.Row(i) != 0; }
  void Write(py::dict& out, const std::vector<const T*>& ms) const {
    out[name] = NewArray<bool>(ms.size(), 0, [&](std::size_t i, bool* v) { *v = get(*ms[i]); });
  }
};

// Axes: a Vec3d or three real numbers; in arrays, three per material.
template <class T>
struct Axes {
  typedef vec3d Stored;
  typedef vec3d Arg;
  typedef Column<double> Cells;
  const char* name;
  vec3d (*get)(const T&);
  bool optional = false;
  static constexpr FieldRole kRole = kConstructor;
  static constexpr const char* kExtra = nullptr;

  Stored FromArgument(PyObject* a) const { return ToVec3d(a, name); }
  static Arg Pass(const Stored& s) { return s; }
  Cells Read(PyObject* a, PyObject*) const { return ReadReals(a, name, 3); }
  Arg At(const Cells& c, std::size_t i) const {
    const double* v = c.Row(i);
    return vec3d(v[0], v[1], v[2]);
  }
  void Write(py::dict& out, const std::vector<const T*>& ms) const {
    out[name] = NewArray<double>(ms.size(), 3, [&](std::size_t i, double* v) {
      const vec3d axes = get(*ms[i]);
      v[0] = axes.x;
      v[1] = axes.y;
      v[2] = axes.z;
    });
  }
};

// N terms: a sequence of N real numbers, or None for zeros where `none_is_zeros`; in arrays,
// N per material (or None for zeros everywhere).
template <class T, std::size_t N>
struct Terms {
  typedef std::array<double, N> Stored;
  typedef const double* Arg;
  typedef Column<double> Cells;
  const char* name;
  const double* (*get)(const T&);
  bool none_is_zeros = false;
  bool optional = false;
  static constexpr FieldRole kRole = kConstructor;
  static constexpr const char* kExtra = nullptr;

  Stored FromArgument(PyObject* a) const {
    Stored terms{};
    if (!(none_is_zeros && a == Py_None)) ReadTerms(a, name, N, terms.data());
    return terms;
  }
  static Arg Pass(const Stored& s) { return s.data(); }
  Cells Read(PyObject* a, PyObject*) const {
    if (none_is_zeros && a == Py_None) return Cells(std::vector<double>(N), 1, N, true);
    return ReadReals(a, name, N);
  }
  Arg At(const Cells& c, std::size_t i) const { return c.Row(i); }
  void Write(py::dict& out, const std::vector<const T*>& ms) const {
    out[name] = NewArray<double>(ms.size(), N, [&](std::size_t i, double* v) {
      std::memcpy(v, get(*ms[i]), N * sizeof(double));
    });
  }
};

// An attribute record R, whose fields `fields` lists in order: an object of the record class;
// in arrays, its F fields per material in that order.
template <class T, class R, std::size_t F>
struct AttributeRecord {
  typedef R Stored;
  typedef R Arg;
  typedef Column<double> Cells;
  const char* name;
  const R& (*get)(const T&);
  const Field<R> (*fields)[F];
  bool optional = false;
  static constexpr FieldRole kRole = kConstructor;
  static constexpr const char* kExtra = nullptr;

  Stored FromArgument(PyObject* a) const { return ToRecord<R>(a, name); }
  static Arg Pass(const Stored& s) { return s; }
  Cells Read(PyObject* a, PyObject*) const { return ReadReals(a, name, F); }
  Arg At(const Cells& c, std::size_t i) const { return RecordOf(c.Row(i)); }
  void Write(py::dict& out, const std::vector<const T*>& ms) const {
    out[name] = NewArray<double>(ms.size(), F,
                                 [&](std::size_t i, double* v) { WriteRecord(get(*ms[i]), v); });
  }

  R RecordOf(const double* v) const {
    R r{};
    for (std::size_t f = 0; f < F; ++f) r.*((*fields)[f].member) = v[f];
    return r;
  }
  void WriteRecord(const R& r, double* v) const {
    for (std::size_t f = 0; f < F; ++f) v[f] = r.*((*fields)[f].member);
  }
};

// ---------------------------------------------------------------------------------------------
// The engine

// catalog.insert_arrays(kind, **columns) for each kind: Construction<Binding>::Bind registers it.
typedef py::array_t<std::int64_t> (*ArraysInsert)(kvMaterialCatalog& catalog,
                                                  const py::kwargs& columns);
void RegisterArraysInsert(PyTypeObject* kind, ArraysInsert insert);
// Null for a type that is not one of the library's kinds.
ArraysInsert FindArraysInsert(PyTypeObject* kind);

// The values (T*, for the T of `type`) of the materials of a sequence, all of exactly the
// class `type`, in order, and the tuple of the items that holds them (as MaterialsOf):
// TypeError naming the index of the first item of another class (a Python subclass included)
// or no material.
struct HeldValues {
  py::tuple items;
  std::vector<void*> values;
};
HeldValues ValuesOfKind(py::handle sequence, const py::detail::type_info* type);

template <class Binding>
class Construction {
 public:
  typedef typename Binding::T T;

  // Installs the constructor, from_arrays and to_arrays on cls.
  template <class Class>
  static void Bind(Class& cls) {
    static const Docs* const docs = MakeDocs(AllFields());
    static PyMethodDef init = {
        "__init__", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&InitMethod)),
        METH_VARARGS | METH_KEYWORDS, docs->init.c_str()};
    auto* type = reinterpret_cast<PyTypeObject*>(cls.ptr());
    const py::object descriptor = py::reinterpret_steal<py::object>(PyDescr_NewMethod(type, &init));
    if (!descriptor) throw py::error_already_set();
    cls.attr("__init__") = descriptor;
    // Setting __init__ made tp_init the generic slot that looks __init__ up and calls it;
    // the kind's own calls go straight to Init. Subclasses keep the generic slot, which finds
    // their __init__ or this one.
    type->tp_init = &Init;
    PyType_Modified(type);
    RegisterArraysInsert(type, &InsertArrays);
    cls.def_static("from_arrays", &FromArrays, docs->from_arrays.c_str());
    cls.def_static("to_arrays", &ToArrays, py::arg("materials"), docs->to_arrays.c_str());
    ConstructorSignature();
    ArraysSignature();
  }

 private:
  struct Docs {
    std::string init, from_arrays, to_arrays;
  };
  typedef decltype(Binding::Fields()) FieldTuple;
  static constexpr std::size_t kFields = std::tuple_size<FieldTuple>::value;
  typedef decltype(Nelvar::Kivo::Materials::detail::Fields<T>::Stored(
      std::declval<const T&>())) StoredTuple;
  static_assert(kFields == std::tuple_size<StoredTuple>::value,
                "a binding has one field per value its kind stores: a value added to the kind "
                "and not here would be out of Python's reach");
  typedef std::make_index_sequence<kFields> AllFields;
  template <std::size_t I>
  using FieldAt = std::decay_t<std::tuple_element_t<I, FieldTuple>>;

  template <std::size_t... I>
  static constexpr std::size_t CountConstructorFields(std::index_sequence<I...>) {
    return (std::size_t{0} + ... + (FieldAt<I>::kRole == kConstructor ? 1 : 0));
  }
  static constexpr std::size_t kConstructorFields = CountConstructorFields(AllFields());
  template <std::size_t... I>
  static constexpr std::size_t CountExtras(std::index_sequence<I...>) {
    return (std::size_t{0} + ... + (FieldAt<I>::kExtra != nullptr ? 1 : 0));
  }
  static constexpr std::size_t kKeywords = kFields + CountExtras(AllFields());
  // The slot of field I's extra keyword: after every field's own, in field order.
  template <std::size_t I, std::size_t... J>
  static constexpr std::size_t ExtraSlot(std::index_sequence<J...>) {
    return kFields + (std::size_t{0} + ... + (J < I && FieldAt<J>::kExtra != nullptr ? 1 : 0));
  }

  // Never destroyed: they outlive the interpreter's last use of the module.
  static const FieldTuple& Fields() {
    static const FieldTuple* const fields = new FieldTuple(Binding::Fields());
    return *fields;
  }
  static const py::detail::type_info* Type() {
    static const py::detail::type_info* const type = TypeInfo(typeid(T));
    return type;
  }

  template <std::size_t... I>
  static const Docs* MakeDocs(std::index_sequence<I...>) {
    const std::string name = ShortName(Type());
    std::string parameters, keywords;
    const auto add = [&](const auto& field) {
      std::string& list =
          std::decay_t<decltype(field)>::kRole == kConstructor ? parameters : keywords;
      list += std::string(list.empty() ? "" : ", ") + field.name + (field.optional ? "=..." : "");
      const char* extra = std::decay_t<decltype(field)>::kExtra;
      if (extra != nullptr) keywords += std::string(keywords.empty() ? "" : ", ") + extra + "=...";
    };
    (add(std::get<I>(Fields())), ...);
    auto* docs = new Docs;
    docs->init = name + "()\n" + name + "(" + parameters +
                 ")\n\nThe default material, or the material of these values.";
    docs->from_arrays =
        "from_arrays(*, " + parameters + (keywords.empty() ? "" : ", " + keywords) +
        ") -> list\n\nA new " + name +
        " per row: each keyword an array of one row per material (numbers, or rows of "
        "terms), or one value for all of them; the keywords of the constructor, and those "
        "to_arrays gives.";
    docs->to_arrays =
        "to_arrays(materials) -> dict\n\nThe values of materials of this kind, "
        "as numpy arrays of one row per material, under the keywords of "
        "from_arrays.";
    return docs;
  }

  static const Signature& ConstructorSignature() {
    static const Signature* const signature = MakeConstructorSignature(AllFields());
    return *signature;
  }
  template <std::size_t... I>
  static const Signature* MakeConstructorSignature(std::index_sequence<I...>) {
    std::vector<const char*> names;
    std::vector<bool> optional;
    const auto add = [&](const auto& field) {
      if (std::decay_t<decltype(field)>::kRole != kConstructor) return;
      names.push_back(field.name);
      optional.push_back(field.optional);
    };
    (add(std::get<I>(Fields())), ...);
    return new Signature(ShortName(Type()), names, optional, false);
  }

  static const Signature& ArraysSignature() {
    static const Signature* const signature = MakeArraysSignature(AllFields());
    return *signature;
  }
  template <std::size_t... I>
  static const Signature* MakeArraysSignature(std::index_sequence<I...>) {
    std::vector<const char*> names{std::get<I>(Fields()).name...};
    std::vector<bool> optional{std::get<I>(Fields()).optional...};
    const auto add_extra = [&](const auto& field) {
      const char* extra = std::decay_t<decltype(field)>::kExtra;
      if (extra == nullptr) return;
      names.push_back(extra);
      optional.push_back(true);
    };
    (add_extra(std::get<I>(Fields())), ...);
    return new Signature(ShortName(Type()) + ".from_arrays", names, optional, true);
  }

  struct MakeShared {
    template <class... A>
    Holder<T> operator()(A&&... a) const {
      return boost::make_shared<T>(std::forward<A>(a)...);
    }
  };

  // The constructor.
  static int Init(PyObject* self, PyObject* args, PyObject* kwargs) noexcept {
    try {
      EmptySlots(self, Type());  // a second __init__ is refused before any argument is read
      PyObject* slots[kConstructorFields];
      const std::size_t given = ConstructorSignature().Bind(args, kwargs, slots, true);
      Settle(self, given == 0 ? boost::make_shared<T>() : FromArguments(slots, AllFields()));
      return 0;
    } catch (...) {
      RaiseCurrentException();
      return -1;
    }
  }

  // __init__ in the type's dict, which super().__init__() and explicit calls find.
  static PyObject* InitMethod(PyObject* self, PyObject* args, PyObject* kwargs) {
    if (Init(self, args, kwargs) != 0) return nullptr;
    Py_RETURN_NONE;
  }

  // The stored value of field I from its argument; an empty placeholder for a field the
  // constructor does not take.
  template <std::size_t I>
  static auto Stored(PyObject* const* slots) {
    if constexpr (FieldAt<I>::kRole == kConstructor) {
      return std::get<I>(Fields()).FromArgument(slots[I]);
    } else {
      return nullptr;
    }
  }
  template <std::size_t I, class S>
  static auto ArgumentOf(const S& stored) {
    if constexpr (FieldAt<I>::kRole == kConstructor) {
      return FieldAt<I>::Pass(stored);
    } else {
      return FieldAt<I>::Absent();
    }
  }
  template <std::size_t... I>
  static Holder<T> FromArguments(PyObject* const* slots, std::index_sequence<I...>) {
    // Braced initialisation converts the arguments in parameter order.
    const std::tuple<decltype(Stored<I>(slots))...> stored{Stored<I>(slots)...};
    return Binding::Build(MakeShared(), ArgumentOf<I>(std::get<I>(stored))...);
  }

  // from_arrays: the cells of every keyword, then one material per row.
  static py::list FromArrays(const py::args& args, const py::kwargs& kwargs) {
    PyObject* slots[kKeywords];
    ArraysSignature().Bind(args.ptr(), kwargs.ptr(), slots, false);
    return FromSlots(slots, AllFields());
  }
  template <std::size_t I>
  static PyObject* ExtraOf(PyObject* const* slots) {
    if constexpr (FieldAt<I>::kExtra != nullptr) {
      return slots[ExtraSlot<I>(AllFields())];
    } else {
      return nullptr;
    }
  }
  template <std::size_t... I>
  static py::list FromSlots(PyObject* const* slots, std::index_sequence<I...>) {
    const FieldTuple& fields = Fields();
    const std::tuple<typename FieldAt<I>::Cells...> cells{
        std::get<I>(fields).Read(slots[I], ExtraOf<I>(slots))...};
    Rows rows;
    (rows.Add(std::get<I>(fields).name, std::get<I>(cells)), ...);
    const std::size_t n = rows.Count();
    py::list materials(n);
    ValueBlocks<T> values;
    for (std::size_t r = 0; r < n; ++r) {
      Holder<T> value = Binding::Build(values, std::get<I>(fields).At(std::get<I>(cells), r)...);
      PyObject* m = NewObject(Type());
      PyList_SET_ITEM(materials.ptr(), static_cast<Py_ssize_t>(r), m);  // takes the reference
      Settle(m, std::move(value));
    }
    return materials;
  }

  // catalog.insert_arrays: the materials of from_arrays, a chunk at a time in C++ only.
  struct MakeIn {
    std::vector<T>& values;
    template <class... A>
    T* operator()(A&&... a) const {
      values.emplace_back(std::forward<A>(a)...);
      return &values.back();
    }
  };
  static py::array_t<std::int64_t> InsertArrays(kvMaterialCatalog& catalog,
                                                const py::kwargs& columns) {
    PyObject* slots[kKeywords];
    ArraysSignature().Bind(py::tuple().ptr(), columns.ptr(), slots, false);
    return InsertSlots(catalog, slots, AllFields());
  }
  template <std::size_t... I>
  static py::array_t<std::int64_t> InsertSlots(kvMaterialCatalog& catalog, PyObject* const* slots,
                                               std::index_sequence<I...>) {
    const FieldTuple& fields = Fields();
    const std::tuple<typename FieldAt<I>::Cells...> cells{
        std::get<I>(fields).Read(slots[I], ExtraOf<I>(slots))...};
    Rows rows;
    (rows.Add(std::get<I>(fields).name, std::get<I>(cells)), ...);
    const std::size_t n = rows.Count();
    constexpr std::size_t kChunk = 1024;
    std::vector<T> values;
    values.reserve(kChunk);  // never grows past it: the pointers below stay valid
    std::vector<const kvMaterial*> chunk;
    std::vector<std::size_t> indexes(n);
    for (std::size_t first = 0; first < n; first += kChunk) {
      const std::size_t count = std::min(kChunk, n - first);
      values.clear();
      chunk.clear();
      for (std::size_t r = first; r < first + count; ++r) {
        chunk.push_back(
            Binding::Build(MakeIn{values}, std::get<I>(fields).At(std::get<I>(cells), r)...));
      }
      catalog.InsertAll(chunk.data(), count, indexes.data() + first);
    }
    return NewArray<std::int64_t>(n, 0, [&](std::size_t i, std::int64_t* out) {
      *out = static_cast<std::int64_t>(indexes[i]);
    });
  }

  // to_arrays: every field of materials of exactly this kind.
  static py::dict ToArrays(const py::object& sequence) {
    const HeldValues held = ValuesOfKind(sequence, Type());
    std::vector<const T*> ms(held.values.size());
    for (std::size_t i = 0; i < ms.size(); ++i) ms[i] = static_cast<const T*>(held.values[i]);
    py::dict out;
    WriteAll(out, ms, AllFields());
    return out;
  }
  template <std::size_t... I>
  static void WriteAll(py::dict& out, const std::vector<const T*>& ms, std::index_sequence<I...>) {
    (std::get<I>(Fields()).Write(out, ms), ...);
  }
};

}  // namespace kvpy

#endif  // KVMATERIALS_PYTHON_CONSTRUCT_H
