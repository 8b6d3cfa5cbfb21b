// The profile drawing's run: profiles, settings, layout, the drawing file and the report.

#include "profiles/profiledrawing.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/programlog.h"
#include "drawing/dxfwriter.h"
#include "drawing/layercolours.h"
#include "profiles/profilecompute.h"
#include "profiles/profilefile.h"
#include "profiles/profilepoints.h"

#include <algorithm>

namespace meridan {
namespace {

constexpr int kTitle = 1386; // "Calculating profile drawing"

// The value in appendPlainNumber's form, as the report's scale lines print it.
std::string plain(double value)
{
    std::string text;
    appendPlainNumber(text, value);
    return text;
}

// A .pro path given in the job wins; otherwise it is derived from the calculation file.
std::filesystem::path proFileOf(const ProfileDrawingJob& job)
{
    return job.proFile.empty() ? proFilePath(job.calFile) : job.proFile;
}

// Declared here so that drawProfiles and drawProfilesOfPoints, which are defined below outside the
// unnamed namespace, can call it.
std::optional<std::string> drawSet(std::optional<ProfileSet> built, const ProfileDrawingJob& job, std::string& report);

// The settings dialog, as often as the user edits the points. Nothing when cancelled.
struct Settled {
    ProfileSet set;
    ProfileDrawingFields fields;
};

// Each round builds the fields afresh from the current set, so the rows and points shown always
// match it. If the user asks for edits (opnieuw), the profiles are rebuilt from the edited points
// and the dialog is shown again. The run ends if the rebuild fails or leaves no profiles.
std::optional<Settled> askSettings(ProfileSet set, const ProfileDrawingJob& job, std::string& report)
{
    const std::filesystem::path proFile = proFileOf(job);
    while (true) {
        ProfileDrawingFields fields = profileDrawingFields(set, proFile, job.dxfPath);
        if (!host().editProfileDrawing(fields))
            return std::nullopt;
        if (!fields.opnieuw)
            return Settled{std::move(set), std::move(fields)};
        auto rebuilt = rebuildProfiles(fields.editedPoints, proFile, job.dxfPath, report);
        if (!rebuilt)
            return std::nullopt;
        if (rebuilt->profiles.empty()) {
            warning(msgText(1380), msgText(kTitle));
            return std::nullopt;
        }
        set = std::move(*rebuilt);
    }
}

} // namespace

// Reversal must come first, because computeProfile derives the stations from the order of the
// points in the range. With r = T ÷ 100 × 1.5 and T 100, two dimension rows add 2 × 2 × 1.5 = 6
// drawing units to hoogte.
void prepareProfile(CProfiel& profile, std::span<CPro> points, const ProfileDrawingParameters& p, std::string& report)
{
    if (profile.omkeren)
        reverseProfile(profile, points);
    computeProfile(profile, points, ProfileScales{p.textScale, p.heightScale}, p.dimensionLayers, report);
    // An extra line above the highest point raises the area to its own height. For example, level
    // 12.0 over refhoogte 10.0 at height scale 2 gives 4.
    if (const auto level = extraLevelOf(profile, p))
        profile.hoogte = std::max(profile.hoogte, (*level - profile.refhoogte) * p.heightScale);
    profile.hoogte += profile.aantalmaatblokken * 2 * p.rowHalfHeight();
    profile.lengtenulpunt = p.lengthZero;
    profile.hatchdikte = p.hatchThickness;
}

// With relative set, the level counts from each profile's own bar line. For example, refhoogte 10
// and extraLevel 1.5 give 11.5.
std::optional<double> extraLevelOf(const CProfiel& profile, const ProfileDrawingParameters& p)
{
    if (!p.extraLine)
        return std::nullopt;
    return p.relative ? profile.refhoogte + p.extraLevel : p.extraLevel;
}

// Example with r 1.5: a first profile with hoogte 20 gets y −20, and the next top starts at −26. A
// second profile with hoogte 10 then gets y −36. Profiles that are not drawn take no room and keep
// their old y.
void stackProfiles(std::span<CProfiel> profiles, const ProfileDrawingParameters& p)
{
    double next = 0;
    for (CProfiel& profile : profiles) {
        if (!profile.tekenen)
            continue;
        profile.y = next - profile.hoogte;
        next = profile.y - 4 * p.rowHalfHeight();
    }
}

// The check for profile points comes before any profiles are built, so an empty selection ends
// with a warning alone. earlierLines follow the report header.
std::optional<std::string> drawProfiles(std::span<const CCpt> computed, const ProfileDrawingJob& job,
                                        std::string_view earlierLines)
{
    std::string report = reportHeader(msgText(1381) + job.dxfPath.string());
    report += earlierLines;
    if (selectProfilePoints(computed).empty()) {
        warning(msgText(1380), msgText(kTitle));
        return std::nullopt;
    }
    return drawSet(buildProfiles(computed, proFileOf(job), job.dxfPath, report), job, report);
}

// The points go straight to rebuildProfiles, without the selection that drawProfiles makes.
std::optional<std::string> drawProfilesOfPoints(std::span<const CPro> points, const ProfileDrawingJob& job)
{
    std::string report = reportHeader(msgText(1381) + job.dxfPath.string());
    return drawSet(rebuildProfiles(points, proFileOf(job), job.dxfPath, report), job, report);
}

namespace {

std::optional<std::string> drawSet(std::optional<ProfileSet> built, const ProfileDrawingJob& job, std::string& report)
{
    if (!built)
        return std::nullopt;
    if (built->profiles.empty()) {
        warning(msgText(1380), msgText(kTitle));
        return std::nullopt;
    }
    auto settled = askSettings(std::move(*built), job, report);
    if (!settled)
        return std::nullopt;
    ProfileSet& set = settled->set;
    const ProfileDrawingFields& fields = settled->fields;
    // A settled dialog can still fail to read; profileDrawingRefusal then gives the text of the
    // warning.
    const std::optional<ProfileDrawingParameters> parameters = readProfileDrawingFields(fields);
    if (!parameters) {
        // The dialog lets nothing unchecked through; a front end that does is refused here.
        warning(profileDrawingRefusal(fields), msgText(kTitle));
        return std::nullopt;
    }
    const ProfileDrawingParameters& p = *parameters;

    report += msgText(1364) + plain(p.heightScale) + kCrLf;
    report += msgText(1365) + plain(p.textScale) + kCrLf + kCrLf;
    BusyPointer busy;

    int exported = 0;
    // fields.rows holds one row per profile, in set order, because profileDrawingFields built it
    // from this same set.
    for (std::size_t i = 0; i < set.profiles.size(); ++i) {
        CProfiel& profile = set.profiles[i];
        const ProfileDrawingRow& row = fields.rows[i];
        // A bar line that does not read as a real number falls back to the profile's lowest z.
        profile.refhoogte = realValue(row.barLine).value_or(profile.minz);
        profile.omkeren = row.reverse;
        profile.tekenen = row.draw;
        if (profile.tekenen) {
            ++exported;
            if (profile.omkeren)
                report += msgText(1382) + std::to_string(profile.nummer) + msgText(1383) + kCrLf;
        } else {
            report += msgText(1382) + std::to_string(profile.nummer) + msgText(1384) + kCrLf;
        }
    }
    // All rows are applied before any profile is prepared. Only profiles to be drawn are computed,
    // so hidden profiles keep their old hoogte.
    for (CProfiel& profile : set.profiles)
        if (profile.tekenen)
            prepareProfile(profile, set.points, p, report);
    report += msgText(1187) + unitName(p.unit) + kCrLf + kCrLf;

    DxfDrawingSetup setup;
    setup.blockScale = p.textHeight();
    setup.ltScale = p.textHeight();
    setup.templateFolder = job.templateFolder;
    // The dimension and ruler records keep colour 7; the dimension layers of each layer
    // number and the other fixed layers take their colours from the table.
    std::vector<DxfLayer> layers;
    // The names come from the profiles and points. Only the two fixed names of messages 1370 and
    // 1354 are pinned to colour 7.
    for (std::string& name : profileDrawingLayers(set.profiles, set.points))
        layers.push_back({name, name == msgText(1370) || name == msgText(1354) ? 7 : layerColour(name)});
    // If the file cannot be opened, the run ends here with nothing returned and no report saved.
    auto dxf = DxfWriter::open(job.dxfPath, setup, layers);
    if (!dxf)
        return std::nullopt;

    // Stacking must follow prepareProfile, because each y depends on the final hoogte.
    stackProfiles(set.profiles, p);
    for (CProfiel& profile : set.profiles)
        if (profile.tekenen)
            drawProfile(*dxf, profile, set.points, p, extraLevelOf(profile, p), p.areas, report);
    if (!dxf->finish())
        return std::nullopt;
    busy.end();

    report += kCrLf + std::to_string(exported) + msgText(1385) + kCrLf;
    report += kCrLf + msgText(1367) + kCrLf + kCrLf;

    // "log" is appended directly to the full path, so plan.dxf gives plan.dxflog.
    std::filesystem::path reportFile = job.dxfPath;
    reportFile += "log";
    if (!saveLog(report, reportFile))
        return std::nullopt; // the file layer has said why, with the path
    // The report is returned only after it has been saved and shown.
    host().showReport(report, msgText(1368) + job.calFile.string(), true);
    return report;
}

} // namespace

} // namespace meridan
