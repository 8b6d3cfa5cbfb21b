/*
 * Reads the writer's template pieces with every line end made CR LF, splits them into code and
 * value pairs that keep their byte offsets, and gathers from them the layers, handles, owners and
 * block boxes the writer needs. The head is filled by queuing Edits against those offsets.
 * findPair and recordEnd locate the header variables, the active VPORT and the LAYER table,
 * setValues and setHeaderVariable queue replacements or insertions, and applyTo rewrites the text
 * once, from the back. The pairs are string_views into the parsed text, so that text must outlive
 * them and stay unchanged until every edit is queued.
 */
#include "drawing/dxftemplate.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace meridan {
namespace {

// The head of an empty view: what the opening view shows at least, in drawing units.
constexpr double kSmallestViewHeight = 1.0;
// The opening view leaves this share of the drawing's size free around it.
constexpr double kViewMargin = 0.05;

// Handles are upper-case hexadecimal without leading zeros: 255 becomes "FF". Twenty characters
// hold any 64-bit value in base 16, and the string is cut back to what to_chars wrote.
std::string handleText(std::uint64_t handle)
{
    std::string text(20, '\0');
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), handle, 16);
    (void)ec;
    text.resize(static_cast<std::size_t>(end - text.data()));
    for (char& c : text)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Gives appendPlainNumber's text as a string, so a header value can be handed to setValues or
// setHeaderVariable.
std::string numberValue(double value)
{
    std::string text;
    appendPlainNumber(text, value);
    return text;
}

// Replacements of parts of a text, applied together from the back.
class Edits {
public:
    // Offsets refer to the text before any edit. Edits are only recorded here, so they may be
    // given in any order.
    void replace(std::size_t begin, std::size_t end, std::string text) { edits_.push_back({begin, end, std::move(text)}); }
    void insert(std::size_t at, std::string text) { replace(at, at, std::move(text)); }
    // Texts inserted at one place keep the order in which they were given.
    void applyTo(std::string& text)
    {
        // Sorting by start and replacing from the last edit backward keeps every earlier offset
        // valid, because a replacement changes the text only from its own start onward. With
        // inserts A then B at one offset, B goes in first and A is then put before it, so the text
        // reads A B.
        std::stable_sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
        for (auto edit = edits_.rbegin(); edit != edits_.rend(); ++edit)
            text.replace(edit->begin, edit->end - edit->begin, edit->text);
    }

private:
    // The range [begin, end) of the unedited text that is replaced; an insert has begin equal to
    // end.
    struct Edit {
        std::size_t begin, end;
        std::string text;
    };
    std::vector<Edit> edits_;
};

using Pairs = std::vector<DxfTemplatePair>;

// Index of the first pair at or after `from` with this code and value, or pairs.size().
std::size_t findPair(const Pairs& pairs, std::size_t from, std::string_view code, std::string_view value)
{
    // A linear scan. The "not found" result pairs.size() can be passed on as `from`, so in a
    // chained search a missing first pair makes the whole search miss.
    for (std::size_t i = from; i < pairs.size(); ++i)
        if (pairs[i].code == code && pairs[i].value == value)
            return i;
    return pairs.size();
}

// The end of the record or variable that starts at `first` (the next pair with code 0, or
// also 9 in the header).
std::size_t recordEnd(const Pairs& pairs, std::size_t first, bool header)
{
    // The scan starts after `first`, so the record's own 0 or 9 pair does not end it. In the
    // header, a variable also stops at the next 9: the 10/20/30 pairs of $EXTMIN end before
    // $EXTMAX.
    std::size_t i = first + 1;
    while (i < pairs.size() && pairs[i].code != "0" && !(header && pairs[i].code == "9"))
        ++i;
    return i;
}

// A group code and the text that becomes its value.
struct Value {
    const char* code;
    std::string text;
};

