// SPDX-License-Identifier: MIT
// gridmere-cli run for real: arguments, standard input and output, exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kMessages[] = {
    "Latitude direction must be 'N' or 'S'",
    "Longitude direction must be 'W' or 'E'",
    "Invalid latitude entered",
    "Invalid longitude entered",
    "Position outside OS grid range",
    "Invalid OS grid letters",
    "Bad OS grid reference",
};

// The program under test: the one built beside this test, or GRIDMERE_CLI (a
// command such as a script that runs the Windows build under wine).
std::string CliPath() {
  const char* chosen = std::getenv("GRIDMERE_CLI");
  return chosen != nullptr && *chosen != '\0' ? chosen : GRIDMERE_CLI_PATH;
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File TempFileHolding(std::string_view bytes) {
  File file(std::tmpfile(), &std::fclose);
  std::fwrite(bytes.data(), 1, bytes.size(), file.get());
  std::fflush(file.get());
  std::rewind(file.get());
  return file;
}

std::string ContentsOf(FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[65536];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, count);
  }
  return text;
}

struct Outcome {
  int status = -1;  // exit status, or -1 when ended by a signal
  std::string out;
  std::string err;
};

// Starts the tool with args and the given descriptors as its standard streams, and
// waits for it.
int Spawn(const std::vector<std::string>& args, int in, int out, int err) {
  std::vector<std::string> all{CliPath()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  for (std::string& arg : all) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0];
    return -1;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Outcome RunCli(const std::vector<std::string>& args, std::string_view input = "") {
  const File in = TempFileHolding(input);
  const File out = TempFileHolding("");
  const File err = TempFileHolding("");
  Outcome outcome;
  outcome.status = Spawn(args, fileno(in.get()), fileno(out.get()), fileno(err.get()));
  outcome.out = ContentsOf(out.get());
  outcome.err = ContentsOf(err.get());
  return outcome;
}

struct PositionCase {
  std::vector<std::string> args;
  const char* out;  // nullptr: the command fails
};

// Runs each case's command: it fails where no output is given, else prints exactly
// that output and nothing on standard error.
void ExpectOutcomes(std::span<const PositionCase> cases) {
  for (const PositionCase& c : cases) {
    const Outcome outcome = RunCli(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    if (c.out == nullptr) {
      EXPECT_EQ(outcome.status, kFailed) << shown;
      continue;
    }
    EXPECT_EQ(outcome.status, kOk) << shown << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << shown;
    EXPECT_EQ(outcome.err, "") << shown;
  }
}

TEST(CliEndToEnd, ConvertsOnePositionInEveryNotation) {
  const PositionCase cases[] = {
      {{"to-latlong", "TG", "51409", "13177"}, "52:39:28.716N 001:42:57.738E\n"},
      {{"to-latlong", "TG 51409 13177"}, "52:39:28.716N 001:42:57.738E\n"},
      {{"to-latlong", "TG5140913177"}, "52:39:28.716N 001:42:57.738E\n"},
      {{"--corner", "to-latlong", "tg", "514", "131"}, "52:39:26.244N 001:42:57.049E\n"},
      {{"--format", "dm", "to-latlong", "TG 51409 13177"}, "52:39.4785961N 001:42.9623051E\n"},
      {{"to-latlong", "TG 51409 13177", "--format", "dec"}, "52.6579766021N 1.7160384187E\n"},
      {{"to-latlong", "--format=dms", "TG 51409 13177"}, "52:39:28.716N 001:42:57.738E\n"},
      {{"to-grid", "52:39:28.716N", "001:42:57.738E"}, "TG 51409 13177\n"},
      {{"to-grid", "52:39.4785961N", "001:42.9623051E"}, "TG 51409 13177\n"},
      {{"to-grid", "52.6579766021N", "1.7160384187E"}, "TG 51409 13177\n"},
      {{"to-grid", "52.6579766021", "n", "1.7160384187", "e"}, "TG 51409 13177\n"},
      {{"to-grid", "1.7160384187E", "52.6579766021N"}, "TG 51409 13177\n"},
      {{"to-grid", "52.6579766021N,1.7160384187E"}, "TG 51409 13177\n"},
      {{"to-grid", "51.5007", "-0.1246"}, "TQ 30270 79641\n"},
      {{"to-grid", "--", "-51.5007", "-0.1246"}, nullptr},  // south: outside the grid
      // The Ordnance Survey's worked example, on OSGB36 both ways.
      {{"--datum", "osgb36", "to-grid", "52:39:27.253N", "1:43:4.518E"}, "TG 51410 13177\n"},
      {{"to-latlong", "--datum", "osgb36", "TG 51409.903 13177.270"}, nullptr},
      {{"to-latlong", "--datum", "osgb36", "TG 51410 13177"}, "52:39:27.244N 001:43:04.522E\n"},
      // Positions as people write them.
      {{"to-grid", "51°30′02.52″N", "0°07′28.56″W"}, "TQ 30270 79641\n"},
      {{"to-grid", "51°30'02.52\"N 0°07'28.56\"W"}, "TQ 30270 79641\n"},
      {{"to-grid", "51", "30", "02.52", "N", "0", "07", "28.56", "W"}, "TQ 30270 79641\n"},
      {{"to-grid", "N51.5007", "W0.1246"}, "TQ 30270 79641\n"},
      {{"to-grid", "0.1246W", "51.5007N"}, "TQ 30270 79641\n"},
      {{"to-grid", "51.5", "-.1"}, "TQ 31979 79607\n"},  // a negative number, not an option
      {{"to-grid", "51.5007\r", "-0.1246\r"}, "TQ 30270 79641\n"},  // CRs from a script
      // Joined texts zero-filled, as one notation.
      {{"to-latlong", "TQ 30270 79641"}, "51:30:02.529N 000:07:28.555W\n"},
      {{"--format", "dm", "to-latlong", "TQ 30270 79641"}, "51:30.0421511N 000:07.4759109W\n"},
      // Short and numeric references: a short one names the centre of its square, or
      // with --corner its south-west corner; ten figures name their metre point.
      {{"to-latlong", "TQ 302 796"}, "51:30:02.837N 000:07:29.579W\n"},
      {{"--corner", "to-latlong", "TQ 302 796"}, "51:30:01.261N 000:07:32.238W\n"},
      {{"--corner", "to-latlong", "tq 302,796"}, "51:30:01.261N 000:07:32.238W\n"},
      {{"to-latlong", "TQ3027079641"}, "51:30:02.529N 000:07:28.555W\n"},
      {{"--centre", "to-latlong", "TQ 302 796"}, "51:30:02.837N 000:07:29.579W\n"},
      {{"to-latlong", "651409", "313177"}, "52:39:28.716N 001:42:57.738E\n"},
      {{"to-latlong", "651409,313177"}, "52:39:28.716N 001:42:57.738E\n"},
      {{"--centre", "to-latlong", "651409 313177"}, "52:39:28.716N 001:42:57.738E\n"},  // a point
      {{"to-latlong", "446100 1141000"}, "60:09:03.233N 001:10:17.529W\n"},             // Shetland
      {{"--corner", "to-latlong", "HU 461 410"}, "60:09:03.233N 001:10:17.529W\n"},
      {{"to-grid", "64.15N", "21.94W"}, nullptr},   // Reykjavik: off the grid
      {{"to-latlong", "ZZ 00000 00000"}, nullptr},  // once a point in Italy
  };
  ExpectOutcomes(cases);
}

// What is pasted from web pages and word processors, and what programs print, reads
// as the plain notation; the longitude first on request.
TEST(CliEndToEnd, ReadsTheNotationsPeoplePasteAndProgramsPrint) {
  const PositionCase cases[] = {
      {{"to-grid", "51.5007 \u22120.1246"}, "TQ 30270 79641\n"},  // MINUS SIGN
      {{"to-grid", "51.5007 \u20130.1246"}, "TQ 30270 79641\n"},  // EN DASH
      {{"to-grid", "51.5007", "-1.246e-1"}, "TQ 30270 79641\n"},
      {{"to-grid", "51.5007", "-1.246E-01"}, "TQ 30270 79641\n"},
      {{"to-grid", "51.47787", "-8.557759017149017e-05"}, "TQ 38981 77331\n"},
      {{"to-grid", "51.5007\u00a0-0.1246"}, "TQ 30270 79641\n"},  // NO-BREAK SPACE
      {{"to-grid", "51\u202F30\u200902.52\u00a0N 0 07 28.56 W"}, "TQ 30270 79641\n"},
      {{"to-grid", "51°30′02.52”N 0°07′28.56”W"}, "TQ 30270 79641\n"},
      {{"to-grid", "51°30'02.52''N 0°07'28.56''W"}, "TQ 30270 79641\n"},
      {{"to-grid", "51˚30′02.52″N 0˚07′28.56″W"}, "TQ 30270 79641\n"},
      {{"to-latlong", "TG\u00a051409\u202F13177"}, "52:39:28.716N 001:42:57.738E\n"},
      {{"--order", "lonlat", "to-grid", "-0.1246", "51.5007"}, "TQ 30270 79641\n"},
      {{"--order", "lonlat", "to-grid", "51.5007N", "0.1246W"}, "TQ 30270 79641\n"},
      {{"to-grid", "51.5007", "-1.246e-1W"}, nullptr},  // an exponent goes without a letter
  };
  ExpectOutcomes(cases);
}

// The notation written, its decimals and its order are the user's to choose.
TEST(CliEndToEnd, WritesTheNotationDecimalsAndOrderAskedFor) {
  const PositionCase cases[] = {
      {{"--format", "signed", "to-latlong", "TQ 30270 79641"}, "51.5007025189 -0.1245985157\n"},
      {{"--format", "signed", "--order", "lonlat", "to-latlong", "TQ 30270 79641"},
       "-0.1245985157 51.5007025189\n"},
      {{"--order", "lonlat", "to-latlong", "TQ 30270 79641"}, "000:07:28.555W 51:30:02.529N\n"},
      {{"--format", "signed", "--decimals", "5", "to-latlong", "TQ 30270 79641"},
       "51.50070 -0.12460\n"},
      {{"--decimals", "1", "to-latlong", "TQ 30270 79641"}, "51:30:02.5N 000:07:28.6W\n"},
      {{"--decimals", "0", "to-latlong", "TQ 30270 79641"}, "51:30:03N 000:07:29W\n"},
      {{"--decimals", "0", "--format", "dm", "to-latlong", "TQ 30270 79641"}, "51:30N 000:07W\n"},
      {{"--decimals", "2", "--format", "dec", "to-latlong", "TQ 30270 79641"}, "51.50N 0.12W\n"},
      // A remainder that would print as sixty carries at every number of decimals.
      {{"--datum", "osgb36", "to-latlong", "TQ 29510 81448"}, "51:30:59.784N 000:07:59.781W\n"},
      {{"--decimals", "0", "--datum", "osgb36", "to-latlong", "TQ 29510 81448"},
       "51:31:00N 000:08:00W\n"},
      {{"--decimals", "0", "--datum", "osgb36", "--format", "dm", "to-latlong", "TQ 29510 81448"},
       "51:31N 000:08W\n"},
  };
  ExpectOutcomes(cases);
  const Outcome json = RunCli({"--json", "--format", "signed", "to-latlong", "TQ 30270 79641"});
  EXPECT_NE(json.out.find("\"text\": \"51.5007025189 -0.1245985157\""), std::string::npos)
      << json.out;
}

TEST(CliEndToEnd, Ostn15ConvertsFromAndToEtrs89AndRefusesPositionsOffItsGrid) {
  // TP01 of the Ordnance Survey's OSTN15 test points: E 91492.146, N 11318.804.
  const char* const tp01[] = {"to-grid", "49.92226393730N", "6.29977752014W"};
  const PositionCase cases[] = {
      {{"--transform", "ostn15", tp01[0], tp01[1], tp01[2]}, "SV 91492 11319\n"},
      {{tp01[0], tp01[1], tp01[2], "--transform=helmert"}, "SV 91487 11318\n"},
      {{"--transform", "ostn15", "--format", "dec", "to-latlong", "SV 91492.146 11318.804"},
       nullptr},
      {{"--transform", "ostn15", "--format", "dec", "to-latlong", "HP 40000 00000"},
       "60.6812399693N 1.2696286046W\n"},
      // OSGB36 needs no transformation.
      {{"--datum", "osgb36", "to-grid", "52:39:27.253N", "1:43:4.518E"}, "TG 51410 13177\n"},
  };
  ExpectOutcomes(cases);

  // North of 1250 km on the grid: Helmert gives a reference, OSTN15 refuses.
  EXPECT_EQ(RunCli({"to-grid", "61.5N", "1W"}).out, "HP 53335 91389\n");
  const std::vector<std::string> outside[] = {
      {"--transform", "ostn15", "to-grid", "61.5N", "1W"},
      {"--transform", "ostn15", "to-grid", "49.5N", "2.5E"},
      {"--transform", "ostn15", "--corner", "to-latlong", "SV 0 0"},
      {"--transform", "ostn15", "to-latlong", "HP 99999 99999"},
  };
  for (const std::vector<std::string>& args : outside) {
    const Outcome outcome = RunCli(args);
    const std::string shown = ::testing::PrintToString(args);
    EXPECT_EQ(outcome.status, kFailed) << shown;
    EXPECT_EQ(outcome.out, "") << shown;
    EXPECT_EQ(outcome.err, "error: Position outside OSTN15 area\n") << shown;
  }

  const Outcome json = RunCli(
      {"--json", "--transform", "ostn15", "--format", "dec", "to-latlong", "SV 91492 11319"});
  EXPECT_EQ(json.status, kOk);
  EXPECT_EQ(json.out,
            "{\"latitude\": 49.92226561987741, \"longitude\": -6.299779704922085, "
            "\"easting\": 91492, \"northing\": 11319, \"precision\": 1, \"point\": \"corner\", "
            "\"text\": \"49.9222656199N 6.2997797049W\", \"grid\": \"gb\", \"transform\": "
            "\"ostn15\", \"frame\": \"etrs89\"}\n");
  const Outcome none =
      RunCli({"--json", "--datum", "osgb36", "to-grid", "52:39:27.253N", "1:43:4.518E"});
  EXPECT_NE(none.out.find(", \"grid\": \"gb\", \"transform\": \"none\"}\n"), std::string::npos)
      << none.out;
  const Outcome refused = RunCli({"--json", "--transform", "ostn15", "to-grid", "61.5N", "1W"});
  EXPECT_EQ(refused.out,
            "{\"error\": \"Position outside OSTN15 area\", \"status\": \"OUTSIDE_OSTN15_AREA\"}\n");
}

TEST(CliEndToEnd, Ostn15BatchesGiveTheSameLinesOnEveryNumberOfJobs) {
  std::string input;
  for (int i = 0; i < 20000; ++i) {
    // Across the grid from 49.9 to 62 N and 7.5 W to 1.8 E, the north of it off the grid.
    input += std::to_string(49.9 + (i % 111) * 0.11) + " " + std::to_string(-7.5 + (i % 93) * 0.1) +
             "\n";
  }
  const Outcome one = RunCli({"--transform", "ostn15", "to-grid"}, input);
  const Outcome many = RunCli({"--transform", "ostn15", "--jobs", "6", "to-grid"}, input);
  EXPECT_EQ(one.status, kFailed);  // the lines off the grid
  EXPECT_EQ(many.out, one.out);
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 20000);
  EXPECT_NE(one.out.find("error: Position outside OSTN15 area\n"), std::string::npos);
  const Outcome helmert = RunCli({"to-grid"}, input);
  EXPECT_NE(helmert.out, one.out);
}

TEST(CliEndToEnd, NegativeDecimalsAreNotTakenForOptions) {
  const Outcome outcome = RunCli({"to-grid", "51.5007", "-0.1246", "--json"});
  EXPECT_EQ(outcome.status, kOk) << outcome.err;
  EXPECT_EQ(outcome.out.rfind("{\"gridRef\": \"TQ 30270 79641\", ", 0), 0u) << outcome.out;
  EXPECT_NE(outcome.out.find("\"longitude\": -0.1246, \"convergence\": "), std::string::npos)
      << outcome.out;
}

TEST(CliEndToEnd, EveryMessageOfAFailedPositionGoesToStandardError) {
  const std::vector<std::string> failing[] = {
      {"to-grid", "52:30", "1.5"},  {"to-grid", "52.5N", "1Q"}, {"to-grid", "95N", "1E"},
      {"to-grid", "52.5N", "190E"}, {"to-grid", "10S", "1E"},   {"to-latlong", "TI", "1", "1"},
      {"to-latlong", "TG", "123"},
  };
  for (std::size_t i = 0; i < std::size(failing); ++i) {
    const Outcome outcome = RunCli(failing[i]);
    EXPECT_EQ(outcome.status, kFailed) << kMessages[i];
    EXPECT_EQ(outcome.out, "") << kMessages[i];
    // The form's message, then a detail after ": " where there is more to say.
    const std::string message = std::string("error: ") + kMessages[i];
    EXPECT_TRUE(outcome.err == message + "\n" || outcome.err.rfind(message + ": ", 0) == 0)
        << outcome.err;
  }
}

TEST(CliEndToEnd, ARefusedReferenceSaysWhatIsWrong) {
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"to-latlong", "SU 12345 6789"},
       "error: Bad OS grid reference: the easting and northing need the same number of digits\n"},
      {{"to-latlong", "TG 123"},
       "error: Bad OS grid reference: a single run of digits needs an even number of them\n"},
      {{"to-latlong", "TG 514090 131770"},
       "error: Bad OS grid reference: at most five digits each\n"},
      {{"to-latlong", "TG 5140a 13177"},
       "error: Bad OS grid reference: the easting and northing must be digits\n"},
      {{"to-latlong", "AP 42361 38340"},
       "error: Bad OS grid reference: the square lies outside the National Grid\n"},
      {{"to-latlong", "700000 0"},
       "error: Bad OS grid reference: the position lies outside the National Grid\n"},
      {{"to-latlong", "651409"},
       "error: Bad OS grid reference: a numeric reference is an easting and a northing in "
       "metres\n"},
      // A position given to the wrong command, and a sign no reference has.
      {{"to-latlong", "52.65798", "1.71604"},
       "error: Bad OS grid reference: looks like a latitude and longitude: use to-grid\n"},
      {{"to-latlong", "51.5007,", "-0.1246"},
       "error: Bad OS grid reference: looks like a latitude and longitude: use to-grid\n"},
      {{"to-latlong", "-1", "0"},
       "error: Bad OS grid reference: an easting or a northing is never negative\n"},
      // What is missing is named so.
      {{"to-grid", ""}, "error: Latitude missing\n"},
      {{"to-grid", "51.5N"}, "error: Longitude missing\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunCli(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(outcome.status, kFailed) << shown;
    EXPECT_EQ(outcome.out, "") << shown;
    EXPECT_EQ(outcome.err, c.err) << shown;
  }
}

