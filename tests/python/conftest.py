# SPDX-License-Identifier: MIT
"""The built gridmere-cli, which the package is held to, from GRIDMERE_CLI."""
import os

import pytest


@pytest.fixture(scope="session")
def cli():
    path = os.environ.get("GRIDMERE_CLI")
    if not path:
        pytest.skip("GRIDMERE_CLI is not set")
    return path
