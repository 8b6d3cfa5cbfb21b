#pragma once
// The block-usage record of a project: which symbols (blocks 50 ... 99) the drawings of
// which calculation file used, kept beside the calculations in "<base>.blo".
//
// A calculation file name may end in one or two digits, its file index 0 ... 99
// (survey07.cal has index 7, survey.cal index 0); all calculations of one base name share
// the one .blo file. File layout: 5000 lines, one integer per line, 1 for used and 0 for
// not used, block 50 ... 99 outer and file index 0 ... 99 inner. Reading takes 1 as used
// and anything else as not used; a missing file is all clear.

#include <array>
#include <bitset>
#include <filesystem>

namespace meridan {

class BlockUsage {
public:
    static constexpr int kFileIndexCount = 100;
    static constexpr int kFirstBlock = 50;
    static constexpr int kBlockCount = 50;

    // The .blo file and file index of a calculation path (the "." and the index digits
    // removed from the name).
    struct Location {
        std::filesystem::path file;
        int fileIndex = 0;
    };
    static Location locate(const std::filesystem::path& calculationPath);

    const std::filesystem::path& file() const { return file_; }
    int fileIndex() const { return fileIndex_; }

    // Marks block `block` (50 ... 99) as used by this calculation; other numbers are ignored.
    void markBlockUsed(int block);
    // Whether calculation index `fileIndex` (0 ... 99) used block `block` (50 ... 99).
    bool used(int fileIndex, int block) const;

    // Writes the whole record to file() (through a temporary file). False after the
    // file layer's message when it cannot be written.
    bool saveBlockUsage() const;

private:
    friend BlockUsage loadBlockUsage(const std::filesystem::path& calculationPath);
    static std::size_t bit(int fileIndex, int block);

    std::filesystem::path file_;
    int fileIndex_ = 0;
    std::bitset<kFileIndexCount * kBlockCount> flags_;
};

// The record for a calculation file: all clear, then the .blo file when it exists. A .blo
// file that exists but cannot be read has shown the file layer's message and gives an
// all-clear record.
BlockUsage loadBlockUsage(const std::filesystem::path& calculationPath);

} // namespace meridan
