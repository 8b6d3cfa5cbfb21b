/*
 * Reads and writes the survey record files as text lines, where comment lines starting with ';'
 * carry the project header into a CProjectSettings. The plain readers go through readRecords,
 * which skips blank lines, passes comments aside, parses each record in place and drops everything
 * at the first bad line. Measurement files use MesRecordReader, which reads batches of records
 * ahead on a second thread. Every writer writes the header, one line per record and usually ";
 * eof", then commits. A number that does not fit its field refuses the whole file with a message.
 * Dates, backups, project file names and record-array helpers complete the file.
 */
#include "core/recordfiles.h"

#include "core/backgroundjob.h"
#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/textcodec.h"
#include "core/textfile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace meridan {
namespace {

constexpr int kMsgNumberTooLarge = 2101; // "Number too large for its field: point"
constexpr int kMsgField = 2103;          // ", field "

// Each list holds the message ids of format lines that a header may carry. Which list a comment
// line matches decides whether the file is read as GPS data.
constexpr std::array<int, 6> kTpsFormatLines = {1534, 1535, 1550, 1551, 1563, 1562};
constexpr std::array<int, 4> kGpsFormatLines = {1541, 1542, 1552, 1553};
constexpr int kCooColumnLine = 1536;
constexpr int kFirstLabel = 1388; // 1388 ... 1394, in the order of the fields below

bool isComment(std::string_view line) { return !line.empty() && line.front() == ';'; }
// Where readers test isComment and isDisabledRecord together, ";*" lines are not treated as
// comments and reach the parser as records.
bool isDisabledRecord(std::string_view line) { return line.size() >= 2 && line[0] == ';' && line[1] == '*'; }

// Empty lines are skipped everywhere; a line of blanks or control characters only (a
// trailing Ctrl-Z of old DOS tools, say) counts as empty too.
bool isBlank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

std::string badLineText(int lineNumber, const std::string& detail = {})
{
    // The text is message 755, then the line number, then any detail, such as a CR LF and the
    // parser's own message.
    return msgText(755) + numberText(lineNumber) + detail;
}

void reportBadLine(int lineNumber, const std::string& detail = {}) { warning(badLineText(lineNumber, detail)); }

// Reads every data line of a file with `parse(record, line)`, which returns an empty
// optional on success or the detail text for the failure message. Comment lines go to
// `comment(line)` (true: it was a comment and is done). Stops at the first bad line.
template <typename Record, typename CommentFn, typename ParseFn>
RecordFile<Record> readRecords(const std::filesystem::path& path, CommentFn comment, ParseFn parse)
{
    // If the file cannot be opened, the result is returned with ok false and no records.
    RecordFile<Record> result;
    auto reader = TextFileReader::open(path);
    if (!reader)
        return result;
    // One allocation of the exact size: growing the array would hold two copies at once.
    result.records.reserve(reader->countLines());
    std::string_view line;
    while (reader->next(line)) {
        if (isBlank(line) || comment(line))
            continue;
        // The record is emplaced first so that parse fills it in place. The parse callbacks report
        // their own failure before returning false.
        Record& record = result.records.emplace_back();
        if (!parse(record, line, reader->lineNumber())) {
            // Assigning an empty vector also gives up the reserved capacity. A failed read
            // therefore never returns part of a file.
            result.records = {};
            return result;
        }
    }
    result.ok = true;
    return result;
}

// The column as the user sees it, for a field name of the records.
std::string columnName(std::string_view field)
{
    // Both spellings of a field name map to one message. A name missing from the table is shown as
    // it stands.
    static const std::pair<std::string_view, int> kColumns[] = {
        {"puntnr", 5010}, {"rc", 5011},  {"maat", 5012}, {"stam", 5013}, {"kroon", 5014}, {"hz", 5015},
        {"HZ", 5015},     {"V", 5016},   {"sd", 5017},   {"SD", 5017},   {"ppm", 5018},   {"PPM", 5018},
        {"mm", 5019},     {"MM", 5019},  {"x", 5020},    {"y", 5021},    {"z", 5022},     {"profielnr", 5023},
        {"stplnr", 5024},
    };
    for (const auto& [name, message] : kColumns)
        if (name == field)
            return msgText(message);
    return std::string(field);
}

std::string overflowMessage(const std::filesystem::path& path, std::int32_t puntnr, std::string_view field)
{
    // Gives message 708 with the path, then on a new line message 2101, the point number, message
    // 2103 and the column name.
    return msgText(708) + path.string() + kCrLf + msgText(kMsgNumberTooLarge) + numberText(puntnr) +
           msgText(kMsgField) + columnName(field);
}

// Writes one record through `append(record, line)`, which returns the name of a field whose
// number does not fit; such a record refuses the file with a message.
template <typename Record, typename AppendFn>
bool writeRecordLine(TextFileWriter& writer, const Record& record, std::string& line, AppendFn append)
{
    // One string is reused for every line, so its capacity carries over from record to record.
    line.clear();
    const std::string_view overflow = append(record, line);
    if (!overflow.empty()) {
        warning(overflowMessage(writer.target(), record.puntnr, overflow));
        return false;
    }
    return writer.writeLine(line);
}

// The header's lines are comments for people; the only text in them that Windows-1252 may
// not hold is a path (a folder named "Łódź"), and a path is no reason to refuse the data:
// such a character is written as "?".
bool writeHeader(TextFileWriter& writer, std::string_view header)
{
    if (header.empty())
        return true;
    std::string holdable;
    // Only a header with non-ASCII text goes through the Windows-1252 round trip. A pure ASCII
    // header is written unchanged.
    if (!isAscii(header)) {
        holdable = fromWindows1252(toWindows1252Replacing(header));
        header = holdable;
    }
    // fileHeader always ends in CR LF, so it is written as it stands. Any other header gets its
    // line end from writeLine.
    const bool ownLineEnd = header.size() >= 2 && header.substr(header.size() - 2) == kCrLf;
    return ownLineEnd ? writer.writeText(header) : writer.writeLine(header);
}

// Writes a header (when not empty), one line per record through `append(record, line)`
// (which returns the name of a field whose number does not fit) and, when asked, "; eof".
template <typename Record, typename AppendFn>
bool writeRecords(const std::filesystem::path& path, std::string_view header, std::span<const Record> records,
                  AppendFn append, bool endLine)
{
    auto writer = TextFileWriter::open(path);
    if (!writer)
        return false;
    // Every failure returns false before writer->commit, which is called only after the last line.
    if (!writeHeader(*writer, header))
        return false;
    std::string line;
    line.reserve(160);
    for (const Record& record : records)
        if (!writeRecordLine(*writer, record, line, append))
            return false;
    if (endLine && !writer->writeLine("; eof"))
        return false;
    return writer->commit();
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    // An empty prefix never matches, so a label whose message text is empty never captures a
    // comment line.
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

} // namespace

// =======================================================================================
// Survey date

std::optional<SurveyDate> parseSurveyDate(std::string_view text)
{
    // Accepts day, month and year separated by '/', '-' or '.', each part at most four characters.
    // For example, "5-3-2024" becomes day 5, month 3, year 2024.
    const std::string trimmed = trimText(text);
    std::array<int, 3> parts{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const char* first = trimmed.data() + pos;
        const char* last = trimmed.data() + trimmed.size();
        const auto [ptr, ec] = std::from_chars(first, last, parts[i]);
        if (ec != std::errc() || ptr == first || ptr - first > 4)
            return std::nullopt;
        pos = static_cast<std::size_t>(ptr - trimmed.data());
        if (i < 2) {
            if (pos >= trimmed.size() || (trimmed[pos] != '/' && trimmed[pos] != '-' && trimmed[pos] != '.'))
                return std::nullopt;
            ++pos;
        }
    }
    // Any text left after the year, once the input is trimmed, refuses the date.
    if (pos != trimmed.size())
        return std::nullopt;
    const SurveyDate date{parts[0], parts[1], parts[2]};
    if (date.year < 1000 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
        return std::nullopt;
    static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // This is the Gregorian rule: 2000 is a leap year, but 1900 is not. So "29/02/1900" is
    // refused.
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int days = date.month == 2 && !leap ? 28 : kDays[static_cast<std::size_t>(date.month - 1)];
    if (date.day > days)
        return std::nullopt;
    return date;
}

std::string surveyDateText(const SurveyDate& date)
{
    // The day and the month are padded to two digits: {5, 3, 2024} gives "05/03/2024", which
    // parseSurveyDate reads back.
    const auto twoDigits = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    return twoDigits(date.day) + "/" + twoDigits(date.month) + "/" + std::to_string(date.year);
}

// =======================================================================================
// CProjectSettings

void CProjectSettings::reset() { *this = CProjectSettings(); }

void CProjectSettings::leesCommentaarRegel(std::string_view line)
{
    // Format lines are tried in every language before any label is tried. A match sets GPS
    // according to the list it belongs to.
    for (int language = kDutch; language <= kGerman; ++language) {
        for (const int id : kTpsFormatLines)
            if (line == msgTextIn(id, language)) {
                GPS = false;
                FormaatRegelIngelezen = true;
                return;
            }
        for (const int id : kGpsFormatLines)
            if (line == msgTextIn(id, language)) {
                GPS = true;
                FormaatRegelIngelezen = true;
                return;
            }
    }
    // The fields are listed in the order of labels 1388 to 1394, so index 6 is the line
    // enlargement.
    std::string* const fields[] = {&projectomschrijving, &opnamedatum, &namen,         &ordernummer,
                                   &instrument,          &commentaar,  &lijnvergroting};
    for (int language = kDutch; language <= kGerman; ++language) {
        for (int i = 0; i < 7; ++i) {
            const std::string& label = msgTextIn(kFirstLabel + i, language);
            if (startsWith(line, label)) {
                *fields[i] = line.substr(label.size());
                if (i == 6)
                    LijnvergrotingIngelezen = true;
                return;
            }
        }
        // Lines starting with "; eof" and the coordinate column line are dropped. Every other
        // unmatched comment, with its ';', is added to ExtraCommentaar, with lines joined by CR
        // LF.
        if (line.substr(0, 5) == "; eof" || line == msgTextIn(kCooColumnLine, language))
            return;
    }
    if (!ExtraCommentaar.empty())
        ExtraCommentaar += kCrLf;
    ExtraCommentaar += line;
}

bool CProjectSettings::readFromFile(const std::filesystem::path& path)
{
    auto reader = TextFileReader::open(path);
    if (!reader)
        return false;
    std::string_view line;
    // Only the lines that nextStartingWith yields are read as header. The result is true even when
    // none of them matched, and false only when the file cannot be opened.
    while (reader->nextStartingWith(';', line))
        leesCommentaarRegel(line);
    return true;
}

std::string CProjectSettings::headerLines() const
{
    std::string text;
    if (!ExtraCommentaar.empty())
        text += ExtraCommentaar + kCrLf;
    // A date that parses is written in normal form, so "5-3-2024" becomes "05/03/2024". A date
    // that does not parse is written as it stands.
    const auto date = parseSurveyDate(opnamedatum);
    const std::string* const values[] = {&projectomschrijving, &opnamedatum, &namen,         &ordernummer,
                                         &instrument,          &commentaar,  &lijnvergroting};
    for (int i = 0; i < 7; ++i) {
        text += msgText(kFirstLabel + i);
        text += i == 1 && date ? surveyDateText(*date) : *values[i];
        text += kCrLf;
    }
    return text;
}

const std::string& CProjectSettings::formatLine(bool calculation) const
{
    // Ids 1550 and 1551 are in kTpsFormatLines and 1552 and 1553 are in kGpsFormatLines. Reading a
    // written header back therefore restores the same GPS flag.
    return msgText(calculation ? (GPS ? 1553 : 1551) : (GPS ? 1552 : 1550));
}

std::string CProjectSettings::fileHeader(bool calculation) const
{
    return headerLines() + formatLine(calculation) + kCrLf;
}

// =======================================================================================
// Readers

struct MesRecordReader::Ahead {
    // The measurements of some lines, and how reading them ended.
    struct Batch {
        std::vector<CMes> records;
        bool ended = false;  // nothing after them: the end of the file or a bad line
        bool failed = false; // a bad line after them, with this message:
        std::string failure;
    };
    // This is the number of records per batch. A file of up to 2048 records is read without the
    // second thread.
    static constexpr std::size_t kBatch = 2048;

    Ahead(TextFileReader textReader, CProjectSettings& layout) : reader(std::move(textReader)), settings(&layout) {}

    // Reads the measurements that follow into `batch`, a batch at most.
    void read(Batch& batch);
    // The current batch is used up and is not the last: the next one becomes current, and
    // the one after it is read on the second thread (started with the first full batch).
    void advance();

    TextFileReader reader;
    CProjectSettings* settings;
    // Two batches take turns. next() hands out records from batches[current] while the job fills
    // the other one.
    Batch batches[2];
    int current = 0;
    std::size_t next = 0; // in the current batch
    bool secondThread = std::thread::hardware_concurrency() > 1;
    std::unique_ptr<BackgroundJob> job; // last: it finishes its batch before the rest goes
};

void MesRecordReader::Ahead::read(Batch& batch)
{
    batch.records.clear();
    batch.failed = false;
    // ended stays true unless the batch fills up. A failure leaves both ended and failed set.
    batch.ended = true;
    std::string_view line;
    while (reader.next(line)) {
        if (isBlank(line))
            continue;
        if (isComment(line)) {
            // Comment lines anywhere in the file update the shared settings. While the job runs,
            // this happens on the reading thread.
            settings->leesCommentaarRegel(line);
            continue;
        }
        if (!settings->FormaatRegelIngelezen) {
            batch.failed = true;
            batch.failure = msgText(1549);
            return;
        }
        // A fresh record: the fields that a line of its layout does not hold stay zero.
        CMes& record = batch.records.emplace_back();
        const CImportResultaat result = record.laad(line, settings->GPS);
        if (!result.gelukt) {
            // The bad record is removed, and the good records before it in this batch are still
            // delivered before the failure.
            batch.records.pop_back();
            batch.failed = true;
            batch.failure = badLineText(reader.lineNumber(), kCrLf + result.msg);
            return;
        }
        record.linenr = reader.lineNumber();
        if (batch.records.size() == kBatch) {
            batch.ended = false;
            return;
        }
    }
}

void MesRecordReader::Ahead::advance()
{
    next = 0;
    if (job) {
        // This waits for the job's batch, then swaps to it. The batch just used up is refilled in
        // the background, but only when the new current batch is not the last.
        job->wait();
        current = 1 - current;
        if (!batches[current].ended)
            job->start([this, after = &batches[1 - current]] { read(*after); });
        return;
    }
    // Without a job the batch is read on this thread. The first full batch starts the job on the
    // other slot.
    read(batches[current]);
    if (batches[current].ended || !secondThread)
        return;
    // A file of more than a batch: the thread pays off from here on.
    try {
        job = std::make_unique<BackgroundJob>();
    } catch (const std::system_error&) {
        secondThread = false; // no thread to be had: each batch is read when it is needed
        return;
    }
    job->start([this, after = &batches[1 - current]] { read(*after); });
}

MesRecordReader::MesRecordReader(TextFileReader reader, CProjectSettings& settings)
    : ahead_(std::make_unique<Ahead>(std::move(reader), settings))
{
    // Marking the empty batch as not ended makes the first call to next() call advance() instead
    // of reporting the end.
    ahead_->batches[0].ended = false; // not read yet
}

MesRecordReader::~MesRecordReader() = default;
MesRecordReader::MesRecordReader(MesRecordReader&&) noexcept = default;
MesRecordReader& MesRecordReader::operator=(MesRecordReader&&) noexcept = default;

CMes* MesRecordReader::fail(std::string message)
{
    failed_ = true;
    // With holdFailure_ set, the message is kept for showFailure instead of being shown at once.
    // The failed_ flag makes every later next() return nullptr.
    if (holdFailure_)
        heldFailure_ = std::move(message);
    else
        warning(message);
    return nullptr;
}

void MesRecordReader::showFailure()
{
    // A held message is shown once and then forgotten.
    if (!heldFailure_.empty())
        warning(heldFailure_);
    heldFailure_.clear();
}

std::optional<MesRecordReader> MesRecordReader::open(const std::filesystem::path& path, CProjectSettings& settings)
{
    auto reader = TextFileReader::open(path);
    if (!reader)
        return std::nullopt;
    return MesRecordReader(std::move(*reader), settings);
}

std::size_t MesRecordReader::countLines()
{
    if (ahead_->job)
        ahead_->job->wait(); // the file is the reading thread's while it reads
    return ahead_->reader.countLines();
}

CMes* MesRecordReader::next()
{
    if (failed_)
        return nullptr;
    Ahead& ahead = *ahead_;
    while (true) {
        Ahead::Batch& batch = ahead.batches[ahead.current];
        if (ahead.next < batch.records.size())
            return &batch.records[ahead.next++];
        if (batch.failed)
            return fail(std::move(batch.failure));
        if (batch.ended)
            return nullptr;
        ahead.advance();
    }
}

RecordFile<CMes> readMesRecords(const std::filesystem::path& path, CProjectSettings& settings)
{
    RecordFile<CMes> result;
    auto reader = MesRecordReader::open(path, settings);
    if (!reader)
        return result;
    // One allocation of the exact size: growing the array would hold two copies at once.
    result.records.reserve(reader->countLines());
    while (CMes* record = reader->next())
        result.records.push_back(std::move(*record));
    if (reader->failed()) {
        result.records = {};
        return result;
    }
    result.ok = true;
    return result;
}

RecordFile<CCal> readCalRecords(const std::filesystem::path& path, CProjectSettings& settings)
{
    return readRecords<CCal>(
        path,
        [&settings](std::string_view line) {
            // Disabled ";*" records are not handed to the settings; they go to the parser as
            // records.
            if (!isComment(line) || isDisabledRecord(line))
                return false;
            settings.leesCommentaarRegel(line);
            return true;
        },
        [&settings](CCal& record, std::string_view line, int lineNumber) {
            // A data line before any format line stops the read with message 1549.
            if (!settings.FormaatRegelIngelezen) {
                warning(msgText(1549));
                return false;
            }
            if (!record.laad(line, settings.GPS)) {
                reportBadLine(lineNumber);
                return false;
            }
            record.linenr = lineNumber;
            return true;
        });
}

RecordFile<CCoo> readCooRecords(const std::filesystem::path& path)
{
    return readRecords<CCoo>(
        path, [](std::string_view line) { return isComment(line) && !isDisabledRecord(line); },
        [](CCoo& record, std::string_view line, int lineNumber) {
            if (!record.laad(line)) {
                reportBadLine(lineNumber);
                return false;
            }
            record.linenr = lineNumber;
            return true;
        });
}

namespace {
template <typename Record>
RecordFile<Record> readPlainRecords(const std::filesystem::path& path)
{
    // isComment also matches ";*", so these file kinds skip disabled lines as comments, and no
    // line number is stored.
    return readRecords<Record>(path, isComment, [](Record& record, std::string_view line, int lineNumber) {
        if (!record.laad(line)) {
            reportBadLine(lineNumber);
            return false;
        }
        return true;
    });
}
} // namespace

RecordFile<CChp> readChpRecords(const std::filesystem::path& path) { return readPlainRecords<CChp>(path); }
RecordFile<CCpt> readCptRecords(const std::filesystem::path& path) { return readPlainRecords<CCpt>(path); }
RecordFile<CPro> readProRecords(const std::filesystem::path& path) { return readPlainRecords<CPro>(path); }

RecordFile<CAttr> readAttrRecords(const std::filesystem::path& path)
{
    // A missing attribute file counts as an empty read that succeeded.
    if (!fileExists(path)) {
        RecordFile<CAttr> none;
        none.ok = true;
        return none;
    }
    return readRecords<CAttr>(path, isComment, [&path](CAttr& record, std::string_view line, int lineNumber) {
        if (!record.laad(line)) {
            // The detail adds message 756 and the file's path to the bad-line message.
            reportBadLine(lineNumber, msgText(756) + path.string());
            return false;
        }
        return true;
    });
}

// =======================================================================================
// Writers

namespace {
template <typename Record>
bool writeFileWithEof(const std::filesystem::path& path, std::string_view header, std::span<const Record> records)
{
    return writeRecords<Record>(
        path, header, records, [](const Record& r, std::string& line) { return r.appendLine(line); }, true);
}
} // namespace

bool writeMesRecords(const std::filesystem::path& path, std::span<const CMes> records, const CProjectSettings& settings)
{
    const std::string header = settings.fileHeader(false);
    const bool gps = settings.GPS;
    // The header is built once, for a measurement file, and the GPS flag is captured so every line
    // uses the same layout.
    return writeRecords<CMes>(
        path, header, records, [gps](const CMes& r, std::string& line) { return r.appendLine(line, gps); }, true);
}

CalRecordWriter::CalRecordWriter(TextFileWriter writer, bool gps)
    : writer_(std::move(writer)), lines_(std::make_unique<CalLinesAhead>(gps, std::thread::hardware_concurrency() > 1))
{
}

std::optional<CalRecordWriter> CalRecordWriter::open(const std::filesystem::path& path, const CProjectSettings& settings)
{
    auto writer = TextFileWriter::open(path);
    // The header is written at opening, so a writer exists only when its header has been written.
    if (!writer || !writeHeader(*writer, settings.fileHeader(true)))
        return std::nullopt;
    return CalRecordWriter(std::move(*writer), settings.GPS);
}

bool CalRecordWriter::writeLines(const CalLinesAhead::Lines& lines)
{
    if (refused_)
        return false;
    if (lines.text != nullptr && !lines.text->empty()) {
        // Lines marked plainAscii go through takeAsciiText with their line count. Any other lines
        // go through writeText.
        const bool written = lines.plainAscii ? writer_.takeAsciiText(*lines.text, lines.lineCount)
                                              : writer_.writeText(*lines.text);
        if (!written)
            return false;
    }
    // The lines before a refused record are written first. After that refused_ stays set, and
    // every later write or flush fails.
    if (lines.refused != nullptr) {
        warning(overflowMessage(writer_.target(), lines.refused->puntnr, lines.field));
        refused_ = true;
        return false;
    }
    return true;
}

// A const record is copied and passed to the moving overload.
bool CalRecordWriter::write(const CCal& record) { return write(CCal(record)); }

bool CalRecordWriter::write(CCal&& record)
{
    if (refused_)
        return false;
    lines_->add(std::move(record));
    return writeNextRecords();
}

// Lines are written only when lines_ reports full. Until then the records wait in lines_.
bool CalRecordWriter::writeNextRecords() { return !refused_ && (!lines_->full() || writeLines(lines_->exchange())); }

// This writes what two successive exchanges hand over, and stops at the first write that fails.
bool CalRecordWriter::flush() { return writeLines(lines_->exchange()) && writeLines(lines_->exchange()); }

bool CalRecordWriter::commit() { return flush() && writer_.writeLine("; eof") && writer_.commit(); }

bool writeCalRecords(const std::filesystem::path& path, std::span<const CCal> records, const CProjectSettings& settings)
{
    auto writer = CalRecordWriter::open(path, settings);
    if (!writer)
        return false;
    for (const CCal& record : records)
        if (!writer->write(record))
            return false;
    return writer->commit();
}

bool writeCooRecords(const std::filesystem::path& path, std::span<const CCoo> records, std::string_view header)
{
    return writeFileWithEof(path, header, records);
}

bool writeChpRecords(const std::filesystem::path& path, std::span<const CChp> records, std::string_view header)
{
    return writeRecords<CChp>(
        path, header, records, [](const CChp& r, std::string& line) { return r.appendLine(line, 4); }, true);
}

bool writeCptRecords(const std::filesystem::path& path, std::span<const CCpt> records, std::string_view header)
{
    return writeFileWithEof(path, header, records);
}

bool writeProRecords(const std::filesystem::path& path, std::span<const CPro> records, std::string_view header)
{
    return writeFileWithEof(path, header, records);
}

bool writeAttrRecords(const std::filesystem::path& path, std::span<const CAttr> records, std::string_view header)
{
    return writeFileWithEof(path, header, records);
}

bool writeCooCsv(const std::filesystem::path& path, std::span<const CCoo> records)
{
    return writeRecords<CCoo>(
        path, {}, records,
        [](const CCoo& r, std::string& line) {
            // The overflowing field is found before savecsv replaces the line. The CSV has no
            // header and no "; eof".
            const std::string_view overflow = r.overflowingField();
            line = r.savecsv();
            return overflow;
        },
        false);
}

bool writeCooAsChp(const std::filesystem::path& path, std::span<const CCoo> records, int decimals)
{
    return writeRecords<CCoo>(
        path, {}, records,
        [decimals](const CCoo& r, std::string& line) {
            // Each coordinate record is converted to a CChp and written with the caller's
            // decimals, without "; eof".
            CChp chp;
            chp.copyCoo(r);
            return chp.appendLine(line, decimals);
        },
        false);
}

// =======================================================================================
// Backups

bool makeBackup(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing path is not an error: there is nothing to back up, so the result is true.
    if (!fs::is_regular_file(path, ec))
        return true; // nothing to keep
    const auto fail = [&path, &ec] {
        // The message is 558 and the path, then on a new line the text of the error class for the
        // ec that failed last.
        warning(msgText(558) + path.string() + "\r\n" + fileErrorText(classifyFileError(ec.value(), path)));
        return false;
    };
    const fs::path folder = path.parent_path() / "backup";
    fs::create_directories(folder, ec);
    if (ec)
        return fail();
    const std::string name = path.filename().string();
    // Copies go to a "backup" folder beside the file, named with a counter of at least three
    // digits. "survey.cal" gets "backup/survey.cal001", and copy 1000 is "survey.cal1000".
    const auto numbered = [&](int n) {
        std::string counter = std::to_string(n);
        if (counter.size() < 3)
            counter.insert(0, 3 - counter.size(), '0');
        return folder / (name + counter);
    };
    int next = 1;
    // The first free number is found. An error while checking ends the loop and is handled below.
    while (fs::exists(numbered(next), ec))
        ++next;
    if (ec)
        return fail();
    const auto size = fs::file_size(path, ec);
    if (ec)
        return fail();
    const auto time = fs::last_write_time(path, ec);
    if (ec)
        return fail();
    // The newest copy is compared by size and write time. If both match, no new copy is made.
    if (next > 1) {
        const fs::path last = numbered(next - 1);
        std::error_code sizeError, timeError;
        const auto lastSize = fs::file_size(last, sizeError);
        const auto lastTime = fs::last_write_time(last, timeError);
        if (!sizeError && !timeError && lastSize == size && lastTime == time)
            return true; // the last copy is this file
    }
    const fs::path copy = numbered(next);
    // copy_options::none fails if the target already exists, so an existing copy is never
    // overwritten.
    fs::copy_file(path, copy, fs::copy_options::none, ec);
    if (ec)
        return fail();
    // The copy carries the file's time, so that the next backup can tell an unchanged file.
    fs::last_write_time(copy, time, ec);
    if (ec)
        return fail();
    return true;
}

// =======================================================================================
// Project file names

std::string getProject(const std::filesystem::path& openFile)
{
    std::string name = openFile.string();
    // Every ".cal" anywhere in the path is removed, case-sensitively. For example, "d/1207a01.cal"
    // becomes "d/1207a01", and then "d/1207a".
    for (std::size_t at = name.find(".cal"); at != std::string::npos; at = name.find(".cal", at))
        name.erase(at, 4);
    // At most three trailing digits go: "1207a01" names the project "1207a". A name of
    // digits only leaves the folder and its separator, as existing projects have it.
    for (int removed = 0; removed < 3 && !name.empty() && name.back() >= '0' && name.back() <= '9'; ++removed)
        name.pop_back();
    return name;
}

namespace {
std::string projectFile(const std::filesystem::path& openFile, std::string_view extension)
{
    const std::string name = openFile.string();
    // The last three characters are compared without regard to case, with no check for a dot.
    // "d/1207a01.cal" gives "d/1207a.cfp", and "d/P.CFP" is returned as it is.
    if (name.size() >= 3) {
        std::string tail = name.substr(name.size() - 3);
        std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (tail == extension)
            return name;
    }
    return getProject(openFile) + "." + std::string(extension);
}
} // namespace

std::string getCfpFile(const std::filesystem::path& openFile) { return projectFile(openFile, "cfp"); }
std::string getChpFile(const std::filesystem::path& openFile) { return projectFile(openFile, "chp"); }

std::string getAttrFile(const std::filesystem::path& calFile)
{
    std::string name = calFile.string();
    // The search resumes after the inserted ".attr", so "p.cal" becomes "p.attr" and no occurrence
    // is replaced twice.
    for (std::size_t at = name.find(".cal"); at != std::string::npos; at = name.find(".cal", at + 5))
        name.replace(at, 4, ".attr");
    return name;
}

// =======================================================================================
// Record-array helpers

std::vector<CCoo*> enabledCooRecords(std::span<CCoo> records)
{
    // These pointers stay valid only while the records are not moved or reallocated.
    std::vector<CCoo*> enabled;
    for (CCoo& record : records)
        if (record.enabled)
            enabled.push_back(&record);
    return enabled;
}

std::vector<CCal*> enabledCalRecords(std::span<CCal> records)
{
    std::vector<CCal*> enabled;
    for (CCal& record : records)
        if (record.enabled)
            enabled.push_back(&record);
    return enabled;
}

std::vector<CCooCal*> enabledCooCalRecords(std::span<CCooCal> records)
{
    std::vector<CCooCal*> enabled;
    for (CCooCal& record : records)
        if (record.enabled())
            enabled.push_back(&record);
    return enabled;
}

std::vector<CCoo> chpToCoo(std::span<const CChp> records)
{
    // The converted array keeps the order and the count of the input.
    std::vector<CCoo> result(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        result[i].copyChp(records[i]);
    return result;
}

std::vector<CChp> cooToChp(std::span<const CCoo> records)
{
    std::vector<CChp> result(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        result[i].copyCoo(records[i]);
    return result;
}

int addChpRecord(std::vector<CChp>& records, std::string_view puntnr, std::string_view x, std::string_view y,
                 std::string_view z, std::int32_t status)
{
    CChp record;
    record.set_puntnr(puntnr);
    record.set_x(x);
    record.set_y(y);
    record.set_z(z);
    record.status = status;
    records.push_back(std::move(record));
    // Returns the new count, which is also the 1-based position of the added record.
    return static_cast<int>(records.size());
}

std::vector<CCoo> averageCooFiles(std::span<const std::filesystem::path> paths)
{
    struct Sum {
        double x = 0, y = 0, z = 0;
        int count = 0;
    };
    std::vector<CCoo> result;
    std::vector<Sum> sums;
    std::unordered_map<std::int32_t, std::size_t> position;
    for (const auto& path : paths) {
        for (const CCoo& record : readCooRecords(path).records) {
            // Points keep the order of their first appearance across the files. A file that fails
            // to read adds nothing.
            const auto [it, added] = position.try_emplace(record.puntnr, result.size());
            if (added) {
                CCoo point;
                point.puntnr = record.puntnr;
                result.push_back(point);
                sums.emplace_back();
            }
            Sum& sum = sums[it->second];
            sum.x += record.x;
            sum.y += record.y;
            sum.z += record.z;
            ++sum.count;
        }
    }
    for (std::size_t i = 0; i < result.size(); ++i) {
        // Every entry has a count of at least one. Point 7 read at x 100.0 and 100.4 gets x 100.2,
        // and its other fields keep their defaults.
        result[i].x = sums[i].x / sums[i].count;
        result[i].y = sums[i].y / sums[i].count;
        result[i].z = sums[i].z / sums[i].count;
    }
    return result;
}

} // namespace meridan
