#pragma once
// The checks a profile computation runs on the enabled records of a calculation before it
// computes anything. On the first failure each shows a warning, moves the editor's cursor
// to the record's line (its `linenr`) and returns false.

#include "core/records.h"

#include <span>

namespace meridan {

// Every profile point (rc 82 or 83) carries a profile object code (profile.h); otherwise
// message 1049 with the point number.
bool checkProfileCodes(std::span<const CCal> records);

// Every profile point has a layer code of digits only; otherwise message 1200 with the
// point number.
bool checkProfileLayers(std::span<const CCal> records);

} // namespace meridan
