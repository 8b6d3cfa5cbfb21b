/*
 * Drives the check-codes command over calculation files built record by record, and compares its
 * exit code and both output streams. For each test the fixture points XDG_CONFIG_HOME at a config
 * folder inside its temporary directory, and afterwards restores or removes it, so a setting one
 * test stores through the command line cannot reach another test. writeCalculation turns Row
 * values into records, and lineOf reads the file back to learn the line number the reader gives a
 * record, which the expected messages then quote.
 */
#include "core/catalogue.h"
#include "core/recordfiles.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

// The fields fill the record's puntnr, tc and rc as they stand; enabled defaults to true, so only
// a row that says false is written switched off.
struct Row {
    int puntnr;
    const char* tc;
    int rc;
    bool enabled = true;
};

// The command line runs with a settings store of the test's own (the shipped block list,
// alphanumeric object codes off unless a test sets them).
class CliCheckCodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        // setenv below may invalidate getenv's pointer, so the old value is copied into a string
        // first; nullopt records that the variable was unset, so TearDown unsets it again rather
        // than setting it empty.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        oldConfig_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
    }
    // Runs after every test, even a failed one, so the variable is always put back as SetUp found
    // it.
    void TearDown() override
    {
        if (oldConfig_)
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    // A total-station calculation file of the rows; returns its path.
    std::filesystem::path writeCalculation(const std::vector<Row>& rows)
    {
        // Every record gets lc "1" and verwijsnr "0"; only the fields a Row carries differ between
        // tests.
        std::vector<CCal> records;
        for (const auto& row : rows) {
            CCal record;
            record.puntnr = row.puntnr;
            record.tc = row.tc;
            record.lc = "1";
            record.rc = row.rc;
            record.verwijsnr = "0";
            record.enabled = row.enabled;
            records.push_back(record);
        }
        // Every call writes to the same name, so a second call in one test replaces the first
        // file; the space in the name is why each command passes it through quoted().
        const auto path = temp / "job 1.cal";
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; a failed write still lets the test go on and fail on the command's result.
        EXPECT_TRUE(writeCalRecords(path, records, CProjectSettings{}));
        return path;
    }

    // The file line of the record with point number `puntnr`, as the reader numbers it.
    int lineOf(const std::filesystem::path& path, int puntnr)
    {
        // Reads the file back with default project settings, so the expected messages follow
        // wherever the writer puts the records after its header lines, with no hard-coded line
        // count.
        CProjectSettings project;
        const auto file = readCalRecords(path, project);
        for (const auto& record : file.records)
            if (record.puntnr == puntnr)
                return record.linenr;
        ADD_FAILURE() << "no point " << puntnr;
        return 0;
    }

    // Single quotes keep a path with spaces as one argument on the command string runCli receives.
    static std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

    TempDir temp;
    ScriptedHostScope scripted;

private:
    std::optional<std::string> oldConfig_;
};

TEST_F(CliCheckCodes, ACorrectCalculationIsOk)
{
    // An OK result with record 7 present shows that a disabled record with the same codes as
    // record 1 is left out of the check.
    const auto path = writeCalculation({{1000, "0", 35},
                                        {2000, "0", 45},
                                        {1, ".1", 51},
                                        {2, "11", 55},
                                        {3, "21", 85},
                                        {4, "01", 75},
                                        {5, "52", 82}, // block 52 is marked for profiles
                                        {6, "0", 82},
                                        {7, ".1", 51, false}}); // switched off: not checked
    const auto result = runCli("check-codes " + quoted(path));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "OK\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(CliCheckCodes, PrintsTheLineAndTheWarningOfALineCodeFailure)
{
    // Points 1 and 3 both carry .1; the failure is reported on point 3's line and names point 2 as
    // the conflicting number.
    const auto path = writeCalculation({{1000, "0", 35}, {1, ".1", 51}, {2, "11", 51}, {3, ".1", 51}, {4, "01", 35}});
    const auto result = runCli("check-codes " + quoted(path));
    EXPECT_EQ(result.exitCode, 1);
    // The whole diagnostic goes to standard error through said(), like every user-facing message,
    // and standard output stays empty.
    EXPECT_EQ(result.err, said("line " + std::to_string(lineOf(path, 3)) +
                              ":\nInvalid object code at number 3.\nArc not completed.\nConflicting with number 2.\n"));
    EXPECT_EQ(result.out, "");
}

TEST_F(CliCheckCodes, CodeCombinationsAreCheckedAfterTheLineCodes)
{
    // Exactly one message is expected, the one for point 2, so the command stops at the first
    // failing record rather than listing every one.
    const auto path = writeCalculation({{1000, "0", 35}, {1, ".1", 51}, {2, "01", 35}, {3, "01", 51}, {4, "-1", 51}, {5, "50", 82}});
    auto result = runCli("check-codes " + quoted(path));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("line " + std::to_string(lineOf(path, 2)) +
                              ":\nInvalid object or positioning code at number 2.\n"));

    // Replaces the first file at the same path; with the test's own block settings, block 54 under
    // rc 82 is refused, unlike block 52 in ACorrectCalculationIsOk.
    const auto blocks = writeCalculation({{1000, "0", 35}, {4, "54", 82}, {5, "0", 82}});
    result = runCli("check-codes " + quoted(blocks));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("line " + std::to_string(lineOf(blocks, 4)) +
                              ":\nError: block not available at point number 4.\nSee block settings.\n"));
}

TEST_F(CliCheckCodes, ReadsTheAlphanumericCodeSetting)
{
    // The setting is stored through the command line under the fixture's config folder, where the
    // following check-codes run finds it.
    ASSERT_EQ(runCli("settings set Options alfanumeriektc 1").exitCode, 0);
    const auto path = writeCalculation({{1000, "0", 35}, {1, "0A", 51}});
    const auto result = runCli("check-codes " + quoted(path));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("line " + std::to_string(lineOf(path, 1)) +
                              ":\nInvalid object code at number 1.\nMissing start of line.\n"));
}

TEST_F(CliCheckCodes, UnreadableFileAndUsage)
{
    const auto missing = temp / "none.cal";
    auto result = runCli("check-codes " + quoted(missing));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // rfind at position 0 tests a prefix: only the start of the message is exact, so whatever the
    // reader adds after the path is allowed.
    EXPECT_EQ(result.err.rfind(said("Error in reading of " + missing.string()), 0), 0u) << result.err;

    result = runCli("check-codes");
    // Exit code 2 marks a usage error, apart from 1 for a file that fails; the usage text does not
    // go through said().
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "meridan-cli: give one calculation file\nusage: meridan-cli check-codes INPUT.cal\n");
}

} // namespace
} // namespace meridan::testing
