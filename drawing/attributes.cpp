/*
 * Connects drawn points to their extra attribute records and writes those attributes as a CSV
 * table beside the drawing. linkAttributes stores in each point a 1-based record position
 * (attr_index) and, for "89" points, a 1-based partner position in the list (target89).
 * writeAttributeCsv reads both fields back, so it needs the same list that linkAttributes filled.
 */
#include "drawing/attributes.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/paths.h"
#include "core/textfile.h"

#include <unordered_map>
#include <utility>

namespace meridan {
namespace {

// Codes are compared trimmed, so a padded " 89" also counts as a pair point.
bool isPairCode(const CCpt& point) { return trimView(point.tc) == "89"; }
bool isReferenceCode(const CCpt& point) { return trimView(point.tc) == "90"; }

const CAttr* recordOf(const CCpt& point, std::span<const CAttr> attributes)
{
    // attr_index counts from 1; 0, a negative value or one past the records gives no record, while
    // attr_index 3 reads attributes[2].
    if (point.attr_index < 1 || static_cast<std::size_t>(point.attr_index) > attributes.size())
        return nullptr;
    return &attributes[static_cast<std::size_t>(point.attr_index - 1)];
}

struct PairKeyHash {
    std::size_t operator()(const std::pair<std::string, std::string>& key) const
    {
        const std::hash<std::string> hash;
        // Multiplying the first hash by 31 makes (a, b) and (b, a) hash differently in most cases,
        // which matters because pairs are looked up in swapped order.
        return hash(key.first) * 31 + hash(key.second);
    }
};

// A text in a fixed-width field of the table; a value that holds a comma or a quote is
// written in quotes (quotes doubled) so that the line can still be split at its commas.
void appendTextField(std::string& line, std::string_view value, int width)
{
    line += ',';
    if (value.find_first_of(",\"") == std::string_view::npos) {
        appendField(line, value, width);
        return;
    }
    // With a comma or quote the value is first laid out at the field width in a scratch string,
    // then its trimmed text is quoted with inner quotes doubled: a"b,c becomes "a""b,c".
    std::string kept;
    appendField(kept, value, width);
    std::string quoted = "\"";
    for (char c : trimView(kept)) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    appendField(line, quoted, static_cast<int>(std::max<std::size_t>(quoted.size(), static_cast<std::size_t>(width))));
}

void appendCoordinates(std::string& line, const CCpt& point)
{
    for (double value : {point.x, point.y, point.z}) {
        line += ',';
        appendField(line, value, 11, 4);
    }
}

void appendMissing(std::string& line)
{
    // Stands in for a missing name and its coordinates: a 16-wide field ending in '?' and three
    // blank 11-wide fields, so later columns keep the positions that appendTextField and
    // appendCoordinates give.
    line += ',' + std::string(15, ' ') + '?';
    for (int i = 0; i < 3; ++i)
        line += ',' + std::string(11, ' ');
}

} // namespace

void linkAttributes(std::span<CCpt> drawingList, std::span<const CAttr> attributes, std::string& report)
{
    std::unordered_map<std::int32_t, std::int32_t> firstRecord;
    // try_emplace keeps the first record of a point number: records numbered 5, 7, 5 map 5 to 1
    // and 7 to 2.
    for (std::size_t i = 0; i < attributes.size(); ++i)
        firstRecord.try_emplace(attributes[i].puntnr, static_cast<std::int32_t>(i + 1));
    for (CCpt& point : drawingList) {
        const auto found = firstRecord.find(point.puntnr);
        point.attr_index = found == firstRecord.end() ? 0 : found->second;
        // Every partner is cleared first, so no point keeps one from an earlier run.
        point.target89 = 0;
    }

    // The first "89" point (in list order) of each value pair (first, second).
    std::unordered_map<std::pair<std::string, std::string>, std::vector<std::size_t>, PairKeyHash> byValues;
    for (std::size_t i = 0; i < drawingList.size(); ++i) {
        const CAttr* record = isPairCode(drawingList[i]) ? recordOf(drawingList[i], attributes) : nullptr;
        if (record && record->getSize() >= 2)
            byValues[{record->getVal(1), record->getVal(2)}].push_back(i);
    }
    for (std::size_t i = 0; i < drawingList.size(); ++i) {
        CCpt& point = drawingList[i];
        if (!isPairCode(point))
            continue;
        const std::string number = numberText(point.puntnr);
        const CAttr* record = recordOf(point, attributes);
        if (!record) {
            report += "Tekencode 89 zonder extra attributen op puntnr." + number + "\r\n";
            continue;
        }
        if (record->getSize() < 2) {
            report += "Te weinig extra attributen voor tekencode 89 op puntnr." + number + "\r\n";
            continue;
        }
        // The lookup swaps the values: a point with ("K1", "K2") finds the points stored under
        // ("K2", "K1"). The first with another point number wins, which also keeps a point with
        // two equal values from pairing with itself; pairing need not be mutual.
        const auto candidates = byValues.find({record->getVal(2), record->getVal(1)});
        if (candidates != byValues.end())
            for (std::size_t j : candidates->second)
                if (drawingList[j].puntnr != point.puntnr) {
                    point.target89 = static_cast<std::int32_t>(j + 1);
                    break;
                }
        if (point.target89 == 0)
            report += "Geen bijbehorend punt gevonden voor tekencode 89 op puntnr." + number + "\r\n";
    }
}

std::filesystem::path attributeTablePath(const std::filesystem::path& dxfPath)
{
    std::filesystem::path table = dxfPath;
    // Only a ".dxf" extension is dropped: "plan.dxf" gives "plan_attr.csv", "plan.txt" gives
    // "plan.txt_attr.csv" in the same folder.
    const std::string name = (hasExtension(dxfPath, ".dxf") ? dxfPath.stem() : dxfPath.filename()).string();
    table.replace_filename(name + "_attr.csv");
    return table;
}

bool writeAttributeCsv(const std::filesystem::path& path, std::span<const CCpt> drawingList,
                       std::span<const CAttr> attributes)
{
    std::string pairs;
    std::string references;
    for (const CCpt& point : drawingList) {
        const CAttr* record = recordOf(point, attributes);
        if (!record)
            continue;
        if (isPairCode(point)) {
            std::string line;
            appendField(line, static_cast<long long>(point.puntnr), 8);
            if (record->getSize() >= 1) {
                appendTextField(line, record->getVal(1), 16);
                appendCoordinates(line, point);
            } else {
                appendMissing(line);
            }
            // target89 is checked against this list's size, since it is a position in the list
            // linkAttributes filled.
            const bool hasPartner =
                point.target89 >= 1 && static_cast<std::size_t>(point.target89) <= drawingList.size();
            if (record->getSize() >= 2 && hasPartner) {
                appendTextField(line, record->getVal(2), 16);
                appendCoordinates(line, drawingList[static_cast<std::size_t>(point.target89 - 1)]);
            } else {
                appendMissing(line);
            }
            line += record->export_(3);
            pairs += line + "\r\n";
        } else if (isReferenceCode(point) && record->getSize() >= 1) {
            std::string line;
            appendField(line, static_cast<long long>(point.puntnr), 8);
            appendTextField(line, point.verwijsnr, 16);
            appendCoordinates(line, point);
            line += record->export_(1);
            references += line + "\r\n";
        }
    }

    // Both sections are built before the file is opened, so a failed open writes nothing.
    auto file = TextFileWriter::open(path);
    if (!file)
        return false;
    std::string text;
    if (!pairs.empty())
        text += msgText(1564) + "\r\n" + pairs;
    // Each non-empty section gets its catalogue heading, with a blank line between the two; ";
    // eof" ends the file even when both are empty.
    if (!references.empty()) {
        if (!pairs.empty())
            text += "\r\n";
        text += msgText(1565) + "\r\n" + references;
    }
    text += "; eof\r\n";
    return file->writeText(text) && file->commit();
}

} // namespace meridan
