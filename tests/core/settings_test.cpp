/*
 * Tests for loading, saving and validating the program settings, kept in one process-wide Settings
 * object and an INI-style store. SetUp points XDG_CONFIG_HOME at a per-test temporary folder, so
 * settingsFilePath() lands inside it, and resets settings() to an empty Settings. Each test then
 * calls loadSettings(), saveSettings() or acceptSettingsForm(). It checks the results through
 * settings(), margin(n), settingsForm(), the messages collected by the scripted host, and the
 * files written to disk. TearDown restores the environment and working directory, because
 * accepting a form can change the current directory.
 */
#include "core/catalogue.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace meridan::testing {
namespace {

// The messages are asserted as the user reads them.
void expectMessage(const ShownMessage& shown, int id, const std::string& english)
{
    // A missing catalogue id is caught here, while the shown text is compared with a fixed English
    // literal, so a wrong id or a changed wording both fail.
    EXPECT_FALSE(msgText(id).empty()) << "message " << id << " is missing from the catalogue";
    EXPECT_EQ(shown.text, english);
}

// Every test gets its own settings store and fresh process-wide settings.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Messages are compared with English literals, so the language must be English whatever
        // earlier tests chose.
        setLanguage(kEnglish);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // A null result means the variable was unset, and TearDown must unset it again rather than
        // set it to an empty string.
        oldConfig_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
        // acceptSettingsForm makes the accepted project directory current, as
        // ProjectDirectoryLosesItsTrailingSeparatorAndBecomesCurrent shows, so the directory is
        // saved here.
        oldWorkingDirectory_ = std::filesystem::current_path();
        // Without this reset, values loaded by an earlier test would stay in the process-wide
        // object.
        settings() = Settings{};
    }
    void TearDown() override
    {
        if (oldConfig_)
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        // Restoring happens before the temporary folder is destroyed, so the process does not keep
        // a deleted directory as its current one.
        std::filesystem::current_path(oldWorkingDirectory_);
        settings() = Settings{};
    }

    void writeStore(const std::string& text)
    {
        // The store's folder does not exist under a fresh config home until something creates it.
        std::filesystem::create_directories(settingsFilePath().parent_path());
        writeBytes(settingsFilePath(), text);
    }

    // A block settings and a tree-name file of the test's own.
    std::filesystem::path copyOfShippedBlocks()
    {
        const auto path = temp / "own.bli";
        // copy_file with default options fails when the target exists, so each test can call this
        // only once.
        std::filesystem::copy_file(programFolder() / "Meridan.bli", path);
        return path;
    }

    // temp is declared before scripted and so is constructed first; SetUp already needs its path.
    TempDir temp;
    ScriptedHostScope scripted;

private:
    std::optional<std::string> oldConfig_;
    std::filesystem::path oldWorkingDirectory_;
};

TEST_F(SettingsTest, FirstRunTakesTheDefaults)
{
    loadSettings();
    const Settings& s = settings();
    // Defaults for margins 1 to 13, where margin(n) is expected[n - 1]. Margin 10 is held as a
    // fraction and shown in the form as a percentage, so 0.25 appears as "25".
    const std::array<double, 13> expected{0.1, 0.2, 0.1, 0.2, 0.1, 0.2, 0.05, 0.5, 10, 0.25, 0.05, 0.5, 10};
    for (int n = 1; n <= 13; ++n)
        EXPECT_EQ(margin(n), expected[static_cast<std::size_t>(n - 1)]) << "margin " << n;
    EXPECT_TRUE(s.backup);
    EXPECT_TRUE(s.shapefiles);
    EXPECT_TRUE(s.movefiles);
    EXPECT_FALSE(s.alfanumeriekTc);
    EXPECT_FALSE(s.decimillimeters);
    EXPECT_EQ(s.tachyvoorkeur, 0);
    EXPECT_EQ(s.projectDirectory, userProjectFolder());
    EXPECT_EQ(s.blockSettingsFile, programFolder() / "Meridan.bli");
    EXPECT_EQ(s.treeNamesFile, programFolder() / "treenames.bmn");
    EXPECT_EQ(s.projectDefaults.lijnvergroting, "0");
    EXPECT_EQ(s.projectDefaults.projectomschrijving, "");
    // The shipped lists are read.
    EXPECT_TRUE(s.blockSettingsValid);
    EXPECT_EQ(s.blocks.entry(50).omschrijving, "Lamp post");
    EXPECT_TRUE(s.treeNamesLoaded);
    EXPECT_EQ(s.treeNames.name(12), "Quercus");
    // With both shipped lists readable, a first run shows no message.
    EXPECT_TRUE(scripted.host.messages.empty());
    EXPECT_EQ(settingsForm().margins[9], "25");
    // Loading only reads, so the store is still absent afterwards.
    EXPECT_FALSE(std::filesystem::exists(settingsFilePath())); // loading writes nothing
}

