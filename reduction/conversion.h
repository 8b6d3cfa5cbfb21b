#pragma once
// Measurement to calculation conversion (MES_Conversie): every measurement record becomes
// one calculation record per drawing-code pair, plus the auxiliary records that
// constructions, point references and dimension series need. Face II directions are
// compared with their face I reading and left out. Nothing here computes coordinates.

#include "core/pointids.h"
#include "core/records.h"

#include <span>
#include <string>
#include <vector>

namespace meridan {

struct ConversionOptions {
    bool gps = false;               // the GPS layout: x, y, z instead of hz, V, sd, ppm, mm
    bool alphanumericCodes = false; // letters allowed as line numbers (layer memory 1..35 instead of 1..9)
    PointIds pointIds{};            // the job's numbered ids: the report names such points with their id
};

struct ConversionResult {
    std::vector<CCal> records;
    // The report lines (each ending in CR LF) for the conversion report, the closing
    // "Conversion successful." included.
    std::string report;
};

// Converts the measurements in document order. Flags in `info` are in the current language.
ConversionResult convertMeasurements(std::span<const CMes> measurements, const ConversionOptions& options);

} // namespace meridan
