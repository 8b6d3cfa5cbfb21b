/*
 * Adds level sights to the survey simulator. station remembers the axis height that the following
 * level sights subtract from, so each set-up's station call must come before its level calls. The
 * example track places the points and measures them in the order the header lists.
 */
#include "core/levelsim.h"

#include "core/formats.h"

namespace meridan {

void LevelSim::station(int number, double axisHeight, std::initializer_list<int> targets)
{
    axisHeight_ = axisHeight;
    setUp(number, axisHeight);
    for (int target : targets)
        direction(target, 0.0);
}

CCal& LevelSim::level(int puntnr, int point, int rc, bool faceTwo)
{
    // Aimed at the axis height, the sight runs level apart from curvature and refraction.
    CCal& record = staff(puntnr, point, rc, axisHeight_ - heightOf(point), faceTwo);
    record.V = faceTwo ? 300.0 : 100.0;
    // The correction grows with the square of the distance: for sd 30 it is 0.068 × 0.03 × 0.03 =
    // 0.0000612, which rounding to maatDecimals may remove.
    const double curvature = 0.068 * (record.sd / 1000.0) * (record.sd / 1000.0);
    // At station 1 on 501: 11.600 − 10.000 + 0.0000612, rounded, gives 1.600 at three decimals.
    record.maat = roundedAsWritten(axisHeight_ - heightOf(point) + curvature, maatDecimals());
    return record;
}

CCal& LevelSim::staff(int puntnr, int point, int rc, double targetHeight, bool faceTwo)
{
    return sight(puntnr, at(point), targetHeight, rc, std::to_string(point), faceTwo);
}

void LevelSim::placeExampleTrack()
{
    place(1, 100, 100);
    place(2, 180, 100);
    place(3, 140, 300);
    place(501, 70, 100, 10.000);
    place(601, 130, 100, 10.250);
    place(502, 230, 100, 10.006);
}

void LevelSim::measureExampleTrack(bool faceTwoToo)
{
    station(1, 11.600, {2, 3});
    level(10, 501, 81);
    level(11, 601, 84);
    if (faceTwoToo) {
        level(12, 501, 81, true);
        level(13, 601, 84, true);
    }
    station(2, 11.700, {1, 3});
    level(20, 601, 88);
    level(21, 502, 89);
    if (faceTwoToo) {
        level(22, 601, 88, true);
        level(23, 502, 89, true);
    }
}

std::vector<CCal> LevelSim::numberedRecords() const
{
    std::vector<CCal> numbered = records();
    for (std::size_t i = 0; i < numbered.size(); ++i)
        numbered[i].linenr = static_cast<std::int32_t>(i + 1);
    return numbered;
}

std::vector<CChp> LevelSim::benchmarks(std::initializer_list<int> numbers, double offset) const
{
    std::vector<CChp> list = controlStations(numbers, true);
    for (CChp& benchmark : list)
        benchmark.z += offset;
    return list;
}

} // namespace meridan
