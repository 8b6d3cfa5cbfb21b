#include "core/textfile.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace meridan {
namespace {

using namespace meridan::testing;

// A file of several megabytes, so that its blocks are read and written while the ones
// before are used: line i holds its number, one line far in has a Windows-1252 byte, and
// the last line has no line end.
std::vector<std::string> numberedLines()
{
    std::vector<std::string> lines;
    for (int i = 1; i <= 60000; ++i)
        lines.push_back("line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), '.'));
    lines[45000] = "Stra\xC3\x9F" "e"; // as read: UTF-8
    return lines;
}

std::string windows1252File(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += (line == "Stra\xC3\x9F" "e" ? std::string("Stra\xDF" "e") : line) + "\r\n";
    bytes.resize(bytes.size() - 2);
    return bytes;
}

TEST(TextFile, ALargeFileIsReadLineForLineAndCountedPartWay)
{
    TempDir dir;
    const std::vector<std::string> lines = numberedLines();
    const auto path = dir.path() / "large.txt";
    const std::string bytes = windows1252File(lines);
    ASSERT_GT(bytes.size(), 3u << 20);
    writeBytes(path, bytes);

    auto reader = TextFileReader::open(path);
    ASSERT_TRUE(reader);
    std::string_view line;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 20000) { // past the first block: counting takes the stream from the reading ahead
            EXPECT_EQ(reader->countLines(), lines.size());
        }
        ASSERT_TRUE(reader->next(line)) << "line " << i + 1;
        ASSERT_EQ(line, lines[i]) << "line " << i + 1;
        ASSERT_EQ(reader->lineNumber(), static_cast<int>(i + 1));
    }
    EXPECT_FALSE(reader->next(line));
}

TEST(TextFile, ALargeFileIsWrittenWhole)
{
    ScriptedHostScope scope;
    TempDir dir;
    const std::vector<std::string> lines = numberedLines();
    const auto path = dir.path() / "large.txt";
    auto writer = TextFileWriter::open(path);
    ASSERT_TRUE(writer);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        ASSERT_TRUE(writer->writeLine(lines[i]));
    ASSERT_TRUE(writer->writeText(lines.back()));
    ASSERT_TRUE(writer->commit());
    EXPECT_EQ(readBytes(path), windows1252File(lines));
    EXPECT_TRUE(scope.host.messages.empty());
}

} // namespace
} // namespace meridan
