// meridan-cli coords chain-offset: chain and offset of points on a baseline A→B, in plan or
// in space; prints them, writes the table, or adds points at a given chain and offset.

#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/jsonoutput.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"
#include "tools/chainoffset.h"
#include "tools/newpoint.h"

#include <algorithm>
#include <iostream>
#include <set>

namespace meridan::cli {
namespace {

// Declared ahead so the registration below can name it.
int runChainOffset(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "chain-offset",
    "INPUT.coo --baseline A,B[,C...] [--space] [--points N,N-M,...] [--table TABLE.txt] [--json] "
    "[--new NUMBER=CHAIN[,OFFSET]]... [-o OUTPUT.coo]",
    "chain and offset (left positive; in space the distance from the line) of points on the baseline A-B, or in "
    "plan along the alignment A-B-C-...: "
    "printed, or written as a table with --table; --new adds the point at a chain and offset",
    {{"--baseline A,B[,C...]", "the baseline, or in plan the alignment; required"},
     {"--space", "in space: the distance from the line; default off: in plan"},
     {"--points N,N-M,...", "the points measured; default every point"},
     {"--table TABLE.txt", "write the table instead of printing it; default: printed"},
     {"--json", "print one JSON object; default off"},
     {"--new NUMBER=CHAIN[,OFFSET]", "add the point at a chain and offset; repeatable; default none"},
     {"-o OUTPUT.coo", "with --new, the coordinate file written; default INPUT"}},
    {"meridan-cli coords chain-offset example.coo --baseline 100,101 --points 110-112"},
    runChainOffset}};

// One --new request. The number stays as the text given and is checked against the table when the
// point is added.
struct NewPoint {
    std::string number;
    double chain = 0, offset = 0;
};

// "NUMBER=CHAIN" or "NUMBER=CHAIN,OFFSET".
std::optional<NewPoint> parseNewPoint(const std::string& text, bool inSpace)
{
    const auto equals = text.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    // The number is everything before the first '='. It may be empty; addNewPoints rejects bad
    // numbers through newPointNumberProblem.
    NewPoint point{text.substr(0, equals)};
    const std::string values = text.substr(equals + 1);
    const auto comma = values.find(',');
    // In space only a chain is allowed, so any comma rejects the whole text.
    if (comma != std::string::npos && inSpace)
        return std::nullopt;
    const auto chain = parseDouble(values.substr(0, comma));
    // With no comma, substr(0, npos) takes all the values as the chain and the offset is 0. For
    // example, "901=7" gives chain 7 and offset 0, and "900=12.5,-3" gives chain 12.5 and offset
    // -3.
    const auto offset = comma == std::string::npos ? std::optional<double>(0.0) : parseDouble(values.substr(comma + 1));
    if (!chain || !offset)
        return std::nullopt;
    point.chain = *chain;
    point.offset = *offset;
    return point;
}

// Checks each addition, computes its position on the baseline, prints it and appends it. The file
// is written once, after every addition has passed, so the first bad number ends with a failure
// and nothing written.
int addNewPoints(const CoordinateDocument& document, const std::filesystem::path& output, const tools::Baseline& baseline,
                 const std::vector<NewPoint>& additions)
{
    std::vector<tools::TablePoint> points = document.table.points();
    std::set<std::int64_t> added;
    for (const NewPoint& addition : additions) {
        int problem = tools::newPointNumberProblem(document.table, addition.number);
        // added catches a number repeated within --new, which the table check cannot see. For
        // example, "--new 900=1 --new 900=2" fails at the second as an existing number.
        if (!problem && !added.insert(*tools::pointNumberFromText(addition.number)).second)
            problem = tools::kExistingNumberMessage;
        if (problem) {
            warning(msgText(problem));
            return kExitFailure;
        }
        const Point3D position = tools::pointAt(baseline, addition.chain, addition.offset);
        std::cout << trimText(addition.number) << " " << coordinatesText(position) << "\n";
        points.push_back(tools::newPoint(addition.number, position));
    }
    if (!writeCoordinateDocument(document, points, output))
        return kExitFailure;
    printWrittenFiles({output});
    return kExitOk;
}

// Option combinations are checked before the file is read. The baseline or alignment is then built
// from the named points. After that, exactly one of adding points, writing the table or printing
// the measures runs.
int runChainOffset(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("chain-offset");
    OptionValues options(args);
    const auto baselineText = options.value("--baseline");
    const auto pointsText = options.value("--points");
    const auto tablePath = options.value("--table");
    const std::vector<std::string> newPoints = options.values("--new");
    const bool inSpace = options.flag("--space");
    const bool asJson = options.flag("--json");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!baselineText)
        return coordsUsageError(self, "--baseline A,B is needed");
    // The count is commas plus one: "100,101" gives 2 and "100,101,102" gives 3, which makes an
    // alignment.
    const auto baselineCount = static_cast<std::size_t>(std::count(baselineText->begin(), baselineText->end(), ',') + 1);
    const bool alignment = baselineCount > 2;
    const bool adding = !newPoints.empty();
    if (alignment && (inSpace || adding))
        return coordsUsageError(self, "an alignment of more than two points is measured in plan; --new takes two");
    if (adding && (pointsText || tablePath))
        return coordsUsageError(self, "--new adds points; it does not go with --points or --table");
    // -o only names the file that --new writes; the other modes write no coordinate file.
    if (!adding && !files.output.empty())
        return coordsUsageError(self, "-o goes with --new");
    if (!adding && !pointsText && !tablePath)
        return coordsUsageError(self, "name the points (--points), the table (--table) or new points (--new)");
    std::vector<NewPoint> additions;
    for (const std::string& text : newPoints) {
        const auto addition = parseNewPoint(text, inSpace);
        if (!addition)
            return coordsUsageError(self, "--new takes NUMBER=CHAIN" + std::string(inSpace ? "" : "[,OFFSET]") +
                                              ", not \"" + text + "\"");
        additions.push_back(*addition);
    }

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    int exitCode = kExitOk;
    // At least two points are asked for, so a --baseline with one number still asks for two and
    // pointsOfOption reports it.
    const auto ends = pointsOfOption(document->table, self, *baselineText, std::max<std::size_t>(baselineCount, 2), exitCode);
    if (!ends)
        return exitCode;
    std::vector<tools::TablePoint> corners;
    for (const tools::TablePoint* end : *ends)
        corners.push_back(*end);
    // A two-point baseline gets an empty Alignment as a successful Outcome, so only the baseline
    // can refuse. The baseline is built from the first two corners even for an alignment, and can
    // still refuse there.
    const auto line = alignment ? tools::alignmentOf(corners) : tools::Outcome<tools::Alignment>(tools::Alignment{});
    const auto baseline = tools::baselineOf(corners[0], corners[1], inSpace);
    // When both fail, the alignment's refusal is the one reported.
    if (!line || !baseline)
        return refuse(line ? baseline.refusal() : line.refusal());
    if (adding)
        return addNewPoints(*document, files.output.empty() ? files.input : files.output, *baseline, additions);
    // The alignment result is wrapped in an Outcome so both branches return the same type. Only
    // the baseline's measure can refuse.
    const auto measureOf = [&](const tools::TablePoint& point) {
        return alignment ? tools::Outcome<tools::ChainOffset>(tools::chainOffset(*line, point))
                         : tools::chainOffset(*baseline, point);
    };

