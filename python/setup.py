"""The wheel's build: CMake builds the extension, setuptools packages it.

The extension is the project's CMake target qvx_python, built in the CMake
build directory QVX_CMAKE_BUILD_DIR (default: the release preset's,
build/release, configured first if it is not yet). A build directory that is
already up to date is reused as it is, so a wheel takes seconds. Nothing is
written into the source tree: setuptools' own work goes under the CMake
build directory too.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE.parent


def project_version():
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(quorvantelix VERSION ([0-9.]+)", text).group(1)


def cmake_build_dir():
    given = os.environ.get("QVX_CMAKE_BUILD_DIR")
    return pathlib.Path(given).resolve() if given else SOURCE / "build/release"


def cached(build_dir, name):
    for line in (build_dir / "CMakeCache.txt").read_text().splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    return None


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build_dir = cmake_build_dir()
        if not (build_dir / "CMakeCache.txt").exists():
            subprocess.check_call(
                ["cmake", "--preset", "release", "-B", str(build_dir),
                 "-DPython3_EXECUTABLE=" + sys.executable], cwd=SOURCE)
        # An extension built for another interpreter would not import here.
        built_for = cached(build_dir, "Python3_EXECUTABLE")
        if built_for and os.path.realpath(built_for) != os.path.realpath(sys.executable):
            sys.exit(f"{build_dir} builds the extension for {built_for}, not for {sys.executable}: "
                     f"run this build with {built_for}, or set QVX_CMAKE_BUILD_DIR to a build "
                     f"directory configured with -DPython3_EXECUTABLE={sys.executable}")
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "6")
        subprocess.check_call(["cmake", "--build", str(build_dir), "--target", "qvx_python", "-j", jobs])
        package = build_dir / "python/quorvantelix"
        (core,) = package.glob("_core.*.so")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(core, target)
        # The version and interpreter the build wrote for the import check,
        # and the parts the extension loads on use.
        for built in [package / "_build.py", *package.glob("libqvx_*_module.so")]:
            shutil.copyfile(built, target.parent / built.name)


work = cmake_build_dir() / "python/wheel"
work.mkdir(parents=True, exist_ok=True)

setup(
    version=project_version(),
    packages=["quorvantelix"],
    ext_modules=[CMakeExtension("quorvantelix._core")],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": str(work / "build")}, "egg_info": {"egg_base": str(work)}},
    zip_safe=False,
)
