/*
 * Tests the program log: its place in the user state folder, and how startLog empties and locks
 * it. It covers the numbered fallback name when another process holds the lock, and the
 * size-limited command-line log with one older copy. It also covers failures reported through the
 * scripted host, the system-facts text, saveLog's encoding and the report header. Before each test
 * the fixture points the log into a temporary folder, and afterwards back to the user state
 * folder, with English texts and a scripted host that collects messages instead of showing them.
 */
#include "core/catalogue.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/version.h"
#include "tests/support/cataloguetexts.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

class ProgramLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        setLogFile(dir / "state" / "meridan.log");
    }
    // Pointing back at the user-folder log keeps later tests from writing into the removed
    // temporary folder.
    void TearDown() override { setLogFile(userStateFolder() / "meridan.log"); }
    TempDir dir;
    ScriptedHostScope scripted;
};

TEST_F(ProgramLogTest, LogsInTheUserStateFolder)
{
    // The path is built from XDG_STATE_HOME, so this test needs that variable set in its
    // environment.
    setLogFile(userStateFolder() / "meridan.log");
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    ASSERT_NE(stateHome, nullptr);
    EXPECT_EQ(logFile(), std::filesystem::path(stateHome) / "Meridan_demo" / "meridan.log");
}

TEST_F(ProgramLogTest, AMultiLineEntryIsOneEntryWithCrLfInside)
{
    ASSERT_TRUE(startLog());
    // logLine ends each entry with CRLF and leaves CRLFs inside it as they are; an empty entry is
    // a bare CRLF.
    logLine("Meridan 0.1.0\r\n7-3-2025 14:05:09");
    logLine("");
    logLine("Editor show.");
    EXPECT_EQ(readBytes(logFile()), "Meridan 0.1.0\r\n7-3-2025 14:05:09\r\n\r\nEditor show.\r\n");
    EXPECT_TRUE(scripted.host.messages.empty());
}

TEST_F(ProgramLogTest, ARestartEmptiesTheLog)
{
    ASSERT_TRUE(startLog());
    logLine("first run");
    // A second start truncates what the first run wrote.
    ASSERT_TRUE(startLog());
    EXPECT_EQ(readBytes(logFile()), "");
    logLine("second run");
    EXPECT_EQ(readBytes(logFile()), "second run\r\n");
}

TEST_F(ProgramLogTest, ARunningEditorsLogIsNeverEmptiedByAnotherStart)
{
    // Another running editor holds meridan.log (as startLog holds it: a lock on the open file).
    const auto first = dir / "state" / "meridan.log";
    ASSERT_TRUE(startLog());
    logLine("the first editor's entry");
    // This opens a second descriptor on the same file. Once releaseLog drops this process's lock,
    // flock on the descriptor succeeds and it holds the file as the other editor.
    const int other = ::open(first.c_str(), O_WRONLY | O_CLOEXEC);
    releaseLog();
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    setLogFile(first);
    // With meridan.log locked, startLog moves to the next numbered name and leaves the locked
    // file's content alone.
    ASSERT_TRUE(startLog());
    EXPECT_EQ(logFile(), dir / "state" / "meridan-2.log");
    logLine("the second editor's entry");
    EXPECT_EQ(readBytes(first), "the first editor's entry\r\n");
    EXPECT_EQ(readBytes(logFile()), "the second editor's entry\r\n");

    // Once the first editor has ended, the next start takes and empties meridan.log again.
    ::close(other);
    // Closing the descriptor dropped its lock, so meridan.log is free again.
    setLogFile(first);
    ASSERT_TRUE(startLog());
    EXPECT_EQ(logFile(), first);
    EXPECT_EQ(readBytes(first), "");
    // The test ends holding no lock on the file.
    releaseLog();
}

TEST_F(ProgramLogTest, TheCommandLineLogIsBeganAfreshPastItsLimit)
{
    const auto log = userStateFolder() / "meridan-cli.log";
    const auto older = userStateFolder() / "meridan-cli.log.1";
    std::filesystem::create_directories(log.parent_path());
    writeBytes(older, "the oldest runs\r\n");
    writeBytes(log, "run 1\r\n");
    // The limit is 8 bytes and "run 1\r\n" is 7, below it, so this start appends.
    startCommandLog(8);
    EXPECT_EQ(logFile(), log);
    logLine("run 2"); // below the limit: appended
    EXPECT_EQ(readBytes(log), "run 1\r\nrun 2\r\n");
    // The log is now 14 bytes, past the limit. This start moves it to ".1", replacing the older
    // copy, and begins an empty log.
    startCommandLog(8);
    logLine("run 3");
    EXPECT_EQ(readBytes(log), "run 3\r\n");
    EXPECT_EQ(readBytes(older), "run 1\r\nrun 2\r\n");
    // These files are in the real user state folder, not the fixture's temporary one, so the test
    // removes them itself.
    std::filesystem::remove(log);
    std::filesystem::remove(older);
}

