/*
 * Checks, normalises and stores the values typed in a record grid, and keeps the current cell, the
 * row selection, the drag highlight and the in-place edit on top of a GridModel. Grid rows here
 * count from 1 and model rows from 0: selectedRows, for example, turns model row r into r + 1. The
 * column rules and widths depend on tag_: validateInRow sends each value to that tag's checks,
 * maxLength gives the widths, and a failed check leaves its reason in refusal_ for refusalText. An
 * edit starts in gridKeyPress and ends in cellLostFocus, reached through cellKeyDown or
 * cellKeyPress, which checks, measures and stores through insert before the caret moves. Changes
 * that should be undoable go through apply as undo commands, while selection, disabled, station
 * and drag marks are state bits that changeStates and toggleStates set on model rows.
 */
#include "editor/gridedit.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "editor/gridcommands.h"

#include <QCoreApplication>
#include <QUndoStack>

#include <algorithm>
#include <array>
#include <memory>

namespace meridan::editor {
namespace {

// Why a typed value was refused: the end of "Hz (grad) “450” refused: ...".
constexpr int kMsgRefused = 4750;           // " refused: "
constexpr int kMsgWholeNumber = 4751;       // "a whole number of 0 or more is expected."
constexpr int kMsgInteger = 4752;           // "a whole number is expected."
constexpr int kMsgAngle = 4753;             // "an angle in gon is expected, 0 or more and below 400."
constexpr int kMsgNumberFits = 4754;        // "a number is expected that fits"
constexpr int kMsgCharactersWith = 4755;    // " characters with"
constexpr int kMsgDecimals = 4756;          // " decimals."
constexpr int kMsgNonNegativeFits = 4757;   // "a number of 0 or more is expected that fits"
constexpr int kMsgMeasure = 4758;           // "a measure below 1000 m is expected."
constexpr int kMsgObjectCode = 4759;
constexpr int kMsgLayerCodes = 4760;        // "layer codes are expected: pairs of digits or letters."
constexpr int kMsgPositioningCode = 4761;   // "a positioning code of at most two digits is expected."
constexpr int kMsgFirstRowStation = 4762;
constexpr int kMsgStationReference = 4763;  // "a station or direction code needs a point number ..."
constexpr int kMsgReference = 4764;         // "a reference is expected, without a comma."
constexpr int kMsgPointNumber = 4765;       // "a point number of at most 8 digits is expected"
constexpr int kMsgOrDotted = 4766;          // ", or station.sequence (...)"
constexpr int kMsgFullStop = 4767;          // "."
constexpr int kMsgPrismConstant = 4768;
constexpr int kMsgFileName = 4769;          // "a file name is expected."
constexpr int kMsgDescription = 4770;       // "a description without a comma is expected."
constexpr int kMsgNoValue = 4771;           // "this column takes no value."
constexpr int kMsgAtMost = 4772;            // "at most"
constexpr int kMsgCharactersFit = 4773;     // " characters fit this column."
constexpr int kMsgDecimalComma = 4774;      // "decimals take a point, not a comma: "
constexpr int kMsgLayerCode = 4775;         // "a layer code of one or two digits or letters is expected."

// "a number is expected that fits 11 characters with 4 decimals."
std::string numberFitsText(bool nonNegative, int width, int decimals)
{
    // The sentence is built from its message parts. With width 11 and 4 decimals it joins the
    // prefix, "11", the characters part, "4" and the decimals part.
    return msgText(nonNegative ? kMsgNonNegativeFits : kMsgNumberFits) + numberText(width) +
           msgText(kMsgCharactersWith) + numberText(decimals) + msgText(kMsgDecimals);
}

// Positioning codes of station set-ups and directions, whose reference is a point number.
constexpr std::array<int, 14> kStationCodes{35, 39, 45, 46, 47, 48, 49, 75, 81, 82, 83, 84, 88, 89};

// Linear search over the 14 codes. The -1 that positioningCodeOf returns for a code it cannot read
// is never found, so such a row counts as having no station code.
bool isStationCode(int code) { return std::find(kStationCodes.begin(), kStationCodes.end(), code) != kStationCodes.end(); }

void zeroInFrontWhenOdd(std::string& text)
{
    // Pads to an even length: "7" becomes "07" and "123" becomes "0123". An empty text has size 0,
    // which is even, so it stays empty.
    if (text.size() % 2 == 1)
        text.insert(0, "0");
}

// The prism constant: a leading "-" is taken off, the rest checked, and the "-" put back.
// With the decimillimetre option the constant has a decimal, so it is then read as a
// number with that many decimals instead of a whole number.
bool checkPrismConstant(std::string& text)
{
    // The check runs on a trimmed copy, and text is replaced only when the check passes, so a
    // refused value keeps what was typed.
    std::string rest = trimText(text);
    const bool negative = !rest.empty() && rest.front() == '-';
    if (negative)
        rest.erase(0, 1);
    // When mmDecimals gives 0 the constant must be a whole number. Otherwise it is a number of 0
    // or more that fits 4 characters with that many decimals.
    const int decimals = mmDecimals();
    const bool ok = decimals == 0 ? checkUnsignedInteger(rest) : checkNonNegativeReal(rest, 4, decimals);
    if (!ok)
        return false;
    // Whatever the check leaves in rest is kept, and the sign is put back: "-12" is checked as
    // "12" and stored as "-12".
    text = negative ? "-" + rest : rest;
    return true;
}

// A whole number padded to even length, so "5" becomes "05". The hmk and pro columns that use this
// have a width of 2 in maxLength.
bool unsignedOddPadded(std::string& text)
{
    if (!checkUnsignedInteger(text))
        return false;
    zeroInFrontWhenOdd(text);
    return true;
}

// 11 characters with 4 decimals, the width that refuseCoordinate(11) names.
bool coordinate(std::string& text) { return checkReal(text, 11, 4); }
// Coordinate documents and the control-station and benchmark lists take the 12 characters
// their files hold.
bool wideCoordinate(std::string& text) { return checkReal(text, 12, 4); }

// Only ASCII letters change. Every other byte is left as it is, including the bytes of multibyte
// UTF-8 characters.
std::string toLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Always returns at least one part. "" gives {""}, and "a,,b" gives {"a", "", "b"}. A trailing
// separator gives a trailing empty part, so addrow and setHeader keep empty cells and headers.
std::vector<std::string> splitText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t next = text.find(separator, start);
        parts.push_back(text.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos)
            break;
        start = next + 1;
    }
    return parts;
}

} // namespace

