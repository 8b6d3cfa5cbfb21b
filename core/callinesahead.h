#pragma once
// Calculation lines made on a second thread: while the caller converts the next records,
// the lines of the records before them are formatted. Only the formatting happens there
// (no message, no file): the caller writes the text and reports a record that did not fit,
// in record order, so that what the user sees is as if each line were written when made.

#include "core/backgroundjob.h"
#include "core/records.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

class CalLinesAhead {
public:
    // The lines of a batch of records, each followed by CR LF: of every record, or of those
    // before `refused`, a record with a number too large for `field`.
    struct Lines {
        // Null when there are none. The caller may take the string over (swap it out)
        // rather than copy it.
        std::string* text = nullptr;
        // Only ASCII characters, and no line feed but those that end the `lineCount`
        // lines: the text goes to a file as it stands.
        bool plainAscii = false;
        std::size_t lineCount = 0;
        const CCal* refused = nullptr;
        std::string_view field;
    };

    static constexpr std::size_t kBatch = 4096;

    // With `secondThread` false (or when no thread can be started) the lines are made on the
    // caller's thread at exchange(); the thread starts with the first full batch.
    CalLinesAhead(bool gps, bool secondThread);
    CalLinesAhead(const CalLinesAhead&) = delete;
    CalLinesAhead& operator=(const CalLinesAhead&) = delete;

    void add(CCal&& record);
    // The records of the batch being filled, for a caller that builds its records in place
    // rather than moving each one in with add(); full() then tells when to exchange.
    std::vector<CCal>& records()
    {
        Batch& batch = batches_[filling_];
        return batch.stale ? fillingBatch().records : batch.records; // once a batch, the call
    }
    bool full() const { return batches_[filling_].records.size() >= kBatch; }
    // Hands the records added since the last exchange over to be formatted, and returns the
    // lines of those handed over before them (empty the first time). Two exchanges after
    // the last add() return everything. The lines stay valid until the next add() or
    // records().
    Lines exchange();

private:
    struct Batch {
        std::vector<CCal> records;
        // The records of its last round, set aside when it is filled again and destroyed
        // with the formatting of the next round: on the line thread, where there is one.
        std::vector<CCal> retired;
        std::string text;
        std::size_t refused = 0; // index of the refused record, records.size() for none
        std::string_view field;
        bool plainAscii = false;
        bool handedOver = false;
        bool stale = false; // its lines were returned: emptied before it is filled again
    };

    Batch& fillingBatch();
    void format(Batch& batch) const;
    // format, whether the text is plain ASCII, and the retired records destroyed
    void makeLines(Batch& batch) const;

    bool gps_;
    bool secondThread_;
    Batch batches_[2];
    int filling_ = 0;
    std::unique_ptr<BackgroundJob> job_; // last: it finishes its batch before the rest goes
};

} // namespace meridan
