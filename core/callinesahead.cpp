#include "core/callinesahead.h"

#include <system_error>

namespace meridan {

CalLinesAhead::CalLinesAhead(bool gps, bool secondThread) : gps_(gps), secondThread_(secondThread) {}

CalLinesAhead::Batch& CalLinesAhead::fillingBatch()
{
    Batch& batch = batches_[filling_];
    if (batch.stale) {
        batch.records.clear();
        batch.text.clear();
        batch.stale = false;
    }
    return batch;
}

void CalLinesAhead::add(CCal&& record) { fillingBatch().records.push_back(std::move(record)); }

CalLinesAhead::Lines CalLinesAhead::exchange()
{
    Batch& filled = batches_[filling_];
    Batch& previous = batches_[1 - filling_];
    const bool handOver = !filled.stale && !filled.records.empty();
    if (handOver && secondThread_ && !job_ && filled.records.size() >= kBatch) {
        // A file of more than a batch: the thread pays off from here on (a small file, the
        // usual save of a grid, is written without one).
        try {
            job_ = std::make_unique<BackgroundJob>();
        } catch (const std::system_error&) {
            secondThread_ = false; // no thread to be had: the lines are made here
        }
    }
    if (job_) {
        job_->wait();
        if (handOver)
            job_->start([this, &filled] { format(filled); });
    } else if (handOver) {
        format(filled);
    }
    if (handOver) {
        filled.handedOver = true;
        filling_ = 1 - filling_;
    }
    if (!previous.handedOver)
        return {};
    previous.handedOver = false;
    previous.stale = true;
    Lines lines{previous.text, nullptr, {}};
    if (previous.refused < previous.records.size()) {
        lines.refused = &previous.records[previous.refused];
        lines.field = previous.field;
    }
    return lines;
}

void CalLinesAhead::format(Batch& batch) const
{
    batch.text.clear();
    batch.refused = batch.records.size();
    for (std::size_t i = 0; i < batch.records.size(); ++i) {
        const std::size_t at = batch.text.size();
        const std::string_view field = batch.records[i].appendLine(batch.text, gps_);
        if (!field.empty()) {
            batch.text.resize(at);
            batch.refused = i;
            batch.field = field;
            return;
        }
        batch.text.append("\r\n", 2);
    }
}

} // namespace meridan
