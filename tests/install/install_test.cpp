// The build installed as a package installs it (cmake --install, prefix /usr, into a scratch
// DESTDIR), and the installed programs used from another folder on a fresh account.

#include "core/version.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace meridan::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kPackagingDir = MERIDAN_PACKAGING_DIR;

bool commandAvailable(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command with its output in `log`; true on exit code 0.
bool runLogged(const std::string& command, const fs::path& log)
{
    return std::system((command + " >'" + log.string() + "' 2>&1").c_str()) == 0;
}

// A fresh account: its own home, no settings, no log, no documents folder.
struct FreshAccount {
    explicit FreshAccount(const fs::path& home)
        : home_("HOME", home.string()), config_("XDG_CONFIG_HOME", (home / ".config").string()),
          state_("XDG_STATE_HOME", (home / ".local" / "state").string())
    {
        fs::create_directories(home);
    }
    ScopedEnv home_, config_, state_;
};

class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

TEST(InstalledProgram, RunsFromAnotherFolderOnTheDataInstalledBesideIt)
{
    TempDir scratch;
    const fs::path log = scratch / "install.log";
    ASSERT_TRUE(runLogged("DESTDIR='" + (scratch / "root").string() + "' '" MERIDAN_CMAKE_COMMAND "' --install '" +
                              std::string(MERIDAN_BUILD_DIR) + "' --prefix /usr",
                          log))
        << readBytes(log);
    const fs::path usr = fs::weakly_canonical(scratch / "root" / "usr");
    const fs::path share = usr / "share" / "meridan";

    // Everything of data/ ships as it is, but the catalogue, which the programs hold compiled in.
    for (const auto& entry : fs::recursive_directory_iterator(dataDir())) {
        const fs::path relative = fs::relative(entry.path(), dataDir());
        if (*relative.begin() == "catalogue" || !entry.is_regular_file())
            continue;
        ASSERT_TRUE(fs::is_regular_file(share / relative)) << relative;
        EXPECT_EQ(readBytes(share / relative), readBytes(entry.path())) << relative;
    }
    for (const char* needed : {"Meridan.bli", "treenames.bmn", "dxf1.dat", "dxf4.dat", "help/index.html"})
        EXPECT_TRUE(fs::is_regular_file(share / needed)) << needed;
    EXPECT_FALSE(fs::exists(share / "catalogue"));
    // The help pages' pictures and links within the help are there.
    const std::regex reference(R"re((?:src|href)="([^":#]+)(?:#[^"]*)?")re");
    for (const auto& page : fs::directory_iterator(share / "help")) {
        if (page.path().extension() != ".html")
            continue;
        const std::string html = readBytes(page.path());
        for (auto it = std::sregex_iterator(html.begin(), html.end(), reference); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(fs::is_regular_file(share / "help" / (*it)[1].str()))
                << page.path().filename() << " refers to " << (*it)[1].str();
    }

    std::map<fs::path, fs::path> desktopFiles; // installed -> source
    if (MERIDAN_EDITOR_BUILT) {
        desktopFiles = {
            {"share/applications/meridan.desktop", "meridan.desktop"},
            {"share/mime/packages/meridan.xml", "meridan-mime.xml"},
            {"share/icons/hicolor/scalable/apps/meridan.svg", "icons/meridan.svg"},
            {"share/icons/hicolor/16x16/apps/meridan.png", "icons/meridan-16.png"},
            {"share/icons/hicolor/256x256/apps/meridan.png", "icons/meridan-256.png"},
        };
    }
    for (const auto& [installed, source] : desktopFiles) {
        ASSERT_TRUE(fs::is_regular_file(usr / installed)) << installed;
        EXPECT_EQ(readBytes(usr / installed), readBytes(kPackagingDir / source)) << installed;
    }
    // The package's documents, where Debian's policy wants them: the copyright as it stands in
    // packaging/, the changelog compressed with gzip -9n (no file name, no time stamp, the
    // header's mark of the best compression) and naming this version with its Debian revision.
    const fs::path doc = usr / "share" / "doc" / "meridan";
    EXPECT_EQ(readBytes(doc / "copyright"), readBytes(kPackagingDir / "copyright"));
    const std::string gzipped = readBytes(doc / "changelog.Debian.gz");
    ASSERT_GT(gzipped.size(), 10u);
    EXPECT_EQ(gzipped.substr(0, 3), std::string("\x1f\x8b\x08"));
    EXPECT_EQ(gzipped[3], '\0') << "no file name nor other header fields";
    EXPECT_EQ(gzipped.substr(4, 4), std::string(4, '\0')) << "no time stamp";
    EXPECT_EQ(gzipped[8], '\x02') << "best compression";
    const auto changelog = runProgram("gzip", "-dc '" + (doc / "changelog.Debian.gz").string() + "'");
    ASSERT_EQ(changelog.exitCode, 0) << changelog.err;
    EXPECT_EQ(changelog.out.substr(0, changelog.out.find('\n')),
              "meridan (" + std::string(programVersion()) + "-1) unstable; urgency=medium");

    std::set<std::string> programs{"meridan-cli"};
    if (MERIDAN_EDITOR_BUILT)
        programs.insert("meridan");
    for (const auto& program : programs) {
        const auto permissions = fs::status(usr / "bin" / program).permissions();
        EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none) << program;
        // Its manual page, compressed as the changelog is.
        const fs::path page = usr / "share" / "man" / "man1" / (program + ".1.gz");
        const auto unpacked = runProgram("gzip", "-dc '" + page.string() + "'");
        EXPECT_EQ(unpacked.exitCode, 0) << program << ": " << unpacked.err;
        const fs::path built = program == "meridan-cli" ? fs::path(MERIDAN_BUILD_DIR) / "packaging" / "man" / "meridan-cli.1"
                                                        : kPackagingDir / (program + ".1");
        EXPECT_EQ(unpacked.out, readBytes(built)) << program;
    }

    // Used from a job folder elsewhere by a new user: the data comes from share/meridan.
    FreshAccount account(scratch / "home");
    fs::create_directories(scratch / "job");
    fs::copy_file(fixturesDir() / "reduction" / "job.mes", scratch / "job" / "job.mes");
    CurrentFolder inJob(scratch / "job");
    const fs::path installedCli = usr / "bin" / "meridan-cli";

    const auto version = runProgram(installedCli, "--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("Meridan ", 0), 0u) << version.out;

    const auto shown = runProgram(installedCli, "settings");
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    for (const std::string& line : {"blockinstellingenfile=" + (share / "Meridan.bli").string(),
                                   "boomnamenfile=" + (share / "treenames.bmn").string(),
                                   "projdir=" + (scratch / "home" / "Meridan").string()})
        EXPECT_NE(shown.out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << shown.out;

    // A block file or tree-name file that cannot be found is said on stderr.
    const auto converted = runProgram(installedCli, "convert job.mes");
    EXPECT_EQ(converted.exitCode, 0);
    EXPECT_EQ(converted.err, "");
    EXPECT_EQ(converted.out,
              (scratch / "job" / "job.callog").string() + "\n" + (scratch / "job" / "job.cal").string() + "\n");

    // The same calculation as the program of the build tree writes, but for the time of
    // writing in its first line.
    auto installedLines = fileLines(scratch / "job" / "job.cal");
    const auto builtRun = runCli("convert job.mes");
    ASSERT_EQ(builtRun.exitCode, 0) << builtRun.err;
    auto builtLines = fileLines(scratch / "job" / "job.cal");
    ASSERT_GT(installedLines.size(), 2u);
    EXPECT_EQ(installedLines.back(), "; eof");
    installedLines.erase(installedLines.begin());
    builtLines.erase(builtLines.begin());
    EXPECT_EQ(installedLines, builtLines);

    // The command line works on the files it is given: it makes no project folder of its own
    // (the editor does, with the example job, at its first start).
    EXPECT_FALSE(fs::exists(scratch / "home" / "Meridan"));
}

// What follows `key` on the first line of `text` that starts with it.
std::string valueOf(const std::string& text, const std::string& key)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    return {};
}

// The command line's manual page names every command that its help lists.
TEST(ManualPages, TheCommandLinePageNamesEveryCommand)
{
    const auto help = runCli("help");
    ASSERT_EQ(help.exitCode, 0) << help.err;
    const std::string page = readBytes(kPackagingDir / "meridan-cli.1");
    std::istringstream lines(help.out.substr(help.out.find("commands:")));
    std::set<std::string> commands;
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 2 && line.rfind("  ", 0) == 0 && line[2] >= 'a' && line[2] <= 'z')
            commands.insert(line.substr(2, line.find(' ', 2) - 2));
    ASSERT_GT(commands.size(), 10u);
    for (const std::string& command : commands)
        EXPECT_NE(page.find("\n.B " + command + "\n"), std::string::npos) << command;
}

// The installed page's command reference is the usage that --help prints, command by command.
TEST(ManualPages, TheCommandReferenceIsTheProgramsOwnUsage)
{
    const std::string page = readBytes(fs::path(MERIDAN_BUILD_DIR) / "packaging" / "man" / "meridan-cli.1");
    ASSERT_NE(page.find(".SH COMMAND REFERENCE\n"), std::string::npos);
    EXPECT_LT(page.find(".SH COMMAND REFERENCE\n"), page.find(".SH EXIT STATUS\n"));
    for (const std::string command : {"convert", "traverse", "settings", "coords transform"}) {
        SCOPED_TRACE(command);
        const auto help = runCli(command == "coords transform" ? "coords transform --help" : command + " --help");
        ASSERT_EQ(help.exitCode, 0);
        const std::string prefix = "usage: meridan-cli " + command + " ";
        const std::string usage = help.out.substr(prefix.size(), help.out.find('\n') - prefix.size());
        std::string troff;
        for (char c : usage)
            troff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(".SS \"" + command + "\"\n.B meridan\\-cli " + command + "\n" + troff + "\n"),
                  std::string::npos)
            << troff;
    }
}

