// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <map>
#include <sstream>
#include <utility>

#include "gridmere/gridmere.hpp"
#include "gridmere/version.h"

namespace gridmere {

namespace {

constexpr int kExitUsage = 2;

// The notation of a to-latlong result.
enum class NotationChoice { Dms, Dm, Dec, Signed };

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
    if (word.size() > 1 && word[0] == '-') {
      const CLI::Option* option = app.get_option_no_throw(word.substr(0, word.find('=')));
      if (option != nullptr && word.find('=') == std::string::npos &&
          option->get_items_expected_min() > 0) {
        ++i;  // its value
      }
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

// What each subcommand's --help says after its own options: the options of the whole
// program, which go before or after it, the exit statuses and an example.
std::string SubcommandFooter(const CLI::App& app, bool toGrid) {
  std::string footer = "\nGlobal options (before or after the subcommand):\n";
  const CLI::Formatter formatter;
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_name() != "--help") {
      footer += formatter.make_option(option, false);
    }
  }
  footer +=
      "\nExit status:\n"
      "  0  every position converted\n"
      "  1  a position was refused, or the input or output failed\n"
      "  2  a usage error\n"
      "\nExample:\n";
  footer += toGrid ? "  gridmere-cli to-grid 52:39:28.716N 1:42:57.738E\n"
                     "  TG 51409 13177\n"
                   : "  gridmere-cli to-latlong --format dec TG 51409 13177\n"
                     "  52.6579766021N 1.7160384187E\n";
  return footer;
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
  if (!columns.height.empty() && invocation.settings.request.transform == Transform::None) {
    return "--height goes with WGS84 or ETRS89 positions, not --datum osgb36";
  }
  return nullptr;
}

// One choice of a named option: the words it takes and what each means.
template <typename Value>
struct Choice {
  const char* word;
  Value value;
};

// Sets value from text, one of choices' words; otherwise fault names the option and its
// words: "--format takes dms, dm, dec or signed, not 'xyz'".
template <typename Value, std::size_t N>
void Choose(const CLI::Option* option, const std::string& text, const Choice<Value> (&choices)[N],
            Value& value, std::string& fault, const char* listed = nullptr) {
  if (option->count() == 0 || !fault.empty()) {
    return;
  }
  std::string words;
  for (std::size_t i = 0; i < N; ++i) {
    if (text == choices[i].word) {
      value = choices[i].value;
      return;
    }
    words += i == 0 ? "" : i + 1 == N ? " or " : ", ";
    words += choices[i].word;
  }
  fault = option->get_name() + " takes " + (listed != nullptr ? listed : words) + ", not '" + text +
          "'";
}

// Sets value from text, a whole number from low to high; otherwise a fault in the
// manner of Choose.
void ChooseNumber(const CLI::Option* option, const std::string& text, int low, int high,
                  const char* what, int& value, std::string& fault) {
  if (option->count() == 0 || !fault.empty()) {
    return;
  }
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error == std::errc() && stop == end && number >= low && number <= high) {
    value = number;
    return;
  }
  fault = option->get_name() + " takes " + what + ", not '" + text + "'";
}

// The usage error of a fault: one line, and where to read more.
void UsageError(const std::string& fault, ArgumentsOutcome& outcome) {
  outcome.error = "error: " + fault + "\nTry 'gridmere-cli --help'\n";
  outcome.exitCode = kExitUsage;
}

// CLI11's error in our words: the option and what it takes.
std::string ParseFault(const CLI::ParseError& error) {
  std::string what = error.what();
  if (what == "A subcommand is required") {
    return "a subcommand is needed: to-grid or to-latlong";
  }
  if (what.rfind("The following argument was not expected: ", 0) == 0) {
    return "unknown argument '" + what.substr(41) + "'";
  }
  return what;
}

}  // namespace