// The model is attached later through initialize, and model_ is dereferenced without a check in
// most methods, so initialize must come first.
clsGridEdit::clsGridEdit(QObject* parent) : QObject(parent) {}

void clsGridEdit::initialize(GridModel* model)
{
    // Resets the edit flag and the permission for invalid values, turns cell colouring on and
    // clears any selection held in the model.
    model_ = model;
    editing_ = false;
    ongeldigeWaardenToestaan = false;
    setColorcells(true);
    DeselectAll();
}

void clsGridEdit::apply(QUndoCommand* command)
{
    // When there is an undo stack it takes ownership, and QUndoStack::push runs redo. Without a
    // stack the command runs once and is deleted, so the change cannot be undone.
    if (undoStack_) {
        undoStack_->push(command);
    } else {
        command->redo();
        delete command;
    }
}

// Only these three tags mark invalid cells, in insert and buildRow, and only they emit
// documentChanged after an edit.
bool clsGridEdit::isDocumentGrid() const { return tag_ == "mes" || tag_ == "cal" || tag_ == "coo"; }

void clsGridEdit::setColorcells(bool on)
{
    // The flag is kept even without a model, so it can be set before initialize attaches one.
    colorcells_ = on;
    if (model_)
        model_->setColorCells(on);
}

// ---------------------------------------------------------------------------------------
// Rows

void clsGridEdit::resetrows(int n)
{
    // A negative n gives an empty grid, and the rows are default GridRows. The current cell
    // becomes row 1 at the first non-fixed column, and the signal is emitted even when the cell
    // was already there.
    model_->resetRows(std::vector<GridRow>(static_cast<std::size_t>(std::max(n, 0))));
    pressing_ = false;
    dragHigh_ = -1;
    anchor_ = 1;
    row_ = 1;
    col_ = fixedCols_;
    emit currentCellChanged(row_, col_);
}

// Goes straight to the model, with no undo command.
void clsGridEdit::setrows(int n) { model_->resizeRows(n); }

void clsGridEdit::addrow(const std::string& text, int position)
{
    // The cells are split at tabs, the inverse of rowText. They are stored unchecked and outside
    // the undo stack.
    model_->insertRows(m(position), {GridRow::fromCells(splitText(text, '\t'))});
}

void clsGridEdit::addemptyrow(int position) { model_->insertRows(m(position), {GridRow{}}); }

void clsGridEdit::removerow(int position) { model_->removeRowsAt(m(position), 1); }

void clsGridEdit::setHeader(const std::string& text)
{
    QStringList headers;
    // Headers are split at commas, so a header cannot itself hold a comma.
    for (const auto& part : splitText(text, ','))
        headers << QString::fromStdString(part);
    model_->setHeaders(headers);
}

std::string clsGridEdit::rowText(int row) const
{
    std::string joined;
    // Cells are joined with tabs, so addrow(rowText(r), ...) gives back the same cells.
    for (int c = 0; c < colCount(); ++c) {
        if (c > 0)
            joined += '\t';
        joined += text(row, c);
    }
    return joined;
}

// ---------------------------------------------------------------------------------------
// Storing and validating values

bool clsGridEdit::insert(int row, int col, const std::string& text)
{
    // Rows and columns outside the grid are refused without a reason being set.
    if (!isDataRow(row) || col < 0 || col >= colCount())
        return false;
    std::string normalised = text;
    // The check may rewrite normalised, for example by padding a code or rounding a number, so the
    // stored text can differ from what was typed.
    const bool valid = validateNewValue(row, col, normalised);
    // An invalid value passes only while ongeldigeWaardenToestaan is set.
    if (!valid && !ongeldigeWaardenToestaan)
        return false;
    // Only document grids mark the cell invalid. Other grids store the invalid text without a
    // mark.
    const bool markInvalid = !valid && isDocumentGrid();
    // A refused value is stored exactly as typed, not as the copy the check may have half changed.
    const std::string& stored = valid ? normalised : text;
    // No command is pushed when the text and the invalid mark are both unchanged, so no empty undo
    // step is made. The result is still true.
    if (stored == model_->cellText(m(row), col) && markInvalid == model_->isInvalid(m(row), col))
        return true;
    apply(new CellEditCommand(*model_, m(row), col, stored, markInvalid));
    return true;
}

namespace {

int positioningCodeOf(const GridRow& context)
{
    // Column 3 of the row holds the positioning code. Anything that is not an integer gives -1.
    const std::string_view code = context.cell(3);
    if (!isInteger(code))
        return -1;
    return integerValue(code).value_or(-1);
}

} // namespace

