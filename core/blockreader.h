#pragma once
// A large file read a block ahead on a thread of its own: the caller works through one
// block while the system reads the next.

#include "core/backgroundjob.h"

#include <cstddef>
#include <fstream>
#include <vector>

namespace meridan {

class BackgroundBlockReader {
public:
    // Starts the thread (std::system_error when none can be had). The stream stays the
    // caller's and must outlive this reader; only this reader touches it while it lives.
    explicit BackgroundBlockReader(std::ifstream& stream) : stream_(stream) {}

    // Starts reading the next `size` bytes.
    void request(std::size_t size);
    // Waits for the bytes asked for and copies them to `into`, which has room for them. The
    // number of bytes; `ended` tells whether the stream came to its end (or failed).
    std::size_t take(char* into, bool& ended);

private:
    std::ifstream& stream_;
    std::vector<char> block_;
    std::size_t got_ = 0;
    bool ended_ = false;
    BackgroundJob job_; // last: it finishes its block before the rest goes
};

} // namespace meridan
