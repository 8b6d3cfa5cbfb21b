#pragma once
// Catalogue texts that the settings need whatever the state of the catalogue: the file
// names and labels fall back to their English text when the number has no text yet.

#include "core/catalogue.h"

#include <string>

namespace meridan {

inline std::string catalogueTextOr(int id, const char* english)
{
    const std::string& text = msgText(id);
    return text.empty() ? std::string(english) : text;
}

} // namespace meridan
