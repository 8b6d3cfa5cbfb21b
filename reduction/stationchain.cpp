/*
 * Computes a chained free-station network. Each set-up is first computed on its own in a local
 * system and written to a working file. Each block after the first is then fitted in space onto
 * the fitted block before it, giving a forward chain anchored on block 1's local frame. A loop is
 * closed by also fitting backward from the last block to the first and blending both directions.
 * Otherwise the forward files are averaged with weights that fall along the chain. A `Chain` is
 * used once: `run` clears old working files, checks the records, calls `computeBlocks` before any
 * `fit`, and then writes the result and the report it has built up along the way.
 */
#include "reduction/stationchain.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/pointids.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "reduction/stationblock.h"
#include "reduction/traverseobservations.h"
#include "tools/spatialfit.h"
#include "tools/spatialreport.h"
#include "tools/spatialtransform.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace meridan {
namespace {

constexpr int kMsgNothingToCompute = 719;
constexpr int kMsgNoStationFirst = 1545;
constexpr int kMsgCooHeader = 1536;
constexpr int kMsgComparisonTitle = 1204;
constexpr int kMsgDate = 751;
constexpr int kMsgTime = 752;
constexpr int kMsgComparing = 1206;
constexpr int kMsgCoordinatesFile = 1207;
constexpr int kMsgReferenceFile = 1208;
constexpr int kMsgSavedIn = 5800;
constexpr int kMsgChainTitle = 5801;
constexpr int kMsgSetUp = 5802;
constexpr int kMsgStation = 5803;
constexpr int kMsgTooFewCommon1 = 5804;
constexpr int kMsgTooFewCommon2 = 5805;
constexpr int kMsgTooFewCommon3 = 5806;
constexpr int kMsgTooFewCommon4 = 5807;
constexpr int kMsgFitOf = 5808;
constexpr int kMsgOnto = 5809;
// A fit is refused, with a warning, when the block and its target share fewer than three point
// numbers.
constexpr std::size_t kLeastCommonPoints = 3;

using Points = std::vector<CCoo>;

// Keeps the computed blocks and the growing report between the steps of one `run`.
class Chain {
public:
    explicit Chain(const StationChainJob& job)
        : job_(job), base_(getProject(job.calFile)), ids_(pointIdsBeside(job.calFile))
    {
    }

    StationChainResult run();

private:
    // Working files sit beside the project: `file(3, "tmp.coo")` is the base followed by
    // "3tmp.coo". Per block, tmp holds the local points, ftmp the forward fit, rtmp the backward
    // fit and atmp the blend. avg and def are single files for the whole chain.
    std::filesystem::path file(const std::string& suffix) const { return base_ + suffix; }
    std::filesystem::path file(std::size_t k, const char* suffix) const { return file(std::to_string(k) + suffix); }
    bool write(const std::filesystem::path& path, const Points& points) const
    {
        return writeCooRecords(path, points, msgText(kMsgCooHeader));
    }
    void removeWorkingFiles(std::size_t n) const;
    bool computeBlocks();
    std::optional<Points> fit(std::size_t block, const Points& onto, std::int32_t ontoStation,
                              const std::filesystem::path& documentFile, const std::filesystem::path& referenceFile);
    bool closeChain(const std::vector<Points>& forward, Points& result);
    std::string comparison(const Points& last, const Points& first) const;

