// SPDX-License-Identifier: MIT
// The CSV mode: rows in (a header row, quoted fields holding delimiters, quotes and
// line breaks, CRLF or LF, read leniently as spreadsheets read them), every row out in
// order with the header's columns, then the conversion's columns and an error column,
// then any fields beyond the header's. Streaming in bounded memory, converted on
// --jobs threads.
#pragma once

#include <string>

#include "cli/chunk_pipeline.h"
#include "cli/line_converter.h"

namespace gridmere {

// The input columns, each a header name (matched ignoring case and the spaces around
// it) or a 1-based column number, and the character between fields.
struct CsvColumns {
  char delimiter = ',';
  std::string latitude;   // to-grid
  std::string longitude;  // to-grid
  std::string reference;  // to-latlong: a reference in one column...
  std::string easting;    // ...or a numeric one in two
  std::string northing;
  // With a height: to-grid the ellipsoidal height, to-latlong the height above the datum.
  std::string height;
  // Numbers written with a decimal comma ("51,5007"), read and written so; the
  // delimiter is then no comma.
  bool decimalComma = false;
};

// The longest row kept, in bytes of its fields and the delimiters between them: a
// longer one comes out with the fields that ended within it and its message, and
// reading goes on after it.
inline constexpr std::size_t kMaxCsvRowBytes = 64 * std::size_t{1024};
// The most of a too-long row read on for its end: a quoted field still open after this
// many bytes is taken for a quote that never closes.
inline constexpr std::size_t kMaxReplayBytes = 16 * kMaxCsvRowBytes;

// How rows are read: plain lines split at their commas in one go and the rest by the
// state machine, or every byte by the state machine. The rows read are the same.
enum class CsvParsing { SplitPlainRows, StateMachineOnly };

struct CsvOutcome {
  BatchOutcome batch;
  std::string fault;        // why the input ended early or was refused, else empty
  bool usageFault = false;  // fault is a column the header does not have, or has twice
};

// Converts the CSV rows of inputFd and writes them to outputFd, the header row with
// grid_ref,easting,northing (to-grid) or latitude,longitude,easting,northing
// (to-latlong; longitude first with the longitude-first order) and error added, every
// other row with their values, the error column empty on success. A row whose fields
// are not the header's in number is not converted: its error says so ("row has 2
// fields, the header 3"). A byte-order mark that starts the input starts the output.
// Rows end in CRLF.
CsvOutcome RunCsv(int inputFd, int outputFd, const ConversionSettings& settings,
                  const CsvColumns& columns, unsigned jobs,
                  CsvParsing parsing = CsvParsing::SplitPlainRows);

}  // namespace gridmere
