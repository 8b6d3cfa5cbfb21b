#pragma once
// The DXF readers of Debian run on a drawing a test wrote: `ezdxf audit` (python3-ezdxf) and
// `ogrinfo` (gdal-bin). They forgive more than tests/support/dxfcheck.h; they show that real
// programs open our files. Tests that use them carry the ctest label "dxfreaders" and skip
// when a reader is not installed (scripts/setup.sh installs both).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace meridan::testing {

struct ReaderRun {
    bool available = false; // the reader is installed
    int exitCode = -1;
    std::string output;     // standard output and error together
};

// `ezdxf audit PATH`: "No errors found." in the output when the file is sound.
ReaderRun ezdxfAudit(const std::filesystem::path& path);
// `ogrinfo -ro -al PATH`: every entity as a feature of the layer "entities" (inserts as their
// block's entities, attributes as texts); with `summaryOnly` (-so) only the feature count.
ReaderRun ogrinfo(const std::filesystem::path& path, bool summaryOnly);

// The model-space entities as ezdxf reads them (the Python of python3-ezdxf), one line each:
//     INSERT <block> <layer> <x> <y> <z>
//     POLYLINE <layer> <closed 0/1> <x>,<y>,<z>,<bulge> <x>,<y>,<z>,<bulge> ...
//     CIRCLE <layer> <x> <y> <radius>
//     ARC <layer> <x> <y> <radius>
//     TEXT <layer> <text>
// with the ATTRIBs of an INSERT as "ATTRIB <tag> <text>" lines after it.
ReaderRun ezdxfEntities(const std::filesystem::path& path);

// A reader's output split into its lines (without the line ends).
std::vector<std::string> outputLines(const std::string& output);

// What a CAD program opens on: the header's $EXTMIN/$EXTMAX, the bounding box that ezdxf
// finds around the model space (texts measured with its fonts), and the centre and height
// of the VPORT "*Active" (its centre about its target point, both added). `available` false
// when the Python module of ezdxf is missing.
struct OpeningView {
    bool available = false;
    std::string output; // what the reader printed, for a failure message
    bool hasExtents = false;
    double extMin[2]{}, extMax[2]{};
    double boxMin[2]{}, boxMax[2]{};
    double viewCentre[2]{};
    double viewHeight = 0;
};
OpeningView ezdxfOpeningView(const std::filesystem::path& path);

// Success when the header's extents lie within `tolerance` metres of ezdxf's bounding box
// and the active view is centred on them, high enough to show them whole.
::testing::AssertionResult opensOnTheDrawing(const OpeningView& view, double tolerance = 0.5);

// Renders the model space with ezdxf's drawing add-on (matplotlib) into a PNG; not
// `available` when python3-matplotlib is missing.
ReaderRun renderDxfToPng(const std::filesystem::path& dxf, const std::filesystem::path& png);
// Keeps a copy of the drawing as NAME.dxf and its render as NAME.png in the test output
// folder (tests/support/fixtures.h), for a person to look at after the run.
ReaderRun keepDrawingForALook(const std::filesystem::path& dxf, const std::string& name);

} // namespace meridan::testing
