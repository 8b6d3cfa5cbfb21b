/*
 * Turns the enabled records of a calculation into a topographic DXF drawing or a 3D wire model,
 * along with its side files and a process report. exportTopography first checks the block settings
 * and that no two run files resolve to one file. It then runs the detail job, writes the .cpt and
 * .pro, builds the 2D or 3D drawing list, writes the sorted file and the block usage, links
 * attributes, writes the DXF, the attribute table and the tree-name copy, and finally saves and
 * shows the report. Each step returns stopped on failure, and files already written stay; progress
 * is announced as each stage begins.
 */
#include "jobs/topographyexport.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "drawing/attributes.h"
#include "drawing/blockusage.h"
#include "drawing/constructions.h"
#include "drawing/detailfile.h"
#include "drawing/topography.h"
#include "profiles/profilefile.h"
#include "profiles/profilemarkers.h"
#include "profiles/profilepoints.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace meridan {
namespace {

// Every file one run reads or writes.
struct RunFiles {
    // runFiles derives every one of these paths from the calculation and drawing paths, and
    // filesAreDistinct compares them pairwise before anything is written.
    std::filesystem::path cal, cfp, chp, cpt, pro, sorted, blocks, attributes, attributeTable, dxf, report;
    // Empty unless tree names are wanted and a tree-name file is configured; otherwise that file's
    // name inside the drawing's folder.
    std::filesystem::path treeNamesCopy;
};

// The sorted file's extension depends on is3D, so a 2D and a 3D run on one calculation keep
// separate sorted files.
RunFiles runFiles(const TopographyRun& run)
{
    RunFiles f;
    f.cal = run.calFile;
    // Resolved from the run's detail options, the same options runDetailJob receives, so the clash
    // check covers the control files the job will read.
    f.cfp = controlStationFileOf(run.calFile, run.detail);
    f.chp = benchmarkFileOf(run.calFile, run.detail);
    f.cpt = sideFilePath(run.calFile, ".cal", ".cpt");
    f.pro = proFilePath(run.calFile);
    f.sorted = sideFilePath(run.calFile, ".cal", run.is3D ? ".sor3D" : ".sor");
    f.blocks = BlockUsage::locate(run.calFile).file;
    f.attributes = sideFilePath(run.calFile, ".cal", ".attr");
    f.attributeTable = attributeTablePath(run.dxfFile);
    f.dxf = run.dxfFile;
    f.report = topographyReportPath(run.dxfFile);
    if (run.drawing.treeNames && !settings().treeNamesFile.empty())
        f.treeNamesCopy = run.dxfFile.parent_path() / settings().treeNamesFile.filename();
    return f;
}

// Two files of the run that are one file (the drawing chosen as the calculation's .cpt,
// say): the message with the path, and false.
bool filesAreDistinct(const RunFiles& f)
{
    const std::vector<const std::filesystem::path*> files{&f.cal,    &f.cfp,        &f.chp,
                                                           &f.cpt,    &f.pro,        &f.sorted,
                                                           &f.blocks, &f.attributes, &f.attributeTable,
                                                           &f.dxf,    &f.report};
    std::vector<const std::filesystem::path*> all = files;
    // When the drawing lies in the folder of the configured tree-name file, the copy target is
    // that file itself; copyTreeNames then skips the copy, so the target is left out of the
    // comparison instead of counting as a clash.
    if (!f.treeNamesCopy.empty() && !sameFile(f.treeNamesCopy, settings().treeNamesFile))
        all.push_back(&f.treeNamesCopy);
    // Each pair is compared once, j always after i: 11 paths give 55 comparisons, 12 give 66. The
    // message names the later path of the first clashing pair.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (sameFile(*all[i], *all[j])) {
                errorBox(msgText(4500) + all[j]->string());
                return false;
            }
    return true;
}

// One report line: the message, the value formatted by formatField(value, 5, 3), and CR LF.
std::string scaleLine(int message, double value) { return msgText(message) + formatField(value, 5, 3) + kCrLf; }

