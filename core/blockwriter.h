#pragma once
// A large file written a block at a time on a thread of its own: the caller makes the next
// block while the system writes the one before.

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace meridan {

class BackgroundBlockWriter {
public:
    // Starts the thread (std::system_error when none can be had). The stream stays the
    // caller's and must outlive this writer; only this writer touches it until finish().
    explicit BackgroundBlockWriter(std::ofstream& stream);
    // Waits for the block in hand.
    ~BackgroundBlockWriter();
    BackgroundBlockWriter(const BackgroundBlockWriter&) = delete;
    BackgroundBlockWriter& operator=(const BackgroundBlockWriter&) = delete;

    // Waits for the block before, then takes `block` over to write it; `block` comes back
    // empty, with the room of an earlier block. The errno of an earlier write that failed, or
    // 0; after a failure nothing more is written.
    int write(std::string& block);
    // Waits for the block in hand; the errno of a write that failed, or 0.
    int finish();

private:
    void run();

    std::ofstream& stream_;
    std::string block_;
    bool pending_ = false;
    bool stop_ = false;
    int error_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

} // namespace meridan