// Short references are cut down to the south-west corner of their square, never
// rounded into the next one; without --digits the reference is the form's, rounded.
TEST(CliEndToEnd, ShortReferencesAreTruncated) {
  const struct {
    const char* digits;  // nullptr: no --digits
    const char* position;
    const char* out;
  } cases[] = {
      {"6", "51.5007 -0.1246", "TQ 302 796\n"},  // 530269.9 179640.7
      {"2", "51.5007 -0.1246", "TQ 3 7\n"},
      {"4", "51.5007 -0.1246", "TQ 30 79\n"},
      {"8", "51.5007 -0.1246", "TQ 3026 7964\n"},
      {"10", "51.5007 -0.1246", "TQ 30269 79640\n"},
      {nullptr, "51.5007 -0.1246", "TQ 30270 79641\n"},
      // On OSGB36 at 599999.6 179640.7: the rounded reference is in the next square.
      {"10", "51.4798225947N 0.8805859750E", "TQ 99999 79640\n"},
      {"6", "51.4798225947N 0.8805859750E", "TQ 999 796\n"},
      {nullptr, "51.4798225947N 0.8805859750E", "TR 00000 79641\n"},
      // 530299.99 179699.99: every digit at the top of its square.
      {"6", "51.5007145502N 0.1225382682W", "TQ 302 796\n"},
      {"8", "51.5007145502N 0.1225382682W", "TQ 3029 7969\n"},
      {nullptr, "51.5007145502N 0.1225382682W", "TQ 30300 79700\n"},
      // 450000.3 1299999.7, within half a metre of the grid's north edge: truncated it
      // stays on the grid; only the rounded default refuses it (below).
      {"10", "61.5784319592N 1.0582515417W", "HP 50000 99999\n"},
      {"6", "61.5784319592N 1.0582515417W", "HP 500 999\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args;
    const bool osgb36 = std::string_view(c.position).find('N') != std::string_view::npos;
    if (osgb36) {
      args = {"--datum", "osgb36"};
    }
    if (c.digits != nullptr) {
      args.insert(args.end(), {"--digits", c.digits});
    }
    args.insert(args.end(), {"to-grid", c.position});
    const Outcome outcome = RunCli(args);
    const std::string shown = ::testing::PrintToString(args);
    EXPECT_EQ(outcome.status, kOk) << shown << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << shown;
  }
  EXPECT_EQ(RunCli({"--datum", "osgb36", "to-grid", "61.5784319592N 1.0582515417W"}).err,
            "error: Position outside OS grid range\n");
  EXPECT_EQ(RunCli({"--digits", "5", "to-grid", "51.5 -0.1"}).status, kUsage);
  const Outcome json = RunCli({"--json", "--digits", "6", "to-grid", "51.5007 -0.1246"});
  EXPECT_EQ(json.out.rfind("{\"gridRef\": \"TQ 302 796\", \"digits\": 6, \"easting\": ", 0), 0u)
      << json.out;
}

// The lines of input that args answer without an error, and their answers.
std::pair<std::string, std::string> Answered(const std::vector<std::string>& args,
                                             const std::string& input) {
  const Outcome outcome = RunCli(args, input);
  std::istringstream in(input);
  std::istringstream out(outcome.out);
  std::pair<std::string, std::string> kept;
  std::string question;
  std::string answer;
  while (std::getline(in, question) && std::getline(out, answer)) {
    if (answer.rfind("error: ", 0) != 0) {
      kept.first += question + "\n";
      kept.second += answer + "\n";
    }
  }
  return kept;
}

// A reference of every length through to-latlong and back through to-grid at its own
// length comes back unchanged, both transformations: a short one names its square's
// centre, which the millimetres of a round trip cannot move out of the square, and a
// ten-figure one its metre point, which the rounded reference gives back.
TEST(CliEndToEnd, ReferencesComeBackUnchangedAtEveryLength) {
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> east(10000, 689999);
  std::uniform_int_distribution<int> north(10000, 1239999);
  for (const char* transform : {"helmert", "ostn15"}) {
    for (const int digits : {2, 4, 6, 8, 10}) {
      // References written by the tool itself from random grid points.
      std::string points;
      for (int i = 0; i < 4000; ++i) {
        points += std::to_string(east(random)) + " " + std::to_string(north(random)) + "\n";
      }
      // Points on other countries' land, and short squares whose centre lies there, are
      // refused at some step; the rest go round.
      const auto [grid, positions] =
          Answered({"--datum", "osgb36", "--format", "dec", "to-latlong"}, points);
      const auto [read, refs] =
          Answered({"--datum", "osgb36", "--digits", std::to_string(digits), "to-grid"}, positions);
      const auto [sent, there] =
          Answered({"--transform", transform, "--format", "dec", "to-latlong"}, refs);
      std::vector<std::string> back = {"--transform", transform, "to-grid"};
      if (digits != 10) {
        back.insert(back.begin(), {"--digits", std::to_string(digits)});
      }
      const Outcome again = RunCli(back, there);
      ASSERT_EQ(again.status, kOk) << transform << " " << digits;
      EXPECT_EQ(again.out, sent) << transform << " " << digits;
    }
  }
}

TEST(CliEndToEnd, JsonGivesThePrecisionOfAReference) {
  const struct {
    std::vector<std::string> args;
    const char* precisionAndText;
  } cases[] = {
      {{"--corner", "to-latlong", "TQ"},
       "\"precision\": 100000, \"point\": \"corner\", \"text\": \"50:47:27.431N 000:34:57.456W\""},
      {{"to-latlong", "TQ"},
       "\"easting\": 550000, \"northing\": 150000, \"precision\": 100000, "
       "\"point\": \"centre\""},
      {{"to-latlong", "TQ 30270 79641"},
       "\"easting\": 530270, \"northing\": 179641, "
       "\"precision\": 1, \"point\": \"corner\""},
      {{"--centre", "to-latlong", "TQ 30270 79641"},
       "\"easting\": 530270.5, "
       "\"northing\": 179641.5, \"precision\": 1, "
       "\"point\": \"centre\""},
      {{"to-latlong", "TQ 3 7"}, "\"precision\": 10000,"},
      {{"to-latlong", "TQ 30 79"}, "\"precision\": 1000,"},
      {{"to-latlong", "TQ 302 796"}, "\"precision\": 100,"},
      {{"to-latlong", "TQ 3027 7964"}, "\"precision\": 10,"},
      {{"to-latlong", "TQ 30270 79641"}, "\"precision\": 1,"},
      {{"to-latlong", "530270 179641"}, "\"precision\": 1,"},
      {{"--centre", "to-latlong", "TQ"},
       "\"easting\": 550000, \"northing\": 150000, \"precision\": 100000,"},
      {{"--centre", "to-latlong", "TQ 302 796"},
       "\"easting\": 530250, \"northing\": 179650, \"precision\": 100,"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--json");
    const Outcome outcome = RunCli(args);
    const std::string shown = ::testing::PrintToString(args);
    EXPECT_EQ(outcome.status, kOk) << shown;
    EXPECT_NE(outcome.out.find(c.precisionAndText), std::string::npos) << shown << outcome.out;
  }
}

TEST(CliEndToEnd, JsonAnswersEveryPositionOnStandardOutput) {
  Outcome outcome = RunCli({"--json", "to-latlong", "TG 51409 13177"});
  EXPECT_EQ(outcome.status, kOk);
  EXPECT_EQ(outcome.out,
            "{\"latitude\": 52.65797660212236, \"longitude\": 1.7160384187053266, "
            "\"easting\": 651409, \"northing\": 313177, \"precision\": 1, \"point\": \"corner\", "
            "\"text\": \"52:39:28.716N 001:42:57.738E\", \"grid\": \"gb\", \"transform\": "
            "\"helmert\"}\n");
  outcome = RunCli({"to-grid", "--json", "52.5N"});
  EXPECT_EQ(outcome.status, kFailed);
  EXPECT_EQ(outcome.out, "{\"error\": \"Longitude missing\", \"status\": \"LONGITUDE_MISSING\"}\n");
  EXPECT_EQ(outcome.err, "");
  outcome = RunCli({"--json", "to-latlong", "SU 12345 6789"});
  EXPECT_EQ(outcome.status, kFailed);
  EXPECT_EQ(outcome.out,
            "{\"error\": \"Bad OS grid reference: the easting and northing need the same number "
            "of digits\", \"status\": \"BAD_GRID_REFERENCE\"}\n");
  EXPECT_EQ(outcome.err, "");

  // Round numbers in plain notation, in JSON and in CSV, whose output reads back as input.
  outcome = RunCli({"--json", "to-latlong", "400000 300000"});
  EXPECT_NE(outcome.out.find("\"easting\": 400000, \"northing\": 300000, "), std::string::npos)
      << outcome.out;
  const Outcome csv =
      RunCli({"--csv", "--easting", "e", "--northing", "n", "to-latlong"}, "e,n\n400000,300000\n");
  EXPECT_EQ(csv.out,
            "e,n,latitude,longitude,easting,northing,error\r\n"
            "400000,300000,52:35:52.053N,002:00:05.159W,400000,300000,\r\n");
  const Outcome again =
      RunCli({"--csv", "--easting", "easting", "--northing", "northing", "to-latlong"}, csv.out);
  EXPECT_EQ(again.status, kOk) << again.out;
}

TEST(CliEndToEnd, UsageErrorsAreOneLineOfOurOwnAndExitTwo) {
  const struct {
    std::vector<std::string> args;
    const char* fault;
  } misuses[] = {
      {{}, "a subcommand is needed: to-grid or to-latlong"},
      {{"-i", "points.txt"}, "a subcommand is needed: to-grid or to-latlong"},
      {{"to-north", "TG"}, "unknown subcommand 'to-north' (to-grid or to-latlong)"},
      {{"--datum", "ed50", "to-grid", "52N", "1E"}, "--datum takes wgs84 or osgb36, not 'ed50'"},
      {{"to-latlong", "--format", "utm", "TG"}, "--format takes dms, dm, dec or signed, not 'utm'"},
      // The numbers behind the names are no names of their own.
      {{"to-latlong", "--format", "3", "TG"}, "--format takes dms, dm, dec or signed, not '3'"},
      {{"--jobs", "300", "to-grid"},
       "--jobs takes a number of threads from 0 (every core) to 256, not '300'"},
      {{"--jobs", "many", "to-grid"},
       "--jobs takes a number of threads from 0 (every core) to 256, not 'many'"},
      {{"to-grid", "--bogus", "52N", "1E"}, "unknown argument '--bogus'"},
      {{"--transform", "proj", "to-grid", "52N", "1E"},
       "--transform takes helmert or ostn15, not 'proj'"},
      {{"--format", "signed", "--decimals", "16", "to-latlong", "TQ"},
       "--decimals takes a number of decimals from 0 to 15, not '16'"},
      {{"--order", "latlong", "to-grid", "52N", "1E"},
       "--order takes latlon or lonlat, not 'latlong'"},
      {{"--digits", "3", "to-grid", "52N", "1E"}, "--digits takes 2, 4, 6, 8 or 10, not '3'"},
      {{"--csv", "--delimiter", ":", "--lat", "1", "--lon", "2", "to-grid"},
       "--delimiter takes one of , ; | or tab, not ':'"},
      {{"--delimiter", ";", "to-grid", "52N", "1E"}, "--delimiter requires --csv"},
  };
  for (const auto& c : misuses) {
    const Outcome outcome = RunCli(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(outcome.status, kUsage) << shown;
    EXPECT_EQ(outcome.out, "") << shown;
    EXPECT_EQ(outcome.err, "error: " + std::string(c.fault) + "\nTry 'gridmere-cli --help'\n")
        << shown;
  }
  // --jobs 0 takes every core the run may use.
  EXPECT_EQ(RunCli({"--jobs", "0", "to-grid"}, "52.658 1.717\n").out, "TG 51474 13183\n");
  const Outcome help = RunCli({"--help"});
  EXPECT_EQ(help.status, kOk);
  EXPECT_NE(help.out.find("to-latlong"), std::string::npos);
  const Outcome version = RunCli({"--version"});
  EXPECT_EQ(version.status, kOk);
  EXPECT_EQ(version.out.rfind("gridmere-cli ", 0), 0u) << version.out;
  // Options that would change nothing for the command, and a file given as a position:
  // each named.
  const struct {
    std::vector<std::string> args;
    const char* err;
  } idle[] = {
      {{"--digits", "6", "to-latlong", "TQ"},
       "error: --digits does nothing with to-latlong\nTry 'gridmere-cli --help'\n"},
      {{"--centre", "to-grid", "52N", "1E"},
       "error: --centre does nothing with to-grid\nTry 'gridmere-cli --help'\n"},
      {{"to-grid", "--corner", "52N", "1E"},
       "error: --corner does nothing with to-grid\nTry 'gridmere-cli --help'\n"},
      {{"--format", "dec", "to-grid", "52N", "1E"},
       "error: --format does nothing with to-grid\nTry 'gridmere-cli --help'\n"},
      {{"--decimals", "2", "to-grid", "52N", "1E"},
       "error: --decimals does nothing with to-grid\nTry 'gridmere-cli --help'\n"},
      {{"--transform", "ostn15", "--datum", "osgb36", "to-grid", "52N", "1E"},
       "error: --transform does nothing with --datum osgb36, whose positions are not "
       "transformed\nTry 'gridmere-cli --help'\n"},
      {{"--csv", "--order", "lonlat", "--lat", "1", "--lon", "2", "to-grid"},
       "error: --order does nothing with --csv to-grid, whose columns are named\nTry 'gridmere-cli "
       "--help'\n"},
      {{"--input", "in.txt", "to-grid", "52N", "1E"},
       "error: --input reads its positions from a file, not from the command line\nTry "
       "'gridmere-cli --help'\n"},
      {{"to-grid", "points.txt"},
       "error: 'points.txt' is no position: to convert the lines of a file, use --input "
       "points.txt\n"},
      {{"to-latlong", "refs.csv"},
       "error: 'refs.csv' is no grid reference: to convert the lines of a file, use --input "
       "refs.csv\n"},
  };
  for (const auto& c : idle) {
    const Outcome outcome = RunCli(c.args);
    EXPECT_EQ(outcome.status, kUsage) << ::testing::PrintToString(c.args);
    EXPECT_EQ(outcome.err, c.err);
  }
  // Each subcommand's help lists the global options, the exit statuses and an example.
  for (const char* subcommand : {"to-grid", "to-latlong"}) {
    const Outcome subcommandHelp = RunCli({subcommand, "--help"});
    EXPECT_EQ(subcommandHelp.status, kOk);
    for (const char* part : {"--digits N", "--format dms|dm|dec|signed", "--input FILE",
                             "Exit status:", "  2  a usage error", "Example:\n  gridmere-cli "}) {
      EXPECT_NE(subcommandHelp.out.find(part), std::string::npos) << subcommand << " " << part;
    }
  }
  for (const std::vector<std::string>& args : {std::vector<std::string>{"to-north", "TG"},
                                               {"--datum", "osgb36", "to-north"},
                                               {"--json", "--jobs=2", "to-north", "TG 1 2"}}) {
    const Outcome unknown = RunCli(args);
    EXPECT_EQ(unknown.status, kUsage);
    EXPECT_EQ(unknown.err.rfind("error: unknown subcommand 'to-north'", 0), 0u) << unknown.err;
  }
}

TEST(CliEndToEnd, BatchWritesOneLineForEachLineRead) {
  const std::string input =
      "52:39:28.716N 001:42:57.738E\n"
      "52:30 1.5\n"
      "52.5N 1Q\r\n"
      "95N 1E\n"
      "52.5N 190E\n"
      "\n"
      "10S, 1E\n"
      "1.7160384187E, 52.6579766021N";
  const Outcome text = RunCli({"to-grid"}, input);
  EXPECT_EQ(text.status, kFailed);
  EXPECT_EQ(text.out,
            "TG 51409 13177\n"
            "error: Latitude direction must be 'N' or 'S'\n"
            "error: Longitude direction must be 'W' or 'E'\n"
            "error: Invalid latitude entered: degrees must be 90 or less\n"
            "error: Invalid longitude entered: degrees must be 180 or less\n"
            "\n"  // a blank line, answered by one and not a failure
            "error: Position outside OS grid range\n"
            "TG 51409 13177\n");
  EXPECT_EQ(text.err, "");

  const Outcome json =
      RunCli({"to-latlong", "--json", "--format", "dec"}, "TG 51409 13177\nTI 1 1\n\nTG 1 2 3\n");
  EXPECT_EQ(json.status, kFailed);
  EXPECT_EQ(
      json.out,
      "{\"latitude\": 52.65797660212236, \"longitude\": 1.7160384187053266, "
      "\"easting\": 651409, \"northing\": 313177, \"precision\": 1, \"point\": \"corner\", "
      "\"text\": \"52.6579766021N 1.7160384187E\", \"grid\": \"gb\", \"transform\": \"helmert\"}\n"
      "{\"error\": \"Invalid OS grid letters\", \"status\": \"INVALID_GRID_LETTERS\"}\n"
      "{}\n"  // a blank line: still one JSON value a line
      "{\"error\": \"Bad OS grid reference: the easting and northing must be digits\", "
      "\"status\": \"BAD_GRID_REFERENCE\"}\n");

  const Outcome good =
      RunCli({"--jobs", "3", "--corner", "to-latlong"}, "TG 51409 13177\nSV 0 0\n");
  EXPECT_EQ(good.status, kOk);
  EXPECT_EQ(good.out, "52:39:28.716N 001:42:57.738E\n49:46:00.506N 007:33:25.775W\n");
}

// A directory of its own for a test's files, removed with them.
class TempDirectory {
 public:
  TempDirectory() {
    char pattern[] = "/tmp/gridmere-cli-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDirectory() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, std::string_view text) {
  const File file(std::fopen(path.c_str(), "wb"), &std::fclose);
  std::fwrite(text.data(), 1, text.size(), file.get());
}

std::string ReadFile(const std::string& path) {
  const File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  return file ? ContentsOf(file.get()) : std::string("(none)");
}

// --input and --output name files ("-" standard input and output); the output file is
// put in place only when complete, keeping the mode of the file it replaces.
TEST(CliEndToEnd, ReadsAndWritesNamedFiles) {
  const TempDirectory directory;
  const std::string in = directory / "in.txt";
  const std::string out = directory / "out.txt";
  WriteFile(in, "51.5007 -0.1246\n52.6579766021N 1.7160384187E\n");
  Outcome outcome = RunCli({"to-grid", "--input", in, "--output", out});
  EXPECT_EQ(outcome.status, kOk) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(ReadFile(out), "TQ 30270 79641\nTG 51409 13177\n");

  outcome = RunCli({"to-grid", "-i", "-", "-o", out}, "51.5 -0.1\n");
  EXPECT_EQ(outcome.status, kOk);
  EXPECT_EQ(ReadFile(out), "TQ 31979 79607\n");

  // A run that fails to read leaves the file there as it was, and nothing beside it.
  outcome = RunCli({"to-grid", "-i", directory / "", "-o", out});
  EXPECT_EQ(outcome.status, kFailed);
  EXPECT_NE(outcome.err.find("cannot read"), std::string::npos) << outcome.err;
  outcome = RunCli({"to-grid", "-i", directory / "missing.txt", "-o", out});
  EXPECT_EQ(outcome.status, kFailed);
  EXPECT_EQ(outcome.err,
            "error: cannot read " + (directory / "missing.txt") + ": No such file or directory\n");
  EXPECT_EQ(ReadFile(out), "TQ 31979 79607\n");
  outcome = RunCli({"--csv", "--ref", "nope", "to-latlong", "-o", out}, "ref\nTG 1 2\n");
  EXPECT_EQ(outcome.status, kUsage);
  EXPECT_EQ(ReadFile(out), "TQ 31979 79607\n");
  const auto entries = std::filesystem::directory_iterator(directory / "");
  EXPECT_EQ(std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)), 2);

  // Refused lines still make a whole output; CSV and one position go to files too.
  outcome = RunCli({"to-grid", "-i", in, "-o", "-"}, "");
  EXPECT_EQ(outcome.out, "TQ 30270 79641\nTG 51409 13177\n");
  WriteFile(in, "ref\nTG 51409 13177\nTI\n");
  outcome = RunCli({"--csv", "--ref", "ref", "-i", in, "-o", out, "to-latlong"});
  EXPECT_EQ(outcome.status, kFailed);
  EXPECT_EQ(ReadFile(out),
            "ref,latitude,longitude,easting,northing,error\r\n"
            "TG 51409 13177,52:39:28.716N,001:42:57.738E,651409,313177,\r\n"
            "TI,,,,,Invalid OS grid letters\r\n");
  outcome = RunCli({"to-latlong", "-o", out, "TG 51409 13177"});
  EXPECT_EQ(ReadFile(out), "52:39:28.716N 001:42:57.738E\n");
  outcome = RunCli({"to-latlong", "-o", directory / "none/out.txt", "TG 51409 13177"});
  EXPECT_EQ(outcome.status, kFailed);
  EXPECT_EQ(outcome.err, "error: cannot write " + (directory / "none/out.txt") +
                             ": No such file or directory\n");
}

// The tests named CliPosix hold to what POSIX systems have and Windows has not: file
// modes, FIFOs, links, signals, directories opened as files, and arguments that are
// bytes rather than UTF-16.

TEST(CliPosix, AReplacedFileKeepsItsMode) {
  const TempDirectory directory;
  const std::string out = directory / "out.txt";
  WriteFile(out, "old\n");
  chmod(out.c_str(), 0640);
  const Outcome outcome = RunCli({"to-grid", "-o", out}, "51.5 -0.1\n");
  EXPECT_EQ(outcome.status, kOk);
  EXPECT_EQ(ReadFile(out), "TQ 31979 79607\n");
  struct stat status {};
  stat(out.c_str(), &status);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// -o onto what is no regular file: a FIFO and a device are written through, a link's
// target is replaced and the link kept, a directory is refused; an interrupted run leaves
// no hidden file behind.
TEST(CliPosix, OutputOntoWhatIsNoRegularFile) {
  const TempDirectory directory;
  const std::string target = directory / "target.txt";
  const std::string link = directory / "link.txt";
  WriteFile(target, "old\n");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  Outcome outcome = RunCli({"to-latlong", "-o", link, "TG 51409 13177"});
  EXPECT_EQ(outcome.status, kOk) << outcome.err;
  EXPECT_EQ(ReadFile(target), "52:39:28.716N 001:42:57.738E\n");
  struct stat status {};
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));

  const std::string fifo = directory / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] { read = ReadFile(fifo); });
  outcome = RunCli({"to-latlong", "-o", fifo, "TG 51409 13177"});
  reader.join();
  EXPECT_EQ(outcome.status, kOk) << outcome.err;
  EXPECT_EQ(read, "52:39:28.716N 001:42:57.738E\n");
  ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(RunCli({"to-latlong", "-o", "/dev/null", "TG 51409 13177"}).status, kOk);
  ASSERT_EQ(stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));

  outcome = RunCli({"to-latlong", "-o", directory / "", "TG 51409 13177"});
  EXPECT_EQ(outcome.status, kFailed);
  EXPECT_NE(outcome.err.find("Is a directory"), std::string::npos) << outcome.err;

  // A batch waiting on its input, ended by SIGTERM.
  const std::string input = directory / "input";
  ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
  std::vector<std::string> all{CliPath(), "to-grid", "-i", input, "-o", target};
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  for (std::string& arg : all) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  const int writer = open(input.c_str(), O_WRONLY);  // the run has opened its input
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "52 1\n", 5), 5);
  for (int tries = 0;
       tries < 200 && std::distance(std::filesystem::directory_iterator(directory / ""),
                                    std::filesystem::directory_iterator()) < 5;
       ++tries) {
    usleep(10000);  // until the hidden output file exists
  }
  kill(pid, SIGTERM);
  int ended = 0;
  waitpid(pid, &ended, 0);
  close(writer);
  EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGTERM);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory / "")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fifo", "input", "link.txt", "target.txt"}));
  EXPECT_EQ(ReadFile(target), "52:39:28.716N 001:42:57.738E\n");
}

