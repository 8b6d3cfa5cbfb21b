/*
 * Checks TreeNameList, which names codes 1 to 99 and is read from and written as text with one
 * line per code. The parsing test feeds one line at a time to show how the code and name are cut
 * out and which lines are skipped. Later tests cover a repeated code, LF-only line ends, lookup by
 * name, the 99-line text that fileText writes, and the shipped treenames.bmn, which must come back
 * byte for byte.
 */
#include "core/paths.h"
#include "core/treenames.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

TEST(TreeNames, ParsingRules)
{
    struct Case {
        const char* line;
        int code;
        const char* name; // expected name of `code` afterwards
    };
    const Case cases[] = {
        {"12 Quercus", 12, "Quercus"},
        {"5 Fagus, sylvatica", 5, "Fagus"},      // a comma ends the value
        {"\"6 Acer, campestre\"", 6, "Acer, campestre"}, // unless the value is quoted
        {"  7   Tilia cordata  ", 7, "Tilia cordata"},
        {"100 Oak", 100, ""},                     // code out of 1-99: skipped
        {"0 Oak", 0, ""},
        {"x9 Oak", 9, ""},
        {"9.0 Oak", 9, ""},
        {"8 ", 8, ""},                            // a missing name leaves the row empty
        {"Oak", 0, ""},                           // a missing code: skipped
        {"099 Salix", 99, "Salix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case is a single line ending in CR LF, so at most the case's own code can end up
        // named.
        const TreeNameList list = TreeNameList::parse(std::string(c.line) + "\r\n");
        EXPECT_EQ(list.name(c.code), c.name);
        int named = 0;
        // Counting named codes over 1 to 99 shows that a skipped line names nothing at all,
        // including for codes 0 or 100 outside the range.
        for (int code = 1; code <= 99; ++code)
            named += list.name(code).empty() ? 0 : 1;
        // *c.name is false for an empty expected name, and then no code may be named.
        EXPECT_EQ(named, *c.name ? 1 : 0);
    }
}

TEST(TreeNames, LaterLinesAndLfOnlyFiles)
{
    const TreeNameList list = TreeNameList::parse("1 Acer\n2 Betula\n1 Alnus\n");
    // A later line for code 1 replaces its earlier name.
    EXPECT_EQ(list.name(1), "Alnus");
    EXPECT_EQ(list.name(2), "Betula");
    EXPECT_EQ(list.codeOf("Betula"), 2);
    // With 2 as second argument, Betula (code 2) is not returned. The next line shows that lookup
    // by name is case-sensitive.
    EXPECT_EQ(list.codeOf("Betula", 2), std::nullopt);
    EXPECT_EQ(list.codeOf("betula"), std::nullopt);
}

TEST(TreeNames, WritesNinetyNineLines)
{
    TreeNameList list;
    list.setName(1, "Acer");
    list.setName(99, "Salix");
    // Code 100 is outside 1 to 99, so it adds no name and no line.
    list.setName(100, "Nowhere");
    const std::string text = list.fileText();
    // Unnamed codes still get a line holding the code and a space, as code 2 does here.
    EXPECT_EQ(text.substr(0, 14), "1 Acer\r\n2 \r\n3 ");
    EXPECT_EQ(text.substr(text.size() - 15), "98 \r\n99 Salix\r\n");
    std::size_t lines = 0;
    for (char ch : text)
        lines += ch == '\n';
    EXPECT_EQ(lines, 99u);
    const TreeNameList back = TreeNameList::parse(text);
    // Parsing the written text and writing it again gives the same bytes.
    EXPECT_EQ(back.fileText(), text);
}

TEST(TreeNames, ShippedFileReadsBackUnchanged)
{
    const std::string text = readBytes(programFolder() / "treenames.bmn");
    ASSERT_FALSE(text.empty());
    const TreeNameList list = TreeNameList::parse(text);
    EXPECT_EQ(list.name(12), "Quercus");
    // The shipped file must come back unchanged, so it must already be in the exact form fileText
    // writes.
    EXPECT_EQ(list.fileText(), text);
}

} // namespace
} // namespace meridan::testing
