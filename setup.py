"""Builds the wheel of kvmaterials with CMake: the package kvmaterials holds the module (its
__init__), its stubs and py.typed, and the two shared libraries, which the module finds
beside itself through an $ORIGIN run path."""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent


def project_version():
    text = (SOURCE / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"project\(\s*kvMaterials\s[^)]*?\bVERSION\s+([0-9][0-9.]*)", text)
    if not match:
        raise RuntimeError("no VERSION in project(kvMaterials ...) of CMakeLists.txt")
    return match.group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        package = Path(self.get_ext_fullpath(ext.name)).resolve().parent
        stage = Path(self.build_temp).resolve() / "stage"
        build = Path(self.build_temp).resolve() / "cmake"
        cmake = shutil.which("cmake") or "cmake"
        configure = [
            cmake, "-S", str(SOURCE), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DPython3_EXECUTABLE=" + sys.executable,
            "-DKVMATERIALS_BUILD_PYTHON=ON",
            "-DKVMATERIALS_BUILD_TESTS=OFF", "-DKVMATERIALS_BUILD_EXAMPLES=OFF",
            "-DKVMATERIALS_BUILD_BENCHMARKS=OFF",
            # Module and libraries in one directory: the module's run path is $ORIGIN.
            "-DKVMATERIALS_PYTHON_INSTALL_DIR=.", "-DCMAKE_INSTALL_LIBDIR=kvmaterials",
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        try:
            import pybind11  # the build requirement; Debian's pybind11-dev is found by CMake
            configure.append("-Dpybind11_DIR=" + pybind11.get_cmake_dir())
        except ImportError:
            pass
        subprocess.check_call(configure)
        jobs = ["-j", str(self.parallel)] if self.parallel else []
        subprocess.check_call([cmake, "--build", str(build), "--target", "kvmaterials"] + jobs)
        shutil.rmtree(stage, ignore_errors=True)
        for component in ("kvMaterials_Runtime", "python"):
            subprocess.check_call([cmake, "--install", str(build), "--prefix", str(stage),
                                   "--component", component, "--strip"])
        # A wheel holds no symbolic links: keep each library under its SONAME only.
        for link in list((stage / "kvmaterials").glob("*.so.*")):
            if link.is_symlink():
                target = link.resolve()
                link.unlink()
                target.rename(link)
        shutil.rmtree(package, ignore_errors=True)
        shutil.copytree(stage / "kvmaterials", package)


setup(
    version=project_version(),
    packages=[],
    ext_modules=[Extension("kvmaterials.__init__", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)