#ifdef MERIDAN_EDITOR_PATH
// As every desktop program does, the editor answers --version and --help on the terminal and
// exits, without a display and without opening a window.
TEST(EditorStart, AnswersVersionAndHelpOnTheTerminalWithoutADisplay)
{
    ScopedEnv noDisplay("DISPLAY", ""), noWayland("WAYLAND_DISPLAY", ""), noPlatform("QT_QPA_PLATFORM", "");
    const auto version = runProgram(MERIDAN_EDITOR_PATH, "--version");
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, std::string("Meridan ") + programVersion() + "\n");
    const auto help = runProgram(MERIDAN_EDITOR_PATH, "--help");
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_EQ(help.out.rfind("usage: meridan [FILE]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("  --version  the version\n"), std::string::npos) << help.out;
}
#endif

TEST(DesktopIntegration, EntryIsValidAndOpensTheFileTypesItDeclares)
{
    const fs::path entry = kPackagingDir / "meridan.desktop";
    const std::string desktop = readBytes(entry);
    EXPECT_EQ(valueOf(desktop, "Exec="), "meridan %f");
    EXPECT_EQ(valueOf(desktop, "Icon="), "meridan");

    if (!commandAvailable("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    TempDir scratch;
    const bool valid = runLogged("desktop-file-validate '" + entry.string() + "'", scratch / "validate.log");
    EXPECT_TRUE(valid);
    EXPECT_EQ(readBytes(scratch / "validate.log"), ""); // no hints or warnings either

    if (!commandAvailable("update-mime-database"))
        GTEST_SKIP() << "update-mime-database (shared-mime-info) is not installed";
    // The MIME database built from the package's file, as the package's trigger builds it.
    TempDir mime;
    fs::create_directories(mime / "packages");
    fs::copy_file(kPackagingDir / "meridan-mime.xml", mime / "packages" / "meridan.xml");
    ASSERT_TRUE(runLogged("update-mime-database '" + mime.path().string() + "'", mime / "update.log"))
        << readBytes(mime / "update.log");
    std::set<std::string> globs;
    std::istringstream lines(readBytes(mime / "globs2"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() != '#')
            globs.insert(line);
    const std::set<std::string> expected{"50:application/x-meridan-measurement:*.mes",
                                         "50:application/x-meridan-calculation:*.cal",
                                         "50:application/x-meridan-coordinates:*.coo"};
    EXPECT_EQ(globs, expected);
    EXPECT_EQ(valueOf(desktop, "MimeType="),
              "application/x-meridan-measurement;application/x-meridan-calculation;application/x-meridan-coordinates;");
}

} // namespace
} // namespace meridan::testing
