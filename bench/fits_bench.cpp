// The regression fits on 1 000 000 points, in memory: the figure alone (the targets: line
// and plane under 50 ms, one pass for the scatter matrix and one for the residuals; circles
// and sphere under 0.5 s, one pass per Gauss-Newton iteration) and the whole fit with its
// report of a line per point; the smallest enclosing circle of points in survey order.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMERIDAN_BENCH=ON
//   cmake --build build/bench -j2 --target fits_bench && build/bench/bin/fits_bench

#include "core/catalogue.h"
#include "tools/circlefit.h"
#include "tools/enclosingcircle.h"
#include "tools/linefit.h"
#include "tools/planefit.h"
#include "tools/spherefit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace meridan::tools {
namespace {

constexpr int kPoints = 1000000;
const FitContext kContext{"/jobs/site.coo", "7 march 2025", "10:11:12"};

// Points along a figure in survey order with a few millimetres of deterministic noise.
FitPoints surveyed(const std::function<std::array<double, 3>(double t)>& along)
{
    FitPoints points;
    points.numbers.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double t = static_cast<double>(i) / kPoints;
        const double noise = 0.003 * std::sin(i * 12.9898);
        const auto p = along(t);
        points.add(std::to_string(i + 1), p[0] + noise, p[1] - noise, p[2] + 0.5 * noise);
    }
    return points;
}

const FitPoints& lineInSpace()
{
    static const FitPoints points = surveyed([](double t) {
        return std::array<double, 3>{155000 + 300 * t, 463000 + 400 * t, 10 + 20 * t};
    });
    return points;
}

const FitPoints& tiltedCircle()
{
    static const FitPoints points = surveyed([](double t) {
        const double a = 2 * std::numbers::pi * t;
        return std::array<double, 3>{155000 + 25 * std::cos(a), 463000 + 25 * std::sin(a), 10 + 5 * std::cos(a)};
    });
    return points;
}

const FitPoints& sphereCap()
{
    static const FitPoints points = surveyed([](double t) {
        const double polar = 0.35 * std::sqrt(t), azimuth = 2 * std::numbers::pi * t * 977;
        return std::array<double, 3>{155000 + 5 * std::sin(polar) * std::cos(azimuth),
                                     463000 + 5 * std::sin(polar) * std::sin(azimuth), 10 + 5 * std::cos(polar)};
    });
    return points;
}

void BM_LineFigure(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(orthogonalLineFit(lineInSpace().x, lineInSpace().y));
}

void BM_PlaneFigure(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fitPlaneFigure(tiltedCircle()));
}

void BM_CircleFigure(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fitCircleFigure(tiltedCircle().x, tiltedCircle().y));
}

template <typename Fit>
void wholeFit(benchmark::State& state, Fit fit, const FitPoints& points)
{
    setLanguage(kEnglish);
    for (auto _ : state) {
        const auto result = fit(points, kContext);
        if (result.refusal)
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(result.report.size());
    }
}

void BM_LineInPlanWithReport(benchmark::State& state) { wholeFit(state, fitLineInPlan, lineInSpace()); }
void BM_LineInSpaceWithReport(benchmark::State& state) { wholeFit(state, fitLineInSpace, lineInSpace()); }
void BM_PlaneWithReport(benchmark::State& state) { wholeFit(state, fitPlane, tiltedCircle()); }
void BM_CircleWithReport(benchmark::State& state) { wholeFit(state, fitCircleInPlan, tiltedCircle()); }
void BM_CircleInSpaceWithReport(benchmark::State& state) { wholeFit(state, fitCircleInSpace, tiltedCircle()); }
void BM_SphereCapWithReport(benchmark::State& state) { wholeFit(state, fitSphere, sphereCap()); }

void BM_EnclosingCircleInSurveyOrder(benchmark::State& state)
{
    const FitPoints& points = tiltedCircle();
    for (auto _ : state)
        benchmark::DoNotOptimize(berekenFromArrays(points.x, points.y));
}

BENCHMARK(BM_LineFigure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaneFigure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircleFigure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineInPlanWithReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineInSpaceWithReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaneWithReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircleWithReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircleInSpaceWithReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SphereCapWithReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnclosingCircleInSurveyOrder)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace meridan::tools

BENCHMARK_MAIN();
