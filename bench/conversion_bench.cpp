// Timing driver: converting a large synthetic measurement into a calculation, in memory,
// from records to a file (the editor's way) and from a measurement file to a file (the
// command line's way, run in a process of its own so that its peak memory is its own).
// Prints the times and the peak resident memory.
// usage: conversion_bench [RECORDS]   (default 1 000 000)
//        conversion_bench --file JOB.mes   converts one measurement file beside itself
//        conversion_bench --write-mes JOB.mes [RECORDS]   only writes the synthetic job

#include "core/catalogue.h"
#include "core/recordfiles.h"
#include "reduction/calconversion.h"
#include "reduction/conversion.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace meridan;

namespace {

// A job as a surveyor measures it: station setups with face I and face II directions,
// lines with their start codes, blocks, trees, references, constructions and series.
std::vector<CMes> syntheticJob(std::size_t count)
{
    struct Pattern {
        const char* tc;
        const char* lc;
        int rc;
        const char* ref;
    };
    static const Pattern patterns[] = {
        {"00", "00", 35, "1000"}, {"00", "00", 45, "2000"}, {"00", "00", 45, "2001"}, {"00", "00", 47, "2000"},
        {".1", "05", 0, "0"},     {"11", "03", 0, "0"},     {"1155", "0307", 0, "0"}, {"60", "07", 0, "30.150"},
        {"1590", "0105", 0, "17"}, {"55", "03", 75, "0"},   {"00", "00", 72, "0"},     {"55", "06", 79, "0"},
        {"00", "00", 81, "0"},    {"00", "00", 85, "0"},    {"00", "00", 88, "0"},     {"99", "12", 0, "0"},
    };
    std::vector<CMes> job;
    job.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Pattern& p = patterns[i % std::size(patterns)];
        CMes m;
        m.puntnr = static_cast<std::int32_t>(1000 + i % 9000000);
        m.tc = p.tc;
        m.lc = p.lc;
        m.rc = p.rc;
        m.maat = p.rc >= 81 ? 2.5 : 0;
        m.verwijsnr = p.ref;
        m.hz = static_cast<double>(i % 4000) / 10.0;
        m.V = p.rc == 47 ? 300.0 : 100.0;
        m.sd = 12.345;
        m.linenr = static_cast<std::int32_t>(i + 1);
        job.push_back(std::move(m));
    }
    return job;
}

// Wall time and the processor time of this process (user and system): on a machine shared
// with other work the processor time is the steadier figure.
struct Stopwatch {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = cpuSeconds();

    static double cpuSeconds()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    }
    std::string text() const
    {
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "%.3f s wall, %.3f s processor",
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(), cpuSeconds() - cpu);
        return buffer;
    }
};

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The command line's conversion of one file, with the peak memory against the file's size.
int convertFile(const std::filesystem::path& mes)
{
    setLanguage(kEnglish);
    const auto cal = std::filesystem::path(mes).replace_extension(".cal");
    Stopwatch watch;
    CProjectSettings project;
    const bool converted = project.readFromFile(mes) && MesCalConversie(mes, project, cal) == FileConversion::Converted;
    const double mesMegabytes = static_cast<double>(std::filesystem::file_size(mes)) / 1e6;
    const double peakMegabytes = static_cast<double>(peakKilobytes()) * 1024.0 / 1e6;
    std::printf("MesCalConversie of the file (read, converted and written line by line): %s, %s, .mes %.1f MB, "
                ".cal %.1f MB, peak memory %.1f MB = %.2f x the .mes\n",
                watch.text().c_str(), converted ? "ok" : "FAILED", mesMegabytes,
                converted ? static_cast<double>(std::filesystem::file_size(cal)) / 1e6 : 0.0, peakMegabytes,
                peakMegabytes / mesMegabytes);
    return converted ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "--file")
        return convertFile(argv[2]);
    setLanguage(kEnglish);
    if (argc > 2 && std::string(argv[1]) == "--write-mes") {
        const std::size_t count = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1000000;
        return writeMesRecords(argv[2], syntheticJob(count), CProjectSettings{}) ? 0 : 1;
    }
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    std::vector<CMes> job = syntheticJob(count);
    std::printf("measurements: %zu, peak memory after generating: %.1f MB\n", job.size(), peakKilobytes() / 1024.0);

    // The conversion alone, one measurement at a time as both front ends convert.
    Stopwatch watch;
    {
        std::string report;
        MeasurementConverter converter({}, report);
        std::vector<CCal> records;
        std::size_t converted = 0;
        for (const CMes& m : job) {
            records.clear();
            converter.convert(m, records);
            converted += records.size();
        }
        converter.finish();
        std::printf("MeasurementConverter: %s, %zu calculation records, report %zu bytes\n", watch.text().c_str(),
                    converted, report.size());
    }

    watch = Stopwatch{};
    ConversionResult result = convertMeasurements(job, {});
    std::printf("convertMeasurements (all records in one array): %s, %zu calculation records, report %zu bytes, peak memory %.1f MB\n",
                watch.text().c_str(), result.records.size(), result.report.size(), peakKilobytes() / 1024.0);
    result = {};

    const auto folder = std::filesystem::temp_directory_path() / ("meridan-conversion-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    CProjectSettings project;
    watch = Stopwatch{};
    bool written = MesCalConversie(job, project, folder / "job.mes", folder / "job.cal");
    std::printf("MesCalConversie of the records (conversion, .cal and .callog written): %s, %s, .cal %.1f MB, "
                "peak memory %.1f MB\n",
                watch.text().c_str(), written ? "ok" : "FAILED",
                written ? static_cast<double>(std::filesystem::file_size(folder / "job.cal")) / 1e6 : 0.0,
                peakKilobytes() / 1024.0);

    written = written && writeMesRecords(folder / "job.mes", job, project);
    job = {};
    if (written) {
        std::fflush(stdout);
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        written = std::system(("'" + self + "' --file '" + (folder / "job.mes").string() + "'").c_str()) == 0;
    }
    std::filesystem::remove_all(folder);
    return written ? 0 : 1;
}
