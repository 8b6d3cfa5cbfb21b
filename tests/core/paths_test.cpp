#include "core/paths.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

TEST(SideFilePath, ReplacesOnlyTheExtensionWhateverItsCase)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/jobs/road.cal", "/jobs/road.pro"},
        {"/jobs/JOB.CAL", "/jobs/JOB.pro"},          // never the calculation itself
        {"/jobs.cal/road.Cal", "/jobs.cal/road.pro"}, // a folder name is left alone
        {"/jobs/road.cal.cal", "/jobs/road.cal.pro"},
        {"/jobs/road.cpt", "/jobs/road.cpt.pro"},    // another extension: appended
        {"/jobs/road", "/jobs/road.pro"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sideFilePath(c.path, ".cal", ".pro"), std::filesystem::path(c.expected)) << c.path;
    EXPECT_TRUE(hasExtension("a/B.CAL", ".cal"));
    EXPECT_FALSE(hasExtension("a/b.calx", ".cal"));
    EXPECT_FALSE(hasExtension("a.cal/b", ".cal"));
}

} // namespace
} // namespace meridan
