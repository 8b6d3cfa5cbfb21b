/*
 * Tests the settings command against a settings file that the command line and this test process
 * share. The fixture points XDG_CONFIG_HOME at a temporary folder, so each runCli child and the
 * in-process loadSettings and saveSettings use the same settings.ini under that folder. The tests
 * check the full listing and writes made by section and key or by English name. They also check
 * that a value changed on one side shows on the other, and that refused values exit 1 with a
 * message while malformed commands exit 2 with the usage line.
 */
#include "core/catalogue.h"
#include "core/paths.h"
#include "core/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace meridan::testing {
namespace {

// The command line and this process share a store of the test's own.
class CliSettingsTest : public ::testing::Test {
protected:
    // Runs after temp has been built, so temp's path can be used here; the language is fixed to
    // English because the expected messages below are the English texts.
    void SetUp() override
    {
        setLanguage(kEnglish);
        // The current XDG_CONFIG_HOME is kept, including whether it was set at all, so TearDown
        // can put back exactly what was there before.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        oldConfig_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
        // Clears the in-process settings so that values left over from an earlier test do not
        // reach this one.
        settings() = Settings{};
    }
    void TearDown() override
    {
        // An unset variable is unset again rather than set to an empty string, which could point
        // the config lookup somewhere else.
        if (oldConfig_)
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        settings() = Settings{};
    }

    // Declared before scripted and destroyed after TearDown, so the settings folder still exists
    // while the environment is being restored.
    TempDir temp;
    ScriptedHostScope scripted;

private:
    std::optional<std::string> oldConfig_;
};

// With no file written yet, every key shows its default value, and the file path is shown under
// the temporary config folder.
TEST_F(CliSettingsTest, ShowsThePathAndEveryKeyWithItsValue)
{
    const auto result = runCli("settings");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string head = "Settings file: " + (temp / "config" / "Meridan_demo" / "settings.ini").string() +
                             "\n[Options]\nprojdir=" + userProjectFolder().string() +
                             "\nblockinstellingenfile=" + (programFolder() / "Meridan.bli").string() +
                             "\nboomnamenfile=" + (programFolder() / "treenames.bmn").string() +
                             "\ntachyvoorkeur=0\nGPSvoorkeur=0\nbackup=1\nalfanumeriektc=0\nshapefiles=1\nmovefiles=1\n"
                             "decimillimeters=0\nconversielijst=\n1marge=0.1\n";
    // The start of the output is compared exactly; the later blocks are only searched for. This
    // pins the order [Options], then [standaard], then [Recent] without listing every key in
    // between.
    EXPECT_EQ(result.out.substr(0, head.size()), head);
    EXPECT_NE(result.out.find("\n10marge=0.25\n11marge=0.05\n12marge=0.5\n13marge=10\nadjdirection=0.3\nadjdistance=1\n"
                              "adjdistanceppm=1.5\nadjzenith=0.5\nadjcentring=1\nadjlevelling=1\n[standaard]\n"),
              std::string::npos);
    EXPECT_NE(result.out.find("\nlijnvergroting=0\n[Recent]\nfile1=\nfile2=\nfile3=\nfile4=\n"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

TEST_F(CliSettingsTest, EditorAndCommandLineShareTheStore)
{
    auto result = runCli("settings set Options 3marge 0.4");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "[Options] 3marge=0.4\n");
    // Section and key are matched regardless of case, yet the echo at 116 shows the stored
    // spelling, here Options and 3marge.
    result = runCli("settings set options 10MARGE 0.0025");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Reads the file the child process wrote. margin(10) then returns 0.0025, showing the value
    // round-trips without being rounded.
    loadSettings();
    EXPECT_EQ(margin(3), 0.4);
    EXPECT_EQ(margin(10), 0.0025);

    settings().projectDefaults.namen = "J. de Vries";
    settings().backup = false;
    // Writes this process's settings, which still hold 3marge 0.4 from loadSettings. The CLI
    // listing must therefore show both the new values and the one it set itself.
    ASSERT_TRUE(saveSettings());
    result = runCli("settings");
    EXPECT_NE(result.out.find("\nbackup=0\n"), std::string::npos);
    EXPECT_NE(result.out.find("\n3marge=0.4\n"), std::string::npos);
    EXPECT_NE(result.out.find("\nnamen=J. de Vries\n"), std::string::npos);
}

// A user who does not know the stored keys uses their English names; the list shows both.
TEST_F(CliSettingsTest, EnglishNamesSetAndListTheStoredKeys)
{
    // An English name is mapped to its stored section and key, which the echo reports, and
    // matching ignores case as Margin-3 shows.
    auto result = runCli("settings set line-enlargement 12");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "[standaard] lijnvergroting=12\n");
    result = runCli("settings set Margin-3 0.4");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "[Options] 3marge=0.4\n");

    // Each entry reads "name = value   [section] key", and some have a description on the next
    // line indented by four spaces.
    result = runCli("settings list");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\nline-enlargement = 12   [standaard] lijnvergroting\n"
                              "    default line enlargement of a new job, mm/km\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\nmargin-3 = 0.4   [Options] 3marge\n    tolerance: Deviation staffs fore / back, m\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\nmargin-10 = 0.25   [Options] 10marge\n"), std::string::npos);
    EXPECT_NE(result.out.find("\nbackup = 1   [Options] backup\n"), std::string::npos);
    EXPECT_NE(result.out.find("\nsigma-direction = 0.3   [Options] adjdirection\n"
                              "    network adjustment: a-priori standard deviation of a direction, mgon\n"),
              std::string::npos)
        << result.out;
}