bool clsGridEdit::refuse(int message) const { return refuse(msgText(message)); }

// Always returns false, so every check can be written as check() || refuse(reason). Const checks
// write the reason into refusal_.
bool clsGridEdit::refuse(std::string reason) const
{
    refusal_ = std::move(reason);
    return false;
}

// Coordinates always take 4 decimals. Only the width, 11 or 12, changes.
bool clsGridEdit::refuseCoordinate(int width) const { return refuse(numberFitsText(false, width, 4)); }

bool clsGridEdit::validatePositioningCode(int row, std::string& text, const GridRow& context) const
{
    if (!checkUnsignedInteger(text))
        return refuse(kMsgPositioningCode);
    const int code = integerValue(text).value_or(-1);
    // The first observation of a total-station job must be a station set-up.
    if (row == 1 && !gps_ && code != 35 && code != 39)
        return refuse(kMsgFirstRowStation);
    // The reference in column 5 of the same row must be numeric when the code is a station code.
    const std::string reference = trimText(context.cell(5));
    if (!reference.empty() && !isReal(reference) && isStationCode(code))
        return refuse(kMsgStationReference);
    // Empty becomes "00" and one digit is padded, so "5" becomes "05". Three digits pad to four,
    // so "123" becomes "0123", which fails the size test.
    if (text.empty())
        text = "00";
    zeroInFrontWhenOdd(text);
    return text.size() == 2 || refuse(kMsgPositioningCode);
}

bool clsGridEdit::validateReference(std::string& text, bool dottedAllowed, const GridRow& context) const
{
    // For a row without a station code, any non-empty trimmed text without a comma is a reference.
    if (!isStationCode(positioningCodeOf(context))) {
        text = trimText(text);
        return (!text.empty() && text.find(',') == std::string::npos) || refuse(kMsgReference);
    }
    const auto refusePointNumber = [&] {
        return refuse(msgText(kMsgPointNumber) + (dottedAllowed ? msgText(kMsgOrDotted) : std::string()) +
                      msgText(kMsgFullStop));
    };
    std::string trimmed = trimText(text);
    // More than 8 characters is refused before any other check.
    if (characterCount(trimmed) > 8)
        return refusePointNumber();
    // The integer check works on a copy, so a failed attempt does not change trimmed before the
    // dotted check.
    std::string asInteger = trimmed;
    if (checkUnsignedInteger(asInteger)) {
        text = asInteger;
        return true;
    }
    // Only mes references (dottedAllowed true) may take the dotted form. cal passes false.
    if (dottedAllowed && checkDottedReference(trimmed)) {
        text = trimmed;
        return true;
    }
    return refusePointNumber();
}

bool clsGridEdit::validateMes(int row, int col, std::string& text, const GridRow& context) const
{
    // While standaardControle is off, columns 0 to 5 are taken unchecked. Columns 6 and up are
    // always checked.
    if (col <= 5 && !standaardControle)
        return true;
    switch (col) {
    case 0: return checkUnsignedInteger(text) || refuse(kMsgWholeNumber);
    case 1: return checkObjectCode(text) || refuse(kMsgObjectCode);
    // Layer codes come in pairs. Empty becomes "00", and an odd length gets a leading zero.
    case 2:
        if (!isValidLayerCodes(text, true))
            return refuse(kMsgLayerCodes);
        if (text.empty())
            text = "00";
        zeroInFrontWhenOdd(text);
        return true;
    case 3: return validatePositioningCode(row, text, context);
    case 4: return checkMeasure(text, maatDecimals()) || refuse(kMsgMeasure);
    case 5: return validateReference(text, true, context);
    case 6:
    case 7: return validateAngleOrCoordinate(text);
    case 8: return validateDistanceOrCoordinate(text);
    // In GPS mode columns 9 and 10 take no value at all, so any text, even an empty one, is
    // refused.
    case 9: return gps_ ? refuse(kMsgNoValue) : checkInteger(text) || refuse(kMsgInteger);
    case 10: return gps_ ? refuse(kMsgNoValue) : checkPrismConstant(text) || refuse(kMsgPrismConstant);
    default: return refuse(kMsgNoValue);
    }
}

bool clsGridEdit::validateCal(int row, int col, std::string& text, const GridRow& context) const
{
    switch (col) {
    case 0:
    case 6:
    case 7: return checkUnsignedInteger(text) || refuse(kMsgWholeNumber);
    case 1: return checkObjectCode(text) || refuse(kMsgObjectCode);
    // A single layer code, which must end as exactly two characters: "" becomes "00" and "7"
    // becomes "07". Anything longer than two is refused.
    case 2: {
        if (!isValidLayerCode(text, true))
            return refuse(kMsgLayerCode);
        std::string code = trimText(text);
        if (code.empty())
            code = "00";
        zeroInFrontWhenOdd(code);
        text = code;
        return text.size() == 2 || refuse(kMsgLayerCode);
    }
    case 3: return validatePositioningCode(row, text, context);
    case 4: return checkMeasure(text, maatDecimals()) || refuse(kMsgMeasure);
    case 5: return validateReference(text, false, context);
    case 8:
    case 9: return validateAngleOrCoordinate(text);
    case 10: return validateDistanceOrCoordinate(text);
    // In GPS mode column 11 is taken without any check, unlike column 9 of mes.
    case 11: return gps_ ? true : checkInteger(text) || refuse(kMsgInteger);
    case 12: return gps_ ? refuse(kMsgNoValue) : checkPrismConstant(text) || refuse(kMsgPrismConstant);
    // Column 13 takes any text in GPS mode and no value otherwise.
    case 13: return !gps_ || refuse(kMsgNoValue);
    default: return refuse(kMsgNoValue);
    }
}

