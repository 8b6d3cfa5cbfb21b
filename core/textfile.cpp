#include "core/textfile.h"

#include "core/blockreader.h"
#include "core/blockwriter.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/textcodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace meridan {
namespace {

constexpr std::size_t kBlock = 1 << 20;
// A text to write of at least this size goes to the file as a block of its own.
constexpr std::size_t kOwnBlock = kBlock / 4;

// The line ends in a text, a memchr from one to the next (a record line has none, so this
// is one call; a block of a file, one call per line rather than a test per byte).
int lineEndsIn(std::string_view text)
{
    int count = 0;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p != end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (p == nullptr)
            break;
        ++count;
    }
    return count;
}

// Messages of this layer (data/catalogue/files.tsv).
constexpr int kMsgCharacterRefused = 2100; // "Character not possible in a Windows-1252 file: "
constexpr int kMsgLine = 2102;             // ", line"

} // namespace

// =======================================================================================
// Reading

TextFileReader::TextFileReader(std::ifstream stream) : stream_(std::make_unique<std::ifstream>(std::move(stream))) {}

TextFileReader::~TextFileReader() = default;
TextFileReader::TextFileReader(TextFileReader&&) noexcept = default;
TextFileReader& TextFileReader::operator=(TextFileReader&&) noexcept = default;

std::optional<TextFileReader> TextFileReader::open(const std::filesystem::path& path)
{
    auto stream = openForInput(path);
    if (!stream)
        return std::nullopt;
    return TextFileReader(std::move(*stream));
}

// Moves the unread rest to the front and reads the next block behind it; grows the buffer
// when one line is longer than a block. False when nothing more could be read.
bool TextFileReader::fill()
{
    if (eof_)
        return false;
    if (ahead_)
        return takeBlockReadAhead();
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (buffer_.size() - end_ < kBlock)
        buffer_.resize(std::max(buffer_.size() * 2, end_ + kBlock));
    stream_->read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
    const auto got = static_cast<std::size_t>(stream_->gcount());
    if (got == 0 || !*stream_)
        eof_ = true;
    addBytes(got);
    if (!eof_) {
        // More than a block: a large file, whose next block is read while this one is used.
        try {
            ahead_ = std::make_unique<BackgroundBlockReader>(*stream_);
            ahead_->request(kBlock);
        } catch (const std::system_error&) {
            // No thread to be had: each block is read when it is needed.
        }
    }
    return got > 0;
}

bool TextFileReader::takeBlockReadAhead()
{
    bool ended = false;
    const std::size_t got = takeReadAhead(ended);
    if (ended) {
        eof_ = true;
        ahead_.reset();
    } else {
        ahead_->request(kBlock);
    }
    return got > 0;
}

std::size_t TextFileReader::takeReadAhead(bool& ended)
{
    const bool unreadAscii = isAscii(std::string_view(buffer_.data() + begin_, end_ - begin_));
    bool blockAscii = true;
    const std::size_t got = ahead_->take(buffer_, begin_, end_, ended, blockAscii);
    ascii_ = unreadAscii && blockAscii;
    return got;
}

void TextFileReader::addBytes(std::size_t got)
{
    ascii_ = isAscii(std::string_view(buffer_.data(), end_ + got));
    end_ += got;
}

bool TextFileReader::next(std::string_view& line)
{
    std::size_t newline = std::string_view::npos;
    while (true) {
        const std::string_view unread(buffer_.data() + begin_, end_ - begin_);
        newline = unread.find('\n');
        if (newline != std::string_view::npos)
            break;
        if (!fill()) {
            if (begin_ == end_)
                return false;
            break; // the last line has no line end
        }
    }
    std::string_view raw(buffer_.data() + begin_, end_ - begin_);
    if (newline != std::string_view::npos) {
        raw = raw.substr(0, newline);
        begin_ += newline + 1;
    } else {
        begin_ = end_;
    }
    if (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);
    ++lineNumber_;
    if (ascii_ || isAscii(raw)) {
        line = raw;
    } else {
        decoded_.clear();
        appendFromWindows1252(decoded_, raw);
        line = decoded_;
    }
    return true;
}

bool TextFileReader::nextStartingWith(char first, std::string_view& line)
{
    while (true) {
        const std::string_view unread(buffer_.data() + begin_, end_ - begin_);
        if (!unread.empty() && unread.front() == first)
            return next(line);
        // A line start further on: the byte after a line end.
        for (std::size_t at = 1; at < unread.size(); ++at) {
            const void* found = std::memchr(unread.data() + at, first, unread.size() - at);
            if (found == nullptr)
                break;
            at = static_cast<std::size_t>(static_cast<const char*>(found) - unread.data());
            if (unread[at - 1] == '\n') {
                begin_ += at;
                return next(line);
            }
        }
        // None in the buffer: keep only its last, perhaps unfinished line (which does not
        // start with `first` either) and read on.
        const std::size_t lastEnd = unread.rfind('\n');
        if (lastEnd != std::string_view::npos)
            begin_ += lastEnd + 1;
        if (!fill())
            return false;
    }
}