TEST_F(SettingsTest, LoadingAndSavingLogTheirStepsInOrder)
{
    const auto previousLog = logFile();
    setLogFile(temp / "meridan.log");
    loadSettings();
    saveSettings();
    // The log file is put back before the assertions, so later tests do not log into this test's
    // folder.
    setLogFile(previousLog);
    const Settings& s = settings();
    // Every log line ends in CRLF. The tree-name line starts with catalogue text 2200 instead of a
    // literal, and that text is pinned separately below.
    const std::string expected = "Block setting file: " + (programFolder() / "Meridan.bli").string() + "\r\n" +
                                 "Block settings loaded.\r\n" + msgText(2200) + (programFolder() / "treenames.bmn").string() +
                                 "\r\nTree names loaded.\r\nProject directory: " + userProjectFolder().string() +
                                 "\r\nOptions loaded.\r\nMargins loaded.\r\nStandard project data loaded.\r\n" +
                                 "Block settings saved: " + s.blockSettingsFile.string() + "\r\nTree names saved\r\nSettings saved.\r\n";
    EXPECT_EQ(readBytes(temp / "meridan.log"), expected);
    EXPECT_EQ(msgText(2200), "Tree name file: ");
}

TEST_F(SettingsTest, StoredValuesAndUnreadableMargins)
{
    // The store deliberately mixes cases: a margin that is not a number, a margin as a fraction
    // (10marge), a boolean written as "yes", and a value with spaces around it.
    writeStore("[Options]\nprojdir=/somewhere/jobs\nbackup=0\nshapefiles=yes\ndecimillimeters=1\n"
               "1marge=.1\n3marge=abc\n10marge=0.0025\ntachyvoorkeur=3\n"
               "[standaard]\nnamen= Jan en Piet \nlijnvergroting=12\n");
    loadSettings();
    const Settings& s = settings();
    EXPECT_EQ(s.projectDirectory, "/somewhere/jobs");
    EXPECT_FALSE(s.backup);
    EXPECT_FALSE(s.shapefiles); // any text but "1" is off
    EXPECT_TRUE(s.decimillimeters);
    EXPECT_EQ(margin(1), 0.1);
    // An unreadable margin becomes 0 rather than falling back to its default; margin 2 is absent
    // from the store and keeps 0.2.
    EXPECT_EQ(margin(3), 0.0);
    EXPECT_EQ(margin(10), 0.0025);
    EXPECT_EQ(margin(2), 0.2);
    EXPECT_EQ(s.tachyvoorkeur, 3);
    // Values are kept exactly as written, spaces included.
    EXPECT_EQ(s.projectDefaults.namen, " Jan en Piet ");
    EXPECT_EQ(s.projectDefaults.lijnvergroting, "12");
    // The stored fraction 0.0025 is shown as the percentage "0.25".
    EXPECT_EQ(settingsForm().margins[9], "0.25");
}

TEST_F(SettingsTest, ResetValuesAndMarginTenAsPercent)
{
    loadSettings();
    SettingsForm form = settingsForm();
    // The reset values differ from the first-run defaults; for example, margin 3 resets to 0.5
    // rather than 0.1, and margin 11 to 10 rather than 0.05.
    form.margins = marginResetTexts();
    const std::array<std::string, 13> shown{"0.1", "0.2", "0.5", "0.3", "0.1", "0.5", "0.05",
                                           "0.5", "10", "0.25", "10", "0.5", "10"};
    EXPECT_EQ(form.margins, shown);
    // The form is only accepted when its project directory exists, and the temporary folder does.
    form.projectDirectory = temp.path().string();
    ASSERT_TRUE(acceptSettingsForm(form));
    // Only margin 10 is scaled on entry: "0.25" percent is stored as 0.0025, while "0.5" for
    // margin 3 stays 0.5.
    EXPECT_EQ(margin(10), 0.0025);
    EXPECT_EQ(margin(3), 0.5);
    const std::string store = readBytes(settingsFilePath());
    // The leading newline keeps "3marge" from matching inside "13marge", and likewise for the
    // other keys.
    EXPECT_NE(store.find("\n10marge=0.0025\n"), std::string::npos) << store;
    EXPECT_NE(store.find("\n3marge=0.5\n"), std::string::npos);
    EXPECT_EQ(settingsForm().margins[9], "0.25");
    // What was saved is what the next start reads.
    settings() = Settings{};
    loadSettings();
    EXPECT_EQ(margin(10), 0.0025);
    // Margin 11 was entered as "10" and is not scaled, unlike margin 10.
    EXPECT_EQ(margin(11), 10.0);
}

