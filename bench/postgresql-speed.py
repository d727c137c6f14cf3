#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The gridmere extension's speed against PostGIS's ST_Transform on a million points, on
one worker and on four (a benchmark, not a test). Run in a server pg_virtualenv starts,
with the extension and PostGIS installed:

    pg_virtualenv -t /usr/bin/python3 bench/postgresql-speed.py
"""
import subprocess
import time

ROWS = 1_000_000
SETUP = f"""
CREATE EXTENSION IF NOT EXISTS postgis;
CREATE EXTENSION IF NOT EXISTS gridmere;
DROP TABLE IF EXISTS points;
CREATE TABLE points AS
  SELECT i, 50.5 + (i % 1000) * 0.008 AS lat, -4.5 + (i / 1000) * 0.0057 AS lon,
         ST_SetSRID(ST_MakePoint(-4.5 + (i / 1000) * 0.0057, 50.5 + (i % 1000) * 0.008), 4326)
           AS geom
  FROM generate_series(0, {ROWS - 1}) AS i;
ANALYZE points;
"""
# Each function called once a row: in the select list, its row's fields read outside.
ROW = "(SELECT gridmere_to_grid(lat, lon{}) AS g FROM points OFFSET 0) AS rows"
QUERIES = {
    "gridmere_to_grid, Helmert": "SELECT sum((g).easting) FROM " + ROW.format(""),
    "gridmere_to_grid, OSTN15": "SELECT sum((g).easting) FROM " + ROW.format(", 'ostn15'"),
    "gridmere_grid_ref(gridmere_to_grid), Helmert":
        "SELECT count(gridmere_grid_ref((g).easting, (g).northing)) FROM " + ROW.format(""),
    "gridmere_grid_ref(gridmere_to_grid), OSTN15":
        "SELECT count(gridmere_grid_ref((g).easting, (g).northing)) FROM "
        + ROW.format(", 'ostn15'"),
    "ST_Transform(geom, 27700), from EPSG:4326": "SELECT sum(ST_X(ST_Transform(geom, 27700))) FROM points",
    "the table scan alone": "SELECT sum(lat + lon) FROM points",
}


def psql(sql):
    return subprocess.run(["psql", "-X", "-q", "-At", "-v", "ON_ERROR_STOP=1", "-c", sql],
                          capture_output=True, text=True, check=True).stdout


def main():
    psql(SETUP)
    for workers in (0, 4):
        settings = (f"SET max_parallel_workers_per_gather = {workers}; "
                    "SET parallel_setup_cost = 0; SET parallel_tuple_cost = 0; "
                    "SET min_parallel_table_scan_size = 0; ")
        for name, query in QUERIES.items():
            best = min(timed(settings + query) for _ in range(3))
            print(f"{workers or 1} worker{'s' if workers else ''}: {name}: {best:.2f} s, "
                  f"{best / ROWS * 1e9:.0f} ns a row")


def timed(sql):
    start = time.perf_counter()
    psql(sql)
    return time.perf_counter() - start


if __name__ == "__main__":
    main()