// Items of the report's head after the common header.
std::string reportHead(const CProjectSettings& project, const TopographyRun& run)
{
    // The scale and the block scale come from the wire-model settings in 3D and from the drawing
    // settings in 2D. The second scale line is half the block scale, so a block scale of 2.0
    // prints 2.0 and then 1.0.
    const std::string& scale = run.is3D ? run.wireModel.scale : run.drawing.scale;
    const double block = run.is3D ? blockScale(run.wireModel) : blockScale(run.drawing);
    std::string head = reportHeader(msgText(1182) + run.dxfFile.string());
    head += msgText(1183) + project.lijnvergroting + kCrLf;
    head += msgText(1184) + scale + kCrLf;
    head += scaleLine(1185, block);
    head += scaleLine(1186, block / 2);
    // The height unit appears only in the 2D report head.
    if (!run.is3D)
        head += msgText(1187) + run.drawing.heightUnit + kCrLf;
    // A blank line separates the head from the lines the detail job appends.
    return head + kCrLf;
}

// Only a code made entirely of unsigned digits is a block number: "57" gives 57, while "-3" or
// "5a" give nothing.
std::optional<int> blockNumber(const std::string& tc)
{
    if (!isUnsignedInteger(tc))
        return std::nullopt;
    return integerValue(tc);
}

bool recordBlockUsage(const std::filesystem::path& calFile, std::span<const CCpt> drawingList)
{
    // Marks are added to what loadBlockUsage returned, and the whole usage is then saved. Only
    // block numbers 50 through 99 are marked; 12 or 120 are skipped.
    BlockUsage usage = loadBlockUsage(calFile);
    for (const CCpt& point : drawingList)
        if (const auto block = blockNumber(point.tc); block && *block >= 50 && *block <= 99)
            usage.markBlockUsed(*block);
    return usage.saveBlockUsage();
}

// The tree-name file beside the drawing (through a temporary file); false after the file
// layer's message. A missing tree-name file is a report line.
bool copyTreeNames(const RunFiles& files, std::string& report)
{
    const std::filesystem::path& source = settings().treeNamesFile;
    // A missing or unconfigured tree-name file does not stop the run; it only adds a report line.
    if (source.empty() || !fileExists(source)) {
        report += msgText(944) + kCrLf;
        return true;
    }
    // When the source already is the copy target, opening it for reading and writing at once is
    // avoided.
    if (sameFile(source, files.treeNamesCopy))
        return true;
    auto in = openBinaryForInput(source);
    if (!in)
        return false;
    // SaveFile writes to a temporary file and replaces the target only on commit, so a failed copy
    // leaves any earlier copy in place.
    std::optional<SaveFile> out = SaveFile::open(files.treeNamesCopy);
    if (!out)
        return false;
    out->stream() << in->rdbuf();
    return out->commit();
}

void announce(const TopographyRun& run, TopographyStage stage)
{
    if (run.progress)
        run.progress(stage);
}

} // namespace

std::filesystem::path topographyReportPath(const std::filesystem::path& dxfFile)
{
    std::filesystem::path report = dxfFile;
    report += "log";
    return report;
}

