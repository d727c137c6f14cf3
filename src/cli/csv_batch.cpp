// SPDX-License-Identifier: MIT
#include "cli/csv_batch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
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
constexpr const char* kEndsInQuotes = "the CSV input ends inside a quoted field";

// Whether field begins or ends with a space, which a field written unquoted would lose
// to many readers.
bool HasEdgeSpace(std::string_view field) {
  return !field.empty() && (field.front() == ' ' || field.back() == ' ');
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Where the reader stands in a row.
enum class CsvState {
  RowNotBegun,         // at the start of a row: line breaks here are skipped
  FieldNotBegun,       // after a delimiter
  InField,             // inside an unquoted field
  InQuotedField,       // inside a quoted field
  QuoteInQuotedField,  // after a quote inside a quoted field: its end, or half of ""
};

// The rows of a file descriptor as chunks of records, read as spreadsheets and
// Python's csv module read them: a field that starts with a quote is quoted (a doubled
// quote stands for one, and delimiters and line breaks are its own), a quote anywhere
// else is a character of its field, and so is text after a closing quote. Spaces
// belong to their field; a blank line is a record of no fields; a CR, an LF or a CRLF
// ends a row. A
// row longer than kMaxCsvRowBytes is read on to its end, keeping the fields that ended
// within the limit (so its id survives) and nothing after them, and handed on with its
// fault, so that the next row is read where it begins. One whose quoted field never
// closes (by the end of the input, or within kMaxReplayBytes) is handed on so, and
// reading goes on at the line after its first. A shorter quoted field still open at the
// end of the input ends its row, handed on with its fault. A line that starts a row
// and holds no quote and no CR but the one before its LF is split at its delimiters in
// one go, as the state machine would split it.
class CsvSource {
 public:
  CsvSource(int fd, char delimiter, CsvParsing parsing)
      : fd_(fd),
        delimiter_(delimiter),
        splitPlainRows_(parsing == CsvParsing::SplitPlainRows),
        buffer_(kReadSize) {}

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
  bool byteOrderMark() const { return byteOrderMark_; }

 private:
  bool Readable() const { return ReadWouldNotWait(fd_); }

  void Read() {
    begin_ = end_ = 0;
    std::size_t count = 0;
    if (!ReadSome(fd_, buffer_.data(), kReadSize, count, error_) || count == 0) {
      ended_ = true;
      return;
    }
    end_ = count;
    if (firstRead_ && LooksLikeUtf16(std::string_view(buffer_.data(), end_))) {
      fault_ = kUtf16Input;
      begin_ = end_ = 0;
      ended_ = true;
      finished_ = true;
      return;
    }
    if (firstRead_ && std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark)) {
      begin_ = kByteOrderMark.size();
      byteOrderMark_ = true;
    }
    firstRead_ = false;
  }

  // The bytes of the row in progress: its fields and the delimiter after each field
  // ended, so that a row of delimiters alone is bounded as well.
  std::size_t PendingBytes() const { return rowText_.size() + rowFields_.size(); }

  // The rest of the line at begin_, or of it as much as a slice holds. A slice never
  // takes the row in progress more than one byte past its limit, so that a longer row
  // is caught at that byte wherever the slices fall.
  void Parse() {
    const char* const start = buffer_.data() + begin_;
    if (skipping_) {
      SkipLine(start);
      return;
    }
    const std::size_t size =
        tooLong_ ? std::min(kParseSlice, end_ - begin_)
                 : std::min({kParseSlice, end_ - begin_, kMaxCsvRowBytes + 1 - PendingBytes()});
    const void* const lineFeed = std::memchr(start, '\n', size);
    const std::size_t length =
        lineFeed == nullptr
            ? size
            : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start) + 1;
    begin_ += length;
    if (lineFeed != nullptr && SplitPlainRow(std::string_view(start, length - 1))) {
      return;
    }
    ParseBytes(std::string_view(start, length));
    if (!tooLong_ && PendingBytes() > kMaxCsvRowBytes) {
      // The field that crossed the limit goes, and nothing more of the row is kept.
      rowText_.resize(fieldBegin_);
      tooLong_ = true;
    }
    if (tooLong_ && rowRaw_.size() > kMaxReplayBytes) {
      DropLongRow();
    }
  }

  // One byte of the field being read, unless the row is past its limit.
  void Keep(char c) {
    if (!tooLong_) {
      rowText_.push_back(c);
    }
  }

  // Runs the state machine over bytes, keeping the raw bytes of a row still open at
  // their end.
  void ParseBytes(std::string_view bytes) {
    std::size_t rowStart = 0;  // where in bytes the row open at their end began
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      switch (state_) {
        case CsvState::RowNotBegun:
          if (IsLineBreak(c)) {
            if (c != '\n' || !afterCr_) {
              BlankRow();  // a line of its own, not the LF of a CRLF
            }
            afterCr_ = c == '\r';
            break;
          }
          rowStart = i;
          [[fallthrough]];
        case CsvState::FieldNotBegun:
          if (c == delimiter_) {
            EndField();
          } else if (IsLineBreak(c)) {
            EndField();
            EndRow(tooLong_ ? RowFault::TooLong : RowFault::None);
            afterCr_ = c == '\r';
          } else if (c == '"') {
            state_ = CsvState::InQuotedField;
          } else {
            state_ = CsvState::InField;
            Keep(c);
          }
          break;
        case CsvState::InField:
          if (c == delimiter_) {
            EndField();
          } else if (IsLineBreak(c)) {
            EndField();
            EndRow(tooLong_ ? RowFault::TooLong : RowFault::None);
            afterCr_ = c == '\r';
          } else {
            Keep(c);  // a quote here too: it is a character of the field
          }
          break;
        case CsvState::InQuotedField:
          if (c == '"') {
            state_ = CsvState::QuoteInQuotedField;
          } else {
            Keep(c);
          }
          break;
        case CsvState::QuoteInQuotedField:
          if (c == '"') {  // a doubled quote stands for one
            Keep(c);
            state_ = CsvState::InQuotedField;
          } else if (c == delimiter_) {
            EndField();
          } else if (IsLineBreak(c)) {
            EndField();
            EndRow(tooLong_ ? RowFault::TooLong : RowFault::None);
            afterCr_ = c == '\r';
          } else {  // text after the closing quote goes on the field
            Keep(c);
            state_ = CsvState::InField;
          }
          break;
      }
    }
    if (state_ != CsvState::RowNotBegun) {
      rowRaw_.append(bytes.substr(rowStart));
    }
  }

  // Hands on the row in progress, too long to keep, with the fields it kept, and reads
  // again from the line after its first one, or skips the rest of that line when the
  // row has not left it.
  void DropLongRow() {
    const std::string_view raw = rowRaw_;
    const std::size_t lineEnd = raw.find_first_of("\r\n");
    std::string replay;
    if (lineEnd == std::string_view::npos) {
      skipping_ = true;
    } else {
      std::size_t next = lineEnd + 1;
      if (raw[lineEnd] == '\r' && next < raw.size() && raw[next] == '\n') {
        ++next;
      }
      replay.assign(raw.substr(next));
    }
    EndRow(RowFault::TooLong);
    if (!replay.empty()) {
      replay.append(buffer_.data() + begin_, end_ - begin_);
      end_ = replay.size();
      begin_ = 0;
      buffer_.assign(replay.begin(), replay.end());
      buffer_.resize(std::max(buffer_.size(), kReadSize));
    }
  }

  // Skips the bytes at start up to the end of their line, which ends the skipping.
  void SkipLine(const char* start) {
    const std::string_view rest(start, end_ - begin_);
    const std::size_t lineEnd = rest.find_first_of("\r\n");
    skipping_ = lineEnd == std::string_view::npos;
    begin_ += skipping_ ? rest.size() : lineEnd + 1;
  }

  // Takes line (without its LF) as a row split at its delimiters, which is how the
  // state machine reads it when a row starts there and it is not empty and holds no
  // quote and no CR but a last one; false, taking nothing, for any other line. The
  // row keeps the line as read, its delimiters included.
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
      const std::size_t delimiter = std::min(line.find(delimiter_, from), line.size());
      row.asWritten = row.asWritten && !HasEdgeSpace(line.substr(from, delimiter - from));
      chunk.fields.push_back(TextSpan{offset + from, delimiter - from});
      ++row.fieldCount;
      if (delimiter == line.size()) {
        break;
      }
      from = delimiter + 1;
    }
    chunk.records.push_back(row);
    afterCr_ = false;
    return true;
  }

  // A blank line: a record of no fields, which comes out as a blank line.
  void BlankRow() {
    Chunk& chunk = *target_;
    chunk.records.push_back(Record{{chunk.text.size(), 0}, chunk.fields.size(), 0, false});
  }

  // The end of the input: the last row may lack its line break.
  void Finish() {
    if (error_ == 0 && tooLong_ && state_ == CsvState::InQuotedField) {
      DropLongRow();  // a quote that never closed: the lines after its first are rows
      if (begin_ < end_) {
        return;
      }
    }
    finished_ = true;
    if (error_ != 0) {
      return;  // the reader reports it; a row cut short by it is dropped
    }
    switch (state_) {
      case CsvState::RowNotBegun:
        break;
      case CsvState::InQuotedField:
        fault_ = kEndsInQuotes;
        EndField();
        EndRow(RowFault::EndsInQuotes);
        break;
      default:  // the last row without its line break
        EndField();
        EndRow(RowFault::None);
        break;
    }
  }

  // The field whose bytes rowText_ holds since the last one ended.
  void EndField() {
    const std::size_t begin = fieldBegin_;
    if (!tooLong_) {
      rowFields_.push_back(TextSpan{begin, rowText_.size() - begin});
    }
    fieldBegin_ = rowText_.size();
    state_ = CsvState::FieldNotBegun;
  }

  void EndRow(RowFault fault) {
    Chunk& chunk = *target_;
    const std::size_t offset = chunk.text.size();
    chunk.records.push_back(
        Record{{offset, rowText_.size()}, chunk.fields.size(), rowFields_.size(), false, fault});
    for (const TextSpan& field : rowFields_) {
      chunk.fields.push_back(TextSpan{offset + field.offset, field.size});
    }
    chunk.text += rowText_;
    rowText_.clear();
    rowFields_.clear();
    rowRaw_.clear();
    tooLong_ = false;
    fieldBegin_ = 0;
    state_ = CsvState::RowNotBegun;
  }

  int fd_;
  char delimiter_;
  bool splitPlainRows_;
  CsvState state_ = CsvState::RowNotBegun;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first byte not yet parsed
  std::size_t end_ = 0;    // end of the bytes read
  bool firstRead_ = true;
  bool byteOrderMark_ = false;  // the input began with one
  bool ended_ = false;          // nothing more to read
  bool finished_ = false;       // nothing more to parse
  bool skipping_ = false;       // skipping the rest of a line too long to keep
  bool tooLong_ = false;        // the row being read is past kMaxCsvRowBytes
  bool afterCr_ = false;        // the last row or blank line ended with a CR
  int error_ = 0;
  std::string fault_;
  std::string rowText_;         // the row being read: its fields' bytes one after another
  std::size_t fieldBegin_ = 0;  // where the field being read begins in rowText_
  std::vector<TextSpan> rowFields_;
  std::string rowRaw_;       // the row being read as its bytes came, to read them again
  Chunk* target_ = nullptr;  // where finished rows go
};

