#pragma once
// Measurement to calculation conversion (MES_Conversie): every measurement record becomes
// one calculation record per drawing-code pair, plus the auxiliary records that
// constructions, point references and dimension series need. Face II directions are
// compared with their face I reading and left out. Nothing here computes coordinates.

#include "core/pointids.h"
#include "core/records.h"

#include <memory>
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

// Converts measurements one at a time in document order. It keeps only what the rules look
// back on (the last three point numbers, the station set-up and its first two directions,
// the series in progress, the layer memory, the codes of the measurement before), so a
// measurement file of any length converts in the same small memory. Flags in `info` are in
// the current language.
class MeasurementConverter {
public:
    // The report lines (each ending in CR LF) are appended to `report` as they come; it
    // must outlive the converter.
    MeasurementConverter(const ConversionOptions& options, std::string& report);
    ~MeasurementConverter();
    MeasurementConverter(const MeasurementConverter&) = delete;
    MeasurementConverter& operator=(const MeasurementConverter&) = delete;

    // Appends the calculation records of the next measurement to `records`, in order (none
    // for a face II reading).
    void convert(const CMes& measurement, std::vector<CCal>& records);
    // Ends the conversion: the closing lines of the report ("Conversion successful.").
    void finish();

private:
    class Converter;
    std::unique_ptr<Converter> converter_;
};

// Converts the measurements in document order (a MeasurementConverter over all of them).
ConversionResult convertMeasurements(std::span<const CMes> measurements, const ConversionOptions& options);

} // namespace meridan
