// Timing driver: a GSI16 file of N measurement blocks (default 1 000 000) imported into a
// .mes file, as the editor's import does it (project data accepted as proposed).
// usage: import_bench [BLOCKS] [FOLDER]
//        import_bench --write-gsi FILE [BLOCKS]   only writes the file (for bench/gsi_vs_peer.sh)
#include "core/catalogue.h"
#include "core/host.h"
#include "core/recordfiles.h"
#include "core/textfile.h"
#include "import/gsi.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace meridan;

// Replaces the user interface during the import. Every message box is printed to stderr and
// answered with its default button. Every file dialog returns nothing, reports, the default app
// and the busy state are ignored, and project data is accepted unchanged.
class BenchHost final : public Host {
public:
    int messageBox(const std::string& text, const std::string&, MsgIcon, const std::vector<std::string>&,
                   int defaultButton) override
    {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        return defaultButton;
    }
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest&) override { return std::nullopt; }
    void showReport(const std::string&, const std::string&, bool) override {}
    void openWithDefaultApp(const std::filesystem::path&) override {}
    void setBusy(bool) override {}
    std::optional<CProjectSettings> editProjectData(const CProjectSettings& data) override { return data; }
};

// Digits of `value` right-aligned with zeros in `width` characters.
void appendDigits(std::string& out, long long value, int width)
{
    // Requires 0 ≤ width ≤ 32 and a value that is not negative. Each step peels off the last
    // digit, so digits beyond the width are dropped. For example, 12345 in width 4 gives "2345",
    // and 7 in width 4 gives "0007".
    char digits[32];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        digits[i] = static_cast<char>('0' + value % 10);
    out.append(digits, static_cast<std::size_t>(width));
}

// A station file of total-station blocks: point number, hz, V (gon, 5 decimals) and sd
// (mm), ppm/mm, target height; one code block every 50 points.
void writeGsi16(const std::filesystem::path& path, long blocks)
{
    std::ofstream out(path, std::ios::binary);
    std::string line;
    std::string chunk;
    // A single counter numbers both the code and measurement lines, and % 10000 wraps it: the
    // ten-thousandth line gets "0000".
    long row = 0;
    for (long i = 0; i < blocks; ++i) {
        line.clear();
        // A code line comes before measurement blocks 0, 50, 100 and so on.
        if (i % 50 == 0) {
            line += "*41";
            appendDigits(line, ++row % 10000, 4);
            line += "+0000000000000021 42....+0000000000000005 \r\n";
        }
        line += "*11";
        appendDigits(line, ++row % 10000, 4);
        line += '+';
        appendDigits(line, 1000 + i % 99999000, 16);
        line += " 21.322+";
        // By the units above, hz stays under 400 gon, V runs from 90 to 110 gon and sd from 1 to
        // 401 m.
        appendDigits(line, (i * 7919) % 40000000, 16);
        line += " 22.322+";
        appendDigits(line, 9000000 + (i * 31) % 2000000, 16);
        line += " 31..00+";
        appendDigits(line, 1000 + (i * 17) % 400000, 16);
        line += " 51..1.+00000008+0000000 87..10+0000000000001500 \r\n";
        chunk += line;
        // Lines collect in memory and go out about once per MiB (1 << 20 bytes). The last partial
        // chunk is written after the loop.
        if (chunk.size() > (1 << 20)) {
            out << chunk;
            chunk.clear();
        }
    }
    out << chunk;
}

// Adds user and system time, each made of whole seconds plus microseconds, into one figure in
// seconds.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    // Only writes the file and exits, with no import and no cleanup.
    if (argc > 2 && std::string_view(argv[1]) == "--write-gsi") {
        writeGsi16(argv[2], argc > 3 ? std::atol(argv[3]) : 1000000);
        return 0;
    }
    const long blocks = argc > 1 ? std::atol(argv[1]) : 1000000;
    const std::filesystem::path folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path() / "meridan-import-bench";
    std::filesystem::create_directories(folder);
    setLanguage(kEnglish);
    BenchHost host;
    // The host is in place before any import runs, so prompts during both passes reach BenchHost.
    ScopedHost scope(host);

    const auto input = folder / "job.gsi";
    const auto output = folder / "job.mes";
    writeGsi16(input, blocks);
    // Taken after the input file is written, so the generator's own use shows up in this figure.
    const long before = peakKilobytes();

    // The reading alone (file, words, line builder), without writing the .mes.
    double readingCpu = 0.0;
    {
        const double cpuStart = cpuSeconds();
        LineBuilder builder;
        // The reading pass starts an import on the same output path but never finishes it, so that
        // the next pass can write the real .mes.
        builder.startImport(output, false, "bench");
        GsiMeasurementReader reader(builder, false);
        auto file = TextFileReader::open(input);
        std::string_view line;
        // Stops at once if the file cannot be opened.
        while (file && file->next(line))
            reader.readLine(line);
        readingCpu = cpuSeconds() - cpuStart;
    }

    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    // This pass is timed both by wall clock and by CPU, because importGsiMeasurements also writes
    // the .mes.
    const bool ok = importGsiMeasurements(input, output, false);
    const double cpu = cpuSeconds() - cpuStart;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("GSI16 import of %ld blocks (%.1f MB) into .mes: %s in %.3f s (CPU %.3f s; the reading alone, in a separate pass: CPU %.3f s); peak memory %.1f MB (%.1f MB before the "
                "import); .mes %.1f MB\n",
                blocks, static_cast<double>(std::filesystem::file_size(input)) / 1e6, ok ? "ok" : "FAILED", seconds, cpu, readingCpu,
                static_cast<double>(peakKilobytes()) / 1024.0, static_cast<double>(before) / 1024.0,
                ok ? static_cast<double>(std::filesystem::file_size(output)) / 1e6 : 0.0);
    // Removes the whole folder, including when it came from the second argument, so that folder
    // has to be one used only for this run.
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
