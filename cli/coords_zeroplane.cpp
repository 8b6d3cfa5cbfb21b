// meridan-cli coords zero-plane: the coordinate file turned so that three of its points
// define the plane z = 0, the first the origin and the second the +x axis.

#include "cli/coorddocument.h"
#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/pointlistoption.h"
#include "cli/writtenfiles.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "tools/spatialtransform.h"
#include "tools/zeroplane.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Declared ahead so the registration can name it.
int runZeroPlane(const std::vector<std::string>& args);

// The name "zero-plane" must match the lookup in runZeroPlane, which dereferences it unchecked.
const CoordsToolRegistration registration{Command{
    "zero-plane", "INPUT.coo --points P1,P2,P3 [-o OUTPUT.coo]",
    "turns the points so that P1 is the origin, P2 lies on the +x axis and P3 in the plane z = 0 on the side of +y; "
    "writes the three targets (INPUT.coonul), the .translog report and OUTPUT (default INPUT), and prints their "
    "paths",
    {{"--points P1,P2,P3", "the origin, a point on +x and a point in the plane; required"},
     {"-o OUTPUT.coo", "the coordinate file written; default INPUT"}},
    {"meridan-cli coords zero-plane example.coo --points 100,101,110 -o zeroed.coo"},
    runZeroPlane}};

int runZeroPlane(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("zero-plane");
    OptionValues options(args);
    const auto pointsText = options.value("--points");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    // Not const: the output is defaulted to the input further down.
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!pointsText)
        return coordsUsageError(self, "--points P1,P2,P3 is needed");
    std::string error;
    // parsePointNumbers fills error with the reason when it gives nothing, and that text becomes
    // the usage message.
    const auto numbers = parsePointNumbers(*pointsText, 3, error);
    if (!numbers)
        return coordsUsageError(self, error);
    // The three numbers are compared pairwise, so "100,100,110" is refused here before any file is
    // read.
    if ((*numbers)[0] == (*numbers)[1] || (*numbers)[0] == (*numbers)[2] || (*numbers)[1] == (*numbers)[2])
        return coordsUsageError(self, "--points needs three different points");
    if (!hasExtension(files.input, ".coo"))
        return coordsUsageError(self, "the input must be a .coo file");
    // With no -o, the input file itself is overwritten with the turned points.
    if (files.output.empty())
        files.output = files.input;

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    // The targets are computed from the table for the three numbers, given in origin, +x, plane
    // order.
    const auto targets = tools::zeroPlaneTargets(document->table, {(*numbers)[0], (*numbers)[1], (*numbers)[2]});
    if (!targets)
        return kExitFailure;
    // The targets are written before the transform, whose options name this path beside the input.
    const std::filesystem::path targetsPath = tools::zeroPlanePath(files.input);
    if (!tools::writeZeroPlaneTargets(targetsPath, *targets))
        return kExitFailure;
    printWrittenFiles({targetsPath});
    // The table's fit points are paired with the targets that carry equal numbers.
    const auto run = tools::transformTableInSpace(
        document->table, *targets, tools::pairingByEqualNumbers(tools::fitPointsOf(document->table), *targets),
        {files.input.string(), targetsPath.string(), false, 20});
    if (!run)
        return kExitFailure;
    const std::filesystem::path reportPath = tools::spatialReportPath(files.input);
    // A report that cannot be saved is only left unprinted; the coordinate file is still written.
    if (saveLog(run->report, reportPath))
        printWrittenFiles({reportPath});
    // The turned points take the place of the document's rows in the written file.
    if (!writeCoordinateDocument(*document, run->points, files.output))
        return kExitFailure;
    printWrittenFiles({files.output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
