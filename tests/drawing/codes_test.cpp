/*
 * Checks the rules for object codes (tc) and positioning codes (rc). These cover the numeric value
 * of a code, the order of line codes that checkLineCodes accepts, and the tc and rc pairs that
 * checkCodeCombinations allows. The calculation helper numbers records from 101 on grid lines from
 * 1, so each expected message names a point number and the host is asked to show one grid line.
 * Every failing check gives exactly one warning and one shown row. The CodeSystem fixture saves
 * and restores the alphanumeric flag and the settings, because several tests change them.
 */
#include "drawing/codes.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meridan::testing {
namespace {

// Records with point numbers 101, 102, ... on grid lines 1, 2, ...; `tc` as given.
std::vector<CCal> calculation(const std::vector<std::string>& codes, int rc = 51)
{
    std::vector<CCal> records;
    for (const auto& tc : codes) {
        CCal record;
        record.puntnr = 101 + static_cast<int>(records.size());
        record.linenr = 1 + static_cast<int>(records.size());
        record.tc = tc;
        record.rc = rc;
        records.push_back(record);
    }
    return records;
}

// Alphanumeric object codes, the block list and its validity are process-wide settings.
class CodeSystem : public ::testing::Test {
protected:
    // Messages are compared word for word in English, and each test starts with numeric object
    // codes.
    void SetUp() override
    {
        setLanguage(kEnglish);
        savedAlphanumeric_ = alphanumericObjectCodes();
        savedSettings_ = settings();
        setAlphanumericObjectCodes(false);
    }
    void TearDown() override
    {
        // Restoring after every test keeps a switched flag or an edited block list from reaching
        // the next test.
        setAlphanumericObjectCodes(savedAlphanumeric_);
        settings() = savedSettings_;
    }

