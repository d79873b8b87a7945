"""A script's typical road through kvmaterials: build materials, compare them within the
shared accuracy, sort a mixed list, convert an isotropic material and read the results.

Run with the module on the path, e.g. from a build tree:
    PYTHONPATH=build/test/python /usr/bin/python3 examples/python_example.py
"""
import kvmaterials as kv


def main():
    kv.set_accuracy(1e-6)
    print("accuracy:", kv.get_accuracy())

    steel = kv.kvMaterialElastic(density=7.85, damp=0.05, alpha=0.5, young=210, poisson=0.3,
                                 iyld=1, yield_=0.355)
    print("steel:", steel)

    # Equal within the accuracy, yet ordered exactly.
    nearly = kv.kvMaterialElastic(density=7.85, damp=0.05, alpha=0.5, young=210 + 1e-9,
                                  poisson=0.3, iyld=1, yield_=0.355)
    print("nearly equal to steel:", nearly == steel, "/ ordered after it:", steel < nearly)

    # An isotropic material with axial reduction converts into an anisotropic one.
    shear = kv.kvMaterialIsotropicShear(density=7.85, damp=0.02, alpha=0.5, young=91,
                                        poisson=0.3, axialReduction=2, secondOrder=False)
    plate = shear.create_anisotropic_material_with_axes((1, 0, 0))
    assert isinstance(plate, kv.kvMaterialAnisotropic2d1order)  # the order of its source
    print("converted:", type(plate).__name__, plate)
    record = plate.Attributes
    print("  d11 = %g, d21 = %g, d33 = %g" % (record.d11, record.d21, record.d33))

    layered = kv.kvMaterialIsotropicShear(7.85, 0.02, 0.5, 91, 0.3, 2, True)
    shell = layered.create_anisotropic_material_with_axes(kv.Vec3d(0, 0, 1))
    assert isinstance(shell, kv.kvMaterialAnisotropic2d2order)
    print("second order:", type(shell).__name__, "with", len(shell.Attributes), "layer")

    mass = kv.kvMaterialMass(ndof=3, mass=2.5)
    print("mass:", mass, "packed terms:", mass.Mass[:6])
    print(mass.get_full_mass_matrix()[:3, :3])

    spring = kv.kvMaterialSpringToGround(ndof=6, k=[1000.0 if i in (0, 6, 11) else 0.0
                                                    for i in range(21)])

    # Across kinds, the kind decides; within a kind, the values.
    print("sorted:")
    for material in sorted([spring, mass, plate, steel, shear, shell, nearly]):
        print("  %-30s %s" % (type(material).__name__, str(material)[:60]))


if __name__ == "__main__":
    main()