TEST_F(CliSettingsTest, RefusesWhatTheDialogRefuses)
{
    std::filesystem::create_directories(temp / "jobs");
    struct Case {
        std::string arguments;
        int exitCode;
        std::string err;
    };
    const std::string kUsage = "usage: meridan-cli settings [list | set NAME VALUE | set SECTION KEY VALUE]\n";
    // Values the settings dialog would refuse exit 1 with that dialog's message. An unknown key,
    // an unknown name or missing words are usage errors, which exit 2 and end with kUsage.
    const Case cases[] = {
        {"settings set Options 10marge 1", 1, "Error: give in right margins.\n"},
        {"settings set Options 10marge 0", 1, "Error: give in right margins.\n"},
        {"settings set Options 3marge -1", 1, "Error: give in right margins.\n"},
        {"settings set Options 5marge abc", 1, "Error: give in right margins.\n"},
        {"settings set standaard lijnvergroting 2.5", 1, "Error: invalid line enlargement.\n"},
        {"settings set Options projdir '" + (temp / "nope").string() + "'", 1, "Error: invalid project directory\n"},
        {"settings set Options backup yes", 1, "A flag is 1 (on) or 0 (off).\n"},
        {"settings set Options tachyvoorkeur -2", 1, "The import format is a whole number of 0 or more.\n"},
        {"settings set Options colour red", 2,
         "meridan-cli: no key \"colour\" in section \"Options\"\n" + kUsage},
        {"settings set colour red", 2, "meridan-cli: no setting named \"colour\"; see meridan-cli settings list\n" + kUsage},
        {"settings set Options", 2, "meridan-cli: set needs a name and a value, or a section, a key and a value\n" + kUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto result = runCli(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.err, said(c.err));
        EXPECT_EQ(result.out, "");
    }
    // None of the refused commands wrote anything, not even an empty settings file.
    EXPECT_FALSE(std::filesystem::exists(settingsFilePath()));

    const auto accepted = runCli("settings set standaard lijnvergroting 3");
    EXPECT_EQ(accepted.exitCode, 0);
    // A trailing slash is dropped when the folder is stored, so the value read back at 195 is the
    // bare path of jobs.
    const auto directory = runCli("settings set Options projdir '" + (temp / "jobs").string() + "/'");
    EXPECT_EQ(directory.exitCode, 0) << directory.err;
    EXPECT_EQ(getSetting(kSectionOptions, "projdir"), (temp / "jobs").string());
    EXPECT_EQ(getSetting(kSectionDefaults, "lijnvergroting"), "3");
}

} // namespace
} // namespace meridan::testing
