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
    // Room in front of a block read ahead, for the unread rest of the block before it (the
    // start of a line), so that the caller takes the block over without copying it.
    static constexpr std::size_t kFront = 64 * 1024;

    // Starts the thread (std::system_error when none can be had). The stream stays the
    // caller's and must outlive this reader; only this reader touches it while it lives.
    explicit BackgroundBlockReader(std::ifstream& stream) : stream_(stream) {}

    // Starts reading the next `size` bytes.
    void request(std::size_t size);
    // Waits for the bytes asked for and puts them behind the unread bytes [begin, end) of
    // `buffer`, which may change storage with this reader; `begin` and `end` then mark the
    // unread bytes and the new ones. The number of new bytes; `ended` tells whether the
    // stream came to its end (or failed), `ascii` whether the new bytes are plain ASCII.
    std::size_t take(std::vector<char>& buffer, std::size_t& begin, std::size_t& end, bool& ended, bool& ascii);

private:
    std::ifstream& stream_;
    std::vector<char> block_; // kFront bytes of room, then the block
    std::size_t got_ = 0;
    bool ended_ = false;
    bool ascii_ = true;
    BackgroundJob job_; // last: it finishes its block before the rest goes
};

} // namespace meridan
