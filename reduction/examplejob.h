#pragma once
// The worked example a new user finds in the project folder: a measurement of one set-up
// and the calculation converted from it, written as the program writes any job.

#include <filesystem>

namespace meridan {

inline constexpr const char* kExampleMeasurement = "example.mes";
inline constexpr const char* kExampleCalculation = "example.cal";

// Writes the measurement, the calculation and its conversion report into `folder`.
// False (message shown) when a file could not be written.
bool writeExampleJob(const std::filesystem::path& folder);

// At start-up, before the project directory is checked: when the project directory is the
// per-user default and does not exist yet, it is created with the example job in it.
// Any other project directory is left to the check.
void prepareDefaultProjectDirectory();

} // namespace meridan