std::size_t TextFileReader::countLines()
{
    if (ahead_) {
        // The stream is this reader's alone again, the block read ahead in the buffer.
        bool ended = false;
        takeReadAhead(ended);
        eof_ = ended;
        ahead_.reset();
    }
    std::ifstream::pos_type position = stream_->tellg();
    const bool wasEof = eof_;
    stream_->clear();
    stream_->seekg(0);
    std::vector<char> block(kBlock);
    std::size_t lines = 0;
    char last = '\n';
    while (*stream_) {
        stream_->read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(stream_->gcount());
        if (got == 0)
            break;
        lines += static_cast<std::size_t>(lineEndsIn(std::string_view(block.data(), got)));
        last = block[got - 1];
    }
    if (last != '\n')
        ++lines;
    stream_->clear();
    if (wasEof)
        stream_->setstate(std::ios::eofbit);
    else
        stream_->seekg(position);
    return lines;
}

// =======================================================================================
// Writing

namespace {

// No byte of 0x80 or above and no line feed, eight bytes at a time.
bool isAsciiWithoutLineEnd(std::string_view text)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0AULL;
    std::size_t i = 0;
    std::uint64_t found = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t zeroWhereLineFeed = word ^ kLineFeeds;
        // The high bit of a byte that is 0x80 or above, or (from the zero-byte test) a line feed.
        found |= word | ((zeroWhereLineFeed - kOnes) & ~zeroWhereLineFeed);
    }
    if ((found & kHigh) != 0)
        return false;
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80 || text[i] == '\n')
            return false;
    return true;
}

} // namespace

TextFileWriter::TextFileWriter(SaveFile file) : file_(std::make_unique<SaveFile>(std::move(file)))
{
    buffer_.reserve(kBlock + 4096);
}

TextFileWriter::~TextFileWriter() = default;
TextFileWriter::TextFileWriter(TextFileWriter&&) noexcept = default;
TextFileWriter& TextFileWriter::operator=(TextFileWriter&&) noexcept = default;

std::optional<TextFileWriter> TextFileWriter::open(const std::filesystem::path& target)
{
    auto file = SaveFile::open(target);
    if (!file)
        return std::nullopt;
    return TextFileWriter(std::move(*file));
}

bool TextFileWriter::append(std::string_view utf8)
{
    if (failed_)
        return false;
    const std::size_t before = buffer_.size();
    const std::string refused = appendToWindows1252(buffer_, utf8);
    if (!refused.empty()) {
        // The line of the refused character: the lines already written plus the line ends
        // in the text before it.
        const std::string_view encoded(buffer_.data() + before, buffer_.size() - before);
        const int line = lines_ + 1 + lineEndsIn(encoded);
        buffer_.resize(before);
        failed_ = true;
        warning(msgText(708) + file_->target().string() + kCrLf + msgText(kMsgCharacterRefused) + "\"" + refused +
                "\"" + msgText(kMsgLine) + numberText(line));
        return false;
    }
    lines_ += lineEndsIn(utf8);
    if (buffer_.size() >= kBlock)
        flushBuffer();
    return !failed_;
}

bool TextFileWriter::writeLine(std::string_view utf8)
{
    if (!failed_ && isAsciiWithoutLineEnd(utf8)) {
        // Nearly every record line: nothing to encode, no line end to count.
        buffer_.append(utf8);
        buffer_.append(kCrLf, 2);
        ++lines_;
        if (buffer_.size() >= kBlock)
            flushBuffer();
        return !failed_;
    }
    if (!append(utf8))
        return false;
    buffer_.append(kCrLf, 2);
    ++lines_;
    return true;
}

bool TextFileWriter::writeText(std::string_view utf8) { return append(utf8); }

bool TextFileWriter::takeAsciiText(std::string& text, std::size_t lineEnds)
{
    if (failed_)
        return false;
    lines_ += static_cast<int>(lineEnds);
    if (text.size() < kOwnBlock) {
        buffer_.append(text);
        text.clear();
        if (buffer_.size() >= kBlock)
            flushBuffer();
        return !failed_;
    }
    if (!buffer_.empty())
        flushBuffer(); // what came before it goes first
    writeBlock(text, false);
    return !failed_;
}

void TextFileWriter::flushBuffer(bool last)
{
    writeBlock(buffer_, last);
    if (!last)
        buffer_.reserve(kBlock + 4096);
}

// Writes `block` and leaves it empty; `last`: no block follows.
void TextFileWriter::writeBlock(std::string& block, bool last)
{
    if (!last && block.size() >= kOwnBlock && !background_) {
        // A large file: the blocks after this one are made while it is written.
        try {
            background_ = std::make_unique<BackgroundBlockWriter>(file_->stream());
        } catch (const std::system_error&) {
            // No thread to be had: each block is written before the next is made.
        }
    }
    if (background_) {
        reportWriteError(background_->write(block));
        return;
    }
    errno = 0;
    file_->stream().write(block.data(), static_cast<std::streamsize>(block.size()));
    block.clear();
    reportWriteError(file_->stream() ? 0 : (errno != 0 ? errno : EIO));
}

void TextFileWriter::reportWriteError(int error)
{
    if (error == 0 || failed_)
        return;
    // A full disk or a size limit: stop; the temporary file goes with this writer.
    failed_ = true;
    warning(msgText(708) + file_->target().string() + kCrLf + fileErrorText(classifyFileError(error, file_->target())));
}

bool TextFileWriter::commit()
{
    if (failed_)
        return false; // already reported; the temporary file goes with this writer
    if (background_)
        reportWriteError(background_->finish());
    background_.reset(); // the rest is written here
    if (!failed_ && !buffer_.empty())
        flushBuffer(true);
    return !failed_ && file_->commit();
}

} // namespace meridan
