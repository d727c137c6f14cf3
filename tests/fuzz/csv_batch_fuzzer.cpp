// SPDX-License-Identifier: MIT
// Fuzzes the CSV mode: any bytes as a CSV file through the reader, the conversions and
// the writer, in both directions. It never crashes, hangs or leaks; what it writes is
// strict CSV again (libcsv in strict mode reads it); and no row is lost, split,
// merged or changed: each row written holds, at its place, the fields of the row a
// plain lenient reading finds there (below), padded to the header's width, then the
// new columns, then the fields beyond the header's. The tool's one-go split of plain
// lines changes nothing.
#include <csv.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv_batch.h"
#include "cli/stream_io.h"
#include "fuzz_support.h"

namespace gridmere {
namespace {

using fuzz::Check;
using Rows = std::vector<std::vector<std::string>>;

// The rows of text as spreadsheets read them, one character at a time: a field that
// starts with a quote runs to a quote not doubled (then on to the next comma or line
// break, any text after it kept), any other field to the next comma or line break;
// CR, LF and CRLF end rows, and empty lines are none. Sets open when the text ends
// inside quotes.
Rows ReadLeniently(std::string_view text, bool& open) {
  Rows rows;
  std::vector<std::string> row;
  std::string field;
  std::size_t i = 0;
  open = false;
  const auto atBreak = [&] { return i < text.size() && (text[i] == '\r' || text[i] == '\n'); };
  while (i < text.size()) {
    if (row.empty() && field.empty() && atBreak()) {
      ++i;  // an empty line, or the LF of a CRLF
      continue;
    }
    if (text[i] == '"') {
      for (++i;; ++i) {
        if (i == text.size()) {
          open = true;
          break;
        }
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field.push_back('"');
            ++i;
            continue;
          }
          ++i;
          break;
        }
        field.push_back(text[i]);
      }
    }
    while (i < text.size() && text[i] != ',' && !atBreak()) {
      field.push_back(text[i++]);
    }
    row.push_back(std::move(field));
    field.clear();
    if (i < text.size() && text[i] == ',') {
      ++i;
      if (i == text.size()) {
        row.emplace_back();  // a comma that ends the text ends a field too
      }
      continue;
    }
    rows.push_back(std::move(row));
    row.clear();
    if (i < text.size()) {
      ++i;  // the line break
    }
  }
  if (!row.empty()) {
    rows.push_back(std::move(row));
  }
  return rows;
}

// The rows libcsv reads from text in strict mode, and whether it reads all of it.
Rows ReadStrictly(std::string_view text, bool& wellFormed) {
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
  // An input that starts as UTF-16 does (or with its byte-order mark, which no UTF-8
  // holds) is refused whole.
  if (LooksLikeUtf16(input)) {
    Check(outcome.fault == kUtf16Input && written.empty(), "UTF-16 is refused, not read");
    return;
  }
  bool open = false;
  bool writtenWell = false;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const bool mark = input.starts_with(kByteOrderMark);
  const Rows read = ReadLeniently(mark ? input.substr(3) : input, open);
  Check(!mark || written.empty() || std::string_view(written).starts_with(kByteOrderMark),
        "a byte-order mark in is a byte-order mark out");
  const Rows back = ReadStrictly(
      mark ? std::string_view(written).substr(written.empty() ? 0 : 3) : std::string_view(written),
      writtenWell);
  Check(writtenWell, "what is written is well-formed CSV");
  Check(outcome.fault.empty() != open, "only a quoted field open at the end is a fault");
  if (read.size() <= 1 && open) {
    Check(back.empty(), "a header never closed is no header");
    return;
  }
  Check(back.size() == read.size(), "every row read is written, and no other");
  if (read.empty()) {
    return;
  }
  const std::size_t width = read[0].size();
  const std::size_t added = direction == Direction::ToGridRef ? 4 : 5;
  for (std::size_t i = 0; i < back.size(); ++i) {
    const std::vector<std::string>& in = read[i];
    const std::vector<std::string>& out = back[i];
    const std::size_t extra = in.size() > width ? in.size() - width : 0;
    Check(out.size() == width + added + extra, "a row comes out as wide as the header, and more");
    for (std::size_t j = 0; j < width + extra; ++j) {
      const std::string& field = out[j < width ? j : j + added];
      Check(field == (j < in.size() ? in[j] : std::string()), "a row comes out whole, in place");
    }
    // A row short of trailing fields only that reaches the columns read is read padded.
    const std::size_t reach = direction == Direction::ToGridRef ? 2 : 1;
    const bool padded = in.size() < width && in.size() >= reach;
    const bool ragged = i > 0 && in.size() != width && !padded && !(open && i + 1 == read.size());
    Check(!ragged || out[width + added - 1].starts_with("row has "), "a ragged row says so");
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
