/*
 * Builds the text of a spatial fit report from a SpatialFit, the document's other rows and the
 * report options, appending to one string. The order is fixed: heading, pair lines, other rows,
 * lists of points without height, rotation, shift, optional scale, RMS and the marked count. The
 * append helpers only format. spatialReportPath names the file the text is saved to.
 */
#include "tools/spatialreport.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/paths.h"
#include "drawing/constants.h"

#include <cmath>

namespace meridan::tools {
namespace {

constexpr int kMsgTransformedOf = 1737;
constexpr int kMsgOn = 1738;
constexpr int kMsgThereAre = 1739;
constexpr int kMsgResiduesGreaterThan = 1740;
constexpr int kMsgLeftOutWithoutHeight = 5100;
constexpr int kMsgNotMovedWithoutHeight = 5101;
constexpr int kMsgRotation = 5102;
constexpr int kMsgShift = 5103;
constexpr int kMsgRms = 5104;
constexpr int kMsgScale = 5107;

void appendPoint(std::string& out, std::string_view number, const Point3D& p)
{
    out += formatField(number, 8);
    for (const double value : {p.x, p.y, p.z}) {
        out += ',';
        out += formatField(value, 12, 4);
    }
}

// ", a=x, b=y, c=z" after a point, " a=x, ..." after a label.
void appendTriple(std::string& out, const char* lead, const char* a, const char* b, const char* c, double x, double y,
                  double z)
{
    out += lead;
    out += a;
    out += '=';
    out += formatField(x, 11, 4);
    out += ", ";
    out += b;
    out += '=';
    out += formatField(y, 11, 4);
    out += ", ";
    out += c;
    out += '=';
    out += formatField(z, 11, 4);
}

void appendResidual(std::string& out, const FittedPair& pair)
{
    appendTriple(out, ", ", "dx", "dy", "dz", pair.dx, pair.dy, pair.dz);
}

// Writes nothing for an empty list, so no heading stands alone.
void appendNumbers(std::string& out, int message, std::span<const std::string> numbers)
{
    if (numbers.empty())
        return;
    out += msgText(message);
    for (const std::string& number : numbers)
        out += ' ' + number;
    out += kCrLf;
}

} // namespace

std::string spatialFitReport(const SpatialFit& fit, std::span<const OtherRow> otherRows,
                             const SpatialReportInput& input)
{
    std::string out = msgText(kMsgTransformedOf) + input.document + msgText(kMsgOn) + input.reference + kCrLf + kCrLf;
    for (const FittedPair& pair : fit.pairs) {
        appendPoint(out, std::to_string(pair.number), pair.moved);
        // Residual, weight and mark appear only when residuals are listed; the weight only when it
        // is not 1, with numberText's first character dropped.
        if (input.listResiduals) {
            appendResidual(out, pair);
            if (pair.weight != 1)
                out += ", w=" + numberText(pair.weight).substr(1);
            if (pair.marked)
                out += '!';
        }
        out += kCrLf;
    }

    std::vector<std::string> notMoved;
    for (const OtherRow& row : otherRows) {
        // Rows without a moved position are only named later, in the not-moved list.
        if (!row.moved) {
            notMoved.push_back(row.number);
            continue;
        }
        appendPoint(out, row.number, *row.moved);
        // A residual is added only when a weight-0 pair of the same number, compared as text,
        // exists; the first match is used.
        if (input.listResiduals)
            for (const FittedPair& excluded : fit.excluded)
                if (std::to_string(excluded.number) == row.number) {
                    appendResidual(out, excluded);
                    break;
                }
        out += kCrLf;
    }

    std::vector<std::string> withoutHeight;
    for (const std::int64_t number : fit.withoutHeight)
        withoutHeight.push_back(std::to_string(number));
    appendNumbers(out, kMsgLeftOutWithoutHeight, withoutHeight);
    appendNumbers(out, kMsgNotMovedWithoutHeight, notMoved);

    out += kCrLf;
    // The angles from anglesOf are printed multiplied by kRho.
    const RotationAngles angles = anglesOf(fit.motion.rotation);
    out += msgText(kMsgRotation);
    appendTriple(out, " ", "omega", "phi", "kappa", angles.omega * kRho, angles.phi * kRho, angles.kappa * kRho);
    out += kCrLf;
    // The shift t of p' = R p + t.
    const Point3D origin = fit.motion.apply({0, 0, 0});
    out += msgText(kMsgShift);
    appendTriple(out, " ", "dx", "dy", "dz", origin.x, origin.y, origin.z);
    out += kCrLf;
    // The scale line follows the input's flag, not the fit.
    if (input.withScale)
        out += msgText(kMsgScale) + " " + fixedText(fit.motion.scale, 9) + kCrLf;
    out += msgText(kMsgRms);
    appendTriple(out, " ", "dx", "dy", "dz", fit.rmsX, fit.rmsY, fit.rmsZ);
    out += kCrLf;

    // The marked count is printed only alongside the residuals it counts.
    if (input.listResiduals)
        out += msgText(kMsgThereAre) + numberText(fit.markedCount) + msgText(kMsgResiduesGreaterThan) +
               numberText(input.thresholdMm) + " mm" + kCrLf;
    return out;
}

std::filesystem::path spatialReportPath(const std::filesystem::path& document)
{
    // Passes the document's own extension and .translog to sideFilePath.
    return sideFilePath(document, document.extension().string(), ".translog");
}

} // namespace meridan::tools
