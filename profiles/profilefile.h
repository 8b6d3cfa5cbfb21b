#pragma once
// The profile point file (.pro) beside a calculation: two header lines, one line per
// profile point in sorted order, "; eof".

#include "core/records.h"

#include <filesystem>
#include <span>
#include <string>

namespace meridan {

// The calculation's path with its extension ".cal" (any case) replaced by ".pro"; another
// file gets ".pro" appended.
std::filesystem::path proFilePath(const std::filesystem::path& calFile);

// The two header lines, joined by CR LF: message 1075, the drawing's path, today's date and
// the time; message 1076, the column header.
std::string proFileHeader(const std::filesystem::path& drawingPath);

// Writes the file whole. An existing file is first copied to the backup folder (when
// backups are on), so that a rewrite after edits leaves a trace of what it replaced.
// False when the file could not be written; the writer has shown message 708.
bool writeProFile(const std::filesystem::path& proFile, const std::filesystem::path& drawingPath,
                  std::span<const CPro> points);

} // namespace meridan
