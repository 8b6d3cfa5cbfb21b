#pragma once
// What the desktop opens a file with.

#include <filesystem>

namespace meridan::editor {

// Whether the desktop names a program for files of the type of `path` (the default
// application of its MIME type, as xdg-mime tells it). False without xdg-mime; true when
// xdg-mime does not answer in time, leaving it to the desktop's opener.
bool desktopOpensFilesLike(const std::filesystem::path& path);

} // namespace meridan::editor
