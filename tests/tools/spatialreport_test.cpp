// The report of a spatial fit, line by line as the user reads it in the .translog file.

#include "tools/spatialreport.h"

#include "core/catalogue.h"
#include "core/records.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::tools {
namespace {

using testing::crlfLines;

TEST(SpatialReport, ListsPairsOtherRowsAndTheMarkedCount)
{
    setLanguage(kEnglish);
    testing::ScriptedHostScope scope;
    // The document is the reference shifted by (-10, -20, -0.5), with the square's centre
    // point 5 cm high: the fit turns nothing and leaves -1 cm at the corners, +4 cm at 5.
    // Row 6 is left out by its weight 0 (3 cm off in x), row 7 has no reference, row 8 no
    // height.
    const std::vector<SpacePoint> reference{{1, 110, 210, 10}, {2, 90, 210, 10}, {3, 90, 190, 10},
                                            {4, 110, 190, 10}, {5, 100, 200, 10}, {6, 130, 230, 10}};
    std::vector<SpacePoint> document;
    for (const SpacePoint& p : reference)
        document.push_back({p.number, p.x - 10, p.y - 20, p.z - 0.5});
    document[4].z += 0.05;
    document[5].x += 0.03;
    std::vector<PairingEntry> rows = pairingByEqualNumbers(document, reference);
    rows[5].weight = 0;
    const auto fit = fitSpatial(document, reference, rows, {});
    ASSERT_TRUE(fit);

    const std::vector<OtherRow> others{{"6", fit->motion.apply({document[5].x, document[5].y, document[5].z})},
                                       {"7", fit->motion.apply({0, 0, 0})},
                                       {"8", std::nullopt}};
    const std::string report = spatialFitReport(*fit, others, {"/job/a.coo", "/job/ref.coo", true, 20});
    EXPECT_EQ(crlfLines(report),
              (std::vector<std::string>{
                  "Coordinates transformed of /job/a.coo on /job/ref.coo",
                  "",
                  "       1,    110.0000,    210.0000,      9.9900, dx=     0.0000, dy=     0.0000, dz=    -0.0100",
                  "       2,     90.0000,    210.0000,      9.9900, dx=     0.0000, dy=     0.0000, dz=    -0.0100",
                  "       3,     90.0000,    190.0000,      9.9900, dx=     0.0000, dy=     0.0000, dz=    -0.0100",
                  "       4,    110.0000,    190.0000,      9.9900, dx=     0.0000, dy=     0.0000, dz=    -0.0100",
                  "       5,    100.0000,    200.0000,     10.0400, dx=     0.0000, dy=     0.0000, dz=     0.0400!",
                  "       6,    130.0300,    230.0000,      9.9900, dx=     0.0300, dy=     0.0000, dz=    -0.0100",
                  "       7,     10.0000,     20.0000,      0.4900",
                  "Not moved, without height: 8",
                  "",
                  "Rotation (gon): omega=     0.0000, phi=     0.0000, kappa=     0.0000",
                  "Shift (m): dx=    10.0000, dy=    20.0000, dz=     0.4900",
                  "RMS of the residues (m): dx=     0.0000, dy=     0.0000, dz=     0.0200",
                  "There are 1 residues greater than 20 mm",
              }));
    EXPECT_EQ(spatialReportPath("/job/a.coo"), std::filesystem::path("/job/a.translog"));
}

} // namespace
} // namespace meridan::tools
