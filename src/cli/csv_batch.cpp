#include "cli/csv_batch.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "cli/output_format.h"
#include "cli/stream_io.h"

namespace gridmere {

namespace {

constexpr std::size_t kNoColumn = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kReadSize = 64 * std::size_t{1024};
// Bytes handed to the parser at a time, so that a row growing past its limit is
// caught within this much of it.
constexpr std::size_t kParseSlice = 4096;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Whether field begins or ends with a space, which a field written unquoted would lose
// to many readers.
bool HasEdgeSpace(std::string_view field) {
  return !field.empty() && (field.front() == ' ' || field.back() == ' ');
}

// Where the reader stands in the RFC 4180 grammar.
enum class CsvState {
  RowNotBegun,         // at the start of a row: line breaks here are skipped
  FieldNotBegun,       // after a comma
  InField,             // inside an unquoted field
  InQuotedField,       // inside a quoted field
  QuoteInQuotedField,  // after a quote inside a quoted field: its end, or half of ""
};

// The rows of a file descriptor as chunks of records, read by the RFC 4180 state
// machine below, strictly: a quote inside an unquoted field, or anything but a comma or
// a line break after a closing quote, is a fault, and so is a quoted field still open
// at the end. Spaces belong to their field; empty lines are skipped; a CR, an LF or a
// CRLF ends a row. A line that starts a row and holds no quote and no CR but the one
// before its LF is split at its commas in one go, as the state machine would split it.
class CsvSource {
 public:
  CsvSource(int fd, CsvParsing parsing)
      : fd_(fd), splitPlainRows_(parsing == CsvParsing::SplitPlainRows), buffer_(kReadSize) {}

  CsvSource(const CsvSource&) = delete;
  CsvSource& operator=(const CsvSource&) = delete;

  // Fills chunk with the rows at hand, waiting only for the first. False when the
  // input has ended with no row left.
  bool Fill(Chunk& chunk) {
    chunk.Clear();
    target_ = &chunk;
    while (!chunk.Full() && !finished_) {
      if (begin_ < end_) {
        Parse();
      } else if (ended_) {
        Finish();
      } else if (chunk.records.empty() || Readable()) {
        Read();
      } else {
        break;
      }
    }
    target_ = nullptr;
    return !chunk.records.empty();
  }

  bool Ready() const { return begin_ < end_ || finished_ || ended_ || Readable(); }

  int error() const { return error_; }
  const std::string& fault() const { return fault_; }

 private:
  bool Readable() const {
    pollfd input{fd_, POLLIN, 0};
    return poll(&input, 1, 0) != 0;
  }

  void Read() {
    begin_ = end_ = 0;
    std::size_t count = 0;
    if (!ReadSome(fd_, buffer_.data(), buffer_.size(), count, error_) || count == 0) {
      ended_ = true;
      return;
    }
    end_ = count;
    if (firstRead_ && std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark)) {
      begin_ = kByteOrderMark.size();
    }
    firstRead_ = false;
  }

  // The bytes of the row in progress: its fields and the comma after each field ended,
  // so that a row of commas alone is bounded as well.
  std::size_t PendingBytes() const { return rowText_.size() + rowFields_.size(); }

  // The rest of the line at begin_, or of it as much as a slice holds. A slice never
  // takes the row in progress more than one byte past its limit, so that a longer row
  // is caught at that byte wherever the slices fall.
  void Parse() {
    const std::size_t size =
        std::min({kParseSlice, end_ - begin_, kMaxCsvRowBytes + 1 - PendingBytes()});
    const char* const start = buffer_.data() + begin_;
    const void* const lineFeed = std::memchr(start, '\n', size);
    const std::size_t length =
        lineFeed == nullptr
            ? size
            : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start) + 1;
    begin_ += length;
    if (lineFeed != nullptr && SplitPlainRow(std::string_view(start, length - 1))) {
      offset_ += length;
      return;
    }
    const std::size_t parsed = ParseBytes(std::string_view(start, length));
    offset_ += parsed;
    if (parsed != length) {
      Fail(std::string("the CSV input is not well-formed near byte ") + std::to_string(offset_));
    } else if (PendingBytes() > kMaxCsvRowBytes) {
      Fail("a CSV row is longer than " + std::to_string(kMaxCsvRowBytes) + " bytes");
    }
  }

