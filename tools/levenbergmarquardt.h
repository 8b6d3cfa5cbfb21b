#pragma once
// Gauss-Newton with Levenberg-Marquardt damping for the geometric fits (circle, sphere):
// minimises Σ rᵢ² over N parameters, each iteration one pass over the points.
//
// `pass(parameters, normal, gradient)` returns Σ rᵢ² and fills the normal matrix JᵀJ and the
// gradient Jᵀr of the residuals at `parameters`. The search ends when the Gauss-Newton step
// is shorter than `stepLimit` (metres), where the gradient vanishes, or, once the sums no
// longer tell steps apart, where plain Gauss-Newton steps stop shrinking (rounding noise).

#include "tools/scatter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

namespace meridan::tools {

template <std::size_t N>
using Matrix = std::array<std::array<double, N>, N>;

template <std::size_t N>
struct LeastSquaresResult {
    std::array<double, N> parameters{};
    double sumOfSquares = 0;
    Matrix<N> normal{}; // JᵀJ at the solution, for the parameters' precision
    bool converged = false;
    int iterations = 0;
};

// One residual r with its Jacobian row j added to JᵀJ (lower triangle) and Jᵀr.
template <std::size_t N>
void addResidual(Matrix<N>& normal, std::array<double, N>& gradient, const std::array<double, N>& j, double r)
{
    for (std::size_t a = 0; a < N; ++a) {
        gradient[a] += j[a] * r;
        for (std::size_t b = 0; b <= a; ++b)
            normal[a][b] += j[a] * j[b];
    }
}

// Fills the upper triangle of JᵀJ from the lower one after the last addResidual.
template <std::size_t N>
void mirrorLowerTriangle(Matrix<N>& normal)
{
    for (std::size_t a = 0; a < N; ++a)
        for (std::size_t b = a + 1; b < N; ++b)
            normal[a][b] = normal[b][a];
}

template <std::size_t N>
double norm(const std::array<double, N>& v)
{
    double sum = 0;
    for (const double c : v)
        sum += c * c;
    return std::sqrt(sum);
}

template <std::size_t N, typename Pass>
LeastSquaresResult<N> levenbergMarquardt(std::array<double, N> start, Pass pass, double stepLimit = 1e-10,
                                         int iterationLimit = 200)
{
    LeastSquaresResult<N> result;
    result.parameters = start;
    std::array<double, N> gradient{};
    result.sumOfSquares = pass(result.parameters, result.normal, gradient);
    const auto take = [&](const std::array<double, N>& step, double relativeRise) {
        std::array<double, N> trial = result.parameters;
        for (std::size_t i = 0; i < N; ++i)
            trial[i] += step[i];
        Matrix<N> trialNormal{};
        std::array<double, N> trialGradient{};
        const double trialSum = pass(trial, trialNormal, trialGradient);
        if (!(trialSum <= result.sumOfSquares * (1 + relativeRise)))
            return false;
        result.parameters = trial;
        result.sumOfSquares = trialSum;
        result.normal = trialNormal;
        gradient = trialGradient;
        return true;
    };
    const auto newtonStep = [&] {
        std::array<double, N> rightSide{};
        for (std::size_t i = 0; i < N; ++i)
            rightSide[i] = -gradient[i];
        return solveSymmetric<N>(result.normal, rightSide);
    };

    double damping = 1e-4;
    int stalled = 0; // iterations in a row that did not lower the sum
    for (int iteration = 1; iteration <= iterationLimit; ++iteration) {
        result.iterations = iteration;
        // Converged when the undamped Gauss-Newton step is negligible; a damped step is short
        // only because it was damped.
        const auto newton = newtonStep();
        if (newton && norm(*newton) < stepLimit)
            break;
        if (stalled >= 5) {
            // The sums no longer tell steps apart (on a short arc a millimetre of the radius
            // changes the sum less than its rounding), but the gradient still points the way:
            // plain Gauss-Newton steps to where they stop shrinking.
            double previous = HUGE_VAL;
            for (std::optional<std::array<double, N>> step = newton; step; step = newtonStep()) {
                const double length = norm(*step);
                if (length >= previous / 2 || !take(*step, 1e-10) || length < stepLimit)
                    break;
                previous = length;
            }
            break;
        }
        Matrix<N> damped = result.normal;
        std::array<double, N> rightSide{};
        for (std::size_t i = 0; i < N; ++i) {
            damped[i][i] += damping * std::max(result.normal[i][i], 1e-12);
            rightSide[i] = -gradient[i];
        }
        const auto step = solveSymmetric<N>(damped, rightSide);
        const double before = result.sumOfSquares;
        // Near the minimum the sums agree to their last digits: a step that does not raise
        // the sum beyond its rounding is taken.
        if (step && take(*step, 1e-13))
            damping = std::max(damping / 10, 1e-12);
        else
            damping *= 10;
        stalled = result.sumOfSquares < before ? 0 : stalled + 1;
        if (iteration == iterationLimit)
            return result; // not converged
    }
    result.converged = std::isfinite(result.sumOfSquares);
    return result;
}

} // namespace meridan::tools
