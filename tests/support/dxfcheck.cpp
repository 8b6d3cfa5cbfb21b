/*
 * Validates DXF text pair by pair and collects every fault as a "line N: ..." string instead of
 * stopping at the first one. Checker first splits the bytes into code/value pairs, and a framing
 * fault there ends the check. It then checks each value's notation by its group code, walks the
 * sections in file order, and groups the pairs of TABLES, BLOCKS, ENTITIES and OBJECTS into
 * entities. While walking it records handles, table names, the model space handle, block
 * definitions, ATTDEF tags and every name an entity uses; crossCheck compares these once the whole
 * file has been seen. dxfPairs and dxfEntityLines are lenient readers for tests that inspect
 * output rather than validate it.
 */
#include "tests/support/dxfcheck.h"

#include "tests/support/fixtures.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace meridan::testing {
namespace {

// One group code with its value; `line` is the code's own line, so faults about the value report
// line + 1.
struct Pair {
    int code = 0;
    std::string value;
    int line = 0; // line number of the code, from 1
};

// Decides how checkValues treats a value: Real and Integer by notation, HandleReference as
// upper-case hex. HandleDefinition and Text pass checkValues; definitions are checked per entity
// by requireHandle.
enum class ValueKind { Text, Real, Integer, HandleDefinition, HandleReference };

// Tests fixed ranges in this order, so 5 and 105 are definitions before any range applies; a code
// in no range, such as 0, 2 or 1000, counts as Text.
ValueKind kindOf(int code)
{
    const auto in = [code](int from, int to) { return code >= from && code <= to; };
    if (code == 5 || code == 105)
        return ValueKind::HandleDefinition;
    if (in(320, 369) || in(390, 399) || in(480, 481))
        return ValueKind::HandleReference;
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return ValueKind::Real;
    if (in(60, 99) || in(160, 179) || in(270, 299) || in(370, 389) || in(400, 409) || in(420, 429)
        || in(440, 459) || in(1060, 1071))
        return ValueKind::Integer;
    return ValueKind::Text;
}

// An optional leading minus and then one or more ASCII digits; "", "-", "+1" and " 1" all fail.
bool isPlainInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Plain decimal notation with at most 15 significant digits.
bool isPlainReal(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    // Splits at the first point, so a second point lands in the fraction and fails its digit test;
    // ".5" and "5." fail because the whole or the fraction part is empty.
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // The front checks reject a second minus, as in "--1" or "1.-5"; whole.front() is only read
    // after isPlainInteger has shown that whole is not empty.
    if (!isPlainInteger(whole) || whole.front() == '-' || (point != std::string_view::npos && !isPlainInteger(fraction))
        || (!fraction.empty() && fraction.front() == '-'))
        return false;
    // Significant digits are counted without leading and trailing zeros: "-0012.3400" gives
    // "00123400", then "123400", then "1234", four digits. All zeros erase to nothing, since
    // find_first_not_of gives npos, clamped to the size, and find_last_not_of then gives npos,
    // whose + 1 wraps to 0.
    std::string digits = std::string(whole) + std::string(fraction);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits.size() <= 15;
}

// Accepts 1 to 16 upper-case hexadecimal digits, so any accepted text fits in 64 bits; "1A" gives
// 26, while "1a", "" and "0x1A" give nothing.
std::optional<std::uint64_t> hexValue(std::string_view text)
{
    std::uint64_t value = 0;
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    // isxdigit alone would admit a to f, so lower case is rejected separately.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'))
            return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Goes through unsigned char so bytes above 127 reach tolower without turning negative; table,
// block, linetype and style names are compared in this form.
std::string lower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Needs no leading or trailing space, no control byte or DEL, and none of the listed punctuation;
// bytes above 127 pass.
bool isValidName(std::string_view name)
{
    if (name.empty() || name.front() == ' ' || name.back() == ' ')
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || std::string_view("<>/\\\":;?*|=,`").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    return true;
}

// One entity or object: its pairs from the "0" pair up to the next.
struct Entity {
    // The value of the entity's 0 pair, such as LINE or TABLE.
    std::string type;
    int line = 0;
    // Points into Checker::pairs_, which is not changed after split, so these stay valid while the
    // Checker lives.
    std::vector<const Pair*> pairs;

    // Only the first pair with this code counts; later pairs with the same code are ignored.
    const std::string* first(int code) const
    {
        for (const Pair* p : pairs)
            if (p->code == code)
                return &p->value;
        return nullptr;
    }
};

// Used once: the constructor splits the bytes, and run does the rest and returns every fault
// gathered.
class Checker {
public:
    explicit Checker(std::string_view bytes) { split(bytes); }

    // Framing faults from split stop here, since pairs_ is then incomplete; the steps run in this
    // order because crossCheck needs what walk recorded.
    std::vector<std::string> run()
    {
        if (!faults_.empty())
            return faults_;
        checkValues();
        walk();
        crossCheck();
        return faults_;
    }

private:
    std::vector<Pair> pairs_;
    std::vector<std::string> faults_;

    // Unset until the header gives a readable $HANDSEED; crossCheck compares handles against it
    // only when set.
    std::optional<std::uint64_t> handseed_;
    // Filled while walking TABLES and expected as the owner of every top-level entity, so ENTITIES
    // is only checked correctly when TABLES comes before it.
    std::string modelSpace_; // handle of the *Model_Space block record
    // Keeps the first line of each handle value, so a duplicate fault can name where it was first
    // used.
    std::map<std::uint64_t, int> handles_; // handle -> line
    std::map<std::string, std::set<std::string>> tableNames_; // table -> names in lower case
    std::vector<std::pair<std::string, int>> layerLinetypes_;  // linetype named by a layer record
    std::map<std::string, std::set<std::string>> blockTags_;  // block (lower case) -> ATTDEF tags
    // Lower-case names, one for each BLOCK/ENDBLK pair whose BLOCK has a name.
    std::set<std::string> blocksDefined_;
    // Block names as the INSERTs write them, with their lines, resolved against blocksDefined_
    // only in crossCheck.
    std::vector<std::pair<std::string, int>> insertedBlocks_;
    std::vector<std::pair<std::string, int>> usedLinetypes_;
    std::vector<std::pair<std::string, int>> usedStyles_;
    // An ATTRIB tag with the block of the INSERT it follows, compared later against that block's
    // ATTDEF tags.
    struct TagUse {
        std::string block;
        std::string tag;
        int line;
    };
    std::vector<TagUse> tagUses_;

    void fault(int line, const std::string& text) { faults_.push_back("line " + std::to_string(line) + ": " + text); }

    // Every line must end in CR LF, the last one included; the first framing fault returns before
    // any pair is stored, so run reports only that fault.
    void split(std::string_view bytes)
    {
        std::vector<std::string_view> lines;
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            const std::size_t end = bytes.find('\n', pos);
            if (end == std::string_view::npos) {
                fault(static_cast<int>(lines.size()) + 1, "the last line has no CR LF");
                return;
            }
            if (end == pos || bytes[end - 1] != '\r') {
                fault(static_cast<int>(lines.size()) + 1, "line end without CR");
                return;
            }
            // Leaves out the CR; the check above ensures end > pos, so end - 1 - pos never wraps.
            std::string_view line = bytes.substr(pos, end - 1 - pos);
            if (line.find('\r') != std::string_view::npos) {
                fault(static_cast<int>(lines.size()) + 1, "CR inside a line");
                return;
            }
            lines.push_back(line);
            pos = end + 1;
        }
        // Codes and values alternate, so the count must be even; the fault names the last line,
        // the code whose value is missing.
        if (lines.size() % 2 != 0) {
            fault(static_cast<int>(lines.size()), "odd number of lines: a group code without its value");
            return;
        }
        // Codes may be right-aligned with leading spaces: " 10" parses as 10, while trailing
        // spaces or other characters make from_chars stop short and fail.
        for (std::size_t i = 0; i < lines.size(); i += 2) {
            std::string_view code = lines[i];
            while (!code.empty() && code.front() == ' ')
                code.remove_prefix(1);
            int value = 0;
            const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
            if (ec != std::errc() || end != code.data() + code.size()) {
                fault(static_cast<int>(i) + 1, "group code is not a number: \"" + std::string(lines[i]) + "\"");
                return;
            }
            // The value is stored as written, including any leading or trailing spaces.
            pairs_.push_back({value, std::string(lines[i + 1]), static_cast<int>(i) + 1});
        }
    }

    // Only the notation is judged here, and each fault points at the value's own line.
    void checkValues()
    {
        for (const Pair& p : pairs_) {
            switch (kindOf(p.code)) {
            case ValueKind::Real:
                if (!isPlainReal(p.value))
                    fault(p.line + 1, "group " + std::to_string(p.code) + " is not a plain number: \"" + p.value + "\"");
                break;
            case ValueKind::Integer:
                if (!isPlainInteger(p.value))
                    fault(p.line + 1, "group " + std::to_string(p.code) + " is not an integer: \"" + p.value + "\"");
                break;
            case ValueKind::HandleReference:
                if (!hexValue(p.value))
                    fault(p.line + 1, "handle reference is not upper-case hexadecimal: \"" + p.value + "\"");
                break;
            case ValueKind::HandleDefinition:
            case ValueKind::Text:
                break;
            }
        }
    }

    // The entities between pairs_[from] and the next pair that is one of `ends` (code 0).
    std::vector<Entity> entitiesFrom(std::size_t& i, std::initializer_list<std::string_view> ends)
    {
        std::vector<Entity> entities;
        while (i < pairs_.size()) {
            const Pair& p = pairs_[i];
            // The end marker is not consumed: i is left on it so the caller can check and skip it,
            // and running out leaves i == pairs_.size().
            if (p.code == 0 && std::find(ends.begin(), ends.end(), p.value) != ends.end())
                return entities;
            if (p.code == 0) {
                entities.push_back({p.value, p.line, {}});
            } else if (entities.empty()) {
                // Pairs before the first 0 pair cannot belong to any entity, so each one is
                // reported and dropped.
                fault(p.line, "group " + std::to_string(p.code) + " outside any entity");
            } else {
                entities.back().pairs.push_back(&p);
            }
            ++i;
        }
        return entities;
    }

    // DIMSTYLE records carry their handle in group 105, so callers pass that code.
    void requireHandle(const Entity& e, int handleCode = 5)
    {
        const std::string* handle = e.first(handleCode);
        if (!handle) {
            fault(e.line, e.type + " without handle");
            return;
        }
        const auto value = hexValue(*handle);
        // Zero is refused along with bad notation; the numeric value is the key, so "0A" and "A"
        // count as the same handle.
        if (!value || *value == 0) {
            fault(e.line, e.type + " handle is not upper-case hexadecimal: \"" + *handle + "\"");
            return;
        }
        if (const auto [it, inserted] = handles_.emplace(*value, e.line); !inserted)
            fault(e.line, "handle " + *handle + " also used at line " + std::to_string(it->second));
    }

    // Each section must open with 0 SECTION followed by a group 2 name; anything else stops the
    // walk, since later positions cannot be trusted. The order of the sections is checked only
    // once EOF is reached.
    void walk()
    {
        std::vector<std::string> sections;
        std::size_t i = 0;
        while (i < pairs_.size()) {
            const Pair& p = pairs_[i];
            if (p.code == 0 && p.value == "EOF") {
                if (i + 1 != pairs_.size())
                    fault(p.line, "pairs after EOF");
                checkSectionOrder(sections, p.line);
                return;
            }
            if (p.code != 0 || p.value != "SECTION" || i + 1 >= pairs_.size() || pairs_[i + 1].code != 2) {
                fault(p.line, "expected a SECTION, found " + std::to_string(p.code) + " \"" + p.value + "\"");
                return;
            }
            const std::string name = pairs_[i + 1].value;
            sections.push_back(name);
            i += 2;
            // HEADER is read by variable, because its pairs come before any 0 pair and
            // entitiesFrom would report them as outside any entity.
            if (name == "HEADER") {
                header(i);
            } else {
                // CLASSES and unknown sections are grouped and ignored here; checkSectionOrder
                // reports names it does not know.
                const std::vector<Entity> units = entitiesFrom(i, {"ENDSEC"});
                if (name == "TABLES")
                    tables(units);
                else if (name == "BLOCKS")
                    blocks(units);
                else if (name == "ENTITIES")
                    entities(units);
                else if (name == "OBJECTS")
                    for (const Entity& e : units)
                        requireHandle(e);
            }
            // Both header and entitiesFrom stop on ENDSEC or at the end of pairs_, so running out
            // here means the section was never closed.
            if (i >= pairs_.size()) {
                fault(pairs_.back().line, "section " + name + " without ENDSEC");
                return;
            }
            ++i; // ENDSEC
        }
        fault(pairs_.empty() ? 1 : pairs_.back().line, "no EOF");
    }

    void checkSectionOrder(const std::vector<std::string>& sections, int line)
    {
        // Each section must come later in this list than the one before it, so a repeated section,
        // or TABLES after BLOCKS, fails. Example: HEADER, TABLES, BLOCKS move `at` to 1, 3 and 4;
        // CLASSES is the only section that may be absent.
        static const std::vector<std::string> order{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"};
        std::size_t at = 0;
        for (const std::string& s : sections) {
            const auto it = std::find(order.begin() + static_cast<long>(at), order.end(), s);
            if (it == order.end()) {
                fault(line, "section " + s + " out of order or unknown");
                return;
            }
            at = static_cast<std::size_t>(it - order.begin()) + 1;
        }
        for (const char* required : {"HEADER", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"})
            if (std::find(sections.begin(), sections.end(), required) == sections.end())
                fault(line, std::string("no ") + required + " section");
    }

    // Remembers the latest group 9 variable name and reads values under it; only $ACADVER with
    // code 1 and $HANDSEED with code 5 are used. Stops on ENDSEC without consuming it.
    void header(std::size_t& i)
    {
        std::string variable;
        std::string version;
        for (; i < pairs_.size() && !(pairs_[i].code == 0 && pairs_[i].value == "ENDSEC"); ++i) {
            const Pair& p = pairs_[i];
            if (p.code == 9) {
                variable = p.value;
            } else if (variable == "$ACADVER" && p.code == 1) {
                version = p.value;
            } else if (variable == "$HANDSEED" && p.code == 5) {
                handseed_ = hexValue(p.value);
                if (!handseed_)
                    fault(p.line, "$HANDSEED is not hexadecimal");
            }
        }
        // A missing $ACADVER leaves version empty, and it is then reported as "".
        if (version != "AC1015")
            fault(1, "$ACADVER is \"" + version + "\", not AC1015");
        if (!handseed_)
            fault(1, "no $HANDSEED");
    }

    // The units arrive as one flat list: TABLE opens a table, its records follow, and ENDTAB
    // closes it; table, tableEntity and records carry that state between iterations.
    void tables(const std::vector<Entity>& units)
    {
        std::string table;
        const Entity* tableEntity = nullptr;
        int records = 0;
        for (const Entity& e : units) {
            if (e.type == "TABLE") {
                requireHandle(e);
                table = e.first(2) ? *e.first(2) : std::string();
                tableEntity = &e;
                records = 0;
                continue;
            }
            if (e.type == "ENDTAB") {
                // Group 70 is compared as text with the decimal count, so three records must be
                // written "3", not "03" or " 3".
                const std::string* count = tableEntity ? tableEntity->first(70) : nullptr;
                if (count && *count != std::to_string(records))
                    fault(tableEntity->line, "TABLE " + table + " counts " + *count + " records, has " +
                                                 std::to_string(records));
                table.clear();
                tableEntity = nullptr;
                continue;
            }
            ++records;
            const std::string* tableHandle = tableEntity ? tableEntity->first(5) : nullptr;
            const std::string* owner = e.first(330);
            if (!owner || !tableHandle || *owner != *tableHandle)
                fault(e.line, e.type + " record not owned by its table");
            // The model space handle is taken before the record's table is checked, so it is found
            // even in a misplaced BLOCK_RECORD.
            if (e.type == "BLOCK_RECORD" && e.first(2) && lower(*e.first(2)) == "*model_space" && e.first(5))
                modelSpace_ = *e.first(5);
            if (e.type != table) {
                fault(e.line, e.type + (table.empty() ? " outside a table" : " record in table " + table));
                continue;
            }
            requireHandle(e, table == "DIMSTYLE" ? 105 : 5);
            const std::string* name = e.first(2);
            if (!name) {
                fault(e.line, table + " record without name");
                continue;
            }
            // Uniqueness ignores case, so "Walls" after "WALLS" is a duplicate; the same sets
            // serve crossCheck's name lookups.
            if (!tableNames_[table].insert(lower(*name)).second)
                fault(e.line, table + " \"" + *name + "\" declared twice");
            if (table == "LAYER") {
                if (!isValidName(*name))
                    fault(e.line, "invalid layer name \"" + *name + "\"");
                if (const std::string* linetype = e.first(6))
                    layerLinetypes_.emplace_back(*linetype, e.line);
                else
                    fault(e.line, "layer \"" + *name + "\" without linetype");
            }
        }
        if (!table.empty())
            fault(units.empty() ? 0 : units.back().line, "TABLE " + table + " without ENDTAB");
    }

    // The entities between BLOCK and ENDBLK are collected and checked only at ENDBLK, once the
    // block name is known; their ATTDEF tags are stored under the block's lower-case name.
    void blocks(const std::vector<Entity>& units)
    {
        const Entity* begin = nullptr;
        std::vector<Entity> content;
        for (const Entity& e : units) {
            if (e.type == "BLOCK") {
                if (begin)
                    fault(e.line, "BLOCK inside a block");
                requireHandle(e);
                begin = &e;
                content.clear();
            } else if (e.type == "ENDBLK") {
                requireHandle(e);
                if (!begin) {
                    fault(e.line, "ENDBLK without BLOCK");
                    continue;
                }
                const std::string* name = begin->first(2);
                if (!name) {
                    fault(begin->line, "BLOCK without name");
                } else {
                    if (!blocksDefined_.insert(lower(*name)).second)
                        fault(begin->line, "block \"" + *name + "\" defined twice");
                    // operator[] creates an entry even for a block with no ATTDEF, so any ATTRIB
                    // on an INSERT of that block fails the tag check in crossCheck.
                    auto& tags = blockTags_[lower(*name)];
                    for (const Entity& inner : content)
                        if (inner.type == "ATTDEF" && inner.first(2))
                            tags.insert(*inner.first(2));
                    // Inside a block no owners are checked, only handles, properties and sequence
                    // order.
                    entities(content, name);
                }
                begin = nullptr;
            } else if (!begin) {
                fault(e.line, e.type + " outside a block");
            } else {
                content.push_back(e);
            }
        }
        if (begin)
            fault(begin->line, "BLOCK without ENDBLK");
    }

    // Checks handles, properties and the POLYLINE/INSERT sequence rules in one pass, with `open`
    // recording which sequence is running; owners are checked only for top-level entities.
    void entities(const std::vector<Entity>& list, const std::string* inBlock = nullptr)
    {
        enum class Open { None, Polyline, Attributes } open = Open::None;
        int openLine = 0;
        std::string openBlock;
        std::string ownerOfSequence;
        for (const Entity& e : list) {
            requireHandle(e);
            entityProperties(e);
            if (!inBlock) {
                // ownerOfSequence holds the handle of the latest entity that is not VERTEX, ATTRIB
                // or SEQEND, so each sequence member must be owned by the POLYLINE or INSERT just
                // before it.
                const bool inSequence = e.type == "VERTEX" || e.type == "ATTRIB" || e.type == "SEQEND";
                const std::string& expected = inSequence ? ownerOfSequence : modelSpace_;
                const std::string* owner = e.first(330);
                if (!owner || *owner != expected)
                    fault(e.line, e.type + " not owned by " + (inSequence ? "its POLYLINE or INSERT" : "the model space"));
                if (!inSequence && e.first(5))
                    ownerOfSequence = *e.first(5);
            }
            // A sequence broken off by another entity is reported at the line where it opened and
            // then closed, so the new entity is checked as if nothing were open.
            if (open == Open::Polyline && e.type != "VERTEX" && e.type != "SEQEND") {
                fault(openLine, "POLYLINE not ended by SEQEND before the " + e.type + " at line " + std::to_string(e.line));
                open = Open::None;
            } else if (open == Open::Attributes && e.type != "ATTRIB" && e.type != "SEQEND") {
                fault(openLine, "INSERT with attributes not ended by SEQEND before the " + e.type + " at line "
                                    + std::to_string(e.line));
                open = Open::None;
            }
            if (e.type == "VERTEX" && open != Open::Polyline)
                fault(e.line, "VERTEX without its POLYLINE");
            else if (e.type == "ATTRIB" && open != Open::Attributes)
                fault(e.line, "ATTRIB without its INSERT");
            else if (e.type == "SEQEND" && open == Open::None)
                fault(e.line, "SEQEND without an open POLYLINE or INSERT");
            if (e.type == "SEQEND") {
                open = Open::None;
            } else if (e.type == "POLYLINE") {
                open = Open::Polyline;
                openLine = e.line;
            } else if (e.type == "INSERT") {
                // An INSERT without a block name is skipped from here on, so it never opens an
                // attribute sequence.
                const std::string* block = e.first(2);
                if (!block) {
                    fault(e.line, "INSERT without block name");
                    continue;
                }
                insertedBlocks_.emplace_back(*block, e.line);
                const std::string* follow = e.first(66);
                // Only group 66 equal to "1" opens ATTRIBs; absent or other values leave the
                // INSERT standing alone.
                if (follow && *follow == "1") {
                    open = Open::Attributes;
                    openLine = e.line;
                    openBlock = *block;
                }
            } else if (e.type == "ATTRIB" && open == Open::Attributes) {
                if (const std::string* tag = e.first(2))
                    tagUses_.push_back({openBlock, *tag, e.line});
                else
                    fault(e.line, "ATTRIB without tag");
            }
        }
        if (open != Open::None)
            fault(openLine, std::string(open == Open::Polyline ? "POLYLINE" : "INSERT with attributes")
                                + " not ended by SEQEND" + (inBlock ? " in block " + *inBlock : std::string()));
    }

    // Only the layer name is judged here, by its form; linetypes and styles are collected with
    // their lines and resolved in crossCheck, once all tables are known.
    void entityProperties(const Entity& e)
    {
        if (const std::string* layer = e.first(8); layer && !isValidName(*layer))
            fault(e.line, "invalid layer name \"" + *layer + "\"");
        if (const std::string* linetype = e.first(6))
            usedLinetypes_.emplace_back(*linetype, e.line);
        if (e.type == "TEXT" || e.type == "ATTRIB" || e.type == "ATTDEF" || e.type == "MTEXT") {
            if (const std::string* style = e.first(7))
                usedStyles_.emplace_back(*style, e.line);
        }
    }

    // Runs once after the walk, when every table, block and handle is known.
    void crossCheck()
    {
        // Handles must be strictly below $HANDSEED: with the seed 2A, handle 29 passes and 2A
        // fails.
        if (handseed_)
            for (const auto& [handle, line] : handles_)
                if (handle >= *handseed_)
                    fault(line, "handle not below $HANDSEED");
        const auto& linetypes = tableNames_["LTYPE"];
        // Layer linetypes get no BYLAYER/BYBLOCK exemption, unlike the entity linetypes below.
        for (const auto& [name, line] : layerLinetypes_)
            if (!linetypes.count(lower(name)))
                fault(line, "layer with undefined linetype \"" + name + "\"");
        for (const auto& [name, line] : usedLinetypes_)
            if (lower(name) != "bylayer" && lower(name) != "byblock" && !linetypes.count(lower(name)))
                fault(line, "undefined linetype \"" + name + "\"");
        for (const auto& [name, line] : usedStyles_)
            if (!tableNames_["STYLE"].count(lower(name)))
                fault(line, "undefined text style \"" + name + "\"");
        const auto& records = tableNames_["BLOCK_RECORD"];
        for (const std::string& block : blocksDefined_)
            if (!records.count(block))
                fault(0, "block \"" + block + "\" without BLOCK_RECORD");
        for (const std::string& record : records)
            if (!blocksDefined_.count(record))
                fault(0, "BLOCK_RECORD \"" + record + "\" without block");
        for (const auto& [name, line] : insertedBlocks_)
            if (!blocksDefined_.count(lower(name)))
                fault(line, "INSERT of undefined block \"" + name + "\"");
        // Tags are checked only for blocks that were defined, since an INSERT of an undefined
        // block is reported above; tags compare with case.
        for (const TagUse& use : tagUses_) {
            const auto tags = blockTags_.find(lower(use.block));
            if (tags != blockTags_.end() && !tags->second.count(use.tag))
                fault(use.line, "ATTRIB tag \"" + use.tag + "\" not defined in block \"" + use.block + "\"");
        }
    }
};

} // namespace

// Each call builds its own Checker, so no state carries over between texts.
std::vector<std::string> checkDxfText(std::string_view bytes) { return Checker(bytes).run(); }

// The error_code overload keeps a missing path from throwing; anything but a regular file gives
// the single fault.
std::vector<std::string> checkDxf(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return {"no file " + path.string()};
    return checkDxfText(readBytes(path));
}

// A lenient splitter for tests: LF or CR LF line ends and a last line without an end are all
// accepted, and a final odd line is dropped. With "0\r\nLINE\r\n8" the result is the one pair
// 0/LINE.
std::vector<DxfPair> dxfPairs(std::string_view bytes)
{
    std::vector<DxfPair> pairs;
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        pos = end + 1;
    }
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        pairs.push_back({lines[i], lines[i + 1]});
    return pairs;
}

// Skips pairs up to one whose code text is exactly "2" and whose value is ENTITIES, then returns
// codes and values alternately up to the first 0 ENDSEC, which is left out.
std::vector<std::string> dxfEntityLines(std::string_view bytes)
{
    const std::vector<DxfPair> pairs = dxfPairs(bytes);
    std::vector<std::string> lines;
    bool inEntities = false;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (!inEntities) {
            inEntities = pairs[i].code == "2" && pairs[i].value == "ENTITIES";
            continue;
        }
        if (pairs[i].code == "0" && pairs[i].value == "ENDSEC")
            break;
        lines.push_back(pairs[i].code);
        lines.push_back(pairs[i].value);
    }
    return lines;
}

} // namespace meridan::testing
