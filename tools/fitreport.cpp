/*
 * Assembles the precision part that each fit report ends with. unitWeightDeviation gives σ₀ from
 * the sum of squared residuals and the redundancy. That same σ₀ then drives residualMark and
 * countMarked for the residual lines and precisionLines for the closing lines. A σ₀ of 0 turns
 * marking off.
 */
#include "tools/fitreport.h"

#include "core/catalogue.h"
#include "core/formats.h"

#include <cmath>

namespace meridan::tools {
namespace {

constexpr int kUnitWeightDeviation = 5200; // "Standard deviation of unit weight s0 (m): "
constexpr int kRedundancy = 5201;          // ", redundancy "
constexpr int kMarkedResiduals = 5208;     // " residuals beyond 3 s0 (marked !)"

} // namespace

double unitWeightDeviation(double sumOfSquares, int redundancy)
{
    // Example: sum 0.08 m² with redundancy 2 gives √0.04 = 0.2 m; a redundancy of 0 or less gives
    // 0 instead of dividing.
    return redundancy > 0 ? std::sqrt(sumOfSquares / redundancy) : 0.0;
}

std::string_view residualMark(double residual, double sigma0)
{
    // With σ₀ 0.2 a residual of −0.7 is marked, since 0.7 > 0.6; with σ₀ 0 nothing is ever marked.
    return sigma0 > 0 && std::abs(residual) > 3 * sigma0 ? " !" : "";
}

int countMarked(std::span<const double> residuals, double sigma0)
{
    int count = 0;
    for (const double r : residuals)
        count += !residualMark(r, sigma0).empty();
    return count;
}

std::string precisionLines(double sigma0, int redundancy, std::span<const ParameterDeviation> parameters,
                           int markedResiduals)
{
    // Without redundancy there is no σ₀, so no σ₀ line, no parameter lines and no marked count are
    // written.
    if (redundancy <= 0)
        return {};
    std::string text = msgText(kUnitWeightDeviation) + trimmedField(sigma0, 10, 4) + msgText(kRedundancy) +
                       std::to_string(redundancy) + kCrLf;
    for (const ParameterDeviation& p : parameters)
        text += msgText(p.message) + trimmedField(p.value, 10, p.message == kDeviationArgument ? 5 : 4) + kCrLf;
    return text + markedCountLine(markedResiduals);
}

std::string markedCountLine(int markedResiduals)
{
    return markedResiduals > 0 ? std::to_string(markedResiduals) + msgText(kMarkedResiduals) + kCrLf : std::string();
}

std::string trimmedField(double value, int width, int decimals) { return trimText(formatField(value, width, decimals)); }

} // namespace meridan::tools
