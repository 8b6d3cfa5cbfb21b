#pragma once
// Pieces every fit report shares: the numbers of the fit's own precision (σ₀ with its
// redundancy, the standard deviations of the fitted parameters) and the "!" that marks a
// residual beyond three times σ₀, so that a mis-coded point stands out.

#include <span>
#include <string>
#include <string_view>

namespace meridan::tools {

// √(sum ÷ redundancy), metres; 0 without redundancy.
double unitWeightDeviation(double sumOfSquares, int redundancy);

// " !" when |residual| exceeds 3·σ₀ (both in the same unit), else nothing.
std::string_view residualMark(double residual, double sigma0);
int countMarked(std::span<const double> residuals, double sigma0);

// "N residuals beyond 3 s0 (marked !)" and CR LF; nothing when none was marked.
std::string markedCountLine(int markedResiduals);

struct ParameterDeviation {
    int message = 0;    // the label: 5202 x centre, 5203 y centre, 5204 z centre, 5205 radius, 5206 argument
    double value = 0.0; // metres, or gon for the argument
};

// The precision lines of a fit, each ending in CR LF: σ₀ and the redundancy, one line per
// parameter, and, when residuals were marked, their count. Nothing without redundancy.
std::string precisionLines(double sigma0, int redundancy, std::span<const ParameterDeviation> parameters,
                           int markedResiduals);

inline constexpr int kDeviationXCentre = 5202;
inline constexpr int kDeviationYCentre = 5203;
inline constexpr int kDeviationZCentre = 5204;
inline constexpr int kDeviationRadius = 5205;
inline constexpr int kDeviationArgument = 5206;

// A field of `width` with `decimals` and no blanks around it, as the reports' "trimmed"
// numbers stand.
std::string trimmedField(double value, int width, int decimals);

} // namespace meridan::tools
