/*
 * Turns Python arguments, objects and arrays into the C++ values that the construction templates
 * work on, and wraps C++ materials as Python objects. A constructor call goes through argument
 * binding and then into the empty value slot of its object. A from_arrays call binds keywords the
 * same way, then reads each one into a column that either has one row per material or repeats a
 * single cell. to_arrays starts from the pointers collected out of a sequence of one exact kind.
 * Errors travel as C++ exceptions until the constructor's C entry point converts them into the
 * Python error indicator. The one shared state is the table of insert functions, filled while the
 * kinds are bound.
 */
#include "construct.h"

#include <climits>

namespace kvpy {

// ---------------------------------------------------------------------------------------------
// Arguments

Signature::Signature(std::string function, std::vector<const char*> names,
                     std::vector<bool> optional, bool keywords_only)
    : m_function(std::move(function)),
      m_names(std::move(names)),
      m_optional(std::move(optional)),
      m_keywords_only(keywords_only) {
  // The keys are interned once here so that Bind can look keywords up without building a string on
  // each call.
  for (const char* name : m_names) {
    PyObject* key = PyUnicode_InternFromString(name);
    if (key == nullptr) throw py::error_already_set();
    m_keys.push_back(key);
  }
}

// Positional arguments fill the first slots, then each parameter name is looked up in kwargs.
// Counting the matches is enough to detect an unknown keyword, so the names in kwargs are walked
// only to word an error. The slots hold borrowed references and are valid only while args and
// kwargs live.
std::size_t Signature::Bind(PyObject* args, PyObject* kwargs, PyObject** slots,
                            bool none_given_is_default) const {
  const std::size_t count = m_names.size();
  const std::size_t positional = static_cast<std::size_t>(PyTuple_GET_SIZE(args));
  if (m_keywords_only && positional != 0) {
    throw py::type_error(m_function + "() takes keyword arguments only (" +
                         std::to_string(positional) + " positional given)");
  }
  if (positional > count) {
    throw py::type_error(m_function + "() takes at most " + std::to_string(count) + " arguments (" +
                         std::to_string(positional) + " given)");
  }
  for (std::size_t i = 0; i < count; ++i) {
    slots[i] = i < positional ? PyTuple_GET_ITEM(args, static_cast<Py_ssize_t>(i)) : nullptr;
  }
  std::size_t given = positional;
  const std::size_t keywords =
      kwargs == nullptr ? 0 : static_cast<std::size_t>(PyDict_GET_SIZE(kwargs));
  if (keywords != 0) {
    std::size_t found = 0;
    for (std::size_t i = 0; i < count; ++i) {
      // A null result means either an absent key or a failed lookup; only the error indicator
      // tells them apart, hence the check below.
      PyObject* value = PyDict_GetItemWithError(kwargs, m_keys[i]);
      if (value == nullptr) {
        if (PyErr_Occurred()) throw py::error_already_set();
        continue;
      }
      // With parameters (a, b), a call f(1, a=2) has positional 1 and finds a at index 0, so it is
      // refused here instead of overwriting the first value.
      if (i < positional) {
        throw py::type_error(m_function + "() got multiple values for argument '" + m_names[i] +
                             "'");
      }
      slots[i] = value;
      ++found;
    }
    // Three keywords of which two matched a parameter leave found at 2, so one of them is unknown
    // and the loop finds it to name it.
    if (found != keywords) {
      PyObject* key = nullptr;
      PyObject* value = nullptr;
      Py_ssize_t at = 0;
      while (PyDict_Next(kwargs, &at, &key, &value)) {
        if (!PyUnicode_Check(key)) throw py::type_error(m_function + "() keywords must be strings");
        bool known = false;
        for (std::size_t i = 0; i < count && !known; ++i) {
          known = PyUnicode_Compare(key, m_keys[i]) == 0;
        }
        if (!known) {
          throw py::type_error(m_function + "() got an unexpected keyword argument '" +
                               py::str(key).cast<std::string>() + "'");
        }
      }
    }
    given += found;
  }
  // Every slot is null at this point. The constructor reads the 0 as a request for the default
  // material and must not convert any slot.
  if (given == 0 && none_given_is_default) return 0;
  // Past this loop a null slot can only belong to an optional parameter, which is why the fields
  // of required parameters convert their argument without a null test.
  for (std::size_t i = 0; i < count; ++i) {
    if (slots[i] == nullptr && !m_optional[i]) {
      throw py::type_error(m_function + "() missing required argument '" + m_names[i] + "'");
    }
  }
  return given;
}

long ToCount(py::handle h, const Where& where) {
  // Exact ints take the direct path. Bools and int subclasses are not exact, so they go through
  // pybind11's converting caster with the other types.
  if (PyLong_CheckExact(h.ptr())) {
    int overflow = 0;
    const long value = PyLong_AsLongAndOverflow(h.ptr(), &overflow);
    // On overflow the call returns -1 and sets the flag without raising, while -1 is also an
    // ordinary value. Both the flag and the error indicator are therefore needed to accept a real
    // -1.
    if (overflow == 0 && !(value == -1 && PyErr_Occurred())) return value;
    PyErr_Clear();
  } else {
    py::detail::make_caster<long> count;
    if (count.load(h, true)) return py::detail::cast_op<long>(count);
  }
  // The number itself is added for ints only, where the type is right and the size is what was
  // refused.
  throw py::type_error(
      where.Text() + " must be an integer within a C long, not " + TypeName(h) +
      (PyLong_Check(h.ptr()) ? " " + py::repr(h).cast<std::string>() : std::string()));
}

// ---------------------------------------------------------------------------------------------
// Objects

const py::detail::type_info* TypeInfo(const std::type_info& type) {
  // Throws for a class that is not yet bound. Callers keep the result in function statics, so a
  // kind has to be registered before its first use.
  return py::detail::get_type_info(type, /*throw_if_missing=*/true);
}

std::string ShortName(const py::detail::type_info* type) {
  const char* name = type->type->tp_name;
  // A name such as "pkg.mod.Kind" gives "Kind"; a name without a dot is returned whole.
  const char* dot = std::strrchr(name, '.');
  return dot == nullptr ? name : dot + 1;
}

PyObject* NewObject(const py::detail::type_info* type) {
  // What pybind11's make_new_instance() does, the allocation checked.
  PyObject* self = type->type->tp_alloc(type->type, 0);
  if (self == nullptr) throw py::error_already_set();
  // Sets up the empty value and holder slots that EmptySlots later looks up; the object cannot be
  // settled without them.
  reinterpret_cast<py::detail::instance*>(self)->allocate_layout();
  return self;
}

py::detail::value_and_holder EmptySlots(PyObject* self, const py::detail::type_info* type) {
  auto* instance = reinterpret_cast<py::detail::instance*>(self);
  // Passing false makes a type mismatch come back as a null inst instead of an exception, so the
  // two failures below get their own messages.
  py::detail::value_and_holder v_h = instance->get_value_and_holder(type, false);
  if (v_h.inst != nullptr && v_h.value_ptr() == nullptr && !v_h.holder_constructed()) return v_h;
  const std::string name = ShortName(type);
  if (v_h.inst == nullptr) throw py::type_error(TypeName(self) + " is not a " + name);
  throw py::type_error(name + ".__init__() called on an object already built: build a new " + name +
                       " instead");
}

// VisitKind hands the lambda the material as its concrete type, which selects the Python class.
// The pointer cast shares ownership with the argument, so no value is copied. If no library kind
// matches, the lambda does not run and result stays null.
py::object WrapAny(Holder<kvMaterial> material) {
  py::object result;
  VisitKind(
      *material,
      [&](auto& kind) {
        typedef std::decay_t<decltype(kind)> K;
        result = Wrap(boost::static_pointer_cast<K>(material));
      },
      LibraryKinds());
  if (!result) throw py::type_error("a material of an unexpected kind");
  return result;
}

// The copy is made as the source's concrete kind, and Settle raises TypeError if target is not of
// that kind's class or already holds a value.
void CloneInto(PyObject* target, const kvMaterial& source) {
  const bool known = VisitKind(
      source,
      [target](const auto& kind) {
        typedef std::decay_t<decltype(kind)> K;
        Settle(target, boost::make_shared<K>(kind));
      },
      LibraryKinds());
  if (!known) throw py::type_error("a material of an unexpected kind");
}

py::object CopyOfSubclass(py::handle self, py::handle memo) {
  return py::module_::import("kvmaterials").attr("_copy_subclass")(self, memo);
}

// Call this only from inside a catch block: the bare rethrow terminates the program when no
// exception is being handled.
void RaiseCurrentException() noexcept {
  try {
    throw;
  } catch (py::error_already_set& e) {
    // Puts the original Python error back into the indicator, with its type and traceback kept.
    e.restore();
  } catch (...) {
    // What pybind11's functions do with any other exception: its translators, the module's
    // own first (RecordError).
    auto& local = py::detail::get_local_internals().registered_exception_translators;
    if (py::detail::apply_exception_translators(local)) return;
    auto& global = py::detail::get_internals().registered_exception_translators;
    if (py::detail::apply_exception_translators(global)) return;
    PyErr_SetString(PyExc_SystemError, "an exception escaped the exception translators");
  }
}

// ---------------------------------------------------------------------------------------------
// Columns of from_arrays

namespace {

char KindOf(const py::array& a) {
  return py::str(a.dtype().attr("kind")).cast<std::string>()[0];
}

// Follows Python's tuple notation: "()" for no dimension, "(3,)" for one and "(2, 3)" for two.
std::string ShapeText(const py::array& a) {
  std::string text = "(";
  for (py::ssize_t d = 0; d < a.ndim(); ++d) {
    if (d != 0) text += ", ";
    text += std::to_string(a.shape(d));
  }
  return text + (a.ndim() == 1 ? ",)" : ")");
}

// The array of a keyword, as numpy.asarray makes it; ValueError for a nested sequence that
// makes none (rows of different lengths).
py::array ArrayOf(py::handle arg, const char* name) {
  // On failure ensure() clears numpy's error and returns a null array, so the ValueError below is
  // raised with nothing pending.
  py::array a = py::array::ensure(arg);
  if (!a) {
    throw py::value_error(std::string(name) +
                          " must be an array, or a sequence numpy makes one of (rows of one "
                          "length)");
  }
  return a;
}

// The rows of an array of cells of `width` values (0: one value, a cell of no dimension),
// and whether it is one cell for every material.
struct Layout {
  std::size_t rows;
  bool broadcast;
};

// With width 3, shape (3,) is one cell for all materials and (5, 3) is five rows. With width 0, a
// scalar is broadcast, while shape (1,) counts as one row and must agree with the other columns.
Layout LayoutOf(const py::array& a, const char* name, std::size_t width) {
  const py::ssize_t cell = width == 0 ? 0 : 1;
  if (a.ndim() == cell && (width == 0 || static_cast<std::size_t>(a.shape(0)) == width)) {
    return {1, true};
  }
  if (a.ndim() == cell + 1 && (width == 0 || static_cast<std::size_t>(a.shape(1)) == width)) {
    return {static_cast<std::size_t>(a.shape(0)), false};
  }
  if (width == 0) {
    throw py::value_error(std::string(name) +
                          " must be a number or an array of one dimension (one value per "
                          "material), not of shape " +
                          ShapeText(a));
  }
  throw py::value_error(std::string(name) + " must be " + std::to_string(width) +
                        " numbers or an array of shape (n, " + std::to_string(width) +
                        ") (one row per material), not of shape " + ShapeText(a));
}

// The values of an array numpy cannot convert as a whole (objects, text, complex numbers,
// floats for counts), value by value, each error naming its row and column. A nested
// sequence is read as objects: numpy would have turned a list of numbers and text into text.
template <class V, class Convert>
Column<V> ValueByValue(py::handle arg, py::array a, const char* name, std::size_t width,
                       Convert&& convert) {
  if (!py::detail::npy_api::get().PyArray_Check_(arg.ptr())) {
    a = py::module_::import("numpy").attr("asarray")(arg, py::arg("dtype") = "object");
  }
  const Layout layout = LayoutOf(a, name, width);
  const std::size_t per_row = width == 0 ? 1 : width;
  std::vector<V> values;
  values.reserve(layout.rows * per_row);
  // For an array of no dimension tolist() gives the bare value and not a list, which is what
  // row_values expects for width 0.
  const py::object list = a.attr("tolist")();
  const auto row_values = [&](py::handle row, std::ptrdiff_t r) {
    if (width == 0) {
      values.push_back(convert(row, Where{name, r}));
      return;
    }
    const py::list cells = py::reinterpret_borrow<py::list>(row);
    for (std::size_t c = 0; c < width; ++c) {
      values.push_back(convert(cells[c], Where{name, r, static_cast<std::ptrdiff_t>(c)}));
    }
  };
  if (layout.broadcast) {
    // The row is -1 because the cell belongs to no single material.
    row_values(list, -1);
  } else {
    const py::list rows = py::reinterpret_borrow<py::list>(list);
    for (std::size_t r = 0; r < layout.rows; ++r) {
      row_values(rows[r], static_cast<std::ptrdiff_t>(r));
    }
  }
  return Column<V>(std::move(values), layout.rows, per_row, layout.broadcast);
}

// What the values of an array are read as: C++ values in C order, each on its own alignment
// (numpy keeps an array of the right dtype that is not, a view of bytes at an odd offset,
// unless told).
constexpr int kReadable =
    py::array::c_style | py::array::forcecast | py::detail::npy_api::NPY_ARRAY_ALIGNED_;

// a as an array of V read so: a itself when it is one, else a copy. numpy's own error when
// it cannot make one (MemoryError for a broadcast view of more values than memory holds).
template <class V>
py::array_t<V> Readable(py::handle a) {
  // PyArray_FromAny takes over the reference to the dtype, hence release(). The forced cast also
  // permits lossy conversions, so callers sort out the array's kind before they come here.
  PyObject* array = py::detail::npy_api::get().PyArray_FromAny_(
      a.ptr(), py::dtype::of<V>().release().ptr(), 0, 0,
      py::detail::npy_api::NPY_ARRAY_ENSUREARRAY_ | kReadable, nullptr);
  if (array == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::array_t<V>>(array);
}

template <class V>
Column<V> Cast(const py::array& a, const char* name, std::size_t width) {
  // The shape is checked before the conversion, so a wrong shape is refused without copying the
  // array.
  const Layout layout = LayoutOf(a, name, width);
  const py::array_t<V> cast = Readable<V>(a);
  // The column points straight into the converted array and keeps it alive by holding it as its
  // first argument.
  return Column<V>(cast, cast.data(), layout.rows, width == 0 ? 1 : width, layout.broadcast);
}

// Runs before numpy sees the argument, since numpy would accept None or text and make an array of
// it.
void RefuseNone(py::handle arg, const char* name, const char* expected) {
  if (arg.is_none() || IsText(arg)) {
    throw py::type_error(std::string(name) + " must be " + expected + ", not " + TypeName(arg));
  }
}

}  // namespace

Column<double> ReadReals(py::handle arg, const char* name, std::size_t width) {
  RefuseNone(arg, name, "real numbers");
  const py::array a = ArrayOf(arg, name);
  const char kind = KindOf(a);
  // Bools count as numbers here and become 0.0 or 1.0. Object, text and complex arrays fall
  // through to the value by value path, where an error can name its row.
  if (kind == 'f' || kind == 'i' || kind == 'u' || kind == 'b') return Cast<double>(a, name, width);
  return ValueByValue<double>(arg, a, name, width,
                              [](py::handle v, const Where& where) { return ToReal(v, where); });
}

Column<long> ReadCounts(py::handle arg, const char* name) {
  RefuseNone(arg, name, "integers");
  const py::array a = ArrayOf(arg, name);
  const char kind = KindOf(a);
  // The forced cast would wrap large unsigned values: with an 8-byte long, 9223372036854775808
  // would come out negative. Narrower unsigned types always fit and skip the scan.
  if (kind == 'u' && a.itemsize() >= static_cast<py::ssize_t>(sizeof(long))) {
    // Values beyond a C long are refused, naming the first.
    const py::array_t<unsigned long long> wide = Readable<unsigned long long>(a);
    for (py::ssize_t i = 0; i < wide.size(); ++i) {
      if (wide.data()[i] > static_cast<unsigned long long>(LONG_MAX)) {
        throw py::type_error(Where{name, a.ndim() == 0 ? -1 : i}.Text() +
                             " must be an integer within a C long, not " +
                             std::to_string(wide.data()[i]));
      }
    }
  }
  static_assert(sizeof(long) >= sizeof(std::int32_t), "a C long holds the integers of a record");
  // Float arrays are left out on purpose of this test, because the cast would silently drop their
  // fractions; ToCount judges each value instead.
  if (kind == 'i' || kind == 'u' || kind == 'b') return Cast<long>(a, name, 0);
  return ValueByValue<long>(arg, a, name, 0,
                            [](py::handle v, const Where& where) { return ToCount(v, where); });
}

Column<std::uint8_t> ReadFlags(py::handle arg, const char* name) {
  RefuseNone(arg, name, "bools");
  const py::array a = ArrayOf(arg, name);
  if (KindOf(a) == 'b') {
    // Read as bytes: a numpy bool holds one, and any byte but 0 is true.
    const Layout layout = LayoutOf(a, name, 0);
    const py::array_t<std::uint8_t> bytes =
        Readable<std::uint8_t>(a.attr("view")(py::dtype::of<std::uint8_t>()));
    return Column<std::uint8_t>(bytes, bytes.data(), layout.rows, 1, layout.broadcast);
  }
  // Integer arrays come here too, even those of 0 and 1, and ToBool decides on each value.
  return ValueByValue<std::uint8_t>(arg, a, name, 0, [](py::handle v, const Where& where) {
    return static_cast<std::uint8_t>(ToBool(v, where) ? 1 : 0);
  });
}

// The first array that is not broadcast fixes the count, and m_name doubles as the mark that it is
// set. If a brings 4 rows and b then brings 3, the error names both.
void Rows::Add(const char* name, std::size_t rows) {
  if (m_name == nullptr) {
    m_name = name;
    m_rows = rows;
  } else if (rows != m_rows) {
    throw py::value_error(std::string(name) + " has " + std::to_string(rows) + " rows, but " +
                          m_name + " has " + std::to_string(m_rows) +
                          ": every array gives one row per material");
  }
}

// ---------------------------------------------------------------------------------------------
// The engine

namespace {

// The kinds' insert_arrays, by type: filled once as the module binds the kinds.
std::vector<std::pair<PyTypeObject*, ArraysInsert>>& ArraysInserts() {
  // Allocated once and never freed, so no destructor runs on it at program exit.
  static auto* inserts = new std::vector<std::pair<PyTypeObject*, ArraysInsert>>;
  return *inserts;
}

}  // namespace

void RegisterArraysInsert(PyTypeObject* kind, ArraysInsert insert) {
  ArraysInserts().emplace_back(kind, insert);
}

// Compares type pointers exactly, so a Python subclass of a kind gives null just as an unrelated
// type does.
ArraysInsert FindArraysInsert(PyTypeObject* kind) {
  for (const auto& entry : ArraysInserts()) {
    if (entry.first == kind) return entry.second;
  }
  return nullptr;
}

HeldValues ValuesOfKind(py::handle sequence, const py::detail::type_info* type) {
  const std::string kind = ShortName(type);
  if (!IsSequence(sequence)) {
    throw py::type_error("materials must be a sequence of " + kind + ", not " + TypeName(sequence));
  }
  // The tuple fixes the items and owns references to them, so the raw pointers in values stay
  // valid as long as the returned struct is kept, even if the caller's list changes.
  HeldValues held{py::reinterpret_steal<py::tuple>(PySequence_Tuple(sequence.ptr())), {}};
  if (!held.items) throw py::error_already_set();
  const auto size = static_cast<Py_ssize_t>(held.items.size());
  held.values.resize(static_cast<std::size_t>(size));
  for (Py_ssize_t i = 0; i < size; ++i) {
    PyObject* item = PyTuple_GET_ITEM(held.items.ptr(), i);
    // An exact match is required, so instances of Python subclasses fail too. The branches below
    // only choose the message: no material at all, a subclass, or another library kind.
    if (Py_TYPE(item) != type->type) {
      const std::string where = "materials[" + std::to_string(i) + "]";
      if (AsMaterial(item) == nullptr) {
        throw py::type_error(where + " must be a " + kind + ", not " + TypeName(item));
      }
      if (!IsBoundClass(item)) {
        throw py::type_error(where + ": " + SubclassText(item) +
                             ", is not one of the library's kinds");
      }
      std::string other = TypeName(item);
      // 12 is the length of "kvmaterials.", so the other kind is shown by its bare name, in the
      // same form as the expected one.
      if (other.compare(0, 12, "kvmaterials.") == 0) other.erase(0, 12);
      throw py::type_error(where + " is a " + other + ", not a " + kind +
                           ": arrays hold materials of one kind");
    }
    void* value =
        reinterpret_cast<py::detail::instance*>(item)->get_value_and_holder(type).value_ptr();
    // An object made by __new__ alone has the right type but an empty value slot, so the type test
    // above does not catch it.
    if (value == nullptr) {
      throw py::type_error("materials[" + std::to_string(i) +
                           "] holds no material (its __init__ was not called)");
    }
    held.values[static_cast<std::size_t>(i)] = value;
  }
  return held;
}

}  // namespace kvpy
