// meridan-cli coords transform: the homogeneous transformation of a coordinate file (or a GPS
// project's calculation file) onto a reference file. In plan (the default) the control-file
// transformation; with --space the spatial fit of three rotation angles and a shift.

#include "cli/coorddocument.h"
#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "cli/jsonoutput.h"
#include "cli/optionvalues.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "drawing/constants.h"
#include "reduction/mat_trans.h"
#include "tools/newpoint.h"
#include "tools/spatialtransform.h"

#include <cmath>
#include <iostream>

namespace meridan::cli {
namespace {

// Fits a coordinate file, or a .cal file, onto a reference file through paired points, writes the
// moved points back or to -o, and saves a report beside the input. runTransform turns --pair and
// --exclude into PairingChange values, reads the two file names itself, and loads both files. It
// then goes either to transformInPlan or to transformInSpace. transformInPlan pairs the enabled
// rows, fits a plan motion and moves every row in x and y. transformInSpace pairs by numbers and
// leaves the fit to tools::transformTableInSpace. Both branches edit their pairing rows through
// applyChanges.
constexpr int kMsgTransformationAborted = 308;

int runTransform(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "transform",
    "INPUT.coo|INPUT.cal REFERENCE.coo|REFERENCE.cfp [--space] [--pair NUMBER=REFNUMBER[:WEIGHT]]... "
    "[--exclude NUMBER]... [--mark MM] [--scale] [--json] [-o OUTPUT]",
    "fits the points onto a reference through the points of equal numbers (--pair and --exclude change a pairing "
    "row), in plan or with --space in space; writes OUTPUT (default INPUT) and the .translog report beside INPUT, "
    "and prints the report's path, then OUTPUT; --scale adds a scale factor to the spatial fit; with --space --json it prints instead one JSON object with the "
    "fitted rotation (gon), shift, rms, residuals and the files written",
    {{"--space", "fit in space; default off: in plan"},
     {"--pair NUMBER=REFNUMBER[:WEIGHT]", "pair a point with a reference point of another number; repeatable; "
                                         "default the points of equal numbers"},
     {"--exclude NUMBER", "leave a point out of the fit; repeatable; default none"},
     {"--mark MM", "residuals beyond this are marked; default 20"},
     {"--scale", "with --space, a scale factor in the fit; default off"},
     {"--json", "with --space, print one JSON object; default off"},
     {"-o OUTPUT", "the file written; default INPUT"}},
    {"meridan-cli coords import example.cfp -o stations.coo",
     "meridan-cli coords transform stations.coo example.cfp -o fitted.coo"},
    runTransform, true}};

// One --pair or --exclude: the pairing row of document point `number` changed.
struct PairingChange {
    // This is the document point number whose pairing row changes; a change naming a number that
    // has no row stops the run.
    std::int64_t number = 0;
    std::optional<std::int64_t> reference; // nothing: the row keeps its reference
    // This is the weight written into the row: 1 by default, 0 from --exclude, otherwise the
    // rounded --pair weight.
    int weight = 1;
};

std::optional<PairingChange> parsePair(const std::string& text)
{
    const auto equals = text.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    // The colon is searched for only after '=', so the weight is whatever follows the first ':'
    // there.
    const auto colon = text.find(':', equals);
    const auto number = tools::pointNumberFromText(text.substr(0, equals));
    // With no colon, colon - equals - 1 wraps around and substr simply takes the rest, so "12=105"
    // pairs point 12 with reference 105.
    const auto reference = tools::pointNumberFromText(text.substr(equals + 1, colon - equals - 1));
    if (!number || !reference)
        return std::nullopt;
    PairingChange change{*number, *reference, 1};
    if (colon != std::string::npos) {
        const auto weight = parseDouble(text.substr(colon + 1));
        // The weight is bounded before the conversion so that lround and the int cast stay in
        // range; "12=105:2.6" gets weight 3, and any weight under 0.5 rounds to 0, the same weight
        // --exclude gives.
        if (!weight || *weight < 0 || *weight > 1e6)
            return std::nullopt;
        change.weight = static_cast<int>(std::lround(*weight));
    }
    return change;
}

// The first pairing row of each changed number takes the change; false names a number
// that is no row.
template <typename Row, typename Apply>
bool applyChanges(std::vector<Row>& rows, const std::vector<PairingChange>& changes, Apply apply,
                  std::optional<std::int64_t>& missing)
{
    // Changes apply in the order given, and runTransform puts --pair before --exclude; so --pair
    // 12=105:2 --exclude 12 leaves row 12 paired with 105 at weight 0.
    for (const PairingChange& change : changes) {
        bool found = false;
        // Only the first matching row takes a change; later rows with the same number stay as they
        // were.
        for (Row& row : rows)
            if (apply(row, change)) {
                found = true;
                break;
            }
        // The first unmatched number is kept for the caller's error message, and the changes after
        // it are not applied.
        if (!found) {
            missing = change.number;
            return false;
        }
    }
    return true;
}

// The report's path, or nothing when it could not be written (said so; the run goes on).
std::optional<std::filesystem::path> saveReport(const std::string& report, const std::filesystem::path& input)
{
    // The report path is derived from the input, not from OUTPUT, so -o leaves the report beside
    // the input.
    const std::filesystem::path path = tools::spatialReportPath(input);
    return saveLog(report, path) ? std::optional(path) : std::nullopt;
}

std::string fitJson(const tools::SpatialFit& fit, const std::optional<std::filesystem::path>& report,
                    const std::filesystem::path& output)
{
    JsonWriter json;
    json.beginObject();
    // Each angle is multiplied by kRho to give the gon values that the usage text promises.
    const tools::RotationAngles angles = tools::anglesOf(fit.motion.rotation);
    json.key("rotation");
    json.beginObject();
    json.key("omega");
    json.number(angles.omega * kRho);
    json.key("phi");
    json.number(angles.phi * kRho);
    json.key("kappa");
    json.number(angles.kappa * kRho);
    json.endObject();
    // Applying the motion to the origin gives its translation part, which is printed as the shift.
    const Point3D shift = fit.motion.apply({0, 0, 0});
    json.key("shift");
    json.point(shift.x, shift.y, shift.z);
    json.key("scale");
    json.number(fit.motion.scale);
    json.key("rms");
    json.point(fit.rmsX, fit.rmsY, fit.rmsZ);
    json.key("residuals");
    json.beginArray();
    for (const tools::FittedPair& pair : fit.pairs) {
        json.beginObject();
        json.key("point");
        json.integer(pair.number);
        json.key("reference");
        json.integer(pair.reference);
        json.key("weight");
        json.number(pair.weight);
        json.key("dx");
        json.number(pair.dx);
        json.key("dy");
        json.number(pair.dy);
        json.key("dz");
        json.number(pair.dz);
        json.key("marked");
        json.boolean(pair.marked);
        json.endObject();
    }
    json.endArray();
    json.key("report");
    // A report that could not be written shows as null, while the fit is still printed.
    if (report)
        json.string(report->string());
    else
        json.null();
    json.key("output");
    json.string(output.string());
    json.endObject();
    return json.text();
}

// Plan: the control-file transformation on the enabled rows; every row is moved.
std::optional<std::vector<tools::TablePoint>> transformInPlan(const tools::PointTable& table,
                                                              const ReferenceData& reference,
                                                              const std::vector<PairingChange>& changes,
                                                              const std::filesystem::path& input,
                                                              std::optional<std::int64_t>& missing)
{
    // Only enabled rows take part in the pairing. enabled keeps a pointer to each such row in the
    // same order as numbers, so a pair's row index points into enabled, not into the table.
    std::vector<std::string> numbers;
    std::vector<const tools::TablePoint*> enabled;
    for (const tools::TablePoint& p : table.points())
        if (p.enabled) {
            numbers.push_back(p.number);
            enabled.push_back(&p);
        }
    std::vector<PairingRow> rows = initialPairing(numbers, reference);
    // Rows hold text here, so the row number is parsed for the comparison, and the reference and
    // weight are written back as text.
    const auto apply = [](PairingRow& row, const PairingChange& change) {
        if (tools::pointNumberFromText(row.number) != change.number)
            return false;
        if (change.reference)
            row.reference = std::to_string(*change.reference);
        row.weight = std::to_string(change.weight);
        return true;
    };
    if (!applyChanges(rows, changes, apply, missing))
        return std::nullopt;
    // takingPart turns the rows into fit pairs; when it yields nothing, missing stays unset and
    // runTransform ends with kExitFailure.
    auto pairs = takingPart(rows, reference, 2);
    if (!pairs)
        return std::nullopt;
    // Each pair gets the document coordinates of its enabled row, read through the pointers
    // collected above.
    for (TransformPair& pair : *pairs) {
        const tools::TablePoint& p = *enabled[static_cast<std::size_t>(pair.row)];
        pair.x = p.x;
        pair.y = p.y;
        pair.z = p.z;
    }
    const auto motion = fitPlanMotion(*pairs);
    if (!motion) {
        warning(msgText(kMsgTransformationAborted));
        return std::nullopt;
    }
    std::vector<tools::TablePoint> points = table.points();
    // Every row is moved, switched-off ones too; apply writes the new x and y over the old values,
    // and z is left as it was.
    for (tools::TablePoint& p : points)
        motion->apply(p.x, p.y, p.x, p.y);
    // The report is written before the document, and its path is printed only when saving worked;
    // a failed report does not stop the run.
    if (const auto report = saveReport(transformationReportHeading(input, reference.path) +
                                            planReportBody(*pairs, *motion),
                                        input))
        printWrittenFiles({*report});
    return points;
}

std::optional<tools::SpatialRun> transformInSpace(const tools::PointTable& table, const ReferenceData& reference,
                                                  const std::vector<PairingChange>& changes,
                                                  const std::filesystem::path& input, double mark,
                                                  bool withScale, std::optional<std::int64_t>& missing)
{
    const std::vector<tools::SpacePoint> target = tools::spacePointsOf(reference.points);
    // Here the pairing starts from equal point numbers between the table's fit points and the
    // reference points, with the numbers held as integers.
    std::vector<tools::PairingEntry> rows = tools::pairingByEqualNumbers(tools::fitPointsOf(table), target);
    const auto apply = [](tools::PairingEntry& row, const PairingChange& change) {
        if (row.number != change.number)
            return false;
        if (change.reference)
            row.reference = change.reference;
        row.weight = change.weight;
        return true;
    };
    if (!applyChanges(rows, changes, apply, missing))
        return std::nullopt;
    // The input and reference paths, the mark in millimetres and the scale switch go to the
    // spatial fit together with the table and the changed pairing.
    return tools::transformTableInSpace(table, target, rows, {input.string(), reference.path.string(), true, mark, withScale});
}

int runTransform(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("transform");
    OptionValues options(args);
    const bool space = options.flag("--space");
    const bool asJson = options.flag("--json");
    const bool withScale = options.flag("--scale");
    const auto mark = options.value("--mark");
    std::vector<PairingChange> changes;
    // --pair and --exclude are repeatable, so all their values are read and turned into changes
    // before options.error() is checked; the first bad value is reported as a usage error that
    // names it.
    for (const std::string& text : options.values("--pair")) {
        const auto change = parsePair(text);
        if (!change)
            return coordsUsageError(self, "--pair needs NUMBER=REFNUMBER or NUMBER=REFNUMBER:WEIGHT, not \"" + text +
                                              "\"");
        changes.push_back(*change);
    }
    for (const std::string& text : options.values("--exclude")) {
        const auto number = tools::pointNumberFromText(text);
        if (!number)
            return coordsUsageError(self, "--exclude needs a point number, not \"" + text + "\"");
        changes.push_back({*number, std::nullopt, 0});
    }
    if (!options.error().empty())
        return coordsUsageError(self, options.error());

    std::vector<std::filesystem::path> files;
    std::filesystem::path output;
    const std::vector<std::string>& rest = options.rest();
    // Two file names are wanted, so the remaining arguments are read here. -o or --output takes
    // the next argument, any other word that starts with '-' and is longer than one character is
    // an unknown option, and everything else, a lone "-" included, counts as a file.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "-o" || rest[i] == "--output") {
            if (i + 1 >= rest.size())
                return coordsUsageError(self, rest[i] + " needs a file name");
            output = rest[++i];
        } else if (rest[i].size() > 1 && rest[i].front() == '-') {
            return coordsUsageError(self, unknownOption(rest[i]));
        } else {
            files.push_back(rest[i]);
        }
    }
    if ((asJson || withScale) && !space)
        return coordsUsageError(self, std::string(asJson ? "--json" : "--scale") + " goes with --space");
    if (files.size() != 2)
        return coordsUsageError(self, "give the input file and the reference file");
    const std::filesystem::path& input = files[0];
    const std::filesystem::path& referencePath = files[1];
    if (!hasExtension(input, ".coo") && !hasExtension(input, ".cal"))
        return coordsUsageError(self, "the input must be a .coo or a .cal file");
    if (output.empty())
        output = input;
    // The transformed points go to the document (or OUTPUT), never over the reference.
    if (!outputsAreDistinct({referencePath}, {output}))
        return kExitFailure;

    loadSettings();
    double markMm = 20;
    if (mark) {
        std::string text = *mark;
        // --mark must be a real number of at most 12 characters, otherwise the invalid-input box
        // ends the run; a missing --mark means 20 mm.
        if (!isReal(text) || text.size() > 12) {
            errorBox(msgText(tools::kInvalidInputMessage));
            return kExitFailure;
        }
        markMm = realValue(text).value_or(20);
    }
    const auto document = readCoordinateDocument(input, true);
    if (!document)
        return kExitFailure;
    const auto reference = loadReference(referencePath, hasExtension(referencePath, ".coo") ? 2 : 1);
    if (!reference)
        return kExitFailure;

    std::optional<std::int64_t> missing;
    std::optional<std::vector<tools::TablePoint>> points;
    std::optional<tools::SpatialRun> run;
    std::optional<std::filesystem::path> report;
    if (space) {
        run = transformInSpace(document->table, *reference, changes, input, markMm, withScale, missing);
        if (run) {
            report = saveReport(run->report, input);
            // With --json the report path goes into the JSON instead, so standard output holds
            // only the one object.
            if (report && !asJson)
                printWrittenFiles({*report});
            points = run->points;
        }
    } else {
        points = transformInPlan(document->table, *reference, changes, input, missing);
    }
    // No points means one of two things: a change named a number that is no row, which is a usage
    // error, or the fit or its preparation failed.
    if (!points) {
        if (missing)
            return coordsUsageError(self, "point " + std::to_string(*missing) + " is not in " + input.string());
        return kExitFailure;
    }
    if (!writeCoordinateDocument(*document, *points, output))
        return kExitFailure;
    // run is always set here whenever asJson is, because --json without --space was refused and a
    // spatial run without points has already returned above.
    if (asJson)
        std::cout << fitJson(run->fit, report, output) << "\n";
    else
        printWrittenFiles({output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
