// meridan-cli coords fit: the regression figures of a coordinate file (line in plan, line in
// space, plane, circle in plan, circle in space, sphere) and the smallest enclosing circle,
// with the reports the editor writes, the figures as JSON for scripts, and the centre of a
// circle added as a new point.

#include "cli/coorddocument.h"
#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "cli/jsonoutput.h"
#include "cli/optionvalues.h"
#include "cli/pointlistoption.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "tools/circlefit.h"
#include "tools/enclosingcircle.h"
#include "tools/fitreport.h"
#include "tools/linefit.h"
#include "tools/newpoint.h"
#include "tools/planefit.h"
#include "tools/spherefit.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Fits a chosen figure to the enabled, selected points of a .coo document: a line in plan or in
// space, a plane, a circle in plan or in space, a sphere, or the smallest enclosing circle. runFit
// parses the figure kind and options, reads the document, gathers the points and checks that there
// are enough. computeFigure then runs the matching fit, writes its values into a JsonWriter and
// returns a Figure. Reports for line, line3d, circle and circle3d are saved beside the input,
// while plane, sphere and enclosing-circle reports are printed. The JSON object is always built
// but printed only with --json; with --add-centre, the circle's centre is appended as a new row
// and the document is rewritten.
int runFit(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "fit",
    "line|line3d|plane|circle|circle3d|sphere|enclosing-circle INPUT.coo [--points N,N-M,...] [--json] "
    "[--add-centre NUMBER [-o OUTPUT.coo]]",
    "fits the figure to the enabled points (of --points): the line, line in space and circles write their "
    "report beside INPUT (INPUT.log) and print its path, the plane, sphere and enclosing circle print theirs; "
    "--json prints the figure instead (centre, radius, point, direction, normal, rms = s0, residuals as "
    "{point, residual}); --add-centre appends a circle's centre as point NUMBER and writes OUTPUT (default INPUT)",
    {{"--points N,N-M,...", "the points fitted; default every enabled point"},
     {"--json", "print the figure as one JSON object; default off"},
     {"--add-centre NUMBER", "append a circle's centre as point NUMBER; default none"},
     {"-o OUTPUT.coo", "with --add-centre, the coordinate file written; default INPUT"}},
    {"meridan-cli coords fit circle example.coo --points 102-104 --json"},
    runFit}};

// Passes one fit's outcome from computeFigure to runFit, which uses it to decide whether to save
// the report, print it, or append a centre.
struct Figure {
    std::string report;               // empty: nothing to save or show
    bool saved = false;               // the editor saves this report (INPUT.log); else it only shows it
    std::optional<tools::Vector3> centre; // what --add-centre appends (z unknown for a circle in plan)
};

// Pairs the i-th residual with the i-th point number, so the fit's residuals must follow the order
// of points.numbers. An empty list gives an empty array.
void residualsJson(JsonWriter& json, const tools::FitPoints& points, const std::vector<double>& residuals)
{
    json.key("residuals");
    json.beginArray();
    for (std::size_t i = 0; i < residuals.size(); ++i) {
        json.beginObject();
        json.key("point");
        json.string(points.numbers[i]);
        json.key("residual");
        json.number(residuals[i]);
        json.endObject();
    }
    json.endArray();
}

// Writes the key and its number in one call, so a key is never left without a value.
void numberJson(JsonWriter& json, std::string_view key, double value)
{
    json.key(key);
    json.number(value);
}

// Writes the three components of the vector as one JSON point under the key.
void vectorJson(JsonWriter& json, std::string_view key, const tools::Vector3& v)
{
    json.key(key);
    json.point(v[0], v[1], v[2]);
}

