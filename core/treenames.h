#pragma once
// The tree-name list: a species name for each layer code 1 ... 99 of a tree point, kept in
// a `.bmn` file of its own: 99 lines "code name" (a row without a name is the code and a
// space).

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace meridan {

class TreeNameList {
public:
    static constexpr int kFirstCode = 1;
    static constexpr int kLastCode = 99;

    static bool isCode(int code) { return code >= kFirstCode && code <= kLastCode; }

    // The name of layer code 1 ... 99; empty for a code without a name or out of range.
    const std::string& name(int code) const;
    // Ignored for a code out of range.
    void setName(int code, std::string name);
    void clear() { names_.fill({}); }

    // The code of the other row that holds exactly `name` (case-sensitive), if any.
    std::optional<int> codeOf(std::string_view name, int exceptCode = 0) const;

    // Reads every comma-or-line-delimited value: the part before its first space must be a
    // whole number 1 ... 99, the trimmed rest is the name of that row. Other values are
    // skipped; a name with a comma keeps only the part before the comma.
    static TreeNameList parse(std::string_view text);
    // The file text: 99 lines ending in CR LF (UTF-8; the file layer encodes it).
    std::string fileText() const;

private:
    std::array<std::string, kLastCode> names_{};
};

} // namespace meridan
