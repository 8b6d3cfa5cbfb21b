// The two settings dialogs of the topography export as a surveyor meets them: the drawing
// settings (CAL_Draw) and the wire-model settings (UTL_Scale) with their captions and
// defaults, each refused value held back with one message and the cursor in its field, and
// what OK hands to the export.

#include "editor/cal_draw.h"
#include "editor/utl_scale.h"
#include "tests/support/scripted_host.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/settings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;

namespace {

// Types `text` over a field and presses OK; the dialog must stay open with `message` as the
// only new message and the cursor in `field`.
void refuse(QDialog& dialog, QLineEdit* field, const QString& text, ScriptedHostScope& scripted, const std::string& message)
{
    // The field's earlier text and the current message count are kept, so the text can be restored
    // and exactly one new message can be counted.
    const QString before = field->text();
    const std::size_t shown = scripted.host.messages.size();
    field->setText(text);
    // Called directly, as OK would be. The checks below expect the dialog to stay visible after a
    // refused value.
    dialog.accept();
    QVERIFY2(dialog.isVisible(), qPrintable(text));
    QCOMPARE(scripted.host.messages.size(), shown + 1);
    QCOMPARE(scripted.host.messages.back().text, message);
    // The cursor is back in the refused field with all of its text selected, so typing replaces
    // the bad value.
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(field));
    QCOMPARE(field->selectedText(), text);
    // The earlier valid text is put back, so in each case only the field under test holds a bad
    // value.
    field->setText(before);
}

QString groupTitle(const QDialog& dialog, const char* name)
{
    // A missing group returns an empty title, which shows up as a caption mismatch instead of a
    // null dereference.
    auto* group = dialog.findChild<QGroupBox*>(QString::fromLatin1(name));
    return group ? group->title() : QString();
}

} // namespace

class TopographyDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setLanguage(kEnglish);
        // Margins are set to their defaults so the dialog's default values below do not depend on
        // settings changed elsewhere.
        settings().margins = kMarginDefaults;
    }

    void drawingSettingsShowTheirDefaults()
    {
        ScriptedHostScope scripted;
        // The dialog works on this copy; the asserts later show what it writes back on OK and on
        // cancel.
        TopographySettings fields = topographySettings();
        CAL_Draw dialog(fields);
        QCOMPARE(dialog.windowTitle(), QString("Drawing settings"));
        QCOMPARE(groupTitle(dialog, "Frame3"), QString("Height display"));
        QCOMPARE(dialog.heightOption("dm")->text(), QString("in dm"));
        QCOMPARE(dialog.heightOption("mm")->text(), QString("in mm"));
        // Of the three height units, cm starts selected.
        QVERIFY(dialog.heightOption("cm")->isChecked());
        QCOMPARE(dialog.tangentShiftField()->text(), QString("0.5")); // margin 12
        QCOMPARE(dialog.tangentPercentField()->text(), QString("25"));
        QCOMPARE(dialog.scaleField()->text(), QString("200"));
        const std::vector<std::pair<QCheckBox*, QString>> boxes{
            {dialog.treeNamesBox(), "Mention tree names"},   {dialog.pointNumbersBox(), "Mention point numbers"},
            {dialog.conversionListBox(), "Use conversion list"}, {dialog.rectangularBox(), "Make rectangular"},
            {dialog.heightTexts3dBox(), "Hoogtecijfers in 3d"},
        };
        for (const auto& [box, caption] : boxes) {
            QCOMPARE(box->text(), caption);
            // Only the rectangular box starts checked; every other box in the list starts
            // unchecked.
            QCOMPARE(box->isChecked(), box == dialog.rectangularBox());
        }
    }

    void drawingSettingsRefuseEachBadValueThenTakeTheGoodOnes()
    {
        ScriptedHostScope scripted;
        TopographySettings fields = topographySettings();
        CAL_Draw dialog(fields);
        const std::string invalid = "Invalid input value(s).";
        // start() runs the dialog modally, so this zero-delay lambda runs inside its event loop,
        // and start() returns only when the lambda accepts.
        QTimer::singleShot(0, [&] {
            struct Case {
                QLineEdit* field;
                const char* text;
            };
            // A comma as decimal sign, an empty shift, 0 and 100 at the open ends of the percent
            // range, a word, 0 and 10001 outside the scale range, and a scale that is not whole.
            const std::vector<Case> refused{
                {dialog.tangentShiftField(), "0,5"},   {dialog.tangentShiftField(), ""},
                {dialog.tangentPercentField(), "0"},   {dialog.tangentPercentField(), "100"},
                {dialog.tangentPercentField(), "ten"}, {dialog.scaleField(), "0"},
                {dialog.scaleField(), "10001"},        {dialog.scaleField(), "250.5"},
            };
            // The message names the field refused, what it takes and what was typed.
            const auto named = [&](QLineEdit* field) -> std::string {
                if (field == dialog.tangentShiftField())
                    return "Tangent shift (m): a number is expected: ";
                if (field == dialog.tangentPercentField())
                    return "Tangent shift (%): a number above 0 and below 100 is expected: ";
                return "Scale: a whole number from 1 to 10000 is expected: ";
            };
            for (const Case& c : refused)
                refuse(dialog, c.field, QString::fromLatin1(c.text), scripted,
                       invalid + "\r\n" + named(c.field) + "\"" + c.text + "\"");
            QCOMPARE(fields.scale, std::string("200")); // nothing taken while refused

            // Values at the edges that are accepted: shift 0, 99.5 just below 100, and scale 10000
            // at the top of its range.
            dialog.heightOption("mm")->setChecked(true);
            dialog.tangentShiftField()->setText("0");
            dialog.tangentPercentField()->setText("99.5");
            dialog.scaleField()->setText("10000");
            dialog.treeNamesBox()->setChecked(true);
            dialog.rectangularBox()->setChecked(false);
            dialog.heightTexts3dBox()->setChecked(true);
            dialog.accept();
        });
        QVERIFY(dialog.start());
        // One message for each of the eight refused cases and none for the accepted values.
        QCOMPARE(scripted.host.messages.size(), std::size_t(8));
        QCOMPARE(fields.heightUnit, std::string("mm"));
        QCOMPARE(fields.tangentShift, std::string("0"));
        QCOMPARE(fields.tangentPercent, std::string("99.5"));
        QCOMPARE(fields.scale, std::string("10000"));
        QVERIFY(fields.treeNames);
        // pointNumbers was never touched and stays false; makeRectangular was cleared in the
        // dialog.
        QVERIFY(!fields.pointNumbers);
        QVERIFY(!fields.makeRectangular);
        QVERIFY(fields.heightTexts3d);
    }

    void cancelledDrawingSettingsKeepTheirFields()
    {
        ScriptedHostScope scripted;
        TopographySettings fields = topographySettings();
        CAL_Draw dialog(fields);
        QTimer::singleShot(0, [&] {
            dialog.scaleField()->setText("500");
            dialog.reject();
        });
        // After reject, start returns false and Annuleren is set. The scale typed before
        // cancelling does not reach the fields, which still hold 200.
        QVERIFY(!dialog.start());
        QVERIFY(dialog.Annuleren);
        QCOMPARE(fields.scale, std::string("200"));
    }

    void wireModelSettingsShowTheirDefaultsAndRefuseABadScale()
    {
        ScriptedHostScope scripted;
        // A default-constructed WireModelSettings supplies the defaults the dialog shows.
        WireModelSettings fields;
        UTL_Scale dialog(fields);
        QCOMPARE(dialog.windowTitle(), QString("3D wire model"));
        QCOMPARE(dialog.scaleField()->text(), QString("200"));
        QCOMPARE(dialog.pointNumbersBox()->text(), QString("Mention point numbers"));
        QVERIFY(!dialog.pointNumbersBox()->isChecked());
        QCOMPARE(groupTitle(dialog, "frmHoogtecijfers"), QString("Mention height values"));
        QCOMPARE(dialog.heightDecimalsOption(0)->text(), QString("none"));
        QCOMPARE(dialog.heightDecimalsOption(2)->text(), QString("2 decimals"));
        QCOMPARE(dialog.heightDecimalsOption(3)->text(), QString("3 decimals"));
        // At first "none" is chosen for height values, arcs are drawn as 3d arcs, the rectangular
        // box is checked and the conversion list box is not.
        QVERIFY(dialog.heightDecimalsOption(0)->isChecked());
        QCOMPARE(groupTitle(dialog, "Frame1"), QString("Arc/circle"));
        QCOMPARE(dialog.arcsOption(WireModelArcs::as3dArc)->text(), QString("as 3d-arc/circle"));
        QCOMPARE(dialog.arcsOption(WireModelArcs::polyline)->text(), QString("approached by polyline"));
        QVERIFY(dialog.arcsOption(WireModelArcs::as3dArc)->isChecked());
        QCOMPARE(dialog.rectangularBox()->text(), QString("Make rectangular"));
        QVERIFY(dialog.rectangularBox()->isChecked());
        QCOMPARE(dialog.conversionListBox()->text(), QString("Use conversion list"));
        QVERIFY(!dialog.conversionListBox()->isChecked());

        QTimer::singleShot(0, [&] {
            // 0 and 10001 are out of range, "1e3" is refused even though it stands for 1000, and
            // "x" is not a number. Each gives the same short message with no typed text.
            for (const char* text : {"0", "10001", "1e3", "x"})
                refuse(dialog, dialog.scaleField(), QString::fromLatin1(text), scripted, "Scale invalid");
            // 1 is the lowest scale accepted.
            dialog.scaleField()->setText("1");
            dialog.pointNumbersBox()->setChecked(true);
            dialog.heightDecimalsOption(3)->setChecked(true);
            dialog.arcsOption(WireModelArcs::polyline)->setChecked(true);
            dialog.rectangularBox()->setChecked(false);
            dialog.accept();
        });
        QVERIFY(dialog.start());
        // Four messages, one for each refused scale.
        QCOMPARE(scripted.host.messages.size(), std::size_t(4));
        QCOMPARE(fields.scale, std::string("1"));
        QVERIFY(fields.pointNumbers);
        QCOMPARE(fields.heightDecimals, 3);
        QVERIFY(fields.arcs == WireModelArcs::polyline);
        QVERIFY(!fields.makeRectangular);
    }
};

QTEST_MAIN(TopographyDialogsTest)
#include "topography_dialogs_test.moc"
