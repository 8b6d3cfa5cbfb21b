// Timing driver: a calculation of a million records opened into the editor's grid,
// scrolled to its end and saved again. Prints the times and the peak memory of the process.
//
//   bin/editor_open_save_bench [records]     (default 1000000; runs offscreen)

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "editor/gridedit.h"
#include "editor/gridview.h"
#include "editor/mrd_editor.h"

#include <QApplication>
#include <QScrollBar>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

using namespace meridan;

namespace {

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes here, and integer division rounds the megabytes down.
    return usage.ru_maxrss / 1024;
}

// Uses steady_clock so that the times are wall-clock intervals that clock changes cannot move.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes the file line by line, so that making it does not raise the peak memory.
void writeCalculation(const std::filesystem::path& path, int count)
{
    CProjectSettings header;
    header.reset();
    header.LijnvergrotingIngelezen = true;
    // Binary mode writes the "\r\n" endings exactly as given, with no newline translation.
    std::ofstream out(path, std::ios::binary);
    out << header.headerLines() << header.formatLine(true) << "\r\n";
    // One record and one line buffer are reused for every row. Each field is set again on each
    // pass, so nothing carries over from the previous row.
    CCal record;
    std::string line;
    for (int i = 0; i < count; ++i) {
        // Every 50th record is a station, and the 49 after it refer to it by number. For example,
        // i = 123 gets puntnr 1123 and refers to "1100", the station written at i = 100.
        const bool station = i % 50 == 0;
        record.puntnr = 1000 + i;
        record.tc = station ? "99" : "01";
        record.lc = "05";
        record.rc = station ? 35 : 45;
        record.maat = 0.25 * (i % 7);
        record.verwijsnr = station ? "0" : std::to_string(1000 + i - i % 50);
        // Takes i × 7.123 modulo 400 by hand. For example, i = 100 gives 712.3 − 400 = 312.3.
        record.hz = (i * 7.123) - 400.0 * static_cast<int>((i * 7.123) / 400.0);
        record.V = 95 + (i % 10);
        record.sd = 10 + (i % 300) * 0.137;
        record.info = i % 3 == 0 ? "kerb" : "";
        // Records with i % 97 == 0 are disabled, and the very first record is one of them.
        record.enabled = i % 97 != 0;
        line.clear();
        record.appendLine(line, false);
        out << line << "\r\n";
    }
    out << "; eof\r\n";
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so the variable has to be set
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QApplication app(argc, argv);
    setLanguage(kEnglish);
    setDecimillimetre(false);
    settings().backup = false;

    const auto folder = std::filesystem::temp_directory_path() / "meridan-editor-bench";
    std::filesystem::create_directories(folder);
    const auto path = folder / "bench.cal";
    // The peak printed next already includes writing the file.
    writeCalculation(path, count);
    std::printf("records: %d, file: %.1f MB, peak before opening: %ld MB\n", count,
                std::filesystem::file_size(path) / 1e6, peakMegabytes());

    // The file layer alone, for comparison: what the editor adds is the rest.
    {
        auto start = std::chrono::steady_clock::now();
        CProjectSettings header;
        header.reset();
        auto file = readCalRecords(path, header);
        std::printf("readCalRecords alone:  %.2f s\n", secondsSince(start));
        start = std::chrono::steady_clock::now();
        writeCalRecords(folder / "copy.cal", file.records, header);
        std::printf("writeCalRecords alone: %.2f s\n", secondsSince(start));
    }

    editor::MRD_Editor window;
    window.show();
    auto start = std::chrono::steady_clock::now();
    if (!window.openBestand(path.string())) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }
    // Lets work queued while opening run before the open time is read.
    app.processEvents();
    std::printf("open:   %.2f s (%d rows, %d invalid cells), peak %ld MB\n", secondsSince(start),
                window.gridEditor().rowCount(), window.errorcells(), peakMegabytes());

    start = std::chrono::steady_clock::now();
    QScrollBar* bar = window.grid()->verticalScrollBar();
    // The scroll goes to the last row and back to the middle. Each repaint paints the viewport at
    // once, so the time includes drawing those rows.
    bar->setValue(bar->maximum());
    window.grid()->viewport()->repaint();
    bar->setValue(bar->maximum() / 2);
    window.grid()->viewport()->repaint();
    std::printf("scroll: %.3f s (to the end and to the middle, painted)\n", secondsSince(start));

    window.setDirty(true);
    start = std::chrono::steady_clock::now();
    // A failed save returns early and leaves the temporary folder in place.
    if (!window.save()) {
        std::fprintf(stderr, "save failed\n");
        return 1;
    }
    std::printf("save:   %.2f s, peak %ld MB\n", secondsSince(start), peakMegabytes());
    window.setDirty(false);
    // Removes the test file and copy.cal with it.
    std::filesystem::remove_all(folder);
    return 0;
}
