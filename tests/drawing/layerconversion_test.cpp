/*
 * Checks layer conversion lists: parsing their comma-separated text, mapping point layer codes to
 * target layers with pointLayer, writing the canonical file text back, and the messages for
 * refused lines and typed rows. English is set before each test so that messages compare as
 * English strings. The parsed helper turns a parse failure into a test failure that carries the
 * error text. It then returns an empty list so the calling test can go on. The last test reads and
 * writes real files, with a scripted host catching the messages shown.
 */
#include "drawing/layerconversion.h"

#include "core/catalogue.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

class LayerConversionTest : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }

    static LayerConversionList parsed(const std::string& text)
    {
        LayerConversionError error;
        auto list = LayerConversionList::parse(text, error);
        EXPECT_TRUE(list) << error.text();
        return list ? *list : LayerConversionList{};
    }
};

TEST_F(LayerConversionTest, ConvertsLayerCodesThroughTheActiveList)
{
    // The comment line is skipped. Codes match with case and leading zeros ignored, so 05 and 5
    // find source 5, b and 0B find B, and the target loses its leading zero. An unmatched code
    // such as 06, or any code with no active list, comes out trimmed and without leading zeros,
    // keeping a lone 0.
    const LayerConversionList list = parsed("; roads\r\nSource,Target,Description\r\n5,03wegen,roads\r\nB,water\r\n");
    struct Case {
        const char* layerCode;
        const LayerConversionList* active;
        const char* layer;
    };
    const Case cases[] = {
        {"05", &list, "3wegen"}, {"5", &list, "3wegen"},  {"b", &list, "water"},  {"0B", &list, "water"},
        {"06", &list, "6"},      {"007", nullptr, "7"},   {"05", nullptr, "5"},   {" 0 ", nullptr, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointLayer(c.layerCode, c.active), c.layer) << c.layerCode;
}

TEST_F(LayerConversionTest, TargetFirstHeaderSortingAndFileText)
{
    // Columns are found by header name in any case and order. The blank line is skipped, and a
    // third field becomes the description. Sources are padded to two characters and sorted in
    // base-36 order.
    const LayerConversionList list = parsed("target,SOURCE\nriool,z\n\nwegen,5,roads\n");
    ASSERT_EQ(list.rows().size(), 2u);
    EXPECT_EQ(list.rows()[0].source, "05"); // base-36 order: 5 before z
    EXPECT_EQ(list.rows()[0].target, "wegen");
    EXPECT_EQ(list.rows()[1].source, "0z");
    EXPECT_EQ(list.fileText(), "Source,Target,Description\r\n05,wegen,roads\r\n0z,riool,\r\n");
    EXPECT_EQ(parsed(list.fileText()).fileText(), list.fileText());
}

TEST_F(LayerConversionTest, RefusesBadLinesWithTheirCounter)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // The header counts as row 0, so the lone 6 is row 2. A fourth field also makes a row
    // incomplete, while codes such as 123 or 5- are refused with their line number.
    const Case cases[] = {
        {"Layer,Target\r\n5,wegen\r\n", "Incomplete row nr.0"},
        {"Source,Target\r\n5,wegen\r\n6\r\n", "Incomplete row nr.2"},
        {"Source,Target\r\n5,wegen,a,b\r\n", "Incomplete row nr.1"},
        {"Source,Target\r\n5,wegen\r\n123,riool\r\n", "Invalid layer code on line 2"},
        {"Source,Target\r\n5-,wegen\r\n", "Invalid layer code on line 1"},
    };
    for (const Case& c : cases) {
        LayerConversionError error;
        EXPECT_FALSE(LayerConversionList::parse(c.text, error)) << c.text;
        EXPECT_EQ(error.text(), c.message) << c.text;
    }
}

TEST_F(LayerConversionTest, TypedRowsCheckedBeforeSaving)
{
    const std::vector<LayerConversionRow> repeated{{"05", "wegen", ""}, {"0a", "water", ""}, {"5", "paden", ""}};
    EXPECT_EQ(repeatedSourceProblem(repeated), "Identical source layer on line 3");
    EXPECT_EQ(incompleteRowProblem(repeated), std::nullopt);
    const std::vector<LayerConversionRow> incomplete{{"05", "wegen", ""}, {"06", " ", "roads"}};
    EXPECT_EQ(repeatedSourceProblem(incomplete), std::nullopt);
    EXPECT_EQ(incompleteRowProblem(incomplete), "Incomplete data on line nr. 2");
}

TEST_F(LayerConversionTest, FileRoundTripAndRefusalShown)
{
    ScriptedHostScope scope;
    TempDir dir;
    writeBytes(dir / "lagen.txt", "Source,Target,Description\r\n5,03wegen,wegen en paden\r\n");
    const auto list = readConversionList(dir / "lagen.txt");
    ASSERT_TRUE(list);
    ASSERT_TRUE(writeConversionList(dir / "copy.txt", *list));
    EXPECT_EQ(readBytes(dir / "copy.txt"), "Source,Target,Description\r\n05,03wegen,wegen en paden\r\n");

    // A three-character code makes the read fail, and the host shows that single parse message.
    writeBytes(dir / "bad.txt", "Source,Target\r\n5,wegen\r\n100,riool\r\n");
    EXPECT_FALSE(readConversionList(dir / "bad.txt"));
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"Invalid layer code on line 2"});
}

} // namespace
} // namespace meridan::testing