bool clsGridEdit::validateAngleOrCoordinate(std::string& text) const
{
    // In GPS mode the angle columns hold coordinates of 11 characters with 4 decimals.
    if (gps_)
        return coordinate(text) || refuseCoordinate(11);
    return checkAngle(text) || refuse(kMsgAngle);
}

bool clsGridEdit::validateDistanceOrCoordinate(std::string& text) const
{
    if (gps_)
        return coordinate(text) || refuseCoordinate(11);
    // A distance must be 0 or more and fit 9 characters, with sdDecimals decimals.
    return checkNonNegativeReal(text, 9, sdDecimals()) || refuse(numberFitsText(true, 9, sdDecimals()));
}

bool clsGridEdit::validateNewValue(int row, int col, std::string& text) const
{
    // Rows outside the data range are checked against an empty row, so checks that read other
    // cells of the context find them empty.
    static const GridRow empty;
    return validateInRow(row, col, text, isDataRow(row) ? model_->row(m(row)) : empty);
}

GridRow clsGridEdit::buildRow(int row, const std::vector<std::string>& texts) const
{
    // Cell by cell, as a row filled through insert: each cell is checked against the
    // cells before it.
    GridRow built;
    // The reserve is only an estimate: each text, its separator and some room for growth from
    // normalising.
    std::size_t length = texts.size();
    for (const auto& text : texts)
        length += text.size() + 4;
    built.cells.reserve(length);
    std::string value;
    for (std::size_t c = 0; c < texts.size(); ++c) {
        const int col = static_cast<int>(c);
        value = texts[c];
        // Each cell is checked against the cells built so far, so a reference in column 5 sees the
        // positioning code just stored in column 3.
        const bool valid = validateInRow(row, col, value, built);
        if (c > 0)
            built.cells.push_back(kCellSeparator);
        const std::string& stored = valid ? value : texts[c];
        // A value that holds the cell separator itself is not appended raw but goes through
        // setCell.
        if (stored.find(kCellSeparator) == std::string::npos)
            built.cells += stored;
        else
            built.setCell(col, stored);
        // invalid has one bit per column, so column 3 sets bit 8. Columns from kMaxColumns on get
        // no mark.
        if (!valid && isDocumentGrid() && col < GridModel::kMaxColumns)
            built.invalid |= 1U << col;
    }
    return built;
}

bool clsGridEdit::validateInRow(int row, int col, std::string& text, const GridRow& context) const
{
    if (tag_ == "mes")
        return validateMes(row, col, text, context);
    if (tag_ == "cal")
        return validateCal(row, col, text, context);
    if (tag_ == "coo") {
        // coo: point number, three coordinates of 12 characters, and column 4 taken as it is.
        if (col == 0)
            return checkUnsignedInteger(text) || refuse(kMsgWholeNumber);
        if (col >= 1 && col <= 3)
            return wideCoordinate(text) || refuseCoordinate(12);
        return col == 4 || refuse(kMsgNoValue);
    }
    // cvp and hmk leave column 0 unchecked and refuse any value in it. It is the status column
    // that gridKeyPress will not edit.
    if (tag_ == "cvp") {
        if (col == 1)
            return checkUnsignedInteger(text) || refuse(kMsgWholeNumber);
        if (col >= 2 && col <= 4)
            return wideCoordinate(text) || refuseCoordinate(12);
        return refuse(kMsgNoValue);
    }
    if (tag_ == "hmk") {
        if (col == 1)
            return checkUnsignedInteger(text) || refuse(kMsgWholeNumber);
        if (col == 2)
            return unsignedOddPadded(text) || refuse(kMsgWholeNumber);
        if (col >= 3 && col <= 5)
            return wideCoordinate(text) || refuseCoordinate(12);
        return refuse(kMsgNoValue);
    }
    if (tag_ == "pro") {
        if (col == 0 || col == 1)
            return checkUnsignedInteger(text) || refuse(kMsgWholeNumber);
        if (col >= 2 && col <= 4)
            return unsignedOddPadded(text) || refuse(kMsgWholeNumber);
        if (col >= 5 && col <= 7)
            return coordinate(text) || refuseCoordinate(11);
        return refuse(kMsgNoValue);
    }
    if (tag_ == "kruistabel") {
        // The code is lowercased and a single character gets a leading "0", so "A" becomes "0a"
        // before the check.
        if (col == 0) {
            std::string code = toLower(text);
            if (characterCount(code) == 1)
                code.insert(0, "0");
            if (!isValidLayerCode(code, true))
                return refuse(kMsgLayerCode);
            text = code;
            return true;
        }
        if (col == 1)
            return isValidFileName(text) || refuse(kMsgFileName);
        // The list file is split at commas: a description cannot hold one.
        if (col == 2)
            return text.find(',') == std::string::npos || refuse(kMsgDescription);
        return refuse(kMsgNoValue);
    }
    // Every column of microscribe takes a whole number.
    if (tag_ == "microscribe")
        return checkUnsignedInteger(text) || refuse(kMsgWholeNumber);
    // An unknown tag refuses every value.
    return refuse(kMsgNoValue);
}

