/*
 * Builds the contents of prints without Qt: the table kind of a document, the title line of a
 * document print, the table of a control list, and the project data as numbered lines. Message
 * numbers are named once at the top, and every text comes from msgText.
 */
#include "printing/printtables.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/version.h"

namespace meridan {
namespace {
constexpr int kMsgPrintOf = 27;
constexpr int kMsgPointNumber = 230;
constexpr int kMsgProjectDataOf = 325;
constexpr int kMsgJobNumber = 326;
constexpr int kMsgSurveyors = 327;
constexpr int kMsgInstrument = 328;
constexpr int kMsgRemarks = 329;
constexpr int kMsgDate = 751;
constexpr int kMsgProcessedBy = 1095;
constexpr int kMsgControlListOf = 1465;
} // namespace

// Two flags choose among four kinds: a calculation with GPS gives CalGps, a measurement without
// GPS gives MesTotalStation.
PrintTableKind observationTableKind(bool calculation, bool gps)
{
    if (calculation)
        return gps ? PrintTableKind::CalGps : PrintTableKind::CalTotalStation;
    return gps ? PrintTableKind::MesGps : PrintTableKind::MesTotalStation;
}

std::string documentPrintTitle(const std::filesystem::path& path) { return msgText(kMsgPrintOf) + path.string(); }

// The rows are appended to the caller's list, and the returned table keeps a pointer to that list,
// so the list must outlive the table.
PrintTable controlListTable(const ControlList& list, const std::filesystem::path& file, PrintRowList& rows)
{
    for (const ControlRow& row : list.rows())
        rows.add({row.puntnr, row.x, row.y, row.z});
    return {PrintTableKind::ControlList, msgText(kMsgControlListOf) + file.string(), printSubtitle(todayText(), timeText()),
            {msgText(kMsgPointNumber), "x", "y", "z"}, &rows};
}

std::vector<NumberedLine> projectDataLines(const CProjectSettings& data)
{
    // If the stored survey date cannot be parsed, it is printed as it stands. A parsed date is
    // printed day-month-year without zero padding.
    std::string date = data.opnamedatum;
    if (const auto parsed = parseSurveyDate(data.opnamedatum))
        date = std::to_string(parsed->day) + "-" + std::to_string(parsed->month) + "-" + std::to_string(parsed->year);
    return {
        {1, msgText(kMsgProjectDataOf) + data.projectomschrijving, true},
        {3, msgText(kMsgJobNumber) + data.ordernummer, false},
        {4, msgText(kMsgSurveyors) + data.namen, false},
        {5, msgText(kMsgInstrument) + data.instrument, false},
        {6, msgText(kMsgDate) + date, false},
        {7, msgText(kMsgRemarks) + data.commentaar, false},
        {15, todayText() + ", " + timeText() + msgText(kMsgProcessedBy) + kProgramName + " " + programVersion(), false},
    };
}

} // namespace meridan
