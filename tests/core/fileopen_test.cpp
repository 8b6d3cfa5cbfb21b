/*
 * Tests the file-opening helpers and SaveFile in a temporary folder, with a scripted host that
 * records each message instead of showing it. Each failing open must produce one warning: a
 * heading with the path, CR LF, then a reason. Successful opens and the existence checks produce
 * none. SetUp sets English so these texts compare literally, and REQUIRE_CATALOGUE_TEXTS first
 * asserts the catalogue messages that build them.
 */
#include "core/catalogue.h"
#include "core/fileopen.h"
#include "tests/support/cataloguetexts.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

class FileOpenTest : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }
    // Each test gets its own folder and its own recorded host, so message counts start from zero.
    TempDir dir;
    ScriptedHostScope scripted;
};

// The texts are asserted as the user reads them.
#define REQUIRE_CATALOGUE_TEXTS() ASSERT_CATALOGUE_TEXTS(707, 708, 711, 717)

TEST_F(FileOpenTest, MissingFileForReadingShowsOneWarning)
{
    REQUIRE_CATALOGUE_TEXTS();
    const auto path = dir / "missing.mes";
    EXPECT_FALSE(openForInput(path).has_value());
    // Exactly one message per failed open, a warning with a single caption.
    ASSERT_EQ(scripted.host.messages.size(), 1u);
    EXPECT_EQ(scripted.host.messages[0].text, "Error in reading of " + path.string() + "\r\nFile not found.");
    EXPECT_EQ(scripted.host.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(scripted.host.messages[0].captions.size(), 1u);

    // The binary open reports the same text; texts().back() is the newest message.
    EXPECT_FALSE(openBinaryForInput(path).has_value());
    EXPECT_EQ(scripted.host.texts().back(), "Error in reading of " + path.string() + "\r\nFile not found.");
}

TEST_F(FileOpenTest, MissingFolderIsPathNotFound)
{
    REQUIRE_CATALOGUE_TEXTS();
    const auto path = dir / "no-such-folder" / "out.cal";
    // Output and append report a missing folder as a writing error, and input as a reading error;
    // all three give "Path not found.".
    EXPECT_FALSE(openForOutput(path).has_value());
    EXPECT_FALSE(openForAppend(path).has_value());
    EXPECT_FALSE(openForInput(path).has_value());
    const std::vector<std::string> expected = {
        "Error in writing to " + path.string() + "\r\nPath not found.",
        "Error in writing to " + path.string() + "\r\nPath not found.",
        "Error in reading of " + path.string() + "\r\nPath not found.",
    };
    EXPECT_EQ(scripted.host.texts(), expected);
    // No failed open creates the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

TEST_F(FileOpenTest, CanWriteAtSaysWhyOnceAndLeavesNothingBehind)
{
    REQUIRE_CATALOGUE_TEXTS();
    const auto path = dir / "no-such-folder" / "out.mes";
    EXPECT_FALSE(canWriteAt(path));
    // canWriteAt reports a refusal once, with the same text an output open would give.
    EXPECT_EQ(scripted.host.texts(), std::vector<std::string>{"Error in writing to " + path.string() + "\r\nPath not found."});

    scripted.host.messages.clear();
    writeBytes(dir / "kept.mes", "old");
    // Both an existing and a new file count as writable. The probe keeps the old content and
    // leaves no new file, so the folder holds only kept.mes.
    EXPECT_TRUE(canWriteAt(dir / "kept.mes"));
    EXPECT_TRUE(canWriteAt(dir / "new.mes"));
    EXPECT_TRUE(scripted.host.messages.empty());
    EXPECT_EQ(readBytes(dir / "kept.mes"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(FileOpenTest, AppendCreatesAndThenAppends)
{
    const auto path = dir / "report.log";
    {
        auto out = openForAppend(path);
        ASSERT_TRUE(out.has_value());
        *out << "first\r\n";
    }
    {
        auto out = openForAppend(path);
        ASSERT_TRUE(out.has_value());
        *out << "second\r\n";
    }
    EXPECT_EQ(readBytes(path), "first\r\nsecond\r\n");
    {
        // openForOutput truncates what the appends built.
        auto out = openForOutput(path);
        ASSERT_TRUE(out.has_value());
        *out << "replaced\n";
    }
    EXPECT_EQ(readBytes(path), "replaced\n");
    auto in = openForInput(path);
    ASSERT_TRUE(in.has_value());
    std::string line;
    // getline stops at the LF, so the line has no terminator.
    std::getline(*in, line);
    EXPECT_EQ(line, "replaced");
    EXPECT_TRUE(scripted.host.messages.empty());
}

TEST_F(FileOpenTest, AFolderIsNoFile)
{
    REQUIRE_CATALOGUE_TEXTS();
    EXPECT_FALSE(openForInput(dir.path()).has_value());
    EXPECT_FALSE(openForOutput(dir.path()).has_value());
    ASSERT_EQ(scripted.host.messages.size(), 2u);
    // rfind with position 0 tests only that the text starts with the heading, the path and CR LF;
    // the reason after it is not compared.
    EXPECT_EQ(scripted.host.messages[0].text.rfind("Error in reading of " + dir.path().string() + "\r\n", 0), 0u);
    EXPECT_EQ(scripted.host.messages[1].text.rfind("Error in writing to " + dir.path().string() + "\r\n", 0), 0u);
}

TEST_F(FileOpenTest, FileExistsIsSilent)
{
    writeBytes(dir / "a.coo", "x");
    // fileExists is false for a missing file, a file under a missing folder, and a folder itself.
    EXPECT_TRUE(fileExists(dir / "a.coo"));
    EXPECT_FALSE(fileExists(dir / "b.coo"));
    EXPECT_FALSE(fileExists(dir / "nowhere" / "b.coo"));
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_TRUE(fileExistsReporting(dir / "a.coo"));
    EXPECT_FALSE(fileExistsReporting(dir / "b.coo"));
    EXPECT_FALSE(fileExistsReporting(dir / "nowhere" / "b.coo"));
    // Neither check shows a message in any of these cases.
    EXPECT_TRUE(scripted.host.messages.empty());
}

TEST_F(FileOpenTest, ReasonTextsByCondition)
{
    REQUIRE_CATALOGUE_TEXTS();
    // ENOENT gives "File not found." when the parent folder exists and "Path not found." when it
    // does not, since folder y is missing. ENOTDIR gives "Path not found.".
    EXPECT_EQ(fileErrorText(classifyFileError(ENOENT, dir / "x")), "File not found.");
    EXPECT_EQ(fileErrorText(classifyFileError(ENOENT, dir / "y" / "x")), "Path not found.");
    EXPECT_EQ(fileErrorText(classifyFileError(ENOTDIR, dir / "x")), "Path not found.");
    EXPECT_EQ(classifyFileError(EACCES, dir / "x").condition, FileError::AccessRefused);
    EXPECT_EQ(classifyFileError(EROFS, dir / "x").condition, FileError::AccessRefused);
    EXPECT_EQ(classifyFileError(ENAMETOOLONG, dir / "x").condition, FileError::InvalidName);
    EXPECT_EQ(fileErrorText(classifyFileError(EISDIR, dir / "x")), "This is a folder, not a file.");
    // An errno with no condition of its own is kept as a number and shown as "Unknown error #n".
    const auto other = classifyFileError(ENOSPC, dir / "x");
    EXPECT_EQ(other.condition, FileError::Unknown);
    EXPECT_EQ(other.systemError, ENOSPC);
    EXPECT_EQ(fileErrorText(other), "Unknown error #" + std::to_string(ENOSPC));
}

TEST_F(FileOpenTest, SaveFileReplacesOnlyOnCommit)
{
    REQUIRE_CATALOGUE_TEXTS();
    const auto path = dir / "job.cal";
    writeBytes(path, "old\r\n");
    {
        auto save = SaveFile::open(path);
        ASSERT_TRUE(save.has_value());
        save->stream() << "half";
        // Dropped without commit: the old file stays, no temporary is left.
    }
    EXPECT_EQ(readBytes(path), "old\r\n");
    {
        auto save = SaveFile::open(path);
        ASSERT_TRUE(save.has_value());
        save->stream() << "new\r\n";
        // Before commit the target still holds the old content, so the written text has not
        // replaced it yet.
        EXPECT_EQ(readBytes(path), "old\r\n");
        EXPECT_TRUE(save->commit());
    }
    EXPECT_EQ(readBytes(path), "new\r\n");
    // After commit only job.cal is left in the folder, with no temporary beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

    // Opening a SaveFile under a missing folder fails at once, with the same writing error as
    // openForOutput.
    EXPECT_FALSE(SaveFile::open(dir / "missing" / "job.cal").has_value());
    EXPECT_EQ(scripted.host.texts(),
              std::vector<std::string>{"Error in writing to " + (dir / "missing" / "job.cal").string() + "\r\nPath not found."});
}

} // namespace
} // namespace meridan::testing
