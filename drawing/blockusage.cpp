/*
 * Records which blocks 50 ... 99 the drawings of each calculation file used, as 5000 flags in one
 * bitset. locate derives the shared .blo path and the file index from the calculation name;
 * loadBlockUsage fills that location and the flags, markBlockUsed sets flags for its own index
 * only, and saveBlockUsage rewrites every flag as one line.
 */
#include "drawing/blockusage.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/paths.h"

#include <string>

namespace meridan {
namespace {

bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

} // namespace

BlockUsage::Location BlockUsage::locate(const std::filesystem::path& calculationPath)
{
    std::filesystem::path folder = calculationPath.parent_path();
    std::string name = (hasExtension(calculationPath, ".cal") ? calculationPath.stem() : calculationPath.filename()).string();
    Location location;
    // Up to two trailing digits are taken: "survey07" gives index 7 and "survey.blo"; "area123"
    // gives 23 and "area1.blo".
    if (!name.empty() && isDigitChar(name.back())) {
        location.fileIndex = name.back() - '0';
        name.pop_back();
        if (!name.empty() && isDigitChar(name.back())) {
            location.fileIndex += 10 * (name.back() - '0');
            name.pop_back();
        }
    }
    location.file = folder / (name + ".blo");
    return location;
}

std::size_t BlockUsage::bit(int fileIndex, int block)
{
    // Block outer, index inner: block 51 with index 7 is bit 107, the 108th line of the file.
    return static_cast<std::size_t>((block - kFirstBlock) * kFileIndexCount + fileIndex);
}

void BlockUsage::markBlockUsed(int block)
{
    if (block >= kFirstBlock && block < kFirstBlock + kBlockCount)
        flags_.set(bit(fileIndex_, block));
}

bool BlockUsage::used(int fileIndex, int block) const
{
    if (fileIndex < 0 || fileIndex >= kFileIndexCount || block < kFirstBlock || block >= kFirstBlock + kBlockCount)
        return false;
    return flags_.test(bit(fileIndex, block));
}

bool BlockUsage::saveBlockUsage() const
{
    auto out = SaveFile::open(file_);
    if (!out)
        return false;
    std::string text;
    // Three characters a line: the digit and CR LF.
    text.reserve(flags_.size() * 3);
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        text += flags_.test(i) ? '1' : '0';
        text += kCrLf;
    }
    out->stream() << text;
    return out->commit();
}

BlockUsage loadBlockUsage(const std::filesystem::path& calculationPath)
{
    BlockUsage usage;
    const BlockUsage::Location location = BlockUsage::locate(calculationPath);
    usage.file_ = location.file;
    usage.fileIndex_ = location.fileIndex;
    if (!fileExists(usage.file_))
        return usage;
    auto in = openForInput(usage.file_);
    if (!in)
        return usage;
    std::string line;
    // A short file leaves the rest clear; lines past 5000 are ignored.
    for (std::size_t i = 0; i < usage.flags_.size() && std::getline(*in, line); ++i)
        if (parseInt(line) == 1)
            usage.flags_.set(i);
    return usage;
}

} // namespace meridan
