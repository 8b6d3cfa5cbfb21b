/*
 * Tests path helpers in three groups. sideFilePath derives a companion file from a job file, and
 * hasExtension matches only the last extension, ignoring case. userProjectFolder picks the project
 * folder from the desktop's documents setting. Each userProjectFolder case builds its own account
 * in a scratch HOME and XDG_CONFIG_HOME, so no real user setting is read.
 */
#include "core/paths.h"

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

TEST(SideFilePath, ReplacesOnlyTheExtensionWhateverItsCase)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // The old extension matches in any case and only at the end of the file name. "road.cal.cal"
    // loses just its last ".cal". "road.cpt" does not match, so ".pro" is added after ".cpt".
    const Case cases[] = {
        {"/jobs/road.cal", "/jobs/road.pro"},
        {"/jobs/JOB.CAL", "/jobs/JOB.pro"},          // never the calculation itself
        {"/jobs.cal/road.Cal", "/jobs.cal/road.pro"}, // a folder name is left alone
        {"/jobs/road.cal.cal", "/jobs/road.cal.pro"},
        {"/jobs/road.cpt", "/jobs/road.cpt.pro"},    // another extension: appended
        {"/jobs/road", "/jobs/road.pro"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sideFilePath(c.path, ".cal", ".pro"), std::filesystem::path(c.expected)) << c.path;
    // A replacement that is a suffix rather than an extension.
    EXPECT_EQ(sideFilePath("/jobs/JOB.CAL", ".cal", "_3D.dxf"), std::filesystem::path("/jobs/JOB_3D.dxf"));
    // The replacement is taken literally: ".DXF" matches ".dxf", and "_attr.csv" takes its place.
    EXPECT_EQ(sideFilePath("/jobs/plan.DXF", ".dxf", "_attr.csv"), std::filesystem::path("/jobs/plan_attr.csv"));
    // "b.calx" fails because ".cal" must be the whole extension. "a.cal/b" fails because a
    // folder's extension does not count.
    EXPECT_TRUE(hasExtension("a/B.CAL", ".cal"));
    EXPECT_FALSE(hasExtension("a/b.calx", ".cal"));
    EXPECT_FALSE(hasExtension("a.cal/b", ".cal"));
}

// A fresh account: HOME and XDG_CONFIG_HOME in a scratch folder, with or without the
// desktop's user-dirs.dirs and a Documents folder.
TEST(UserProjectFolder, TheDocumentsFolderOfTheDesktopOrTheHomeFolder)
{
    struct Case {
        const char* name;
        const char* userDirs;     // contents of user-dirs.dirs; nullptr: no such file
        const char* makeFolder;   // folder below HOME to create; nullptr: none
        const char* expected;     // below HOME
    };
    // The project folder is "Meridan" inside the documents folder, or inside HOME itself. HOME is
    // used when no documents folder exists, when the setting points at HOME, or when it names a
    // folder that is missing. In that last case ~/Documents is used if it exists.
    const Case cases[] = {
        {"no desktop folders", nullptr, nullptr, "Meridan"},
        {"plain ~/Documents", nullptr, "Documents", "Documents/Meridan"},
        {"translated documents folder", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Bureaublad\"\n"
                                        "XDG_DOCUMENTS_DIR=\"$HOME/Documenten\"\n",
         "Documenten", "Documenten/Meridan"},
        {"documents switched off (points at home)", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", nullptr, "Meridan"},
        {"named but missing folder", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n", nullptr, "Meridan"},
        {"named but missing, ~/Documents exists", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n", "Documents",
         "Documents/Meridan"},
    };
    for (const Case& c : cases) {
        // These objects are built inside the loop, so each case gets an empty home and its own
        // variable values.
        testing::TempDir home;
        testing::ScopedEnv homeVariable("HOME", home.path().string());
        testing::ScopedEnv configVariable("XDG_CONFIG_HOME", (home / ".config").string());
        // The settings file goes under XDG_CONFIG_HOME, so HOME/.config is created first.
        if (c.userDirs) {
            std::filesystem::create_directories(home / ".config");
            testing::writeBytes(home / ".config/user-dirs.dirs", c.userDirs);
        }
        if (c.makeFolder)
            std::filesystem::create_directories(home / c.makeFolder);
        EXPECT_EQ(userProjectFolder(), home / c.expected) << c.name;
    }
}

TEST(UserProjectFolder, AnAbsoluteDocumentsFolderElsewhere)
{
    testing::TempDir home;
    testing::TempDir elsewhere;
    testing::ScopedEnv homeVariable("HOME", home.path().string());
    testing::ScopedEnv configVariable("XDG_CONFIG_HOME", (home / "cfg").string());
    std::filesystem::create_directories(home / "cfg");
    // The documents entry holds an absolute path outside HOME rather than a "$HOME/..." one.
    testing::writeBytes(home / "cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + elsewhere.path().string() + "\"\n");
    EXPECT_EQ(userProjectFolder(), elsewhere / "Meridan");
}

} // namespace
} // namespace meridan