// The figure computed, its JSON written; nothing when it was refused (message shown).
std::optional<Figure> computeFigure(const std::string& kind, const tools::FitPoints& points,
                                    const tools::FitContext& context, JsonWriter& json)
{
    Figure figure;
    // Shows the refusal text only when there is a refusal and reports whether the fit was refused.
    // Each branch therefore returns before writing any JSON of its own when its fit is refused.
    const auto refused = [](const tools::Refusal& refusal) {
        if (refusal)
            errorBox(tools::refusalText(refusal));
        return bool(refusal);
    };
    // Each branch adds its figure's members to the object runFit already opened and fills the
    // Figure. runFit has already validated the kind, so the final else handles only
    // enclosing-circle.
    if (kind == "line") {
        const tools::PlanLineFit fit = tools::fitLineInPlan(points, context);
        if (refused(fit.refusal))
            return std::nullopt;
        json.key("point");
        // A line in plan has no height, so its point is written with z set to 0.
        json.point(fit.x, fit.y, 0, false);
        numberJson(json, "argument", fit.argumentGon);
        numberJson(json, "argumentDeviation", fit.argumentDeviationGon);
        numberJson(json, "sum", fit.sumOfSquares);
        numberJson(json, "rms", fit.sigma0);
        residualsJson(json, points, fit.residuals);
        figure = {fit.report, true, {}};
    } else if (kind == "line3d") {
        const tools::SpaceLineFit fit = tools::fitLineInSpace(points, context);
        if (refused(fit.refusal))
            return std::nullopt;
        vectorJson(json, "point", fit.point);
        vectorJson(json, "direction", fit.direction);
        numberJson(json, "sum", fit.sumOfSquares);
        numberJson(json, "rms", fit.sigma0);
        residualsJson(json, points, fit.distances);
        figure = {fit.report, true, {}};
    } else if (kind == "plane") {
        const tools::PlaneFit fit = tools::fitPlane(points, context);
        if (refused(fit.refusal))
            return std::nullopt;
        // In a special case the plane writes only its catalogue message under special, instead of
        // point, normal, equation and residuals. The report is kept either way.
        if (fit.specialCase) {
            json.key("special");
            json.string(msgText(fit.specialCase));
        } else {
            vectorJson(json, "point", fit.centroid);
            vectorJson(json, "normal", fit.normal);
            json.key("equation");
            json.beginArray();
            for (const double c : fit.equation)
                json.number(c);
            json.endArray();
            numberJson(json, "sum", fit.sumOfSquares);
            numberJson(json, "rms", fit.standardDeviation);
            residualsJson(json, points, fit.distances);
        }
        // Plane reports are not saved; runFit prints them only when JSON output is off.
        figure = {fit.report, false, {}};
    } else if (kind == "circle") {
        const tools::PlanCircleFit fit = tools::fitCircleInPlan(points, context);
        if (refused(fit.refusal))
            return std::nullopt;
        json.key("centre");
        json.point(fit.circle.u, fit.circle.v, 0, false);
        numberJson(json, "radius", fit.circle.R);
        numberJson(json, "sum", fit.circle.sumOfSquares);
        numberJson(json, "rms", fit.circle.sigma0);
        residualsJson(json, points, fit.circle.residuals);
        // The circle fit in plan also yields an enclosing circle, which is written as a nested
        // object of its own.
        json.key("enclosing");
        json.beginObject();
        json.key("centre");
        json.point(fit.enclosing.xm, fit.enclosing.ym, 0, false);
        numberJson(json, "radius", fit.enclosing.R);
        json.endObject();
        // The centre's height is kUnknownHeight because a fit in plan has no z.
        figure = {fit.report, true, tools::Vector3{fit.circle.u, fit.circle.v, kUnknownHeight}};
    } else if (kind == "circle3d") {
        const tools::SpaceCircleFit fit = tools::fitCircleInSpace(points, context);
        if (refused(fit.refusal))
            return std::nullopt;
        vectorJson(json, "centre", fit.centre);
        numberJson(json, "radius", fit.R);
        vectorJson(json, "normal", fit.normal);
        numberJson(json, "sum", fit.sumOfSquares);
        numberJson(json, "rms", fit.sigma0);
        residualsJson(json, points, fit.residuals);
        figure = {fit.report, true, fit.centre};
    } else if (kind == "sphere") {
        const tools::SphereFit fit = tools::fitSphere(points, context);
        if (refused(fit.refusal))
            return std::nullopt;
        vectorJson(json, "centre", fit.centre);
        numberJson(json, "radius", fit.R);
        numberJson(json, "sum", fit.sumOfSquares);
        numberJson(json, "rms", fit.sigma0);
        residualsJson(json, points, fit.residuals);
        figure = {fit.report, false, {}};
    } else {
        // The enclosing circle is computed directly from the x and y arrays. Its report is built
        // here from catalogue labels, with the radius to four decimals in a field of 11 and each
        // centre coordinate in a field of 12.
        const CCirkelDef circle = tools::berekenFromArrays(points.x, points.y);
        json.key("centre");
        json.point(circle.xm, circle.ym, 0, false);
        numberJson(json, "radius", circle.R);
        // The dialog's three fields, as a report of their own.
        figure.report = msgText(1892) + kCrLf + msgText(1586) + " " + tools::trimmedField(circle.R, 11, 4) + kCrLf +
                        msgText(1748) + " " + tools::trimmedField(circle.xm, 12, 4) + kCrLf + msgText(1749) + " " +
                        tools::trimmedField(circle.ym, 12, 4) + kCrLf;
        figure.centre = tools::Vector3{circle.xm, circle.ym, kUnknownHeight};
    }
    return figure;
}

