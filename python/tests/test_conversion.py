"""The conversion of an isotropic material with axial reduction into an anisotropic one,
round trip included."""
import gc

import kvmaterials as k

DENSITY, DAMP, ALPHA, E, NU, R = 7.85, 0.02, 0.5, 91.0, 0.3, 2.0
B = E / (1 - NU * NU)
G = (B * (1 - NU)) * 0.5


def _shear(second_order):
    return k.kvMaterialIsotropicShear(density=DENSITY, damp=DAMP, alpha=ALPHA, young=E,
                                      poisson=NU, axialReduction=R, secondOrder=second_order)


def _record_values(record):
    return {f: getattr(record, f) for f in record._fields}


def test_Conversion_FirstOrderRecordFromTheInputs():
    converted = _shear(False).create_anisotropic_material_with_axes((0, 1, 0))
    assert type(converted) is k.kvMaterialAnisotropic2d1order
    assert converted.Axes == k.Vec3d(0, 1, 0)
    assert converted.Density == DENSITY
    # Alpha goes to pair A and damping to pair B: the converted material keeps both.
    assert (converted.Alpha, converted.Damp) == (ALPHA, DAMP)
    assert _record_values(converted.Attributes) == dict(
        d11=B / R, d21=(NU * B) / R, d22=B / R, d31=0.0, d32=0.0, d33=G, poisson1=NU,
        poisson2=NU, pairA1=ALPHA, pairA2=ALPHA, pairB1=DAMP, pairB2=DAMP)


def test_Conversion_SecondOrderIsOneLayer():
    source = _shear(True)
    converted = source.create_anisotropic_material_with_axes(k.Vec3d(0, 0, 1))
    assert type(converted) is k.kvMaterialAnisotropic2d2order
    assert converted.NumLay == 1 and converted.Axes == k.Vec3d(0, 0, 1)
    assert (converted.Density, converted.Alpha, converted.Damp) == (DENSITY, ALPHA, DAMP)
    (layer,) = converted.Attributes
    expected = {f: 0.0 for f in layer._fields}
    expected.update(param1=100.0, d11=B / R, d21=(NU * B) / R, d22=B / R, d33=G, d44=G, d55=G,
                    pairA1=ALPHA, pairA2=ALPHA, pairB1=DAMP, pairB2=DAMP)
    assert _record_values(layer) == expected
    # The source is unchanged by the conversion.
    assert source == _shear(True)


def test_Conversion_RoundTripThroughTheConstructors():
    for second_order in (False, True):
        converted = _shear(second_order).create_anisotropic_material_with_axes((1, 0, 0))
        rebuilt: k.kvStandardMaterial
        if second_order:
            rebuilt = k.kvMaterialAnisotropic2d2order(
                density=converted.Density, numLay=converted.NumLay, axes=converted.Axes,
                attributes=converted.Attributes)
        else:
            rebuilt = k.kvMaterialAnisotropic2d1order(
                density=converted.Density, axes=tuple(converted.Axes),
                attributes=converted.Attributes)
        assert rebuilt == converted and not rebuilt < converted and not converted < rebuilt
        assert str(rebuilt) == str(converted)
        assert converted.clone() == converted


def test_Conversion_ResultOutlivesItsSource():
    source = _shear(False)
    converted = source.create_anisotropic_material_with_axes((1, 0, 0))
    expected = str(converted)
    del source
    gc.collect()
    assert str(converted) == expected


def test_Conversion_KindsDifferWhenOnlyTheFlagDiffers():
    first, second = _shear(False), _shear(True)
    assert first == second and not first < second and not second < first
    a = first.create_anisotropic_material_with_axes((1, 0, 0))
    b = second.create_anisotropic_material_with_axes((1, 0, 0))
    assert a != b and a < b  # first order is the lowest kind
