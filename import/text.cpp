/*
 * Imports comma-separated observation lines and exports set-out points as comma-separated text.
 * importText starts the builder, asks for the project data before opening the file, feeds each
 * line to TextMeasurementReader and finishes the import, then shows a box when any line was short.
 * The reader splits a line into nine fields, has the builder accept the point id and cuts the code
 * fields to the lengths they keep. exportText builds the whole text in memory and saves it in a
 * single call.
 */
#include "import/text.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/records.h"
#include "core/textfile.h"
#include "import/coordinatelines.h"
#include "import/leadingnumber.h"
#include "import/stakeoutfile.h"

#include <array>

namespace meridan {
namespace {

constexpr int kMsgNineFields = 251;         // "Valid row contains 9 comma separated fields"
constexpr int kMsgInvalidPointNumber = 1000; // "invalid point number."
constexpr int kMsgTextReportTitle = 3901;    // "Report of TXT-import of "
constexpr std::size_t kFieldCount = 9;

// The last `count` characters (not bytes) of a UTF-8 text.
std::string_view lastCharacters(std::string_view text, std::size_t count)
{
    // Walks back from the end and counts each byte that is not a UTF-8 continuation byte
    // (10xxxxxx) as a character start. Example: "ABCDEFGHIJ" with count 8 gives "CDEFGHIJ"; a text
    // with fewer characters than `count` comes back whole.
    std::size_t start = text.size();
    for (std::size_t seen = 0; start > 0 && seen < count;) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80)
            ++seen;
    }
    return text.substr(start);
}

} // namespace

void TextMeasurementReader::readLine(long row, std::string_view line)
{
    // Lines of fewer than two characters are skipped without any log entry.
    if (characterCount(line) < 2)
        return;
    std::array<std::string_view, kFieldCount> fields;
    std::size_t count = 0;
    // The loop stops after nine fields, so any tenth comma and the text after it are not read.
    for (std::size_t start = 0; count < kFieldCount;) {
        const std::size_t comma = line.find(',', start);
        fields[count++] = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (count < kFieldCount) {
        // Logged under the first field, and remembered so that importText shows the nine-fields
        // box after the import.
        builder_.logIncompleteRow(row, {}, fields[0]);
        hadShortLine_ = true;
        return;
    }
    // A point number is digits only: "12a" or "1.5" is no point and must not become one.
    // Other ids are numbered when the import numbers them, else refused.
    const std::string number = trimText(fields[0]);
    if (!builder_.acceptsPointId(row, number)) {
        builder_.logIncompleteRow(row, msgText(kMsgInvalidPointNumber));
        return;
    }
    // The code fields keep their last 8 characters and verwijsnr its last 14; the three numbers
    // come from the start of fields 7 to 9 through leadingReal.
    builder_.addMeasurement(row, number, lastCharacters(fields[1], 8), lastCharacters(fields[2], 8),
                            lastCharacters(fields[3], 8), lastCharacters(fields[4], 8), lastCharacters(fields[5], 14),
                            leadingReal(fields[6]), leadingReal(fields[7]), leadingReal(fields[8]), 0.0, 0.0);
}

bool importText(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                const PointIdNumbering& numbering)
{
    LineBuilder builder(numbering);
    builder.startImport(output, gps, importReportTitle(input, output, kMsgTextReportTitle));
    // Cancelling the project data ends the import before the file is opened.
    if (!builder.askProjectData())
        return false;
    auto file = TextFileReader::open(input);
    if (!file)
        return false;
    TextMeasurementReader reader(builder);
    std::string_view line;
    while (file->next(line))
        reader.readLine(file->lineNumber(), line);
    const bool success = builder.finishImport();
    // The box comes after finishImport, so it follows the report.
    if (reader.hadShortLine())
        plainBox(msgText(kMsgNineFields));
    return success;
}

bool exportText(std::span<const CCoo> records, const std::filesystem::path& path, int decimals, const PointIds& ids)
{
    std::string text;
    // A rough size per line; the string still grows when a line is longer.
    text.reserve(records.size() * static_cast<std::size_t>(32 + 3 * decimals));
    for (const CCoo& point : records) {
        // Falls back to the numeric point number when the table has no fitting instrument id.
        const std::string_view id = instrumentPointId(ids, point.puntnr, kFreePointIdLength);
        text += id.empty() ? std::to_string(point.puntnr) : std::string(id);
        text += ',';
        text += fixedText(point.x, decimals);
        text += ',';
        text += fixedText(point.y, decimals);
        text += ',';
        // An unknown height leaves the z field empty after its comma, so every line keeps four
        // fields.
        if (hasHeight(point.z))
            text += fixedText(point.z, decimals);
        text += "\r\n";
    }
    return saveCoordinateFile(path, text);
}

} // namespace meridan
