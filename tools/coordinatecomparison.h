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
    // The numbers either file lacks, each once, in the order of its file.
    std::vector<std::int32_t> onlyInDocument, onlyInReference;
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

// The differences along one axis of the compared points that have it: their mean, their
// standard deviation about the mean (n − 1; 0 for a single point) and the largest by size
// with its point. Nothing when no point has one.
struct DifferenceStatistics {
    double mean = 0;
    double standardDeviation = 0;
    double largest = 0;
    std::int32_t largestPoint = 0;
};
enum class Axis { X, Y, Z };
std::optional<DifferenceStatistics> differenceStatistics(const Comparison& comparison, Axis axis);

// The report, every line ending in CR LF: the differences per point, the counts, the points
// either file lacks, and per chosen axis the mean, standard deviation and largest difference.
std::string comparisonReport(const Comparison& comparison, const CompareOptions& options,
                             const ComparisonFiles& files);

// The difference drawing: per point the insert "90" with its number on layer "points", the
// vector to the reference point (times the vector scale) on layer "div", and with z its dz.
// False (message shown, no file) when the drawing could not be written.
bool writeComparisonDrawing(const Comparison& comparison, const CompareOptions& options,
                            const std::filesystem::path& path,
                            const std::filesystem::path& templateFolder = {});

// The difference table for a spreadsheet: a header line "point,dx,dy,dz,beyond_margin" with
// the chosen axes only, then a line per compared point (4 decimals, an unknown dz empty,
// beyond_margin 1 or 0), every line ending in CR LF.
std::string comparisonTable(const Comparison& comparison, const CompareOptions& options);

// The table's file beside the report: "job.div" gives "job.csv" ("job.csv" gives "job_table.csv").
std::filesystem::path comparisonTablePath(const std::filesystem::path& reportPath);

struct ComparisonRun {
    CompareOptions options;
    Comparison comparison;
    std::filesystem::path drawing; // empty: none exported
    std::filesystem::path table;   // the difference table beside the report
};

// The comparison command: the options dialog (its OK check is compareOptionsProblem), the
// reference read (none: 1223), with Export DXF the drawing's name asked (proposed
// DOCUMENT_div.dxf; Cancel ends without a report) and the drawing written (failed: 1223),
// then the difference table and the report saved at `reportPath` (failed: 1223) and shown. Nothing when it ended
// early; every file it wrote is named in the result.
std::optional<ComparisonRun> runComparison(std::span<const CCoo> document, const std::filesystem::path& documentPath,
                                           const std::filesystem::path& referencePath,
                                           const std::filesystem::path& reportPath);

// The reference file's records: a coordinate file, or a control-station file (.cfp) whose
// stations read as points without info. Nothing (message shown) when it gives no records.
std::optional<std::vector<CCoo>> readReferenceRecords(const std::filesystem::path& path);

} // namespace meridan::tools
