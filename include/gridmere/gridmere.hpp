// SPDX-License-Identifier: MIT
// Gridmere's C++ API: WGS84, ETRS89 or OSGB36 latitude/longitude to Ordnance Survey
// National Grid easting/northing and back, and ETRS89 to the Irish Grid and ITM, one
// point or a batch, and the texts of angles, positions and grid references each way.
//
// Numbers in, numbers out: latitude and longitude in signed degrees (north and east
// positive), easting and northing in metres. Every function is safe to call from any
// thread at once; none throws for bad input, which is answered by a status.
// Texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gridmere/export.h"
#include "gridmere/types.hpp"

namespace gridmere {

// ---- One point ----

// Latitude/longitude (degrees; latitude -90..90, longitude -180..180, on the datum
// transform reads: WGS84, ETRS89 or OSGB36) to easting/northing (metres). Fails with
// InvalidLatitude or InvalidLongitude (the value in the detail) out of range or not a
// number, OutsideGrid off the National Grid (0 <= easting < 700000,
// 0 <= northing < 1300000), OutsideOstn15Area off OSTN15's rectangle; grid is written
// only on success.
GRIDMERE_API Error ToGrid(LatLong position, Transform transform, EastNorth& grid);

// Easting/northing (metres, on the National Grid) to latitude/longitude (degrees, on
// the datum transform gives). Fails with BadGridReference off the National Grid or
// not a number, OutsideOstn15Area where OSTN15 has no shifts; position is written
// only on success.
GRIDMERE_API Error ToLatLong(EastNorth grid, Transform transform, LatLong& position);

// As ToGrid above, with the grid's meridian convergence and point scale factor at the
// position (as GeographicLib's OSGB::Forward gives them); factors written only on
// success.
GRIDMERE_API Error ToGrid(LatLong position, Transform transform, EastNorth& grid,
                          GridFactors& factors);

// ---- The grids of the British Isles ----
// The National Grid holds in Great Britain, the Isle of Man and the sea around them:
// a position on (or within 5 km of) other countries' land is OutsideGrid, its detail
// naming the country ("in Ireland, where the Irish Grid holds", "in France"). The Irish
// Grid and ITM hold on the island of Ireland and within 12 nautical miles of its coast
// (nearer it than any other land); elsewhere OutsideIrishGrid or OutsideItm. They read
// ETRS89 latitude and longitude, transform Helmert (WGS84) or Ostn15 (ETRS89) taking
// the position as ETRS89 (WGS84 lies within about a metre of it there); None
// (OSGB36) is InvalidArgument on them, as Auto is here.

// As ToGrid above on grid (National, Irish or Itm); the Irish Grid by way of TM75
// (EPSG:1953, about 1 m), ITM straight from ETRS89.
GRIDMERE_API Error ToGrid(LatLong position, Grid grid, Transform transform, EastNorth& out);
GRIDMERE_API Error ToGrid(LatLong position, Grid grid, Transform transform, EastNorth& out,
                          GridFactors& factors);

// As ToLatLong above, from easting/northing on grid; OutsideGrid (with the country in
// the detail), OutsideIrishGrid or OutsideItm where the grid does not hold.
GRIDMERE_API Error ToLatLong(EastNorth point, Grid grid, Transform transform, LatLong& position);

// A reference on grid: as ParseGridRef below for the National Grid; for the Irish Grid
// one letter with 0 to 10 digits by the same rules ("O 15900 34671", "O1590034671",
// "o 159 346") or a numeric reference, failing with InvalidIrishGridLetter or
// BadIrishGridReference; for ITM an easting and a northing in metres ("715830
// 734697"), BadItmCoordinates. Auto reads a reference of one letter as Irish, else as
// the National Grid's. square.grid says which.
GRIDMERE_API Error ParseGridRef(std::string_view text, Grid grid, GridSquare& square);

// A reference on grid as AppendGridRef below writes the National Grid's: the Irish Grid
// with one letter ("O 15900 34671", "O 159 346"), ITM as two numbers of whole metres
// rounded half up ("715830 734697"; digits other than kRoundedTenFigure are
// InvalidArgument). OutsideIrishGrid off the Irish Grid's 500 km square.
GRIDMERE_API Error AppendGridRef(EastNorth point, Grid grid, int digits, std::string& out);

// The batches below on grid (National, Irish or Itm; Auto fails every point with
// InvalidArgument, for a batch's numbers would not say which grid they are on).
GRIDMERE_API std::size_t ToGrid(std::span<const double> latitude, std::span<const double> longitude,
                                Grid grid, Transform transform, std::span<double> easting,
                                std::span<double> northing, std::span<Status> status,
                                int threads = 0);
GRIDMERE_API std::size_t ToLatLong(std::span<const double> easting,
                                   std::span<const double> northing, Grid grid, Transform transform,
                                   std::span<double> latitude, std::span<double> longitude,
                                   std::span<Status> status, int threads = 0);
GRIDMERE_API std::size_t ParseGridRefs(std::span<const std::string_view> texts, Grid grid,
                                       SquarePoint point, std::span<double> easting,
                                       std::span<double> northing, std::span<int> digits,
                                       std::span<Status> status, int threads = 0);
GRIDMERE_API std::size_t WriteGridRefs(std::span<const double> easting,
                                       std::span<const double> northing, Grid grid, int digits,
                                       std::span<char> out, std::size_t width,
                                       std::span<Status> status, int threads = 0);

// The grid's name as options and JSON give it: "gb", "irish", "itm", "auto"; "" for a
// value that is none. GridNamed reads one back (false, grid untouched, for another).
GRIDMERE_API std::string_view GridName(Grid grid);
GRIDMERE_API bool GridNamed(std::string_view name, Grid& grid);

// The grid as an answer names it: "National Grid", "Irish Grid (TM75, EPSG:1953
// Helmert, about 1 m)", "ITM (Irish Transverse Mercator, ETRS89)"; "" for Auto.
GRIDMERE_API std::string_view GridTitle(Grid grid);

// ---- Conversions as a request asks ----

// The point of square that point picks (SquarePoint); a numeric reference's point itself.
GRIDMERE_API EastNorth PointOf(const GridSquare& square, SquarePoint point);

// position (on request.transform's datum) to request.grid (Auto: the grid of the
// place, in result.on), its factors, and the reference that request.digits writes.
// ToGrid's failures; result written only on success.
// A frame other than ETRS89 (request.frame) goes to its country's ETRS89 at
// request.epoch first: InvalidEpoch outside kFirstEpoch to kLastEpoch or NaN,
// InvalidArgument with OSGB36 (None) or, on the National Grid, with Helmert.
GRIDMERE_API Error ConvertPosition(LatLong position, const Request& request, GridResult& result);

// As above with an ellipsoidal height (metres; in request.frame, or ETRS89, or WGS84
// taken as ETRS89 under Helmert): result.height and result.heightDatum get the height
// above the local datum, with OrthometricHeight's failures (InvalidHeight with OSGB36).
GRIDMERE_API Error ConvertPosition(LatLong position, std::optional<double> ellipsoidalHeight,
                                   const Request& request, GridResult& result);

// A position text read as ParsePosition reads it (request.order for a pair without
// letters), then converted as ConvertPosition; position is the one read.
GRIDMERE_API Error ConvertPositionText(std::string_view text, const Request& request,
                                       LatLong& position, GridResult& result);

// The point of square that request.point picks, converted from square.grid to latitude
// and longitude with ToLatLong's failures; a square where its grid does not hold is a
// BadGridReference (BadIrishGridReference), a numeric point (square.point) there
// OutsideGrid (OutsideIrishGrid; BadItmCoordinates for ITM), as ToLatLong's.
// A frame other than ETRS89 gives the position in it at request.epoch.
GRIDMERE_API Error ConvertSquare(const GridSquare& square, const Request& request,
                                 PositionResult& result);

// As above with a height above the local datum: result.height gets the ellipsoidal
// height, with EllipsoidalHeight's failures.
GRIDMERE_API Error ConvertSquare(const GridSquare& square, std::optional<double> height,
                                 const Request& request, PositionResult& result);

// A reference text read as ParseGridRef reads it on request.grid, then converted as
// ConvertSquare.
GRIDMERE_API Error ConvertReference(std::string_view text, const Request& request,
                                    PositionResult& result);

// ---- Batches ----

// ToGrid for every point i of the input spans, each result (or NaN, NaN) in the
// output spans and its status in status[i]; all spans have the input's length
// (InvalidArgument for every point otherwise). threads 0 takes ThreadsAvailable(), 1
// the calling thread alone; the points are split into runs, one a thread. Allocates
// nothing a point. Returns how many points failed.
GRIDMERE_API std::size_t ToGrid(std::span<const double> latitude, std::span<const double> longitude,
                                Transform transform, std::span<double> easting,
                                std::span<double> northing, std::span<Status> status,
                                int threads = 0);

// ToLatLong for every point, as the batch ToGrid above.
GRIDMERE_API std::size_t ToLatLong(std::span<const double> easting,
                                   std::span<const double> northing, Transform transform,
                                   std::span<double> latitude, std::span<double> longitude,
                                   std::span<Status> status, int threads = 0);

// Texts in batches, as the single readers and writers below take them, split over
// threads as the conversions are. All spans have the input's length (InvalidArgument
// for every point otherwise); each returns how many failed.

// Each text read as ParseGridRef, the point of its square that point picks (PointOf)
// and its digits in all; NaN, NaN and 0 where a text fails.
GRIDMERE_API std::size_t ParseGridRefs(std::span<const std::string_view> texts, SquarePoint point,
                                       std::span<double> easting, std::span<double> northing,
                                       std::span<int> digits, std::span<Status> status,
                                       int threads = 0);

// Each text read as ParsePosition with order; NaN, NaN where a text fails.
GRIDMERE_API std::size_t ParsePositions(std::span<const std::string_view> texts, AxisOrder order,
                                        std::span<double> latitude, std::span<double> longitude,
                                        std::span<Status> status, int threads = 0);

// The reference of each point as AppendGridRef writes it with digits, in field i of
// width chars of out (out holds width times the points), NUL-padded; an empty field
// where a point fails, NoRoom where the reference is longer than width.
GRIDMERE_API std::size_t WriteGridRefs(std::span<const double> easting,
                                       std::span<const double> northing, int digits,
                                       std::span<char> out, std::size_t width,
                                       std::span<Status> status, int threads = 0);

// The threads that threads = 0 takes: the cores this process may run on (its CPU
// affinity), at least 1.
GRIDMERE_API int ThreadsAvailable();

// ---- Reading texts ----

// A position in any notation the command line reads ("52:39:28.716N 1:42:57.738E",
// "N51.5007 W0.1246", "0.1246W 51.5007N", "51.5007, -0.1246", ...), to signed degrees.
// Signed decimals may carry an exponent ("-8.557759017149017e-05"); no-break and thin
// spaces, dashes and the minus sign, and the other forms of the marks read as their
// ASCII stand-ins. Fails with LatitudeMissing or LongitudeMissing when the text has
// no angle or one only, else with the form's messages in the form's order (the
// hemispheres, then the latitude, then the longitude); position is written only on
// success. With order LongitudeFirst, a pair without letters is longitude, latitude.
GRIDMERE_API Error ParsePosition(std::string_view text, LatLong& position);
GRIDMERE_API Error ParsePosition(std::string_view text, AxisOrder order, LatLong& position);

// One angle of axis in any notation a position's angles take ("52:39:28.716N",
// "-0.1246", "N 51 30 02.52"), as a column of latitudes or longitudes holds it.
// Fails with LatitudeMissing / LongitudeMissing for an empty text, with the
// direction message for a letter of the other axis, and with InvalidLatitude /
// InvalidLongitude for anything else, also for a text of two angles.
GRIDMERE_API Error ParseAngle(std::string_view text, Axis axis, double& angle);

// A grid reference: two grid letters with 0 to 10 digits ("TG 51409 13177",
// "TG5140913177", "tq 302,796", "TQ"), or a numeric one in metres ("651409 313177").
// Fails with GridReferenceMissing for a blank text, else with InvalidGridLetters or
// BadGridReference, the detail saying what is wrong.
GRIDMERE_API Error ParseGridRef(std::string_view text, GridSquare& square);

// One number of metres, as a column of eastings holds it: decimal digits with at
// most one point. Fails with EastingMissing for an empty text and BadGridReference
// for anything else, two numbers too. The point still has to lie on the grid
// (ToLatLong checks it).
GRIDMERE_API Error ParseEasting(std::string_view text, double& easting);

// As ParseEasting, for a column of northings (NorthingMissing when empty).
GRIDMERE_API Error ParseNorthing(std::string_view text, double& northing);

// True when text is well-formed UTF-8 (every reader above refuses any other with
// InvalidText).
GRIDMERE_API bool IsUtf8(std::string_view text);

// ---- Writing texts ----

// The reference of the square of digits (0 for the letters alone, or 2, 4, 6, 8, 10
// in all) holding grid, each half truncated to the square's south-west corner, as the
// Ordnance Survey writes short references: "TG 51409 13177", "TG 514 131", "TG"; or,
// for kRoundedTenFigure, as AppendRoundedGridRef writes it. Appends to out; fails (out
// untouched) with OutsideGrid off the National Grid and InvalidArgument for other
// digits.
GRIDMERE_API Error AppendGridRef(EastNorth grid, int digits, std::string& out);

// The ten-figure reference rounded half up to the metre, as the desktop form writes
// it. Fails with OutsideGrid off the grid or within half a metre of its east or north
// edge, where the rounded reference would leave it.
GRIDMERE_API Error AppendRoundedGridRef(EastNorth grid, std::string& out);

// angle (degrees) of axis in format with its hemisphere letter, as the form writes it:
// "52:39:28.716N", "001:42.9622879E", "52.6579766021N". A remainder that would print
// as sixty carries, so the text reads back in its own notation.
GRIDMERE_API void AppendAngle(double angle, Axis axis, DisplayFormat format, std::string& out);

// As above with decimals (0 to 17) in the notation's last part, the seconds, minutes
// or degrees, in place of its own 3, 7 or 10: "52:39:28.71600N" for 5. Decimals out of
// that range give the notation's own.
GRIDMERE_API void AppendAngle(double angle, Axis axis, DisplayFormat format, int decimals,
                              std::string& out);

// angle (degrees) of axis as signed decimal degrees without a letter, as programs
// exchange them: "-0.1246000000"; decimals as AppendAngle takes them (10 by default);
// no sign on a value that prints as zero.
GRIDMERE_API void AppendSignedDegrees(double angle, Axis axis, int decimals, std::string& out);

// The latitude then the longitude, as AppendAngle writes them, a space between.
GRIDMERE_API void AppendPosition(LatLong position, DisplayFormat format, std::string& out);

// value in plain notation with the fewest digits that read back to it: "400000",
// "530269.901555183", "-0.0001246"; never an exponent. "nan", "inf" or "-inf" when it
// is not finite.
GRIDMERE_API void AppendNumber(double value, std::string& out);

// ---- Names ----

// The program's own message for status (UTF-8); "Unknown status" for a value that is
// none.
GRIDMERE_API std::string_view Message(Status status);

// The status's name as the C interface's enum spells it without GRIDMERE_
// ("OUTSIDE_GRID"): Python's gridmere.Status and the command line's JSON use it.
// "UNKNOWN" for a value that is none.
GRIDMERE_API std::string_view StatusName(Status status);

// The datum that transform reads and writes latitude and longitude on, and its method.
GRIDMERE_API Datum DatumOf(Transform transform);
GRIDMERE_API Method MethodOf(Transform transform);

// The transform of datum by method: WGS84 by Helmert, ETRS89 by OSTN15, OSGB36 by none.
// False, transform untouched, for a pair that is none of them.
GRIDMERE_API bool TransformFor(Datum datum, Method method, Transform& transform);

// The transformation's name, as options and JSON give it: "helmert", "ostn15", or
// "none" (OSGB36 positions, not transformed); "" for a value that is none.
GRIDMERE_API std::string_view TransformName(Transform transform);

// ---- Data ----

// For a build without OSTN15 built in (the page fetches it): the packed shifts (copied)
// as the program's grid. False when they are not a packed grid or a grid is in use.
GRIDMERE_API bool ProvideOstn15(std::span<const std::uint8_t> packed);

// True when OSTN15 converts: its grid built in or provided.
GRIDMERE_API bool HasOstn15();

// As ProvideOstn15 and HasOstn15 for the packed OSGM15 geoid (data/osgm15/osgm15.bin),
// which the heights need.
GRIDMERE_API bool ProvideOsgm15(std::span<const std::uint8_t> packed);
GRIDMERE_API bool HasOsgm15();

// The library's version, "MAJOR.MINOR.PATCH".
GRIDMERE_API std::string_view Version();

// Heights above sea level, by OSGM15, the Ordnance Survey's geoid model for Great Britain
// and Ireland. At an ETRS89 latitude and longitude the local datum is the one OSGM15
// assigns there (ODN, an island group's, ODN Offshore at sea, Belfast or Malin Head in
// Ireland) and a height above it is H = h - N, h the height above the GRS80 ellipsoid.

// H and its datum from the ellipsoidal height h (metres). Fails with InvalidLatitude or
// InvalidLongitude out of range, InvalidHeight for a height that is not finite, and
// HeightOutsideOsgm15 where no datum holds (detail: "in France" on or near another
// country's land), writing nothing.
GRIDMERE_API Error OrthometricHeight(LatLong position, double ellipsoidal, double& height,
                                     HeightDatum& datum);

// The way back: h from H above the datum that holds at the position (which it gives).
GRIDMERE_API Error EllipsoidalHeight(LatLong position, double height, double& ellipsoidal,
                                     HeightDatum& datum);

// Either of the two over arrays: out[i] and datum[i] (NaN and None where point i fails,
// with its status). Returns how many failed.
GRIDMERE_API std::size_t OrthometricHeights(std::span<const double> latitude,
                                            std::span<const double> longitude,
                                            std::span<const double> ellipsoidal,
                                            std::span<double> height, std::span<HeightDatum> datum,
                                            std::span<Status> status, int threads = 0);
GRIDMERE_API std::size_t EllipsoidalHeights(std::span<const double> latitude,
                                            std::span<const double> longitude,
                                            std::span<const double> height,
                                            std::span<double> ellipsoidal,
                                            std::span<HeightDatum> datum, std::span<Status> status,
                                            int threads = 0);

// The datum's name as the Ordnance Survey writes it: "ODN", "St Marys", "Douglas02",
// "Stornoway", "Lerwick", "Orkney", "Malin Head", "Belfast", "ODN Offshore"; "" for None.
GRIDMERE_API std::string_view HeightDatumName(HeightDatum datum);

// Its key for programs: "odn", "st_marys", "douglas02", "stornoway", "lerwick", "orkney",
// "malin_head", "belfast", "odn_offshore"; "" for None.
GRIDMERE_API std::string_view HeightDatumKey(HeightDatum datum);

// Reads a position text that may end with a height in metres, a signed decimal after
// the two angles ("51.5007 -0.1246 66.057", "51:30:02N 0:07:28W 12.5"). The height is
// taken only when both angles are beyond doubt (a letter, a mark or a decimal point), so
// that "52 39 28 1 43 4" stays a refusal, never a position and a height. height is set
// when a height was read, cleared otherwise; fails as ParsePosition does.
GRIDMERE_API Error ParsePosition(std::string_view text, AxisOrder order, LatLong& position,
                                 std::optional<double>& height);

// As ParseGridRef on grid, for a reference that may end with a height above the datum in
// metres: "TQ 30268 79641 20.5", "TQ 30268 79641 20 m", "530624 178388 20". After a
// lettered reference the height needs a decimal point or the unit "m", since a whole
// number there may be a group of the reference's digits.
GRIDMERE_API Error ParseGridRef(std::string_view text, Grid grid, GridSquare& square,
                                std::optional<double>& height);

// A fix in request.frame at request.epoch to ETRS89 by the chain of grid's country
// (National: Great Britain's, EPSG:11066; Irish, Itm: Ireland's, EPSG:11221), writing
// over position and height (GRS80, metres; 0 for none); FromEtrs89 goes back. The
// request's frame is checked as ConvertPosition checks it; ETRS89 leaves both alone.
GRIDMERE_API Error ToEtrs89(const Request& request, Grid grid, LatLong& position, double& height);
GRIDMERE_API Error FromEtrs89(const Request& request, Grid grid, LatLong& position, double& height);

// A fix's epoch as a decimal year: "2027.0", "2026.75", or a date "2027-01-02" (its
// start: 2027 plus one day of 365). InvalidEpoch for anything else, or outside
// kFirstEpoch to kLastEpoch.
GRIDMERE_API Error ParseEpoch(std::string_view text, double& epoch);

// The frame's name as the command line takes it: "etrs89", "itrf2020", "itrf2014",
// "wgs84"; and the frame of a name (false for none).
GRIDMERE_API std::string_view FrameName(Frame frame);
GRIDMERE_API bool FrameNamed(std::string_view name, Frame& frame);

// A height in metres given alone (a CSV column): a signed decimal, an optional "m".
// InvalidHeight for anything else.
GRIDMERE_API Error ParseHeight(std::string_view text, double& height);

}  // namespace gridmere