// Inputs in the shapes spreadsheets and other systems give: decimal commas in a ';'
// file (read and written with --decimal-comma, a hint without it), rows short of their
// trailing empty fields, and UTF-16, which is named rather than read as NUL bytes.
TEST(CliEndToEnd, CsvAsSpreadsheetsWriteIt) {
  const std::string input = "name;lat;lon;note\nA;51,5007;-0,1246;x\nB;51,5007\nC;51,5;-0,1\n";
  Outcome outcome =
      RunCli({"--csv", "--delimiter", ";", "--lat", "lat", "--lon", "lon", "to-grid"}, input);
  EXPECT_EQ(outcome.status, kFailed);
  EXPECT_EQ(outcome.out,
            "name;lat;lon;note;grid_ref;easting;northing;error\r\n"
            "A;51,5007;-0,1246;x;;;;Invalid latitude entered: the text holds more than one angle "
            "(numbers with a decimal comma? use --decimal-comma)\r\n"
            "B;51,5007;;;;;;row has 2 fields, the header 4\r\n"
            "C;51,5;-0,1;;;;;Invalid latitude entered: the text holds more than one angle "
            "(numbers with a decimal comma? use --decimal-comma)\r\n");
  outcome = RunCli(
      {"--csv", "--delimiter", ";", "--decimal-comma", "--lat", "lat", "--lon", "lon", "to-grid"},
      input);
  EXPECT_EQ(outcome.out,
            "name;lat;lon;note;grid_ref;easting;northing;error\r\n"
            "A;51,5007;-0,1246;x;TQ 30270 79641;530269,901555183;179640,7174136261;\r\n"
            "B;51,5007;;;;;;row has 2 fields, the header 4\r\n"
            "C;51,5;-0,1;;TQ 31979 79607;531979,2918707425;179606,90853653548;\r\n");
  outcome = RunCli({"--csv", "--delimiter", ";", "--decimal-comma", "--easting", "e", "--northing",
                    "n", "--format", "dec", "to-latlong"},
                   "e;n\n651409,5;313177,25\n");
  EXPECT_EQ(outcome.out,
            "e;n;latitude;longitude;easting;northing;error\r\n"
            "651409,5;313177,25;52,6579786132N;1,7160459855E;651409,5;313177,25;\r\n");
  EXPECT_EQ(RunCli({"--csv", "--decimal-comma", "--lat", "a", "--lon", "b", "to-grid"}).err,
            "error: --decimal-comma needs --delimiter ; | or tab, as the comma is the "
            "decimals'\nTry 'gridmere-cli --help'\n");

  // UTF-16 of either order, with or without its byte-order mark.
  for (const std::string& utf16 :
       {std::string("\xFF\xFET\0G\0\n\0", 8), std::string("T\0G\0 \0\x35\0", 8),
        std::string("\0r\0e\0f\0\n", 8)}) {
    outcome = RunCli({"to-latlong"}, utf16);
    EXPECT_EQ(outcome.status, kFailed);
    EXPECT_EQ(outcome.err, "error: the input is UTF-16: convert it to UTF-8\n");
    outcome = RunCli({"--csv", "--ref", "ref", "to-latlong"}, utf16);
    EXPECT_EQ(outcome.status, kFailed);
    EXPECT_EQ(outcome.err, "error: the input is UTF-16: convert it to UTF-8\n");
  }
}

