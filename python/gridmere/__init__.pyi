# SPDX-License-Identifier: MIT
# The package's functions with their parameters and what they return.
import enum
from typing import Any, Iterable, Literal, Union

import numpy as np
import numpy.typing as npt

Numbers = Union[float, int, npt.ArrayLike]
Texts = Union[str, Iterable[Any]]
Transform = Literal["helmert", "ostn15", "none"]
Grid = Literal["gb", "irish", "itm"]
Errors = Literal["raise", "nan", "status"]
Order = Literal["latlon", "lonlat"]
Point = Literal["centre", "corner", "centre_always"]
Kind = Literal["grid_ref", "position", "latitude", "longitude"]

__version__: str
TRANSFORMS: dict[str, int]
GRIDS: dict[str, int]
POINTS: dict[str, int]
ORDERS: dict[str, int]

class Status(enum.IntEnum):
    OK: int
    LATITUDE_DIRECTION: int
    LONGITUDE_DIRECTION: int
    INVALID_LATITUDE: int
    INVALID_LONGITUDE: int
    OUTSIDE_GRID: int
    INVALID_GRID_LETTERS: int
    BAD_GRID_REFERENCE: int
    OUTSIDE_OSTN15_AREA: int
    OSTN15_UNAVAILABLE: int
    LATITUDE_MISSING: int
    LONGITUDE_MISSING: int
    EASTING_MISSING: int
    NORTHING_MISSING: int
    INVALID_ARGUMENT: int
    NO_ROOM: int
    INVALID_TEXT: int
    OUT_OF_MEMORY: int
    GRID_REFERENCE_MISSING: int
    OUTSIDE_IRISH_GRID: int
    OUTSIDE_ITM: int
    INVALID_IRISH_GRID_LETTER: int
    BAD_IRISH_GRID_REFERENCE: int
    BAD_ITM_COORDINATES: int

class ConversionError(ValueError):
    index: int
    status: int
    text: str
    def __init__(self, index: int, status: int, text: str | None = ...) -> None: ...

def message(status: int) -> str: ...
def explain(text: str, kind: Kind = ...) -> str: ...
def to_grid(lat: Numbers, lon: Numbers, transform: Transform = ..., threads: int = ...,
            errors: Errors = ..., order: Order = ..., grid: Grid = ...) -> tuple[Any, ...]: ...
def to_latlong(easting: Numbers, northing: Numbers, transform: Transform = ...,
               threads: int = ..., errors: Errors = ..., order: Order = ...,
               grid: Grid = ...) -> tuple[Any, ...]: ...
def grid_factors(lat: Numbers, lon: Numbers, transform: Transform = ...,
                 order: Order = ..., grid: Grid = ...) -> tuple[Any, Any]: ...
def grid_ref(easting: Numbers, northing: Numbers, digits: int | None = ..., threads: int = ...,
             errors: Errors = ..., grid: Grid = ...) -> Any: ...
def parse_grid_ref(texts: Texts, point: Point = ..., threads: int = ...,
                   errors: Errors = ..., grid: Grid = ...) -> tuple[Any, ...]: ...
def parse_position(texts: Texts, threads: int = ..., errors: Errors = ...,
                   order: Order = ...) -> tuple[Any, ...]: ...
def parse_angle(texts: Texts, axis: Literal["latitude", "longitude"] = ..., threads: int = ...,
                errors: Errors = ...) -> Any: ...
