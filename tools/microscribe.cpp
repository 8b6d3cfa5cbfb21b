#include "tools/microscribe.h"

#include "core/formats.h"

namespace meridan::tools {
namespace {

constexpr int kCoordinateLength = 11; // as a coordinate cell of the measurement grid takes it
constexpr int kDecimals = 4;
constexpr int kRefused = 4;           // past the three buffers: the rest of the record is swallowed

} // namespace

MicroScribeReceiver::Result MicroScribeReceiver::receive(char key)
{
    if (key == '$') {
        switch (state_) {
        case 0:
            buffers_ = {};
            state_ = 1;
            return Result::Taken;
        case 1:
        case 2: return Result::Taken;
        case 3: return commit();
        default: // the end of a refused record
            state_ = 0;
            return Result::Taken;
        }
    }
    if (state_ == 0 || state_ >= kRefused)
        return Result::Taken;
    if (key == ',') {
        ++state_;
        return state_ >= kRefused ? Result::Refused : Result::Taken;
    }
    buffers_[static_cast<std::size_t>(state_ - 1)] += key;
    return Result::Taken;
}

MicroScribeReceiver::Result MicroScribeReceiver::commit()
{
    state_ = 0;
    MicroScribeRecord record;
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        record.values[i] = buffers_[i];
        if (!checkReal(record.values[i], kCoordinateLength, kDecimals))
            return Result::Refused;
    }
    committed_ = std::move(record);
    return Result::Committed;
}

} // namespace meridan::tools
