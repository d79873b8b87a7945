import concurrent.futures
import copy
import json
import keyword
import math
import pickle

import pytest

import kvmaterials
from conftest import one_of_each_kind


def edge_materials():
    """One of each kind, and values a record must keep exactly."""
    k = kvmaterials
    nan, inf = float("nan"), float("inf")
    return one_of_each_kind() + [
        k.kvMaterialElastic(density=-0.0, damp=nan, alpha=-nan, young=inf, poisson=-inf,
                            iyld=-2**31, yield_=5e-324),
        k.kvMaterialAnisotropic2d2order(
            density=1.0, numLay=4, axes=(0, 0, 1),
            attributes=[k.Anisotropic2d2orderAttributes(d21=1 / 3),
                        k.Anisotropic2d2orderAttributes(pairB2=-inf)]),
        k.kvMaterialIsotropicShear(density=1, damp=2, alpha=3, young=-91, poisson=1.5,
                                   axialReduction=0, secondOrder=True),
    ]


def same(a, b):
    """The same kind, description and record, and neither less than the other."""
    return (type(a) is type(b) and a.description() == b.description()
            and a.to_record() == b.to_record() and not a < b and not b < a)


def test_records_give_every_kind_back():
    for m in edge_materials():
        back = kvmaterials.from_record(m.to_record())
        assert same(m, back), m
        assert back is not m


def test_a_record_is_json_naming_the_kind_and_every_value():
    for m in edge_materials():
        record = json.loads(m.to_record())
        assert record["kind"] == type(m).__name__
    elastic = json.loads(one_of_each_kind()[0].to_record())
    assert elastic == {"kind": "kvMaterialElastic", "density": 7.85, "damp": 0.05,
                       "alpha": 0.5, "young": 210.0, "poisson": 0.3, "iyld": 1,
                       "yield": 0.355}
    special = json.loads(edge_materials()[-3].to_record())
    assert math.copysign(1.0, special["density"]) == -1.0
    assert (special["damp"], special["young"]) == ("NaN", "Infinity")


def test_json_round_trip_through_python_keeps_the_material():
    for m in edge_materials():
        for sort_keys in (False, True):
            text = json.dumps(json.loads(m.to_record()), sort_keys=sort_keys)
            assert same(m, kvmaterials.from_record(text))
    materials = edge_materials()
    document = json.dumps(json.loads(kvmaterials.to_document(materials)), sort_keys=True)
    assert all(same(a, b) for a, b in zip(materials, kvmaterials.from_document(document)))


def test_every_member_a_record_stores_reaches_python_under_its_name():
    for m in one_of_each_kind():
        record = json.loads(m.to_record())
        del record["kind"]
        names = {k + "_" if keyword.iskeyword(k) else k for k in record}
        assert names <= set(type(m).to_arrays([m])), type(m).__name__


def test_documents_keep_order():
    materials = edge_materials()
    document = kvmaterials.to_document(materials)
    parsed = json.loads(document)
    assert (parsed["format"], parsed["version"]) == ("kvMaterials", "1.0")
    back = kvmaterials.from_document(document)
    assert len(back) == len(materials)
    assert all(same(a, b) for a, b in zip(materials, back))


def test_pickle_and_copy():
    for m in edge_materials():
        for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
            assert same(m, pickle.loads(pickle.dumps(m, protocol)))
        assert same(m, copy.copy(m))
        assert same(m, copy.deepcopy(m))


def describe(material):
    return material.description()


def test_materials_travel_to_worker_processes():
    materials = edge_materials()
    with concurrent.futures.ProcessPoolExecutor(max_workers=2) as pool:
        assert list(pool.map(describe, materials)) == [m.description() for m in materials]
        for m, back in zip(materials, pool.map(copy.copy, materials)):
            assert same(m, back)


@pytest.mark.parametrize("text, where", [
    ("", "byte 0"),
    ("{\"kind\": \"kvMaterialPlastic\"}", "kind, byte"),
    ("{\"kind\": \"kvMaterialMass\", \"ndof\": 1}", "missing field"),
    ("[]", "expected a record"),
])
def test_bad_records_raise_record_error(text, where):
    with pytest.raises(kvmaterials.RecordError, match=where):
        kvmaterials.from_record(text)


