#include "drawing/dxfwriter.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/textcodec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <set>
#include <system_error>

namespace meridan {
namespace {

constexpr int kTooManyHandles = 3500;

constexpr std::array<const char*, 4> kTemplatePieces{"dxf1.dat", "dxf2.dat", "dxf3.dat", "dxf4.dat"};

// The writer collects the file in memory and hands it to the stream in pieces of this size.
constexpr std::size_t kFlushSize = std::size_t{1} << 20;

// The last handle before the jump (hexadecimal 401FF) and the step after it.
constexpr std::uint64_t kLastSmallHandle = 0x401FF;
constexpr std::uint64_t kLargeHandleStep = 2001;

bool isForbiddenInName(unsigned char c)
{
    if (c < 0x20 || c == 0x7F)
        return true;
    switch (c) {
    case '<': case '>': case '/': case '\\': case '"': case ':': case ';': case '?':
    case '*': case '|': case '=': case ',': case '`':
        return true;
    default:
        return false;
    }
}

bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool isFinite(Point3D p) { return allFinite({p.x, p.y, p.z}); }

// A text piece with CR LF line ends, whatever the file had (LF alone is accepted).
std::optional<std::string> readTemplatePiece(const std::filesystem::path& path)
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
    piece.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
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
    if (!piece.empty() && !piece.ends_with("\r\n"))
        piece += "\r\n";
    return piece;
}

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The names of the LAYER records of template pieces that hold whole group pairs.
void collectLayerNames(std::string_view piece, std::set<std::string>& names)
{
    bool inLayer = false;
    std::size_t pos = 0;
    auto nextLine = [&](std::string_view& line) {
        if (pos >= piece.size())
            return false;
        std::size_t end = piece.find("\r\n", pos);
        if (end == std::string_view::npos)
            end = piece.size();
        line = piece.substr(pos, end - pos);
        pos = end + 2;
        return true;
    };
    std::string_view code, value;
    while (nextLine(code) && nextLine(value)) {
        code = trimView(code);
        if (code == "0")
            inLayer = trimView(value) == "LAYER";
        else if (inLayer && code == "2")
            names.insert(lowerAscii(trimView(value)));
    }
}

// Hatch pattern lines of the six materials. Angles, base points and dashes are written as
// they stand; the offsets are multiplied by the block scale.
struct PatternLine {
    const char* angle;
    const char* baseX;
    const char* baseY;
    double offsetX;
    double offsetY;
    std::vector<const char*> dashes;
};

struct Material {
    int message; // its name in the catalogue
    std::vector<PatternLine> lines;
};

const std::vector<Material>& materials()
{
    static const std::vector<Material> table{
        {431, {{"0.0", "0.0", "0.05", 0, 0.6666666666666666, {}}, {"90.0", "0.05", "0.0", -0.6666666666666666, 0, {}}}},
        {439,
         {{"30.0", "0.0", "0.0", -0.3472222222222222, 0.6014065304058611, {}},
          {"150.0", "0.0", "0.0", -0.3472222222222222, -0.6014065304058611, {}}}},
        {442, {{"45.0", "0.0", "0.0", -0.49104637582399113, 0.49104637582399113, {}}}},
        {444,
         {{"0.0", "0.0", "0.0", 0, 0.6014065555555556, {"0.0625", "-0.125"}},
          {"120.0", "0.0", "0.0", -0.520833355113609, -0.3007032777777778, {"0.0625", "-0.125"}},
          {"60.0", "0.0625", "0.0", -0.520833355113609, 0.3007032777777778, {"0.0625", "-0.125"}}}},
        {450, {{"0.0", "0.0", "0.0", 0.3472222222222222, 0.3333333333333333, {"0.0", "-0.125"}}}},
        {451,
         {{"90.0", "0.0", "0.0", -1.3888888888888888, 0, {"0.125", "-0.125"}},
          {"0.0", "0.0", "0.125", 0, 1.3888888888888888, {"0.125", "-0.125"}},
          {"270.0", "0.125", "0.125", 1.3888888888888888, 0, {"0.125", "-0.125"}}}},
    };
    return table;
}

// The sixth material is also called "stones" in the profile drawing's material list.
constexpr int kStoneMessage = 451;
constexpr const char* kStonesName = "stones";

const Material* findMaterial(std::string_view name)
{
    for (const Material& material : materials()) {
        for (int language : {kDutch, kEnglish, kGerman})
            if (name == msgTextIn(material.message, language))
                return &material;
        if (material.message == kStoneMessage && name == kStonesName)
            return &material;
    }
    return nullptr;
}

int heightDecimals(std::string_view unit)
{
    if (unit == "dm")
        return 1;
    if (unit == "cm")
        return 2;
    if (unit == "mm")
        return 3;
    if (unit == "dmm")
        return 4;
    return -1;
}

// Width of the integer part of a height text, in tenths of the block scale.
double integerPartWidth(std::string_view text)
{
    double width = 0.25;
    for (char c : text.substr(0, text.find('.'))) {
        if (c == '1')
            width += 5;
        else if (c == '4')
            width += 8;
        else
            width += 7;
    }
    return width;
}

} // namespace