  // Runs the state machine over bytes; returns how many it took, fewer than all of them
  // at a fault (the byte at fault not taken).
  std::size_t ParseBytes(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      const bool lineBreak = c == '\r' || c == '\n';
      switch (state_) {
        case CsvState::RowNotBegun:
        case CsvState::FieldNotBegun:
          if (c == ',') {
            EndField();
          } else if (lineBreak) {
            if (state_ == CsvState::FieldNotBegun) {
              EndField();
              EndRow();
            }
          } else if (c == '"') {
            state_ = CsvState::InQuotedField;
          } else {
            state_ = CsvState::InField;
            rowText_.push_back(c);
          }
          break;
        case CsvState::InField:
          if (c == '"') {
            return i;
          }
          if (c == ',') {
            EndField();
          } else if (lineBreak) {
            EndField();
            EndRow();
          } else {
            rowText_.push_back(c);
          }
          break;
        case CsvState::InQuotedField:
          if (c == '"') {
            state_ = CsvState::QuoteInQuotedField;
          } else {
            rowText_.push_back(c);
          }
          break;
        case CsvState::QuoteInQuotedField:
          if (c == '"') {  // a doubled quote stands for one
            rowText_.push_back(c);
            state_ = CsvState::InQuotedField;
          } else if (c == ',') {
            EndField();
          } else if (lineBreak) {
            EndField();
            EndRow();
          } else {
            return i;
          }
          break;
      }
    }
    return bytes.size();
  }

  // Takes line (without its LF) as a row split at its commas, which is how the state
  // machine reads it when a row starts there and it is not empty and holds no quote and
  // no CR but a last one; false, taking nothing, for any other line. The row keeps the
  // line as read, its commas included.
  bool SplitPlainRow(std::string_view line) {
    if (!splitPlainRows_ || state_ != CsvState::RowNotBegun) {
      return false;
    }
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    if (line.empty() || line.find('"') != std::string_view::npos ||
        line.find('\r') != std::string_view::npos) {
      return false;
    }
    Chunk& chunk = *target_;
    const std::size_t offset = chunk.text.size();
    chunk.text += line;
    Record row{{offset, line.size()}, chunk.fields.size(), 0, true};
    for (std::size_t from = 0;;) {
      const std::size_t comma = std::min(line.find(',', from), line.size());
      row.asWritten = row.asWritten && !HasEdgeSpace(line.substr(from, comma - from));
      chunk.fields.push_back(TextSpan{offset + from, comma - from});
      ++row.fieldCount;
      if (comma == line.size()) {
        break;
      }
      from = comma + 1;
    }
    chunk.records.push_back(row);
    return true;
  }

  // The end of the input: the last row may lack its line break.
  void Finish() {
    finished_ = true;
    if (error_ != 0) {
      return;  // the reader reports it; a row cut short by it is dropped
    }
    switch (state_) {
      case CsvState::RowNotBegun:
        break;
      case CsvState::InQuotedField:
        fault_ = "the CSV input ends inside a quoted field";
        break;
      default:  // the last row without its line break
        EndField();
        EndRow();
        break;
    }
  }

  void Fail(std::string why) {
    fault_ = std::move(why);
    ended_ = finished_ = true;
    begin_ = end_ = 0;
  }

  // The field whose bytes rowText_ holds since the last one ended.
  void EndField() {
    const std::size_t begin = fieldBegin_;
    rowFields_.push_back(TextSpan{begin, rowText_.size() - begin});
    fieldBegin_ = rowText_.size();
    state_ = CsvState::FieldNotBegun;
  }

  void EndRow() {
    Chunk& chunk = *target_;
    const std::size_t offset = chunk.text.size();
    chunk.records.push_back(
        Record{{offset, rowText_.size()}, chunk.fields.size(), rowFields_.size(), false});
    for (const TextSpan& field : rowFields_) {
      chunk.fields.push_back(TextSpan{offset + field.offset, field.size});
    }
    chunk.text += rowText_;
    rowText_.clear();
    rowFields_.clear();
    fieldBegin_ = 0;
    state_ = CsvState::RowNotBegun;
  }

  int fd_;
  bool splitPlainRows_;
  CsvState state_ = CsvState::RowNotBegun;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;   // first byte not yet parsed
  std::size_t end_ = 0;     // end of the bytes read
  std::size_t offset_ = 0;  // bytes parsed since the start
  bool firstRead_ = true;
  bool ended_ = false;     // nothing more to read
  bool finished_ = false;  // nothing more to parse
  int error_ = 0;
  std::string fault_;
  std::string rowText_;         // the row being read: its fields' bytes one after another
  std::size_t fieldBegin_ = 0;  // where the field being read begins in rowText_
  std::vector<TextSpan> rowFields_;
  Chunk* target_ = nullptr;  // where finished rows go
};

