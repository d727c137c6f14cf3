# SPDX-License-Identifier: MIT
"""An installed package knows its own version, its types and where it lives:
    installed_metadata_check.py VENV_DIR
"""
import importlib.metadata
import pathlib
import sys

import gridmere

venv = pathlib.Path(sys.argv[1]).resolve()
assert pathlib.Path(gridmere.__file__).resolve().is_relative_to(venv), gridmere.__file__
assert importlib.metadata.version("gridmere") == gridmere.__version__
metadata = importlib.metadata.metadata("gridmere")
assert metadata["License"] == "MIT", metadata["License"]
here = pathlib.Path(gridmere.__file__).parent
assert (here / "py.typed").exists() and (here / "_core.pyi").exists()
assert str(gridmere.grid_ref(*gridmere.to_grid(52.658, 1.717))) == "TG 51474 13183"
print("installed", gridmere.__version__, "in", here)
