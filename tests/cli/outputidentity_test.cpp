// Every command that writes refuses an output that is a file it reads (or another of its
// outputs), whatever name the user gives it, and leaves every file as it was.

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace meridan::testing {
namespace {

// Single quotes keep the path as one word in the command line that runCli is given.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Maps every regular file under the folder, subfolders included, to its bytes, so comparing two
// snapshots reveals any file that was changed, added or removed.
std::map<std::filesystem::path, std::string> folderBytes(const std::filesystem::path& folder)
{
    std::map<std::filesystem::path, std::string> bytes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            bytes[entry.path()] = readBytes(entry.path());
    return bytes;
}

// One command line paired with the path its refusal message must name.
struct SameFileCase {
    const char* command;   // "{}" stands for the job folder
    const char* clashWith; // the file the message names, in the job folder
};

TEST(CliOutputIdentity, AnOutputThatIsAFileOfTheRunIsRefusedAndNothingChanges)
{
    // Some cases reach the same file by repeating its name, some by a path through sub/.., and one
    // by a hard link. The message names the path as it was typed, not in resolved form.
    const SameFileCase cases[] = {
        {"convert {}/job.mes -o {}/job.mes", "job.mes"},
        {"convert {}/job.mes -o {}/sub/../job.mes", "sub/../job.mes"},
        {"convert {}/job.mes -o {}/linked.mes", "linked.mes"}, // a hard link to job.mes
        {"detail-points {}/job.cal -o {}/job.cal", "job.cal"},
        {"detail-points {}/job.cal -o {}/job.cfp", "job.cfp"},
        {"constructions {}/job.cal -o {}/job.cal", "job.cal"},
        {"constructions {}/job.cal --cfp {}/other.cfp -o {}/other.cfp", "other.cfp"},
        {"topo {}/job.cal -o {}/job.cfp", "job.cfp"},
        {"profiles {}/job.cal -o {}/job.cal", "job.cal"},
        {"profile-drawing {}/job.cal -o {}/job.cal", "job.cal"},
        {"traverse {}/job.cal -o {}/job.cal", "job.cal"},
        {"benchmarks {}/job.cal -o {}/job.cal", "job.cal"},
        {"benchmarks {}/job.cal -o {}/job.cfp", "job.cfp"},
        {"control-list {}/job.cfp --transform {}/other.cfp -o {}/other.cfp", "other.cfp"},
        {"import --format gsi {}/linked.mes -o {}/job.mes", "job.mes"},
        {"stake-out {}/job.coo --format rec500 -o {}/job.coo", "job.coo"},
        // The coordinate tools write their document in place by default, but never a table,
        // report or drawing over a file they read, nor the document over its reference.
        {"coords compare {}/job.coo {}/other.coo -o {}/other.coo", "other.coo"},
        {"coords compare {}/job.coo {}/other.coo -o {}/job.coo", "job.coo"},
        {"coords compare {}/job.coo {}/other.coo -o {}/same.dxf --dxf {}/same.dxf", "same.dxf"},
        {"coords transform {}/job.coo {}/other.coo -o {}/other.coo", "other.coo"},
        {"coords stakeout-table {}/job.coo --from 1 -o {}/job.coo", "job.coo"},
        {"coords chain-offset {}/job.coo --baseline 1,2 --points 1 --table {}/job.coo", "job.coo"},
        {"coords rotate {}/job.coo --axis 1,2 --angle 10 -o {}/job.coo", "job.coo"},
    };
    // Each case gets a fresh TempDir with the same files, so one case's outcome cannot affect the
    // next.
    for (const SameFileCase& c : cases) {
        SCOPED_TRACE(c.command);
        TempDir dir;
        std::filesystem::create_directory(dir / "sub");
        std::filesystem::copy_file(fixturesDir() / "reduction" / "job.mes", dir / "job.mes");
        // linked.mes is a second name for the data of job.mes, so only a check of file identity,
        // not of names, can catch the clash.
        std::filesystem::create_hard_link(dir / "job.mes", dir / "linked.mes");
        std::filesystem::copy_file(fixturesDir() / "reduction" / "detail.cal", dir / "job.cal");
        std::filesystem::copy_file(fixturesDir() / "reduction" / "detail.cfp", dir / "job.cfp");
        std::filesystem::copy_file(fixturesDir() / "reduction" / "detail.cfp", dir / "other.cfp");
        writeBytes(dir / "job.coo", ";pointnr,           x,           y,           z,            info\r\n"
                                    "       1,    100.0000,    200.0000,     10.0000,\r\n"
                                    "       2,    150.0000,    250.0000,     12.0000,\r\n");
        std::filesystem::copy_file(dir / "job.coo", dir / "other.coo");
        writeBytes(dir / "job.gsi", "110001+00001000 21.322+00000000 22.322+00000000 31..00+00000100 \r\n");
        // The snapshot is taken after all setup, so the comparison below covers every file the
        // case could touch.
        const auto before = folderBytes(dir.path());

        std::string command = c.command;
        // Every "{}" is replaced by the quoted folder path, so a case may name the folder several
        // times.
        for (std::size_t at = command.find("{}"); at != std::string::npos; at = command.find("{}"))
            command.replace(at, 2, quoted(dir.path()));
        const CliResult result = runCli(command);

        // The refusal comes before any output path is printed: exit 1, one message and an empty
        // stdout.
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_EQ(result.err, said("Nothing written: an output would overwrite a file of this run: " +
                                  (dir.path() / c.clashWith).string() + "\n"));
        EXPECT_EQ(result.out, "");
        // The snapshots must be byte-equal: no file was created, changed or deleted, reports
        // included.
        EXPECT_EQ(folderBytes(dir.path()), before);
    }
}

} // namespace
} // namespace meridan::testing
