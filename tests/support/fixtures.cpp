/*
 * Helpers for tests: folders compiled in as macros, a scratch folder per object, an environment
 * variable set for a scope, whole-file byte and line helpers, and running a program with its
 * output captured. `runProgram` builds on the others. It redirects the program's streams into
 * files inside a TempDir, reads them back with `readBytes`, and the folder is removed when the
 * call returns.
 */
#include "tests/support/fixtures.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace meridan::testing {

std::filesystem::path fixturesDir() { return MERIDAN_FIXTURES_DIR; }
std::filesystem::path dataDir() { return MERIDAN_DATA_DIR; }
std::filesystem::path samplesDir() { return MERIDAN_SAMPLES_DIR; }
std::filesystem::path cliPath() { return MERIDAN_CLI_PATH; }
std::filesystem::path testOutputDir()
{
    // create_directories does nothing when the folder exists, so every call may make it.
    const std::filesystem::path folder = MERIDAN_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(folder);
    return folder;
}

TempDir::TempDir()
{
    // One counter is shared by every TempDir in the process; with the process id it gives distinct
    // names within a run and across concurrent test processes, e.g. meridan-test-4242-0, then -1.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("meridan-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears anything left under the same name by an earlier process that had the same id.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name)
{
    // getenv gives null when the variable is unset; `had_` records this so the destructor unsets
    // it instead of setting it empty.
    if (const char* old = std::getenv(name)) {
        had_ = true;
        old_ = old;
    }
    ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (had_)
        ::setenv(name_.c_str(), old_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // Streams the whole file unchanged; a file that cannot be opened gives an empty string.
    content << in.rdbuf();
    return content.str();
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb\r\n" gives "a" and "b", "a\r\nb" gives the same, and empty text gives no lines; when
    // no CR LF remains, substr with npos takes the rest.
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> fileLines(const std::filesystem::path& path) { return crlfLines(readBytes(path)); }

std::string reportText(const std::filesystem::path& path)
{
    std::string text;
    for (const std::string& line : fileLines(path))
        text += line + "\n";
    return text;
}

std::string said(const std::string& message)
{
    const std::string prefix = "meridan-cli: ";
    // said("bad") gives "meridan-cli: bad", while said("meridan-cli: bad") and said("") come back
    // unchanged.
    return message.empty() || message.starts_with(prefix) ? message : prefix + message;
}

CliResult runCli(const std::string& arguments) { return runProgram(cliPath(), arguments); }

CliResult runProgram(const std::filesystem::path& program, const std::string& arguments)
{
    TempDir capture;
    const auto outPath = capture / "out.txt";
    const auto errPath = capture / "err.txt";
    // Standard input comes from /dev/null, so a program that reads input sees end of file instead
    // of waiting. The program path is single-quoted, but the arguments go to the shell as written.
    const std::string command = "'" + program.string() + "' " + arguments + " </dev/null >'" + outPath.string() +
                                "' 2>'" + errPath.string() + "'";
    const int status = std::system(command.c_str());
    CliResult result;
    // -1 when the program was ended by a signal instead of exiting.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readBytes(outPath);
    result.err = readBytes(errPath);
    return result;
}

} // namespace meridan::testing
