/*
 * Checks that withFilterExtension gives a bare file name the extension of the chosen entry in a
 * dialog filter, and leaves names that already have an extension, or whose entry names none,
 * unchanged.
 */
#include "core/host.h"

#include <gtest/gtest.h>

using namespace meridan;

TEST(Host, NameWithoutExtensionGetsTheChosenTypes)
{
    const std::string importTypes = "Measure (*.mes)|*.mes|Coordinates (*.coo)|*.coo";
    const std::string cooTypes = "Coordinates (*.coo)|*.coo|Control stations|*.cfp;*.CFP|All files|*.*";
    struct Case {
        std::string name;
        std::string filter;
        int type;
        std::string expected;
    };
    // Entries are "description|pattern" pairs counted from 1, so in importTypes type 1 gives
    // ".mes" and type 2 ".coo". "job.v2" keeps ".v2" although the filter lists it nowhere.
    const Case cases[] = {
        {"/jobs/leica_gsi8_ertola", importTypes, 1, "/jobs/leica_gsi8_ertola.mes"},
        {"/jobs/leica_gsi8_ertola", importTypes, 2, "/jobs/leica_gsi8_ertola.coo"},
        {"/jobs/job.mes", importTypes, 2, "/jobs/job.mes"},   // an extension typed stays
        {"/jobs/job.v2", importTypes, 1, "/jobs/job.v2"},
        {"/jobs/net", cooTypes, 2, "/jobs/net.cfp"},          // first of several patterns
        {"/jobs/any", cooTypes, 3, "/jobs/any"},              // "*.*" names no extension
        {"/jobs/job", importTypes, 3, "/jobs/job"},           // no such entry
    };
    // Streaming the name and type labels each failing case.
    for (const auto& c : cases)
        EXPECT_EQ(withFilterExtension(c.name, c.filter, c.type).string(), c.expected) << c.name << " type " << c.type;
}
