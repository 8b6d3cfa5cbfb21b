#include "tests/support/dxfreaders.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path)
{
    std::string text = "'";
    for (char c : path.string())
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

ReaderRun run(const std::string& program, const std::string& arguments)
{
    ReaderRun result;
    result.available = std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
    if (!result.available)
        return result;
    FILE* pipe = ::popen((program + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

ReaderRun ezdxfAudit(const std::filesystem::path& path) { return run("ezdxf", "audit " + quoted(path)); }

ReaderRun ogrinfo(const std::filesystem::path& path, bool summaryOnly)
{
    return run("ogrinfo", std::string("-ro -al ") + (summaryOnly ? "-so " : "") + quoted(path));
}

} // namespace meridan::testing
