-- SPDX-License-Identifier: MIT
-- PostGIS points through the gridmere extension.
CREATE EXTENSION postgis;
CREATE EXTENSION gridmere_postgis CASCADE;
SET extra_float_digits = 1;
SELECT gridmere_grid_ref(ST_SetSRID(ST_MakePoint(1.717, 52.658), 4326));
SELECT gridmere_grid_ref(ST_SetSRID(ST_MakePoint(651409.903, 313177.270), 27700));
SELECT ST_AsText(gridmere_to_27700(ST_SetSRID(ST_MakePoint(-6.29977752014, 49.9222639373), 4258)));
SELECT ST_AsText(gridmere_from_27700(ST_SetSRID(ST_MakePoint(651409, 313177), 27700)));
SELECT ST_SRID(gridmere_from_27700(ST_SetSRID(ST_MakePoint(651409, 313177), 27700), 'ostn15'));
\set VERBOSITY sqlstate
SELECT gridmere_grid_ref(ST_SetSRID(ST_MakePoint(1.717, 52.658), 3857));
SELECT gridmere_grid_ref(ST_SetSRID(ST_MakeLine(ST_MakePoint(0, 52), ST_MakePoint(1, 52)), 4326));
SELECT gridmere_grid_ref(ST_SetSRID(ST_MakePoint(-6.2603, 53.3498), 4326));
SELECT gridmere_from_27700(ST_SetSRID(ST_MakePoint(1.717, 52.658), 4326));
\set VERBOSITY default
SELECT gridmere_grid_ref(ST_SetSRID(ST_MakePoint(1.717, 52.658), 3857));
SELECT gridmere_grid_ref(ST_SetSRID(ST_MakePoint(-6.2603, 53.3498), 4326));
