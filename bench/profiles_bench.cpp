// The profile computation of a large road job: 10 000 profile points in 500 profiles of
// 20 points (cross profiles, and every tenth a longitudinal one), measured profile by
// profile with the records the conversion adds, plus as many detail points.
//   profiles_bench --benchmark_counters_tabular=true

#include "core/catalogue.h"
#include "core/host.h"
#include "core/settings.h"
#include "profiles/profilecompute.h"
#include "profiles/profiledrawing.h"
#include "profiles/profilepoints.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace meridan;

namespace {

constexpr int kProfiles = 500;
constexpr int kPointsPerProfile = 20;

std::vector<CCpt> roadJob()
{
    static const char* const codes[] = {"99", "77", "91", "91", "92", "0", "92", "93", "99", "98"};
    std::vector<CCpt> job;
    int puntnr = 1;
    // Profiles surveyed in an order other than their numbers, so the sort has work to do.
    for (int p = 0; p < kProfiles; ++p) {
        const int profile = (p * 7919) % kProfiles + 1;
        const bool longitudinal = profile % 10 == 0;
        for (int i = 0; i < kPointsPerProfile; ++i) {
            CCpt point;
            point.puntnr = puntnr++;
            point.tc = codes[i % 10];
            point.lc = i < 10 ? "01" : "02";
            point.rc = longitudinal ? 82 : 83;
            point.verwijsnr = std::to_string(profile);
            const double along = profile * 20.0 + (longitudinal ? i * 2.0 : 0.0);
            const double across = longitudinal ? 6.0 : -8.0 + i * 0.8;
            point.x = 155000.0 + along * 0.6 + across * 0.8;
            point.y = 463000.0 + along * 0.8 - across * 0.6;
            point.z = 1.0 + 0.3 * std::sin(i * 0.7);
            job.push_back(point);
            if (point.tc != "0") {
                point.tc = "00";
                job.push_back(point);
            }
            CCpt detail = point;
            detail.puntnr = 900000 + puntnr;
            detail.tc = ".1";
            detail.rc = 51;
            job.push_back(detail);
        }
    }
    return job;
}

// A host that answers nothing and accepts the profile-drawing dialog as proposed.
class SilentHost final : public Host {
public:
    bool editProfileDrawing(ProfileDrawingFields&) override { return true; }
    int messageBox(const std::string&, const std::string&, MsgIcon, const std::vector<std::string>&, int d) override { return d; }
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest&) override { return std::nullopt; }
    void showReport(const std::string&, const std::string&, bool) override {}
    void openWithDefaultApp(const std::filesystem::path&) override {}
    void setBusy(bool) override {}
};

void computeAll(ProfileSet& set, std::string& report)
{
    const ProfileScales scales;
    for (CProfiel& profile : set.profiles) {
        profile.refhoogte = set.lowestZ;
        if (profile.nummer % 2 == 0)
            reverseProfile(profile, set.points);
        computeProfile(profile, set.points, scales, "1,2", report);
    }
}

// Selection, sort, code check, grouping and every profile computed, in memory.
void BM_ProfilesInMemory(benchmark::State& state)
{
    setLanguage(kEnglish);
    const std::vector<CCpt> job = roadJob();
    for (auto _ : state) {
        std::string report;
        ProfileSet set;
        set.points = sortProfilePoints(selectProfilePoints(job), report);
        set.profiles = groupProfiles(set.points);
        computeAll(set, report);
        benchmark::DoNotOptimize(set.points.data());
    }
    state.counters["points"] = static_cast<double>(kProfiles * kPointsPerProfile);
    state.counters["profiles"] = kProfiles;
}
BENCHMARK(BM_ProfilesInMemory)->Unit(benchmark::kMillisecond);

// The same with the .pro file written (backups off).
void BM_ProfilesWithProFile(benchmark::State& state)
{
    setLanguage(kEnglish);
    SilentHost silent;
    ScopedHost scope(silent);
    settings().backup = false;
    const std::vector<CCpt> job = roadJob();
    const auto folder = std::filesystem::temp_directory_path() / "meridan_profiles_bench";
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        std::string report;
        auto set = buildProfiles(job, folder / "road.pro", folder / "road_profiles.dxf", report);
        if (!set) {
            state.SkipWithError("the .pro file could not be written");
            break;
        }
        computeAll(*set, report);
        benchmark::DoNotOptimize(set->points.data());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProfilesWithProFile)->Unit(benchmark::kMillisecond);

// The whole profile drawing: selection, .pro file, every profile prepared and drawn into the
// DXF (written through its temporary file) and the report saved beside it (backups off).
void BM_ProfileDrawing(benchmark::State& state)
{
    setLanguage(kEnglish);
    SilentHost silent;
    ScopedHost scope(silent);
    settings().backup = false;
    const std::vector<CCpt> job = roadJob();
    const auto folder = std::filesystem::temp_directory_path() / "meridan_profiledrawing_bench";
    std::filesystem::create_directories(folder);
    const ProfileDrawingJob drawing{folder / "road.cal", folder / "road_profiles.dxf", {}, {}};
    for (auto _ : state) {
        const auto report = drawProfiles(job, drawing);
        if (!report) {
            state.SkipWithError("the profile drawing was not written");
            break;
        }
        benchmark::DoNotOptimize(report->data());
    }
    std::error_code ec;
    state.counters["dxf_MB"] = static_cast<double>(std::filesystem::file_size(drawing.dxfPath, ec)) / 1e6;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProfileDrawing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
