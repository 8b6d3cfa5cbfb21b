/*
 * Checks BlockUsage, which records which calculation file indexes have used each of blocks 50 to
 * 99, in one .blo file shared by the calculations of a project. locate derives the .blo path and
 * the file index from the calculation name. loadBlockUsage reads that file, or starts all clear if
 * it is missing. markBlockUsed sets a block for the current index, and saveBlockUsage writes 5000
 * lines of 0 or 1, reporting a write failure to the host.
 */
#include "drawing/blockusage.h"

#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

TEST(BlockUsage, FileAndIndexFromTheCalculationName)
{
    struct Case {
        const char* cal;
        const char* blo;
        int index;
    };
    // Trailing digits become the index and are removed from the name, but only the last two:
    // job123 gives job1 and 23. A name without digits gives index 0, and .CAL in capitals is
    // accepted too.
    const Case cases[] = {
        {"plan.cal", "plan.blo", 0},       {"plan12.cal", "plan.blo", 12}, {"survey07.cal", "survey.blo", 7},
        {"survey7.CAL", "survey.blo", 7},  {"job123.cal", "job1.blo", 23}, {"a.b.cal", "a.b.blo", 0},
        {"2024/plan.cal", "2024/plan.blo", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cal);
        const auto location = BlockUsage::locate(c.cal);
        EXPECT_EQ(location.file, std::filesystem::path(c.blo));
        EXPECT_EQ(location.fileIndex, c.index);
    }
}

TEST(BlockUsage, MissingFileIsAllClearAndSavedFileHasFiveThousandLines)
{
    ScriptedHostScope scope;
    TempDir dir;
    // The .blo does not exist yet, so every block starts clear and no message is given.
    BlockUsage usage = loadBlockUsage(dir / "plan12.cal");
    EXPECT_EQ(usage.file(), dir / "plan.blo");
    for (int block = 50; block <= 99; ++block)
        EXPECT_FALSE(usage.used(12, block));
    usage.markBlockUsed(55);
    usage.markBlockUsed(99);
    usage.markBlockUsed(49);  // not a block: ignored
    usage.markBlockUsed(100); // not a block: ignored
    ASSERT_TRUE(usage.saveBlockUsage());
    EXPECT_TRUE(scope.host.messages.empty());

    const std::string text = readBytes(dir / "plan.blo");
    // 50 blocks times 100 indexes makes 5000 lines, each one digit plus CR LF, so 3 bytes per
    // line.
    ASSERT_EQ(text.size(), 5000u * 3);
    std::string expected;
    // Lines run by block and then by index, so block b and index i sit on line (b - 50) * 100 + i,
    // counted from 0.
    for (int block = 50; block <= 99; ++block)
        for (int index = 0; index < 100; ++index)
            expected += ((block == 55 || block == 99) && index == 12) ? "1\r\n" : "0\r\n";
    EXPECT_EQ(text, expected);

    // Another calculation of the same project sees what plan12 used and adds its own.
    BlockUsage other = loadBlockUsage(dir / "plan.cal");
    EXPECT_EQ(other.fileIndex(), 0);
    // plan.cal has index 0 but still sees the marks that index 12 left in the shared file.
    EXPECT_TRUE(other.used(12, 55));
    EXPECT_TRUE(other.used(12, 99));
    EXPECT_FALSE(other.used(0, 55));
    other.markBlockUsed(60);
    ASSERT_TRUE(other.saveBlockUsage());
    const BlockUsage again = loadBlockUsage(dir / "plan12.cal");
    // Reloading as plan12 shows both plan's mark for block 60 and plan12's own mark for 55, so
    // plan's save kept the earlier marks.
    EXPECT_TRUE(again.used(0, 60));
    EXPECT_TRUE(again.used(12, 55));
}

TEST(BlockUsage, OnlyAOneCountsAsSetAndShortFilesAreClearBeyondTheirEnd)
{
    ScriptedHostScope scope;
    TempDir dir;
    // Lines 0-4 are block 50, file indexes 0-4; LF-only and padded values are read too.
    writeBytes(dir / "job.blo", "1\n 1 \r\n2\r\nx\r\n-1\r\n");
    const BlockUsage usage = loadBlockUsage(dir / "job.cal");
    // Only a line that reads 1, padded or not, counts as set; 2, x and -1 all read as clear.
    EXPECT_TRUE(usage.used(0, 50));
    EXPECT_TRUE(usage.used(1, 50));
    EXPECT_FALSE(usage.used(2, 50));
    EXPECT_FALSE(usage.used(3, 50));
    EXPECT_FALSE(usage.used(4, 50));
    // Index 5 and block 51 lie past the end of the short file and read as clear, as do index 100
    // and block 100, which are out of range.
    EXPECT_FALSE(usage.used(5, 50));
    EXPECT_FALSE(usage.used(0, 51));
    EXPECT_FALSE(usage.used(100, 50));
    EXPECT_FALSE(usage.used(0, 100));
    EXPECT_TRUE(scope.host.messages.empty());
}

TEST(BlockUsage, UnwritableFileIsReportedAndLeavesNoFile)
{
    ScriptedHostScope scope;
    TempDir dir;
    // The folder does not exist, so the save must fail.
    BlockUsage usage = loadBlockUsage(dir / "missing-folder" / "plan.cal");
    usage.markBlockUsed(70);
    EXPECT_FALSE(usage.saveBlockUsage());
    ASSERT_EQ(scope.host.messages.size(), 1u);
    // The message starts with the error text, the .blo path and CR LF, and only that prefix is
    // compared.
    const std::string expected = "Error in writing to " + (dir / "missing-folder" / "plan.blo").string() + "\r\n";
    EXPECT_EQ(scope.host.messages[0].text.substr(0, expected.size()), expected);
    // A failed save does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
}

} // namespace
} // namespace meridan::testing
