/*
 * Runs external DXF readers on a drawing and turns what they print into results a test can assert
 * on. The shell helpers `run` and `runPython` first check that the program or Python module can be
 * found, so every result carries `available` and a test can skip instead of fail. They then
 * capture standard output and error together with the exit code. `ezdxfEntities`,
 * `ezdxfOpeningView` and `renderDxfToPng` pass embedded Python scripts the quoted path as
 * sys.argv[1]. `ezdxfOpeningView` parses the printed lines into an OpeningView that
 * `opensOnTheDrawing` checks, and `keepDrawingForALook` copies the drawing into testOutputDir and
 * renders it beside the copy.
 */
#include "tests/support/dxfreaders.h"

#include "tests/support/fixtures.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace meridan::testing {
namespace {

// Wraps the path in single quotes so the shell passes it as one argument; each embedded single
// quote becomes '\'' (close, escaped quote, reopen), e.g. it's becomes 'it'\''s'.
std::string quoted(const std::filesystem::path& path)
{
    std::string text = "'";
    for (char c : path.string())
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

ReaderRun run(const std::string& program, const std::string& arguments)
{
    ReaderRun result;
    // `command -v` exits 0 only when the shell finds the program; otherwise the result keeps
    // available false, exitCode -1 and empty output.
    result.available = std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
    if (!result.available)
        return result;
    // 2>&1 sends standard error into the same pipe, so `output` holds both streams in the order
    // they were written.
    FILE* pipe = ::popen((program + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    // Reads chunks of up to 4096 bytes until fread returns 0 at the end of the stream, so output
    // of any length is kept.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    // pclose gives a wait status; a reader killed by a signal is not WIFEXITED and reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs a Python script of /usr/bin/python3 (where Debian's python3-ezdxf lives) with its
// arguments; nothing when the module `module` cannot be imported.
ReaderRun runPython(const char* script, const std::string& module, const std::string& arguments)
{
    // The import probe decides `available`: when it fails the default ReaderRun comes back and the
    // script never runs.
    if (std::system(("/usr/bin/python3 -c 'import " + module + "' >/dev/null 2>&1").c_str()) != 0)
        return {};
    // Quotes the script text the same way as `quoted`, so the script's own single quotes, such as
    // 'INSERT', reach Python intact.
    std::string quotedScript = "'";
    for (const char* c = script; *c; ++c)
        quotedScript += *c == '\'' ? std::string("'\\''") : std::string(1, *c);
    quotedScript += "'";
    // With -c Python runs the script text, and the words after it become sys.argv[1] onward.
    return run("/usr/bin/python3", "-c " + quotedScript + " " + arguments);
}

} // namespace

// Unlike the scripts, the ezdxf command is looked up on the shell's PATH.
ReaderRun ezdxfAudit(const std::filesystem::path& path) { return run("ezdxf", "audit " + quoted(path)); }

ReaderRun ezdxfEntities(const std::filesystem::path& path)
{
    // repr prints each Python float with enough digits to read back the same value, so tests can
    // compare coordinates exactly. Fields are separated by blanks, and TEXT and ATTRIB put the
    // text last so the rest of their line is the text.
    static const char* script = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    t = e.dxftype(); layer = e.dxf.layer
    if t == 'INSERT':
        p = e.dxf.insert
        print('INSERT', e.dxf.name, layer, repr(p.x), repr(p.y), repr(p.z))
        for a in e.attribs:
            print('ATTRIB', a.dxf.tag, a.dxf.text)
    elif t == 'POLYLINE':
        vs = ' '.join('%r,%r,%r,%r' % (v.dxf.location.x, v.dxf.location.y, v.dxf.location.z, v.dxf.bulge)
                      for v in e.vertices)
        print('POLYLINE', layer, 1 if e.is_closed else 0, vs)
    elif t in ('CIRCLE', 'ARC'):
        c = e.dxf.center
        print(t, layer, repr(c.x), repr(c.y), repr(e.dxf.radius))
    elif t == 'TEXT':
        print('TEXT', layer, e.dxf.text)
)";
    return runPython(script, "ezdxf", quoted(path));
}

OpeningView ezdxfOpeningView(const std::filesystem::path& path)
{
    // EXTENTS is printed only when both header variables exist, with [:2] keeping x and y; VIEW
    // adds the target point to the viewport centre.
    static const char* script = R"(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
h = doc.header
if '$EXTMIN' in h and '$EXTMAX' in h:
    print('EXTENTS', *h['$EXTMIN'][:2], *h['$EXTMAX'][:2])
box = bbox.extents(doc.modelspace())
print('BOX', box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y)
for v in doc.viewports.get('*Active'):
    print('VIEW', v.dxf.center.x + v.dxf.target.x, v.dxf.center.y + v.dxf.target.y, v.dxf.height)
)";
    OpeningView view;
    const ReaderRun read = runPython(script, "ezdxf", quoted(path));
    view.available = read.available;
    view.output = read.output;
    std::istringstream lines(read.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        // hasExtents is true only when all four numbers parse; lines of any other kind, such as a
        // Python traceback, match no branch and are skipped.
        if (kind == "EXTENTS")
            view.hasExtents = static_cast<bool>(in >> view.extMin[0] >> view.extMin[1] >> view.extMax[0] >> view.extMax[1]);
        else if (kind == "BOX")
            in >> view.boxMin[0] >> view.boxMin[1] >> view.boxMax[0] >> view.boxMax[1];
        else if (kind == "VIEW")
            in >> view.viewCentre[0] >> view.viewCentre[1] >> view.viewHeight;
    }
    return view;
}

::testing::AssertionResult opensOnTheDrawing(const OpeningView& view, double tolerance)
{
    // The checks run in order, and the first failing one gives the message, with the reader's
    // output attached for diagnosis.
    if (!view.hasExtents)
        return ::testing::AssertionFailure() << "no $EXTMIN/$EXTMAX in the header\n" << view.output;
    for (int axis = 0; axis < 2; ++axis) {
        // The header extents may differ from ezdxf's box by `tolerance`, but the view centre must
        // match the extents' midpoint within 0.001: with x from 0 to 100, a centre of 50.0005
        // passes and 50.002 fails.
        if (std::abs(view.extMin[axis] - view.boxMin[axis]) > tolerance ||
            std::abs(view.extMax[axis] - view.boxMax[axis]) > tolerance)
            return ::testing::AssertionFailure() << "the header's extents are not ezdxf's bounding box\n" << view.output;
        const double centre = (view.extMin[axis] + view.extMax[axis]) / 2;
        if (std::abs(view.viewCentre[axis] - centre) > 0.001)
            return ::testing::AssertionFailure() << "the active view is not centred on the extents\n" << view.output;
    }
    // Only height is compared, against the y extent: extents from y 10 to 40 need a view height of
    // at least 30.
    if (view.viewHeight < view.extMax[1] - view.extMin[1])
        return ::testing::AssertionFailure() << "the active view is lower than the drawing\n" << view.output;
    return ::testing::AssertionSuccess();
}

// getline drops each '\n', so a final line end adds no empty line.
std::vector<std::string> outputLines(const std::string& output)
{
    std::vector<std::string> result;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

ReaderRun ogrinfo(const std::filesystem::path& path, bool summaryOnly)
{
    // -ro opens read-only, -al lists all layers, and -so cuts the listing to a summary.
    return run("ogrinfo", std::string("-ro -al ") + (summaryOnly ? "-so " : "") + quoted(path));
}

ReaderRun renderDxfToPng(const std::filesystem::path& dxf, const std::filesystem::path& png)
{
    // Agg is selected before pyplot is imported, so rendering needs no display; RENDERED is
    // printed only after savefig returns.
    static const char* script = R"(
import sys, ezdxf, matplotlib
matplotlib.use('Agg')
import matplotlib.pyplot as plt
from ezdxf.addons.drawing import RenderContext, Frontend
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
doc = ezdxf.readfile(sys.argv[1])
fig = plt.figure(figsize=(16, 10))
ax = fig.add_axes([0, 0, 1, 1])
Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(doc.modelspace(), finalize=True)
fig.savefig(sys.argv[2], dpi=100)
print('RENDERED')
)";
    // Only matplotlib is probed here; if the script's other imports fail, the run is available
    // with a nonzero exit code.
    return runPython(script, "matplotlib", quoted(dxf) + " " + quoted(png));
}

ReaderRun keepDrawingForALook(const std::filesystem::path& dxf, const std::string& name)
{
    const std::filesystem::path folder = testOutputDir();
    // Overwriting lets repeated runs replace the copy left by an earlier one.
    std::filesystem::copy_file(dxf, folder / (name + ".dxf"), std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path png = folder / (name + ".png");
    // Removing the old render first stops a PNG from an earlier run from passing the check below.
    std::filesystem::remove(png);
    ReaderRun render = renderDxfToPng(dxf, png);
    // A render that ran and exited 0 still counts as failed when the PNG is missing or under 1000
    // bytes; an unavailable render is left as it is.
    if (render.available && render.exitCode == 0 && (!std::filesystem::exists(png) || std::filesystem::file_size(png) < 1000)) {
        render.exitCode = 1;
        render.output += "the render " + png.string() + " is missing or empty";
    }
    return render;
}

} // namespace meridan::testing
