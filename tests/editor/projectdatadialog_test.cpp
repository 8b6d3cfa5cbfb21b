/*
 * Drives the project data dialog the way a user does. setSettings loads a CProjectSettings,
 * schrijfGegevens turns the fields into the header lines of a file, accept checks the line
 * enlargement before setting confirmed, and clear resets the fields to the stored project defaults
 * and today's date. Each test gets a fresh scripted host in init, which is dropped in cleanup, so
 * the message lists only show that test's messages. The global settings changed by
 * clearTakesTheDefaultsAndToday are put back at its end.
 */
#include "core/catalogue.h"
#include "core/settings.h"
#include "editor/projectdatadialog.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace meridan;
using namespace meridan::editor;
using namespace meridan::testing;

class ProjectDataDialogTest : public QObject {
    Q_OBJECT

private:
    // Created in init and destroyed in cleanup, so messages from one test never reach the next.
    std::unique_ptr<ScriptedHostScope> scripted;

    // Dates are held as dd/mm/yyyy text: 03/07/2024 loads as 3 July 2024. The gps flag chooses the
    // TPS or GPS layout.
    static CProjectSettings sample(bool gps)
    {
        CProjectSettings data;
        data.projectomschrijving = "Dike survey";
        data.opnamedatum = "03/07/2024";
        data.namen = "Ann and Bo";
        data.ordernummer = "2024-118";
        data.instrument = "TS16";
        data.commentaar = "wet";
        data.lijnvergroting = "12";
        data.ExtraCommentaar = ";kept line";
        data.GPS = gps;
        return data;
    }

private slots:
    void init()
    {
        setLanguage(kEnglish);
        scripted = std::make_unique<ScriptedHostScope>();
    }
    void cleanup() { scripted.reset(); }

    void showsAndWritesTheHeader()
    {
        ProjectDataDialog dialog;
        dialog.setSettings(sample(false));
        QCOMPARE(dialog.layoutLabel()->text(), QStringLiteral("TPS"));
        QVERIFY(dialog.lineEnlargementField()->isEnabled());
        QCOMPARE(dialog.dateField()->date(), QDate(2024, 7, 3));
        dialog.descriptionField()->setText(QStringLiteral("Dike survey, part 2"));
        dialog.dateField()->setDate(QDate(2024, 7, 4));
        // The extra comment line comes first, unchanged. Then come the labelled lines with the
        // edited description and date, each ending in CRLF.
        QCOMPARE(QString::fromStdString(dialog.schrijfGegevens()),
                 QStringLiteral(";kept line\r\n;project description: Dike survey, part 2\r\n;measure date: 04/07/2024\r\n"
                                ";carried out by:  Ann and Bo\r\n;job number:  2024-118\r\n;instrument: TS16\r\n"
                                ";remarks:    wet\r\n;line enlargement: 12\r\n"));
    }

    void limitsOfTheFields()
    {
        ProjectDataDialog dialog;
        QCOMPARE(dialog.remarksField()->maxLength(), 90);
        QCOMPARE(dialog.lineEnlargementField()->maxLength(), 4);
        dialog.lineEnlargementField()->clear();
        // Six digits are typed into a field that holds at most 4, so only 1234 is kept.
        QTest::keyClicks(dialog.lineEnlargementField(), QStringLiteral("123456"));
        QCOMPARE(dialog.lineEnlargementField()->text(), QStringLiteral("1234"));
    }

    void charactersTheFileCannotHoldAreRefusedAsTyped()
    {
        ProjectDataDialog dialog;
        dialog.show();
        QLineEdit* description = dialog.descriptionField();
        description->clear();
        description->setFocus();
        // Typed one key at a time, as a keyboard with these letters sends them.
        for (const QChar typed : QString::fromUtf8("\u0141\u00f3d\u017a"))
            QTest::sendKeyEvent(QTest::Click, description, Qt::Key_unknown, QString(typed), Qt::NoModifier);
        QCOMPARE(description->text(), QString::fromUtf8("\u00f3d"));
        QVERIFY(dialog.refusedCharacterLabel()->isVisible());
        QCOMPARE(dialog.refusedCharacterLabel()->text(),
                 QString::fromUtf8("\u201c\u017a\u201d cannot be stored in the file (Windows-1252)."));
        // The next character that fits clears the reason.
        QTest::sendKeyEvent(QTest::Click, description, Qt::Key_E, QStringLiteral("e"), Qt::NoModifier);
        QCOMPARE(description->text(), QString::fromUtf8("\u00f3de"));
        QVERIFY(!dialog.refusedCharacterLabel()->isVisible());
        // Wide enough to read a description of some length.
        QVERIFY(description->width() >= description->fontMetrics().averageCharWidth() * 48);
    }

