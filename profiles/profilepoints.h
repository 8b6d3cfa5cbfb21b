#pragma once
// From computed points to profiles: selecting the profile points, sorting them by profile
// number, the positioning-code check, the profile point file (.pro) and the grouping into
// CProfiel objects. Report lines are appended to a report text, each ending in CR LF.

#include "core/pointids.h"
#include "core/records.h"
#include "profiles/profile.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan {

// The sorted profile points and the profiles over them.
struct ProfileSet {
    std::vector<CPro> points;       // ascending profile number, equal numbers in input order
    std::vector<CProfiel> profiles; // in the order of their points
    double lowestZ = 0;             // the lowest minz of all profiles, m
};

// Every computed point with positioning code 82 or 83 as a profile point, in order. The
// conversion writes a coded profile point as its coded record followed by a record with
// object code "00" of the same point; that second record is left out, as it would make
// every coded point an origin. A point coded only "0" (a single record) stays.
std::vector<CPro> selectProfilePoints(std::span<const CCpt> computed);

// The points sorted by profile number (stable: equal numbers keep their order). For every
// point whose positioning code differs from that of the first point of its profile, the
// report gets message 1071 and the point number (with its id when `ids` names one); the
// point stays in its profile.
std::vector<CPro> sortProfilePoints(std::span<const CPro> points, std::string& report, const PointIds& ids = {});

// The profiles of sorted points: a new profile at every change of profile number.
std::vector<CProfiel> groupProfiles(std::span<const CPro> sorted);

// Selecting, sorting, the code check, writing the .pro file and grouping. `drawingPath`
// is named in the file's header. Nothing when the .pro file could not be written (the
// writer has shown why).
std::optional<ProfileSet> buildProfiles(std::span<const CCpt> computed, const std::filesystem::path& proFile,
                                        const std::filesystem::path& drawingPath, std::string& report);
// The same from profile points that were edited, without the selection; `ids` as for
// sortProfilePoints.
std::optional<ProfileSet> rebuildProfiles(std::span<const CPro> points, const std::filesystem::path& proFile,
                                          const std::filesystem::path& drawingPath, std::string& report,
                                          const PointIds& ids = {});

} // namespace meridan