TEST(CliEndToEnd, JobsKeepTheOrderOfALargeBatch) {
  std::string input;
  for (int i = 0; i < 40000; ++i) {
    input += 'T';
    input += "FGLMQRV"[i % 7];
    input += ' ';
    input += std::to_string(10000 + i);
    input += ' ';
    input += std::to_string(90000 - i);
    input += i % 101 == 0 ? "x\n" : "\n";
  }
  const Outcome one = RunCli({"to-latlong"}, input);
  const Outcome many = RunCli({"to-latlong", "--jobs", "8"}, input);
  EXPECT_EQ(one.status, kFailed);
  EXPECT_EQ(many.status, kFailed);
  EXPECT_EQ(many.out, one.out);
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 40000);
}

TEST(CliEndToEnd, HostileTextIsRefusedLineByLineAndGoodLinesSurvive) {
  std::string input =
      "\xEF\xBB\xBF"
      "52.5N 1E\r\n";                                              // a byte-order mark
  input += std::string(std::size_t{4} * 1024 * 1024, '7') + "\n";  // megabytes on one line
  input += std::string("52.5N\0 1E\n", 10);                        // a NUL byte
  input += "52.5\xff 1E\n";                                        // invalid UTF-8
  input += "\xfe\xff\n";
  input += std::string(4088, ' ') + "52.5N 1E\r\n";  // the longest line kept, and a CR
  input += "52.5N 1E";                               // no final newline
  for (const char* jobs : {"1", "4"}) {
    const Outcome outcome = RunCli({"--jobs", jobs, "to-grid"}, input);
    EXPECT_EQ(outcome.status, kFailed);
    EXPECT_EQ(outcome.out,
              "TM 03728 93352\n"
              "error: Input line longer than 4096 bytes\n"
              "error: Input line holds a NUL byte\n"
              "error: Input line is not valid UTF-8\n"
              "error: Input line is not valid UTF-8\n"
              "TM 03728 93352\n"
              "TM 03728 93352\n")
        << jobs;
  }
}

