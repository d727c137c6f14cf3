# SPDX-License-Identifier: MIT
"""The README's Python examples run as written, on a fresh machine's packages: each
```python block of "From Python" and "On a Dask cluster" but the remote one, in a
directory of its own."""
import os
import pathlib
import re
import subprocess
import sys

import pytest

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


def blocks():
    text = README.read_text(encoding="utf-8")
    start = text.index("## From Python")
    end = text.index("## Accuracy")
    return [b for b in re.findall(r"```python\n(.*?)```", text[start:end], re.S)
            if "scheduler.example" not in b]


@pytest.mark.parametrize("code", blocks(), ids=lambda code: code.splitlines()[0])
def test_the_readme_example_runs(code, tmp_path):
    run = subprocess.run([sys.executable, "-c", code], cwd=tmp_path, capture_output=True,
                         text=True, env=dict(os.environ), timeout=300, check=False)
    assert run.returncode == 0, run.stderr
    # The printed answers the comments give.
    for shown in re.findall(r"print\(.*?\)\s+# (\[.*?\])(?:,|$)", code, re.M):
        if "..." not in shown:
            assert shown in run.stdout, (shown, run.stdout)


def test_the_remote_form_is_the_local_one_pointed_elsewhere():
    text = README.read_text(encoding="utf-8")
    remote = [b for b in re.findall(r"```python\n(.*?)```", text, re.S)
              if "scheduler.example" in b]
    assert len(remote) == 1 and "gridmere.dask.to_grid(points" in remote[0]
