#include "core/blockwriter.h"

#include <cerrno>

namespace meridan {

int BackgroundBlockWriter::write(std::string& block)
{
    job_.wait();
    if (error_ != 0) {
        block.clear();
        return error_;
    }
    block_.swap(block);
    block.clear();
    job_.start([this] {
        errno = 0;
        stream_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
        // A full disk or a size limit: kept for the caller, who reports it.
        if (!stream_)
            error_ = errno != 0 ? errno : EIO;
    });
    return 0;
}

int BackgroundBlockWriter::finish()
{
    job_.wait();
    return error_;
}

} // namespace meridan