TEST(CliPosix, AnArgumentThatIsNotUtf8IsRefused) {
  const Outcome argument = RunCli({"to-latlong", "T\xc0G 1 1"});
  EXPECT_EQ(argument.status, kFailed);
  EXPECT_EQ(argument.err, "error: Input line is not valid UTF-8\n");
}

TEST(CliPosix, ADirectoryAsInputIsReported) {
  const int directory = open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  const File out = TempFileHolding("");
  const File err = TempFileHolding("");
  const int status = Spawn({"to-grid"}, directory, fileno(out.get()), fileno(err.get()));
  close(directory);
  EXPECT_EQ(status, kFailed);
  EXPECT_EQ(ContentsOf(out.get()), "");
  EXPECT_EQ(ContentsOf(err.get()), "error: cannot read standard input: Is a directory\n");
}

TEST(CliEndToEnd, AClosedOutputEndsTheRunQuietly) {
  std::string input;
  for (int i = 0; i < 200000; ++i) {
    input += "TG 51409 13177\n";
  }
  for (const char* jobs : {"1", "4"}) {
    const File in = TempFileHolding(input);
    const File err = TempFileHolding("");
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // As `| head -1`: the reader takes one line and goes away.
    pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
      close(pipeEnds[1]);
      char c = 0;
      while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
      }
      _exit(0);
    }
    close(pipeEnds[0]);
    const int status =
        Spawn({"to-latlong", "--jobs", jobs}, fileno(in.get()), pipeEnds[1], fileno(err.get()));
    close(pipeEnds[1]);
    waitpid(reader, nullptr, 0);
    EXPECT_EQ(status, kFailed) << jobs;  // not killed by SIGPIPE
    EXPECT_EQ(ContentsOf(err.get()), "") << jobs;
  }
}

}  // namespace