    // Held by reference; `computeStationChain` keeps the job alive for the whole run.
    const StationChainJob& job_;
    const std::string base_;
    const PointIds ids_;
    std::vector<LocalBlock> blocks_;
    // Collects every step's lines; it is saved and shown even when the chain fails part way.
    std::string report_;
};

// Per point number the weighted mean over the files that hold it, in order of first
// occurrence.
Points weightedMean(std::span<const Points* const> files, std::span<const double> weights)
{
    // A point's total is divided only by the weights of the files that hold it. Example: x 10 at
    // weight 1 and x 13 at weight 0.5 give (10 + 6.5) / 1.5 = 11. A number repeated inside one
    // file adds its weight twice.
    struct Sum {
        double x = 0, y = 0, z = 0, w = 0;
    };
    std::vector<std::int32_t> order;
    std::unordered_map<std::int32_t, Sum> sums;
    for (std::size_t f = 0; f < files.size(); ++f) {
        for (const CCoo& p : *files[f]) {
            const auto [it, added] = sums.try_emplace(p.puntnr);
            if (added)
                order.push_back(p.puntnr);
            Sum& s = it->second;
            s.x += weights[f] * p.x;
            s.y += weights[f] * p.y;
            s.z += weights[f] * p.z;
            s.w += weights[f];
        }
    }
    Points result;
    result.reserve(order.size());
    for (const std::int32_t number : order) {
        const Sum& s = sums[number];
        CCoo p;
        p.puntnr = number;
        p.x = s.x / s.w;
        p.y = s.y / s.w;
        p.z = s.z / s.w;
        result.push_back(std::move(p));
    }
    return result;
}

// Gives each listed file a weight of 1.
Points plainMean(std::initializer_list<const Points*> files)
{
    const std::vector<double> ones(files.size(), 1.0);
    return weightedMean(std::span(files.begin(), files.size()), ones);
}

// Counts the points of `a` whose number is in `b`, so a number repeated in `a` counts once per
// repeat.
std::size_t commonCount(const Points& a, const Points& b)
{
    std::unordered_set<std::int32_t> numbers;
    for (const CCoo& p : b)
        numbers.insert(p.puntnr);
    std::size_t count = 0;
    for (const CCoo& p : a)
        count += numbers.count(p.puntnr);
    return count;
}

// The error code swallows missing files. The result file is also removed, so a failed run cannot
// leave an older result behind.
void Chain::removeWorkingFiles(std::size_t n) const
{
    std::error_code ec;
    for (std::size_t k = 1; k <= n; ++k)
        for (const char* suffix : {"tmp.coo", "ftmp.coo", "rtmp.coo", "atmp.coo"})
            std::filesystem::remove(file(k, suffix), ec);
    std::filesystem::remove(file("avg.coo"), ec);
    std::filesystem::remove(file("def.coo"), ec);
    if (!job_.resultFile.empty())
        std::filesystem::remove(job_.resultFile, ec);
}

// Block k is written as "(k+1)tmp.coo". The first refusal stops the loop, and files already
// written stay until the next run removes them.
bool Chain::computeBlocks()
{
    std::vector<std::vector<CCal>> blocks = stationBlocks(job_.records, job_.face);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        // `stationBlocks` starts each block with its station record, so `front` is never empty.
        const std::int32_t station = blocks[k].front().puntnr;
        report_ += msgText(kMsgSetUp) + std::to_string(k + 1) + msgText(kMsgStation) + std::to_string(station) +
                   ids_.suffix(station) + kCrLf;
        std::optional<LocalBlock> local =
            computeLocalBlock(std::move(blocks[k]), job_.face, job_.lineScale, ids_, report_);
        if (!local)
            return false;
        report_ += kCrLf;
        if (!write(file(k + 1, "tmp.coo"), local->points))
            return false;
        blocks_.push_back(std::move(*local));
    }
    return true;
}

// Pairs the block's local points with `onto` by equal point numbers and applies the fitted motion
// to all of the block's points. A motion that gives no position for a point leaves that point at
// its local coordinates.
std::optional<Points> Chain::fit(std::size_t block, const Points& onto, std::int32_t ontoStation,
                                 const std::filesystem::path& documentFile, const std::filesystem::path& referenceFile)
{
    const Points& document = blocks_[block].points;
    const std::int32_t station = blocks_[block].station;
    if (const std::size_t common = commonCount(document, onto); common < kLeastCommonPoints) {
        warning(msgText(kMsgTooFewCommon1) + numberText(station) + ids_.suffix(station) + msgText(kMsgTooFewCommon2) +
                numberText(ontoStation) + ids_.suffix(ontoStation) + msgText(kMsgTooFewCommon3) +
                std::to_string(common) + msgText(kMsgTooFewCommon4));
        return std::nullopt;
    }
    const std::vector<tools::SpacePoint> documentPoints = tools::spacePointsOf(document);
    const std::vector<tools::SpacePoint> referencePoints = tools::spacePointsOf(onto);
    const auto fitted = tools::fitSpatial(documentPoints, referencePoints,
                                          tools::pairingByEqualNumbers(documentPoints, referencePoints), {});
    // A failed spatial fit returns nothing without a message of its own here.
    if (!fitted)
        return std::nullopt;
    tools::SpatialReportInput input;
    input.document = documentFile.string();
    input.reference = referenceFile.string();
    report_ += msgText(kMsgFitOf) + documentFile.filename().string() + msgText(kMsgOnto) +
               referenceFile.filename().string() + kCrLf + tools::spatialFitReport(*fitted, {}, input) + kCrLf;
    Points moved = document;
    for (CCoo& p : moved) {
        if (const auto q = fitted->motion.moved(p.x, p.y, p.z)) {
            p.x = q->x;
            p.y = q->y;
            p.z = q->z;
        }
    }
    return moved;
}

