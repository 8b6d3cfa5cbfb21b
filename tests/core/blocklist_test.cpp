/*
 * Checks BlockList, the table of blocks 50 to 99 that is read from and written to a text file of
 * five lines per block. Each test builds file text by hand, or reads the shipped file, and parses
 * it with BlockList::parse. It then inspects entries by block number or writes them back with
 * fileText. The reserved-row test sets English first, since the restored texts it expects are
 * English.
 */
#include "core/blocklist.h"
#include "core/catalogue.h"
#include "core/paths.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

// Builds one entry as parse reads it: four double-quoted texts and a bare mark, each ending in CR
// LF, so one block takes five lines.
std::string entryText(const std::string& description, const std::string& a1, const std::string& a2,
                      const std::string& layer, const std::string& mark)
{
    return "\"" + description + "\"\r\n\"" + a1 + "\"\r\n\"" + a2 + "\"\r\n\"" + layer + "\"\r\n" + mark + "\r\n";
}

// A file whose every row, reserved ones included, holds "Block n" on layer "Ln".
std::string fileWithOwnTexts()
{
    std::string text;
    // Fifty entries for blocks 50 to 99 in order. Odd blocks are marked #TRUE# and even blocks
    // #FALSE#, so block 61 is true and block 60 false.
    for (int block = 50; block <= 99; ++block)
        text += entryText("Block " + std::to_string(block), "A" + std::to_string(block), "B" + std::to_string(block),
                          "L" + std::to_string(block), block % 2 ? "#TRUE#" : "#FALSE#");
    return text;
}

TEST(BlockList, ReservedRowsAreRestoredAfterReading)
{
    setLanguage(kEnglish);
    const auto list = BlockList::parse(fileWithOwnTexts());
    ASSERT_TRUE(list);
    struct Reserved { int block; const char* description; const char* layer; };
    // Each listed block gets back the fixed description and layer shown here, not the file's
    // "Block n" and "Ln". For example, block 77 reads "Dummy" on layer "DUM", and block 85 gets
    // two empty texts.
    for (const Reserved& r : {Reserved{60, "Tree", "7"}, Reserved{61, "Fruit tree", "7"}, Reserved{77, "Dummy", "DUM"},
                              Reserved{83, "Profile begin", ""}, Reserved{84, "Fore staff", ""}, Reserved{85, "", ""},
                              Reserved{86, "Height", ""}, Reserved{88, "Back staff", ""}, Reserved{89, "Connection", "<lc>"},
                              Reserved{90, "Undefined with number", "<lc>"}, Reserved{99, "Undefined", "99"}}) {
        SCOPED_TRACE(r.block);
        EXPECT_TRUE(BlockList::isReserved(r.block));
        EXPECT_EQ(list->entry(r.block).omschrijving, r.description);
        EXPECT_EQ(list->entry(r.block).laag, r.layer);
        // Only the description and the layer are fixed.
        EXPECT_EQ(list->entry(r.block).attribuut1, "A" + std::to_string(r.block));
        // The mark still comes from the file: block 61 was written #TRUE#, so it is in the
        // profile.
        EXPECT_EQ(list->entry(r.block).inProfiel, r.block % 2 == 1);
    }
    // Block 59 is not reserved, so the texts it was written with stay as they are.
    EXPECT_FALSE(BlockList::isReserved(59));
    EXPECT_EQ(list->entry(59).omschrijving, "Block 59");
    EXPECT_EQ(list->entry(59).laag, "L59");
    // The remark is none of the five lines that entryText writes, yet blocks 50 and 61 carry one
    // after parsing.
    EXPECT_EQ(list->entry(50).opmerking, "Row lamp posts");
    EXPECT_EQ(list->entry(61).opmerking, "Row trees");
}

// parse refuses three inputs: a text that stops before the last block, an empty text, and a mark
// that is neither #TRUE# nor #FALSE#.
TEST(BlockList, ShortOrMalformedFilesAreRefused)
{
    std::string text = fileWithOwnTexts();
    // rfind on the last description cuts the text just before block 99's five lines, which leaves
    // 49 entries.
    EXPECT_FALSE(BlockList::parse(text.substr(0, text.rfind("\"Block 99\""))));
    EXPECT_FALSE(BlockList::parse(""));
    std::string badMark = text;
    // Replaces the first #FALSE#, which belongs to block 50 (an even block), seven characters
    // long, with "maybe".
    badMark.replace(badMark.find("#FALSE#"), 7, "maybe");
    EXPECT_FALSE(BlockList::parse(badMark));
}

TEST(BlockList, WritesFiveLinesPerEntryAndReadsThemBack)
{
    BlockList list;
    list.entry(52) = BlockEntry{52, "Manhole, round", "Cover", "", "SEWER", true, ""};
    list.entry(53).omschrijving = "Say \"cheese\"";
    const std::string text = list.fileText();
    // A block that was never set is written blank. The text opens with block 50 as four empty
    // quoted texts and #FALSE#, which is 25 bytes.
    EXPECT_EQ(text.substr(0, 25), "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n#FALSE#\r\n");
    EXPECT_NE(text.find("\"Manhole, round\"\r\n\"Cover\"\r\n\"\"\r\n\"SEWER\"\r\n#TRUE#\r\n"), std::string::npos);
    const auto back = BlockList::parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->entry(52).omschrijving, "Manhole, round");
    EXPECT_TRUE(back->entry(52).inProfiel);
    // A double quote would break the file; it is kept as a single quote.
    EXPECT_EQ(back->entry(53).omschrijving, "Say 'cheese'");
    EXPECT_EQ(back->entry(54).omschrijving, "");
    // Writing, parsing and writing again give the same text, so repeated round trips do not drift.
    EXPECT_EQ(back->fileText(), BlockList::parse(back->fileText())->fileText());
}

// Entries may also sit on one line with comma-separated fields and blanks around them. A comma
// inside quotes stays part of the text, as "x,y" shows.
TEST(BlockList, CommaDelimitedEntriesAreReadLikeLines)
{
    std::string text;
    for (int block = 50; block <= 99; ++block)
        text += "\"D" + std::to_string(block) + "\", \"x,y\" ,\"\",\"L\",#FALSE#\r\n";
    const auto list = BlockList::parse(text);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->entry(70).omschrijving, "D70");
    EXPECT_EQ(list->entry(70).attribuut1, "x,y");
    EXPECT_EQ(list->entry(70).laag, "L");
}

TEST(BlockList, ShippedFileHoldsFiftyBlocks)
{
    // Meridan.bli is read from the program folder. An empty result fails the test and prints the
    // path.
    const auto path = programFolder() / "Meridan.bli";
    const std::string text = readBytes(path);
    ASSERT_FALSE(text.empty()) << path;
    const auto list = BlockList::parse(text);
    ASSERT_TRUE(list);
    // The shipped file already holds the reserved rows as they are restored.
    EXPECT_EQ(list->fileText(), text);
    // Every block that is not reserved must have a description. Reserved rows are skipped because
    // their texts are fixed, and block 85's is empty.
    for (const auto& entry : list->entries()) {
        if (!BlockList::isReserved(entry.nummer)) {
            EXPECT_FALSE(entry.omschrijving.empty()) << entry.nummer;
        }
    }
}

} // namespace
} // namespace meridan::testing
