#pragma once
// The command line's side of the detail job (jobs/detailjob.h) that every command computing
// detail points from a calculation file starts with: its options, and the job over the
// file's enabled records. A failure has been printed (a record failure as "line N:" and
// the message; a missing control file with the option that names another) when nothing
// comes back.

#include "cli/command.h"
#include "core/records.h"
#include "jobs/detailjob.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace meridan::cli {

inline constexpr const char* kDetailJobUsage = "[--3d] [--cfp FILE] [--chp FILE]";
inline const OptionHelp k3dOption{"--3d", "the detail points in space, with their heights; default off: in plan"};

// Takes "--3d", "--cfp FILE" and "--chp FILE" out of `args`; the rest stays in order.
// False with `error` set for an option without its file.
bool takeDetailJobOptions(std::vector<std::string>& args, DetailJobOptions& options, std::string& error);

// The files a job on `calFile` reads: the calculation, the control-station file and the
// benchmark file (the options' or the project's).
std::vector<std::filesystem::path> detailJobInputs(const std::filesystem::path& calFile,
                                                   const DetailJobOptions& options);

// Options for a job on the command line: a missing control file stops the job with a line
// that names the option giving another.
void stopOnMissingControlFiles(DetailJobOptions& options);

struct CliDetailJob : DetailJob {
    CProjectSettings project; // the calculation's header
};

// The job over the enabled records of `calFile` (none: message 719). A missing control
// file stops the job.
std::optional<CliDetailJob> runDetailJob(const std::filesystem::path& calFile, DetailJobOptions options);

} // namespace meridan::cli
