#pragma once
// Where tests find their files, and a fresh scratch folder per test.

#include <filesystem>
#include <string>
#include <vector>

namespace meridan::testing {

std::filesystem::path fixturesDir();
// The source tree's data/ folder: what ships beside the program (templates, catalogue).
std::filesystem::path dataDir();
// ../shared/samples beside the checkout; tests skip when it is absent.
std::filesystem::path samplesDir();
std::filesystem::path cliPath();
// Where tests leave what a person may want to look at after the run (renders of drawings):
// "test-output" in the build folder, made when first asked for.
std::filesystem::path testOutputDir();

// A new empty folder below the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Whole-file helpers for assertions on exact bytes.
std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
// A text's lines split at CR LF; a final line end gives no empty line, and a last line
// without one is given as it stands.
std::vector<std::string> crlfLines(const std::string& text);
// The lines of a file, split the same way.
std::vector<std::string> fileLines(const std::filesystem::path& path);
// A file's text with its CR LF line ends as LF, e.g. a report to compare with terminal text.
std::string reportText(const std::filesystem::path& path);

// Sets an environment variable for the lifetime of this object and restores the old value
// (or its absence) after, e.g. XDG_CONFIG_HOME for a settings store of the test's own.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    bool had_ = false;
    std::string old_;
};

// A message as meridan-cli writes it on standard error: "meridan-cli: " before it. A text
// that begins so already (a usage error written whole) and no text at all stay as they are.
std::string said(const std::string& message);

// Runs meridan-cli with the arguments (each quoted for the shell); captures stdout and
// stderr separately and returns the exit code.
struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
CliResult runCli(const std::string& arguments);
// The same for another program, e.g. an installed copy of meridan-cli.
CliResult runProgram(const std::filesystem::path& program, const std::string& arguments);

} // namespace meridan::testing
