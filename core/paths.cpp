/*
 * Finds program and per-user folders from the running executable's location, the XDG variables and
 * HOME, and provides small helpers for side files and file identity. An XDG variable counts only
 * when it is set, non-empty and absolute; otherwise a fallback below the home folder is used, and
 * the home folder itself falls back to the temporary folder. userDocumentsFolder reads
 * user-dirs.dirs through documentsEntry, and userProjectFolder builds on its result.
 */
#include "core/paths.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace meridan {
namespace {

std::filesystem::path homeFolder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

std::filesystem::path xdgFolder(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    // A relative value is ignored, so the fallback below home applies.
    if (value && *value && std::filesystem::path(value).is_absolute())
        return std::filesystem::path(value) / kApplicationName;
    return homeFolder() / fallbackBelowHome / kApplicationName;
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file: a quoted path, absolute or
// starting with "$HOME/".
std::filesystem::path documentsEntry(const std::filesystem::path& userDirsFile)
{
    std::ifstream in(userDirsFile);
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    // Only the first line that starts exactly with the key decides; an indented or commented-out
    // line does not match. A missing file reads no lines and gives an empty path.
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0)
            continue;
        const auto end = line.find('"', key.size());
        if (end == std::string::npos)
            return {};
        const std::string value = line.substr(key.size(), end - key.size());
        if (value == "$HOME")
            return homeFolder();
        // "$HOME/Docs" gives the home folder / "Docs"; a relative value, or one with an unclosed
        // quote, gives an empty path.
        if (value.rfind("$HOME/", 0) == 0)
            return homeFolder() / value.substr(6);
        if (!value.empty() && value.front() == '/')
            return value;
        return {};
    }
    return {};
}

} // namespace

std::filesystem::path executableFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the working folder is used instead; an error there too gives
    // an empty path.
    if (ec)
        return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path programFolder()
{
    // Installed: the share folder the install rules name, relative to bin/ so that a package
    // or an install under any prefix (or DESTDIR) finds it. Built: build/bin/../data.
    const auto exeFolder = executableFolder();
    const auto installed = (exeFolder / MERIDAN_DATA_FROM_BIN).lexically_normal();
    const auto built = exeFolder.parent_path() / "data";
    std::error_code ec;
    // The build tree's data is chosen only when the installed folder is missing and data exists;
    // otherwise the installed path is returned even if it is missing.
    if (!std::filesystem::is_directory(installed, ec) && std::filesystem::is_directory(built, ec))
        return built;
    return installed;
}

std::filesystem::path userStateFolder() { return xdgFolder("XDG_STATE_HOME", ".local/state"); }
std::filesystem::path userConfigFolder() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path userDocumentsFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path configFolder = config && *config && std::filesystem::path(config).is_absolute()
                                                   ? std::filesystem::path(config)
                                                   : homeFolder() / ".config";
    std::error_code ec;
    const auto home = std::filesystem::weakly_canonical(homeFolder(), ec);
    // The desktop points the documents folder at the home folder when it has none.
    for (const auto& candidate : {documentsEntry(configFolder / "user-dirs.dirs"), homeFolder() / "Documents"}) {
        if (!candidate.empty() && std::filesystem::is_directory(candidate, ec) &&
            std::filesystem::weakly_canonical(candidate, ec) != home)
            return candidate;
    }
    return {};
}

std::filesystem::path userProjectFolder()
{
    const auto documents = userDocumentsFolder();
    return (documents.empty() ? homeFolder() : documents) / "Meridan";
}

bool hasExtension(const std::filesystem::path& path, std::string_view extension)
{
    const std::string actual = path.extension().string();
    // extension() includes the dot, so "JOB.CAL" gives ".CAL" and matches ".cal"; a path without
    // an extension matches only an empty one.
    return std::equal(actual.begin(), actual.end(), extension.begin(), extension.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::filesystem::path sideFilePath(const std::filesystem::path& path, std::string_view expected,
                                   std::string_view replacement)
{
    std::filesystem::path result = path;
    if (hasExtension(path, expected))
        result.replace_filename(path.stem().string() + std::string(replacement));
    else
        result += replacement;
    return result;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code errorA, errorB;
    const std::filesystem::path canonicalA = std::filesystem::weakly_canonical(a, errorA);
    const std::filesystem::path canonicalB = std::filesystem::weakly_canonical(b, errorB);
    // Resolved-path equality also covers files that do not exist yet; equivalent then catches hard
    // links and gives false when either file is missing.
    if (!errorA && !errorB && canonicalA == canonicalB)
        return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace meridan