// A field as strict CSV writes it: quoted, with its quotes doubled, when it holds the
// delimiter, a quote or a line break, or has an edge space.
void AppendCsvField(std::string_view field, char delimiter, std::string& out) {
  // One pass over the field; find_first_of would search the four characters at each.
  bool quote = HasEdgeSpace(field);
  for (std::size_t i = 0; i < field.size() && !quote; ++i) {
    const char c = field[i];
    quote = c == delimiter || c == '"' || IsLineBreak(c);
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

// What every worker converts with: the settings, the delimiter, the header's width
// and the columns found in it.
struct CsvConfig {
  ConversionSettings settings;
  char delimiter = ',';
  std::size_t width = 0;           // the header's fields
  std::size_t first = kNoColumn;   // latitude, reference or easting
  std::size_t second = kNoColumn;  // longitude or northing; kNoColumn for a reference
  std::size_t height = kNoColumn;  // the height given, when one is
  bool decimalComma = false;       // numbers with a decimal comma, read and written
};

// True when text holds a comma between two digits, as a decimal comma stands.
bool HasDecimalComma(std::string_view text) {
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == ',' && text[i - 1] >= '0' && text[i - 1] <= '9' && text[i + 1] >= '0' &&
        text[i + 1] <= '9') {
      return true;
    }
  }
  return false;
}

