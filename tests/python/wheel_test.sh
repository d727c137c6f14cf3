#!/bin/sh
# SPDX-License-Identifier: MIT
# The package as a Python user installs it, from a copy of the source: a wheel built by
# python3 -m build --no-isolation, installed with pip into a fresh venv (on Debian's
# numpy, pandas and Dask) and tested there with the package's own tests; and
# pip install --no-build-isolation of the source into another venv.
#   wheel_test.sh SOURCE_DIR WORK_DIR GRIDMERE_CLI
set -eu
source="$1"
work="$2"
cli="$3"
python=/usr/bin/python3
rm -rf "$work"
mkdir -p "$work/source"
tar -C "$source" --exclude=./build --exclude=./_skbuild --exclude=node_modules \
  --exclude=./.git -cf - . | tar -C "$work/source" -xf -

"$python" -m build --no-isolation --wheel --outdir "$work/dist" "$work/source" >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; exit 1; }
wheel="$(ls "$work"/dist/gridmere-*.whl)"

"$python" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install --quiet --no-index --no-deps "$wheel"
# The tests import the package from the venv, not from a build tree.
cd "$work"
env -u PYTHONPATH GRIDMERE_CLI="$cli" "$work/venv/bin/python" -m pytest -q -p no:cacheprovider \
  "$source/tests/python"
env -u PYTHONPATH "$work/venv/bin/python" "$source/tests/python/installed_metadata_check.py" "$work/venv"

"$python" -m venv --system-site-packages "$work/venv-source"
"$work/venv-source/bin/pip" install --quiet --no-index --no-build-isolation "$work/source" \
  >"$work/pip.log" 2>&1 || { tail -n 40 "$work/pip.log" >&2; exit 1; }
env -u PYTHONPATH "$work/venv-source/bin/python" "$source/tests/python/installed_metadata_check.py" \
  "$work/venv-source"
