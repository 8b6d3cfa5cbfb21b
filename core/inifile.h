#pragma once
// The per-user settings store as a file: named sections of key=value texts.
//
//   [Options]
//   projdir=/home/surveyor/jobs
//
// Section and key names compare without regard to ASCII case (a hand-edited file with
// "[options]" still counts); values are kept exactly as written, blanks included.
// The file is UTF-8 with LF line ends; it is the program's own, not a survey file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

class IniFile {
public:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    // Reads `path`. A missing file is an empty store and succeeds; a file that exists
    // but cannot be read fails and leaves the store empty.
    bool read(const std::filesystem::path& path);
    // Parses the text of a store file (lines before the first section are ignored).
    void parse(std::string_view text);

    // Writes the whole store to `path` through a temporary file beside it that is renamed
    // over the old one, so the file is never left half-written. Creates the folder.
    bool write(const std::filesystem::path& path) const;
    std::string text() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Sets one value, adding the section and key when missing. Line breaks cannot be
    // stored in a one-line value and are dropped.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    bool remove(std::string_view section, std::string_view key);

    const std::vector<Section>& sections() const { return sections_; }

private:
    std::vector<Section> sections_;
};

} // namespace meridan