TEST_F(ProgramLogTest, AFailedLogWriteShowsTheOpenFailureAndGoesOn)
{
    ASSERT_CATALOGUE_TEXTS(708);
    // The folder makes the file impossible to open, so startLog fails.
    std::filesystem::create_directories(dir / "state" / "meridan.log"); // a folder where the file should be
    EXPECT_FALSE(startLog());
    logLine("lost");
    // logLine after the failed start still reports rather than stopping: two messages in all, the
    // second naming the log path.
    ASSERT_EQ(scripted.host.messages.size(), 2u);
    EXPECT_EQ(scripted.host.messages[1].text.rfind("Error in writing to " + logFile().string() + "\r\n", 0), 0u);
}

TEST_F(ProgramLogTest, SystemFactsInSixLines)
{
    SystemFacts facts;
    facts.versionKnown = true;
    facts.osName = "Debian GNU/Linux 12 (bookworm)";
    facts.major = 6;
    facts.minor = 1;
    facts.build = "0-18-amd64";
    facts.cpu = "Intel(R) Xeon(R) CPU @ 2.20GHz";
    // Memory sizes are given in bytes and printed in K with thousands separators. 25165824 × 1024
    // bytes shows as "25,165,824K", and 0 shows as "0K".
    facts.totalPhysical = 25165824ull * 1024;
    facts.availablePhysical = 999ull * 1024;
    facts.totalVirtual = 1000ull * 1024;
    facts.availableVirtual = 0;
    EXPECT_EQ(systemInfoText(facts),
              "Debian GNU/Linux 12 (bookworm) 6.1 (Build 0-18-amd64)\r\n"
              "CPU: Intel(R) Xeon(R) CPU @ 2.20GHz\r\n"
              "Total Physical Memory: 25,165,824K\r\n"
              "Available Physical Memory: 999K\r\n"
              "Total Virtual Memory: 1,000K\r\n"
              "Available Virtual Memory: 0K");
    // Without version facts, the whole text is one fixed line.
    facts.versionKnown = false;
    EXPECT_EQ(systemInfoText(facts), "Error Getting Version Information");
}

TEST_F(ProgramLogTest, ThisMachinesFactsAreOneEntry)
{
    ASSERT_TRUE(startLog());
    logSystemInfo();
    const std::string log = readBytes(logFile());
    // The real machine's values vary, so only the shape of the six lines is matched, including the
    // CRLF that logLine adds at the end.
    const std::string layout("[^\r\n]+ [0-9]+\\.[0-9]+ \\(Build [^\r\n]*\\)\r\n"
                            "CPU: [^\r\n]+\r\n"
                            "Total Physical Memory: [0-9]{1,3}(,[0-9]{3})*K\r\n"
                            "Available Physical Memory: [0-9]{1,3}(,[0-9]{3})*K\r\n"
                            "Total Virtual Memory: [0-9]{1,3}(,[0-9]{3})*K\r\n"
                            "Available Virtual Memory: [0-9]{1,3}(,[0-9]{3})*K\r\n");
    EXPECT_THAT(log, ::testing::MatchesRegex(layout));
}

TEST_F(ProgramLogTest, SaveLogWritesTheTextAndALineEnd)
{
    const auto path = dir / "job.callog";
    writeBytes(path, "an older and longer report\r\n");
    // The longer old content is replaced whole, with no tail left over, and one CRLF is added.
    EXPECT_TRUE(saveLog("Report\r\nline 2", path));
    EXPECT_EQ(readBytes(path), "Report\r\nline 2\r\n");
    EXPECT_TRUE(scripted.host.messages.empty());

    // A missing folder is not created; the save fails with one message.
    EXPECT_FALSE(saveLog("x", dir / "missing" / "job.callog"));
    EXPECT_EQ(scripted.host.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(ProgramLogTest, ReportsAreWindows1252AndTheLogIsUtf8)
{
    // Reports name paths and point ids from any source: what Windows-1252 cannot hold
    // becomes "?", the rest is written as single bytes like every other file.
    const auto path = dir / "job.meslog";
    EXPECT_TRUE(saveLog("H\u00f6he 3\u00b0 \u0416 \xff.", path));
    // "ö" and "°" have Windows-1252 bytes. "Ж" has none, and the lone byte 0xFF is not valid
    // UTF-8, so each becomes "?".
    EXPECT_EQ(readBytes(path), "H\xf6he 3\xb0 ? ?.\r\n");

    // The program's own log is read on this machine: every character as it is, in UTF-8.
    logLine("Mesure \u00e9t\u00e9 \u0416");
    EXPECT_NE(readBytes(logFile()).find("Mesure \xc3\xa9t\xc3\xa9 \xd0\x96\r\n"), std::string::npos);
}

TEST_F(ProgramLogTest, ReportHeader)
{
    ASSERT_CATALOGUE_TEXTS(751, 752);
    const std::string header = reportHeader("Report of conversion to Calculation of /data/job.mes");
    std::string version;
    // Dots in the version are escaped so the regex matches them literally.
    for (const char c : std::string_view(programVersion()))
        version += c == '.' ? std::string("\\.") : std::string(1, c);
    // The header is the title, a date and time line, the program and version line, and an empty
    // line.
    EXPECT_THAT(header, ::testing::MatchesRegex("Report of conversion to Calculation of /data/job\\.mes\r\n"
                                                "Date: [0-9]{1,2} [a-z]+ [0-9]{4}, time: [0-9]{2}:[0-9]{2}:[0-9]{2}\r\n"
                                                "Meridan " + version + "\r\n\r\n"));
}

} // namespace
} // namespace meridan::testing