// Sets the values of an existing record's groups (those the record lacks are left out).
void setValues(const Pairs& pairs, std::size_t first, std::size_t end, const std::vector<Value>& values, Edits& edits)
{
    // Only groups already inside (first, end) are replaced. A code that occurs twice in the record
    // has both values replaced, and a value whose code is absent is dropped, not added.
    for (std::size_t i = first + 1; i < end; ++i)
        for (const Value& value : values)
            if (pairs[i].code == value.code)
                edits.replace(pairs[i].valueBegin, pairs[i].valueEnd, value.text);
}

void setHeaderVariable(const Pairs& pairs, std::size_t headerEnd, std::string_view name,
                       const std::vector<Value>& values, std::size_t insertAt, Edits& edits)
{
    // The search runs from the top, but a match counts only before the header's ENDSEC, so a pair
    // of the same name in a later section is not taken.
    const std::size_t at = findPair(pairs, 0, "9", name);
    if (at < headerEnd) {
        setValues(pairs, at, recordEnd(pairs, at, true), values, edits);
        return;
    }
    // A missing variable is built whole, with CR LF ends like the pieces, and inserted at
    // insertAt. For example, $HANDSEED with 5 "1F6" gives "9\r\n$HANDSEED\r\n5\r\n1F6\r\n".
    std::string text = "9\r\n" + std::string(name) + "\r\n";
    for (const Value& value : values)
        text += std::string(value.code) + "\r\n" + value.text + "\r\n";
    edits.insert(insertAt, std::move(text));
}

} // namespace

namespace {

// Only the 26 letters from `from` onward are shifted, so digits, punctuation and the bytes of
// UTF-8 characters stay as they are: with 'a' to 'A', "Layer1é" becomes "LAYER1é".
std::string withAsciiCase(std::string_view text, char from, char to)
{
    std::string changed(text);
    for (char& c : changed)
        if (c >= from && c <= from + 25)
            c = static_cast<char>(c - from + to);
    return changed;
}

} // namespace

std::string lowerAscii(std::string_view text) { return withAsciiCase(text, 'A', 'a'); }
std::string upperAscii(std::string_view text) { return withAsciiCase(text, 'a', 'A'); }

// When the stream cannot be opened, nothing is returned and no warning is raised here; only a read
// error after opening warns with the path.
std::optional<std::string> readDxfTemplatePiece(const std::filesystem::path& path)
{
    auto stream = openForInput(path);
    if (!stream)
        return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
    if (stream->bad()) {
        warning(msgText(707) + path.string());
        return std::nullopt;
    }
    std::string piece;
    // An eighth extra room, because each lone LF grows to two bytes.
    piece.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // CR LF, a lone CR and a lone LF all become CR LF: "a\rb\nc\r\n" becomes
        // "a\r\nb\r\nc\r\n".
        if (c == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            piece += "\r\n";
        } else if (c == '\n') {
            piece += "\r\n";
        } else {
            piece += c;
        }
    }
    // A last line without an end gets one, so that joined pieces do not run one piece's last line
    // into the next piece's first line.
    if (!piece.empty() && !piece.ends_with("\r\n"))
        piece += "\r\n";
    return piece;
}

std::vector<DxfTemplatePair> dxfTemplatePairs(std::string_view piece)
{
    std::vector<DxfTemplatePair> pairs;
    std::size_t pos = 0;
    // Gives the line from pos to the next CR LF, or to the end of the text, and moves pos past the
    // two-byte end. After the last line, pos lies beyond the size and the next call fails.
    const auto nextLine = [&](std::size_t& begin, std::size_t& end) {
        if (pos >= piece.size())
            return false;
        begin = pos;
        end = piece.find("\r\n", pos);
        if (end == std::string_view::npos)
            end = piece.size();
        pos = end + 2;
        return true;
    };
    std::size_t codeBegin = 0, codeEnd = 0, valueBegin = 0, valueEnd = 0;
    // Lines are taken two at a time, and a last code line without a value line is dropped. Code
    // and value are trimmed, but the offsets cover the untrimmed lines, so an edit replaces the
    // whole value line, blanks included.
    while (nextLine(codeBegin, codeEnd) && nextLine(valueBegin, valueEnd))
        pairs.push_back({trimView(piece.substr(codeBegin, codeEnd - codeBegin)),
                         trimView(piece.substr(valueBegin, valueEnd - valueBegin)), codeBegin, valueBegin, valueEnd});
    return pairs;
}