    std::string error;
    // When --points is absent (only --table given), the choice is left to chosenPoints; the help
    // gives every point as the default.
    const auto points = chosenPoints(document->table, pointsText, error);
    if (!points)
        return coordsUsageError(self, error);
    if (tablePath) {
        const auto text = alignment ? tools::Outcome<std::string>(tools::chainOffsetTable(*line, *points))
                                    : tools::chainOffsetTable(*baseline, *points);
        if (!text)
            return refuse(text.refusal());
        // The table may not overwrite the input file.
        if (!outputsAreDistinct({files.input}, {*tablePath}))
            return kExitFailure;
        if (!writeTextFile(*tablePath, *text))
            return kExitFailure;
        information(msgText(1639));
        return kExitOk;
    }

    // The JSON and the plain lines are built in one pass, and only one of them is printed. A
    // refusal at any point ends the run before anything is printed.
    JsonWriter json;
    json.beginObject();
    json.key("points");
    json.beginArray();
    std::string lines;
    for (const tools::TablePoint& point : *points) {
        const auto measure = measureOf(point);
        if (!measure)
            return refuse(measure.refusal());
        lines += point.number + " " + fixedText(measure->chain, 4) + " " + fixedText(measure->offset, 4) + "\n";
        json.beginObject();
        json.key("point");
        json.string(point.number);
        json.key("chain");
        json.number(measure->chain);
        json.key("offset");
        json.number(measure->offset);
        json.key("foot");
        // inSpace decides whether the foot is written in plan or in space.
        json.point(measure->foot.x, measure->foot.y, measure->foot.z, inSpace);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    std::cout << (asJson ? json.text() + "\n" : lines);
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
