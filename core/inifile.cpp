/*
 * Keeps the settings store as an ordered list of sections, each an ordered list of key/value
 * entries, and converts it to and from text. read loads a whole file and hands it to parse, which
 * rebuilds sections_ from scratch; text serialises sections_ in stored order, and write saves that
 * text through SaveFile. value, setValue and remove find sections and keys with sameName, so the
 * first case-insensitive match wins, and a name that differs only in ASCII case reuses the
 * existing entry and keeps its first spelling.
 */
#include "core/inifile.h"

#include "core/delimitedvalues.h"
#include "core/fileopen.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace meridan {
namespace {

// Only A to Z are folded; every other byte, UTF-8 included, must match exactly. Because both
// ranges are given, names of different length never match.
bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Strips blanks and tabs only, so "  key \t" gives "key"; a line of blanks alone gives an empty
// view.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// "a\r\nb" becomes "ab". Without this, text() would write a break that parse reads back as a new
// key or section.
std::string withoutLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

} // namespace

// Clearing first means a file that exists but cannot be read leaves the store empty.
bool IniFile::read(const std::filesystem::path& path)
{
    sections_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    // The whole file is read at once; bad() reports a failed read, while end of file alone is not
    // an error.
    content << in.rdbuf();
    if (in.bad())
        return false;
    parse(content.str());
    return true;
}

void IniFile::parse(std::string_view text)
{
    sections_.clear();
    // Stays null until the first section header, so key lines above it are skipped.
    Section* current = nullptr;
    for (const std::string_view line : textLines(text)) {
        const std::string_view bare = trimmed(line);
        if (bare.empty() || bare.front() == ';' || bare.front() == '#')
            continue;
        // "[ Options ]" gives the name "Options". A repeated header reopens the earlier section,
        // so its keys merge with the earlier ones.
        if (bare.front() == '[' && bare.back() == ']') {
            const std::string_view name = trimmed(bare.substr(1, bare.size() - 2));
            auto it = std::find_if(sections_.begin(), sections_.end(),
                                   [&](const Section& s) { return sameName(s.name, name); });
            if (it == sections_.end()) {
                sections_.push_back(Section{std::string(name), {}});
                // Taken from back() after push_back, which may move the sections that older
                // pointers refer to.
                current = &sections_.back();
            } else {
                current = &*it;
            }
            continue;
        }
        // The first '=' splits the untrimmed line, so "key = a=b " stores the value " a=b " with
        // its blanks and later '=' signs.
        const auto equals = line.find('=');
        if (!current || equals == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        if (key.empty())
            continue;
        const std::string_view value = line.substr(equals + 1);
        // A repeated key keeps its first position and spelling; the later line's value wins.
        auto it = std::find_if(current->entries.begin(), current->entries.end(),
                               [&](const Entry& e) { return sameName(e.key, key); });
        if (it == current->entries.end())
            current->entries.push_back(Entry{std::string(key), std::string(value)});
        else
            it->value = std::string(value);
    }
}

// Sections are separated by an empty line and every line ends in LF; an empty store gives an empty
// text, and an empty section is still written as a header.
std::string IniFile::text() const
{
    std::string out;
    for (const auto& section : sections_) {
        if (!out.empty())
            out += '\n';
        out += '[' + section.name + "]\n";
        for (const auto& entry : section.entries)
            out += entry.key + '=' + entry.value + '\n';
    }
    return out;
}

bool IniFile::write(const std::filesystem::path& path) const
{
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    // A folder that could not be created is not reported here; SaveFile::open then fails, and the
    // result of commit decides success.
    auto file = SaveFile::open(path);
    if (!file)
        return false;
    file->stream() << text();
    return file->commit();
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    for (const auto& s : sections_) {
        if (!sameName(s.name, section))
            continue;
        for (const auto& e : s.entries)
            if (sameName(e.key, key))
                return e.value;
    }
    return std::nullopt;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    auto s = std::find_if(sections_.begin(), sections_.end(), [&](const Section& x) { return sameName(x.name, section); });
    if (s == sections_.end()) {
        sections_.push_back(Section{std::string(section), {}});
        // The iterator is taken again because push_back may have invalidated it.
        s = sections_.end() - 1;
    }
    auto e = std::find_if(s->entries.begin(), s->entries.end(), [&](const Entry& x) { return sameName(x.key, key); });
    if (e == s->entries.end())
        s->entries.push_back(Entry{std::string(key), withoutLineBreaks(value)});
    else
        e->value = withoutLineBreaks(value);
}

// Removes every entry of the key, but only in the first matching section; the section stays even
// when left empty.
bool IniFile::remove(std::string_view section, std::string_view key)
{
    for (auto& s : sections_) {
        if (!sameName(s.name, section))
            continue;
        const auto before = s.entries.size();
        std::erase_if(s.entries, [&](const Entry& e) { return sameName(e.key, key); });
        return s.entries.size() != before;
    }
    return false;
}

} // namespace meridan
