#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace meridan::testing {
namespace {

// Every file named on the command line is taken from the folder meridan-cli is started in.
TEST(CliRelativePaths, FilesAreTakenFromTheStartFolder)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "proj");
    std::filesystem::create_directories(dir / "out");
    std::filesystem::copy_file(fixturesDir() / "reduction" / "job.mes", dir / "proj" / "job.mes");
    const auto startFolder = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());

    struct Step {
        const char* arguments;
        int exitCode;
        const char* written; // a file the command writes, or nullptr
        std::string err;     // what it says on stderr
    };
    const Step steps[] = {
        {"convert proj/job.mes", 0, "proj/job.cal", ""},
        {"convert proj/job.mes -o out/other.cal", 0, "out/other.callog", ""},
        {"check proj/job.cal out/other.cal", 0, nullptr, ""},
        // The job's codes are refused: the file itself was read.
        {"check-codes proj/job.cal", 1, nullptr,
         "line 16:\nInvalid object code at number 2.\nMissing third point of arc or circle.\nConflicting with number 2.\n"},
        // The side file is looked for beside the calculation, in the start folder.
        {"profiles proj/job.cal -o out/job.pro", 1, nullptr,
         "meridan-cli: the control-station file " + (dir / "proj" / "job.cfp").string() +
             " does not exist (give --cfp FILE)\n"},
    };
    for (const Step& step : steps) {
        const auto result = runCli(step.arguments);
        EXPECT_EQ(result.exitCode, step.exitCode) << step.arguments << "\n" << result.err;
        EXPECT_EQ(result.err, said(step.err)) << step.arguments;
        if (step.written) {
            EXPECT_TRUE(std::filesystem::is_regular_file(dir / step.written)) << step.arguments;
        }
    }
    std::filesystem::current_path(startFolder);
}

} // namespace
} // namespace meridan::testing
