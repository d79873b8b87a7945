"""A correct script that uses every public name of kvmaterials, as a script would: mypy must
pass it under the stubs, and it runs (check_typing.py does both, and checks that every public
name appears here)."""
import copy
import os
import pickle
import tempfile
import warnings
from typing import Any, Dict, List, Optional, Sequence

import numpy as np
import numpy.typing as npt

import kvmaterials as kv


def standard_values(m: kv.kvStandardMaterial) -> List[float]:
    return [m.Density, m.Damp, m.Alpha]


def main() -> None:
    assert kv.__version__
    kv.set_accuracy(1e-6)
    accuracy: float = kv.get_accuracy()
    assert kv.is_equal(1.0, 1.0 + accuracy / 2) and kv.is_equal((1, 2, 3), kv.Vec3d(1, 2, 3))

    axis = kv.Vec3d(0, 0, 1)
    axis.x = 0.5
    xyz: List[float] = [axis.x, axis.y, axis.z, axis[2], len(axis)] + list(axis)
    assert xyz[0] == 0.5 and kv.Vec3d() < axis and copy.copy(axis) == copy.deepcopy(axis)

    steel = kv.kvMaterialElastic(density=7.85, damp=0.05, alpha=0.5, young=210, poisson=0.3,
                                 iyld=1, yield_=0.355)
    elastic_values: List[float] = [steel.Young, steel.Poisson, steel.Iyld, steel.GetYield]
    moduli: List[float] = [steel.shear_modulus(), steel.bulk_modulus(), steel.lame_lambda(),
                           kv.shear_modulus(210, 0.3), kv.bulk_modulus(210, 0.3),
                           kv.lame_lambda(210, 0.3)]
    assert moduli[:3] == moduli[3:]
    stiffness: List[npt.NDArray[np.float64]] = [
        steel.isotropic_stiffness_3d(), steel.plane_strain_stiffness(),
        steel.plane_stress_stiffness(), kv.isotropic_stiffness_3d(210, 0.3),
        kv.plane_strain_stiffness(210, 0.3), kv.plane_stress_stiffness(210, 0.3)]
    assert all((a == b).all() for a, b in zip(stiffness[:3], stiffness[3:]))
    twin: kv.kvMaterialElastic = steel.clone()
    assert twin == copy.copy(steel) == copy.deepcopy(steel) and not twin != steel
    assert standard_values(steel) == [7.85, 0.05, 0.5] and elastic_values[0] == 210.0
    text: str = steel.description()
    assert text == str(steel) and steel.to_record().startswith("{")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        assert steel.Description() == text

    first = kv.Anisotropic2d1orderAttributes(d11=5, pairA1=1, pairA2=3)
    first.d21, first.d22, first.d31, first.d32, first.d33 = 1, 2, 3, 4, 5
    first.poisson1, first.poisson2, first.pairB1, first.pairB2 = 0.25, 0.35, 0.1, 0.3
    fields: Dict[str, float] = first._asdict()
    assert list(fields) == list(kv.Anisotropic2d1orderAttributes._fields)
    plate1 = kv.kvMaterialAnisotropic2d1order(density=2.0, axes=axis, attributes=first)
    assert plate1.Attributes == first and plate1.Axes == axis
    assert plate1.get_full_material_matrix()[0, 1] == first.d21

    layer = kv.Anisotropic2d2orderAttributes(param1=100, param2=1, d11=1, d21=2, d22=3)
    layer.d31 = layer.d32 = layer.d33 = layer.d41 = layer.d42 = layer.d43 = layer.d44 = 0.5
    layer.d51 = layer.d52 = layer.d53 = layer.d54 = layer.d55 = 0.25
    layer.pairA1, layer.pairA2, layer.pairB1, layer.pairB2 = 1, 3, 0.25, 0.75
    plate2 = kv.kvMaterialAnisotropic2d2order(density=2.0, numLay=1, axes=(0, 1, 0),
                                              attributes=[layer])
    layers: List[kv.Anisotropic2d2orderAttributes] = plate2.Attributes
    assert plate2.NumLay == len(layers) == 1 and plate2.Axes == kv.Vec3d(0, 1, 0)
    assert plate2.get_full_material_matrix(0)[4, 4] == layer.d55

    shear = kv.kvMaterialIsotropicShear(density=7.85, damp=0.02, alpha=0.5, young=91,
                                        poisson=0.3, axialReduction=2, secondOrder=False)
    assert (shear.Young, shear.Poisson, shear.AxialReduction, shear.SecondOrder) == (
        91, 0.3, 2, False)
    converted = shear.create_anisotropic_material_with_axes(np.array([1.0, 0.0, 0.0]))
    if isinstance(converted, kv.kvMaterialAnisotropic2d1order):
        assert converted.Attributes.d11 == 50.0
    else:
        assert converted.Attributes[0].d11 == 50.0

    spring = kv.kvMaterialGeneralSpring(matknd=1, ndof1=6, ndof2=6, k=np.arange(78.0))
    k: npt.NDArray[np.float64] = spring.K
    assert (spring.Matknd, spring.Ndof1, spring.Ndof2) == (1, 6, 6)
    assert len(k) == kv.kvMaterialGeneralSpring.kTermCount
    ground = kv.kvMaterialSpringToGround(ndof=np.int64(6), k=[1.0] * 21, density=1.0)
    ground.Density, ground.Damp, ground.Alpha = 7.85, 0.05, 0.5
    assert ground.Ndof == 6 and len(ground.K) == kv.kvMaterialSpringToGround.kTermCount
    mass = kv.kvMaterialMass(ndof=3, mass=2.5)
    mass.set_mass_matrix(mass.Mass * 2)
    full: npt.NDArray[np.float64] = mass.get_full_mass_matrix()
    assert mass.Ndof == 3 and full[0, 0] == 5.0 and len(mass.Mass) == kv.kvMaterialMass.kTermCount

    catalog = kv.kvMaterialCatalog()
    catalog.reserve(8)
    elastics: List[kv.kvMaterialElastic] = [steel, twin]
    indexes: List[int] = catalog.insert_all(elastics) + [catalog.insert(mass)]
    assert indexes == [0, 0, 1] and len(catalog) == 2 and mass in catalog
    found: Optional[int] = catalog.find(twin)
    if found is not None:
        held: kv.kvMaterial = catalog[found]
        assert held == steel
    kinds: List[str] = [type(m).__name__ for m in catalog]
    assert kinds == ["kvMaterialElastic", "kvMaterialMass"]

    model: Sequence[kv.kvMaterial] = [steel, plate1, plate2, shear, spring, ground, mass]
    document: str = kv.to_document(model)
    back: List[kv.kvMaterial] = kv.from_document(document)
    assert back == list(model) and kv.from_record(steel.to_record()) == steel
    assert all(kv.identical(a, b) for a, b in zip(model, back))
    names = kv.kvMaterialNames(["S355", None, "plate"])
    names.set_name(6, "point mass")
    named: List[kv.kvMaterial] = kv.from_document(kv.to_document(model, names), names)
    plate_at: Optional[int] = names.find("plate")
    assert plate_at == 2 and names.name(1) == "" and names[6] == "point mass" and len(names) == 7
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "model.json")
        kv.dump_document(named, path, ["S355"])
        read_names = kv.kvMaterialNames()
        assert kv.load_document(path, read_names) == named and read_names.name(0) == "S355"
    names.clear()
    assert pickle.loads(pickle.dumps(plate2)) == plate2
    try:
        kv.from_record("{}")
    except kv.RecordError as error:
        assert "kind" in str(error)
    assert sorted(model)[0] is plate1

    # A model from a table: one row per material, scalars for what the rows share.
    table = np.array([[210.0, 0.3], [70.0, 0.33], [210.0, 0.3]])
    elastic: List[kv.kvMaterialElastic] = kv.kvMaterialElastic.from_arrays(
        density=7.85, damp=0.05, alpha=0.5, young=table[:, 0], poisson=table[:, 1], iyld=1,
        yield_=0.355)
    columns: Dict[str, npt.NDArray[Any]] = kv.to_arrays(elastic)
    assert kv.kvMaterialElastic.from_arrays(**columns) == elastic
    assert kv.kvMaterialCatalog().insert_all(elastic) == [0, 1, 0]
    found_rows: npt.NDArray[np.int64] = kv.kvMaterialCatalog().insert_arrays(
        kv.kvMaterialElastic, **columns)
    assert found_rows.tolist() == [0, 1, 0]
    shears: List[kv.kvMaterialIsotropicShear] = kv.kvMaterialIsotropicShear.from_arrays(
        density=7.85, damp=0.02, alpha=0.5, young=[91, 92], poisson=0.3, axialReduction=2,
        secondOrder=[False, True])
    plates1 = kv.kvMaterialAnisotropic2d1order.from_arrays(
        density=[1.0, 2.0], axes=[0, 0, 1], attributes=np.zeros((2, 12)), damp=0.1, alpha=0.2)
    plates2 = kv.kvMaterialAnisotropic2d2order.from_arrays(
        density=1.0, numLay=[1, 2], axes=np.eye(3)[:2], attributes=np.zeros((3, 21)),
        layers=[1, 2], damp=0.1, alpha=0.2)
    springs = kv.kvMaterialGeneralSpring.from_arrays(matknd=1, ndof1=6, ndof2=6, k=None)
    grounds = kv.kvMaterialSpringToGround.from_arrays(ndof=6, k=np.zeros((2, 21)), density=1.0,
                                                      damp=0.0, alpha=[0.0, 0.5])
    masses = kv.kvMaterialMass.from_arrays(ndof=6, mass=np.ones((2, 21)), scalarMass=2.0)
    kinds_made: List[Sequence[kv.kvMaterial]] = [shears, plates1, plates2, springs, grounds,
                                                 masses]
    assert [len(ms) for ms in kinds_made] == [2, 2, 2, 1, 2, 2]
    assert kv.kvMaterialIsotropicShear.to_arrays(shears)["secondOrder"].tolist() == [False, True]
    assert kv.kvMaterialAnisotropic2d1order.to_arrays(plates1)["attributes"].shape == (2, 12)
    assert kv.kvMaterialAnisotropic2d2order.to_arrays(plates2)["layers"].tolist() == [1, 2]
    assert kv.kvMaterialGeneralSpring.to_arrays(springs)["k"].shape == (1, 78)
    assert kv.kvMaterialSpringToGround.to_arrays(grounds)["alpha"].tolist() == [0.0, 0.5]
    assert kv.kvMaterialMass.to_arrays(masses)["scalarMass"].tolist() == [2.0, 2.0]
    assert kv.kvMaterialElastic.to_arrays([])["young"].shape == (0,)

    kv.set_accuracy(1e-6)
    light = kv.kvMaterialElastic(7.85e-9, 0, 0, 210000, 0.3, 0, 0)
    findings: List[kv.kvMaterialFinding] = kv.check(light)
    problem: kv.kvMaterialFinding.Problem = findings[0].problem
    where: str = findings[0].path
    value: float = findings[0].value
    below = kv.kvMaterialFinding.Problem.kBelowAccuracy
    assert (where, value, problem) == ("density", 7.85e-9, below) and findings[0].reason
    assert problem.name == "kBelowAccuracy" and int(problem) == problem.value
    assert all(p in kv.kvMaterialFinding.Problem.__members__.values() for p in (
        kv.kvMaterialFinding.Problem.kNotFinite, kv.kvMaterialFinding.Problem.kOutOfRange,
        kv.kvMaterialFinding.Problem.kNotPositiveDefinite,
        kv.kvMaterialFinding.Problem.kNotPositiveSemiDefinite,
        kv.kvMaterialFinding.Problem.kLayerCount))

    tolerance = kv.kvMaterialTolerance.relative(1e-9, absolute=1e-30)
    parts: List[float] = [tolerance.GetRelative, tolerance.GetAbsolute]
    alu = kv.kvMaterialElastic(2.70e-9, 0, 0, 210000, 0.3, 0, 0)
    assert light == alu and not kv.equal(light, alu, tolerance) and kv.equal(light, light, tolerance)
    assert tolerance.equal(210000, 210000 + 3e-11) and parts == [1e-9, 1e-30]


if __name__ == "__main__":
    main()
