import pytest

import kvmaterials


def described(prefix, values, after_each=False):
    """The description text of a material from its values: numbers as a default C++ stream
    writes them (six significant digits, like %g), integers in decimal."""
    items = [str(v) if isinstance(v, int) else "%g" % v for v in values]
    if after_each:
        return prefix + "".join(item + ", " for item in items) + ")"
    return prefix + ", ".join(items) + ")"


@pytest.fixture
def accuracy():
    """Gives the test a way to set the shared accuracy and restores the previous value."""
    saved = kvmaterials.get_accuracy()
    yield kvmaterials.set_accuracy
    kvmaterials.set_accuracy(saved)


def one_of_each_kind(classes=None):
    """One material of every kind, built through its keyword constructor; classes maps a
    kind's name to the class to build instead (a Python subclass of it)."""
    k = kvmaterials
    arguments = [
        ("kvMaterialElastic", dict(density=7.85, damp=0.05, alpha=0.5, young=210, poisson=0.3,
                                   iyld=1, yield_=0.355)),
        ("kvMaterialAnisotropic2d1order", dict(
            density=2.0, axes=(1, 0, 0),
            attributes=k.Anisotropic2d1orderAttributes(d11=5, pairA1=1, pairA2=3))),
        ("kvMaterialAnisotropic2d2order", dict(
            density=2.0, numLay=1, axes=(0, 1, 0),
            attributes=[k.Anisotropic2d2orderAttributes(param1=100, d11=1)])),
        ("kvMaterialIsotropicShear", dict(density=7.85, damp=0.02, alpha=0.5, young=91,
                                          poisson=0.3, axialReduction=2, secondOrder=False)),
        ("kvMaterialGeneralSpring", dict(matknd=1, ndof1=6, ndof2=6,
                                         k=[float(i) for i in range(78)])),
        ("kvMaterialSpringToGround", dict(ndof=6, k=[1.0] * 21)),
        ("kvMaterialMass", dict(ndof=3, mass=2.5)),
    ]
    classes = classes or {}
    return [classes.get(name, getattr(k, name))(**kwargs) for name, kwargs in arguments]
