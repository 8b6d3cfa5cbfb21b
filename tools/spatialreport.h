#pragma once
// The report of a spatial fit (saved as DOCUMENT.translog): the pairs with the moved
// document point and, when asked, its residual; the other rows of the document as moved;
// what was left out for want of a height; the fitted rotation, shift and RMS; and the count
// of residuals beyond the threshold. Lines end in CR LF.

#include "tools/spatialfit.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace meridan::tools {

// A row of the document that took no part in the fit, as the report lists it.
struct OtherRow {
    std::string number;           // as the document shows it
    std::optional<Point3D> moved; // nothing: not moved, as it has no height
};

struct SpatialReportInput {
    std::string document;  // the document's path, as named in the first line
    std::string reference; // the reference file's path
    bool listResiduals = true;
    double thresholdMm = 20;
    bool withScale = false; // the fit had a scale factor: the report states it
};

std::string spatialFitReport(const SpatialFit& fit, std::span<const OtherRow> otherRows,
                             const SpatialReportInput& input);

// Where the report of a document is saved: x.coo gives x.translog.
std::filesystem::path spatialReportPath(const std::filesystem::path& document);

} // namespace meridan::tools
