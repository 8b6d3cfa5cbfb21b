#include "import/gsi.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/programlog.h"
#include "core/textfile.h"
#include "import/codefields.h"
#include "import/coordinatelines.h"
#include "core/records.h"
#include "import/importreport.h"
#include "import/readlines.h"
#include "import/stakeoutfile.h"

#include <cmath>

namespace meridan {
namespace {

constexpr int kMsgTo = 750;                 // " to "
constexpr int kMsgDoubleCodeRecord = 858;   // "Double code record at row number"
constexpr int kMsgUnknownRow = 860;         // "Unknown row identification "
constexpr int kMsgAtRow = 861;              // " at row nr."
constexpr int kMsgGsiImportFailed = 862;    // "Error at gsi-import."
constexpr int kMsgCoordinateTitle = 863;    // "Report of gsi-import of "
constexpr int kMsgNoHzV = 1888;             // "no hz, v format"
constexpr int kMsgNoXyz = 1889;             // "no x, y, z format"
constexpr int kMsgWordsNotRead = 2404;      // "Words not read (word index): "

std::string unknownRowLine(const GsiBlockHead& head)
{
    return msgText(kMsgUnknownRow) + numberText(head.type) + msgText(kMsgAtRow) + numberText(head.row);
}

// Block numbers keep four digits: a fifth would make the word longer than every GSI
// reader takes.
constexpr long kBlockNumbers = 10000;

// A coordinate word of a stake-out block: |metres| in millimetres, halves to even.
bool appendCoordinateWord(std::string& line, std::string_view indexAndInfo, double metres, std::size_t width)
{
    const double millimetres = std::nearbyint(std::abs(metres) * 1000.0);
    if (!(millimetres < 1e16))
        return false; // beyond the 16 digits of the widest word, or not a number
    line += ' ';
    return appendGsiWord(line, indexAndInfo, metres < 0 ? '-' : '+', static_cast<std::uint64_t>(millimetres), width);
}

// The line of one point, or false when a value does not fit its word.
bool appendStakeoutBlock(std::string& text, const CCoo& point, long blockNumber, bool gsi16, const PointIds& ids)
{
    const std::size_t width = gsi16 ? 16 : 8;
    char head[7] = "110000";
    for (long number = blockNumber % kBlockNumbers, i = 5; i >= 2; --i, number /= 10)
        head[i] = static_cast<char>('0' + number % 10);
    if (gsi16)
        text += '*';
    const std::string_view id = instrumentPointId(ids, point.puntnr, width);
    const bool named = !id.empty() ? appendGsiWord(text, head, '+', id, width)
                                   : point.puntnr >= 0 &&
                                         appendGsiWord(text, head, '+', static_cast<std::uint64_t>(point.puntnr), width);
    if (!named ||
        !appendCoordinateWord(text, "81..10", point.x, width) || !appendCoordinateWord(text, "82..10", point.y, width) ||
        (hasHeight(point.z) && !appendCoordinateWord(text, "83..10", point.z, width)))
        return false;
    text += " \r\n";
    return true;
}

} // namespace

bool exportGsi(std::span<const CCoo> records, const std::filesystem::path& path, bool gsi16, const PointIds& ids)
{
    std::string text;
    text.reserve(records.size() * (gsi16 ? 104 : 72));
    long blockNumber = 0;
    for (const CCoo& point : records) {
        if (!appendStakeoutBlock(text, point, ++blockNumber, gsi16, ids)) {
            showValueDoesNotFit(point.puntnr);
            return false;
        }
    }
    return saveCoordinateFile(path, text);
}

GsiMeasurementReader::GsiMeasurementReader(LineBuilder& builder, bool gps)
    : builder_(builder), gps_(gps), parser_([&builder](const std::string& line) { builder.addReportLine(line); })
{
}

void GsiMeasurementReader::readLine(std::string_view line)
{
    if (line.empty() || line.front() == ';')
        return;
    const GsiBlockHead head = gsiBlockHead(line);
    parser_.row = head.row;
    const std::string_view block = gsiBlockText(line);
    if (head.type == kGsiCodeBlock)
        readCodeBlock(block);
    else if (head.type == kGsiMeasurementBlock)
        readMeasurementBlock(block);
    else
        builder_.reportLeftOut(unknownRowLine(head));
}

void GsiMeasurementReader::readCodeBlock(std::string_view block)
{
    if (codeBlockCount_ > 0)
        builder_.addReportLine(msgText(kMsgDoubleCodeRecord) + numberText(parser_.row));
    forEachGsiWord(block, [this](std::string_view word) {
        parser_.parseGsiWord(word);
        return true;
    });
    codeBlock_ = true;
    ++codeBlockCount_;
}

void GsiMeasurementReader::readMeasurementBlock(std::string_view block)
{
    GsiValues& v = parser_.values;
    if (gps_)
        v.hasX = v.hasY = v.hasZ = false;
    else
        v.hasHz = v.hasV = v.hasSd = false;

    bool incomplete = false;
    forEachGsiWord(block, [this, &incomplete](std::string_view word) {
        incomplete = word.size() != kGsi8WordLength && word.size() != kGsi16WordLength;
        if (!incomplete)
            parser_.parseGsiWord(word);
        return !incomplete;
    });

    if (codeBlock_ && !v.codeWord && !v.codes[kTc].empty())
        v.codes[kTc] = GsiParser::carryOverCode(std::move(v.codes[kTc]));
    v.codeWord = false;

    const long row = parser_.row;
    if (incomplete) {
        builder_.logIncompleteRow(row, {});
        return;
    }
    if (gps_ && !(v.hasX && v.hasY && v.hasZ)) {
        builder_.logIncompleteRow(row, msgText(kMsgNoXyz), v.pointId);
        return;
    }
    if (!gps_ && !(v.hasHz && v.hasV && v.hasSd)) {
        builder_.logIncompleteRow(row, msgText(kMsgNoHzV), v.pointId);
        return;
    }

    parser_.cleanCodes();
    // The codes stay for the blocks after this one; each row gets what its columns hold.
    CodeFields codes = v.codes;
    makeCodesHoldable(codes, row, builder_);
    bool accepted = false;
    if (gps_) {
        accepted = builder_.addMeasurement(row, v.pointId, codes[kTc], codes[kLc], codes[kRc], codes[kMaat],
                                           codes[kVerwijsnr], v.x, v.y, v.z, 0.0, 0.0);
    } else {
        accepted = builder_.addMeasurement(row, v.pointId, codes[kTc], codes[kLc], codes[kRc], codes[kMaat],
                                           codes[kVerwijsnr], v.hz, v.V, v.sd, static_cast<double>(v.ppm), v.mm);
    }

    if (parser_.hasAttributes()) {
        // Attributes belong to the point they were measured with: when that point was
        // refused they are dropped rather than written for a point the file does not have.
        if (accepted) {
            CAttr attributes;
            for (std::size_t i = 0; i < v.attributes.size(); ++i)
                attributes.setVal(static_cast<int>(i) + 1, v.attributes[i].empty() ? "0" : v.attributes[i]);
            builder_.addAttributesOfLastMeasurement(std::move(attributes));
        }
        parser_.clearAttributes();
    }
    codeBlockCount_ = 0;
}

void GsiMeasurementReader::finish()
{
    if (!parser_.unreadWords.empty())
        builder_.addReportLine(notReadLine(kMsgWordsNotRead, parser_.unreadWords));
}

bool isGsiFile(const std::filesystem::path& input)
{
    return anyLineMatches(input, [](std::string_view line) {
        const int type = gsiBlockHead(line).type;
        return type == kGsiMeasurementBlock || type == kGsiCodeBlock;
    });
}

bool importGsiMeasurements(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                           const PointIdNumbering& numbering)
{
    LineBuilder builder(numbering);
    builder.startImport(output, gps, importReportTitle(input, output));
    if (!builder.askProjectData())
        return false;
    auto file = TextFileReader::open(input);
    if (!file)
        return false;
    GsiMeasurementReader reader(builder, gps);
    std::string_view line;
    while (file->next(line))
        reader.readLine(line);
    reader.finish();
    return builder.finishImport();
}

GsiCoordinateReader::GsiCoordinateReader(CoordinatePoints& points) : points_(points), parser_(points.reporter()) {}

bool GsiCoordinateReader::readLine(long /*row*/, std::string_view line)
{
    const GsiBlockHead head = gsiBlockHead(line);
    parser_.row = head.row;
    if (head.type == kGsiCodeBlock)
        return true;
    if (head.type != kGsiMeasurementBlock) {
        points_.report(unknownRowLine(head));
        return true;
    }
    GsiValues& v = parser_.values;
    v.hasX = v.hasY = v.hasZ = false;
    forEachGsiWord(gsiBlockText(line), [this](std::string_view word) {
        parser_.parseGsiWord(word);
        return true;
    });
    // A block without a height (or with dashes for it) is a point of unknown height.
    const double z = v.hasZ ? v.z : kUnknownHeight;
    // An id of digits is its point number as the word holds it (all zeros: point 0).
    const std::string id = v.pointIdUsable ? std::to_string(v.puntnr) : v.pointId;
    if (!v.hasX || !v.hasY)
        points_.refuse(head.row, {}, id);
    else
        points_.add(head.row, id, v.x, v.y, z);
    return true;
}

bool importGsiCoordinates(const std::filesystem::path& input, const std::filesystem::path& output,
                          const PointIdNumbering& numbering)
{
    ImportReport report(importReportTitle(input, output));
    auto file = TextFileReader::open(input);
    if (!file)
        return false;

    CoordinatePoints points(report.adder(), isControlStationFile(output), numbering);
    GsiCoordinateReader reader(points);
    std::string_view line;
    while (file->next(line))
        reader.readLine(file->lineNumber(), line);
    points.numberIds(output);
    // Written also without a single point, the failure named in the report.
    const bool saved = points.save(output);
    if (!saved)
        return false;

    const std::string windowTitle = msgText(kMsgCoordinateTitle) + input.string() + msgText(kMsgTo) + output.string();
    return report.finish(points.numberedIdLines(), points.finish(output, points.written() > 0, kMsgGsiImportFailed),
                         coordinateReportPath(output), windowTitle);
}

} // namespace meridan