// 0 means no width. cellLostFocus measures only when the width is above 0, and for cvp and hmk a 0
// marks a column that is not edited.
int clsGridEdit::maxLength(int col) const
{
    if (tag_ == "mes") {
        switch (col) {
        case 1:
        case 2: return 8;
        case 3: return 2;
        case 4: return 7;
        case 5: return 16;
        case 6:
        case 7: return gps_ ? 11 : 8;
        case 8: return gps_ ? 11 : 9;
        case 9:
        case 10: return 4;
        default: return 0;
        }
    }
    if (tag_ == "cal") {
        switch (col) {
        case 1:
        case 2:
        case 3: return 2;
        case 4: return 7;
        case 5: return 16;
        case 6: return 3;
        case 7:
        case 12: return 4;
        case 8:
        case 9: return gps_ ? 11 : 8;
        case 10: return gps_ ? 11 : 9;
        case 11: return gps_ ? 8 : 2;
        case 13: return 8;
        default: return 0;
        }
    }
    if (tag_ == "cvp")
        return col == 1 ? 8 : (col >= 2 && col <= 4 ? 12 : 0);
    if (tag_ == "pro")
        return col <= 1 ? 8 : (col <= 4 ? 2 : (col <= 7 ? 11 : 0));
    if (tag_ == "hmk")
        return col == 1 ? 8 : (col == 2 ? 2 : (col >= 3 && col <= 5 ? 12 : 0));
    if (tag_ == "coo")
        return col == 0 ? 8 : (col <= 3 ? 12 : (col == 4 ? 20 : 0));
    if (tag_ == "kruistabel")
        return col == 0 ? 2 : (col <= 2 ? 50 : 0);
    if (tag_ == "microscribe")
        return 8;
    return 0;
}

// ---------------------------------------------------------------------------------------
// Current cell and view

void clsGridEdit::setCurrentCell(int row, int col)
{
    // With no rows there is no current cell, and nothing changes.
    if (rowCount() == 0)
        return;
    row = std::clamp(row, 1, rowCount());
    // std::min keeps the lower bound valid when the grid has fewer columns than fixedCols_, and
    // std::max keeps the upper bound at 0 or more with no columns.
    col = std::clamp(col, std::min(fixedCols_, colCount() - 1), std::max(colCount() - 1, 0));
    // The signal is emitted only on a real change. This is why removeselection sets row_ to 0
    // first.
    if (row == row_ && col == col_)
        return;
    row_ = row;
    col_ = col;
    emit currentCellChanged(row_, col_);
}

void clsGridEdit::moveCurrent(int row, int col)
{
    setCurrentCell(row, col);
    // Scrolls only when the row is outside the view. Moving up puts the row at the top. Moving
    // down makes it the last visible row: row 30 with 20 visible scrolls to top row 11.
    if (row_ < topRow_ || row_ >= topRow_ + visibleRows_)
        emit scrollRequested(row_ < topRow_ ? row_ : std::max(1, row_ - visibleRows_ + 1));
}

void clsGridEdit::setViewport(int topRow, int visibleRows)
{
    // The view reports its scroll position here, and both values are kept at 1 or more for
    // moveCurrent's visibility test.
    topRow_ = std::max(topRow, 1);
    visibleRows_ = std::max(visibleRows, 1);
}

void clsGridEdit::setGridCell(int row, int col)
{
    if (!isDataRow(row))
        return;
    DeselectAll();
    setCurrentCell(row_, col);
    setactiverow(row);
    if (row < topRow_ || row >= topRow_ + visibleRows_) {
        // Scrolls so the row shows 10 rows below the top: row 25 gives top row 15, and rows 1 to
        // 10 give top row 1.
        topRow_ = row <= 10 ? 1 : row - 10;
        emit scrollRequested(topRow_);
    }
}

// ---------------------------------------------------------------------------------------
// Selection

void clsGridEdit::colorrow(int row)
{
    // Colours follow from the row state in the model; a change of state repaints the row.
    if (isDataRow(row))
        model_->changeStates(m(row), m(row), 0, 0);
}

void clsGridEdit::setactiverow(int row)
{
    if (!isDataRow(row))
        return;
    // Adds the row to the selection without clearing other rows, so callers that want only this
    // row call DeselectAll first. The row also becomes the anchor for shift selection.
    model_->changeStates(m(row), m(row), kRowSelected, 0);
    setCurrentCell(row, col_);
    anchor_ = row;
}

void clsGridEdit::setselection(int row)
{
    if (isDataRow(row))
        model_->changeStates(m(row), m(row), kRowSelected, 0);
}

// Model rows 0 to rowCount() - 1, so every row.
void clsGridEdit::SelectAll() { model_->changeStates(0, rowCount() - 1, kRowSelected, 0); }

void clsGridEdit::DeselectAll()
{
    // Checks the model pointer because initialize calls this, and skips the change when nothing is
    // selected.
    if (model_ && model_->selectedCount() > 0)
        model_->changeStates(0, rowCount() - 1, 0, kRowSelected);
}

void clsGridEdit::SelectAfgezet()
{
    for (int r = 0; r < rowCount(); ++r) {
        // Afterwards the selection is exactly the disabled rows.
        const bool disabled = (model_->rowState(r) & kRowDisabled) != 0;
        model_->changeStates(r, r, disabled ? kRowSelected : 0, disabled ? 0 : kRowSelected);
    }
}

void clsGridEdit::SelectieOmdraaien() { model_->toggleStates(0, rowCount() - 1, kRowSelected); }

