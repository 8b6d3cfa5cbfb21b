#pragma once
// Comparing a coordinate document with a reference file: the differences per point
// (document minus reference) on the chosen axes, the report (.div) and the difference
// drawing.
//
// The command as both front ends run it:
//   runComparison(documentRecords, documentPath, referencePath, reportPath);
// asks the options through the host (Host::editCompareOptions), the drawing's name when it
// is exported, and saves and shows the report. Its parts:
//   CompareOptions options;                        // the dialog's initial values
//   if (const int problem = compareOptionsProblem(options)) { warning(msgText(problem)); return; }
//   const Comparison comparison = compareCoordinates(documentRecords, referenceRecords, options);
//   const std::string report = comparisonReport(comparison, options, paths);
//
// Coordinates in metres; a height of kUnknownHeight is unknown: such a point gets no dz and
// is judged on the plan axes chosen.

#include "core/records.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan::tools {

// The comparison dialog as typed: the texts are checked by compareOptionsProblem.
struct CompareOptions {
    bool x = true, y = true, z = false;
    std::string margin = "0.003"; // slope distance in metres
    bool exportDxf = false;
    std::string scale = "200";     // the drawing scale 1 : scale
    std::string vectorScale = "1"; // the difference vectors drawn this many times their length
    int heightDecimals = 2;        // of the dz texts: 1 dm, 2 cm, 3 mm

    double marginValue() const;
    double vectorScaleValue() const;
    // The block scale of the drawing: scale ÷ 500 with 3 decimals.
    double blockScale() const;
};

// The dialog's OK check: 0 when the options are sound, else the message to show (1460 no
// axis, 1461 margin, 283 scale). A margin that begins with "." gets its "0" first.
int compareOptionsProblem(CompareOptions& options);

struct ComparedPoint {
    std::int32_t number = 0;
    double x = 0, y = 0, z = 0;      // in the document
    double dx = 0, dy = 0;           // document minus reference; 0 for an axis not chosen
    std::optional<double> dz;        // z chosen and both heights known
    bool beyondMargin = false;
};

struct Comparison {
    std::vector<ComparedPoint> points; // in document order
    std::size_t documentCount = 0;
    std::size_t referenceCount = 0;
    std::size_t beyondMargin = 0;
    std::size_t withoutHeight = 0; // compared with z chosen but a height unknown on a side
};

// Every document record whose number the reference holds, against the first reference
// record of that number (the reference indexed once, so a million points each take a moment).
Comparison compareCoordinates(std::span<const CCoo> document, std::span<const CCoo> reference,
                              const CompareOptions& options);

struct ComparisonFiles {
    std::filesystem::path document;
    std::filesystem::path reference;
    std::filesystem::path drawing; // empty: no drawing
};

// The report, every line ending in CR LF.
std::string comparisonReport(const Comparison& comparison, const CompareOptions& options,
                             const ComparisonFiles& files);

// The difference drawing: per point the insert "90" with its number on layer "points", the
// vector to the reference point (times the vector scale) on layer "div", and with z its dz.
// False (message shown, no file) when the drawing could not be written.
bool writeComparisonDrawing(const Comparison& comparison, const CompareOptions& options,
                            const std::filesystem::path& path,
                            const std::filesystem::path& templateFolder = {});

struct ComparisonRun {
    CompareOptions options;
    Comparison comparison;
    std::filesystem::path drawing; // empty: none exported
};

// The comparison command: the options dialog (its OK check is compareOptionsProblem), the
// reference read (none: 1223), with Export DXF the drawing's name asked (proposed
// DOCUMENT_div.dxf; Cancel ends without a report) and the drawing written (failed: 1223),
// then the report saved at `reportPath` (failed: 1223) and shown. Nothing when it ended
// early; every file it wrote is named in the result.
std::optional<ComparisonRun> runComparison(std::span<const CCoo> document, const std::filesystem::path& documentPath,
                                           const std::filesystem::path& referencePath,
                                           const std::filesystem::path& reportPath);

// The reference file's records: a coordinate file, or a control-station file (.cfp) whose
// stations read as points without info. Nothing (message shown) when it gives no records.
std::optional<std::vector<CCoo>> readReferenceRecords(const std::filesystem::path& path);

} // namespace meridan::tools