// The message of a row that could not be read whole, or of one whose fields do not
// match the header's.
std::string RowFaultText(const Record& record, std::size_t width) {
  switch (record.fault) {
    case RowFault::TooLong:
      return "a CSV row is longer than " + std::to_string(kMaxCsvRowBytes) + " bytes";
    case RowFault::EndsInQuotes:
      return kEndsInQuotes;
    case RowFault::None:
      break;
  }
  const auto fields = [](std::size_t count) {
    return std::to_string(count) + (count == 1 ? " field" : " fields");
  };
  return "row has " + fields(record.fieldCount) + ", the header " + std::to_string(width);
}

// Converts the rows of chunks, one worker a thread. Every row comes out with the
// header's width of fields, padded with empty ones when short, then the new columns,
// then any fields beyond the header's.
class CsvWorker {
 public:
  explicit CsvWorker(const CsvConfig& config) : config_(config), converter_(config.settings) {}

  void Convert(Chunk& chunk) {
    chunk.output.clear();
    chunk.failedRecords = 0;
    const std::string_view text = chunk.text;
    const char delimiter = config_.delimiter;
    const std::size_t width = config_.width;
    for (const Record& record : chunk.records) {
      const auto field = [&](std::size_t column) {
        const TextSpan& span = chunk.fields[record.firstField + column];
        return text.substr(span.offset, span.size);
      };
      const std::size_t count = record.fieldCount;
      if (count == 0 && record.fault == RowFault::None) {
        chunk.output += "\r\n";  // a blank line stays one, so that line N stays line N
        continue;
      }
      if (record.asWritten && count == width) {
        chunk.output.append(text.substr(record.text.offset, record.text.size)).push_back(delimiter);
      } else {
        for (std::size_t i = 0; i < width; ++i) {
          if (i < count) {
            AppendCsvField(field(i), delimiter, chunk.output);
          }
          chunk.output.push_back(delimiter);
        }
      }
      if (!ConvertRow(record, field, chunk.output)) {
        ++chunk.failedRecords;
      }
      for (std::size_t i = width; i < count; ++i) {
        chunk.output.push_back(delimiter);
        AppendCsvField(field(i), delimiter, chunk.output);
      }
      chunk.output += "\r\n";
    }
  }