// ---------------------------------------------------------------------------------------

std::uint64_t dxfHandleAfter(std::uint64_t handle)
{
    return handle + 1 > kLastSmallHandle ? handle + kLargeHandleStep : handle + 1;
}

std::string dxfName(std::string_view name)
{
    std::string mended(trimView(name));
    for (char& c : mended)
        if (isForbiddenInName(static_cast<unsigned char>(c)))
            c = '_';
    return mended;
}

// The open drawing: the temporary file, the text not yet handed to it, and what finish needs.
struct DxfWriter::Output {
    SaveFile file;
    std::string buffer;
    std::string lastPiece;
    std::filesystem::path shapeFolder;

    void flushIfFull()
    {
        if (buffer.size() >= kFlushSize)
            flush();
    }
    void flush()
    {
        // A failed write leaves the stream failed; commit() reports it.
        if (file.stream())
            file.stream().write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        buffer.clear();
    }

    void code(std::string_view groupCode)
    {
        buffer += groupCode;
        buffer += "\r\n";
    }
    // A pair whose value is a fixed ASCII text.
    void pair(std::string_view groupCode, std::string_view value)
    {
        code(groupCode);
        buffer += value;
        buffer += "\r\n";
    }
    void number(std::string_view groupCode, double value)
    {
        code(groupCode);
        appendPlainNumber(buffer, value);
        buffer += "\r\n";
    }
    void handle(std::uint64_t value)
    {
        code("5");
        std::array<char, 20> digits{};
        const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
        (void)ec;
        for (char* p = digits.data(); p != end; ++p)
            buffer += (*p >= 'a' && *p <= 'f') ? static_cast<char>(*p - 'a' + 'A') : *p;
        buffer += "\r\n";
    }
    // A pair whose value is the program's text: one line, Windows-1252, escapes for the rest.
    void text(std::string_view groupCode, std::string_view utf8)
    {
        code(groupCode);
        appendDxfText(utf8);
        buffer += "\r\n";
    }
    void point(Point3D p, int firstCode = 10)
    {
        static constexpr std::array<const char*, 3> kFirst{"10", "20", "30"};
        static constexpr std::array<const char*, 3> kSecond{"11", "21", "31"};
        const auto& codes = firstCode == 10 ? kFirst : kSecond;
        number(codes[0], p.x);
        number(codes[1], p.y);
        number(codes[2], p.z);
    }

    void appendDxfText(std::string_view utf8)
    {
        const auto appendSingleLine = [this](std::string_view bytes) {
            for (char c : bytes)
                buffer += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
        };
        if (isAscii(utf8)) {
            appendSingleLine(utf8);
            return;
        }
        while (!utf8.empty()) {
            const Windows1252Text part = toWindows1252(utf8);
            appendSingleLine(part.bytes); // everything before a refused character
            if (part.ok())
                return;
            // A byte that is not UTF-8 is refused as "\xNN" (a backslash is always encodable).
            const bool invalidByte = part.refused.front() == '\\';
            if (invalidByte)
                buffer += '?';
            else
                appendUnicodeEscape(part.refused);
            utf8.remove_prefix(part.refusedOffset + (invalidByte ? 1 : part.refused.size()));
        }
    }

    // "\U+XXXX" for one UTF-8 character (two UTF-16 units beyond U+FFFF).
    void appendUnicodeEscape(std::string_view character)
    {
        const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(character[i])); };
        char32_t cp = 0;
        if (character.size() == 2)
            cp = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        else if (character.size() == 3)
            cp = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        else if (character.size() == 4)
            cp = ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        if (cp > 0xFFFF) {
            appendUnit(static_cast<std::uint32_t>(0xD800 + ((cp - 0x10000) >> 10)));
            appendUnit(static_cast<std::uint32_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            appendUnit(static_cast<std::uint32_t>(cp));
        }
    }
    void appendUnit(std::uint32_t unit)
    {
        static constexpr char kHex[] = "0123456789ABCDEF";
        buffer += "\\U+";
        for (int shift = 12; shift >= 0; shift -= 4)
            buffer += kHex[(unit >> shift) & 0xF];
    }
};