// A field as RFC 4180 writes it: quoted, with its quotes doubled, when it holds a
// comma, a quote or a line break, or has an edge space.
void AppendCsvField(std::string_view field, std::string& out) {
  // One pass over the field; find_first_of would search the four characters at each.
  bool quote = HasEdgeSpace(field);
  for (std::size_t i = 0; i < field.size() && !quote; ++i) {
    const char c = field[i];
    quote = c == ',' || c == '"' || c == '\r' || c == '\n';
  }
  if (!quote) {
    out += field;
    return;
  }
  out.push_back('"');
  for (const char c : field) {
    if (c == '"') {
      out.push_back('"');
    }
    out.push_back(c);
  }
  out.push_back('"');
}

// What every worker converts with: the settings and the columns found in the header.
struct CsvConfig {
  ConversionSettings settings;
  std::size_t first = kNoColumn;   // latitude, reference or easting
  std::size_t second = kNoColumn;  // longitude or northing; kNoColumn for a reference
};

// Converts the rows of chunks, one worker a thread.
class CsvWorker {
 public:
  explicit CsvWorker(const CsvConfig& config) : config_(config), converter_(config.settings) {}

  void Convert(Chunk& chunk) {
    chunk.output.clear();
    chunk.failedRecords = 0;
    const std::string_view text = chunk.text;
    for (const Record& record : chunk.records) {
      const auto field = [&](std::size_t column) {
        const TextSpan& span = chunk.fields[record.firstField + column];
        return text.substr(span.offset, span.size);
      };
      if (record.asWritten) {
        chunk.output.append(text.substr(record.text.offset, record.text.size)).push_back(',');
      } else {
        for (std::size_t i = 0; i < record.fieldCount; ++i) {
          AppendCsvField(field(i), chunk.output);
          chunk.output.push_back(',');
        }
      }
      if (!ConvertRow(record, field, chunk.output)) {
        ++chunk.failedRecords;
      }
      chunk.output += "\r\n";
    }
  }

 private:
  template <typename Field>
  bool ConvertRow(const Record& record, const Field& field, std::string& out) {
    const bool toGrid = config_.settings.direction == Direction::ToGridRef;
    const std::size_t emptyColumns = toGrid ? 3 : 4;
    const std::size_t needed =
        std::max(config_.first, config_.second == kNoColumn ? 0 : config_.second);
    if (needed >= record.fieldCount) {
      out.append(emptyColumns, ',');
      AppendCsvField("Row has no field in column " + std::to_string(needed + 1), out);
      return false;
    }
    // Each column is read as one value of its own: nothing joins two to read them.
    Refusal refusal;
    if (!ReadColumns(field(config_.first),
                     config_.second == kNoColumn ? std::string_view() : field(config_.second),
                     refusal)) {
      out.append(emptyColumns, ',');
      AppendCsvField(RefusalText(refusal), out);
      return false;
    }
    const ConversionResult& result = converter_.result();
    if (toGrid) {
      out += result.reference;
    } else {
      const DisplayFormat format = config_.settings.style.format;
      AppendAngle(result.position.latitude, Axis::Latitude, format, out);
      out.push_back(',');
      AppendAngle(result.position.longitude, Axis::Longitude, format, out);
    }
    out.push_back(',');
    AppendJsonNumber(result.grid.easting, out);
    out.push_back(',');
    AppendJsonNumber(result.grid.northing, out);
    out.push_back(',');  // and an empty error
    return true;
  }

