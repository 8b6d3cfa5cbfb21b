#include "core/callinesahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meridan {
namespace {

std::vector<CCal> numberedRecords(std::size_t count)
{
    std::vector<CCal> records(count);
    for (std::size_t i = 0; i < count; ++i) {
        records[i].puntnr = static_cast<std::int32_t>(i + 1);
        records[i].hz = static_cast<double>(i % 3000) / 8.0;
        records[i].info = i % 2 == 0 ? "even" : "";
    }
    return records;
}

// Everything the caller gets back, in order, with the refused record's number and field.
struct Collected {
    std::string text;
    std::int32_t refused = 0;
    std::string field;
};

Collected collect(const std::vector<CCal>& records, bool secondThread)
{
    CalLinesAhead ahead(false, secondThread);
    Collected collected;
    const auto take = [&collected](const CalLinesAhead::Lines& lines) {
        if (lines.text != nullptr)
            collected.text += *lines.text;
        if (lines.refused != nullptr && collected.refused == 0) {
            collected.refused = lines.refused->puntnr;
            collected.field = lines.field;
        }
    };
    for (const CCal& record : records) {
        ahead.add(CCal(record));
        if (ahead.full())
            take(ahead.exchange());
    }
    take(ahead.exchange());
    take(ahead.exchange());
    return collected;
}

TEST(CalLinesAhead, LinesComeBackInOrderUpToARefusedRecord)
{
    for (const bool secondThread : {false, true}) {
        SCOPED_TRACE(secondThread ? "on a second thread" : "on the caller's thread");
        std::vector<CCal> records = numberedRecords(2 * CalLinesAhead::kBatch + 100);
        std::string expected;
        for (const CCal& record : records)
            expected += record.Save(false) + "\r\n";
        const Collected all = collect(records, secondThread);
        EXPECT_EQ(all.text, expected);
        EXPECT_EQ(all.refused, 0);

        const std::size_t bad = CalLinesAhead::kBatch + 10;
        records[bad].ppm = 1000; // three characters at most
        std::string before;
        for (std::size_t i = 0; i < bad; ++i)
            before += records[i].Save(false) + "\r\n";
        const Collected cut = collect(records, secondThread);
        EXPECT_EQ(cut.text.substr(0, before.size()), before);
        EXPECT_EQ(cut.refused, records[bad].puntnr);
        EXPECT_EQ(cut.field, "ppm");
        // Batches after the refused record's may come back; a caller stops at the refusal.
        EXPECT_EQ(cut.text.find(records[bad].Save(false)), std::string::npos);
    }
}

// Plain lines may go to a file as they stand; a character beyond ASCII or a line feed inside a
// record's text needs the caller's care (encoding, counting the lines).
TEST(CalLinesAhead, LinesTellWhetherTheyArePlainAscii)
{
    struct Case {
        const char* info;
        bool plain;
    };
    for (const Case& c : {Case{"plain", true}, Case{"caf\xC3\xA9", false}, Case{"two\nlines", false}}) {
        CalLinesAhead ahead(false, false);
        std::vector<CCal> records = numberedRecords(3);
        records[1].info = c.info;
        for (CCal& record : records)
            ahead.add(std::move(record));
        EXPECT_EQ(ahead.exchange().text, nullptr) << "nothing made before the first exchange";
        const CalLinesAhead::Lines lines = ahead.exchange();
        ASSERT_NE(lines.text, nullptr);
        EXPECT_EQ(lines.plainAscii, c.plain) << c.info;
        EXPECT_EQ(lines.lineCount, 3u) << c.info;
    }
}

} // namespace
} // namespace meridan