// Flips the disabled bit of each selected row as one undoable step. Each row flips on its own, so
// a mixed selection swaps its on and off rows.
void clsGridEdit::setselectiondisabled()
{
    std::vector<int> rows;
    std::vector<GridRow> after;
    for (int r = 0; r < rowCount(); ++r) {
        if (model_->rowState(r) & kRowSelected) {
            rows.push_back(r);
            GridRow changed = model_->row(r);
            changed.state ^= kRowDisabled;
            after.push_back(std::move(changed));
        }
    }
    if (!rows.empty())
        apply(new ReplaceRowsCommand(*model_, std::move(rows), std::move(after),
                                     QCoreApplication::translate("GridEdit", "Row on/off")));
}

void clsGridEdit::setrowdisabled(int row, bool disabled)
{
    if (isDataRow(row))
        model_->changeStates(m(row), m(row), disabled ? kRowDisabled : 0, disabled ? 0 : kRowDisabled);
}

void clsGridEdit::setrowstpl(int row, bool station)
{
    if (isDataRow(row))
        model_->changeStates(m(row), m(row), station ? kRowStation : 0, station ? 0 : kRowStation);
}

bool clsGridEdit::Isrowselected(int row) const { return isDataRow(row) && (model_->rowState(m(row)) & kRowSelected); }

bool clsGridEdit::Isrowdisabled(int row) const { return isDataRow(row) && (model_->rowState(m(row)) & kRowDisabled); }

bool clsGridEdit::Isrowstation(int row) const { return isDataRow(row) && (model_->rowState(m(row)) & kRowStation); }

// n counts from 1 in the order of the rows. The result is a grid row, or -1 when fewer than n rows
// are selected.
int clsGridEdit::getGeselecteerdeRij(int n) const
{
    int seen = 0;
    for (int r = 0; r < rowCount(); ++r)
        if ((model_->rowState(r) & kRowSelected) && ++seen == n)
            return r + 1;
    return -1;
}

std::vector<int> clsGridEdit::selectedRows() const
{
    std::vector<int> rows;
    // getAantalGeselecteerd is used only to reserve room.
    rows.reserve(static_cast<std::size_t>(getAantalGeselecteerd()));
    for (int r = 0; r < rowCount(); ++r)
        if (model_->rowState(r) & kRowSelected)
            rows.push_back(r + 1);
    return rows;
}

void clsGridEdit::removeselection(int position)
{
    std::vector<int> doomed;
    const int selected = getAantalGeselecteerd();
    // With at most one row selected, that row or the row at position is removed. The last
    // remaining row is never removed.
    if (selected <= 1) {
        const int target = selected == 1 ? getGeselecteerdeRij(1) : position;
        if (isDataRow(target) && rowCount() > 1)
            doomed.push_back(m(target));
    } else {
        // From the top down, always leaving one data row.
        for (int r : selectedRows()) {
            // Stops once only one row would remain: with 3 rows all selected, the top two go.
            if (rowCount() - static_cast<int>(doomed.size()) <= 1)
                break;
            doomed.push_back(m(r));
        }
    }
    if (doomed.empty())
        return;
    apply(new RemoveRowsCommand(*model_, std::move(doomed), QCoreApplication::translate("GridEdit", "Delete rows")));
    DeselectAll();
    // The position is clamped to the rows left. Removing row 5 of 5 leaves 4 rows, and row 4
    // becomes active.
    const int row = std::clamp(position, 1, rowCount());
    row_ = 0; // forces the change signal
    setactiverow(row);
}

void clsGridEdit::selectRange(int from, int to)
{
    // Order does not matter, and the range is clipped to the data rows. A range fully outside them
    // selects nothing.
    if (from > to)
        std::swap(from, to);
    from = std::max(from, 1);
    to = std::min(to, rowCount());
    if (from <= to)
        model_->changeStates(m(from), m(to), kRowSelected, 0);
}

void clsGridEdit::extendSelectionTo(int row, int col)
{
    if (!isDataRow(row))
        return;
    // Like a shift-click: the range from anchor_ to the row replaces the old selection, and the
    // anchor stays where it was.
    DeselectAll();
    selectRange(anchor_, row);
    moveCurrent(row, col);
}

void clsGridEdit::selectOnlyCurrentRow()
{
    if (!isDataRow(row_))
        return;
    DeselectAll();
    setactiverow(row_);
}

void clsGridEdit::toggleRowSelection(int row)
{
    if (isDataRow(row))
        model_->toggleStates(m(row), m(row), kRowSelected);
}

// ---------------------------------------------------------------------------------------
// Mouse selection

void clsGridEdit::clearDragHighlight()
{
    // dragHigh_ below dragLow_, as with the -1 after a reset, means nothing is highlighted.
    if (dragHigh_ >= dragLow_)
        model_->changeStates(m(dragLow_), m(dragHigh_), 0, kRowDragged);
    dragLow_ = 0;
    dragHigh_ = -1;
}

void clsGridEdit::updateDragHighlight(int row)
{
    // Press on row 5 with 5 to 9 highlighted, then move to 3: the new range is 3 to 5, the second
    // test clears 6 to 9, and 3 to 5 are set.
    const int low = std::min(pressRow_, row);
    const int high = std::max(pressRow_, row);
    // Rows that leave the range lose the highlight; rows that join it get it.
    if (dragHigh_ >= dragLow_) {
        if (dragLow_ < low)
            model_->changeStates(m(dragLow_), m(std::min(dragHigh_, low - 1)), 0, kRowDragged);
        if (dragHigh_ > high)
            model_->changeStates(m(std::max(dragLow_, high + 1)), m(dragHigh_), 0, kRowDragged);
    }
    model_->changeStates(m(low), m(high), kRowDragged, 0);
    dragLow_ = low;
    dragHigh_ = high;
}

