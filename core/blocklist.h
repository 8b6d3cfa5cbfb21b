#pragma once
// The block settings list: one entry per block number 50 ... 99 (the symbol object codes
// of the code system), kept in a `.bli` file of its own.
//
// File: 50 entries in block order, each entry five lines: description, attribute 1,
// attribute 2 and layer as texts in double quotes, then the profile mark as #TRUE# or
// #FALSE#. Eleven rows are reserved: their description and layer are fixed and are set
// again after every read, whatever the file held.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace meridan {

struct BlockEntry {
    int nummer = 0;           // block number, 50 ... 99
    std::string omschrijving; // description
    std::string attribuut1;
    std::string attribuut2;
    std::string laag;         // layer
    bool inProfiel = false;   // the profile positioning codes 82 and 83 are allowed for this block
    std::string opmerking;    // fixed note shown beside some rows; not kept in the file
};

class BlockList {
public:
    static constexpr int kFirstBlock = 50;
    static constexpr int kLastBlock = 99;
    static constexpr int kCount = kLastBlock - kFirstBlock + 1;

    // Every row empty apart from its number, its note and the reserved texts.
    BlockList();

    static bool isBlockNumber(int block) { return block >= kFirstBlock && block <= kLastBlock; }
    static bool isReserved(int block);

    // Entry of a block number 50 ... 99 (the caller checks the range).
    const BlockEntry& entry(int block) const { return entries_[static_cast<std::size_t>(block - kFirstBlock)]; }
    BlockEntry& entry(int block) { return entries_[static_cast<std::size_t>(block - kFirstBlock)]; }
    const std::array<BlockEntry, kCount>& entries() const { return entries_; }

    // Sets the fixed description and layer of the reserved rows.
    void restoreReservedRows();

    // The list held by the text of a `.bli` file with the reserved rows restored, or
    // nothing when the text holds fewer than 50 complete entries or a profile mark that
    // is not a truth value.
    static std::optional<BlockList> parse(std::string_view text);
    // The file text: 250 lines ending in CR LF (UTF-8; the file layer encodes it).
    std::string fileText() const;

private:
    std::array<BlockEntry, kCount> entries_;
};

} // namespace meridan
