// What every command of the tool shares to write its answer: the one-line failure on standard
// error, JSON strings, dates, columns of text and files written whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/write_result.h"

namespace cb::cli {

// "caddiebrain-cli: message" on standard error.
void fail(const std::string& message);
// The one line for a write that did not save: "caddiebrain-cli: could not save WHAT: the store
// refused it" (refused) or "...: the store could not be written" (failed).
void failWrite(const std::string& what, WriteResult result);
// UTF-8 text as the text output shows it: each control character (C0, DEL and C1), which would
// split a line or its columns or reach the terminal as an escape sequence, becomes a space. Every
// name or label from the store goes through it; JSON output escapes them instead (jsonString).
std::string printable(std::string_view text);
// A JSON string of UTF-8 text, quotes included.
std::string jsonString(const std::string& text);
// Seconds since 1900-01-01 as "YYYY-MM-DD".
std::string isoDate(uint32_t seconds);
// Text in a column of characters (not bytes: names may hold accented letters).
std::string padded(const std::string& text, size_t width);   // left-aligned
std::string padLeft(const std::string& text, size_t width);  // right-aligned

// Writes the whole of text to a new file beside path and renames it over path, so that a failure
// leaves either the old file or none, never half of one. The new file is one this creates itself
// under a name of its own (O_EXCL): a link planted beside path is never followed. False, with
// *why, when it cannot.
bool writeFileWhole(const std::string& path, const std::string& text, std::string* why);

}  // namespace cb::cli
