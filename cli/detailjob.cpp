/*
 * Adapts the shared detail job to the command line. Its options are taken out of the arguments,
 * and the files it reads are named so outputs can be checked against them. A run reads the
 * calculation's enabled records, makes a missing control file stop the job with a message, and
 * computes it under a RecordFailureHost.
 */
#include "cli/detailjob.h"

#include "cli/calculationfile.h"
#include "cli/recordfailurehost.h"
#include "core/host.h"

#include <iostream>

namespace meridan::cli {

bool takeDetailJobOptions(std::vector<std::string>& args, DetailJobOptions& options, std::string& error)
{
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--3d") {
            options.is3D = true;
        } else if (arg == "--cfp" || arg == "--chp") {
            if (i + 1 >= args.size()) {
                error = arg + " needs a file name";
                return false;
            }
            (arg == "--cfp" ? options.cfp : options.chp) = args[++i];
        } else {
            rest.push_back(arg);
        }
    }
    // The arguments are replaced only on success; after an error they are left as given.
    args = std::move(rest);
    return true;
}

std::vector<std::filesystem::path> detailJobInputs(const std::filesystem::path& calFile,
                                                   const DetailJobOptions& options)
{
    return {calFile, controlStationFileOf(calFile, options), benchmarkFileOf(calFile, options)};
}

void stopOnMissingControlFiles(DetailJobOptions& options)
{
    options.missing = MissingControlFile::stop;
    options.reportMissing = [](const std::filesystem::path& path, bool benchmarks) {
        std::cerr << "meridan-cli: the " << (benchmarks ? "benchmark" : "control-station") << " file " << path.string()
                  << " does not exist (give " << (benchmarks ? "--chp" : "--cfp") << " FILE)\n";
    };
}

std::optional<CliDetailJob> runDetailJob(const std::filesystem::path& calFile, DetailJobOptions options)
{
    CliDetailJob job;
    const auto records = readEnabledCalRecords(calFile, job.project);
    if (!records)
        return std::nullopt;
    stopOnMissingControlFiles(options);
    RecordFailureHost failures;
    ScopedHost scope(failures);
    std::optional<DetailJob> computed = meridan::runDetailJob(*records, job.project, calFile, options);
    if (!computed)
        return std::nullopt;
    // Only the DetailJob part is overwritten, keeping the project header that was read with the
    // records.
    static_cast<DetailJob&>(job) = std::move(*computed);
    return job;
}

} // namespace meridan::cli