ArgumentsOutcome ResolveArguments(const std::vector<std::string>& arguments,
                                  Invocation& invocation) {
  CLI::App app{
      "Converts between latitude/longitude and Ordnance Survey National Grid references.\n"
      "With no position on the command line, reads one position a line from standard\n"
      "input (or --input) and writes one line for each.\n"
      "Free software under the MIT licence; the OSTN15 and OSGM15 data (c) Ordnance Survey,\n"
      "under the two-clause BSD licence: the notices are in share/doc/gridmere.",
      "gridmere-cli"};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("gridmere-cli ") + GRIDMERE_VERSION);

  ConversionSettings& settings = invocation.settings;
  Datum datum = Datum::Wgs84;
  Method method = Method::Helmert;
  NotationChoice notation = NotationChoice::Dms;
  // Every value is read as text and checked below, so that each fault is told in the
  // program's words.
  std::string datumText;
  std::string transformText;
  std::string orderText;
  std::string formatText;
  std::string digitsText;
  std::string decimalsText;
  std::string jobsText;
  std::string gridText;
  std::string frameText;
  std::string epochText;
  CLI::Option* gridOption =
      app.add_option("--grid", gridText,
                     "The grid: gb (the National Grid), irish (the Irish Grid), itm (Irish "
                     "Transverse Mercator), or auto (by the place, or a reference's letters) "
                     "(default gb)")
          ->option_text("gb|irish|itm|auto");
  CLI::Option* datumOption =
      app.add_option("--datum", datumText,
                     "Datum of the latitude and longitude read or written (default wgs84)")
          ->option_text("wgs84|osgb36");
  CLI::Option* transformOption =
      app.add_option("--transform", transformText,
                     "From WGS84 by the Helmert set, or from ETRS89 by OSTN15 (default helmert)")
          ->option_text("helmert|ostn15");
  CLI::Option* frameOption =
      app.add_option("--frame", frameText,
                     "With --transform ostn15 or the Irish grids: the frame of the latitude and "
                     "longitude, read (to-grid) or written (to-latlong), at --epoch; a frame "
                     "other than etrs89 goes through its country's chain to its ETRS89 "
                     "(default etrs89)")
          ->option_text("etrs89|itrf2020|itrf2014|wgs84");
  CLI::Option* epochOption =
      app.add_option("--epoch", epochText,
                     "With --frame: the date of the fix, a decimal year (2027.0) or a date "
                     "(2027-01-02)")
          ->option_text("YEAR");
  CLI::Option* orderOption =
      app.add_option("--order", orderText,
                     "Which angle comes first in a pair without letters, read (to-grid) or "
                     "written (to-latlong): latlon or lonlat (default latlon)")
          ->option_text("latlon|lonlat");
  app.add_flag("--json", settings.style.json, "One JSON object a line");
  app.add_option("-i,--input", invocation.input,
                 "Read the lines (or CSV rows) from FILE; - for standard input")
      ->option_text("FILE");
  app.add_option("-o,--output", invocation.output,
                 "Write to FILE, put in place only when complete; - for standard output")
      ->option_text("FILE");
  CLI::Option* jobsOption =
      app.add_option("--jobs", jobsText,
                     "Threads converting a batch, 0 for every core the run may use (default 1)")
          ->option_text("N");

  CLI::Option* digitsOption =
      app.add_option("--digits", digitsText,
                     "to-grid: a short reference of N digits in all, each half truncated to the "
                     "south-west corner of its square (2, 4, 6, 8 or 10)")
          ->option_text("N");
  CLI::Option* formatOption =
      app.add_option("--format", formatText,
                     "to-latlong: notation written: dms, dm, dec, or signed (decimal degrees "
                     "with a sign and no letter) (default dms)")
          ->option_text("dms|dm|dec|signed");
  CLI::Option* decimalsOption =
      app.add_option("--decimals", decimalsText,
                     "to-latlong: decimals of the last part written, the seconds, minutes or "
                     "degrees (default 3, 7 or 10)")
          ->option_text("N");
  bool centre = false;
  bool corner = false;
  CLI::Option* centreFlag = app.add_flag(
      "--centre", centre,
      "to-latlong: the centre of the square a reference names, also of a ten-figure one "
      "(the default for references of 0 to 8 digits)");
  CLI::Option* cornerFlag =
      app.add_flag("--corner", corner,
                   "to-latlong: the south-west corner of the square a reference names (the "
                   "default for ten-figure references)")
          ->excludes(centreFlag);

  CsvColumns& columns = invocation.columns;
  CLI::Option* csvFlag =
      app.add_flag("--csv", invocation.csv,
                   "Read CSV rows (standard input or --input) and write them with new columns");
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
  CLI::Option* heightColumn = app.add_option(
      "--height", columns.height,
      "--csv: the height column (metres): to-grid above the ellipsoid, to-latlong above the "
      "local datum; adds the height the other way and its datum");
  std::string delimiter = ",";
  CLI::Option* delimiterOption =
      app.add_option("--delimiter", delimiter,
                     "--csv: the character between fields: , ; | or tab (default ,)")
          ->option_text("CHAR");
  CLI::Option* decimalCommaFlag = app.add_flag(
      "--decimal-comma", columns.decimalComma,
      "--csv: numbers with a decimal comma (51,5007), read and written so; with --delimiter "
      "; | or tab");
  for (CLI::Option* column :
       {latColumn, lonColumn, refColumn, eastingColumn, northingColumn, heightColumn}) {
    column->option_text("COL");
  }
  for (CLI::Option* option : {latColumn, lonColumn, refColumn, eastingColumn, northingColumn,
                              heightColumn, delimiterOption, decimalCommaFlag}) {
    option->needs(csvFlag);
  }
  refColumn->excludes(eastingColumn)->excludes(northingColumn);
  eastingColumn->needs(northingColumn);
  northingColumn->needs(eastingColumn);

  CLI::App* toGrid = app.add_subcommand(
      "to-grid", "Latitude and longitude to a grid reference: LAT LON, e.g. 52:39:28.716N 1.7160E");
  toGrid->add_option("position", invocation.words, "LAT LON");
  toGrid->fallthrough();
  CLI::App* toLatLong = app.add_subcommand(
      "to-latlong", "Grid reference to latitude and longitude: REF, e.g. TG 51409 13177");
  toLatLong->add_option("reference", invocation.words, "REF");
  toLatLong->fallthrough();
  for (CLI::App* subcommand : {toGrid, toLatLong}) {
    const bool grid = subcommand == toGrid;
    subcommand->footer([&app, grid] { return SubcommandFooter(app, grid); });
  }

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
    UsageError(unknown.empty() ? ParseFault(error)
                               : "unknown subcommand '" + unknown + "' (to-grid or to-latlong)",
               outcome);
    return outcome;
  }

  std::string fault;
  Choose(gridOption, gridText,
         {Choice<Grid>{"gb", Grid::National},
          {"irish", Grid::Irish},
          {"itm", Grid::Itm},
          {"auto", Grid::Auto}},
         settings.request.grid, fault);
  Choose(datumOption, datumText, {Choice<Datum>{"wgs84", Datum::Wgs84}, {"osgb36", Datum::Osgb36}},
         datum, fault);
  const std::string helmert(TransformName(Transform::Helmert));
  const std::string ostn15(TransformName(Transform::Ostn15));
  Choose(transformOption, transformText,
         {Choice<Method>{helmert.c_str(), Method::Helmert}, {ostn15.c_str(), Method::Ostn15}},
         method, fault);
  Choose(frameOption, frameText,
         {Choice<Frame>{"etrs89", Frame::Etrs89},
          {"itrf2020", Frame::Itrf2020},
          {"itrf2014", Frame::Itrf2014},
          {"wgs84", Frame::Wgs84}},
         settings.request.frame, fault);
  if (fault.empty() && epochOption->count() > 0) {
    const Error epoch = ParseEpoch(epochText, settings.request.epoch);
    if (!epoch.ok()) {
      fault =
          "--epoch takes a decimal year (2027.0) or a date (2027-01-02) from 1980 to 2100, "
          "not '" +
          epochText + "'";
    }
  }
  Choose(orderOption, orderText,
         {Choice<AxisOrder>{"latlon", AxisOrder::LatitudeFirst},
          {"lonlat", AxisOrder::LongitudeFirst}},
         settings.request.order, fault);
  Choose(formatOption, formatText,
         {Choice<NotationChoice>{"dms", NotationChoice::Dms},
          {"dm", NotationChoice::Dm},
          {"dec", NotationChoice::Dec},
          {"signed", NotationChoice::Signed}},
         notation, fault);
  Choose(digitsOption, digitsText, {Choice<int>{"2", 2}, {"4", 4}, {"6", 6}, {"8", 8}, {"10", 10}},
         settings.request.digits, fault);
  ChooseNumber(decimalsOption, decimalsText, 0, 15, "a number of decimals from 0 to 15",
               settings.style.decimals, fault);
  int jobs = 1;
  ChooseNumber(jobsOption, jobsText, 0, 256, "a number of threads from 0 (every core) to 256", jobs,
               fault);
  invocation.jobs = static_cast<unsigned>(jobs == 0 ? ThreadsAvailable() : jobs);
  if (delimiter == "\t") {
    delimiter = "tab";  // a real tab, as a shell passes $'\t'
  }
  Choose(delimiterOption, delimiter,
         {Choice<std::string>{",", ","}, {";", ";"}, {"|", "|"}, {"tab", "\t"}}, delimiter, fault,
         "one of , ; | or tab");
  if (!fault.empty()) {
    UsageError(fault, outcome);
    return outcome;
  }

  // With OSTN15 the latitude and longitude are ETRS89; on OSGB36 nothing is transformed.
  if (datum == Datum::Osgb36) {
    method = Method::None;
  } else if (method == Method::Ostn15) {
    datum = Datum::Etrs89;
  }
  TransformFor(datum, method, settings.request.transform);
  settings.direction = toGrid->parsed() ? Direction::ToGridRef : Direction::ToLatLong;
  settings.request.point = centre   ? SquarePoint::CentreAlways
                           : corner ? SquarePoint::Corner
                                    : SquarePoint::Centre;
  settings.style.format = notation == NotationChoice::Dm    ? DisplayFormat::FormatDegMin
                          : notation == NotationChoice::Dms ? DisplayFormat::FormatDegMinSec
                                                            : DisplayFormat::FormatDecimal;
  settings.style.signedDegrees = notation == NotationChoice::Signed;
  columns.delimiter = delimiter.front();

  // An option that would change nothing is a mistake about what the run does.
  const auto idle = [&](const CLI::Option* option, const std::string& where) {
    if (fault.empty() && option->count() > 0) {
      fault = option->get_name() + " does nothing with " + where;
    }
  };
  if (toGrid->parsed()) {
    for (const CLI::Option* option : {formatOption, decimalsOption, centreFlag, cornerFlag}) {
      idle(option, "to-grid");
    }
    if (invocation.csv) {
      idle(orderOption, "--csv to-grid, whose columns are named");
    }
  } else {
    idle(digitsOption, "to-latlong");
  }
  if (datum == Datum::Osgb36) {
    idle(transformOption, "--datum osgb36, whose positions are not transformed");
  }
  const Grid grid = settings.request.grid;
  const bool irish = grid == Grid::Irish || grid == Grid::Itm;
  if (fault.empty() && irish && datum == Datum::Osgb36) {
    fault =
        "--datum osgb36 is the National Grid's: the Irish Grid and ITM read ETRS89 (or WGS84) "
        "positions";
  }
  if (grid == Grid::Itm) {
    idle(digitsOption, "--grid itm, whose coordinates are whole metres");
  }
  if (settings.request.frame == Frame::Etrs89) {
    idle(epochOption, "--frame etrs89, which moves with the plate");
  } else if (fault.empty()) {
    if (datum == Datum::Osgb36) {
      fault = "--frame says where a GNSS fix lies: --datum osgb36 positions are no fix";
    } else if (grid == Grid::National && settings.request.transform != Transform::Ostn15) {
      fault =
          "--frame goes with --transform ostn15: the Helmert set reads WGS84 as it was when "
          "its parameters were fixed, not at a fix's date";
    } else if (epochOption->count() == 0) {
      fault = "--frame " + frameText +
              " needs --epoch, the date of the fix (2027.0 or "
              "2027-01-02)";
    }
  }
  if (fault.empty() && invocation.csv && grid == Grid::Auto && toLatLong->parsed() &&
      !columns.easting.empty()) {
    fault =
        "--grid auto tells the grid by a reference's letters: --easting and --northing need "
        "--grid gb, irish or itm";
  }
  if (fault.empty() && !invocation.input.empty() && !invocation.words.empty()) {
    fault = "--input reads its positions from a file, not from the command line";
  }
  if (fault.empty() && invocation.csv) {
    if (const char* csvFault = CsvFault(invocation)) {
      fault = csvFault;
    }
  }
  if (fault.empty() && columns.decimalComma && columns.delimiter == ',') {
    fault = "--decimal-comma needs --delimiter ; | or tab, as the comma is the decimals'";
  }
  if (!fault.empty()) {
    UsageError(fault, outcome);
    return outcome;
  }
  outcome.run = true;
  return outcome;
}

}  // namespace gridmere
