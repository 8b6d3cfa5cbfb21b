// meridan-cli coords shift: shift and rotate. The points (or those of --points) shifted by
// a vector given as values or as the difference of two points, then optionally turned in
// plan about a point.

#include "cli/coorddocument.h"
#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/pointlistoption.h"
#include "cli/writtenfiles.h"
#include "core/delimitedvalues.h"
#include "core/paths.h"
#include "core/settings.h"
#include "tools/shiftrotate.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Moves the points of a coordinate document by a vector and can then turn them in plan about a
// point, writing the result back or to -o. runShift checks that the options form one of the
// allowed combinations and collects them as text in a tools::ShiftInput. It turns --points into
// one selected flag per table row. The arithmetic and the point lookups are left to
// tools::shiftAndRotate.
int runShift(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "shift",
    "INPUT.coo (--by DX,DY,DZ | --from P1 --to P2) [--rotate-about NUMBER --angle GON] [--points N,N-M,...] "
    "[-o OUTPUT.coo]",
    "shifts the points (all, or those of --points) by DX,DY,DZ metres or by P2 - P1, then turns them clockwise by "
    "GON about the rotation point, taken after the shift when it is among the points moved; an unknown height "
    "stays unknown; writes OUTPUT (default INPUT) and prints it",
    {{"--by DX,DY,DZ", "the shift in metres; this or --from and --to is required"},
     {"--from P1", "the shift from point P1; with --to, this or --by is required"},
     {"--to P2", "to point P2; required with --from"},
     {"--rotate-about NUMBER", "the rotation point; default none: no rotation"},
     {"--angle GON", "the clockwise rotation; required with --rotate-about"},
     {"--points N,N-M,...", "the points moved; default every point"},
     {"-o OUTPUT.coo", "the coordinate file written; default INPUT"}},
    {"meridan-cli coords shift example.coo --by 10,20,0 -o shifted.coo"},
    runShift}};

int runShift(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("shift");
    OptionValues options(args);
    const auto by = options.value("--by");
    const auto from = options.value("--from");
    const auto to = options.value("--to");
    const auto rotateAbout = options.value("--rotate-about");
    const auto angle = options.value("--angle");
    const auto pointsText = options.value("--points");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (by && (from || to))
        return coordsUsageError(self, "give either --by or --from and --to");
    if (bool(from) != bool(to))
        return coordsUsageError(self, "--from and --to go together");
    if (bool(rotateAbout) != bool(angle))
        return coordsUsageError(self, "--rotate-about and --angle go together");
    // --rotate-about on its own is enough to pass this check; in that case input gets neither --by
    // values nor byReference.
    if (!by && !from && !rotateAbout)
        return coordsUsageError(self, "give --by DX,DY,DZ or --from P1 --to P2");
    if (!hasExtension(files.input, ".coo"))
        return coordsUsageError(self, "the input must be a .coo file");
    if (files.output.empty())
        files.output = files.input;

    tools::ShiftInput input;
    if (by) {
        // The vector stays text, split at commas: "10,20,0" gives dx "10", dy "20" and dz "0",
        // while "10,20" has only two parts and is refused. The values themselves are read later by
        // shiftAndRotate.
        const std::vector<std::string> parts = splitAt(*by, ',');
        if (parts.size() != 3)
            return coordsUsageError(self, "--by needs DX,DY,DZ");
        input.dx = parts[0];
        input.dy = parts[1];
        input.dz = parts[2];
    } else if (from) {
        // The shift then comes from points --from and --to of the table, which are looked up only
        // inside shiftAndRotate.
        input.byReference = true;
        input.from = *from;
        input.to = *to;
    }
    if (rotateAbout) {
        input.rotate = true;
        input.rotationPoint = *rotateAbout;
        input.angleGon = *angle;
    }
    std::string error;
    // The selection is parsed before the file is read, so a bad --points list is reported as a
    // usage error.
    const auto selection = parsePointSelection(pointsText, error);
    if (!selection)
        return coordsUsageError(self, error);

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    std::vector<bool> selected;
    // Only a --points list fills selected, with one flag per row in table order, matched by point
    // number; otherwise it stays empty, which stands for every point.
    if (selection->list)
        for (const tools::TablePoint& p : document->table.points())
            selected.push_back(selection->selects(p.number));
    const auto moved = tools::shiftAndRotate(document->table, input, selected);
    // A failed shift and a failed write both give kExitFailure.
    if (!moved || !writeCoordinateDocument(*document, *moved, files.output))
        return kExitFailure;
    printWrittenFiles({files.output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