 private:
  // The new columns of a row and its error, without a delimiter after them.
  template <typename Field>
  bool ConvertRow(const Record& record, const Field& field, std::string& out) {
    const bool toGrid = config_.settings.direction == Direction::ToGridRef;
    // By the place, each row says which grid it is on.
    const bool gridColumn = toGrid && config_.settings.request.grid == Grid::Auto;
    const bool heightColumns = config_.height != kNoColumn;
    const std::size_t emptyColumns =
        std::size_t{toGrid && !gridColumn ? 3u : 4u} + (heightColumns ? 2u : 0u);
    // A row read in part, or not matching the header, may have its values in other
    // columns than the header says: it is not converted.
    // The new columns empty, and the message in the error column.
    const auto refuse = [&](std::string_view message) {
      out.append(emptyColumns, config_.delimiter);
      AppendCsvField(message, config_.delimiter, out);
      return false;
    };
    // A row short of trailing fields only (a spreadsheet drops empty ones at the end)
    // holds its columns where the header says, as long as it reaches the ones read.
    const std::size_t reach =
        std::max({config_.first, config_.second == kNoColumn ? 0 : config_.second,
                  heightColumns ? config_.height : 0}) +
        1;
    const bool padded = record.fieldCount < config_.width && record.fieldCount >= reach;
    if (record.fault != RowFault::None || (record.fieldCount != config_.width && !padded)) {
      return refuse(RowFaultText(record, config_.width));
    }
    // Each column is read as one value of its own: nothing joins two to read them.
    // Numbers (not a reference, whose comma parts its halves) may carry decimal commas.
    std::string_view first = field(config_.first);
    std::string_view second =
        config_.second == kNoColumn ? std::string_view() : field(config_.second);
    const bool numbers = config_.second != kNoColumn;
    std::string_view height = heightColumns ? field(config_.height) : std::string_view();
    if (config_.decimalComma && numbers) {
      first = WithDecimalPoints(first, firstPoints_);
      second = WithDecimalPoints(second, secondPoints_);
    }
    if (config_.decimalComma) {
      height = WithDecimalPoints(height, heightPoints_);
    }
    Refusal refusal;
    if (!ReadColumns(first, second, height, refusal)) {
      std::string message = RefusalText(refusal);
      if (!config_.decimalComma && numbers && (HasDecimalComma(first) || HasDecimalComma(second))) {
        message += " (numbers with a decimal comma? use --decimal-comma)";
      }
      return refuse(message);
    }
    const ConversionResult& result = converter_.result();
    const ConversionSettings& settings = config_.settings;
    const std::size_t columns = out.size();
    if (toGrid) {
      out += result.reference;
      if (gridColumn) {
        out.push_back(config_.delimiter);
        out += GridName(result.on);
      }
    } else {
      AppendStyledPosition(result.position, settings.request.order, settings.style,
                           config_.delimiter, out);
    }
    out.push_back(config_.delimiter);
    AppendJsonNumber(result.grid.easting, out);
    out.push_back(config_.delimiter);
    AppendJsonNumber(result.grid.northing, out);
    if (heightColumns) {
      // An empty height field gives empty height columns.
      out.push_back(config_.delimiter);
      if (result.height) {
        AppendJsonNumber(*result.height, out);
      }
      out.push_back(config_.delimiter);
      out += HeightDatumName(result.heightDatum);
    }
    if (config_.decimalComma) {
      // The position's and the numbers' points; a reference has none.
      std::replace(out.begin() + static_cast<std::ptrdiff_t>(columns), out.end(), '.', ',');
    }
    out.push_back(config_.delimiter);  // and an empty error
    return true;
  }