// One pass over the pairs keeps the current record type, table name and handle. A 0 pair starts a
// record, and a 9 pair starts a header variable whose pairs are skipped.
DxfTemplateFacts dxfTemplateFacts(std::string_view pieces)
{
    DxfTemplateFacts facts;
    const Pairs pairs = dxfTemplatePairs(pieces);
    std::string_view record;     // the type of the record being read
    std::string_view table;      // the table being read
    std::string_view handle;     // the handle of the record being read
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const DxfTemplatePair& pair = pairs[i];
        if (pair.code == "9") {
            record = {}; // a header variable: its "5" ($HANDSEED) is no handle
        } else if (pair.code == "0") {
            record = pair.value;
            handle = {};
            // Clearing the table at ENDTAB keeps a later TABLE's handle from being taken for the
            // layer table.
            if (record == "ENDTAB")
                table = {};
        } else if (record.empty()) {
            continue;
        } else if (pair.code == "5" || (pair.code == "105" && record == "DIMSTYLE")) {
            handle = pair.value;
            std::uint64_t value = 0;
            const auto [end, ec] = std::from_chars(handle.data(), handle.data() + handle.size(), value, 16);
            if (ec == std::errc() && end == handle.data() + handle.size())
                facts.largestHandle = std::max(facts.largestHandle, value);
            // The layer table's handle is taken whichever of its 5 and 2 pairs comes first; this
            // branch covers the 5 coming second.
            if (record == "TABLE" && table == "LAYER")
                facts.layerTableHandle = std::string(handle);
        } else if (pair.code == "2") {
            if (record == "TABLE") {
                table = pair.value;
                if (table == "LAYER" && !handle.empty())
                    facts.layerTableHandle = std::string(handle);
            } else if (record == "LAYER") {
                // Names are stored in lower case so the writer can test its own layers against
                // them regardless of case.
                facts.layerNames.insert(lowerAscii(pair.value));
            } else if (record == "LTYPE" && lowerAscii(pair.value) == "continuous") {
                facts.continuousLinetype = std::string(pair.value);
            } else if (record == "BLOCK_RECORD" && lowerAscii(pair.value) == "*model_space") {
                // The handle is the one read before the name in this record; when the 5 pair comes
                // after the name, an empty owner is stored.
                facts.modelSpaceHandle = std::string(handle);
            }
        }
    }
    // Block boxes come from a separate pass over the same text.
    facts.blocks = dxfBlockBoxes(pieces);
    return facts;
}

