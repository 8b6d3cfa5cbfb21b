/*
 * Writes the input files of the MOVE3 network adjustment from a calculation's records and its
 * control stations. writeMOVE reads the stations of the .cfp file, decides the dimension with
 * moveDimension, and builds every direction line through directionLines before anything is
 * written, so a refused point number leaves no file. writeMoveStationFiles uses the same dimension
 * decision to write the coordinate file and then the project file. isRd chooses between the RD and
 * LOCAL projection from the first station, and writeWhole writes each file in one go.
 */
#include "reduction/networkexport.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "reduction/traverseobservations.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace meridan {
namespace {

// The upper bound for point numbers (eight digits). A larger reference number is refused with
// messages 1829 and 1828.
constexpr std::int64_t kLargestMoveNumber = 99999999;
// The origin of the Dutch national grid (RD).
constexpr double kRdOriginX = 155000.0;
constexpr double kRdOriginY = 463000.0;

// The project file as MOVE3 expects it. An empty entry stands for a line that depends on
// the network: the base path, the dimension and the projection, in this order.
constexpr std::string_view kProjectLines[] = {
    "MOVE3 V3.4.0    PRJ file",
    "$",
    "",
    "$ INCLUDED FILE TYPES",
    "TerCoord            YES",
    "GPSCoord            NO",
    "TerObserv           YES",
    "GPSObserv           NO",
    "GeoidModel          NO",
    "FeatureCode         NONE",
    "$ GEOMETRY PARAMETERS",
    "",
    "",
    "LonOriginCM            5 23 15.50000",
    "LatOrigin             52 09 22.17800",
    "StandPar1           ",
    "StandPar2           ",
    "ProjScaleFac             1.000000000",
    "FalseEasting                  0.0000",
    "FalseNorthing                 0.0000",
    "Ellipsoid           BESSEL_1841",
    "SemiMajAx               6377397.1550",
    "InvFlatt               299.152812800",
    "TransProj           NONE",
    "GPSCoordType        XYZ",
    "$ ADJUSTMENT PARAMETERS",
    "AdjDesign           ADJUST",
    "Phase               1",
    "InnerConstraint     TRUE",
    "AngleUnit           GON",
    "LinearUnit          m  1.0000000000000  METER",
    "IterMax             3",
    "Epsilon             0.0001",
    "Delta               1.0e-006",
    "CovMatrix           NONE",
    "APostVarFac         DONOT",
    "VarComponent        NONE",
    "VarIterMax          5",
    "VarEpsilon          0.0100",
    "FilterFreeStations  FALSE",
    "EstAddTrf           DONOT",
    "$ PRECISION AND TESTING PARAMETERS",
    "Sigma0              1.0e+000",
    "Alfa0               0.0010",
    "Beta                    0.80",
    "ConfidenceLevel1D   0.683",
    "ConfidenceLevel2D   0.394",
    "C0                    0.000",
    "C1                    1.000",
    "$ DEFAULT STANDARD DEVIATIONS",
    "SigmaAbsR                 0.00100",
    "SigmaRelR                 0.00003",
    "SigmaAbsS                  0.0100",
    "SigmaRelS                     1.0",
    "SigmaAbsZ                 0.00200",
    "SigmaRelZ                 0.00003",
    "SigmaAbsA                 0.00100",
    "SigmaRelA                 0.00003",
    "SigmaDHA                     0.00",
    "SigmaDHB                     1.00",
    "SigmaDHC                    10.00",
    "SigmaAbsDX                 0.0100",
    "SigmaRelDX                    1.0",
    "SigmaAbsX                 10.0000",
    "SigmaLatLon                0.0100",
    "SigmaHgt                   0.0100",
    "SigmaXYZ                   0.0100",
    "SigmaCentr                 0.0030",
    "SigmaInstr                 0.0050",
    "SigmaTape                  0.0100",
    "SigmaOrthogonal            0.0100",
    "SigmaDistLine              0.0150",
    "SigmaAngle                0.10000",
    "SigmaIdealXY               0.0000",
    "SigmaIdealH                0.0000",
    "$ ADDITIONAL PARAMETERS",
    "ScaleFac0      FIXED  1.0000000",
    "ScaleFac1      FIXED  1.0000000",
    "ScaleFac2      FIXED  1.0000000",
    "ScaleFac3      FIXED  1.0000000",
    "ScaleFac4      FIXED  1.0000000",
    "ScaleFac5      FIXED  1.0000000",
    "ScaleFac6      FIXED  1.0000000",
    "ScaleFac7      FIXED  1.0000000",
    "ScaleFac8      FIXED  1.0000000",
    "ScaleFac9      FIXED  1.0000000",
    "VertRefr0      FIXED   0.13",
    "VertRefr1      FIXED   0.13",
    "VertRefr2      FIXED   0.13",
    "VertRefr3      FIXED   0.13",
    "VertRefr4      FIXED   0.13",
    "VertRefr5      FIXED   0.13",
    "VertRefr6      FIXED   0.13",
    "VertRefr7      FIXED   0.13",
    "VertRefr8      FIXED   0.13",
    "VertRefr9      FIXED   0.13",
    "AzimOffs0      FIXED        0.00000",
    "AzimOffs1      FIXED        0.00000",
    "AzimOffs2      FIXED        0.00000",
    "AzimOffs3      FIXED        0.00000",
    "AzimOffs4      FIXED        0.00000",
    "AzimOffs5      FIXED        0.00000",
    "AzimOffs6      FIXED        0.00000",
    "AzimOffs7      FIXED        0.00000",
    "AzimOffs8      FIXED        0.00000",
    "AzimOffs9      FIXED        0.00000",
    "GPSTrfTX            FREE             0.0000       0.0000",
    "GPSTrfTY            FREE             0.0000       0.0000",
    "GPSTrfTZ            FREE             0.0000       0.0000",
    "GPSTrfRX            FREE            0.00000      0.00000",
    "GPSTrfRY            FREE            0.00000      0.00000",
    "GPSTrfRZ            FREE            0.00000      0.00000",
    "GPSTrfSc            FREE       1.0000000000 0.0000000000",
    "LocalTrfType        NONE",
    "$ PRINT OUTPUT SWITCHES",
    "PrProjConst         YES",
    "PrInpCoords         YES",
    "PrAddParms          YES",
    "PrInpObsv           YES",
    "PrAdjCoords         YES",
    "PrExtReliab         NO",
    "PrAbsStandEll       YES",
    "PrRelStandEll       YES",
    "PrTestCoords        YES",
    "PrErrCoords         YES",
    "PrAdjParms          YES",
    "PrAdjObsv           YES",
    "PrTestObsv          YES",
    "PrErrObsv           YES",
    "LogFile             XML",
    "$",
};

// The document's path without its extension: the text up to its last ".".
std::string basePath(const std::filesystem::path& document)
{
    // The slash check keeps a dot inside a folder name from counting: "C:\a.b\job" has its last
    // dot before its last slash, so the whole text is returned, while "C:\a.b\job.cal" gives
    // "C:\a.b\job".
    const std::string text = document.string();
    const std::size_t dot = text.rfind('.');
    const std::size_t slash = text.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return text;
    return text.substr(0, dot);
}

bool isRd(std::span<const CChp> stations)
{
    if (stations.empty())
        return false;
    // Only the first station decides. For example (120000, 480000) lies hypot(35000, 17000) ≈
    // 38910 from the origin, which is below kRdRadius, so it is RD; an empty list is never RD.
    return std::hypot(stations.front().x - kRdOriginX, stations.front().y - kRdOriginY) < kRdRadius;
}

bool writeWhole(const std::filesystem::path& path, const std::string& text)
{
    auto file = TextFileWriter::open(path);
    // The short-circuit means commit runs only after the whole text was written, and any failed
    // step gives false.
    return file && file->writeText(text) && file->commit();
}

// The number of a station or target record: its reference number as a whole number from 1
// to 99999999. Nothing when it is not (the message shown, the cursor on its row).
std::optional<std::int32_t> moveNumber(const CCal& record)
{
    const std::string_view text = trimView(record.verwijsnr);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large still has all its digits consumed (end reaches the end with
    // result_out_of_range), so it passes as whole here and is caught by the range check below.
    // Text such as "12a" or "" fails here with message 1049.
    const bool whole = !text.empty() && error != std::errc::invalid_argument && end == text.data() + text.size();
    if (!whole || !isInteger(text)) {
        host().showRow(record.linenr);
        warning(msgText(1049) + numberText(record.puntnr) + ".");
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range || value > kLargestMoveNumber) {
        host().showRow(record.linenr);
        // On out_of_range from_chars leaves `value` untouched, so the raw text is shown instead of
        // the zero still held in `value`.
        const std::string number = error == std::errc::result_out_of_range ? " " + std::string(text) : numberText(value);
        warning(msgText(1829) + number + msgText(1828));
        return std::nullopt;
    }
    // A parsed value below 1, such as "0", gets message 1004 together with message 1000.
    if (value < 1) {
        host().showRow(record.linenr);
        warning(msgText(1004) + numberText(value) + ": " + msgText(1000));
        return std::nullopt;
    }
    // The checks above keep the value within 1 to 99999999, so it fits in 32 bits.
    return static_cast<std::int32_t>(value);
}

bool isExportedDirection(int rc, const NetworkExportOptions& options)
{
    // Auxiliary mode takes all four codes. Otherwise only one face is taken: face 2 gives the
    // face-two code, and any other value of `face` gives face one.
    if (options.auxiliary)
        return rc == kRcDirectionFaceOne || rc == kRcDirectionFaceTwo || rc == kRcAuxiliaryPoint ||
               rc == kRcThirdDirection;
    return rc == (options.face == 2 ? kRcDirectionFaceTwo : kRcDirectionFaceOne);
}

void appendDirectionLine(std::string& out, std::int32_t station, std::int32_t target, int setUp, const CCal& record,
                         const CircleReading& reading, int dimension)
{
    // The fields are fixed-width columns. The set-up number follows "R", for example "R2" on a
    // station's second set-up.
    out += "TS  ";
    appendField(out, static_cast<long long>(station), 12);
    appendField(out, static_cast<long long>(target), 11);
    out += "      0.00000 ";
    appendField(out, record.maat, 14, 5);
    out += "  R";
    out += std::to_string(setUp);
    out += "  ";
    appendField(out, reading.hz, 14, 5);
    out += "         0.00000        0.00000 ";
    // Only a record with a slope distance gets the distance (its absolute value) and zenith parts
    // and the 2D/3D flag; otherwise the line ends after the direction.
    if (record.sd != 0) {
        out += " S0  ";
        appendField(out, std::fabs(record.sd), 14, 5);
        out += "          0.0000            0.0  Z0  ";
        appendField(out, reading.V, 14, 5);
        out += "          0.0000            0.0  ";
        out += dimension == 3 ? "3D" : "2D";
    }
    out += kCrLf;
}

// The direction lines of the records, or nothing when a number was refused.
std::optional<std::string> directionLines(std::span<const CCal> records, const NetworkExportOptions& options,
                                          int dimension)
{
    std::string lines;
    // A rough estimate of the length of one line per record, which only saves reallocations.
    lines.reserve(records.size() * 200);
    // Counts the set-ups of each station so that a station occupied twice numbers its directions
    // R1 and then R2.
    std::unordered_map<std::int32_t, int> setUps;
    std::unordered_set<std::int32_t> targetsOfSetUp;
    std::optional<std::int32_t> station;
    int setUp = 0;
    for (const CCal& record : records) {
        // A station record opens a new set-up. A refused station number ends the whole export.
        if (record.rc == kRcStation || record.rc == kRcEccentricStation) {
            station = moveNumber(record);
            if (!station)
                return std::nullopt;
            setUp = ++setUps[*station];
            // The duplicate check of auxiliary mode applies within one set-up only.
            targetsOfSetUp.clear();
            continue;
        }
        // Directions before the first station record, and codes this mode does not export, are
        // skipped.
        if (!station || !isExportedDirection(record.rc, options))
            continue;
        const std::optional<std::int32_t> target = moveNumber(record);
        if (!target)
            return std::nullopt;
        // A target equal to its own station is reported with message 1842 and skipped; it does not
        // end the export.
        if (*target == *station) {
            information(msgText(1842) + std::to_string(*station) + ".");
            continue;
        }
        // In auxiliary mode only the first direction to a target in a set-up is written; later
        // ones are dropped.
        if (options.auxiliary && !targetsOfSetUp.insert(*target).second)
            continue;
        // Auxiliary readings are converted by faceOneReading, while in face mode the record's hz
        // and V go out as they are.
        const CircleReading reading = options.auxiliary ? faceOneReading(record) : CircleReading{record.hz, record.V};
        appendDirectionLine(lines, *station, *target, setUp, record, reading, dimension);
    }
    return lines;
}

std::string header(std::string_view kind, std::string_view name)
{
    std::string text = "MOVE3 V3.3.0 ";
    text += kind;
    text += " file";
    text += kCrLf;
    text += "$";
    text += kCrLf;
    text += name;
    text += kCrLf;
    text += "$";
    text += kCrLf;
    return text;
}

std::string coordinateText(const std::filesystem::path& document, std::span<const CChp> stations, int dimension)
{
    // The name line is the document's file name without folder or extension.
    std::string text = header("TCO", document.stem().string());
    text += isRd(stations) ? "PROJECTION RD" : "PROJECTION LOCAL";
    text += kCrLf;
    text += "$";
    text += kCrLf;
    text.reserve(text.size() + stations.size() * 80);
    for (const CChp& station : stations) {
        text += "    ";
        // Point numbers are left-aligned in 15 columns and the coordinates are right-aligned with
        // 4 decimals.
        text += alignLeft(std::to_string(station.puntnr), 15);
        appendField(text, station.x, 19, 4);
        appendField(text, station.y, 19, 4);
        // A 2D file leaves out z entirely, so it never carries an unknown height.
        if (dimension == 3)
            appendField(text, station.z, 19, 4);
        text += kCrLf;
    }
    text += "$";
    text += kCrLf;
    return text;
}

std::string projectText(const std::filesystem::path& document, std::span<const CChp> stations, int dimension)
{
    // These fill the empty entries of kProjectLines in order. The table must hold exactly three
    // empty entries, because a fourth would index past this array.
    const std::array<std::string, 3> variable = {
        basePath(document),
        "Dimension           " + std::to_string(dimension),
        std::string("Projection          ") + (isRd(stations) ? "RD" : "LOCAL"),
    };
    std::string text;
    std::size_t next = 0;
    for (const std::string_view line : kProjectLines) {
        text += line.empty() ? std::string_view(variable[next++]) : line;
        text += kCrLf;
    }
    return text;
}

} // namespace

std::filesystem::path moveObservationPath(const std::filesystem::path& calFile)
{
    return sideFilePath(calFile, ".cal", ".obs");
}

std::filesystem::path moveCoordinatePath(const std::filesystem::path& document)
{
    // The base path is used rather than a fixed extension, so a document of any extension gets
    // ".tco" beside it.
    return basePath(document) + ".tco";
}

std::filesystem::path moveProjectPath(const std::filesystem::path& document)
{
    return basePath(document) + ".prj";
}

int moveDimension(std::span<const CChp> stations, bool heightsInMove)
{
    if (!heightsInMove)
        return 2;
    // A single station without a height is enough to drop the whole network to 2D.
    for (const CChp& station : stations)
        if (!hasHeight(station.z))
            return 2;
    return 3;
}

std::optional<std::filesystem::path> writeMOVE(const std::filesystem::path& calFile, std::span<const CCal> records,
                                               const std::filesystem::path& cfpFile,
                                               const NetworkExportOptions& options)
{
    // With the setting off, the export does nothing and shows no message.
    if (!settings().movefiles)
        return std::nullopt;
    if (!fileExists(cfpFile)) {
        warning(msgText(298));
        return std::nullopt;
    }
    const RecordFile<CChp> stations = readChpRecords(cfpFile);
    if (!stations.ok)
        return std::nullopt;
    const int dimension = moveDimension(stations.records, options.heightsInMove);
    // The export goes on in 2D after this warning.
    if (options.heightsInMove && dimension == 2)
        warning(msgText(1906));

    const std::optional<std::string> lines = directionLines(records, options, dimension);
    if (!lines)
        return std::nullopt;
    // The name line is the calculation's file name with ".cal" removed.
    std::string text = header("OBS", sideFilePath(calFile.filename(), ".cal", "").string());
    text += "ANGLEUNIT GON";
    text += kCrLf;
    text += "$";
    text += kCrLf;
    text += *lines;
    text += "$";
    text += kCrLf;
    const std::filesystem::path path = moveObservationPath(calFile);
    // All direction lines were built before this write, so a refused number has already returned
    // with no file on disk.
    if (!writeWhole(path, text))
        return std::nullopt;
    return path;
}

std::vector<std::filesystem::path> writeMoveStationFiles(const std::filesystem::path& document,
                                                         std::span<const CChp> stations, bool heightsInMove)
{
    const int dimension = moveDimension(stations, heightsInMove);
    const std::filesystem::path coordinates = moveCoordinatePath(document);
    const std::filesystem::path project = moveProjectPath(document);
    // The coordinate file is written first. If the project file then fails, the coordinate file
    // stays on disk, yet the result is empty.
    if (!writeWhole(coordinates, coordinateText(document, stations, dimension)) ||
        !writeWhole(project, projectText(document, stations, dimension)))
        return {};
    // The coordinate file comes first and the project file second.
    return {coordinates, project};
}

} // namespace meridan