    ScriptedHostScope scope_;

private:
    bool savedAlphanumeric_ = false;
    Settings savedSettings_;
};

TEST(CodeValues, NumericReadingOfObjectCodes)
{
    struct Case {
        const char* tc;
        double value;
    };
    const Case cases[] = {
        {".3", 0.3}, {"03", 3}, {"-3", -3}, {"77", 77}, {"0", 0},   {"", 0},    {"1", 1},
        {".B", 0.2}, {"0A", 1}, {"2J", 210}, {"41", 41}, {"31", 31}, {"150", 150},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(objectCodeValue(c.tc), c.value) << c.tc;
}

TEST(CodeValues, ClassValueReadsLettersOnlyWithAlphanumericCodes)
{
    // Without alphanumeric codes a letter adds nothing, so 0A is 0; with them, 0A is 1.
    EXPECT_DOUBLE_EQ(codeClassValue("0A", false), 0);
    EXPECT_DOUBLE_EQ(codeClassValue("0A", true), 1);
    // After a dot the class value is not the letter's place in the alphabet: .B reads 0.1 and .Z
    // reads 0.3, whereas objectCodeValue gives 0.2 for .B.
    EXPECT_DOUBLE_EQ(codeClassValue(".B", true), 0.1);
    EXPECT_DOUBLE_EQ(codeClassValue(".Z", true), 0.3);
    EXPECT_DOUBLE_EQ(codeClassValue("55", true), 55);
    EXPECT_DOUBLE_EQ(codeClassValue("-3", false), -3);
    EXPECT_DOUBLE_EQ(codeClassValue("150", false), 150);
    EXPECT_DOUBLE_EQ(codeClassValue("", true), 0);
}

// One sequence of object codes of line 1 (or others) and the message it must give.
struct LineCase {
    const char* name;
    // The codes in record order, one per record, starting at number 101.
    std::vector<std::string> codes;
    std::string message; // empty: the check passes
    int row = 0;         // grid line the cursor moves to
};

TEST_F(CodeSystem, LineCodeSequences)
{
    // Builds the expected warning text: the offending number, the reason, and, when conflicting is
    // nonzero, the earlier number it clashes with.
    auto at = [](int offending, const std::string& reason, int conflicting) {
        std::string text = "Invalid object code at number " + std::to_string(offending) + ".\r\n" + reason + ".";
        if (conflicting)
            text += "\r\nConflicting with number " + std::to_string(conflicting) + ".";
        return text;
    };
    const std::vector<LineCase> cases = {
        {"start after start", {".1", ".1"}, at(102, "Double line start", 101), 2},
        {"start after arc middle", {".1", "11", ".1"}, at(103, "Arc not completed", 102), 3},
        {"vertex without start", {"01"}, at(101, "Missing start of line", 0), 1},
        {"vertex after arc middle", {".1", "11", "01"}, at(103, "Arc not completed", 102), 3},
        {"vertex after circle", {".1", "11", "31", "01"}, at(104, "Circle is closed", 103), 4},
        {"vertex after rectangle", {".1", "01", "41", "01"}, at(104, "Rectangle is closed", 103), 4},
        {"vertex after close", {".1", "01", "01", "-1", "01"}, at(105, "Line is closed", 104), 5},
        {"arc middle without start", {"11"}, at(101, "Missing start of line", 0), 1},
        {"arc middle after arc middle", {".1", "11", "11"}, at(103, "Arc not completed", 102), 3},
        {"arc middle after arc end", {".1", "11", "21", "11"}, at(104, "Begin arc is missing", 103), 4},
        {"arc middle after circle", {".1", "11", "31", "11"}, at(104, "Circle is closed", 103), 4},
        {"arc middle after rectangle", {".1", "01", "41", "11"}, at(104, "Rectangle is closed", 103), 4},
        {"arc middle after close", {".1", "01", "01", "-1", "11"}, at(105, "Line is closed", 104), 5},
        {"arc end without middle", {".1", "21"}, at(102, "Middle arc is missing", 101), 2},
        {"arc end first", {"21"}, at(101, "Middle arc is missing", 0), 1},
        {"circle end without middle", {".1", "01", "31"}, at(103, "Middle arc is missing", 102), 3},
        {"rectangle after two vertices", {".1", "01", "01", "41"}, at(104, "Incorrect rectangle sequence", 103), 4},
        {"rectangle after start", {".1", "41"}, at(102, "Incorrect rectangle sequence", 101), 2},
        {"close without start", {"-1"}, at(101, "Missing start of line", 0), 1},
        {"close after arc middle", {".1", "11", "-1"}, at(103, "Missing third point of arc or circle", 102), 3},
        {"close after circle", {".1", "11", "31", "-1"}, at(104, "Circle already closed", 103), 4},
        {"close after close", {".1", "01", "01", "-1", "-1"}, at(105, "Line already closed", 104), 5},
        {"close after start", {".1", "-1"}, at(102, "Close not allowed after single line point", 101), 2},
        {"close after one segment", {".1", "01", "-1"}, at(103, "Close not allowed after single line segment", 102), 3},
        {"lone start at the end", {".1"}, at(101, "Start of line not continued", 101), 1},
        {"arc middle at the end", {".1", "01", "11"}, at(103, "Missing third point of arc or circle", 103), 3},
        {"one-character code is an arc middle", {".1", "01", "1"}, at(103, "Missing third point of arc or circle", 103), 3},
        {"line 1 is checked before line 2", {".2", ".1"}, at(102, "Start of line not continued", 102), 2},
        {"line 1 wins over an earlier error of line 2", {".2", ".2", ".1", ".1"}, at(104, "Double line start", 103), 4},
        {"rectangle then close", {".1", "01", "41", "-1"}, "", 0},
        {"arcs, circles and closes", {".1", "11", "21", "01", "1", "21", ".1", "11", "31", ".1", "01", "01", "-1"}, "", 0},
        {"interleaved lines, blocks and points", {".1", ".2", "77", "01", "02", "51", "0", "150", "01", "02"}, "", 0},
        {"letters are no line without alphanumeric codes", {"0A", ".B"}, "", 0},
        {"line 9", {".9", "09", "19", "29", "-9"}, "", 0},
    };
    // Each case is checked on a fresh calculation, but the host comes from the fixture, so its
    // messages and rows must be cleared first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scope_.host.messages.clear();
        scope_.host.shownRows.clear();
        const auto records = calculation(c.codes);
        // On the first error found this returns false and gives one warning with the row of the
        // offending record.
        const bool ok = checkLineCodes(records);
        if (c.message.empty()) {
            EXPECT_TRUE(ok);
            // A sequence that passes gives no message and moves no cursor.
            EXPECT_TRUE(scope_.host.messages.empty());
            EXPECT_TRUE(scope_.host.shownRows.empty());
            continue;
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(scope_.host.messages.size(), 1u);
        EXPECT_EQ(scope_.host.messages[0].text, c.message);
        EXPECT_EQ(scope_.host.messages[0].icon, MsgIcon::Warning);
        // The row is the grid line of the offending record, which is its index plus 1.
        EXPECT_EQ(scope_.host.shownRows, std::vector<int>{c.row});
    }
}

TEST_F(CodeSystem, LineCodesWithAlphanumericIdentifiers)
{
    // With alphanumeric codes a letter names a line just as a digit does, so 0A on its own is a
    // vertex without a start.
    setAlphanumericObjectCodes(true);
    EXPECT_FALSE(checkLineCodes(calculation({"0A"})));
    ASSERT_EQ(scope_.host.messages.size(), 1u);
    EXPECT_EQ(scope_.host.messages[0].text, "Invalid object code at number 101.\r\nMissing start of line.");

    scope_.host.messages.clear();
    // Lines Z and A are checked separately. Line A closes as a rectangle with 4A and is then
    // closed with -A, which the numeric case rectangle then close also allows.
    EXPECT_TRUE(checkLineCodes(calculation({".Z", "0Z", "1Z", "2Z", ".A", "0A", "4A", "-A"})));
    EXPECT_TRUE(scope_.host.messages.empty());
}

TEST_F(CodeSystem, SwitchedOffRecordsTakeNoPart)
{
    auto records = calculation({".1", ".1", "01", "-1", "77"}, 51);
    // If counted, record 2 would be a double line start and record 4 a close after a single
    // segment. Switched off, only .1 and 01 remain, and those pass.
    records[1].enabled = false;
    records[3].enabled = false;
    records[4].rc = 35;
    records[4].enabled = false;
    EXPECT_TRUE(checkLineCodes(records));
    EXPECT_TRUE(checkCodeCombinations(records));
    EXPECT_TRUE(scope_.host.messages.empty());
}

// One object code, the positioning code given to it, and whether checkCodeCombinations must accept
// the pair.
struct CombinationCase {
    const char* tc;
    int rc;
    bool allowed;
};

TEST_F(CodeSystem, CodeCombinationsAllowedAndRefused)
{
    // Marks the block settings as completely read. The profile test below shows that checks come
    // out differently when they are not.
    settings().blockSettingsValid = true;
    // Point code 0 takes many positioning codes but not 0 or 36. Line codes take their own ranges,
    // such as .1 with 51 or 52 and -1 with 71, and .1 is refused with 35. Codes 100 and 150 pass
    // even with rc 0 or 999.
    const std::vector<CombinationCase> cases = {
        {"0", 35, true},    {"0", 39, true},   {"0", 45, true},   {"0", 46, true},   {"0", 47, true},
        {"0", 48, true},    {"0", 49, true},   {"0", 81, true},   {"0", 82, true},   {"0", 83, true},
        {"0", 84, true},    {"0", 88, true},   {"0", 89, true},   {"", 35, true},    {"0", 0, false},
        {"0", 36, false},   {".1", 51, true},  {".1", 52, true},
        {"01", 54, true},   {"11", 55, true},  {"21", 56, true},  {"31", 58, true},  {"41", 59, true},
        {"-1", 71, true},   {"01", 72, true},  {"01", 74, true},  {"01", 75, true},  {"01", 76, true},
        {"01", 78, true},   {"01", 79, true},  {"01", 85, true},  {".1", 35, false}, {"01", 82, false},
        {"01", 53, false},  {"1", 51, true},   {"1", 35, false},  {"0A", 35, true},  {"0A", 51, false},
        {"77", 75, true},   {"99", 85, true},  {"50", 51, true},  {"55", 35, false}, {"55", 86, false},
        {"150", 35, true},  {"150", 999, true}, {"100", 0, true},
        // A point's own record as the conversion writes it: object code "00" (or "0", or
        // none) with the positioning code of the measured point.
        {"00", 35, true},   {"00", 85, true},  {"00", 51, true},  {"00", 75, true},  {"00", 72, true},
        {"00", 79, true},   {"0", 55, true},   {"", 85, true},    {"00", 53, false}, {"00", 86, false},
        {"00", 0, false},   {"0A", 85, false}, {"0A", 75, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tc " << c.tc << " rc " << c.rc);
        scope_.host.messages.clear();
        scope_.host.shownRows.clear();
        // Record 101 is code 0 with rc 35, a pair that is allowed, so any message concerns record
        // 102 with the case's codes.
        auto records = calculation({"0", c.tc}, 35);
        records[1].rc = c.rc;
        const bool ok = checkCodeCombinations(records);
        EXPECT_EQ(ok, c.allowed);
        if (c.allowed) {
            EXPECT_TRUE(scope_.host.messages.empty());
            continue;
        }
        ASSERT_EQ(scope_.host.messages.size(), 1u);
        // The combination message names only the point number and gives no reason.
        EXPECT_EQ(scope_.host.messages[0].text, "Invalid object or positioning code at number 102.");
        EXPECT_EQ(scope_.host.messages[0].icon, MsgIcon::Warning);
        EXPECT_EQ(scope_.host.shownRows, std::vector<int>{2});
    }
}

TEST_F(CodeSystem, ProfileCodesOnBlocksNeedTheProfileMark)
{
    settings().blockSettingsValid = true;
    settings().blocks.entry(55).inProfiel = true;
    for (int rc : {82, 83}) {
        SCOPED_TRACE(rc);
        // Block 55 carries the profile mark and passes with rc 82 or 83. Block 56 has no mark, so
        // the error names number 102.
        auto records = calculation({"55", "56", "0"}, rc);
        scope_.host.messages.clear();
        scope_.host.shownRows.clear();
        EXPECT_FALSE(checkCodeCombinations(records));
        ASSERT_EQ(scope_.host.messages.size(), 1u);
        EXPECT_EQ(scope_.host.messages[0].text,
                  "Error: block not available at point number 102.\r\nSee block settings.");
        EXPECT_EQ(scope_.host.shownRows, std::vector<int>{2});
    }

    // Without a completely read block settings file no block is marked.
    settings().blockSettingsValid = false;
    scope_.host.messages.clear();
    // The same block 55 now fails at 101, because its mark is not used while the settings count as
    // unread.
    EXPECT_FALSE(checkCodeCombinations(calculation({"55"}, 82)));
    ASSERT_EQ(scope_.host.messages.size(), 1u);
    EXPECT_EQ(scope_.host.messages[0].text, "Error: block not available at point number 101.\r\nSee block settings.");
}

TEST_F(CodeSystem, AlphanumericClassValues)
{
    setAlphanumericObjectCodes(true);
    // With alphanumeric codes, line codes with letters pass with rc 51 as their digit forms do.
    EXPECT_TRUE(checkCodeCombinations(calculation({".B", "0A", "4Z", "-C"}, 51)));
    // 0A is now a line vertex, so rc 35 is refused for it, unlike the numeric case of 0A with 35
    // in the list above.
    EXPECT_FALSE(checkCodeCombinations(calculation({"0", "0A"}, 35)));
    ASSERT_EQ(scope_.host.messages.size(), 1u);
    EXPECT_EQ(scope_.host.messages[0].text, "Invalid object or positioning code at number 102.");
}

} // namespace
} // namespace meridan::testing
