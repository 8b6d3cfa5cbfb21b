#include "core/blockwriter.h"

#include <cerrno>

namespace meridan {

BackgroundBlockWriter::BackgroundBlockWriter(std::ofstream& stream) : stream_(stream), thread_([this] { run(); }) {}

BackgroundBlockWriter::~BackgroundBlockWriter()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

int BackgroundBlockWriter::write(std::string& block)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    if (error_ == 0) {
        block_.swap(block);
        pending_ = true;
        lock.unlock();
        changed_.notify_all();
        return 0;
    }
    block.clear();
    return error_;
}

int BackgroundBlockWriter::finish()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    return error_;
}

void BackgroundBlockWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stop_; });
        if (!pending_)
            return;
        lock.unlock();
        errno = 0;
        stream_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
        // A full disk or a size limit: kept for the caller, who reports it.
        const int error = stream_ ? 0 : (errno != 0 ? errno : EIO);
        block_.clear();
        lock.lock();
        if (error != 0)
            error_ = error;
        pending_ = false;
        changed_.notify_all();
    }
}

} // namespace meridan
