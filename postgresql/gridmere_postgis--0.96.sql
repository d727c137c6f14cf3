-- SPDX-License-Identifier: MIT
-- Gridmere for PostGIS points: a point's grid reference, and points to the National Grid
-- (EPSG:27700) and back through the gridmere extension, OSTN15 for ETRS89 (EPSG:4258)
-- and the Helmert set for WGS84 (EPSG:4326).
\echo Use "CREATE EXTENSION gridmere_postgis" to load this file. \quit

-- The transform that takes a point of srid to the National Grid; an error for any other.
CREATE FUNCTION gridmere_transform_of_srid(srid int) RETURNS text AS $$
BEGIN
  IF srid = 4258 THEN RETURN 'ostn15'; END IF;
  IF srid = 4326 THEN RETURN 'helmert'; END IF;
  RAISE EXCEPTION USING ERRCODE = '22023',
    MESSAGE = format('the point is in EPSG:%s: gridmere takes EPSG:4326 (WGS84), 4258 (ETRS89) or 27700', srid);
END $$ LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION gridmere_point_of(geom geometry) RETURNS geometry AS $$
BEGIN
  IF GeometryType(geom) <> 'POINT' OR ST_IsEmpty(geom) THEN
    RAISE EXCEPTION USING ERRCODE = '22023',
      MESSAGE = format('gridmere takes a point, not %s', GeometryType(geom));
  END IF;
  RETURN geom;
END $$ LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE;

-- A point of EPSG:4326 or 4258 on the National Grid, EPSG:27700.
CREATE FUNCTION gridmere_to_27700(geom geometry) RETURNS geometry AS $$
  SELECT ST_SetSRID(ST_MakePoint(g.easting, g.northing), 27700)
  FROM gridmere_to_grid(ST_Y(gridmere_point_of(geom)), ST_X(geom),
                        gridmere_transform_of_srid(ST_SRID(geom))) AS g
$$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;

-- A point of EPSG:27700; an error for any other.
CREATE FUNCTION gridmere_grid_point_of(geom geometry) RETURNS geometry AS $$
BEGIN
  IF ST_SRID(gridmere_point_of(geom)) <> 27700 THEN
    RAISE EXCEPTION USING ERRCODE = '22023',
      MESSAGE = format('the point is in EPSG:%s: gridmere_from_27700 takes EPSG:27700',
                       ST_SRID(geom));
  END IF;
  RETURN geom;
END $$ LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE;

-- A point of EPSG:27700 to WGS84 (helmert, EPSG:4326) or ETRS89 (ostn15, EPSG:4258).
CREATE FUNCTION gridmere_from_27700(geom geometry, transform text DEFAULT 'helmert')
RETURNS geometry AS $$
  SELECT ST_SetSRID(ST_MakePoint(p.longitude, p.latitude),
                    CASE transform WHEN 'ostn15' THEN 4258 ELSE 4326 END)
  FROM gridmere_to_latlong(ST_X(gridmere_grid_point_of(geom)), ST_Y(geom), transform) AS p
$$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;

-- A point's grid reference, the ten-figure one rounded to the metre: of EPSG:27700 as it
-- is, of EPSG:4326 and 4258 after gridmere_to_27700.
CREATE FUNCTION gridmere_grid_ref(geom geometry) RETURNS text AS $$
  SELECT gridmere_grid_ref(ST_X(p), ST_Y(p))
  FROM (SELECT CASE WHEN ST_SRID(gridmere_point_of(geom)) = 27700 THEN geom
                    ELSE gridmere_to_27700(geom) END AS p) AS point
$$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
