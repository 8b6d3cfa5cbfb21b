#include "core/blockreader.h"

#include <cstring>

namespace meridan {

void BackgroundBlockReader::request(std::size_t size)
{
    job_.start([this, size] {
        if (block_.size() < size)
            block_.resize(size);
        stream_.read(block_.data(), static_cast<std::streamsize>(size));
        got_ = static_cast<std::size_t>(stream_.gcount());
        ended_ = got_ == 0 || !stream_;
    });
}

std::size_t BackgroundBlockReader::take(char* into, bool& ended)
{
    job_.wait();
    std::memcpy(into, block_.data(), got_);
    ended = ended_;
    const std::size_t got = got_;
    got_ = 0;
    return got;
}

} // namespace meridan