namespace {

struct CsvCase {
  std::vector<std::string> args;
  std::string input;
  int status;
  std::string out;
};

TEST(CliEndToEnd, CsvRowsComeOutWholeFollowedByTheNewColumns) {
  const CsvCase cases[] = {
      // Quoted fields with commas, doubled quotes and line breaks; CRLF and LF rows; a
      // missing final line break; spaces kept; a bad row among good ones.
      {{"--csv", "--lat", "lat", "--lon", "lon", "to-grid"},
       "name,lat,lon\r\n"
       "\"Trig, \"\"Norfolk\"\"\",52.6579766021N,1.7160384187E\r\n"
       "\"two\nlines\",51.5007,-0.1246\n"
       "bad,95N,1E\n"
       " spaced ,51.5007,-0.1246",
       kFailed,
       "name,lat,lon,grid_ref,easting,northing,error\r\n"
       "\"Trig, \"\"Norfolk\"\"\",52.6579766021N,1.7160384187E,TG 51409 13177,651408.9969981416,"
       "313176.999922614,\r\n"
       "\"two\nlines\",51.5007,-0.1246,TQ 30270 79641,530269.901555183,179640.7174136261,\r\n"
       "bad,95N,1E,,,,Invalid latitude entered: degrees must be 90 or less\r\n"
       "\" spaced \",51.5007,-0.1246,TQ 30270 79641,530269.901555183,179640.7174136261,\r\n"},
      // Columns by number, a short reference, a position in one quoted field.
      {{"--csv", "--lat", "2", "--lon", "3", "--digits", "6", "to-grid"},
       "id,a,b\n1,\"51°30′02.52″N\",0°07′28.56″W\n",
       kOk,
       "id,a,b,grid_ref,easting,northing,error\r\n"
       "1,51°30′02.52″N,0°07′28.56″W,TQ 302 796,530269.901555183,179640.7174136261,\r\n"},
      // References in one column or two, each refusal with its detail; a row too short.
      {{"--csv", "--ref", "ref", "--format", "dec", "to-latlong"},
       "ref,note\nTG 51409 13177,x\n\"SU 12345 6789\",y\nZZ 0 0,z\ntq 302,w\n",
       kFailed,
       "ref,note,latitude,longitude,easting,northing,error\r\n"
       "TG 51409 13177,x,52.6579766021N,1.7160384187E,651409,313177,\r\n"
       "SU 12345 6789,y,,,,,Bad OS grid reference: the easting and northing need the same "
       "number of digits\r\n"
       "ZZ 0 0,z,,,,,Bad OS grid reference: the square lies outside the National Grid\r\n"
       "tq 302,w,,,,,Bad OS grid reference: a single run of digits needs an even number of "
       "them\r\n"},
      {{"--csv", "--easting", "e", "--northing", "n", "to-latlong"},
       "e,n\n651409,313177\n651409\n",
       kFailed,
       "e,n,latitude,longitude,easting,northing,error\r\n"
       "651409,313177,52:39:28.716N,001:42:57.738E,651409,313177,\r\n"
       "651409,,,,,,\"row has 1 field, the header 2\"\r\n"},
      // Ragged rows: the new columns stay under their names, a short row padded, a long
      // one's extra fields after them; neither is converted.
      {{"--csv", "--lat", "lat", "--lon", "lon", "to-grid"},
       "name,lat,lon\nA,51.5007,-0.1246\nB,51.6\nC,51.7,-0.1,extra\n\"D, the 4th\",51.5,-0.1,x,y\n",
       kFailed,
       "name,lat,lon,grid_ref,easting,northing,error\r\n"
       "A,51.5007,-0.1246,TQ 30270 79641,530269.901555183,179640.7174136261,\r\n"
       "B,51.6,,,,,\"row has 2 fields, the header 3\"\r\n"
       "C,51.7,-0.1,,,,\"row has 4 fields, the header 3\",extra\r\n"
       "\"D, the 4th\",51.5,-0.1,,,,\"row has 5 fields, the header 3\",x,y\r\n"},
      // Read as a spreadsheet reads it: a quote inside an unquoted field, or after a
      // space, is a character of the field; text after a closing quote joins it.
      {{"--csv", "--ref", "ref", "to-latlong"},
       "note,ref\nPole 6\" dia,TG 51409 13177\n \"x\",TG 51409 13177\n\"a\"b,TG 51409 13177\n",
       kOk,
       "note,ref,latitude,longitude,easting,northing,error\r\n"
       "\"Pole 6\"\" dia\",TG 51409 13177,52:39:28.716N,001:42:57.738E,651409,313177,\r\n"
       "\" \"\"x\"\"\",TG 51409 13177,52:39:28.716N,001:42:57.738E,651409,313177,\r\n"
       "ab,TG 51409 13177,52:39:28.716N,001:42:57.738E,651409,313177,\r\n"},
      // Another delimiter, header names in any case and spacing, a byte-order mark kept,
      // the longitude first and signed degrees.
      {{"--csv", "--delimiter", ";", "--ref", "Ref", "--order", "lonlat", "--format", "signed",
        "to-latlong"},
       "\xEF\xBB\xBFid; REF ;note\n1;TQ 30270 79641;a,b\n",
       kOk,
       "\xEF\xBB\xBFid;\" REF \";note;longitude;latitude;easting;northing;error\r\n"
       "1;TQ 30270 79641;a,b;-0.1245985157;51.5007025189;530270;179641;\r\n"},
      {{"--csv", "--delimiter", "tab", "--lat", "LAT", "--lon", "Lon", "to-grid"},
       "lat\tlon\n51.5007\t\u22120.1246\n",
       kOk,
       "lat\tlon\tgrid_ref\teasting\tnorthing\terror\r\n"
       "51.5007\t\u22120.1246\tTQ 30270 79641\t530269.901555183\t179640.7174136261\t\r\n"},
      // Each column is read as one value of its own: nothing is joined or swapped
      // across two columns.
      {{"--csv", "--lat", "lat", "--lon", "lon", "to-grid"},
       "lat,lon\n,51.5 -0.1\n1.5W,52.5N\n51.5,\n51.5 -0.1,1E\n",
       kFailed,
       "lat,lon,grid_ref,easting,northing,error\r\n"
       ",51.5 -0.1,,,,Latitude missing\r\n"
       "1.5W,52.5N,,,,Latitude direction must be 'N' or 'S'\r\n"
       "51.5,,,,,Longitude missing\r\n"
       "51.5 -0.1,1E,,,,Invalid latitude entered: the text holds more than one angle\r\n"},
      {{"--csv", "--easting", "e", "--northing", "n", "to-latlong"},
       "e,n\n651409 313177,\n,313177\n800000,1\n",
       kFailed,
       "e,n,latitude,longitude,easting,northing,error\r\n"
       "651409 313177,,,,,,Bad OS grid reference: an easting or a northing is one number in "
       "metres\r\n"
       ",313177,,,,,Easting missing\r\n"
       "800000,1,,,,,Position outside OS grid range\r\n"},
      // A header only, and nothing at all.
      {{"--csv", "--ref", "1", "to-latlong"},
       "ref\n",
       kOk,
       "ref,latitude,longitude,easting,northing,error\r\n"},
      {{"--csv", "--ref", "1", "to-latlong"}, "", kOk, ""},
      // Only a quoted field open at the end ends the input: its row comes out with the
      // message, after every row before it.
      {{"--csv", "--ref", "1", "to-latlong"},
       "ref\nTG 51409 13177\n\"TG 1 2\nTG 1 2\n",
       kFailed,
       "ref,latitude,longitude,easting,northing,error\r\n"
       "TG 51409 13177,52:39:28.716N,001:42:57.738E,651409,313177,\r\n"
       "\"TG 1 2\nTG 1 2\n\",,,,,the CSV input ends inside a quoted field\r\n"},
      // Usage: columns missing, unknown, past the header or named twice in it, a
      // position given, JSON asked for.
      {{"--csv", "--ref", "nope", "to-latlong"}, "ref\nTG 1 2\n", kUsage, ""},
      {{"--csv", "--ref", "2", "to-latlong"}, "ref\nTG 1 2\n", kUsage, ""},
      {{"--csv", "--lat", "lat", "--lon", "lon", "to-grid"}, "lat,lon,Lat\n", kUsage, ""},
      {{"--csv", "--lat", "lat", "--lon", "LAT", "to-grid"}, "lat,lon\n", kUsage, ""},
      {{"--csv", "to-latlong"}, "ref\n", kUsage, ""},
      {{"--csv", "--lat", "1", "to-grid"}, "a,b\n", kUsage, ""},
      {{"--csv", "--lat", "1", "--lon", "2", "to-grid", "51.5", "-0.1"}, "a,b\n", kUsage, ""},
      {{"--csv", "--json", "--ref", "1", "to-latlong"}, "ref\n", kUsage, ""},
      {{"--ref", "1", "to-latlong"}, "ref\n", kUsage, ""},
  };
  for (const CsvCase& c : cases) {
    const Outcome outcome = RunCli(c.args, c.input);
    const std::string shown = ::testing::PrintToString(c.args) + " " + c.input;
    EXPECT_EQ(outcome.status, c.status) << shown << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << shown;
    if (c.status != kUsage) {
      const bool open = c.out.find("inside a quoted field") != std::string::npos;
      EXPECT_EQ(outcome.err, open ? "error: the CSV input ends inside a quoted field\n" : "")
          << shown;
    }
  }
  // What the usage errors say.
  const struct {
    std::vector<std::string> args;
    const char* input;
    const char* err;
  } usage[] = {
      {{"--csv", "--ref", "2", "to-latlong"},
       "ref\n",
       "error: no column 2: the CSV header has 1 column\n"},
      {{"--csv", "--lat", "lat", "--lon", "lon", "to-grid"},
       "lat,lon, LAT\n",
       "error: the CSV header has 'lat' twice, in columns 1 and 3\n"},
      {{"--csv", "--lat", "lat", "--lon", "LAT", "to-grid"},
       "lat,lon\n",
       "error: --lat and --lon name the same column\n"},
  };
  for (const auto& c : usage) {
    EXPECT_EQ(RunCli(c.args, c.input).err, c.err);
  }
}

TEST(CliEndToEnd, CsvJobsKeepTheOrderOfALargeFile) {
  std::string input = "id,ref\r\n";
  for (int i = 0; i < 30000; ++i) {
    input += std::to_string(i) + ",\"T" + "FGLMQRV"[i % 7] + " " + std::to_string(10000 + i) + " " +
             std::to_string(90000 - i) + (i % 101 == 0 ? "x" : "") + "\"\r\n";
  }
  const Outcome one = RunCli({"--csv", "--ref", "ref", "to-latlong"}, input);
  const Outcome many = RunCli({"--csv", "--ref", "ref", "--jobs", "8", "to-latlong"}, input);
  EXPECT_EQ(one.status, kFailed);
  EXPECT_EQ(many.status, kFailed);
  EXPECT_EQ(many.out, one.out);
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 30001);
  const Outcome huge =
      RunCli({"--csv", "--ref", "1", "to-latlong"},
             "ref\n\"" + std::string(std::size_t{1} << 20, 'T') + "\"\nTG 51409 13177\n");
  EXPECT_EQ(huge.status, kFailed);
  EXPECT_EQ(huge.out,
            "ref,latitude,longitude,easting,northing,error\r\n"
            ",,,,,a CSV row is longer than 65536 bytes\r\n"
            "TG 51409 13177,52:39:28.716N,001:42:57.738E,651409,313177,\r\n");
  EXPECT_EQ(huge.err, "");
}

