// meridan-cli coords rotate: the points of a coordinate file turned about the line through
// two of them, written to a new coordinate file; the input is not changed.

#include "cli/coorddocument.h"
#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/pointlistoption.h"
#include "cli/writtenfiles.h"
#include "core/paths.h"
#include "tools/axisrotation.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Turns every point of a coordinate file about the axis through two of its points and writes the
// result to a separate export, leaving the input as it was. runRotate checks the options, picks
// the export path, and makes sure that path differs from the input before reading anything. It
// then hands the table, the two axis numbers and the angle text to tools::rotatedAboutAxis, and
// passes the result to tools::writeRotationExport.
int runRotate(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "rotate", "INPUT.coo --axis P1,P2 --angle GON [-o OUTPUT]",
    "turns every point by GON about the line from P1 to P2 (counter-clockwise seen from P2) and writes them to "
    "OUTPUT (default INPUT.txt); a point without height turns only about a vertical axis; prints OUTPUT",
    {{"--axis P1,P2", "the axis through two points; required"},
     {"--angle GON", "the angle; required"},
     {"-o OUTPUT", "the file written; default INPUT.txt"}},
    {"meridan-cli coords rotate example.coo --axis 100,101 --angle 10 -o turned.txt"},
    runRotate}};

int runRotate(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("rotate");
    OptionValues options(args);
    const auto axisText = options.value("--axis");
    const auto angle = options.value("--angle");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!axisText || !angle)
        return coordsUsageError(self, "--axis P1,P2 and --angle GON are needed");
    std::string error;
    // The count 2 asks for two point numbers; any complaint about the list comes back in error.
    const auto axis = parsePointNumbers(*axisText, 2, error);
    if (!axis)
        return coordsUsageError(self, error);
    if (!hasExtension(files.input, ".coo"))
        return coordsUsageError(self, "the input must be a .coo file");
    if (files.output.empty())
        files.output = tools::rotationExportPath(files.input);

    // This check comes before the read, so a -o that names the input is refused without touching
    // the file.
    if (!outputsAreDistinct({files.input}, {files.output}))
        return kExitFailure;
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    // The angle is passed as the given text, so reading it is left to rotatedAboutAxis; a failed
    // turn and a failed write both give kExitFailure.
    const auto turned = tools::rotatedAboutAxis(document->table, (*axis)[0], (*axis)[1], *angle);
    if (!turned || !tools::writeRotationExport(files.output, *turned))
        return kExitFailure;
    printWrittenFiles({files.output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
