/*
 * Moves the coordinate grid, or the coordinate columns of a GPS calculation grid, onto a reference
 * file in plan. transformDocumentInPlan checks the format, ends an open cell edit and refuses
 * doubled station numbers. It then collects the numbers of switched-on rows with their grid rows,
 * loads the reference and opens CFP_Transformation with an initial pairing by number. On OK the
 * dialog calls applyPairing, which reads the grid's coordinates into the chosen pairs, fits a plan
 * motion, moves the rows in one commit and writes the report. The flag applyPairing sets is the
 * public functions' result.
 */
#include "editor/cootransformation.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "editor/cataloguetext.h"
#include "editor/cfp_transformation.h"
#include "editor/gridaveraging.h"
#include "editor/gridedit.h"
#include "editor/mrd_editor.h"
#include "reduction/mat_trans.h"

namespace meridan::editor {

namespace {
constexpr int kMsgStationsDoubled = 299;
constexpr int kMsgTransformationAborted = 308;
constexpr int kMsgOpenReference = 683;
constexpr int kMsgReportTitle = 970;
constexpr int kMsgTransform = 972;
constexpr int kMsgReferenceFilter = 1525;
constexpr int kMsgNothingToTransform = 3003;
constexpr int kCoordinateLength = 11; // as the coordinate grid takes them
const CoordinateColumns kCooColumns{0, 0};
const CoordinateColumns kGpsColumns{0, 7}; // x, y, z in columns 8 to 10 of a GPS calculation

// Fits and moves the document; false only when the pairs are refused (the dialog stays).
bool applyPairing(MRD_Editor& editor, const CoordinateColumns& kColumns, const std::vector<PairingRow>& pairing,
                  const std::vector<int>& gridRows, const ReferenceData& reference, bool& transformed)
{
    clsGridEdit& grid = editor.gridEditor();
    auto pairs = takingPart(pairing, reference, 2);
    if (!pairs)
        return false;
    for (TransformPair& pair : *pairs) {
        // pair.row indexes the switched-on rows, and gridRows maps it back to the grid row it came
        // from.
        const int row = gridRows[static_cast<std::size_t>(pair.row)];
        // An unreadable x or y counts as 0, while an unreadable height becomes kUnknownHeight
        // rather than 0.
        pair.x = parseDouble(grid.text(row, kColumns.x())).value_or(0);
        pair.y = parseDouble(grid.text(row, kColumns.x() + 1)).value_or(0);
        pair.z = parseDouble(grid.text(row, kColumns.x() + 2)).value_or(kUnknownHeight);
    }
    const auto motion = fitPlanMotion(*pairs);
    GridCoordinateRows rows(grid);
    // A failed fit or placement still returns true, so the dialog closes after the warning. No
    // commit is made and transformed stays false.
    if (!motion || !placeRows(rows, kColumns, *motion, kCoordinateLength)) {
        warning(msgText(kMsgTransformationAborted));
        return true;
    }
    // The commit comes before the report, so the move stays in the grid even when the report
    // cannot be saved; the report is shown only once saved.
    rows.commit(catalogueText(kMsgTransform));
    editor.setDirty(true);
    transformed = true;

    const std::filesystem::path document = editor.getGeopendbestand();
    const std::string report = transformationReportHeading(document, reference.path) + planReportBody(*pairs, *motion);
    if (saveLog(report, transformationReportPath(document)))
        host().showReport(report, msgText(kMsgReportTitle) + document.string(), false);
    return true;
}

} // namespace

bool transformCoordinateDocument(MRD_Editor& editor)
{
    if (editor.bestandsformaat() != "coo")
        return false;
    FileDialogRequest open;
    open.title = msgText(kMsgOpenReference);
    open.filter = msgText(kMsgReferenceFilter);
    // The reference is sought from the project directory, and the chosen type is passed on to
    // loadReference.
    open.proposed = settings().projectDirectory;
    const auto choice = host().chooseOpenFile(open);
    return choice && transformDocumentInPlan(editor, *choice);
}

bool transformDocumentInPlan(MRD_Editor& editor, const FileChoice& referenceChoice)
{
    // A calculation document qualifies only when it belongs to a GPS project.
    const bool gps = editor.bestandsformaat() == "cal" && editor.isGps();
    if (editor.bestandsformaat() != "coo" && !gps)
        return false;
    const CoordinateColumns& kColumns = gps ? kGpsColumns : kCooColumns;
    clsGridEdit& grid = editor.gridEditor();
    // A cell still being edited must give up focus successfully, so its text is in the grid before
    // any row is read.
    if (grid.isEditing() && !grid.cellLostFocus())
        return false;
    GridCoordinateRows cells(grid);
    if (const auto row = firstDoubleRow(cells, kColumns.numberColumn)) {
        warning(msgText(kMsgStationsDoubled));
        // The cursor goes to the first doubled number so it can be corrected.
        grid.setGridCell(*row, kColumns.numberColumn);
        return false;
    }
    std::vector<std::string> numbers;
    std::vector<int> gridRows;
    for (int row = 1; row <= grid.rowCount(); ++row)
        if (!grid.Isrowdisabled(row)) {
            numbers.push_back(grid.text(row, kColumns.numberColumn));
            gridRows.push_back(row);
        }
    if (numbers.empty()) {
        information(msgText(kMsgNothingToTransform));
        return false;
    }
    const auto reference = loadReference(referenceChoice.path, referenceChoice.type);
    if (!reference)
        return false;

    // Set inside the dialog's callback, which captures it and the reference by reference. Both
    // outlive the callback because exec blocks until the dialog closes.
    bool transformed = false;
    CFP_Transformation pairing(&editor);
    pairing.setPairing(initialPairing(numbers, *reference), *reference);
    pairing.onAccept = [&](const std::vector<PairingRow>& rows) {
        return applyPairing(editor, kColumns, rows, gridRows, *reference, transformed);
    };
    pairing.exec();
    return transformed;
}

} // namespace meridan::editor
