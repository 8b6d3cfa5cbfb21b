#pragma once
// Small helpers that the files of the main window (editor/mrd_editor*.cpp) share; not for
// other parts of the editor.

#include "core/catalogue.h"
#include "editor/cataloguetext.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <string>

namespace meridan::editor::mainwindow {

inline std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace meridan::editor::mainwindow
