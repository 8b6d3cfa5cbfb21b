// The whole topography export of a large job: a GPS calculation of `count` detail points
// (line objects of lines 1-9 with arcs and closes, symbols, trees, height points and linked
// pairs with their attributes) through the code checks, the detail computation, the side
// files, the construction pass and the 2D drawing. Reports the time of one run and the
// peak memory of the process, and, for comparison, the time ezdxf (python3-ezdxf) takes to
// write the same drawing's entities once read (`ezdxf s`; 0 when ezdxf is not installed).
//
// Run with HOME pointing to a scratch folder: the export reads the settings store.

#include "core/fileopen.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "jobs/topographyexport.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace meridan;

struct Job {
    std::vector<CCal> records;
    std::string attributes; // the .attr file
};

Job largeJob(int count)
{
    Job job;
    job.records.reserve(static_cast<std::size_t>(count));
    auto add = [&](const std::string& tc, double x, double y, int rc = 85) -> CCal& {
        CCal record;
        record.puntnr = static_cast<int>(job.records.size()) + 1;
        record.tc = tc;
        record.lc = std::to_string(record.puntnr % 40);
        record.rc = rc;
        record.verwijsnr = "0";
        record.x = x;
        record.y = y;
        record.z = 10 + (record.puntnr % 100) * 0.01;
        job.records.push_back(record);
        return job.records.back();
    };
    const int lines = count / 2;
    const char* shape[] = {".", "0", "0", "1", "2", "0", "-"};
    double x = 1000;
    while (static_cast<int>(job.records.size()) + 7 <= lines) {
        for (int line = 1; line <= 9 && static_cast<int>(job.records.size()) + 7 <= lines; ++line) {
            const double y = 2000 + line * 20;
            const double dx[] = {0, 5, 10, 15, 20, 25, 0};
            const double dy[] = {0, 0, 0, 3, 0, 0, 0};
            for (int k = 0; k < 7; ++k)
                add(std::string(shape[k]) + std::to_string(line), x + dx[k], y + dy[k]);
        }
        x += 40;
    }
    int k = 0;
    while (static_cast<int>(job.records.size()) < count) {
        const double px = 1000 + (k % 300) * 3.0, py = 1000 + (k / 300) * 3.0;
        switch (k % 6) {
        case 0: add("55", px, py); break;
        case 1: {
            CCal& tree = add("60", px, py);
            tree.stam = 30;
            tree.kroon = 400;
            break;
        }
        case 2: add("00", px, py); break; // a height point: its height text
        case 3: add("90", px, py); break;
        default: {
            const CCal& pair = add("89", px, py);
            const bool first = k % 6 == 4;
            const int a = first ? pair.puntnr : pair.puntnr - 1, b = a + 1;
            job.attributes += std::to_string(pair.puntnr) + ",\"" + std::to_string(first ? a : b) + "\",\"" +
                              std::to_string(first ? b : a) + "\"\r\n";
            break;
        }
        }
        ++k;
    }
    return job;
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Seconds ezdxf takes to write the entities of `dxf` (read first, not timed).
double ezdxfWriteSeconds(const std::filesystem::path& dxf)
{
    const std::string command = "/usr/bin/python3 -c \"import sys, time, ezdxf\n"
                                "doc = ezdxf.readfile(sys.argv[1])\n"
                                "t = time.perf_counter()\n"
                                "doc.saveas(sys.argv[1] + '.ezdxf.dxf')\n"
                                "print(time.perf_counter() - t)\" '" +
                                dxf.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    char buffer[64] = {};
    const bool read = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
    pclose(pipe);
    std::filesystem::remove(dxf.string() + ".ezdxf.dxf");
    return read ? std::strtod(buffer, nullptr) : 0.0;
}

void BM_ExportTopography(benchmark::State& state)
{
    loadSettings();
    settings().backup = false;
    const Job job = largeJob(static_cast<int>(state.range(0)));
    const auto folder = std::filesystem::temp_directory_path() / "meridan_topographyexport_bench";
    std::filesystem::create_directories(folder);
    {
        std::ofstream attr(folder / "job.attr", std::ios::binary);
        attr << job.attributes;
    }
    CProjectSettings project;
    project.GPS = true;
    TopographyRun run;
    run.calFile = folder / "job.cal";
    run.dxfFile = folder / "job.dxf";
    run.drawing = topographySettings();
    run.drawing.pointNumbers = true;
    bool written = true;
    for (auto _ : state)
        written = written && exportTopography(job.records, project, run) == TopographyOutcome::written;
    if (!written)
        state.SkipWithError("the export stopped");
    state.counters["peak MB"] = static_cast<double>(peakMegabytes());
    state.counters["DXF MB"] = static_cast<double>(std::filesystem::file_size(run.dxfFile)) / 1e6;
    state.counters["ezdxf s"] = ezdxfWriteSeconds(run.dxfFile);
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(job.records.size()));
}
BENCHMARK(BM_ExportTopography)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
