#pragma once
// The conversion of a measurement file into a calculation file (MesCalConversie): the
// conversion of its records, the calculation file with the project header, and the
// conversion report beside it (".callog"), shown in the report window.

#include "core/recordfiles.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace meridan {

// Converts `measurements` (the records of `mesFile`, in document order) and writes
// `calFile` with the header of `project` and two comment lines that name both files. The
// layout (total station or GPS) is project.GPS. False when there was nothing to convert
// (message 719 shown) or a file could not be written (its message shown); the caller then
// reports that the conversion failed. `project` itself is not changed.
bool MesCalConversie(std::span<const CMes> measurements, const CProjectSettings& project,
                     const std::filesystem::path& mesFile, const std::filesystem::path& calFile);
// The same without showing the report: its text, or nothing after a failure (message shown).
std::optional<std::string> writeMesCalConversie(std::span<const CMes> measurements, const CProjectSettings& project,
                                                const std::filesystem::path& mesFile,
                                                const std::filesystem::path& calFile);

// How a conversion read from the measurement file ended.
enum class FileConversion {
    Converted,
    Unreadable, // the measurement file could not be read (its message shown)
    Failed,     // nothing to convert, or a file could not be written (message shown)
};
// As MesCalConversie, reading the measurements from `mesFile` as they are converted and
// writing each calculation line as it is finished, so that a file of any size converts in
// little memory. `project` is the header of the calculation: the measurement file's own
// (CProjectSettings::readFromFile) with the caller's changes. A file that turns out
// unreadable part way leaves no calculation, report or id table.
FileConversion MesCalConversie(const std::filesystem::path& mesFile, const CProjectSettings& project,
                               const std::filesystem::path& calFile);

// The report of a conversion into `calFile`: its extension ".cal" replaced by ".callog"
// (".callog" added to a name with another extension).
std::filesystem::path conversionReportPath(const std::filesystem::path& calFile);

// The calculation file proposed for a measurement file: its extension ".mes" replaced by
// ".cal" (".cal" added to a name with another extension).
std::filesystem::path proposedCalculationPath(const std::filesystem::path& mesFile);

} // namespace meridan
