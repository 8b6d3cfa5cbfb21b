// The spatial fit over 100 000 pairs, and its motion applied to 1 000 000 points, in memory
// (the target: the two together well under 0.1 s). The fit is one pass for the sums, a
// 4 x 4 eigenproblem and one pass for the residuals; the application one pass.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMERIDAN_BENCH=ON
//   cmake --build build/bench -j2 --target spatialfit_bench && build/bench/bin/spatialfit_bench

#include "core/catalogue.h"
#include "tools/spatialfit.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace meridan::tools {
namespace {

std::vector<SpacePoint> grid(int count)
{
    std::vector<SpacePoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i)
        points.push_back({i, 155000 + (i % 1000) * 0.7, 463000 + (i / 1000) * 0.9, 5 + std::sin(i * 0.01)});
    return points;
}

std::vector<SpacePoint> turned(const std::vector<SpacePoint>& points)
{
    const RigidMotion motion{rotationFromAngles({0.01, -0.02, 0.7}), {155300, 463050, 5}, {20, 30, 1}};
    std::vector<SpacePoint> moved;
    moved.reserve(points.size());
    for (const SpacePoint& p : points) {
        const Point3D q = motion.apply({p.x, p.y, p.z});
        moved.push_back({p.number, q.x, q.y, q.z});
    }
    return moved;
}

void BM_FitOf100000PairsAppliedTo1000000Points(benchmark::State& state)
{
    setLanguage(kEnglish);
    const std::vector<SpacePoint> reference = grid(100000);
    const std::vector<SpacePoint> document = turned(reference);
    const std::vector<PairingEntry> pairing = pairingByEqualNumbers(document, reference);
    std::vector<SpacePoint> points = grid(1000000);
    for (auto _ : state) {
        const auto fit = fitSpatial(document, reference, pairing, {});
        for (SpacePoint& p : points) {
            const Point3D q = fit->motion.apply({p.x, p.y, p.z});
            p.x = q.x;
            p.y = q.y;
            p.z = q.z;
        }
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_FitOf100000PairsAppliedTo1000000Points)->Unit(benchmark::kMillisecond);

void BM_FitOf100000Pairs(benchmark::State& state)
{
    setLanguage(kEnglish);
    const std::vector<SpacePoint> reference = grid(100000);
    const std::vector<SpacePoint> document = turned(reference);
    const std::vector<PairingEntry> pairing = pairingByEqualNumbers(document, reference);
    for (auto _ : state)
        benchmark::DoNotOptimize(fitSpatial(document, reference, pairing, {}));
}
BENCHMARK(BM_FitOf100000Pairs)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace meridan::tools

BENCHMARK_MAIN();