// Lists, for each number in both sets, the last forward file minus the first block's local points.
// Numbers found in only one set are left out.
std::string Chain::comparison(const Points& last, const Points& first) const
{
    const std::size_t n = blocks_.size();
    std::string text = msgText(kMsgComparing) + kCrLf + msgText(kMsgCoordinatesFile) + file(n, "ftmp.coo").string() + kCrLf +
                       msgText(kMsgReferenceFile) + file(1, "tmp.coo").string() + kCrLf;
    text += msgText(kMsgDate) + todayText() + msgText(kMsgTime) + timeText() + kCrLf;
    std::unordered_map<std::int32_t, const CCoo*> reference;
    for (const CCoo& p : first)
        reference.emplace(p.puntnr, &p);
    for (const CCoo& p : last) {
        const auto it = reference.find(p.puntnr);
        if (it == reference.end())
            continue;
        text += formatField(static_cast<long long>(p.puntnr), 8) + ", dx=" + formatField(p.x - it->second->x, 11, 4) +
                ", dy=" + formatField(p.y - it->second->y, 11, 4) + ", dz=" + formatField(p.z - it->second->z, 11, 4) +
                kCrLf;
    }
    return text;
}

// The backward pass fits block n onto block 1's local points, then n-1 onto that result, and so on
// down to block 2. `backward[0]` stays empty. Each forward and backward pair is then blended,
// block 1 joins unchanged, and all of these are averaged. Finally block 1 is refitted onto that
// average and meaned with it.
bool Chain::closeChain(const std::vector<Points>& forward, Points& result)
{
    const std::size_t n = blocks_.size();
    const Points& first = blocks_.front().points;
    std::vector<Points> backward(n);
    const Points* onto = &first;
    std::int32_t ontoStation = blocks_.front().station;
    std::filesystem::path ontoFile = file(1, "tmp.coo");
    // The loop stops at k = 2, so the unsigned `k` never wraps below zero.
    for (std::size_t k = n; k >= 2; --k) {
        auto moved = fit(k - 1, *onto, ontoStation, file(k, "tmp.coo"), ontoFile);
        if (!moved || !write(file(k, "rtmp.coo"), *moved))
            return false;
        backward[k - 1] = std::move(*moved);
        onto = &backward[k - 1];
        ontoStation = blocks_[k - 1].station;
        ontoFile = file(k, "rtmp.coo");
    }

    std::vector<Points> blended{first};
    blended.reserve(n);
    for (std::size_t k = 2; k <= n; ++k) {
        // With n = 4, block 2 weighs forward 0.75 and backward 0.25, and block 4 weighs 0.25 and
        // 0.75. The direction whose chain to block 1 is shorter counts more.
        const double wf = double(n - k + 1) / double(n);
        const double wr = double(k - 1) / double(n);
        const Points* pair[] = {&forward[k - 1], &backward[k - 1]};
        const double weights[] = {wf, wr};
        blended.push_back(weightedMean(pair, weights));
        if (!write(file(k, "atmp.coo"), blended.back()))
            return false;
    }
    std::vector<const Points*> files;
    for (const Points& p : blended)
        files.push_back(&p);
    const std::vector<double> ones(files.size(), 1.0);
    const Points average = weightedMean(files, ones);
    if (!write(file("avg.coo"), average))
        return false;
    auto firstMoved = fit(0, average, blocks_.front().station, file(1, "tmp.coo"), file("avg.coo"));
    if (!firstMoved || !write(file(1, "ftmp.coo"), *firstMoved))
        return false;
    result = plainMean({&*firstMoved, &average});

    // The loop's closing error: the last forward file against the first block's local points.
    const std::string compared = comparison(forward.back(), first);
    report_ += compared;
    host().showReport(compared, msgText(kMsgComparisonTitle), false);
    return true;
}