TopographyOutcome exportTopography(std::span<const CCal> records, const CProjectSettings& project,
                                   const TopographyRun& run)
{
    // The busy pointer covers the whole run. It is ended before the error box so that the box is
    // not shown under a busy pointer.
    BusyPointer busy;
    if (!settings().blockSettingsValid) {
        busy.end();
        errorBox(msgText(1181));
        return TopographyOutcome::stopped;
    }
    // Checked before any file is written, so a clash stops the run before it overwrites anything.
    const RunFiles files = runFiles(run);
    if (!filesAreDistinct(files))
        return TopographyOutcome::stopped;

    std::string report = reportHead(project, run);

    announce(run, TopographyStage::detailPoints);
    // The caller's detail options are copied, with is3D taken from the run. codeChecks is cleared,
    // so a check set in run.detail is ignored and runDetailJob falls back to the topography's code
    // checks.
    DetailJobOptions detailOptions = run.detail;
    detailOptions.is3D = run.is3D;
    detailOptions.codeChecks = nullptr; // the topography's own code checks
    std::optional<DetailJob> job = runDetailJob(records, project, run.calFile, detailOptions);
    if (!job)
        return TopographyOutcome::stopped;
    report += job->report;

    announce(run, TopographyStage::sideFiles);
    if (!writeDetailPointFile(files.cpt, run.calFile, job->detailPoints))
        return TopographyOutcome::stopped;
    // The profile points are selected and sorted once; sortProfilePoints may append report lines.
    // The same list feeds the .pro file and, in 2D, the drawing.
    const std::vector<CPro> profilePoints = sortProfilePoints(selectProfilePoints(job->profilePoints), report);
    if (!writeProFile(files.pro, run.dxfFile, profilePoints))
        return TopographyOutcome::stopped;

    announce(run, TopographyStage::constructions);
    DrawingList list = run.is3D ? buildDrawingList3D(job->detailPoints, constructionOptions(run.wireModel))
                                : buildDrawingList2D(job->detailPoints, constructionOptions(run.drawing));
    // The detail points are not read again after the drawing list is built, so emptying them frees
    // that memory for the DXF pass.
    job->detailPoints = {};
    report += list.report;
    // An empty drawing list stops only a 3D run. A 2D run goes on, because profile points may
    // still be drawn; it warns only when there are none either, and it still continues.
    if (list.points.empty()) {
        if (run.is3D) {
            warning(msgText(709));
            return TopographyOutcome::stopped;
        }
        if (profilePoints.empty())
            warning(msgText(720));
    }
    if (!writeSortedFile(files.sorted, run.calFile, list.points, run.is3D))
        return TopographyOutcome::stopped;
    if (!recordBlockUsage(run.calFile, list.points))
        return TopographyOutcome::stopped;

    announce(run, TopographyStage::attributes);
    // A failed attribute read stops the run before the DXF is written.
    const RecordFile<CAttr> attributes = readAttrRecords(files.attributes);
    if (!attributes.ok)
        return TopographyOutcome::stopped;
    linkAttributes(list.points, attributes.records, report);

    announce(run, TopographyStage::drawing);
    TopographyInput input;
    input.drawingList = list.points;
    input.blocks = &settings().blocks;
    // A null pointer tells the writer that no tree names are loaded.
    input.treeNames = settings().treeNamesLoaded ? &settings().treeNames : nullptr;
    // Points into run.conversion; null leaves layer codes unchanged.
    const LayerConversionList* conversion = run.conversion ? &*run.conversion : nullptr;
    if (run.is3D) {
        WireModelOptions options = wireModelOptions(run.wireModel);
        options.conversion = conversion;
        if (!writeWireModelDxf(run.dxfFile, input, options, report))
            return TopographyOutcome::stopped;
    } else {
        // Profile points, control stations and profile markers are given only to the 2D writer;
        // the wire model gets the drawing list alone.
        input.profilePoints = profilePoints;
        input.controlStations = job->controlStations;
        input.drawProfileMarkers = drawProfileMarkers;
        TopographyOptions options = topographyOptions(run.drawing);
        options.conversion = conversion;
        if (!writeTopographyDxf(run.dxfFile, input, options, report))
            return TopographyOutcome::stopped;
    }
    // The attribute table is written only when attribute records exist, from the list that
    // linkAttributes filled.
    if (!attributes.records.empty() && !writeAttributeCsv(files.attributeTable, list.points, attributes.records))
        return TopographyOutcome::stopped;
    if (run.drawing.treeNames && !copyTreeNames(files, report))
        return TopographyOutcome::stopped;

    announce(run, TopographyStage::report);
    // If saving the report fails, the run stops before done is announced, so the report is never
    // shown.
    if (!saveLog(report, files.report))
        return TopographyOutcome::stopped;
    busy.end();
    announce(run, TopographyStage::done);
    // The drawing is remembered as the last one only after every file has been written.
    setLastDrawingFile(run.dxfFile);
    host().showReport(report + kCrLf, msgText(1191) + run.calFile.string() + msgText(750) + run.dxfFile.string(),
                      true);
    return TopographyOutcome::written;
}

} // namespace meridan
