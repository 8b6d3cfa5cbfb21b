/*
 * Checks that the profile code and layer checks accept a mixed set of records, then reject one bad
 * profile record each, showing a message and the record's source line.
 */
#include "profiles/profilechecks.h"
#include "tests/profiles/profile_builders.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

// Sets linenr as well as the codes, because the checks report the row a record came from and the
// test compares those rows.
CCal record(int puntnr, const std::string& tc, const std::string& lc, int rc, int linenr)
{
    CCal cal;
    cal.puntnr = puntnr;
    cal.tc = tc;
    cal.lc = lc;
    cal.rc = rc;
    cal.linenr = linenr;
    return cal;
}

TEST(ProfileChecks, TheFirstProfilePointWithABadCodeOrLayerIsShownAtItsLine)
{
    resetProfileSettings();
    ScriptedHostScope scripted;
    // Object code 55 and a layer with a letter are fine for a detail point (rc 51).
    std::vector<CCal> records{record(1, "55", "A1", 51, 3), record(2, "91", "01", 83, 4), record(3, "099", " 7 ", 82, 5),
                              record(4, "", "00", 83, 6)};
    EXPECT_TRUE(checkProfileCodes(records));
    EXPECT_TRUE(checkProfileLayers(records));
    EXPECT_TRUE(scripted.host.messages.empty());

    // Record 3 (rc 82) takes tc "55", which passed on rc 51, and record 4 loses its layer, so each
    // check now fails on one record.
    records[2].tc = "55";
    records[3].lc = "";
    EXPECT_FALSE(checkProfileCodes(records));
    EXPECT_FALSE(checkProfileLayers(records));
    ASSERT_EQ(scripted.host.texts(), (std::vector<std::string>{"Invalid object or positioning code at number 3.",
                                                               "Invalid layer code at number 4."}));
    // Rows 5 and 6 are the linenr values of records 3 and 4, not their places in the vector.
    EXPECT_EQ(scripted.host.shownRows, (std::vector<int>{5, 6}));
}

} // namespace
} // namespace meridan::testing