  // text with its decimal commas as points, in buffer.
  static std::string_view WithDecimalPoints(std::string_view text, std::string& buffer) {
    buffer.assign(text);
    std::replace(buffer.begin(), buffer.end(), ',', '.');
    return buffer;
  }

  // Reads the row's latitude and longitude, its reference, or its easting and
  // northing, and its height when it has one, and converts them.
  bool ReadColumns(std::string_view first, std::string_view second, std::string_view heightText,
                   Refusal& refusal) {
    Error error;
    if (!CheckLineText(first, refusal) || !CheckLineText(second, refusal) ||
        !CheckLineText(heightText, refusal)) {
      return false;
    }
    std::optional<double> height;
    if (!IsBlankLine(heightText)) {
      double value = 0.0;
      error = ParseHeight(heightText, value);
      if (!error.ok()) {
        error.detail = std::string(heightText);
        refusal = Refusal(std::move(error));
        return false;
      }
      height = value;
    }
    if (config_.settings.direction == Direction::ToGridRef) {
      LatLong position;
      error = ParseAngle(first, Axis::Latitude, position.latitude);
      if (error.ok()) {
        error = ParseAngle(second, Axis::Longitude, position.longitude);
      }
      if (error.ok()) {
        return converter_.ConvertPosition(position, height, refusal);
      }
    } else if (config_.second == kNoColumn) {
      GridSquare square;
      error = ParseGridRef(first, config_.settings.request.grid, square);
      if (error.ok()) {
        return converter_.ConvertSquare(square, height, refusal);
      }
      refusal = ReferenceRefusal(std::move(error));
      return false;
    } else {
      GridSquare point;
      point.point = true;
      point.grid = config_.settings.request.grid;
      error = ParseEasting(first, point.easting);
      if (error.ok()) {
        error = ParseNorthing(second, point.northing);
      }
      if (error.ok()) {
        return converter_.ConvertSquare(point, height, refusal);
      }
    }
    refusal = Refusal(std::move(error));
    return false;
  }

  const CsvConfig config_;
  LineConverter converter_;
  std::string firstPoints_;  // the fields read, their decimal commas made points
  std::string secondPoints_;
  std::string heightPoints_;
};

std::string_view TrimmedSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// The column name stands for: the header's field of that name, ignoring case and the
// spaces around it, else the 1-based number. False with fault set when there is no such
// column, or two fields of that name.
bool FindColumn(const Chunk& header, const std::string& name, std::size_t& column,
                std::string& fault) {
  const Record& row = header.records.front();
  const std::string_view wanted = TrimmedSpaces(name);
  std::size_t found = kNoColumn;
  for (std::size_t i = 0; i < row.fieldCount; ++i) {
    const TextSpan& span = header.fields[row.firstField + i];
    if (!EqualIgnoringCase(
            TrimmedSpaces(std::string_view(header.text).substr(span.offset, span.size)), wanted)) {
      continue;
    }
    if (found != kNoColumn) {
      fault = "the CSV header has '" + name + "' twice, in columns " + std::to_string(found + 1) +
              " and " + std::to_string(i + 1);
      return false;
    }
    found = i;
  }
  if (found != kNoColumn) {
    column = found;
    return true;
  }
  std::size_t number = 0;
  const char* end = name.data() + name.size();
  const auto [stop, error] = std::from_chars(name.data(), end, number);
  if (error != std::errc() || stop != end || number == 0) {
    fault = "no column '" + name + "' in the CSV header";
    return false;
  }
  if (number > row.fieldCount) {
    fault = "no column " + name + ": the CSV header has " + std::to_string(row.fieldCount) +
            (row.fieldCount == 1 ? " column" : " columns");
    return false;
  }
  column = number - 1;
  return true;
}

