// Fuzzes the CSV mode: any bytes as a CSV file through the reader, the conversions and
// the writer, in both directions. It never crashes, hangs or leaks; what it writes is
// CSV again, and each row written holds the fields of the row read at its place,
// followed by the new columns, so that no row is lost, split, merged or changed; and
// the tool's own reader reads the rows, and refuses the inputs, that libcsv reads and
// refuses in strict mode, with and without its one-go split of plain lines.
#include <csv.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv_batch.h"
#include "fuzz_support.h"

namespace gridmere {
namespace {

using fuzz::Check;
using Rows = std::vector<std::vector<std::string>>;

// The rows libcsv reads from text, as many as it reads before a fault.
Rows ReadRows(std::string_view text, bool& wellFormed) {
  struct Reader {
    Rows rows;
    std::vector<std::string> row;
  } reader;
  csv_parser parser{};
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_space_func(&parser, [](unsigned char) { return 0; });
  const auto onField = [](void* data, std::size_t size, void* self) {
    static_cast<Reader*>(self)->row.emplace_back(static_cast<const char*>(data), size);
  };
  const auto onRow = [](int, void* self) {
    auto& r = *static_cast<Reader*>(self);
    r.rows.push_back(std::move(r.row));
    r.row.clear();
  };
  wellFormed =
      csv_parse(&parser, text.data(), text.size(), onField, onRow, &reader) == text.size() &&
      csv_fini(&parser, onField, onRow, &reader) == 0;
  csv_free(&parser);
  return reader.rows;
}

int FileHolding(std::string_view bytes) {
  const int fd = memfd_create("csv", 0);
  Check(fd >= 0, "a memory file opens");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    Check(count > 0, "the memory file takes the input");
    done += static_cast<std::size_t>(count);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string ContentsOf(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  ssize_t count = 0;
  while ((count = read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

void CheckRun(std::string_view input, Direction direction) {
  ConversionSettings settings;
  settings.direction = direction;
  CsvColumns columns;
  if (direction == Direction::ToGridRef) {
    columns.latitude = "1";
    columns.longitude = "2";
  } else {
    columns.reference = "1";
  }
  const auto run = [&](CsvParsing parsing, std::string& written) {
    const int in = FileHolding(input);
    const int out = memfd_create("out", 0);
    const CsvOutcome outcome = RunCsv(in, out, settings, columns, 1, parsing);
    written = ContentsOf(out);
    close(in);
    close(out);
    return outcome;
  };
  std::string written;
  std::string byStateMachine;
  const CsvOutcome outcome = run(CsvParsing::SplitPlainRows, written);
  const CsvOutcome machineOutcome = run(CsvParsing::StateMachineOnly, byStateMachine);
  Check(written == byStateMachine && outcome.fault == machineOutcome.fault &&
            outcome.batch.failedLines == machineOutcome.batch.failedLines,
        "plain rows split in one go come out as the state machine reads them");
  if (outcome.usageFault) {
    return;
  }
  bool readWell = false;
  bool writtenWell = false;
  const Rows read = ReadRows(input.starts_with("\xEF\xBB\xBF") ? input.substr(3) : input, readWell);
  const Rows back = ReadRows(written, writtenWell);
  Check(writtenWell, "what is written is well-formed CSV");
  Check(back.size() <= read.size(), "no row is written that was not read");
  const bool tooLong = outcome.fault.starts_with("a CSV row is longer");
  Check(tooLong || outcome.fault.empty() == readWell, "the reader refuses what libcsv refuses");
  Check(tooLong || back.size() == read.size(),
        "every row libcsv reads is written, up to a fault where libcsv's is");
  const std::size_t added = direction == Direction::ToGridRef ? 4 : 5;
  for (std::size_t i = 0; i < back.size(); ++i) {
    Check(back[i].size() == read[i].size() + added, "a row comes out with the new columns");
    for (std::size_t j = 0; j < read[i].size(); ++j) {
      Check(back[i][j] == read[i][j], "a row comes out whole");
    }
  }
}

}  // namespace
}  // namespace gridmere

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gridmere;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckRun(input, Direction::ToGridRef);
  CheckRun(input, Direction::ToLatLong);
  return 0;
}
