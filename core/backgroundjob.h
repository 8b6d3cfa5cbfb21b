#pragma once
// One job at a time on a thread of its own: the caller hands a job over, goes on with its
// own work and waits for the job when it needs its result. Whatever the job writes is the
// caller's to read after wait() (or after the next start(), which waits first).

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace meridan {

class BackgroundJob {
public:
    // Starts the thread; std::system_error when none can be had.
    BackgroundJob();
    // Waits for the job in hand.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Waits for the job before, then hands `job` over.
    void start(std::function<void()> job);
    // Waits until the job in hand (if any) is done.
    void wait();

private:
    void run();

    std::function<void()> job_;
    bool pending_ = false;
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

} // namespace meridan
