#pragma once
// The DXF readers of Debian run on a drawing a test wrote: `ezdxf audit` (python3-ezdxf) and
// `ogrinfo` (gdal-bin). They forgive more than tests/support/dxfcheck.h; they show that real
// programs open our files. Tests that use them carry the ctest label "dxfreaders" and skip
// when a reader is not installed (scripts/setup.sh installs both).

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

} // namespace meridan::testing
