/*
 * Keeps a control-station or benchmark list as rows of cell texts, built from CChp records by
 * rowFor and sorted by point number, with the records as they came kept in begin_ for "Begin
 * situation". The dialog commands change rows_ directly; averaging of all doubles and row removal
 * go through ListRows, which lets the shared averaging and transformation code edit the same rows_
 * vector. Transform fits a plan motion (stations) or a mean height shift (benchmarks) to the pairs
 * and saves a report beside the list. Save turns the rows back into records with records(),
 * refusing doubles or empty cells first. startControlList opens the editor's dialog through the
 * host, or for a chained request averages and saves at once; saveRequestedList then adds the MOVE3
 * station files.
 */
#include "reduction/controllist.h"

#include "core/catalogue.h"
#include "core/delimitedvalues.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/networkexport.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace meridan {
namespace {

// Message numbers in the catalogue read by msgText; each constant only names the text it fetches.
constexpr int kMsgStationsCaption = 14;
constexpr int kMsgBenchmarksCaption = 127;
constexpr int kMsgNoKnownStations = 288;
constexpr int kMsgOld = 290;
constexpr int kMsgNewEccentric = 291;
constexpr int kMsgNewAuxiliary = 292;
constexpr int kMsgNew = 293;
constexpr int kMsgStationsHeader = 295;
constexpr int kMsgBenchmarksDoubled = 297;
constexpr int kMsgStationsDoubled = 299;
constexpr int kMsgInvalidInput = 301;
constexpr int kMsgTransformationAborted = 308;
constexpr int kMsgIdenticalNumbering = 310;
constexpr int kMsgAverageAnyway = 311;
constexpr int kMsgAveraged = 312;
constexpr int kMsgBenchmarksHeader = 878;
constexpr int kMsgInvalidRow = 887;
constexpr int kMsgInvalidPercentage = 888;
constexpr int kMsgAnotherPoint = 889;
constexpr int kMsgNothingToTransform = 3003;
constexpr int kMsgAverageDoesNotFit = 3004;

// Coordinates as the list shows them and the files hold them: 4 decimals, at most 12
// characters (the width of a .cfp/.chp field).
constexpr int kCoordinateLength = 12;

// A height is unknown when it lies within 1e-9 of kUnknownHeight, so a value parsed back from a
// cell's text still matches.
bool isUnknown(double z) { return std::abs(z - kUnknownHeight) < 1e-9; }

// Formats with 4 decimals in a field of `width` and trims the padding, so cells hold no leading
// blanks.
std::string coordinateText(double value, int width) { return trimText(formatField(value, width, 4)); }

bool fitsFile(std::string text) { return checkReal(text, kCoordinateLength, 4); }

// The list's cells, read only.
class ListCells final : public CoordinateCells {
public:
    // Read-only view of the list's cells for firstDoubleRow.
    explicit ListCells(const ControlList& list) : list_(list) {}
    int rowCount() const override { return list_.rowCount(); }
    std::string cellText(int row, int column) const override { return list_.cellText(row, column); }

private:
    const ControlList& list_;
};

// The list's rows as middelCoordinaten sees them.
class ListRows final : public CoordinateRows {
public:
    // Both members point into the same list: the row count comes from the rows vector, the cell
    // texts from the list that owns it.
    explicit ListRows(ControlList& list, std::vector<ControlRow>& rows) : list_(list), rows_(rows) {}
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    std::string cellText(int row, int column) const override { return list_.cellText(row, column); }
    void setCellText(int row, int column, const std::string& text) override { list_.setCellText(row, column, text); }
    void removeRows(const std::vector<int>& rows) override
    {
        // `rows` must be 1-based, ascending and free of duplicates, since `next` only advances on
        // a match. Kept rows are moved forward in one pass. Example: five rows and {2, 4}: rows 1,
        // 3 and 5 end in slots 0, 1 and 2, and the size becomes 3.
        std::size_t next = 0, kept = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (next < rows.size() && rows[next] == static_cast<int>(i) + 1) {
                ++next;
                continue;
            }
            if (kept != i)
                rows_[kept] = std::move(rows_[i]);
            ++kept;
        }
        rows_.resize(kept);
    }

private:
    ControlList& list_;
    std::vector<ControlRow>& rows_;
};

} // namespace

// begin_ keeps the records so that restoreBeginSituation can fill the list again from them.
ControlList::ControlList(ControlListKind kind, std::vector<CChp> records) : kind_(kind), begin_(std::move(records))
{
    fill(begin_);
}

