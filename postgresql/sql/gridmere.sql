-- SPDX-License-Identifier: MIT
-- The extension's functions as SQL users call them: the answers of every face, the
-- program's messages as SQL errors with their SQLSTATEs, NULL in NULL out.
CREATE EXTENSION gridmere;
\set VERBOSITY default
SET extra_float_digits = 1;

SELECT * FROM gridmere_to_grid(52.658, 1.717);
SELECT gridmere_grid_ref(easting, northing) FROM gridmere_to_grid(52.658, 1.717);
SELECT gridmere_grid_ref(651409.903, 313177.270, 6);
SELECT gridmere_grid_ref(651409.903, 313177.270, 0);
SELECT * FROM gridmere_to_grid(49.92226393730, -6.29977752014, 'ostn15');
SELECT * FROM gridmere_to_latlong(651409, 313177);
SELECT * FROM gridmere_parse_grid_ref('TG 514 131');
SELECT * FROM gridmere_parse_grid_ref('tg 51409 13177');
SELECT gridmere_message(5);
SELECT gridmere_to_grid(NULL, 1.0) IS NULL AS null_in_null_out;

-- Refusals: the program's whole message, 22023 or 22P02.
\set VERBOSITY sqlstate
SELECT * FROM gridmere_to_grid(95, 1);
SELECT * FROM gridmere_to_grid(53.3498, -6.2603);
SELECT * FROM gridmere_to_grid(52, 1, 'wgs72');
SELECT * FROM gridmere_parse_grid_ref('TG 514 1317');
SELECT gridmere_grid_ref(651409, 313177, 5);
\set VERBOSITY default
SELECT * FROM gridmere_to_grid(95, 1);
SELECT * FROM gridmere_to_grid(53.3498, -6.2603);
SELECT * FROM gridmere_parse_grid_ref('TG 514 1317');

-- Declared for parallel plans.
SELECT proname, provolatile, proisstrict, proparallel FROM pg_proc
 WHERE proname LIKE 'gridmere_%' ORDER BY proname, pronargs;