std::optional<DxfWriter> DxfWriter::open(const std::filesystem::path& target, const DxfDrawingSetup& setup,
                                         const std::vector<DxfLayer>& layers)
{
    const std::filesystem::path folder = setup.templateFolder.empty() ? programFolder() : setup.templateFolder;
    std::array<std::string, kTemplatePieces.size()> pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto piece = readTemplatePiece(folder / kTemplatePieces[i]);
        if (!piece)
            return std::nullopt;
        pieces[i] = std::move(*piece);
    }
    auto file = SaveFile::open(target);
    if (!file)
        return std::nullopt;

    auto output = std::make_unique<Output>(Output{std::move(*file), {}, std::move(pieces[3]), folder / "shape"});
    output->buffer.reserve(kFlushSize + kFlushSize / 4);
    DxfWriter writer(std::move(output));
    writer.blockScale_ = setup.blockScale;
    writer.handleCeiling_ = std::min(setup.handleCeiling, kDxfHandleCeiling);

    Output& out = *writer.out_;
    out.buffer += pieces[0];
    appendPlainNumber(out.buffer, std::isfinite(setup.ltScale) ? setup.ltScale : 1.0);
    out.buffer += "\r\n";
    out.buffer += pieces[1];

    std::set<std::string> declared;
    collectLayerNames(pieces[1], declared);
    collectLayerNames(pieces[2], declared);
    for (const DxfLayer& layer : layers) {
        std::string name = dxfName(layer.name);
        if (name.empty())
            name = "0";
        if (!declared.insert(lowerAscii(name)).second)
            continue;
        const auto handle = writer.nextHandle();
        if (!handle)
            return std::nullopt;
        out.pair("0", "LAYER");
        out.handle(*handle);
        out.pair("100", "AcDbSymbolTableRecord");
        out.pair("100", "AcDbLayerTableRecord");
        out.text("2", name);
        out.pair("70", "0");
        out.number("62", layer.colour);
        out.pair("6", "CONTINUOUS");
    }
    out.buffer += pieces[2];
    return writer;
}

DxfWriter::DxfWriter(std::unique_ptr<Output> output) : out_(std::move(output)) {}
DxfWriter::DxfWriter(DxfWriter&&) noexcept = default;
DxfWriter& DxfWriter::operator=(DxfWriter&&) noexcept = default;
DxfWriter::~DxfWriter() = default;

std::optional<std::uint64_t> DxfWriter::nextHandle()
{
    if (failed_)
        return std::nullopt;
    const std::uint64_t next = dxfHandleAfter(handle_);
    if (next >= handleCeiling_) {
        failed_ = true;
        warning(msgText(kTooManyHandles) + out_->file.target().string());
        return std::nullopt;
    }
    handle_ = next;
    return next;
}

void DxfWriter::setLayer(std::string_view layer)
{
    layer_ = dxfName(layer);
    if (layer_.empty())
        layer_ = "0";
}

// Writes the start of an entity, "0" type, handle, "100" AcDbEntity, "8" layer, after
// closing a sequence that is still open.
bool DxfWriter::beginEntity(const char* type)
{
    if (failed_ || finished_)
        return false;
    if (open_ != Sequence::None && !closeOpenSequence())
        return false;
    const auto handle = nextHandle();
    if (!handle)
        return false;
    out_->flushIfFull();
    out_->pair("0", type);
    out_->handle(*handle);
    out_->pair("100", "AcDbEntity");
    out_->text("8", layer_);
    return true;
}

bool DxfWriter::closeOpenSequence()
{
    const auto handle = nextHandle();
    if (!handle)
        return false;
    open_ = Sequence::None;
    out_->pair("0", "SEQEND");
    out_->handle(*handle);
    out_->pair("100", "AcDbEntity");
    out_->text("8", openLayer_);
    return true;
}

bool DxfWriter::writeSeqend()
{
    if (open_ == Sequence::None || failed_ || finished_)
        return false;
    openLayer_ = layer_;
    return closeOpenSequence();
}