void ControlList::fill(const std::vector<CChp>& records)
{
    rows_.clear();
    rows_.reserve(records.size());
    for (const CChp& record : records)
        rows_.push_back(rowFor(record));
    // With no rows, rowCount() is 0, so insertRow clamps position 1 to 1 and the list holds one
    // new row.
    if (rows_.empty()) {
        insertRow(1);
        return;
    }
    // Numeric and stable: 9 before 10, equal numbers in the order they came.
    std::vector<std::pair<std::int64_t, std::size_t>> order;
    order.reserve(rows_.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        order.push_back({records[i].puntnr, i});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ControlRow> sorted;
    sorted.reserve(rows_.size());
    for (const auto& [number, index] : order)
        sorted.push_back(std::move(rows_[index]));
    rows_ = std::move(sorted);
}

ControlRow ControlList::rowFor(const CChp& record) const
{
    ControlRow row;
    // The point number is formatted in width 8. The type is filled only for benchmarks with a
    // non-zero Extra, so 0 shows as empty; heights take width 9 for stations and 11 for
    // benchmarks.
    row.puntnr = trimText(formatField(record.puntnr, 8));
    if (!isStations() && record.Extra != 0)
        row.type = trimText(formatField(record.Extra, 2));
    row.x = coordinateText(record.x, 11);
    row.y = coordinateText(record.y, 11);
    row.z = coordinateText(record.z, isStations() ? 9 : 11);
    row.status = record.status;
    row.exc = record.exc;
    return row;
}

std::vector<std::string> ControlList::headers() const
{
    return splitAt(msgText(isStations() ? kMsgStationsHeader : kMsgBenchmarksHeader), ',');
}

std::string ControlList::caption() const { return msgText(isStations() ? kMsgStationsCaption : kMsgBenchmarksCaption); }

// "Averaged" wins over any status. Benchmarks only tell old (status 1) from new; stations put the
// row's exc before the text for status 2 and " IH" before it for status 5.
std::string ControlList::statusText(const ControlRow& row) const
{
    if (row.averaged)
        return msgText(kMsgAveraged);
    if (!isStations())
        return msgText(row.status == 1 ? kMsgOld : kMsgNew);
    switch (row.status) {
    case 1: return msgText(kMsgOld);
    case 2: return row.exc + msgText(kMsgNewEccentric);
    case 3: return msgText(kMsgNewAuxiliary);
    case 5: return " IH" + msgText(kMsgNew);
    default: return msgText(kMsgNew);
    }
}

// The order of the tests matters: the status column is caught before the offset switch, and column
// 2 is the type only for benchmarks. Example: benchmark column 5 gives 5 - 3 = 2, the z cell;
// station column 2 gives offset 0, x.
std::string ControlList::cellText(int row, int column) const
{
    const ControlRow& r = this->row(row);
    if (column == 0)
        return std::to_string(row);
    if (column == 1)
        return r.puntnr;
    if (column == statusColumn())
        return statusText(r);
    if (!isStations() && column == 2)
        return r.type;
    switch (column - xColumn()) {
    case 0: return r.x;
    case 1: return r.y;
    case 2: return r.z;
    default: return {};
    }
}

// Row numbers are 1-based; the row and status columns fall through every branch and are left as
// they were.
void ControlList::setCellText(int row, int column, const std::string& text)
{
    ControlRow& r = rows_[static_cast<std::size_t>(row - 1)];
    if (column == 1)
        r.puntnr = text;
    else if (!isStations() && column == 2)
        r.type = text;
    else if (column == xColumn())
        r.x = text;
    else if (column == xColumn() + 1)
        r.y = text;
    else if (column == xColumn() + 2)
        r.z = text;
}

// The blank row records() recognises and leaves out: point "0", coordinates "0.0000", status 4
// (new).
ControlRow ControlList::newRow()
{
    ControlRow row;
    row.puntnr = "0";
    row.x = row.y = row.z = "0.0000";
    row.status = 4;
    return row;
}

void ControlList::insertRow(int position)
{
    // Example: position 0 becomes 1, and position 99 in a list of 3 rows becomes 4, which appends.
    position = std::clamp(position, 1, rowCount() + 1);
    rows_.insert(rows_.begin() + (position - 1), newRow());
}

bool ControlList::deleteRows(std::vector<int> rows)
{
    // Sorted, deduplicated and limited to existing rows, as removeRows needs. The count test after
    // deduplication refuses a request that would empty the list.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int r) { return r < 1 || r > rowCount(); });
    if (rows.empty() || static_cast<int>(rows.size()) >= rowCount())
        return false;
    ListRows(*this, rows_).removeRows(rows);
    return true;
}

void ControlList::restoreBeginSituation() { fill(begin_); }

// Compares the point numbers of column 1.
std::optional<int> ControlList::firstDoubleRow() const
{
    return meridan::firstDoubleRow(ListCells(*this), 1);
}

AverageField ControlList::checkAverageInput(const std::string& first, const std::string& second,
                                            const std::string& weight, AverageInput& input) const
{
    // A row number must parse as an integer from 1 to rowCount().
    const auto rowOf = [this](const std::string& text) -> std::optional<int> {
        const auto value = parseInt(text);
        if (!value || *value < 1 || *value > rowCount())
            return std::nullopt;
        return *value;
    };
    const auto firstRow = rowOf(first);
    if (!firstRow) {
        warning(msgText(kMsgInvalidRow));
        return AverageField::FirstRow;
    }
    const auto secondRow = rowOf(second);
    if (!secondRow) {
        warning(msgText(kMsgInvalidRow));
        return AverageField::SecondRow;
    }
    const auto percent = parseDouble(weight);
    if (!percent || *percent < 0 || *percent > 100) {
        warning(msgText(kMsgInvalidPercentage));
        return AverageField::Weight;
    }
    // Checked after both rows are valid, and the focus goes to the second row.
    if (*firstRow == *secondRow) {
        warning(msgText(kMsgAnotherPoint));
        return AverageField::SecondRow;
    }
    input = {*firstRow, *secondRow, *percent};
    return AverageField::None;
}

AverageOutcome ControlList::averageTwo(const AverageInput& input)
{
    ControlRow& a = rows_[static_cast<std::size_t>(input.first - 1)];
    const ControlRow& b = rows_[static_cast<std::size_t>(input.second - 1)];
    // Numbers compare as integers, so "007" and "7" average; an unreadable first number refuses as
    // well.
    const auto numberA = pointNumberOf(a.puntnr);
    if (!numberA || numberA != pointNumberOf(b.puntnr)) {
        warning(msgText(kMsgIdenticalNumbering));
        return AverageOutcome::DifferentNumbers;
    }
    const auto xa = parseDouble(a.x), ya = parseDouble(a.y), xb = parseDouble(b.x), yb = parseDouble(b.y);
    if (!xa || !ya || !xb || !yb) {
        warning(msgText(kMsgInvalidInput));
        return AverageOutcome::Failed;
    }
    // A missing or unreadable height counts as unknown and so never enters the mean.
    const double za = parseDouble(a.z).value_or(kUnknownHeight);
    const double zb = parseDouble(b.z).value_or(kUnknownHeight);
    const bool heightsKnown = !isUnknown(za) && !isUnknown(zb);

    const double plan = std::hypot(*xa - *xb, *ya - *yb);
    // Stations test only the plan distance against margin 5; benchmarks test it against margin 6,
    // and the height difference against margin 7 only when both heights are known. Any answer
    // other than 1 declines.
    const bool beyond = isStations() ? plan > margin(5)
                                     : plan > margin(6) || (heightsKnown && std::abs(za - zb) > margin(7));
    if (beyond && msg(msgText(kMsgAverageAnyway) + std::to_string(*numberA), MsgButtons::YesNo, {},
                      MsgIcon::Question, 2) != 1)
        return AverageOutcome::Declined;

    const double w = input.weight;
    // `w` is the first row's percentage. Example: w = 75, xa = 100, xb = 104 gives (7500 + 2600) /
    // 100 = 101.
    const auto mean = [w](double first, double second) { return (w * first + (100 - w) * second) / 100; };
    const std::string x = coordinateText(mean(*xa, *xb), 12);
    const std::string y = coordinateText(mean(*ya, *yb), 12);
    // Both heights known give the mean; one unknown gives the other; both unknown leave the
    // unknown height.
    const double z = heightsKnown ? mean(za, zb) : isUnknown(za) ? zb : za;
    const std::string zText = coordinateText(z, isStations() ? 9 : 11);
    // Each text must still fit a file field of 12 characters with 4 decimals, or nothing is
    // changed.
    if (!fitsFile(x) || !fitsFile(y) || !fitsFile(zText)) {
        warning(msgText(kMsgAverageDoesNotFit) + std::to_string(*numberA));
        return AverageOutcome::Failed;
    }
    a.x = x;
    a.y = y;
    a.z = zText;
    a.averaged = true;
    // Erased last, because erasing invalidates the reference `a` that was written above.
    rows_.erase(rows_.begin() + (input.second - 1));
    return AverageOutcome::Averaged;
}

// Runs averageAllDoubles on this list's rows through ListRows, so merged rows leave rows_; the
// second value is 0 for stations and 1 for benchmarks, with the margin set of the kind.
int ControlList::averageAll()
{
    ListRows rows(*this, rows_);
    return averageAllDoubles(rows, {1, isStations() ? 0 : 1},
                             isStations() ? stationAveragingMargins() : benchmarkAveragingMargins());
}

// Refuse leaves the doubles, so a later save refuses them. Otherwise rows are grouped by point
// number; a row whose number cannot be read joins no group. KeepOld keeps the first old,
// non-averaged row (else the first); the other policy keeps the last row that is not old (else the
// last). Example: rows 2 (old), 5 and 7 (new) with one number: KeepOld removes 5 and 7, the other
// removes 2 and 5.
void ControlList::resolveDoubles(DoublesPolicy policy)
{
    if (policy == DoublesPolicy::Refuse)
        return;
    if (policy == DoublesPolicy::Average) {
        averageAll();
        return;
    }
    std::unordered_map<std::int64_t, std::vector<int>> groups;
    for (int r = 1; r <= rowCount(); ++r)
        if (const auto number = pointNumberOf(row(r).puntnr))
            groups[*number].push_back(r);
    const auto isOld = [this](int r) { return row(r).status == 1 && !row(r).averaged; };
    std::vector<int> removed;
    for (const auto& [number, group] : groups) {
        if (group.size() < 2)
            continue;
        int keep = 0;
        if (policy == DoublesPolicy::KeepOld) {
            const auto old = std::find_if(group.begin(), group.end(), isOld);
            keep = old != group.end() ? *old : group.front();
        } else {
            const auto fresh = std::find_if(group.rbegin(), group.rend(), [&](int r) { return !isOld(r); });
            keep = fresh != group.rend() ? *fresh : group.back();
        }
        for (const int r : group)
            if (r != keep)
                removed.push_back(r);
    }
    // Groups come in hash order, so the rows are sorted before removeRows, which needs them
    // ascending.
    std::sort(removed.begin(), removed.end());
    ListRows(*this, rows_).removeRows(removed);
}

bool ControlList::checkTransformable() const
{
    // Doubles are refused before an empty list is reported.
    if (firstDoubleRow()) {
        warning(msgText(kMsgStationsDoubled));
        return false;
    }
    if (rows_.empty()) {
        information(msgText(kMsgNothingToTransform));
        return false;
    }
    return true;
}

std::vector<std::string> ControlList::pointNumbers() const
{
    std::vector<std::string> numbers;
    numbers.reserve(rows_.size());
    for (const ControlRow& r : rows_)
        numbers.push_back(r.puntnr);
    return numbers;
}

std::optional<std::vector<TransformPair>> ControlList::pairsFor(std::span<const PairingRow> pairing,
                                                                const ReferenceData& reference) const
{
    // pair.row indexes rows_ directly, with a bounds check through at(); an empty or unreadable
    // height becomes the unknown height.
    auto pairs = takingPart(pairing, reference, isStations() ? 2 : 0);
    if (!pairs)
        return std::nullopt;
    for (TransformPair& pair : *pairs) {
        const ControlRow& r = rows_.at(static_cast<std::size_t>(pair.row));
        const auto x = parseDouble(r.x), y = parseDouble(r.y);
        if (!x || !y) {
            warning(msgText(kMsgInvalidInput));
            return std::nullopt;
        }
        pair.x = *x;
        pair.y = *y;
        pair.z = parseDouble(r.z).value_or(kUnknownHeight);
    }
    return pairs;
}

// Stations: rows the motion placed become status 4 and lose "averaged"; benchmarks: only known
// heights shift, unknown heights stay. A report that cannot be saved gives an empty path rather
// than nothing, since the rows have already changed.
std::optional<std::filesystem::path> ControlList::transform(std::span<const TransformPair> pairs,
                                                            const ReferenceData& reference,
                                                            const std::filesystem::path& listFile)
{
    std::string report = transformationReportHeading(listFile, reference.path);
    if (isStations()) {
        const auto motion = fitPlanMotion(pairs);
        if (!motion) {
            warning(msgText(kMsgTransformationAborted));
            return std::nullopt;
        }
        ListRows rows(*this, rows_);
        const auto moved = placeRows(rows, {1, 0}, *motion, kCoordinateLength);
        if (!moved) {
            warning(msgText(kMsgTransformationAborted));
            return std::nullopt;
        }
        for (const int row : *moved) {
            rows_[static_cast<std::size_t>(row - 1)].status = 4;
            rows_[static_cast<std::size_t>(row - 1)].averaged = false;
        }
        report += planReportBody(pairs, *motion);
    } else {
        const auto difference = meanHeightDifference(pairs);
        if (!difference) {
            warning(msgText(kMsgTransformationAborted));
            return std::nullopt;
        }
        for (ControlRow& r : rows_) {
            const auto z = parseDouble(r.z);
            if (z && !isUnknown(*z))
                r.z = coordinateText(*z + *difference, 11);
        }
        report += heightReportBody(pairs, *difference);
    }
    const std::filesystem::path reportPath = transformationReportPath(listFile);
    if (!saveLog(report, reportPath))
        return std::filesystem::path{};
    host().showReport(report, msgText(970) + listFile.string(), false);
    return reportPath;
}

std::optional<std::vector<CChp>> ControlList::records() const
{
    std::vector<CChp> records;
    records.reserve(rows_.size());
    // The blank row of newRow is compared field by field; a row edited in any field is kept.
    const ControlRow blank = newRow();
    for (const ControlRow& r : rows_) {
        // A row inserted and never filled in (the one row of an empty list) is no point.
        if (r.puntnr == blank.puntnr && r.type.empty() && r.x == blank.x && r.y == blank.y && r.z == blank.z &&
            r.status == blank.status && r.exc.empty() && !r.averaged)
            continue;
        // A height is required only for benchmarks; an empty station height is written as the
        // unknown height in width 12.
        const bool zRequired = !isStations();
        if (trimView(r.puntnr).empty() || trimView(r.x).empty() || trimView(r.y).empty() ||
            (zRequired && trimView(r.z).empty())) {
            warning(msgText(kMsgInvalidInput));
            return std::nullopt;
        }
        CChp record;
        const std::string z = trimView(r.z).empty() ? coordinateText(kUnknownHeight, 12) : r.z;
        if (!record.set_puntnr(r.puntnr) || !record.set_x(r.x) || !record.set_y(r.y) || !record.set_z(z)) {
            warning(msgText(kMsgInvalidInput));
            return std::nullopt;
        }
        record.status = r.status;
        record.exc = r.exc;
        // An empty or unreadable type leaves Extra as the record has it.
        if (const auto type = parseInt(r.type))
            record.Extra = *type;
        records.push_back(std::move(record));
    }
    return records;
}

bool ControlList::save(const std::filesystem::path& path) const
{
    // Doubles are checked before the rows are converted, with the message of the list's kind.
    if (firstDoubleRow()) {
        warning(msgText(isStations() ? kMsgStationsDoubled : kMsgBenchmarksDoubled));
        return false;
    }
    const auto list = records();
    if (!list)
        return false;
    // A backup is made only when the settings ask for it and the file already exists.
    if (settings().backup && fileExists(path))
        makeBackup(path);
    return writeChpRecords(path, *list);
}

bool startControlList(ControlListRequest& request)
{
    // The information for an empty station list of a GPS project does not stop the list.
    if (request.kind == ControlListKind::Stations && request.records.empty() && request.gpsProject)
        information(msgText(kMsgNoKnownStations));
    // A chained request skips the dialog and averages its doubles before saving.
    if (request.chained)
        return saveControlListRequest(request, DoublesPolicy::Average);
    return host().editControlList(request);
}

bool saveControlListRequest(ControlListRequest& request, DoublesPolicy policy)
{
    ControlList list(request.kind, request.records);
    list.resolveDoubles(policy);
    return saveRequestedList(list, request);
}

bool saveRequestedList(const ControlList& list, ControlListRequest& request)
{
    if (!list.save(request.target))
        return false;
    // The list file goes into `written` first, before any station file.
    request.written.push_back(request.target);
    if (!list.isStations() || request.chained || request.document.empty() || !settings().movefiles)
        return true;
    // The list is saved whatever becomes of the station files (their message was shown).
    if (const auto stations = list.records()) {
        // Station files are written only for a station list that is not chained, with a document
        // and the movefiles setting on; the files this call returns are added after the list.
        const auto files = writeMoveStationFiles(request.document, *stations, request.heightsInMove);
        request.written.insert(request.written.end(), files.begin(), files.end());
    }
    return true;
}

} // namespace meridan
