# SPDX-License-Identifier: MIT
"""The wheel's build: the project's CMake build, the Python package alone installed into
it (the install-python target); the version is the project's own."""
import re
from pathlib import Path

from skbuild import setup

VERSION = re.search(r"project\(gridmere VERSION (\S+)",
                    Path(__file__).with_name("CMakeLists.txt").read_text()).group(1)

setup(
    version=VERSION,
    packages=["gridmere"],
    package_dir={"": "python"},
    package_data={"gridmere": ["py.typed", "*.pyi"]},
    cmake_install_target="install-python",
    cmake_install_dir="python",
    cmake_args=["-DGRIDMERE_BUILD_GUI=OFF", "-DBUILD_TESTING=OFF",
                "-DCMAKE_BUILD_TYPE=Release", "-DPython3_FIND_STRATEGY=LOCATION"],
)