    void gpsDataHasNoLineEnlargement()
    {
        ProjectDataDialog dialog;
        dialog.setSettings(sample(true));
        QCOMPARE(dialog.layoutLabel()->text(), QStringLiteral("GPS"));
        QVERIFY(!dialog.lineEnlargementField()->isEnabled());
        dialog.show();
        // For GPS data the line enlargement field is disabled and shows 0, and accepting shows no
        // message.
        QCOMPARE(dialog.lineEnlargementField()->text(), QStringLiteral("0"));
        dialog.accept();
        QVERIFY(dialog.confirmed);
        QVERIFY(scripted->host.messages.empty());
    }

    void okNeedsAWholeLineEnlargement()
    {
        ProjectDataDialog dialog;
        dialog.setSettings(sample(false));
        dialog.show();
        // 2.5 is not a whole number and is refused with the dialog kept open. -3 is accepted, so a
        // negative whole number passes.
        dialog.lineEnlargementField()->setText(QStringLiteral("2.5"));
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.confirmed);
        QCOMPARE(scripted->host.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(scripted->host.messages[0].text), QStringLiteral("Error: invalid line enlargement."));
        dialog.lineEnlargementField()->setText(QStringLiteral("-3"));
        dialog.accept();
        QVERIFY(dialog.confirmed);
        // Cancel leaves the fields as they are.
        dialog.show();
        dialog.descriptionField()->setText(QStringLiteral("changed"));
        dialog.reject();
        QVERIFY(!dialog.confirmed);
        // reject clears confirmed but leaves the typed description in projectSettings.
        QCOMPARE(dialog.projectSettings().projectomschrijving, std::string("changed"));
    }

    void anUnreadableDateIsKeptUntilChosen()
    {
        ProjectDataDialog dialog;
        CProjectSettings data = sample(false);
        data.opnamedatum = "spring 2024";
        dialog.setSettings(data);
        // A date that cannot be read is kept as its text until the user changes the date field.
        QCOMPARE(dialog.projectSettings().opnamedatum, std::string("spring 2024"));
        dialog.dateField()->setDate(QDate(2024, 4, 1));
        QTest::keyClick(dialog.dateField(), Qt::Key_Up); // the user turns the day
        // After the user turns the day, the date is written as dd/mm/yyyy, which is 10 characters.
        QCOMPARE(dialog.projectSettings().opnamedatum.size(), std::size_t(10));
    }

    void clearTakesTheDefaultsAndToday()
    {
        // The settings are global, so a copy is restored at the end of the test.
        const Settings saved = settings();
        settings().projectDefaults = ProjectDefaults{"Dike survey", "2024-118", "Ann and Bo", "TS16", "12"};
        ProjectDataDialog dialog;
        dialog.setSettings(sample(true));
        dialog.clear();
        const CProjectSettings data = dialog.projectSettings();
        QCOMPARE(data.projectomschrijving, std::string("Dike survey"));
        QCOMPARE(data.lijnvergroting, std::string("12"));
        QCOMPARE(data.commentaar, std::string());
        QCOMPARE(data.ExtraCommentaar, std::string());
        // clear also turns GPS off, which switches the layout label back to TPS.
        QVERIFY(!data.GPS);
        QCOMPARE(dialog.dateField()->date(), QDate::currentDate());
        QCOMPARE(dialog.layoutLabel()->text(), QStringLiteral("TPS"));
        settings() = saved;
    }
};

QTEST_MAIN(ProjectDataDialogTest)
#include "projectdatadialog_test.moc"
