#include "cli/arguments.h"

#include <CLI/CLI.hpp>
#include <map>
#include <sstream>
#include <utility>

#include "gridmere/version.h"

namespace gridmere {

namespace {

constexpr int kExitUsage = 2;

// The datum of the latitude and longitude typed or printed.
enum class DatumChoice { Wgs84, Osgb36 };

// The arguments as CLI11 is to see them, last first. A word that starts with '-' and
// then a digit or a point is a negative number, a position: CLI11 would take "-.1" for
// an option, so it gets a leading blank, which the position's reader skips.
std::vector<std::string> ForParser(const std::vector<std::string>& arguments) {
  std::vector<std::string> reversed;
  for (std::size_t i = arguments.size(); i-- > 0;) {
    std::string argument = arguments[i];
    if (argument.size() > 1 && argument[0] == '-' &&
        (argument[1] == '.' || (argument[1] >= '0' && argument[1] <= '9'))) {
      argument.insert(0, 1, ' ');
    }
    reversed.push_back(std::move(argument));
  }
  return reversed;
}

// The first word of the arguments that is neither an option, nor an option's value,
// nor a subcommand: what the user meant as a subcommand. Empty when there is none.
std::string UnknownSubcommand(const CLI::App& app, const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "--") {
      return {};
    }
    if (word.rfind("--", 0) == 0) {
      const CLI::Option* option = app.get_option_no_throw(word.substr(0, word.find('=')));
      if (option != nullptr && word.find('=') == std::string::npos &&
          option->get_items_expected_min() > 0) {
        ++i;  // its value
      }
      continue;
    }
    if (word.rfind('-', 0) == 0) {
      continue;
    }
    for (const CLI::App* subcommand : app.get_subcommands({})) {
      if (subcommand->check_name(word)) {
        return {};
      }
    }
    return word;
  }
  return {};
}

// The fault of a --csv invocation, or null when it has none.
const char* CsvFault(const Invocation& invocation) {
  const CsvColumns& columns = invocation.columns;
  const bool toGrid = invocation.settings.direction == Direction::ToGridRef;
  const bool toGridColumns = !columns.latitude.empty() && !columns.longitude.empty() &&
                             columns.reference.empty() && columns.easting.empty();
  const bool toLatLongColumns = columns.latitude.empty() && columns.longitude.empty() &&
                                (!columns.reference.empty() || !columns.easting.empty());
  if (!invocation.words.empty()) {
    return "--csv reads standard input, not a position";
  }
  if (invocation.settings.style.json) {
    return "--csv and --json do not go together";
  }
  if (toGrid && !toGridColumns) {
    return "--csv to-grid needs --lat COL and --lon COL";
  }
  if (!toGrid && !toLatLongColumns) {
    return "--csv to-latlong needs --ref COL, or --easting COL and --northing COL";
  }
  return nullptr;
}

}  // namespace