  // Reads the row's latitude and longitude, its reference, or its easting and
  // northing, and converts them.
  bool ReadColumns(std::string_view first, std::string_view second, Refusal& refusal) {
    Error error;
    if (!CheckLineText(first, refusal) || !CheckLineText(second, refusal)) {
      return false;
    }
    if (config_.settings.direction == Direction::ToGridRef) {
      LatLong position;
      error = ParseAngle(first, Axis::Latitude, position.latitude);
      if (error.ok()) {
        error = ParseAngle(second, Axis::Longitude, position.longitude);
      }
      if (error.ok()) {
        return converter_.ConvertPosition(position, refusal);
      }
    } else if (config_.second == kNoColumn) {
      GridSquare square;
      error = ParseGridRef(first, square);
      if (error.ok()) {
        return converter_.ConvertSquare(square, refusal);
      }
    } else {
      GridSquare point;
      point.point = true;
      error = ParseEasting(first, point.easting);
      if (error.ok()) {
        error = ParseNorthing(second, point.northing);
      }
      if (error.ok()) {
        return converter_.ConvertSquare(point, refusal);
      }
    }
    refusal = Refusal(std::move(error));
    return false;
  }

  const CsvConfig config_;
  LineConverter converter_;
};

// The column named by name (a header name, else a 1-based number); false when neither.
bool FindColumn(const Chunk& header, const std::string& name, std::size_t& column) {
  if (header.records.empty()) {
    return false;
  }
  const Record& row = header.records.front();
  for (std::size_t i = 0; i < row.fieldCount; ++i) {
    const TextSpan& span = header.fields[row.firstField + i];
    if (std::string_view(header.text).substr(span.offset, span.size) == name) {
      column = i;
      return true;
    }
  }
  std::size_t number = 0;
  const char* end = name.data() + name.size();
  const auto [stop, fault] = std::from_chars(name.data(), end, number);
  if (fault != std::errc() || stop != end || number == 0) {
    return false;
  }
  column = number - 1;
  return true;
}

}  // namespace

CsvOutcome RunCsv(int inputFd, int outputFd, const ConversionSettings& settings,
                  const CsvColumns& columns, unsigned jobs, CsvParsing parsing) {
  CsvOutcome outcome;
  CsvSource source(inputFd, parsing);
  Chunk header;
  // The header is the first row; with no row at all there is nothing to write.
  if (!source.Fill(header)) {
    outcome.batch.readError = source.error();
    outcome.fault = source.fault();
    return outcome;
  }
  CsvConfig config;
  config.settings = settings;
  const bool toGrid = settings.direction == Direction::ToGridRef;
  const std::string& first =
      toGrid ? columns.latitude : (columns.reference.empty() ? columns.easting : columns.reference);
  const std::string& second =
      toGrid ? columns.longitude : (columns.reference.empty() ? columns.northing : std::string());
  if (!FindColumn(header, first, config.first) ||
      (!second.empty() && !FindColumn(header, second, config.second))) {
    outcome.fault = "no column '" + (FindColumn(header, first, config.first) ? second : first) +
                    "' in the CSV header";
    outcome.usageFault = true;
    return outcome;
  }

  // The header row, then any further rows read with it, which go first.
  std::string out;
  const Record& row = header.records.front();
  for (std::size_t i = 0; i < row.fieldCount; ++i) {
    const TextSpan& span = header.fields[row.firstField + i];
    AppendCsvField(std::string_view(header.text).substr(span.offset, span.size), out);
    out.push_back(',');
  }
  out += toGrid ? "grid_ref,easting,northing,error\r\n"
                : "latitude,longitude,easting,northing,error\r\n";
  if (!WriteAll(outputFd, out, outcome.batch.writeError)) {
    return outcome;
  }
  Chunk rest = header;
  rest.records.erase(rest.records.begin());
  CsvWorker worker(config);
  worker.Convert(rest);
  outcome.batch.failedLines += rest.failedRecords;
  if (!WriteAll(outputFd, rest.output, outcome.batch.writeError)) {
    return outcome;
  }

  const BatchOutcome batch = RunChunks<CsvWorker>(source, outputFd, config, jobs);
  outcome.batch.failedLines += batch.failedLines;
  outcome.batch.writeError = batch.writeError;
  outcome.batch.readError = source.error();
  outcome.fault = source.fault();
  return outcome;
}

}  // namespace gridmere