TEST_F(SettingsTest, OkRefusesBadFieldsWithTheirMessage)
{
    loadSettings();
    struct Case {
        const char* what;
        void (*change)(SettingsForm&, const std::filesystem::path&);
        int message;
        const char* text;
    };
    // Each case starts from a form with a valid project directory and breaks one field. Margin 10
    // must lie strictly between 0 and 100 percent, a decimal comma is not a number, and the line
    // enlargement must be a whole number.
    const Case cases[] = {
        {"missing project directory", [](SettingsForm& f, const std::filesystem::path& t) { f.projectDirectory = (t / "nope").string(); },
         455, "Error: invalid project directory"},
        {"empty project directory", [](SettingsForm& f, const std::filesystem::path&) { f.projectDirectory.clear(); }, 455,
         "Error: invalid project directory"},
        {"margin 10 at 100 %", [](SettingsForm& f, const std::filesystem::path&) { f.margins[9] = "100"; }, 891,
         "Error: give in right margins."},
        {"margin 10 at 0", [](SettingsForm& f, const std::filesystem::path&) { f.margins[9] = "0"; }, 891,
         "Error: give in right margins."},
        {"margin 3 negative", [](SettingsForm& f, const std::filesystem::path&) { f.margins[2] = "-1"; }, 891,
         "Error: give in right margins."},
        {"margin 13 not a number", [](SettingsForm& f, const std::filesystem::path&) { f.margins[12] = "1,5"; }, 891,
         "Error: give in right margins."},
        {"line enlargement 2.5", [](SettingsForm& f, const std::filesystem::path&) { f.projectDefaults.lijnvergroting = "2.5"; },
         892, "Error: invalid line enlargement."},
        {"line enlargement empty", [](SettingsForm& f, const std::filesystem::path&) { f.projectDefaults.lijnvergroting = ""; },
         892, "Error: invalid line enlargement."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing lets every case require exactly one message of its own.
        scripted.host.messages.clear();
        SettingsForm form = settingsForm();
        form.projectDirectory = temp.path().string();
        c.change(form, temp.path());
        EXPECT_FALSE(acceptSettingsForm(form));
        ASSERT_EQ(scripted.host.messages.size(), 1u);
        expectMessage(scripted.host.messages[0], c.message, c.text);
        EXPECT_EQ(scripted.host.messages[0].icon, MsgIcon::Warning);
        // A refused form saves nothing and leaves margin 10 at its loaded default.
        EXPECT_FALSE(std::filesystem::exists(settingsFilePath()));
        EXPECT_EQ(margin(10), 0.25);
    }
    SettingsForm form = settingsForm();
    form.projectDirectory = temp.path().string();
    form.projectDefaults.lijnvergroting = "3";
    // 99.5 lies just under the 100 percent that the table refuses, so the form is accepted.
    form.margins[9] = "99.5";
    EXPECT_TRUE(acceptSettingsForm(form));
    EXPECT_EQ(settings().projectDefaults.lijnvergroting, "3");
}

TEST_F(SettingsTest, ProjectDirectoryLosesItsTrailingSeparatorAndBecomesCurrent)
{
    loadSettings();
    std::filesystem::create_directories(temp / "jobs");
    SettingsForm form = settingsForm();
    // The trailing separator is removed before the path is stored and written to the store.
    form.projectDirectory = (temp / "jobs").string() + "/";
    ASSERT_TRUE(acceptSettingsForm(form));
    EXPECT_EQ(settings().projectDirectory, temp / "jobs");
    // canonical() resolves any symbolic link in the temporary path, which current_path() also
    // returns resolved.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(temp / "jobs"));
    EXPECT_NE(readBytes(settingsFilePath()).find("projdir=" + (temp / "jobs").string() + "\n"), std::string::npos);
}

TEST_F(SettingsTest, SavingWritesTheListFilesEvenWhenNothingChanged)
{
    const auto blocks = copyOfShippedBlocks();
    writeStore("[Options]\nblockinstellingenfile=" + blocks.string() + "\n");
    loadSettings();
    ASSERT_TRUE(settings().blockSettingsValid);
    const std::string before = readBytes(blocks);
    // The list file is removed so that its reappearance proves saving writes it even when nothing
    // changed.
    std::filesystem::remove(blocks);
    EXPECT_TRUE(saveSettings());
    EXPECT_EQ(readBytes(blocks), before);
    EXPECT_NE(readBytes(settingsFilePath()).find("blockinstellingenfile=" + blocks.string() + "\n"), std::string::npos);
}

TEST_F(SettingsTest, TheShippedListsStayAsTheyAreAndTheUserGetsACopy)
{
    loadSettings();
    const std::string shipped = readBytes(programFolder() / "Meridan.bli");
    // The change is made in memory only; saving must leave the shipped file as it was and move
    // both list paths into the user's config folder.
    settings().blocks.entry(55).omschrijving = "Valve";
    EXPECT_TRUE(saveSettings());
    EXPECT_EQ(readBytes(programFolder() / "Meridan.bli"), shipped);
    EXPECT_EQ(settings().blockSettingsFile, userConfigFolder() / "Meridan.bli");
    EXPECT_EQ(settings().treeNamesFile, userConfigFolder() / "treenames.bmn");
    settings() = Settings{};
    loadSettings();
    EXPECT_EQ(settings().blocks.entry(55).omschrijving, "Valve");
    // The tree names were copied along with the blocks, so both survive the reload from the user
    // copies.
    EXPECT_EQ(settings().treeNames.name(12), "Quercus");
}

TEST_F(SettingsTest, ShortBlockFileLeavesTheListInvalidAndIsNotOverwritten)
{
    const auto blocks = temp / "short.bli";
    // This file holds too few lines for a full block list, so loading marks the list invalid and
    // leaves entries empty.
    const std::string shortText = "\"Lamp post\"\r\n\"\"\r\n\"\"\r\n\"L\"\r\n#TRUE#\r\n";
    writeBytes(blocks, shortText);
    writeStore("[Options]\nblockinstellingenfile=" + blocks.string() + "\nboomnamenfile=" + (temp / "none.bmn").string() + "\n");
    loadSettings();
    EXPECT_FALSE(settings().blockSettingsValid);
    EXPECT_FALSE(settings().treeNamesLoaded);
    EXPECT_EQ(settings().blocks.entry(50).omschrijving, "");
    // The block message comes first and the tree-name message second, in load order.
    ASSERT_EQ(scripted.host.messages.size(), 2u);
    EXPECT_EQ(scripted.host.messages[0].text, msgText(934));
    expectMessage(scripted.host.messages[1], 945, "Error at loading tree names");
    EXPECT_EQ(scripted.host.messages[1].icon, MsgIcon::Warning);
    // An invalid list is not written back, and a tree-name file that failed to load is not
    // created.
    saveSettings();
    EXPECT_EQ(readBytes(blocks), shortText);
    EXPECT_FALSE(std::filesystem::exists(temp / "none.bmn"));
}

TEST_F(SettingsTest, TreeNamesAreWindows1252OnDisk)
{
    const auto names = temp / "accents.bmn";
    // Each line is a number and a name, ending in CRLF, with single-byte accented letters.
    writeBytes(names, "1 \xC9rable\r\n2 Fr\xEAne\r\n");
    writeStore("[Options]\nboomnamenfile=" + names.string() + "\n");
    loadSettings();
    EXPECT_EQ(settings().treeNames.name(1), "\xC3\x89rable"); // UTF-8 inside
    EXPECT_EQ(settings().treeNames.name(2), "Fr\xC3\xAAne");
    ASSERT_TRUE(writeTreeNames());
    // Nineteen bytes are the two lines as given (10 + 9), so only their bytes are compared and
    // anything written after them is ignored.
    EXPECT_EQ(readBytes(names).substr(0, 19), "1 \xC9rable\r\n2 Fr\xEAne\r\n");
}

TEST_F(SettingsTest, SingleKeysAndRecentFilesKeepTheRestOfTheStore)
{
    writeStore("[Options]\nbackup=0\nsomethingelse=kept\n");
    EXPECT_TRUE(saveSetting(kSectionOptions, "tachyvoorkeur", "4"));
    EXPECT_TRUE(saveRecentFiles({"/a/one.mes", "/b/two.cal", "", ""}));
    EXPECT_EQ(getSetting(kSectionOptions, "tachyvoorkeur"), "4");
    // Section and key lookups ignore case.
    EXPECT_EQ(getSetting("options", "BACKUP"), "0");
    EXPECT_EQ(getSetting(kSectionOptions, "somethingelse"), "kept");
    EXPECT_EQ(getSetting(kSectionOptions, "missing", "dflt"), "dflt");
    const auto recent = loadRecentFiles();
    EXPECT_EQ(recent[0], "/a/one.mes");
    EXPECT_EQ(recent[1], "/b/two.cal");
    EXPECT_EQ(recent[2], "");
    const std::string store = readBytes(settingsFilePath());
    // The new key is appended at the end of its section, a blank line comes before the new
    // [Recent] section, and empty recent entries are still written as keys.
    EXPECT_EQ(store, "[Options]\nbackup=0\nsomethingelse=kept\ntachyvoorkeur=4\n\n[Recent]\nfile1=/a/one.mes\n"
                     "file2=/b/two.cal\nfile3=\nfile4=\n");
    // No temporary file is left beside the store.
    int files = 0;
    // Only the store itself may remain in its folder after the writes.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(settingsFilePath().parent_path()))
        ++files;
    EXPECT_EQ(files, 1);
}

} // namespace
} // namespace meridan::testing
