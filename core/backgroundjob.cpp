/*
 * Runs jobs one at a time on a single worker thread that starts when the object is built. start
 * waits until the previous job has finished and then hands over the new one, wait blocks until no
 * job is pending, and the destructor sets stop and joins the thread. All state is guarded by one
 * mutex and one condition variable.
 */
#include "core/backgroundjob.h"

namespace meridan {

BackgroundJob::BackgroundJob() : thread_([this] { run(); }) {}

BackgroundJob::~BackgroundJob()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundJob::start(std::function<void()> job)
{
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !pending_; });
        job_ = std::move(job);
        pending_ = true;
    }
    changed_.notify_all();
}

void BackgroundJob::wait()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
}

void BackgroundJob::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stop_; });
        // Returns only when no job is pending, so a job already passed to start still runs after
        // the destructor asks the thread to stop.
        if (!pending_)
            return;
        // The lock is released while the job runs, so callers of start and wait can take the mutex
        // and wait on pending_ in the meantime.
        lock.unlock();
        job_();
        lock.lock();
        job_ = nullptr;
        pending_ = false;
        changed_.notify_all();
    }
}

} // namespace meridan