// Station records are counted before the empty check, so the working files of the last run are
// cleared even when nothing is computed.
StationChainResult Chain::run()
{
    StationChainResult outcome;
    const std::size_t stationCount = static_cast<std::size_t>(
        std::count_if(job_.records.begin(), job_.records.end(), [](const CCal& r) { return r.rc == kRcStation; }));
    removeWorkingFiles(stationCount);
    if (job_.records.empty()) {
        warning(msgText(kMsgNothingToCompute));
        return outcome;
    }
    const CCal& firstRecord = job_.records.front();
    // The first record may be an eccentric station, but the count above takes only plain station
    // records, so at least one is still needed.
    if ((firstRecord.rc != kRcStation && firstRecord.rc != kRcEccentricStation) || stationCount == 0) {
        warning(msgText(kMsgNoStationFirst));
        host().showRow(firstRecord.linenr);
        return outcome;
    }

    report_ = reportHeader(msgText(kMsgChainTitle) + job_.calFile.string());
    // Any failing step returns false from here; the report below is still saved and shown.
    const bool computed = [&] {
        if (!computeBlocks())
            return false;
        const std::size_t n = blocks_.size();
        std::vector<Points> forward{blocks_.front().points};
        forward.reserve(n);
        // Block k is fitted onto the fitted block k-1. Block 1 is not refitted, so its local file,
        // tmp, is the target for k = 2 and the ftmp files after that.
        for (std::size_t k = 2; k <= n; ++k) {
            const std::filesystem::path ontoFile = file(k - 1, k == 2 ? "tmp.coo" : "ftmp.coo");
            auto moved = fit(k - 1, forward.back(), blocks_[k - 2].station, file(k, "tmp.coo"), ontoFile);
            if (!moved || !write(file(k, "ftmp.coo"), *moved))
                return false;
            forward.push_back(std::move(*moved));
        }
        Points result;
        // A loop of a single block has nothing to close and takes the plain average.
        if (job_.kind == ChainedNetwork::Loop && n > 1) {
            if (!closeChain(forward, result))
                return false;
        } else {
            std::vector<const Points*> files;
            std::vector<double> weights;
            for (std::size_t f = 1; f <= n; ++f) {
                files.push_back(&forward[f - 1]);
                // File f weighs 1/f. Example: a point in files 2 and 3 gets weights 1/2 and 1/3,
                // so it leans toward the earlier block.
                weights.push_back(1.0 / double(f));
            }
            result = weightedMean(files, weights);
        }
        // Without a result file in the job, the result goes to the project's def.coo.
        const std::filesystem::path resultFile = job_.resultFile.empty() ? file("def.coo") : job_.resultFile;
        if (!write(resultFile, result))
            return false;
        outcome.result = resultFile;
        return true;
    }();

    const std::filesystem::path reportFile = stationChainReportPath(job_.calFile);
    if (saveLog(report_, reportFile))
        outcome.report = reportFile;
    host().showReport(report_, msgText(kMsgChainTitle) + job_.calFile.string(), false);
    // The saved-in message appears only after success; the report appears either way.
    if (computed)
        information(msgText(kMsgSavedIn) + outcome.result.string());
    return outcome;
}

} // namespace

StationChainResult computeStationChain(const StationChainJob& job)
{
    // The busy pointer covers the whole run, dialogs and reports included.
    BusyPointer busy;
    return Chain(job).run();
}

std::filesystem::path stationChainReportPath(const std::filesystem::path& calFile)
{
    // The report path is the calculation file with .cal replaced by .chainlog.
    return sideFilePath(calFile, ".cal", ".chainlog");
}

} // namespace meridan