// Finds the columns of settings' direction in header; false with fault set when one
// is missing, or both name the same.
bool FindColumns(const Chunk& header, const CsvColumns& columns, bool toGrid, CsvConfig& config,
                 std::string& fault) {
  const bool reference = !toGrid && !columns.reference.empty();
  const std::string& first =
      toGrid ? columns.latitude : (reference ? columns.reference : columns.easting);
  if (!FindColumn(header, first, config.first, fault)) {
    return false;
  }
  if (reference) {
    return true;
  }
  if (!FindColumn(header, toGrid ? columns.longitude : columns.northing, config.second, fault)) {
    return false;
  }
  if (config.first == config.second) {
    fault = toGrid ? "--lat and --lon name the same column"
                   : "--easting and --northing name the same column";
    return false;
  }
  return true;
}

// The height column, when one is named; false with fault set when it is missing or is
// one of the position's.
bool FindHeightColumn(const Chunk& header, const CsvColumns& columns, CsvConfig& config,
                      std::string& fault) {
  if (columns.height.empty()) {
    return true;
  }
  if (!FindColumn(header, columns.height, config.height, fault)) {
    return false;
  }
  if (config.height == config.first || config.height == config.second) {
    fault = "--height names a column of the position";
    return false;
  }
  return true;
}

}  // namespace

CsvOutcome RunCsv(int inputFd, int outputFd, const ConversionSettings& settings,
                  const CsvColumns& columns, unsigned jobs, CsvParsing parsing) {
  CsvOutcome outcome;
  CsvSource source(inputFd, columns.delimiter, parsing);
  Chunk header;
  // The header is the first row that is not blank; the blank lines before it go first.
  std::size_t blankLines = 0;
  for (;;) {
    if (!source.Fill(header)) {
      outcome.batch.readError = source.error();
      outcome.fault = source.fault();
      return outcome;
    }
    const auto first = std::find_if(header.records.begin(), header.records.end(),
                                    [](const Record& r) { return r.fieldCount != 0; });
    blankLines += static_cast<std::size_t>(first - header.records.begin());
    header.records.erase(header.records.begin(), first);
    if (!header.records.empty()) {
      break;
    }
  }
  const Record& row = header.records.front();
  if (row.fault != RowFault::None) {
    outcome.fault = row.fault == RowFault::TooLong ? "the CSV header is longer than " +
                                                         std::to_string(kMaxCsvRowBytes) + " bytes"
                                                   : kEndsInQuotes;
    return outcome;
  }
  CsvConfig config;
  config.settings = settings;
  config.delimiter = columns.delimiter;
  config.decimalComma = columns.decimalComma;
  config.width = row.fieldCount;
  const bool toGrid = settings.direction == Direction::ToGridRef;
  if (!FindColumns(header, columns, toGrid, config, outcome.fault) ||
      !FindHeightColumn(header, columns, config, outcome.fault)) {
    outcome.usageFault = true;
    return outcome;
  }

  // The header row, then any further rows read with it, which go first.
  std::string out(source.byteOrderMark() ? kByteOrderMark : std::string_view());
  for (std::size_t i = 0; i < blankLines; ++i) {
    out += "\r\n";
  }
  for (std::size_t i = 0; i < row.fieldCount; ++i) {
    const TextSpan& span = header.fields[row.firstField + i];
    AppendCsvField(std::string_view(header.text).substr(span.offset, span.size), columns.delimiter,
                   out);
    out.push_back(columns.delimiter);
  }
  const bool latitudeFirst = settings.request.order == AxisOrder::LatitudeFirst;
  const bool gridColumn = settings.request.grid == Grid::Auto;
  std::string added = toGrid && gridColumn ? "grid_ref,grid,easting,northing,error"
                      : toGrid             ? "grid_ref,easting,northing,error"
                      : latitudeFirst      ? "latitude,longitude,easting,northing,error"
                                           : "longitude,latitude,easting,northing,error";
  if (!columns.height.empty()) {
    added.insert(added.size() - std::string_view(",error").size(),
                 toGrid ? ",height,height_datum" : ",ellipsoidal_height,height_datum");
  }
  std::replace(added.begin(), added.end(), ',', columns.delimiter);
  out += added + "\r\n";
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