void fillDxfHead(std::string& head, const DxfHeadValues& values)
{
    const Pairs pairs = dxfTemplatePairs(head);
    // The header's end is the first ENDSEC after the HEADER name. If either is missing, the
    // chained search gives pairs.size() and the head is left as it is.
    const std::size_t headerEnd = findPair(pairs, findPair(pairs, 0, "2", "HEADER"), "0", "ENDSEC");
    if (headerEnd == pairs.size())
        return; // not a head the writer knows how to fill
    Edits edits;

    const std::size_t limits = findPair(pairs, 0, "9", "$LIMMIN");
    // New variables go before $LIMMIN, or before ENDSEC when the header has no $LIMMIN in it.
    // $EXTMIN and $EXTMAX inserted at that one place keep their order.
    const std::size_t insertAt = pairs[std::min(limits, headerEnd)].begin;
    if (!values.extents.empty()) {
        const Point3D low = values.extents.min();
        const Point3D high = values.extents.max();
        setHeaderVariable(pairs, headerEnd, "$EXTMIN",
                          {{"10", numberValue(low.x)}, {"20", numberValue(low.y)}, {"30", numberValue(low.z)}}, insertAt,
                          edits);
        setHeaderVariable(pairs, headerEnd, "$EXTMAX",
                          {{"10", numberValue(high.x)}, {"20", numberValue(high.y)}, {"30", numberValue(high.z)}},
                          insertAt, edits);
        setHeaderVariable(pairs, headerEnd, "$LIMMIN", {{"10", numberValue(low.x)}, {"20", numberValue(low.y)}},
                          insertAt, edits);
        setHeaderVariable(pairs, headerEnd, "$LIMMAX", {{"10", numberValue(high.x)}, {"20", numberValue(high.y)}},
                          insertAt, edits);

        // Only VPORT records after the header are looked at, and of those only records whose own
        // pairs include the name "*Active", with this exact case.
        for (std::size_t at = findPair(pairs, headerEnd, "0", "VPORT"); at < pairs.size();
             at = findPair(pairs, at + 1, "0", "VPORT")) {
            const std::size_t end = recordEnd(pairs, at, false);
            if (findPair(pairs, at, "2", "*Active") >= end)
                continue;
            // Group 41 is the view's width-to-height ratio. A ratio that is missing, unreadable,
            // zero or negative is taken as 1.
            double aspect = 0;
            for (std::size_t i = at + 1; i < end; ++i)
                if (pairs[i].code == "41")
                    std::from_chars(pairs[i].value.data(), pairs[i].value.data() + pairs[i].value.size(), aspect);
            if (!(aspect > 0))
                aspect = 1;
            const double width = high.x - low.x;
            const double height = high.y - low.y;
            // Example: extents x 0..100 and y 0..40 with aspect 2 give max(40, 100/2) = 50, and 50
            // × 1.1 = 55, the view height.
            const double viewHeight = std::max(std::max(height, width / aspect) * (1 + 2 * kViewMargin), kSmallestViewHeight);
            // The view centre (12, 22) is in display coordinates about the target point (17,
            // 27), and readers add the two. LibreCAD reads the centre alone and opens on a
            // window whose right and top edges lie at twice it: the centre takes the share
            // that puts the drawing in the middle of that window, the target the rest.
            const double centreX = (low.x + high.x) / 2, centreY = (low.y + high.y) / 2;
            // Continuing the example: displayX = (50 + 55·2/2)/2 = 52.5 with target −2.5, and
            // displayY = (20 + 27.5)/2 = 23.75 with target −3.75. Each pair sums back to the
            // centre (50, 20).
            const double displayX = (centreX + viewHeight * aspect / 2) / 2;
            const double displayY = (centreY + viewHeight / 2) / 2;
            setValues(pairs, at, end,
                      {{"12", numberValue(displayX)}, {"22", numberValue(displayY)},
                       {"17", numberValue(centreX - displayX)}, {"27", numberValue(centreY - displayY)},
                       {"40", numberValue(viewHeight)}},
                      edits);
        }
    }
    // The seed is set even when the extents are empty. A missing $HANDSEED goes in just before
    // ENDSEC.
    setHeaderVariable(pairs, headerEnd, "$HANDSEED", {{"5", handleText(values.handleSeed)}}, pairs[headerEnd].begin,
                      edits);

    // Looks for the first TABLE after the header and then the first "2 LAYER" after it. The pair
    // before that must be a 0 pair, so the name must be the first group of a TABLE record.
    const std::size_t layerTable = findPair(pairs, findPair(pairs, headerEnd, "0", "TABLE"), "2", "LAYER");
    if (layerTable < pairs.size() && pairs[layerTable - 1].code == "0") {
        const std::size_t end = recordEnd(pairs, layerTable, false);
        std::size_t records = 0;
        // Counts the LAYER records up to ENDTAB, or up to the end of the head. Layers that open
        // added to the head are counted together with the template's own.
        for (std::size_t i = end; i < pairs.size() && !(pairs[i].code == "0" && pairs[i].value == "ENDTAB"); ++i)
            records += pairs[i].code == "0" && pairs[i].value == "LAYER";
        // Group 70 of the table record holds the entry count: for example, 3 template layers and 2
        // added ones give "5".
        setValues(pairs, layerTable, end, {{"70", std::to_string(records)}}, edits);
    }
    edits.applyTo(head);
}

} // namespace meridan
