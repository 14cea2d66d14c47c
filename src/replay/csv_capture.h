// The digital CSV that analyser software exports, read as a capture:
// sigrok-cli's (`-O csv`: comment lines with the channels and the sample
// rate, a row of units, one row per sample) and the common form with a
// time column ("Time [s],Channel 0,Channel 1", one row per change, times
// in seconds). Levels are 0 or 1; any other number reads as 1. Rows come
// from the source as they arrive, so a pipe works as for a dump.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "replay/capture_session.h"
#include "replay/vcd_reader.h"

namespace vitrolux {

// Whether a capture's first bytes look like such a CSV (a ';' comment, a
// header word or a number) rather than a dump ('$').
bool looksLikeCsv(const std::string& head);

// Reads the header (up to the first row of levels). Null with `error` (one
// line; other sigrok outputs get the format's name and a conversion).
std::unique_ptr<CaptureSession> openCsvCapture(ByteSource& source, std::string& error);

}  // namespace vitrolux
