/*
 * Runs the coords group's help and tool dispatch through the command line, then calls two of its
 * helpers directly: the point-number list parser and the JSON writer. The help checks only look
 * for the usage lines, while the dispatch errors are matched in full, with exit code 2. The parser
 * cases pin the exact refusal text, which quotes both the offending item and the whole argument.
 * The JSON case builds one nested object through paired begin and end calls, with a key before
 * each value.
 */
#include "cli/jsonoutput.h"
#include "cli/pointlistoption.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::testing {
namespace {

TEST(CoordsGroup, HelpListsTheGroupAndUnknownToolsAreUsageErrors)
{
    const auto help = runCli("help");
    EXPECT_NE(help.out.find("  coords TOOL [ARGUMENTS]\n"), std::string::npos);

    const auto group = runCli("coords help");
    EXPECT_EQ(group.exitCode, 0);
    EXPECT_NE(group.out.find("usage: meridan-cli coords TOOL [ARGUMENTS]\n"), std::string::npos);

    const auto unknown = runCli("coords frobnicate");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, "meridan-cli: unknown coordinate tool \"frobnicate\"; see meridan-cli coords help\n");

    const auto none = runCli("coords");
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(none.err, "meridan-cli: no coordinate tool given; see meridan-cli coords help\n");
}

TEST(PointListOption, ReadsNumbersAndRangesAndNamesWhatItRefuses)
{
    std::string error;
    // Ranges are inclusive and expanded in place, the given order is kept, and 0 is accepted.
    const auto list = cli::parseNumberList("3,7-12,0", error);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->expand(), (std::vector<std::int64_t>{3, 7, 8, 9, 10, 11, 12, 0}));
    EXPECT_TRUE(list->contains(9));
    EXPECT_FALSE(list->contains(6));

    struct Case {
        const char* text;
        const char* error;
    };
    // Refused here are an empty item, a descending range, a negative number, a number above
    // 99999999, and a decimal.
    for (const Case& c : {Case{"3,,4", "\"\" in \"3,,4\" is not a number or a range N-M of numbers from 0 to 99999999"},
                          Case{"12-7", "\"12-7\" in \"12-7\" is not a number or a range N-M of numbers from 0 to 99999999"},
                          Case{"-5", "\"-5\" in \"-5\" is not a number or a range N-M of numbers from 0 to 99999999"},
                          Case{"123456789", "\"123456789\" in \"123456789\" is not a number or a range N-M of numbers "
                                            "from 0 to 99999999"},
                          Case{"1.5", "\"1.5\" in \"1.5\" is not a number or a range N-M of numbers from 0 to 99999999"}}) {
        SCOPED_TRACE(c.text);
        error.clear();
        EXPECT_FALSE(cli::parseNumberList(c.text, error));
        EXPECT_EQ(error, c.error);
    }

    // parsePointNumbers also demands the exact count, so three numbers where two are asked for are
    // refused.
    EXPECT_EQ(cli::parsePointNumbers("4,17", 2, error), (std::vector<std::int64_t>{4, 17}));
    EXPECT_FALSE(cli::parsePointNumbers("4,17,3", 2, error));
    EXPECT_EQ(error, "\"4,17,3\" must name 2 point numbers");
}

TEST(JsonOutput, WritesOneObjectThatReadsBackExactly)
{
    cli::JsonWriter json;
    json.beginObject();
    json.key("centre");
    // With the fourth argument false only x and y are written, as the expected text shows.
    json.point(155000.1, 463000.25, 0, false);
    json.key("radius");
    // 0.1 + 0.2 is written with all the digits needed to read back the same double.
    json.number(0.1 + 0.2);
    json.key("residuals");
    json.beginArray();
    json.beginObject();
    json.key("point");
    json.string("12\"a");
    json.key("dz");
    // NaN is written as null, and the quote inside the string is escaped.
    json.number(std::nan(""));
    json.endObject();
    json.endArray();
    json.endObject();
    EXPECT_EQ(json.text(), "{\"centre\": {\"x\": 155000.1, \"y\": 463000.25}, \"radius\": 0.30000000000000004, "
                           "\"residuals\": [{\"point\": \"12\\\"a\", \"dz\": null}]}");
}

} // namespace
} // namespace meridan::testing
