-- SPDX-License-Identifier: MIT
-- Gridmere in SQL: a thin layer over the library's C interface. Every function is
-- IMMUTABLE STRICT PARALLEL SAFE; a refusal is an SQL error with the program's message.
\echo Use "CREATE EXTENSION gridmere" to load this file. \quit

CREATE FUNCTION gridmere_to_grid(lat float8, lon float8, transform text DEFAULT 'helmert',
                                 OUT easting float8, OUT northing float8)
RETURNS record AS 'MODULE_PATHNAME', 'gridmere_pg_to_grid'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION gridmere_to_grid(float8, float8, text) IS
  'latitude and longitude (degrees; WGS84 with helmert, ETRS89 with ostn15, OSGB36 with none) to National Grid easting and northing (metres)';

CREATE FUNCTION gridmere_to_latlong(easting float8, northing float8,
                                    transform text DEFAULT 'helmert',
                                    OUT latitude float8, OUT longitude float8)
RETURNS record AS 'MODULE_PATHNAME', 'gridmere_pg_to_latlong'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION gridmere_to_latlong(float8, float8, text) IS
  'National Grid easting and northing (metres) to latitude and longitude (degrees)';

CREATE FUNCTION gridmere_grid_ref(easting float8, northing float8)
RETURNS text AS 'MODULE_PATHNAME', 'gridmere_pg_grid_ref'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION gridmere_grid_ref(float8, float8) IS
  'the ten-figure reference rounded to the metre, as every face writes it';

CREATE FUNCTION gridmere_grid_ref(easting float8, northing float8, digits int)
RETURNS text AS 'MODULE_PATHNAME', 'gridmere_pg_grid_ref'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION gridmere_grid_ref(float8, float8, int) IS
  'the reference of digits in all (0, 2, 4, 6, 8 or 10), each half truncated to the square''s south-west corner';

CREATE FUNCTION gridmere_parse_grid_ref(ref text,
                                        OUT easting float8, OUT northing float8, OUT digits int)
RETURNS record AS 'MODULE_PATHNAME', 'gridmere_pg_parse_grid_ref'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION gridmere_parse_grid_ref(text) IS
  'a reference read as every face reads it: the centre of its square (a ten-figure one''s metre point), and its digits';

CREATE FUNCTION gridmere_message(status int)
RETURNS text AS 'MODULE_PATHNAME', 'gridmere_pg_message'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION gridmere_message(int) IS 'the program''s message of a status';