bool DxfWriter::writeInsert(std::string_view block, Point3D at, bool withAttributes)
{
    const std::string name = dxfName(block);
    if (name.empty() || !isFinite(at) || !std::isfinite(blockScale_) || !beginEntity("INSERT"))
        return false;
    out_->pair("100", "AcDbBlockReference");
    if (withAttributes)
        out_->pair("66", "1");
    out_->text("2", name);
    out_->point(at);
    out_->number("41", blockScale_);
    out_->number("42", blockScale_);
    out_->number("43", blockScale_);
    if (withAttributes) {
        open_ = Sequence::Attributes;
        openLayer_ = layer_;
    }
    return true;
}

bool DxfWriter::writeAttrib(std::string_view tag, std::string_view value, Point3D at)
{
    if (open_ != Sequence::Attributes || failed_ || !isFinite(at) || !std::isfinite(0.9 * blockScale_))
        return false;
    const auto handle = nextHandle();
    if (!handle)
        return false;
    out_->flushIfFull();
    out_->pair("0", "ATTRIB");
    out_->handle(*handle);
    out_->pair("100", "AcDbEntity");
    out_->text("8", layer_);
    out_->pair("100", "AcDbText");
    out_->point(at);
    out_->number("40", 0.9 * blockScale_);
    out_->text("1", value);
    out_->pair("7", "MERIDAN");
    out_->pair("100", "AcDbAttribute");
    out_->text("2", tag);
    out_->pair("70", "0");
    return true;
}

bool DxfWriter::writePolyline(bool closed, Sequence kind)
{
    if (!beginEntity("POLYLINE"))
        return false;
    const bool is3D = kind == Sequence::Polyline3D;
    out_->pair("100", is3D ? "AcDb3dPolyline" : "AcDb2dPolyline");
    out_->pair("70", is3D ? (closed ? "9" : "8") : (closed ? "1" : "0"));
    out_->pair("66", "1");
    out_->pair("10", "0");
    out_->pair("20", "0");
    out_->pair("30", "0");
    open_ = kind;
    openLayer_ = layer_;
    return true;
}

bool DxfWriter::writePolyline2D(bool closed) { return writePolyline(closed, Sequence::Polyline2D); }
bool DxfWriter::writePolyline3D(bool closed) { return writePolyline(closed, Sequence::Polyline3D); }