void clsGridEdit::mousedown(int row, int col, bool shift, bool ctrl)
{
    // A press outside the data rows or during an edit leaves pressing_ false, so the matching
    // mousemove and mouseup do nothing.
    if (!isDataRow(row) || editing_)
        return;
    pressing_ = true;
    pressRow_ = row;
    // Only a plain press clears the selection. The selection itself changes on mouseup, while the
    // press only sets the drag highlight and the current cell.
    if (!shift && !ctrl)
        DeselectAll();
    clearDragHighlight();
    updateDragHighlight(row);
    setCurrentCell(row, col);
}

void clsGridEdit::mousemove(int row)
{
    if (!pressing_)
        return;
    // Clamped so that dragging past the grid highlights up to the last row.
    updateDragHighlight(std::clamp(row, 1, std::max(rowCount(), 1)));
}

void clsGridEdit::mouseup(int row, int col, bool shift, bool ctrl)
{
    if (!pressing_)
        return;
    pressing_ = false;
    row = std::clamp(row, 1, std::max(rowCount(), 1));
    // With shift, the range runs from the anchor. A click without a drag toggles the row under
    // ctrl when other rows stay selected, and otherwise adds it. A drag adds the range from the
    // press row to the release row.
    if (shift) {
        selectRange(anchor_, row);
    } else if (row == pressRow_) {
        if (ctrl && Isrowselected(row) && getAantalGeselecteerd() > 1)
            model_->changeStates(m(row), m(row), 0, kRowSelected);
        else
            setselection(row);
    } else {
        selectRange(pressRow_, row);
    }
    clearDragHighlight();
    setCurrentCell(row, col);
    // After a shift release the anchor stays put, so repeated shift-clicks all extend from the
    // same row.
    if (!shift)
        anchor_ = row;
}

// ---------------------------------------------------------------------------------------
// In-place editing

void clsGridEdit::setEditText(const std::string& text)
{
    editText_ = text;
}

void clsGridEdit::gridKeyPress(int character)
{
    // No edit starts on Escape, during an edit, without rows, or in a fixed column.
    if (character == kCharEscape || editing_ || rowCount() == 0 || col_ < fixedCols_)
        return;
    // The status column of the control lists is never edited.
    if ((tag_ == "cvp" || tag_ == "hmk") && maxLength(col_) == 0 && character != kCharTab)
        return;
    if (character == kCharTab) {
        tabPressed();
        return;
    }
    // The edited cell is kept apart from the current cell, so cellLostFocus stores into it even
    // after the current cell moves.
    editRow_ = row_;
    editCol_ = col_;
    DeselectAll();
    setactiverow(row_);
    // Cleared so that a Tab or Escape from an earlier edit does not steer how this edit ends.
    lastKey_ = 0;
    // Enter and kCharNone open the edit with the cell's own text. Any other character opens it
    // with just that character.
    const bool typed = character != kCharEnter && character != kCharNone;
    if (typed) {
        // Typing on a cell replaces its text with what is typed, as in any spreadsheet.
        QString typedText(QChar(static_cast<char16_t>(character)));
        editText_ = typedText.toStdString();
    } else {
        editText_ = text(editRow_, editCol_);
    }
    // The edit box shows the whole text and takes whatever is typed: a value longer than
    // its column is refused with the reason when the edit ends, never cut silently.
    editing_ = true;
    emit editStarted(editRow_, editCol_, QString::fromStdString(editText_), typed);
}

// A number typed with a decimal comma that the column takes with a point: say so, rather
// than what the column takes in general.
void clsGridEdit::explainDecimalComma() const
{
    // Only a text with a comma is tried again, with every comma turned into a point.
    if (editText_.find(',') == std::string::npos)
        return;
    std::string withPoint = editText_;
    std::replace(withPoint.begin(), withPoint.end(), ',', '.');
    std::string normalised = withPoint;
    // The retry overwrites refusal_, so the first reason is saved and put back when the pointed
    // text fails as well. "12,5" that passes as "12.5" instead names the comma.
    const std::string reason = refusal_;
    if (validateNewValue(editRow_, editCol_, normalised))
        refusal_ = msgText(kMsgDecimalComma) + trimText(withPoint);
    else
        refusal_ = reason;
}

QString clsGridEdit::refusalText() const { return refusalText(editCol_, editText_); }

QString clsGridEdit::refusalText(int col, const std::string& text) const
{
    // The column header, the trimmed text in curly quotes, then the refused part and refusal_. It
    // reads the reason of the latest check, so it must follow the failed check.
    const QString header = model_->headers().value(col).trimmed();
    return header + QStringLiteral(" \u201c") + QString::fromStdString(trimText(text)) + QStringLiteral("\u201d") +
           QString::fromStdString(msgText(kMsgRefused) + refusal_);
}

std::string clsGridEdit::cellRefusal(int row, int col) const
{
    if (!isDataRow(row))
        return {};
    const GridRow& context = model_->row(m(row));
    // The stored text is checked against its own row. An empty result means the value is valid or
    // the row is outside the grid.
    const std::string typed(context.cell(col));
    std::string text = typed;
    if (validateInRow(row, col, text, context))
        return {};
    return refusalText(col, typed).toStdString();
}

void clsGridEdit::endEditWithoutStoring()
{
    // Nothing was written to the model during the edit, so ending it needs no undo.
    editing_ = false;
    emit editEnded();
}