// Plain rows and every other shape mixed, in a file of many read buffers, so that the
// buffer ends fall in every shape; the rows come out as read, whatever their shape.
TEST(CliEndToEnd, CsvRowsOfEveryShapeComeOutAsRead) {
  const std::string ref = "TG 51409 13177";
  const std::string converted = ",52:39:28.716N,001:42:57.738E,651409,313177,\r\n";
  struct Shape {
    std::string in;      // the line, after the id when a row comes out
    std::string out;     // the row written, after the id
    bool blank = false;  // blank lines, written as blank lines, with no id
  };
  const std::string longField(5000, 'x');  // longer than a parser slice
  const Shape shapes[] = {
      {",note," + ref + "\n", ",note," + ref + converted},
      {",," + ref + "\r\n", ",," + ref + converted},
      {",\"three\nlines, a plain one\nbetween\"," + ref + "\n",
       ",\"three\nlines, a plain one\nbetween\"," + ref + converted},
      {"\r\n\n\n", "\r\n\r\n\r\n", true},
      {",\"say \"\"hi\"\"\",\"" + ref + "\"\r\n", ",\"say \"\"hi\"\"\"," + ref + converted},
      {", spaced ," + ref + "\n", ",\" spaced \"," + ref + converted},
      {"\n", ",,,,,,,\"row has 1 field, the header 3\"\r\n"},
      {"," + longField + "," + ref + "\n", "," + longField + "," + ref + converted},
      {",\"\r\n\"," + ref + "\r\n", ",\"\r\n\"," + ref + converted},
  };
  std::string input = "\xEF\xBB\xBFid,note,ref\n";
  std::string expected = "\xEF\xBB\xBFid,note,ref,latitude,longitude,easting,northing,error\r\n";
  std::size_t failed = 0;
  for (int i = 0; input.size() < 400000; ++i) {
    const Shape& shape = shapes[static_cast<std::size_t>(i * 7 + i / 9) % std::size(shapes)];
    const std::string id = std::to_string(i);
    input += shape.blank ? shape.in : id + shape.in;
    expected += shape.blank ? shape.out : id + shape.out;
    failed += shape.out.find(",\"row has") != std::string::npos ? 1U : 0U;
  }
  input += "last,," + ref;
  expected += "last,," + ref + converted;
  const Outcome outcome = RunCli({"--csv", "--ref", "ref", "to-latlong"}, input);
  EXPECT_EQ(outcome.status, failed > 0 ? kFailed : kOk) << outcome.err;
  EXPECT_EQ(outcome.out, expected);

  // A row of as many bytes as are kept (its fields and its comma) comes out; one of a
  // byte more, or of commas alone, comes out with the fields that ended within the
  // limit and its message, and reading goes on after it; a quoted field that never
  // closes is read again as the lines after its first.
  const std::string kept(65536 - 1 - ref.size(), 'k');
  const Outcome limit = RunCli({"--csv", "--ref", "ref", "to-latlong"},
                               "id,ref\n" + kept + "," + ref + "\n\"" + kept + "\",\"" + ref +
                                   "\"\nk" + kept + "," + ref + "\n1," + ref + "\n");
  const std::string tooLong = ",,,,,,a CSV row is longer than 65536 bytes\r\n";
  EXPECT_EQ(limit.status, kFailed);
  EXPECT_EQ(limit.out, "id,ref,latitude,longitude,easting,northing,error\r\n" + kept + "," + ref +
                           converted + kept + "," + ref + converted + "k" + kept + tooLong + "1," +
                           ref + converted);
  EXPECT_EQ(limit.err, "");
  std::string unclosed =
      "id,ref\n" + std::string(std::size_t{1} << 20, ',') + "\n2,\"" + ref + "\n";
  for (int i = 3; i < 7000; ++i) {
    unclosed += std::to_string(i) + "," + ref + "\n";
  }
  const Outcome skipped = RunCli({"--csv", "--ref", "ref", "to-latlong"}, unclosed);
  EXPECT_EQ(skipped.status, kFailed);
  // The row of commas keeps the empty fields it read within the limit, after the new
  // columns; the unclosed row keeps its id.
  const std::string header = "id,ref,latitude,longitude,easting,northing,error\r\n";
  const std::size_t end = skipped.out.find("\r\n", header.size());
  ASSERT_NE(end, std::string::npos);
  const std::string commas = skipped.out.substr(header.size(), end + 2 - header.size());
  EXPECT_EQ(commas.substr(0, tooLong.size() - 2), tooLong.substr(0, tooLong.size() - 2));
  EXPECT_EQ(commas.find_first_not_of(',', tooLong.size() - 2), commas.size() - 2);
  const std::string resumed = "2" + tooLong + "3," + ref + converted + "4," + ref + converted;
  EXPECT_EQ(skipped.out.substr(end + 2, resumed.size()), resumed);
  EXPECT_NE(skipped.out.find("\r\n6999," + ref + converted), std::string::npos);

  // A quoted field of many lines in a too-long row: the row is read to its end, and
  // the rows after it are the file's, none made of its lines.
  const Outcome multiline = RunCli(
      {"--csv", "--lat", "lat", "--lon", "lon", "to-grid"},
      "id,note,lat,lon\n3,\"" + std::string(70000, 'z') + "\nnext\",51.5,-0.1\n4,b,51.5,-0.1\n");
  EXPECT_EQ(multiline.out,
            "id,note,lat,lon,grid_ref,easting,northing,error\r\n"
            "3,,,,,,,a CSV row is longer than 65536 bytes\r\n"
            "4,b,51.5,-0.1,TQ 31979 79607,531979.2918707425,179606.90853653548,\r\n");
}

}  // namespace
