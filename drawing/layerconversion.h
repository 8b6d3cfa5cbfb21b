#pragma once
// The layer-code conversion list: which layer name a drawing gives to the points of a
// layer code. The topography export applies it when the user asks for it (the list is
// handed down with the export's options; no list means no conversion).
//
// File (a text file the user keeps, Windows-1252, CR LF through the file layer): lines that
// are empty or begin with ";" are skipped; the others are split at commas into 2 or 3
// fields. The first is a header whose first field (compared without case) is "Source" or
// "Target" in the current language (messages 1773, 1774): with "Source" first each data line
// is source,target[,description]; with "Target" first it is target,source[,description].
// A source is one or two characters, digits or letters. Written files have the header
// "Source,Target,Description" and source,target,description rows.
//
// Usage:
//     auto list = readConversionList(settings().conversionList);  // refusals shown
//     options.conversion = list ? &*list : nullptr;
//     std::string layer = convertLayerCode("05", &*list);     // "3wegen" for 5 -> 03wegen

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace meridan {

struct LayerConversionRow {
    std::string source; // lower case, left-padded with "0" to two characters
    std::string target; // the layer name as typed
    std::string description;
};

// Why a file could not be read: the catalogue message and the line counter (0 for the
// header, then 1, 2, ... for the data lines) it is followed by.
struct LayerConversionError {
    int message = 0; // 250 "Incomplete row nr." or 1832 "Invalid layer code on line "
    int line = 0;
    std::string text() const; // the message directly followed by the line counter
};

class LayerConversionList {
public:
    // The rows sorted by source read as a base-36 number.
    static std::optional<LayerConversionList> parse(std::string_view text, LayerConversionError& error);
    static LayerConversionList fromRows(std::vector<LayerConversionRow> rows);

    const std::vector<LayerConversionRow>& rows() const { return rows_; }
    // The file text, lines ending in CR LF (UTF-8; the file layer encodes it).
    std::string fileText() const;

    // The target of the first row whose source matches `layer` (both without case and
    // leading zeros), with blanks and leading zeros removed ("0" when nothing is left);
    // nothing when no row matches.
    std::optional<std::string> find(std::string_view layer) const;

    // A source code as the list keeps it ("5" -> "05", "Ab" -> "ab"); nothing when it is
    // not one or two digits or letters.
    static std::optional<std::string> normalSource(std::string_view text);
    // Sorts by source (base 36); rows with equal sources keep their order.
    static void sortRows(std::vector<LayerConversionRow>& rows);

private:
    std::vector<LayerConversionRow> rows_;
    std::unordered_map<std::string, std::string> targets_; // stripped source -> converted target
};

// Checks of rows typed in the conversion-list editor before they are saved (rows counted
// from 1): the message of the first row whose source repeats an earlier row's (1831 and
// the row), or of the first row without source or target (755, a blank and the row).
std::optional<std::string> repeatedSourceProblem(const std::vector<LayerConversionRow>& rows);
std::optional<std::string> incompleteRowProblem(const std::vector<LayerConversionRow>& rows);

// The list of a file; nothing after a message: the file layer's when it cannot be read, a
// warning with LayerConversionError::text() when a line is refused.
std::optional<LayerConversionList> readConversionList(const std::filesystem::path& path);
// Writes the list (temporary file and rename); false after the file layer's message.
bool writeConversionList(const std::filesystem::path& path, const LayerConversionList& list);

// The layer name of a layer text: through `activeList` when one is given and a row matches,
// otherwise the text itself.
std::string convertLayerCode(std::string_view layer, const LayerConversionList* activeList);

// The converted layer of a point's layer code: blanks and leading zeros removed ("0" when
// nothing is left), then convertLayerCode ("007" -> "7").
std::string pointLayer(std::string_view layerCode, const LayerConversionList* activeList);

} // namespace meridan
