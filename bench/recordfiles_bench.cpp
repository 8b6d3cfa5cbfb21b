// Writing and reading whole .mes, .cal and .coo files of 10 000, 100 000 and 1 000 000
// records. Reports lines per second both ways and the peak memory a read or write adds,
// measured in a child process (getrusage) and compared with the size of the file. BM_Format
// times the lines alone, made in memory as a writer makes them before the file sees them.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMERIDAN_BENCH=ON
//   cmake --build build/bench -j2 --target recordfiles_bench && build/bench/bin/recordfiles_bench

#include "core/catalogue.h"
#include "core/recordfiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace meridan {
namespace {

namespace fs = std::filesystem;

fs::path benchFolder()
{
    static const fs::path folder = [] {
        auto path = fs::temp_directory_path() / ("meridan-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// Resident set of this process now, in kB.
long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs `work` once in a child process and gives the peak memory it added, in bytes: the
// child's high-water mark (getrusage) less what it had when it started.
double addedPeakBytes(const std::function<void()>& work)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const long before = residentKb();
        work();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long added = usage.ru_maxrss - before;
        (void)!write(pipeEnds[1], &added, sizeof added);
        _exit(0);
    }
    close(pipeEnds[1]);
    long added = -1;
    (void)!read(pipeEnds[0], &added, sizeof added);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<double>(added) * 1024.0;
}

// Deterministic, realistic values: a small linear congruential generator.
struct Values {
    unsigned long long state = 12345;
    double next(double low, double high)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + (high - low) * static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53);
    }
};

std::vector<CMes> makeMes(std::size_t count)
{
    std::vector<CMes> records(count);
    Values v;
    for (std::size_t i = 0; i < count; ++i) {
        CMes& r = records[i];
        r.puntnr = static_cast<std::int32_t>(1000 + i);
        r.tc = "01";
        r.lc = "05";
        r.rc = 45;
        r.maat = v.next(0, 5);
        r.verwijsnr = std::to_string(100 + i % 50);
        r.hz = v.next(0, 400);
        r.V = v.next(90, 110);
        r.sd = v.next(2, 800);
    }
    return records;
}

std::vector<CCal> makeCal(std::size_t count)
{
    std::vector<CCal> records(count);
    Values v;
    for (std::size_t i = 0; i < count; ++i) {
        CCal& r = records[i];
        r.puntnr = static_cast<std::int32_t>(1000 + i);
        r.tc = "01";
        r.lc = std::string(1, '5');
        r.rc = 45;
        r.maat = v.next(0, 5);
        r.verwijsnr = std::to_string(100 + i % 50);
        r.hz = v.next(0, 400);
        r.V = v.next(90, 110);
        r.sd = v.next(2, 800);
        r.info = i % 7 == 0 ? "boom" : "";
        r.enabled = i % 13 != 0;
    }
    return records;
}

std::vector<CCoo> makeCoo(std::size_t count)
{
    std::vector<CCoo> records(count);
    Values v;
    for (std::size_t i = 0; i < count; ++i) {
        CCoo& r = records[i];
        r.puntnr = static_cast<std::int32_t>(1000 + i);
        r.x = v.next(100000, 200000);
        r.y = v.next(400000, 500000);
        r.z = v.next(-5, 50);
        r.info = i % 5 == 0 ? "put" : "";
    }
    return records;
}

void report(benchmark::State& state, std::size_t lines, const fs::path& file, double peak)
{
    const auto size = static_cast<double>(fs::file_size(file));
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = size / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak/file"] = peak / size;
}

template <typename Record>
struct Kind;

template <>
struct Kind<CMes> {
    static constexpr const char* extension = ".mes";
    static std::vector<CMes> make(std::size_t n) { return makeMes(n); }
    static std::string_view append(const CMes& r, std::string& out) { return r.appendLine(out, false); }
    static bool write(const fs::path& p, const std::vector<CMes>& r) { return writeMesRecords(p, r, CProjectSettings()); }
    static std::size_t read(const fs::path& p)
    {
        CProjectSettings settings;
        return readMesRecords(p, settings).records.size();
    }
};

template <>
struct Kind<CCal> {
    static constexpr const char* extension = ".cal";
    static std::vector<CCal> make(std::size_t n) { return makeCal(n); }
    static std::string_view append(const CCal& r, std::string& out) { return r.appendLine(out, false); }
    static bool write(const fs::path& p, const std::vector<CCal>& r) { return writeCalRecords(p, r, CProjectSettings()); }
    static std::size_t read(const fs::path& p)
    {
        CProjectSettings settings;
        return readCalRecords(p, settings).records.size();
    }
};

template <>
struct Kind<CCoo> {
    static constexpr const char* extension = ".coo";
    static std::vector<CCoo> make(std::size_t n) { return makeCoo(n); }
    static std::string_view append(const CCoo& r, std::string& out) { return r.appendLine(out); }
    static bool write(const fs::path& p, const std::vector<CCoo>& r) { return writeCooRecords(p, r); }
    static std::size_t read(const fs::path& p) { return readCooRecords(p).records.size(); }
};

template <typename Record>
fs::path fileOf(std::size_t count)
{
    return benchFolder() / ("records" + std::to_string(count) + Kind<Record>::extension);
}

template <typename Record>
void BM_Write(benchmark::State& state)
{
    setLanguage(kEnglish);
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto records = Kind<Record>::make(count);
    const fs::path file = fileOf<Record>(count);
    for (auto _ : state) {
        if (!Kind<Record>::write(file, records))
            state.SkipWithError("write failed");
    }
    const double peak = addedPeakBytes([&] { Kind<Record>::write(file, records); });
    report(state, count, file, peak);
}

template <typename Record>
void BM_Read(benchmark::State& state)
{
    setLanguage(kEnglish);
    const auto count = static_cast<std::size_t>(state.range(0));
    const fs::path file = fileOf<Record>(count);
    if (!fs::exists(file) && !Kind<Record>::write(file, Kind<Record>::make(count)))
        state.SkipWithError("cannot make the file");
    for (auto _ : state) {
        if (Kind<Record>::read(file) != count)
            state.SkipWithError("read failed");
    }
    const double peak = addedPeakBytes([&] { benchmark::DoNotOptimize(Kind<Record>::read(file)); });
    report(state, count, file, peak);
}

template <typename Record>
void BM_Format(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto records = Kind<Record>::make(count);
    std::string text;
    for (auto _ : state) {
        text.clear();
        for (const Record& record : records) {
            if (!Kind<Record>::append(record, text).empty())
                state.SkipWithError("a number does not fit");
            text.append("\r\n", 2);
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["time/line"] = benchmark::Counter(static_cast<double>(count),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A large file is read and written partly on threads of their own: rates by the clock on
// the wall, not by the processor time of the calling thread.
void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Write<CMes>)->Apply(sizes);
BENCHMARK(BM_Read<CMes>)->Apply(sizes);
BENCHMARK(BM_Write<CCal>)->Apply(sizes);
BENCHMARK(BM_Read<CCal>)->Apply(sizes);
BENCHMARK(BM_Write<CCoo>)->Apply(sizes);
BENCHMARK(BM_Read<CCoo>)->Apply(sizes);
BENCHMARK(BM_Format<CMes>)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Format<CCal>)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Format<CCoo>)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace meridan

int main(int argc, char** argv)
{
    // Large blocks always come fresh from the system and go back to it when freed, so that
    // the peak of one run is not hidden by memory an earlier run left in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(meridan::benchFolder(), ec);
    return 0;
}
