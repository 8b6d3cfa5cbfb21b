#pragma once
// Measurements written as a Leica total station records them in a GSI16 file, so that the
// GSI measurement reader (import/gsi.h) gives the same measurement rows back.

#include <filesystem>
#include <span>

namespace meridan {

class CMes;

// One measurement block a record (word 11 the point number, 21 hz and 22 V in gon with
// 5 decimals, 31 sd in metres with 5 decimals, 51 ppm and mm where they change), preceded
// by a code block (words 41-45: tc, lc, rc, maat, verwijsnr) wherever the codes differ
// from what the reader carries over from the block before. Blocks are numbered from 1
// (four digits, 0000 following 9999); GSI16 lines with a trailing blank and CR LF.
// A record whose number, readings or codes the file cannot give back as they are (a
// layer code "01" reads back as "10") is refused: nothing is written and the message
// names the point. False then, or when the file could not be written.
bool writeGsiMeasurements(std::span<const CMes> records, const std::filesystem::path& path);

} // namespace meridan
