#include "core/callinesahead.h"

#include <string_view>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace meridan {
namespace {

// Whether `text` holds only ASCII characters and `lines` line feeds (a record text that held
// a line feed would add one).
bool plainAsciiLines(std::string_view text, std::size_t lines)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    unsigned char bits = 0;
    std::size_t lineFeeds = 0;
#if defined(__SSE2__)
    // Sixteen characters at a time, the line feeds counted per byte lane (255 rounds at most
    // between two sums): a tenth of the work of a test per character.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    __m128i allBits = zero;
    while (end - p >= 16) {
        __m128i feeds = zero;
        for (int round = 0; round < 255 && end - p >= 16; ++round, p += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            allBits = _mm_or_si128(allBits, chunk);
            feeds = _mm_sub_epi8(feeds, _mm_cmpeq_epi8(chunk, lineFeed));
        }
        const __m128i sums = _mm_sad_epu8(feeds, zero); // the two halves' sums, in 64-bit lanes
        lineFeeds += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    }
    if (_mm_movemask_epi8(allBits) != 0)
        return false;
#endif
    for (; p != end; ++p) {
        bits |= static_cast<unsigned char>(*p);
        lineFeeds += *p == '\n' ? 1 : 0;
    }
    return bits < 0x80 && lineFeeds == lines;
}

} // namespace

CalLinesAhead::CalLinesAhead(bool gps, bool secondThread) : gps_(gps), secondThread_(secondThread) {}

CalLinesAhead::Batch& CalLinesAhead::fillingBatch()
{
    Batch& batch = batches_[filling_];
    if (batch.stale) {
        batch.records.swap(batch.retired); // the retired ones were destroyed with its lines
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
            job_->start([this, &filled] { makeLines(filled); });
    } else if (handOver) {
        makeLines(filled);
    }
    if (handOver) {
        filled.handedOver = true;
        filling_ = 1 - filling_;
    }
    if (!previous.handedOver)
        return {};
    previous.handedOver = false;
    previous.stale = true;
    Lines lines{&previous.text, previous.plainAscii, previous.refused, nullptr, {}};
    if (previous.refused < previous.records.size()) {
        lines.refused = &previous.records[previous.refused];
        lines.field = previous.field;
    }
    return lines;
}

void CalLinesAhead::makeLines(Batch& batch) const
{
    format(batch);
    batch.plainAscii = plainAsciiLines(batch.text, batch.refused);
    batch.retired.clear();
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
