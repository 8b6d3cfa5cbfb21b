#include "core/blockreader.h"

#include "core/textcodec.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace meridan {

void BackgroundBlockReader::request(std::size_t size)
{
    job_.start([this, size] {
        if (block_.size() < kFront + size)
            block_.resize(kFront + size);
        stream_.read(block_.data() + kFront, static_cast<std::streamsize>(size));
        got_ = static_cast<std::size_t>(stream_.gcount());
        ended_ = got_ == 0 || !stream_;
        ascii_ = isAscii(std::string_view(block_.data() + kFront, got_));
    });
}

std::size_t BackgroundBlockReader::take(std::vector<char>& buffer, std::size_t& begin, std::size_t& end, bool& ended,
                                        bool& ascii)
{
    job_.wait();
    const std::size_t unread = end - begin;
    if (unread <= kFront) {
        // The unread bytes go in front of the block, and the block's storage to the caller.
        std::memcpy(block_.data() + kFront - unread, buffer.data() + begin, unread);
        buffer.swap(block_);
        begin = kFront - unread;
    } else {
        // A line longer than the room in front: the block goes behind it.
        std::memmove(buffer.data(), buffer.data() + begin, unread);
        buffer.resize(std::max(buffer.size(), unread + got_));
        std::memcpy(buffer.data() + unread, block_.data() + kFront, got_);
        begin = 0;
    }
    end = begin + unread + got_;
    ended = ended_;
    ascii = ascii_;
    const std::size_t got = got_;
    got_ = 0;
    return got;
}

} // namespace meridan
