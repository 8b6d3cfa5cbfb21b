#pragma once
// Where the program finds what ships with it and where it keeps what it writes for itself.

#include <filesystem>
#include <string_view>

namespace meridan {

// The application name under which per-user files are kept.
inline constexpr const char* kApplicationName = "Meridan_demo";

// The folder of the running executable.
std::filesystem::path executableFolder();

// The program folder: data files, templates, help pages and the shape folder. The installed
// share folder (../share/meridan beside bin/) when it exists, else the build tree's data/
// (build/bin/../data); a missing folder is named as the installed one.
std::filesystem::path programFolder();

// Per-user folders (XDG), created on demand by their users:
// $XDG_STATE_HOME/Meridan_demo (default ~/.local/state/Meridan_demo) for the log,
// $XDG_CONFIG_HOME/Meridan_demo (default ~/.config/Meridan_demo) for the settings.
std::filesystem::path userStateFolder();
std::filesystem::path userConfigFolder();

// The desktop's documents folder: XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs, or
// ~/Documents; empty when neither names an existing folder other than the home folder.
std::filesystem::path userDocumentsFolder();
// Where a new user's jobs go: "Meridan" in the documents folder, or ~/Meridan without one.
std::filesystem::path userProjectFolder();

// Side files. Extensions are given with their dot (".cal") and compared without regard to
// case, so "JOB.CAL" has the extension ".cal". Only the file name changes, never a folder.
bool hasExtension(const std::filesystem::path& path, std::string_view extension);
// `path` with its extension `expected` replaced by `replacement` ("job.cal", ".cal", ".pro"
// gives "job.pro"; "job.CAL", ".cal", "_3D.dxf" gives "job_3D.dxf"); a path with another
// extension, or none, gets `replacement` appended.
std::filesystem::path sideFilePath(const std::filesystem::path& path, std::string_view expected,
                                   std::string_view replacement);

// Whether two paths name one file: the same path once links and "." and ".." are resolved,
// or one file under two names (a hard link). A file that does not exist yet is compared by
// its resolved path.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace meridan
