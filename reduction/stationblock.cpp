/*
 * Cuts a record list into per-station blocks and computes each block in its own local coordinates.
 * `stationBlocks` does the cutting and the face filter. `computeLocalBlock` first takes stations
 * from the block's one-sided traverse (`localStations`) and looks them up through a `PointLookup`.
 * Walking the records in order, each station record sets up a `StationSetup` that the later
 * records share until the next station. Each placed record then gets polar coordinates from that
 * set-up. `PointMeans` collects the results so that repeated point numbers come out once,
 * averaged, in order of first sight.
 */
#include "reduction/stationblock.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "drawing/constants.h"
#include "drawing/detailrun.h"
#include "drawing/pointlookup.h"
#include "drawing/stationsetup.h"
#include "reduction/controllist.h"
#include "reduction/controlnetwork.h"
#include "reduction/networkexport.h"
#include "reduction/traverseentry.h"
#include "reduction/traverseobservations.h"

#include <cmath>
#include <unordered_map>

namespace meridan {
namespace {

// Records with these codes get `maat` subtracted (51) or added (59) to their slope distance before
// anything else reads them.
constexpr int kRcSlopeMinusTarget = 51;
constexpr int kRcSlopePlusTarget = 59;
// Detail distances may reach twenty times the shortest orientation distance in a chain,
// whose set-ups see their neighbours' tie points from afar.
constexpr double kChainDistanceRatioLimit = 20.0;
constexpr int kMsgInvalidCodes = 1049;

// Only these three codes get coordinates; any other record in a block is read only through the
// set-up.
bool isPlaced(const CCal& record)
{
    return record.rc == kRcStation || record.rc == kRcDirectionFaceOne || record.rc == kRcAuxiliaryPoint;
}

// The stations of the block's one-sided traverse from the origin, doubles averaged as the
// control-station list averages them. Empty when the traverse gives none.
std::optional<std::vector<CChp>> localStations(std::span<const CCal> block, int face, double lineScale,
                                               const PointIds& ids)
{
    // A failed entry or traverse gives nothing. A traverse of another kind gives an empty list,
    // and `computeLocalBlock` refuses both alike.
    std::optional<TraverseEntry> entry = prepareTraverseEntry(block, {}, lineScale, true, ids);
    if (!entry)
        return std::nullopt;
    // The caller's face replaces the face of the prepared entry, so the traverse reads the same
    // face as the block filter.
    entry->face = face;
    if (entry->kind != TraverseKind::OneSided)
        return std::vector<CChp>{};
    std::string traverseReport;
    std::optional<std::vector<CChp>> stations = computeTraverseStations(block, *entry, lineScale, ids, traverseReport);
    if (!stations)
        return std::nullopt;
    // Entered points go after the computed stations, so `resolveDoubles` can merge a number that
    // appears in both.
    const std::vector<CChp> entered = enteredPoints(*entry);
    stations->insert(stations->end(), entered.begin(), entered.end());
    ControlList list(ControlListKind::Stations, std::move(*stations));
    list.resolveDoubles(DoublesPolicy::Average);
    return list.records().value_or(std::vector<CChp>{});
}

// The point number of a placed record: its reference number, a whole number of at least 1.
std::optional<std::int32_t> placedNumber(const CCal& record, const PointIds& ids)
{
    // Anything else, such as 0 or a non-integer reference, moves the cursor to the row and warns
    // with the point number and its id suffix. The empty result then stops the whole block.
    const std::optional<int> value = isInteger(record.verwijsnr) ? integerValue(record.verwijsnr) : std::nullopt;
    if (value && *value >= 1)
        return *value;
    host().showRow(record.linenr);
    warning(msgText(kMsgInvalidCodes) + numberText(record.puntnr) + ids.suffix(record.puntnr) + ".");
    return std::nullopt;
}

// Sums per point number, so that a point sighted twice is written once at its mean.
class PointMeans {
public:
    // A new number is stored at index `sums_.size()` before its zero sum is appended, so the index
    // always points at its own slot. Example: adding point 7 at x 10 and again at x 12 gives one
    // point with x 11.
    void add(std::int32_t number, double x, double y, double z)
    {
        const auto [it, added] = index_.try_emplace(number, sums_.size());
        if (added)
            sums_.push_back({number, 0, 0, 0, 0});
        Sum& s = sums_[it->second];
        s.x += x;
        s.y += y;
        s.z += z;
        ++s.count;
    }
    // Each `Sum` is created by an `add` with count 1 or more, so the divisions never divide by
    // zero.
    std::vector<CCoo> points() const
    {
        std::vector<CCoo> result;
        result.reserve(sums_.size());
        for (const Sum& s : sums_) {
            CCoo p;
            p.puntnr = s.number;
            p.x = s.x / s.count;
            p.y = s.y / s.count;
            p.z = s.z / s.count;
            result.push_back(std::move(p));
        }
        return result;
    }

private:
    struct Sum {
        std::int32_t number;
        double x, y, z;
        int count;
    };
    std::vector<Sum> sums_;
    std::unordered_map<std::int32_t, std::size_t> index_;
};

} // namespace

// Records before the first station record belong to no block and are dropped. Station and rc 45
// records pass whatever their zenith angle.
std::vector<std::vector<CCal>> stationBlocks(std::span<const CCal> records, int face)
{
    std::vector<std::vector<CCal>> blocks;
    for (const CCal& record : records) {
        if (record.rc == kRcStation)
            blocks.emplace_back();
        else if (blocks.empty())
            continue;
        // Exactly 200 counts as face 1. Example: V = 250 is kept for face 2 and dropped for face
        // 1.
        const bool inFace = face == 2 ? record.V > 200.0 : record.V <= 200.0;
        if (record.rc == kRcStation || record.rc == kRcDirectionFaceOne || inFace)
            blocks.back().push_back(record);
    }
    return blocks;
}

// The block is taken by value: the slope corrections below change this copy only, never the
// caller's records.
std::optional<LocalBlock> computeLocalBlock(std::vector<CCal> block, int face, double lineScale, const PointIds& ids,
                                            std::string& report)
{
    const std::optional<std::vector<CChp>> stations = localStations(block, face, lineScale, ids);
    if (!stations || stations->empty())
        return std::nullopt;
    // The traverse stations are what each set-up orients on.
    const PointLookup lookup(*stations);

    LocalBlock local;
    PointMeans means;
    std::optional<StationSetup> setup;
    for (std::size_t i = 0; i < block.size(); ++i) {
        CCal& record = block[i];
        // The correction is made when the walk reaches the record, so `setUpStation`, called at an
        // earlier station index, sees later records still uncorrected.
        if (record.rc == kRcSlopeMinusTarget)
            record.sd -= record.maat;
        else if (record.rc == kRcSlopePlusTarget)
            record.sd += record.maat;

        // A new station record replaces the set-up. Its own point is added at height 0, and
        // because a block starts with its station, that point comes first in `points`. A refused
        // set-up fails the whole block.
        if (record.rc == kRcStation) {
            setup = setUpStation(block, i, lookup, {lineScale, kChainDistanceRatioLimit}, report);
            if (!setup)
                return std::nullopt;
            local.station = setup->number;
            means.add(setup->number, setup->x, setup->y, 0.0);
            continue;
        }
        // Records other than the three placed codes are skipped here, and so is anything met
        // before a set-up exists.
        if (!setup || !isPlaced(record))
            continue;
        const std::optional<std::int32_t> number = placedNumber(record, ids);
        if (!number)
            return std::nullopt;
        // The bearing is divided by `kRho` for the trigonometry. Easting uses the sine and
        // northing the cosine, so h = 100 at t = π/2 lands 100 east of the station with the same
        // y.
        const double h = reducedDistance(record, lineScale);
        const double t = setup->sightBearing(record.hz, record.V) / kRho;
        const double z = record.sd * std::cos(record.V / kRho) + detailrun::curvatureAndRefraction(record.sd);
        means.add(*number, setup->x + h * std::sin(t), setup->y + h * std::cos(t), z);
    }
    // Repeated numbers are averaged here, so a point sighted twice from one set-up appears once.
    local.points = means.points();
    return local;
}

} // namespace meridan
