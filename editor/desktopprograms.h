#pragma once
// What the desktop opens a file with.

#include <filesystem>

namespace meridan::editor {

// Whether the desktop names a program for files of the type of `path` (the default
// application of its MIME type, as xdg-mime tells it). True when that cannot be asked (no
// xdg-mime): the desktop's opener then says itself what it cannot do.
bool desktopOpensFilesLike(const std::filesystem::path& path);

} // namespace meridan::editor
