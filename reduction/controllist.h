#pragma once
// The lists of control stations (CFP_Grid, .cfp) and height benchmarks (CHP_Grid, .chp)
// without a window: the rows the user reviews, and every command of the two list dialogs
// (average two rows, average all, insert, delete, begin situation, transform, save).
// The editor's dialogs show a ControlList in a grid; meridan-cli runs the same commands
// from its options. How a computation hands its result over: controllistrequest.h.
//
// Rows are numbered from 1 as the Row column shows them; columns are those of the grid:
//   stations:   0 Row, 1 Pointnr, 2 x, 3 y, 4 z, 5 old/new
//   benchmarks: 0 Row, 1 Heightcont, 2 type, 3 x, 4 y, 5 z, 6 old/new
// Cells hold texts as typed or filled (coordinates in metres, 4 decimals). A height of
// 9999.9999 is unknown; it never enters a mean or a translation. Point numbers are
// compared as numbers everywhere ("007" is point 7).

#include "reduction/controllistrequest.h"
#include "reduction/coordinateaveraging.h"
#include "reduction/mat_trans.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan {

struct ControlRow {
    std::string puntnr;
    std::string type;        // benchmarks: `Extra` (empty for 0)
    std::string x, y, z;
    std::int32_t status = 4; // the record's status: 1 old, 2 new eccentric, 3 new auxiliary, 4 new, 5 new (IH)
    std::string exc;         // shown before "new eccent"
    bool averaged = false;   // the status column says "averaged"
};

// Which of the two row numbers (or the weight) the averaging dialog refuses.
enum class AverageField { None, FirstRow, SecondRow, Weight };

enum class AverageOutcome {
    Averaged,
    DifferentNumbers, // message 310 shown: the dialog opens again with its values
    Declined,         // the user answered No to the margin question
    Failed,           // refused with a message (a cell without a number, a result that does not fit)
};

class ControlList {
public:
    // Filling: one row per record, sorted on the point number (numerically, stable); an
    // empty list gets one new row as "Insert row" makes it.
    ControlList(ControlListKind kind, std::vector<CChp> records);

    ControlListKind kind() const { return kind_; }
    bool isStations() const { return kind_ == ControlListKind::Stations; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const ControlRow& row(int row) const { return rows_[static_cast<std::size_t>(row - 1)]; }
    const std::vector<ControlRow>& rows() const { return rows_; }

    // The grid's view of the rows.
    int columnCount() const { return isStations() ? 6 : 7; }
    int xColumn() const { return isStations() ? 2 : 3; }
    int statusColumn() const { return columnCount() - 1; }
    std::vector<std::string> headers() const; // from message 295 or 878
    std::string caption() const;              // message 14 or 127
    std::string cellText(int row, int column) const;
    // A cell the user edited (point number, type, x, y, z); the other columns are not
    // editable and stay. The grid has validated the text.
    void setCellText(int row, int column, const std::string& text);
    // What every list shows in the status column for a row.
    std::string statusText(const ControlRow& row) const;

    // "Insert row" before `position` (1 ... rowCount() + 1): point 0 at 0.0000, "new".
    void insertRow(int position);
    // "Delete row": only when at least one row and not every row is given. True when removed.
    bool deleteRows(std::vector<int> rows);
    // "Begin situation": the rows as the list was started.
    void restoreBeginSituation();

    // The first row whose number occurs again further down, or nothing.
    std::optional<int> firstDoubleRow() const;

    // The averaging dialog's OK: both rows in 1 ... rowCount(), a weight in percent from 0
    // to 100, two different rows. Shows message 887, 888 or 889 and names the field that
    // gets the focus, or gives None with the values read.
    struct AverageInput {
        int first = 0, second = 0;
        double weight = 50; // percent for the first row
    };
    AverageField checkAverageInput(const std::string& first, const std::string& second, const std::string& weight,
                                   AverageInput& input) const;
    // "Average...": the first row gets the weighted mean, the second is removed.
    AverageOutcome averageTwo(const AverageInput& input);
    // "Avg. all": every doubled number merged (middelCoordinaten); stations with margin 5,
    // benchmarks with margins 6 and 7 as "Average..." uses them. Returns the numbers merged.
    int averageAll();
    // Doubles handled without a user (meridan-cli, tests): see DoublesPolicy.
    void resolveDoubles(DoublesPolicy policy);

    // "Transform" may run: no doubles (message 299) and at least one row (an information).
    bool checkTransformable() const;
    // The point numbers of the rows, for the pairing grid.
    std::vector<std::string> pointNumbers() const;
    // The pairs of the pairing grid's OK, or nothing (refused with a message).
    std::optional<std::vector<TransformPair>> pairsFor(std::span<const PairingRow> pairing,
                                                       const ReferenceData& reference) const;
    // Stations: the plan transformation of every row by the fit of the pairs (x, y; the
    // status becomes "new"); benchmarks: every known height shifted by the mean height
    // difference. The report is saved beside `listFile` (.translog) and shown; its path is
    // returned. Nothing when the transformation did not run ("Transformation aborted" shown).
    std::optional<std::filesystem::path> transform(std::span<const TransformPair> pairs,
                                                   const ReferenceData& reference,
                                                   const std::filesystem::path& listFile);

    // The rows as records: nothing when a required cell is empty or unreadable (message
    // 301). An empty station height becomes 9999.9999; a row inserted and never filled in
    // is left out.
    std::optional<std::vector<CChp>> records() const;
    // "Save and close": refused while doubles exist (message 299 or 297) or a cell is
    // missing (301); otherwise a backup of the old file when the settings ask for it and
    // the file written whole. True when written.
    bool save(const std::filesystem::path& path) const;

private:
    static ControlRow newRow();
    ControlRow rowFor(const CChp& record) const;
    void fill(const std::vector<CChp>& records);

    ControlListKind kind_;
    std::vector<CChp> begin_;
    std::vector<ControlRow> rows_;
};

// CFP_Grid.start / CHP_Grid.start: shows message 288 for an empty station list of a GPS
// project, then hands the list to the user through the host; a chained request is averaged
// and saved at once. True when the list was saved.
bool startControlList(ControlListRequest& request);

// "Save and close" of a handed-over list: the list saved to request.target, then the MOVE3
// station files (writeMoveStationFiles) when the request asks for them. True when the list
// was written; request.written gets every file written, the list file first.
bool saveRequestedList(const ControlList& list, ControlListRequest& request);

// What meridan-cli and the tests do with a handed-over list: the doubles resolved by
// `policy`, then saved to request.target. True when written (request.written filled).
bool saveControlListRequest(ControlListRequest& request, DoublesPolicy policy);

} // namespace meridan
