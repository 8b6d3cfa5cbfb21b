// The least-squares network adjustment on a simulated network: a square grid of points
// 100 m apart, a set-up on every point sighting its neighbours to the east, north and west
// with direction and distance (10 000 points give 60 000 observations), the two first points
// and the far corners held fixed, readings with seeded noise of the a-priori standard
// deviations. Timed: gathering the observations from the calculation records and the whole
// adjustment with cofactors, ellipses, redundancy numbers and w-tests. The peak resident
// memory of the process is reported as the counter peak_MB.

#include "core/host.h"
#include "reduction/adjustment.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <sys/resource.h>

namespace {

using namespace meridan;

constexpr double kRho = 63.661977236758;
constexpr double kSpacing = 100.0;

struct SimulatedGrid {
    std::vector<CCal> records;
    std::vector<CChp> known;
};

double normalGon(double angle)
{
    angle = std::fmod(angle, 400.0);
    return angle < 0 ? angle + 400.0 : angle;
}

SimulatedGrid simulatedGrid(int side)
{
    SimulatedGrid grid;
    std::mt19937 random(20261214);
    std::normal_distribution<double> normal;
    const AdjustmentSigmas sigmas;
    const auto number = [side](int column, int row) { return 1 + row * side + column; };
    const auto at = [](int column, int row) {
        // A gentle wave keeps the grid from being perfectly regular.
        return std::pair{1000 + kSpacing * column + 7 * std::sin(row * 0.7), 2000 + kSpacing * row + 5 * std::cos(column * 0.9)};
    };
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            CCal station;
            station.rc = 35;
            station.puntnr = number(column, row);
            station.verwijsnr = std::to_string(station.puntnr);
            station.maat = 1.5;
            grid.records.push_back(station);
            const double orientation = normalGon(37.1 * station.puntnr);
            const auto [x, y] = at(column, row);
            for (const auto& [dc, dr] : {std::pair{1, 0}, {0, 1}, {-1, 0}}) {
                const int c = column + dc, r = row + dr;
                if (c < 0 || c >= side || r >= side)
                    continue;
                const auto [tx, ty] = at(c, r);
                const double d = std::hypot(tx - x, ty - y);
                CCal sight;
                sight.rc = 45;
                sight.puntnr = number(c, r);
                sight.verwijsnr = std::to_string(sight.puntnr);
                sight.maat = 1.5;
                sight.V = 100;
                const double direction = std::hypot(sigmas.directionMgon / 1000, std::sqrt(2.0) * sigmas.centringMm / 1000 / d * kRho);
                sight.hz = normalGon(std::atan2(tx - x, ty - y) * kRho - orientation + direction * normal(random));
                sight.sd = d + 0.0025 * normal(random);
                grid.records.push_back(sight);
            }
        }
    for (const auto& [column, row] : {std::pair{0, 0}, {1, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}}) {
        CChp point;
        point.puntnr = number(column, row);
        std::tie(point.x, point.y) = at(column, row);
        point.z = kUnknownHeight;
        grid.known.push_back(point);
    }
    return grid;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_AdjustGrid(benchmark::State& state)
{
    const SimulatedGrid grid = simulatedGrid(static_cast<int>(state.range(0)));
    const AdjustmentOptions options;
    std::size_t observations = 0;
    int iterations = 0;
    for (auto _ : state) {
        auto gathered = gatherAdjustmentObservations(grid.records, options.dimension, options.sigmas, 1.0);
        AdjustmentInput input;
        input.observations = std::move(gathered->observations);
        input.setUpStations = std::move(gathered->setUpStations);
        input.known = knownAdjustmentPoints(grid.known, {});
        observations = input.observations.size();
        const auto result = adjustNetwork(input, options);
        if (!result)
            state.SkipWithError("the adjustment was refused");
        else
            iterations = result->iterations;
        benchmark::DoNotOptimize(result);
    }
    state.counters["points"] = static_cast<double>(state.range(0) * state.range(0));
    state.counters["observations"] = static_cast<double>(observations);
    state.counters["iterations"] = iterations;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_AdjustGrid)->Arg(30)->Arg(50)->Arg(70)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
