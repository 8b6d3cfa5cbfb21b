#pragma once
// A large file written a block at a time on a thread of its own: the caller makes the next
// block while the system writes the one before.

#include "core/backgroundjob.h"

#include <fstream>
#include <string>

namespace meridan {

class BackgroundBlockWriter {
public:
    // Starts the thread (std::system_error when none can be had). The stream stays the
    // caller's and must outlive this writer; only this writer touches it until finish().
    explicit BackgroundBlockWriter(std::ofstream& stream) : stream_(stream) {}

    // Waits for the block before, then takes `block` over to write it; `block` comes back
    // empty, with the room of an earlier block. The errno of an earlier write that failed, or
    // 0; after a failure nothing more is written.
    int write(std::string& block);
    // Waits for the block in hand; the errno of a write that failed, or 0.
    int finish();

private:
    std::ofstream& stream_;
    std::string block_;
    int error_ = 0;
    BackgroundJob job_; // last: it finishes its block before the rest goes
};

} // namespace meridan
