/*
 * Reads TDS raw-file lines one at a time into a LineBuilder: readLine trims each line, takes the
 * record type before the first comma and hands mode, backsight, set-up and observation records to
 * their readers. State carries across lines: the angle and distance units from the last MO record,
 * and the backsight azimuth that an AR angle needs, which each BK resets and each OC clears. So an
 * MO must come before the observations it converts, and a BK before the angles right it serves.
 * importTds starts the builder and passes it, the path and the reader to readLinesIntoBuilder.
 */
#include "import/tds.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "import/readlines.h"

#include <cmath>
#include <optional>

namespace meridan {
namespace {

constexpr int kMsgNoUnits = 3700;          // "No units declared in the file: ..."
constexpr int kMsgUnknownAngleUnit = 3701; // "Unknown angle unit in the header, read in gon: "
constexpr int kMsgUnknownDistanceUnit = 3702;
constexpr int kMsgNoNumber = 3706;         // "value is not a number: "
constexpr int kMsgMissingValues = 3810;    // "point, horizontal angle, zenith angle or slope distance missing"
constexpr int kMsgNoBacksight = 3811;      // "angle right without a backsight"
constexpr int kMsgReportTitle = 5001;      // "Report of TDS-import of "
constexpr int kMsgScaleNotApplied = 4603;  // "Scale factor of the file not applied to the distances ...: "

bool isObservationRecord(std::string_view type)
{
    // Only these five types carry an observation; readLine ignores any other type it does not
    // handle itself.
    return type == "SS" || type == "BD" || type == "BR" || type == "FD" || type == "FR";
}

// Calls `item(label, value)` for every item "LLvalue" of a ","-separated record after
// its type.
template <typename Item>
void forEachItem(std::string_view record, Item item)
{
    // Items begin after each comma, so the record type before the first comma is never passed to
    // `item`, and a record without a comma yields nothing. Example: "SS,FP5,AR10" gives ("FP","5")
    // and then ("AR","10").
    std::size_t start = record.find(',');
    while (start != std::string_view::npos) {
        const std::size_t end = record.find(',', start + 1);
        const std::string_view field =
            trimView(record.substr(start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1));
        // A field shorter than two characters has no full label and is skipped; a bare label such
        // as "BS" is passed with an empty value.
        if (field.size() >= 2)
            item(field.substr(0, 2), field.substr(2));
        // After the last field `end` is npos, which ends the loop.
        start = end;
    }
}

} // namespace

void TdsReader::readUnits(std::string_view record)
{
    // Set for any MO record, even one whose units are all unknown, so the no-units report line is
    // then never written.
    unitsDeclared_ = true;
    forEachItem(record, [this](std::string_view label, std::string_view value) {
        if (label == "UN") {
            // An unknown UN value leaves the unit already in force, which is metres until an MO
            // sets another.
            if (value == "0")
                distanceUnit_ = DistanceUnit::Feet;
            else if (value == "1")
                distanceUnit_ = DistanceUnit::Metres;
            else if (value == "2")
                distanceUnit_ = DistanceUnit::UsSurveyFeet;
            else
                builder_.addReportLine(msgText(kMsgUnknownDistanceUnit) + "UN" + std::string(value));
        } else if (label == "SF") {
            // The data collector's grid scale factor for the coordinates it computes: the
            // measurement file keeps the distances as measured, and the project's line
            // enlargement scales them in the computations.
            const auto factor = parseDouble(value);
            // An unreadable factor is reported as well, and so is any value other than exactly
            // 1.0.
            if (!factor || *factor != 1.0)
                builder_.addReportLine(msgText(kMsgScaleNotApplied) + "SF" + std::string(value));
        } else if (label == "AU") {
            if (value == "0")
                angleUnit_ = AngleUnit::DegreesMinutesSeconds;
            else if (value == "1")
                angleUnit_ = AngleUnit::Gon;
            else
                builder_.addReportLine(msgText(kMsgUnknownAngleUnit) + "AU" + std::string(value));
        }
    });
}

void TdsReader::readBacksight(long row, std::string_view record)
{
    // Angles right count from the backsight: its azimuth BS when the record gives one, else
    // its circle reading BC (a field without a value, "BS", gives none).
    hasBacksight_ = false;
    // Both values are collected before one is chosen, so BS wins over BC whatever their order in
    // the record.
    std::optional<double> azimuth, circle;
    std::string refused;
    forEachItem(record, [&](std::string_view label, std::string_view value) {
        if ((label != "BS" && label != "BC") || value.empty())
            return;
        bool valid = false;
        // Converted with the angle unit of the last MO record; `valid` comes back false when the
        // text cannot be read.
        const double gon = angleTextToGon(value, angleUnit_, valid);
        if (valid)
            (label == "BS" ? azimuth : circle) = gon;
        else if (refused.empty())
            refused = msgText(kMsgNoNumber) + std::string(value);
    });
    // Any unreadable angle refuses the whole record and leaves the set-up without a backsight,
    // because hasBacksight_ was cleared above; only the first bad value is named.
    if (!refused.empty()) {
        builder_.logIncompleteRow(row, refused);
        return;
    }
    // A BK with neither value also leaves no backsight, so angles right are refused until the next
    // usable BK.
    if (azimuth || circle) {
        backAzimuth_ = azimuth ? *azimuth : *circle;
        hasBacksight_ = true;
    }
}

void TdsReader::readObservation(long row, std::string_view line)
{
    // Everything after the first "--" is the description; items are read only from the part before
    // it.
    const std::size_t dashes = line.find("--");
    const std::string_view record = line.substr(0, dashes);
    const std::string_view description =
        dashes == std::string_view::npos ? std::string_view{} : trimView(line.substr(dashes + 2));

    std::string pointId;
    std::optional<double> azimuth, angleRight, zenith, slope;
    std::string refused;
    // When labels repeat, the last FP or BP and the last valid value of each numeric label are
    // kept.
    forEachItem(record, [&](std::string_view label, std::string_view value) {
        if (label == "FP" || label == "BP") {
            pointId = std::string(value);
            return;
        }
        const bool angle = label == "AZ" || label == "AR" || label == "ZE";
        if (!angle && label != "SD")
            return;
        double number = 0;
        bool valid = false;
        if (angle) {
            number = angleTextToGon(value, angleUnit_, valid);
        } else if (const auto distance = parseDouble(value)) {
            // Distances are converted to metres with the unit of the last MO record.
            number = distanceToMetres(*distance, distanceUnit_);
            valid = true;
        }
        if (!valid) {
            if (refused.empty())
                refused = msgText(kMsgNoNumber) + std::string(value);
            return;
        }
        (label == "AZ" ? azimuth : label == "AR" ? angleRight : label == "ZE" ? zenith : slope) = number;
    });
    if (!refused.empty()) {
        // The point id is logged when one was read anywhere in the record, so the report can name
        // the point.
        builder_.logIncompleteRow(row, refused, pointId);
        return;
    }
    // Either an azimuth or an angle right gives the horizontal angle; the zenith angle and the
    // slope distance are both required.
    if (pointId.empty() || (!azimuth && !angleRight) || !zenith || !slope) {
        builder_.logIncompleteRow(row, msgText(kMsgMissingValues), pointId);
        return;
    }
    double hz = 0;
    // AZ takes precedence over AR when a record carries both.
    if (azimuth) {
        hz = *azimuth;
    } else {
        if (!hasBacksight_) {
            builder_.logIncompleteRow(row, msgText(kMsgNoBacksight));
            return;
        }
        // Example: backsight 350 gon plus angle right 80 gon gives fmod(430, 400) = 30 gon.
        hz = wrapFullCircle(std::fmod(backAzimuth_ + *angleRight, 400.0));
    }
    // Reported once per file, at the first accepted observation, so a file without MO tells the
    // user it was read in the default gon and metres.
    if (!unitsDeclared_ && !unitsReported_) {
        builder_.addReportLine(msgText(kMsgNoUnits));
        unitsReported_ = true;
    }
    CodeFields codes;
    std::size_t start = 0;
    // Splits the description at "+" into the code fields in order; the last field takes the rest
    // of the text, plus signs included. Example: "A+B" gives "A" and "B", and the later fields
    // stay as constructed.
    for (std::size_t i = 0; i < codes.size() && start <= description.size(); ++i) {
        const std::size_t plus = i + 1 < codes.size() ? description.find('+', start) : std::string_view::npos;
        codes[i] = std::string(description.substr(start, plus == std::string_view::npos ? std::string_view::npos
                                                                                          : plus - start));
        // Putting `start` one past the end stops the loop once the last piece has been taken.
        start = plus == std::string_view::npos ? description.size() + 1 : plus + 1;
    }
    makeCodesHoldable(codes, row, builder_);
    builder_.addMeasurement(row, pointId, codes[0], codes[1], codes[2], codes[3], codes[4], hz, *zenith, *slope, 0.0,
                            0.0);
}

void TdsReader::readLine(long row, std::string_view line)
{
    line = trimView(line);
    // Dropping the two dashes makes the note read as an ordinary MO record, so its units apply.
    if (line.starts_with("--MO,"))
        line.remove_prefix(2); // a data collector's copy of the mode record
    // A line without a comma is taken whole as its type.
    const std::string_view type = line.substr(0, line.find(','));
    if (type == "MO")
        readUnits(line);
    else if (type == "BK")
        readBacksight(row, line);
    else if (type == "OC")
        hasBacksight_ = false; // a new set-up
    else if (isObservationRecord(type))
        readObservation(row, line);
}

// TDS has no summary lines for the report.
void TdsReader::finish() {}

bool importTds(const std::filesystem::path& input, const std::filesystem::path& output,
               const PointIdNumbering& numbering)
{
    LineBuilder builder(numbering);
    builder.startImport(output, false, importReportTitle(input, output, kMsgReportTitle));
    TdsReader reader(builder);
    // The result of the import is whatever readLinesIntoBuilder returns.
    return readLinesIntoBuilder(builder, input, reader);
}

} // namespace meridan
