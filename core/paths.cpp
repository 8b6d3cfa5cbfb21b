#include "core/paths.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <system_error>

namespace meridan {
namespace {

std::filesystem::path xdgFolder(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    if (value && *value && std::filesystem::path(value).is_absolute())
        return std::filesystem::path(value) / kApplicationName;
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / fallbackBelowHome / kApplicationName;
}

} // namespace

std::filesystem::path executableFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path programFolder()
{
    std::error_code ec;
    const auto exeFolder = executableFolder();
    for (const auto& candidate : {exeFolder / "data", exeFolder.parent_path() / "data",
                                  exeFolder.parent_path() / "share" / "meridan"}) {
        if (std::filesystem::is_directory(candidate, ec))
            return candidate;
    }
    return exeFolder / "data";
}

std::filesystem::path userStateFolder() { return xdgFolder("XDG_STATE_HOME", ".local/state"); }
std::filesystem::path userConfigFolder() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

bool hasExtension(const std::filesystem::path& path, std::string_view extension)
{
    const std::string actual = path.extension().string();
    return std::equal(actual.begin(), actual.end(), extension.begin(), extension.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::filesystem::path sideFilePath(const std::filesystem::path& path, std::string_view expected,
                                   std::string_view replacement)
{
    std::filesystem::path result = path;
    if (hasExtension(path, expected))
        result.replace_extension(replacement);
    else
        result += replacement;
    return result;
}

} // namespace meridan