ArgumentsOutcome ResolveArguments(const std::vector<std::string>& arguments,
                                  Invocation& invocation) {
  CLI::App app{
      "Converts between latitude/longitude and Ordnance Survey National Grid references.\n"
      "With no position on the command line, reads one position a line from standard\n"
      "input and writes one line for each.",
      "gridmere-cli"};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("gridmere-cli ") + GRIDMERE_VERSION);

  ConversionSettings& settings = invocation.settings;
  DatumChoice datum = DatumChoice::Wgs84;
  Transform transform = Transform::Helmert;
  app.add_option("--datum", datum,
                 "Datum of the latitude and longitude typed or printed (default wgs84)")
      ->transform(CLI::CheckedTransformer(std::map<std::string, DatumChoice>{
          {"wgs84", DatumChoice::Wgs84}, {"osgb36", DatumChoice::Osgb36}}));
  app.add_option("--format", settings.style.format,
                 "Notation of the latitude and longitude printed by to-latlong (default dms)")
      ->transform(CLI::CheckedTransformer(
          std::map<std::string, DisplayFormat>{{"dms", DisplayFormat::FormatDegMinSec},
                                               {"dm", DisplayFormat::FormatDegMin},
                                               {"dec", DisplayFormat::FormatDecimal}}));
  app.add_option("--transform", transform,
                 "From WGS84 by the Helmert set, or from ETRS89 by OSTN15 (default helmert); "
                 "ignored with --datum osgb36")
      ->transform(CLI::CheckedTransformer(std::map<std::string, Transform>{
          {"helmert", Transform::Helmert}, {"ostn15", Transform::Ostn15}}));
  app.add_flag("--json", settings.style.json, "One JSON object a line");
  app.add_option("--jobs", invocation.jobs, "Threads converting standard input (default 1)")
      ->check(CLI::Range(1U, 256U));
  app.add_option("--digits", settings.style.digits,
                 "to-grid: a short reference of N digits in all, each half truncated to the "
                 "south-west corner of its square (2, 4, 6, 8 or 10)")
      ->check(CLI::IsMember({2, 4, 6, 8, 10}));
  bool centre = false;
  bool corner = false;
  CLI::Option* centreFlag = app.add_flag(
      "--centre", centre,
      "to-latlong: the centre of the square a reference names, also of a ten-figure one "
      "(the default for references of 0 to 8 digits)");
  app.add_flag("--corner", corner,
               "to-latlong: the south-west corner of the square a reference names (the "
               "default for ten-figure references)")
      ->excludes(centreFlag);

  CsvColumns& columns = invocation.columns;
  CLI::Option* csvFlag = app.add_flag(
      "--csv", invocation.csv, "Read CSV rows from standard input and write them with new columns");
  CLI::Option* latColumn = app.add_option("--lat", columns.latitude,
                                          "--csv to-grid: the latitude column (name or number)");
  CLI::Option* lonColumn = app.add_option("--lon", columns.longitude,
                                          "--csv to-grid: the longitude column (name or number)");
  CLI::Option* refColumn = app.add_option(
      "--ref", columns.reference, "--csv to-latlong: the grid reference column (name or number)");
  CLI::Option* eastingColumn = app.add_option(
      "--easting", columns.easting, "--csv to-latlong: the easting column, with --northing");
  CLI::Option* northingColumn = app.add_option(
      "--northing", columns.northing, "--csv to-latlong: the northing column, with --easting");
  for (CLI::Option* column : {latColumn, lonColumn, refColumn, eastingColumn, northingColumn}) {
    column->needs(csvFlag);
  }
  refColumn->excludes(eastingColumn)->excludes(northingColumn);
  eastingColumn->needs(northingColumn);
  northingColumn->needs(eastingColumn);

  CLI::App* toGrid = app.add_subcommand(
      "to-grid", "Latitude and longitude to a grid reference: LAT LON, e.g. 52:39:27.253N 1.7178E");
  toGrid->add_option("position", invocation.words, "LAT LON");
  toGrid->fallthrough();
  CLI::App* toLatLong = app.add_subcommand(
      "to-latlong", "Grid reference to latitude and longitude: REF, e.g. TG 51409 13177");
  toLatLong->add_option("reference", invocation.words, "REF");
  toLatLong->fallthrough();

  ArgumentsOutcome outcome;
  std::vector<std::string> reversed = ForParser(arguments);
  try {
    app.parse(reversed);
  } catch (const CLI::Success& success) {
    // --help or --version: what CLI11 prints for them.
    std::ostringstream output;
    std::ostringstream error;
    outcome.exitCode = app.exit(success, output, error);
    outcome.output = output.str();
    outcome.error = error.str();
    return outcome;
  } catch (const CLI::ParseError& error) {
    const std::string unknown =
        toGrid->parsed() || toLatLong->parsed() ? std::string() : UnknownSubcommand(app, arguments);
    outcome.error =
        "error: " +
        (unknown.empty() ? std::string(error.what())
                         : "unknown subcommand '" + unknown + "' (to-grid or to-latlong)") +
        "\n";
    // The whole program's usage, also when the fault lies after a subcommand.
    outcome.error +=
        "\n" + app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
    outcome.exitCode = kExitUsage;
    return outcome;
  }

  // With OSTN15 the latitude and longitude are ETRS89; on OSGB36 nothing is transformed.
  settings.transform = datum == DatumChoice::Osgb36 ? Transform::None : transform;
  settings.direction = toGrid->parsed() ? Direction::ToGridRef : Direction::ToLatLong;
  settings.point = centre ? SquarePoint::Centre : corner ? SquarePoint::Corner : SquarePoint::Named;
  if (invocation.csv) {
    if (const char* fault = CsvFault(invocation)) {
      outcome.error = std::string("error: ") + fault + "\n";
      outcome.exitCode = kExitUsage;
      return outcome;
    }
  }
  outcome.run = true;
  return outcome;
}

}  // namespace gridmere
