#pragma once
// The project data of a measurement file that an import is about to write: the default
// project data of the settings store, the survey date today, no remarks, in the layout the
// import writes.

#include "core/recordfiles.h"

#include <filesystem>

namespace meridan {

CProjectSettings newProjectData(const std::filesystem::path& output);

} // namespace meridan
