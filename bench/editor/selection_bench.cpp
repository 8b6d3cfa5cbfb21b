// Timing driver: the selection tools on a coordinate document of a million rows open in the
// editor: the rows inside a rectangle selected, the neighbours of one point selected, and
// every row's x, y and z rounded as one undo step (and undone). Prints the times.
//
//   bin/editor_selection_bench [rows]     (default 1000000; runs offscreen)

#include "core/catalogue.h"
#include "core/records.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "editor/gridedit.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"
#include "editor/rowselection.h"
#include "editor/tls_afronden.h"
#include "tools/pointselection.h"

#include <QApplication>
#include <QUndoStack>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace meridan;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    // The platform has to be chosen before QApplication is constructed, or the offscreen setting
    // has no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QApplication app(argc, argv);
    setLanguage(kEnglish);
    settings().backup = false;

    const auto folder = std::filesystem::temp_directory_path() / "meridan-selection-bench";
    std::filesystem::create_directories(folder);
    const auto path = folder / "bench.coo";
    {
        // The vector lives only in this block, so its million records are freed before the editor
        // opens the file. Coordinates lie on a grid 1000 points wide. For example, i = 1234 gives
        // x = 155000 + 234 × 1.23456 = 155288.88704 and y = 463002.34567. Every seventh z is
        // unknown.
        std::vector<CCoo> records(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            CCoo& record = records[static_cast<std::size_t>(i)];
            record.puntnr = i + 1;
            record.x = 155000 + (i % 1000) * 1.23456;
            record.y = 463000 + (i / 1000) * 2.34567;
            record.z = i % 7 == 0 ? kUnknownHeight : 2.5 + (i % 100) * 0.01234;
        }
        writeCooRecords(path, records);
    }

    editor::MRD_Editor window;
    window.show();
    if (!window.openBestand(path.string())) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }
    app.processEvents();
    std::printf("rows: %d\n", window.gridEditor().rowCount());

    auto start = std::chrono::steady_clock::now();
    // Every later step works on this one copy of the grid, so its cost is timed separately.
    tools::PointTable table = editor::gridPoints(window);
    std::printf("grid read as points:     %.3f s\n", secondsSince(start));

    start = std::chrono::steady_clock::now();
    // Taking the two points as opposite corners, the box covers grid columns i % 1000 from 82 to
    // 729 and grid rows i / 1000 from 43 to 383 of the default million rows.
    const auto inside = tools::rowsInsideLimits(table.points(), {155100, 463100}, {155900, 463900});
    editor::selectFoundRows(window, inside);
    app.processEvents();
    std::printf("limits selected:         %.3f s (%zu rows)\n", secondsSince(start), inside.size());

    start = std::chrono::steady_clock::now();
    // The reference point is the row at index count / 2, the middle of the document.
    const auto near = tools::neighboursOf(table.points(), table.points()[static_cast<std::size_t>(count / 2)], 25);
    editor::selectFoundRows(window, near);
    app.processEvents();
    std::printf("neighbours selected:     %.3f s (%zu rows)\n", secondsSince(start), near.size());

    start = std::chrono::steady_clock::now();
    // Rounds x, y and z to the centimetre. The printed undo count shows whether the whole document
    // became a single undo step.
    editor::afrondenCoo(window, {true, true, true}, {tools::RoundingUnit::Centimetre, true});
    app.processEvents();
    std::printf("rounded, one undo step:  %.3f s (%d steps)\n", secondsSince(start), window.undoStack()->count());

    start = std::chrono::steady_clock::now();
    // Undo is timed on its own to show what restoring a million rows costs.
    window.undoStack()->undo();
    app.processEvents();
    std::printf("undone:                  %.3f s\n", secondsSince(start));

    // Marks the document as unchanged before the folder is removed and the window is destroyed on
    // return.
    window.setDirty(false);
    std::filesystem::remove_all(folder);
    return 0;
}
