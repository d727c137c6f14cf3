// SPDX-License-Identifier: MIT
// The batch mode: every line of the input converted, one output line for each, in
// input order, with memory bounded whatever the number or length of the lines.
#pragma once

#include "cli/chunk_pipeline.h"
#include "cli/line_converter.h"

namespace gridmere {

// Converts the lines of inputFd and writes the results to outputFd. The lines go in
// chunks to jobs threads (1 converts on the calling thread); the chunks are written
// in input order. Stops at the first failed write; a failed read ends the input.
BatchOutcome RunBatch(int inputFd, int outputFd, const ConversionSettings& settings, unsigned jobs);

}  // namespace gridmere
