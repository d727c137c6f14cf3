#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A million generated points through the gridmere extension, in a real PostgreSQL
(run under pg_virtualenv, which sets PGHOST, PGPORT and PGUSER), against gridmere-cli
on the same points, bit for bit; then the same query planned on four parallel workers,
giving the same rows.

    pg_virtualenv -t /usr/bin/python3 tests/postgresql/million_rows.py GRIDMERE_CLI
"""
import json
import subprocess
import sys

ROWS = 1_000_000
SETUP = f"""
CREATE EXTENSION IF NOT EXISTS gridmere;
DROP TABLE IF EXISTS points;
CREATE TABLE points AS
  SELECT i, 50.5 + (i % 1000) * 0.008 AS lat, -4.5 + (i / 1000) * 0.0057 AS lon
  FROM generate_series(0, {ROWS - 1}) AS i;
ANALYZE points;
"""
SELECT = """SELECT i, lat, lon, g.easting, g.northing, gridmere_grid_ref(g.easting, g.northing)
      FROM points, gridmere_to_grid(lat, lon) AS g ORDER BY i"""
QUERY = f"COPY ({SELECT}) TO STDOUT WITH (FORMAT csv)"
PARALLEL = """SET max_parallel_workers_per_gather = 4; SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0; SET min_parallel_table_scan_size = 0;"""


def psql(sql):
    run = subprocess.run(["psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-At", "-c",
                          "SET extra_float_digits = 1", "-c", sql],
                         capture_output=True, text=True, check=True)
    return run.stdout


def main():
    cli = sys.argv[1]
    psql(SETUP)
    rows = [line.split(",") for line in psql(QUERY).splitlines()]
    assert len(rows) == ROWS, len(rows)
    answers = subprocess.run([cli, "--json", "to-grid"], capture_output=True, text=True,
                             input="".join(f"{lat} {lon}\n" for _, lat, lon, *_ in rows),
                             check=False).stdout.splitlines()
    mismatches = 0
    for row, line in zip(rows, answers):
        answer = json.loads(line)
        same = ("error" not in answer and float(row[3]) == answer["easting"] and
                float(row[4]) == answer["northing"] and row[5] == answer["gridRef"])
        mismatches += 0 if same else 1
        if not same and mismatches <= 5:
            print("differs:", row, line)
    assert len(answers) == ROWS and mismatches == 0, f"{mismatches} rows differ from gridmere-cli"
    plan = psql(PARALLEL + " EXPLAIN " + SELECT)
    assert "Workers Planned: 4" in plan, plan
    parallel = psql(PARALLEL + QUERY)
    assert parallel.splitlines() == [",".join(row) for row in rows], "the parallel plan differs"
    print(f"{ROWS} rows: the same as gridmere-cli bit for bit, and on 4 parallel workers")


if __name__ == "__main__":
    main()
