/*
 * Returns the version text this build was compiled with.
 */
#include "core/version.h"

namespace meridan {

const char* programVersion() { return MERIDAN_VERSION; }

} // namespace meridan