int runFit(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("fit");
    OptionValues options(args);
    const auto pointsText = options.value("--points");
    const auto addCentre = options.value("--add-centre");
    const bool asJson = options.flag("--json");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    std::vector<std::string> rest = options.rest();
    if (rest.empty())
        return coordsUsageError(self, "no figure given");
    // The first positional argument names the figure; it is removed so that parseInputOutput sees
    // only file names.
    const std::string kind = rest.front();
    rest.erase(rest.begin());
    const std::vector<std::string> kinds{"line", "line3d", "plane", "circle", "circle3d", "sphere", "enclosing-circle"};
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
        return coordsUsageError(self, "unknown figure \"" + kind + "\"");
    InputOutputFiles files = parseInputOutput(rest, "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!hasExtension(files.input, ".coo"))
        return coordsUsageError(self, "the input must be a .coo file");
    // -o is accepted only together with --add-centre, and --add-centre only with the three circle
    // kinds, each of which sets a centre in computeFigure.
    if (!files.output.empty() && !addCentre)
        return coordsUsageError(self, "-o goes with --add-centre");
    if (addCentre && kind != "circle" && kind != "circle3d" && kind != "enclosing-circle")
        return coordsUsageError(self, "--add-centre goes with circle, circle3d and enclosing-circle");
    // The output defaults to the input, so --add-centre without -o rewrites the input document.
    if (files.output.empty())
        files.output = files.input;
    std::string error;
    // pointsText may be absent; a list that does not parse fails with the text that
    // parsePointSelection puts in error.
    const auto selection = parsePointSelection(pointsText, error);
    if (!selection)
        return coordsUsageError(self, error);

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    // Only enabled rows whose numbers the selection accepts are fitted, and they keep their table
    // order.
    std::vector<tools::TablePoint> chosen;
    for (const tools::TablePoint& p : document->table.points())
        if (p.enabled && selection->selects(p.number))
            chosen.push_back(p);
    const tools::FitPoints points = tools::fitPointsFrom(chosen);
    // The enclosing circle needs one point and every other figure needs three. The third argument
    // tells tooFewPoints whether an explicit --points list was given.
    if (const tools::Refusal tooFew = tools::tooFewPoints(points, kind == "enclosing-circle" ? 1 : 3, bool(selection->list))) {
        errorBox(tools::refusalText(tooFew));
        return kExitFailure;
    }
    // The new centre number is checked before any fit runs, so a refused number stops the command
    // before a report is saved.
    if (addCentre)
        if (const int problem = tools::newPointNumberProblem(document->table, *addCentre)) {
            errorBox(msgText(problem));
            return kExitFailure;
        }

    const tools::FitContext context{files.input.string(), todayText(), timeText()};
    JsonWriter json;
    // The object is opened and given the kind and the point count before computeFigure adds the
    // figure's members. It is closed only after the report and output keys have been added.
    json.beginObject();
    json.key("figure");
    json.string(kind);
    json.key("points");
    json.integer(static_cast<long long>(points.size()));
    const auto figure = computeFigure(kind, points, context, json);
    if (!figure)
        return kExitFailure;
    // A saved report goes to the input's fitReportPath, and its path is added to the JSON. An
    // unsaved report is printed only when JSON output is off, so --json prints one object and
    // nothing else.
    if (figure->saved) {
        const std::filesystem::path reportPath = tools::fitReportPath(files.input);
        if (!saveLog(figure->report, reportPath))
            return kExitFailure;
        json.key("report");
        json.string(reportPath.string());
        if (!asJson)
            printWrittenFiles({reportPath});
    } else if (!asJson) {
        std::cout << figure->report;
    }
    if (addCentre) {
        // The existing rows are copied and the centre is appended as the last row. The last
        // argument is the row count after appending, for example 41 for a 40-row table, and
        // figure->centre holds a value for every kind that --add-centre is accepted with.
        std::vector<tools::TablePoint> rows = document->table.points();
        const tools::Vector3& c = *figure->centre;
        rows.push_back(tools::centreRow(*addCentre, c[0], c[1], c[2], static_cast<int>(rows.size()) + 1));
        if (!writeCoordinateDocument(*document, rows, files.output))
            return kExitFailure;
        json.key("output");
        json.string(files.output.string());
        if (!asJson)
            printWrittenFiles({files.output});
    }
    json.endObject();
    // The object is printed last so that it includes the report and output keys.
    if (asJson)
        std::cout << json.text() << "\n";
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