bool clsGridEdit::cellLostFocus()
{
    // Returns false only when the value is refused and the edit box stays open. Every other path
    // ends the edit.
    if (!editing_)
        return true;
    if (lastKey_ == kCharEscape) {
        endEditWithoutStoring();
        return true;
    }
    const std::string before = text(editRow_, editCol_);
    // Text and mark from before the edit tell below whether anything really changed.
    const bool beforeInvalid = model_->isInvalid(m(editRow_), editCol_);
    // Checked first, then measured: a number typed with more decimals than its column
    // holds is rounded by its check and fits; any other value longer than its column is
    // refused with the reason, as the file could not hold it.
    refusal_.clear();
    std::string normalised = editText_;
    const bool valid = validateNewValue(editRow_, editCol_, normalised);
    const int limit = maxLength(editCol_);
    bool stored = false;
    // A refused value is reported, after explainDecimalComma has had a chance to reword the
    // reason.
    if (!valid && !ongeldigeWaardenToestaan)
        explainDecimalComma();
    else if (limit > 0 && static_cast<int>(characterCount(valid ? normalised : editText_)) > limit)
        refuse(msgText(kMsgAtMost) + numberText(limit) + msgText(kMsgCharactersFit));
    else
        stored = insert(editRow_, editCol_, editText_);
    if (!stored) {
        emit editRefused(editRow_, editCol_, refusalText());
        return false;
    }
    endEditWithoutStoring();
    // The signals are emitted only when the text or the invalid mark really changed, and
    // documentChanged only for document grids.
    if (text(editRow_, editCol_) != before || model_->isInvalid(m(editRow_), editCol_) != beforeInvalid) {
        if (isDocumentGrid())
            emit documentChanged();
        emit cellEdited(editRow_, editCol_);
    }
    // Tab moves on only after a successful store. Arrow moves are left to cellKeyDown.
    if (lastKey_ == kCharTab)
        tabPressed();
    return true;
}

int clsGridEdit::cellKeyDown(int key, bool caretAtStart, bool caretAtEnd)
{
    // Returns 0 when the key is used here and the key itself when the edit box should handle it.
    if (!editing_)
        return key;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        lastKey_ = kCharEnter;
        cellLostFocus();
        return 0;
    case Qt::Key_Tab:
        lastKey_ = kCharTab;
        cellLostFocus();
        return 0;
    case Qt::Key_Escape:
        lastKey_ = kCharEscape;
        cellLostFocus();
        return 0;
    case Qt::Key_Left:
        // Left and Right leave the cell only when the caret is at its edge. Otherwise they move
        // the caret inside the text.
        if (!caretAtStart)
            return key;
        lastKey_ = Qt::Key_Left;
        // The move happens only when cellLostFocus stored the value, so a refused value keeps the
        // edit open in place.
        if (cellLostFocus() && col_ > fixedCols_)
            moveCurrent(row_, col_ - 1);
        return 0;
    case Qt::Key_Right:
        if (!caretAtEnd)
            return key;
        lastKey_ = Qt::Key_Right;
        if (cellLostFocus() && col_ + 1 < colCount())
            moveCurrent(row_, col_ + 1);
        return 0;
    case Qt::Key_Up:
        lastKey_ = Qt::Key_Up;
        // Up and Down always end the edit, whatever the caret position.
        if (cellLostFocus() && row_ > 1)
            moveCurrent(row_ - 1, col_);
        return 0;
    case Qt::Key_Down:
        lastKey_ = Qt::Key_Down;
        if (cellLostFocus() && row_ < rowCount())
            moveCurrent(row_ + 1, col_);
        return 0;
    default:
        // Other keys are recorded so that a later focus loss is not taken for Escape or Tab.
        lastKey_ = key;
        return key;
    }
}

int clsGridEdit::cellKeyPress(int character)
{
    // Enter, Tab and Escape typed as characters get the same handling as the keys. Other
    // characters are only recorded.
    switch (character) {
    case kCharEnter: return cellKeyDown(Qt::Key_Return);
    case kCharTab: return cellKeyDown(Qt::Key_Tab);
    case kCharEscape: return cellKeyDown(Qt::Key_Escape);
    default:
        lastKey_ = character;
        return character;
    }
}

void clsGridEdit::tabPressed()
{
    if (rowCount() == 0)
        return;
    // In the last column Tab goes to the first non-fixed column of the next row. On the last row
    // of a coo grid a default row is appended first, as one undo step, so the move then finds a
    // next row.
    if (col_ >= colCount() - 1) {
        if (row_ == rowCount() && tag_ == "coo") {
            // The new row has point number 0, three zero coordinates with 4 decimals and an empty
            // last cell.
            apply(new InsertRowsCommand(*model_, rowCount(), {GridRow::fromCells({"0", "0.0000", "0.0000", "0.0000", ""})},
                                        QCoreApplication::translate("GridEdit", "Add row")));
            emit documentChanged();
        }
        if (row_ < rowCount())
            moveCurrent(row_ + 1, fixedCols_);
    } else {
        moveCurrent(row_, col_ + 1);
    }
}

// Runs of consecutive rows collapse: {1, 2, 3, 5, 7, 8} gives "1-3, 5, 7-8". Unsorted input only
// gives more pieces, and an empty list gives "".
std::string rowRangesText(const std::vector<int>& rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t last = i;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        if (!text.empty())
            text += ", ";
        text += std::to_string(rows[i]);
        if (last > i)
            text += "-" + std::to_string(rows[last]);
        i = last + 1;
    }
    return text;
}

} // namespace meridan::editor
