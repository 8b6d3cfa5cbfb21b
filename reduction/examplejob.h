#pragma once
// The worked example a new user finds in the project folder: a small street-corner job
// surveyed from true coordinates with the survey simulator, written as the surveyor brings
// it home (the instrument file, the measurement and the project's known points) so that
// every step of the road (import, conversion, traverse, benchmarks, detail points,
// constructions, drawings, control list, overviews) can be run on it.

#include "core/surveysim.h"

#include <filesystem>
#include <string>
#include <vector>

namespace meridan {

inline constexpr const char* kExampleInstrumentFile = "example.gsi";
inline constexpr const char* kExampleMeasurement = "example.mes";
inline constexpr const char* kExampleCalculation = "example.cal";

// The true positions the example was surveyed from, for whoever checks what a step made.
struct ExampleTruth {
    std::vector<int> knownStations;  // in the .cfp (no height)
    std::vector<int> newStations;    // computed by the traverse
    std::vector<int> benchmarks;     // in the .chp
    std::vector<int> detailPoints;   // every point the detail computation places
    SurveySim survey;                // at(number) is the true position of any of them
};

// The survey of the example: the control chain, the level run and the details.
ExampleTruth surveyExampleJob();

// Writes into `folder` the instrument file (Leica GSI16), the measurement its import gives,
// the calculation (with the conversion report), the attributes and the project's
// control-station and benchmark files holding only the known points.
// False (message shown) when a file could not be written.
bool writeExampleJob(const std::filesystem::path& folder);

// The files writeExampleJob writes into `folder`, the instrument file first.
std::vector<std::filesystem::path> exampleJobFiles(const std::filesystem::path& folder);

// "Open worked example" in either front end: asks before replacing an example already in
// `folder` (message 6451, No by default) and writes it, creating the folder when needed.
// False when the user kept the old one or a file could not be written (message shown).
bool offerToWriteExampleJob(const std::filesystem::path& folder);

// At start-up, before the project directory is checked: when the project directory is the
// per-user default and does not exist yet, it is created with the example job in it.
// Any other project directory is left to the check. Gives what was done, as the log says it
// ("Project folder created with an example: " and the folder), or nothing.
std::string prepareDefaultProjectDirectory();

} // namespace meridan
