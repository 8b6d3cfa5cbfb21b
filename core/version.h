#pragma once

namespace meridan {

inline constexpr const char* kProgramName = "Meridan";

// The version of this build, such as "0.1.0".
const char* programVersion();

} // namespace meridan