bool DxfWriter::writeVertex(Point3D at, double bulge, Sequence kind)
{
    if (open_ != kind || failed_ || !isFinite(at) || !std::isfinite(bulge))
        return false;
    const auto handle = nextHandle();
    if (!handle)
        return false;
    const bool is3D = kind == Sequence::Polyline3D;
    out_->flushIfFull();
    out_->pair("0", "VERTEX");
    out_->handle(*handle);
    out_->pair("100", "AcDbEntity");
    out_->text("8", layer_);
    out_->pair("100", "AcDbVertex");
    out_->pair("100", is3D ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
    out_->point(at);
    if (bulge != 0)
        out_->number("42", bulge);
    out_->pair("70", is3D ? "32" : "0");
    return true;
}

bool DxfWriter::writeVertex2D(Point3D at, double bulge) { return writeVertex(at, bulge, Sequence::Polyline2D); }
bool DxfWriter::writeVertex3D(Point3D at) { return writeVertex(at, 0.0, Sequence::Polyline3D); }

bool DxfWriter::writeText(std::string_view text, Point3D at, double height, double rotation)
{
    if (!isFinite(at) || !allFinite({height, rotation}) || !beginEntity("TEXT"))
        return false;
    out_->pair("100", "AcDbText");
    out_->point(at);
    out_->number("40", height);
    out_->number("50", rotation);
    out_->text("1", text);
    out_->pair("7", "MERIDAN");
    out_->pair("100", "AcDbText");
    return true;
}

bool DxfWriter::writeHeightText(Point3D at, std::string_view unit, bool withHeight)
{
    const int decimals = heightDecimals(unit);
    if (decimals < 0 || !isFinite(at))
        return false;
    const std::string text = fixedText(at.z, decimals);
    const double offset = integerPartWidth(text) * 0.1 * blockScale_;
    return writeText(text, {at.x - offset, at.y - 0.0251 * blockScale_, withHeight ? at.z : 0.0}, 0.9 * blockScale_,
                     0.0);
}

bool DxfWriter::writeCircle(Point3D centre, double radius)
{
    if (!isFinite(centre) || !std::isfinite(radius) || !beginEntity("CIRCLE"))
        return false;
    out_->pair("100", "AcDbCircle");
    out_->point(centre);
    out_->number("40", radius);
    return true;
}

bool DxfWriter::writeCircleOnNormal(Point3D centre, double radius, const CVector& normal)
{
    if (!allFinite({normal.x, normal.y, normal.z}) || normal.length() == 0)
        return false;
    if (!writeCircle(centre, radius))
        return false;
    out_->number("210", normal.x);
    out_->number("220", normal.y);
    out_->number("230", normal.z);
    return true;
}

bool DxfWriter::writeCircle3D(const CCirkel& circle) { return writeCircleOnNormal(circle.m, circle.radius, circle.vector); }

bool DxfWriter::writeArc(const CArc& arc)
{
    const CCirkel& circle = arc.cirkel;
    const CVector& normal = circle.vector;
    if (!isFinite(circle.m) || !allFinite({circle.radius, normal.x, normal.y, normal.z, arc.beginarc, arc.eindarc})
        || normal.length() == 0 || !beginEntity("ARC"))
        return false;
    out_->pair("100", "AcDbCircle");
    out_->point(circle.m);
    out_->number("40", circle.radius);
    out_->number("210", normal.x);
    out_->number("220", normal.y);
    out_->number("230", normal.z);
    out_->pair("100", "AcDbArc");
    out_->number("50", arc.beginarc);
    out_->number("51", arc.eindarc);
    return true;
}

bool DxfWriter::writeHatch(std::string_view pattern, std::span<const Point2D> boundary)
{
    if (boundary.empty() || !std::isfinite(blockScale_))
        return false;
    for (const Point2D& p : boundary)
        if (!allFinite({p.x, p.y}))
            return false;
    if (!beginEntity("HATCH"))
        return false;
    Output& out = *out_;
    out.pair("100", "AcDbHatch");
    out.pair("10", "0.0");
    out.pair("20", "0.0");
    out.pair("30", "0.0");
    out.pair("210", "0.0");
    out.pair("220", "0.0");
    out.pair("230", "1.0");
    out.text("2", pattern);
    out.pair("70", "0");
    out.pair("71", "0");
    out.pair("91", "1");
    out.pair("92", "1");
    out.number("93", static_cast<double>(boundary.size()));
    for (std::size_t i = 0; i < boundary.size(); ++i) {
        const Point2D& from = boundary[i];
        const Point2D& to = boundary[(i + 1) % boundary.size()];
        out.pair("72", "1");
        out.number("10", from.x);
        out.number("20", from.y);
        out.number("11", to.x);
        out.number("21", to.y);
    }
    out.pair("97", "0");
    out.pair("75", "0");
    out.pair("76", "2");
    out.pair("52", "0.0");
    out.number("41", blockScale_);
    out.pair("77", "0");
    if (const Material* material = findMaterial(pattern)) {
        out.number("78", static_cast<double>(material->lines.size()));
        for (const PatternLine& line : material->lines) {
            out.pair("53", line.angle);
            out.pair("43", line.baseX);
            out.pair("44", line.baseY);
            out.number("45", line.offsetX * blockScale_);
            out.number("46", line.offsetY * blockScale_);
            out.number("79", static_cast<double>(line.dashes.size()));
            for (const char* dash : line.dashes)
                out.pair("49", dash);
        }
    }
    out.pair("98", "1");
    out.pair("10", "0.0");
    out.pair("20", "0.0");
    return true;
}

bool DxfWriter::finish()
{
    if (finished_)
        return false;
    if (open_ != Sequence::None && !failed_)
        closeOpenSequence();
    finished_ = true;
    if (failed_)
        return false; // the message has been shown; the temporary file goes with the writer
    out_->buffer += out_->lastPiece;
    out_->flush();
    if (!out_->file.commit())
        return false;
    if (settings().shapefiles) {
        // Optional extras: a file that cannot be copied is passed over.
        std::error_code ec;
        const auto destination = out_->file.target().parent_path();
        for (std::filesystem::directory_iterator it(out_->shapeFolder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code copyError;
            if (it->is_regular_file(copyError))
                std::filesystem::copy_file(it->path(), destination / it->path().filename(),
                                           std::filesystem::copy_options::overwrite_existing, copyError);
        }
    }
    return true;
}

} // namespace meridan