def test_record_error_is_a_value_error():
    with pytest.raises(ValueError):
        kvmaterials.from_document("{\"format\": \"kvMaterials\", \"version\": \"9.0\"}")


@pytest.mark.parametrize("document, message", [
    (b'{"\xff":1}', "byte 1: malformed JSON"),
    ('{"format":"kvMaterials","version":"1.0","materials":['
     '{"kind":"kvMaterialElastic","density\\u0000":1}]}',
     'materials[0], byte 97: unknown field "density\\u0000"'),
])
def test_record_errors_name_where_and_quote_what_the_text_holds(document, message):
    with pytest.raises(kvmaterials.RecordError) as error:
        kvmaterials.from_document(document)
    assert str(error.value).startswith(message), str(error.value)


def test_integers_beyond_32_bits_have_no_record_so_no_pickle():
    m = kvmaterials.kvMaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 2**40, 0.355)
    with pytest.raises(kvmaterials.RecordError, match="^iyld, .*outside the signed 32-bit range"):
        pickle.dumps(m)


def test_documents_keep_names_and_files_take_paths_or_file_objects(tmp_path):
    import io
    materials = edge_materials()
    names = kvmaterials.kvMaterialNames(["S355", None, "weird \"name\"\n\u00e4"])
    document = kvmaterials.to_document(materials, names)
    read = kvmaterials.kvMaterialNames()
    back = kvmaterials.from_document(document, read)
    assert all(same(a, b) for a, b in zip(materials, back))
    assert [read[i] for i in range(len(read))] == ["S355", "", "weird \"name\"\n\u00e4"]
    assert read.find("S355") == 0 and read.find("nobody") is None
    assert kvmaterials.to_document(back, read) == document
    assert kvmaterials.to_document(back, ["S355", None, "weird \"name\"\n\u00e4"]) == document

    path = tmp_path / "model.json"
    kvmaterials.dump_document(materials, path, names)
    from_file = kvmaterials.kvMaterialNames()
    assert all(same(a, b) for a, b in zip(materials, kvmaterials.load_document(path, from_file)))
    assert from_file.name(0) == "S355"
    text, binary = io.StringIO(), io.BytesIO()
    kvmaterials.dump_document(materials, text)
    kvmaterials.dump_document(materials, binary)
    text.seek(0)
    binary.seek(0)
    assert len(kvmaterials.load_document(text)) == len(kvmaterials.load_document(binary))

    path.write_text(document.replace('"young":210.0', '"young":true'))
    with pytest.raises(kvmaterials.RecordError, match="^" + str(path) + ": materials\\[0\\].young"):
        kvmaterials.load_document(path)
    with pytest.raises(kvmaterials.RecordError, match="cannot be opened"):
        kvmaterials.load_document(tmp_path / "missing.json")
    with pytest.raises(TypeError, match="names\\[1\\] must be a str or None"):
        kvmaterials.to_document(materials, ["a", 2])  # type: ignore[list-item]
    with pytest.raises(kvmaterials.RecordError, match="unknown field \"name\""):
        kvmaterials.from_record(materials[0].to_record()[:-1] + ',"name":"x"}')


def test_identical_means_every_stored_bit():
    k = kvmaterials
    for m in edge_materials():
        assert k.identical(m, k.from_record(m.to_record())), m
    steel = k.kvMaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355)
    assert not k.identical(steel, k.kvMaterialElastic(7.85, 0.05, 0.5, 210 + 1e-12, 0.3, 1, 0.355))
    assert not k.identical(k.kvMaterialElastic(0.0, 0, 0, 1, 0, 1, 0),
                           k.kvMaterialElastic(-0.0, 0, 0, 1, 0, 1, 0))
    assert not k.identical(steel, k.kvMaterialMass(3, 2.5))
    with pytest.raises(TypeError):
        k.identical(steel, 1.0)  # type: ignore[arg-type]
