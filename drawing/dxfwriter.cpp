/*
 * Writes a drawing as DXF text. Four template pieces frame the output, the caller's layers are
 * added to the layer table, and the entities follow, each with a fresh handle. open builds the
 * head in memory. The entity methods append group pairs to Output's buffer, which spills to a
 * temporary file past a size, and add what they draw to the running extents. Polylines and
 * attribute sequences stay open until the next entity, writeSeqend or finish closes them. finish
 * fills the head with the extents and handle seed, writes head, spill, buffer and last piece in
 * that order, commits the file and may copy the shape files beside it.
 */
#include "drawing/dxfwriter.h"

#include "drawing/dxftemplate.h"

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
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace meridan {
namespace {

// Catalogue message shown, followed by the target path, when no handle below the ceiling is left.
constexpr int kTooManyHandles = 3500;

// Piece 0 ends where the line-type scale value goes, piece 1 comes before the added layers, piece
// 2 closes the head, and piece 3 follows the entities.
constexpr std::array<const char*, 4> kTemplatePieces{"dxf1.dat", "dxf2.dat", "dxf3.dat", "dxf4.dat"};

// The writer collects the file in memory and hands it to the stream in pieces of this size.
constexpr std::size_t kFlushSize = std::size_t{1} << 20;

// The last handle before the jump (hexadecimal 401FF) and the step after it.
constexpr std::uint64_t kLastSmallHandle = 0x401FF;
constexpr std::uint64_t kLargeHandleStep = 2001;

// Control characters, DEL and the listed punctuation are barred in names. Bytes of 0x80 and above
// pass, so UTF-8 letters in a name are kept.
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

// Two vertices closer than this are one: a line does not run from a point to itself.
constexpr double kSameVertex = 1e-6;

// Each axis is compared on its own, so the test is a small box around the point, not a sphere.
bool sameVertex(Point3D a, Point3D b)
{
    return std::abs(a.x - b.x) < kSameVertex && std::abs(a.y - b.y) < kSameVertex && std::abs(a.z - b.z) < kSameVertex;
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

// The pattern name written is one that CAD programs find in their own pattern library
// (LibreCAD draws only those and drops a hatch of another name), of a look close to the
// material's; readers that use the definition in the file draw the material's own lines.
struct Material {
    int message;            // its name in the catalogue
    const char* patternName;
    std::vector<PatternLine> lines;
};

// The table is built once, on the first call. A line with an empty dash list is written with a
// dash count of 0.
const std::vector<Material>& materials()
{
    static const std::vector<Material> table{
        {431, "SQUARE", {{"0.0", "0.0", "0.05", 0, 0.6666666666666666, {}}, {"90.0", "0.05", "0.0", -0.6666666666666666, 0, {}}}},
        {439, "ESCHER",
         {{"30.0", "0.0", "0.0", -0.3472222222222222, 0.6014065304058611, {}},
          {"150.0", "0.0", "0.0", -0.3472222222222222, -0.6014065304058611, {}}}},
        {442, "ANSI31", {{"45.0", "0.0", "0.0", -0.49104637582399113, 0.49104637582399113, {}}}},
        {444, "SACNCR",
         {{"0.0", "0.0", "0.0", 0, 0.6014065555555556, {"0.0625", "-0.125"}},
          {"120.0", "0.0", "0.0", -0.520833355113609, -0.3007032777777778, {"0.0625", "-0.125"}},
          {"60.0", "0.0625", "0.0", -0.520833355113609, 0.3007032777777778, {"0.0625", "-0.125"}}}},
        {450, "AR-CONC", {{"0.0", "0.0", "0.0", 0.3472222222222222, 0.3333333333333333, {"0.0", "-0.125"}}}},
        {451, "BOX",
         {{"90.0", "0.0", "0.0", -1.3888888888888888, 0, {"0.125", "-0.125"}},
          {"0.0", "0.0", "0.125", 0, 1.3888888888888888, {"0.125", "-0.125"}},
          {"270.0", "0.125", "0.125", 1.3888888888888888, 0, {"0.125", "-0.125"}}}},
    };
    return table;
}

// The sixth material is also called "stones" in the profile drawing's material list.
constexpr int kStoneMessage = 451;
constexpr const char* kStonesName = "stones";

// Matches the exact name in each of three catalogue languages, so a hatch named in any of them
// gets the same pattern; the extra name matches only the stone material. When nothing matches, the
// result is null and writeHatch writes the given name without pattern lines.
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

// Decimals of a height text for each unit. Any other unit gives −1, and writeHeightText then
// writes nothing.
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
    // 0.25, plus 5 for each '1', 8 for each '4' and 7 for any other character before the point, a
    // minus sign included: "-12.35" gives 0.25 + 7 + 5 + 7 = 19.25.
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
    // Handles count up by one to the jump and then step by 2001: 0x401FE gives 0x401FF, and
    // 0x401FF gives 0x409D0.
    return handle + 1 > kLastSmallHandle ? handle + kLargeHandleStep : handle + 1;
}

std::string dxfName(std::string_view name)
{
    // Trims the name, then puts '_' for each barred byte: " A/B " becomes "A_B". An empty result
    // is left for the caller to replace.
    std::string mended(trimView(name));
    for (char& c : mended)
        if (isForbiddenInName(static_cast<unsigned char>(c)))
            c = '_';
    return mended;
}

// The open drawing: the head of the file (kept until finish fills in what only the end
// knows), the entities not yet handed on, the temporary file that holds the entities of a
// large drawing meanwhile, the open polyline, and what finish needs.
struct DxfWriter::Output {
    explicit Output(SaveFile saveFile) : file(std::move(saveFile)) {}

    SaveFile file;
    // Text from the file's start to the first entity, built by open and filled in by finish.
    std::string head;
    std::string buffer;
    // Temporary file for entity text that passed the flush size; fclose runs when it is reset or
    // when Output goes.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> spill{nullptr, &std::fclose};
    // Set once no temporary file could be made, so later flushes stop trying.
    bool spillRefused = false;
    // Template piece written after every entity.
    std::string lastPiece;
    std::filesystem::path shapeFolder;
    DxfTemplateFacts facts;
    DxfExtents extents;

    struct Vertex {
        Point3D at;
        double bulge;
        std::string layer;
    };
    std::vector<Vertex> vertices; // of the open polyline, written when it ends
    // Whether the held polyline is closed, as given to writePolyline.
    bool closed = false;

    // Called before each entity starts, so the buffer can pass the limit only by the text of one
    // entity. A short write marks the target stream bad, so that saving the file fails later.
    void flushIfFull()
    {
        if (buffer.size() < kFlushSize || spillRefused)
            return;
        if (!spill)
            spill.reset(std::tmpfile());
        if (!spill) {
            spillRefused = true; // the drawing stays in memory
            return;
        }
        if (std::fwrite(buffer.data(), 1, buffer.size(), spill.get()) != buffer.size())
            file.stream().setstate(std::ios::badbit); // commit() reports it
        buffer.clear();
    }
    // The head, the spilled entities, the rest and the last piece into the file.
    void writeAll()
    {
        std::ofstream& stream = file.stream();
        stream.write(head.data(), static_cast<std::streamsize>(head.size()));
        if (spill) {
            std::rewind(spill.get());
            std::array<char, 1 << 16> chunk{};
            std::size_t got = 0;
            while ((got = std::fread(chunk.data(), 1, chunk.size(), spill.get())) > 0)
                stream.write(chunk.data(), static_cast<std::streamsize>(got));
            if (std::ferror(spill.get()))
                stream.setstate(std::ios::badbit);
            spill.reset();
        }
        stream.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        stream.write(lastPiece.data(), static_cast<std::streamsize>(lastPiece.size()));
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
    // The same upper-case hexadecimal form as the handles written into the head.
    void handle(std::uint64_t value, std::string_view groupCode = "5")
    {
        code(groupCode);
        std::array<char, 20> digits{};
        const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
        (void)ec;
        for (char* p = digits.data(); p != end; ++p)
            buffer += (*p >= 'a' && *p <= 'f') ? static_cast<char>(*p - 'a' + 'A') : *p;
        buffer += "\r\n";
    }
    // The owner of what follows (group 330), when the templates name one.
    void owner(std::string_view ownerHandle)
    {
        if (!ownerHandle.empty())
            pair("330", ownerHandle);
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

    // Control characters become spaces so that a value stays on its one line. Pure ASCII is copied
    // at once. Otherwise toWindows1252 converts up to the first character it refuses. That
    // character becomes a \U+ escape, or '?' if it is a byte that is not UTF-8, and the rest of
    // the text is converted again.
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
            // Skips the converted part and the refused character, or just one byte when that byte
            // was not UTF-8.
            utf8.remove_prefix(part.refusedOffset + (invalidByte ? 1 : part.refused.size()));
        }
    }

    // "\U+XXXX" for one UTF-8 character (two UTF-16 units beyond U+FFFF).
    void appendUnicodeEscape(std::string_view character)
    {
        // Decodes a 2-, 3- or 4-byte sequence: C3 A9 gives 0xE9, written as "\U+00E9". U+1F600 is
        // split into 0xD83D and 0xDE00. A sequence of any other length gives "\U+0000".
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
    // Always four hex digits, highest first.
    void appendUnit(std::uint32_t unit)
    {
        static constexpr char kHex[] = "0123456789ABCDEF";
        buffer += "\\U+";
        for (int shift = 12; shift >= 0; shift -= 4)
            buffer += kHex[(unit >> shift) & 0xF];
    }
};

// Every piece is read before the target is opened, so a missing piece leaves no output started.
// The facts come from pieces 1 to 3 joined together.
std::optional<DxfWriter> DxfWriter::open(const std::filesystem::path& target, const DxfDrawingSetup& setup,
                                         const std::vector<DxfLayer>& layers)
{
    // Without a template folder in the setup, the pieces are read from the program's folder.
    const std::filesystem::path folder = setup.templateFolder.empty() ? programFolder() : setup.templateFolder;
    std::array<std::string, kTemplatePieces.size()> pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto piece = readDxfTemplatePiece(folder / kTemplatePieces[i]);
        if (!piece)
            return std::nullopt;
        pieces[i] = std::move(*piece);
    }
    auto file = SaveFile::open(target);
    if (!file)
        return std::nullopt;

    auto output = std::make_unique<Output>(std::move(*file));
    output->lastPiece = std::move(pieces[3]);
    output->shapeFolder = folder / "shape";
    output->facts = dxfTemplateFacts(pieces[1] + pieces[2] + output->lastPiece);
    DxfWriter writer(std::move(output));
    writer.blockScale_ = setup.blockScale;
    // The setup can lower the ceiling on handles but cannot raise it above kDxfHandleCeiling.
    writer.handleCeiling_ = std::min(setup.handleCeiling, kDxfHandleCeiling);

    Output& out = *writer.out_;
    out.buffer.reserve(kFlushSize + kFlushSize / 4);
    out.buffer += pieces[0];
    // A non-finite line-type scale is written as 1.
    appendPlainNumber(out.buffer, std::isfinite(setup.ltScale) ? setup.ltScale : 1.0);
    out.buffer += "\r\n";
    out.buffer += pieces[1];

    // declared starts with the template's layers in lower case. A caller layer that matches one of
    // them regardless of case, or repeats an earlier caller layer, is not added again. An empty
    // name becomes layer "0", as in setLayer.
    std::set<std::string> declared = out.facts.layerNames;
    for (const DxfLayer& layer : layers) {
        std::string name = dxfName(layer.name);
        if (name.empty())
            name = "0";
        if (!declared.insert(lowerAscii(name)).second)
            continue;
        // open gives up when the handles run out; nextHandle has already shown the warning.
        const auto handle = writer.nextHandle();
        if (!handle)
            return std::nullopt;
        out.pair("0", "LAYER");
        out.handle(*handle);
        out.owner(out.facts.layerTableHandle);
        out.pair("100", "AcDbSymbolTableRecord");
        out.pair("100", "AcDbLayerTableRecord");
        out.text("2", name);
        out.pair("70", "0");
        out.number("62", layer.colour);
        out.pair("6", out.facts.continuousLinetype);
    }
    out.buffer += pieces[2];
    // Everything written so far becomes the head, kept apart until finish can fill its header. The
    // buffer then starts empty for the entities.
    out.head = std::move(out.buffer);
    out.buffer.clear();
    out.buffer.reserve(kFlushSize + kFlushSize / 4);
    return writer;
}

DxfWriter::DxfWriter(std::unique_ptr<Output> output) : out_(std::move(output)) {}
DxfWriter::DxfWriter(DxfWriter&&) noexcept = default;
DxfWriter& DxfWriter::operator=(DxfWriter&&) noexcept = default;
DxfWriter::~DxfWriter() = default;

std::optional<std::uint64_t> DxfWriter::nextHandle()
{
    // Once failed_ is set, every later call refuses, so all writing stops after the first failure.
    // A handle at or above the ceiling is never handed out.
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
    // The layer of the entities and vertices that follow, mended like the added layers.
    layer_ = dxfName(layer);
    if (layer_.empty())
        layer_ = "0";
}

// Writes the start of an entity, "0" type, handle, owner, "100" AcDbEntity, "8" layer,
// after closing a sequence that is still open.
bool DxfWriter::beginEntity(const char* type)
{
    if (failed_ || finished_)
        return false;
    // A polyline or attribute sequence still open is closed first, on the layer current when it
    // opened. A polyline with too few vertices writes nothing but does not stop this entity.
    if (open_ != Sequence::None && !closeOpenSequence(openLayer_))
        return false;
    return writeEntityStart(type, out_->facts.modelSpaceHandle, layer_);
}

bool DxfWriter::writeEntityStart(const char* type, std::string_view ownerHandle, const std::string& layer)
{
    const auto handle = nextHandle();
    if (!handle)
        return false;
    out_->flushIfFull();
    out_->pair("0", type);
    out_->handle(*handle);
    out_->owner(ownerHandle);
    out_->pair("100", "AcDbEntity");
    out_->text("8", layer);
    // Kept so that a POLYLINE or INSERT can own the VERTEX, ATTRIB and SEQEND records that follow
    // it.
    lastHandle_ = *handle;
    return true;
}

bool DxfWriter::writeSequenceStart(const char* type, const std::string& layer)
{
    const auto handle = nextHandle();
    if (!handle)
        return false;
    out_->flushIfFull();
    out_->pair("0", type);
    out_->handle(*handle);
    // Sequence records are owned by their POLYLINE or INSERT, not by the model space.
    out_->handle(sequenceOwner_, "330");
    out_->pair("100", "AcDbEntity");
    out_->text("8", layer);
    return true;
}

bool DxfWriter::closeOpenSequence(const std::string& seqendLayer)
{
    const Sequence kind = open_;
    // open_ is cleared first, so the sequence counts as closed even when writing it fails. An
    // attribute sequence needs only its SEQEND. A polyline is written now from its held vertices,
    // and without enough vertices not even a SEQEND follows; the result is then true unless
    // handles ran out.
    open_ = Sequence::None;
    if (kind != Sequence::Attributes && !writeOpenPolyline(kind))
        return !failed_; // too few distinct vertices: nothing to draw
    return writeSequenceStart("SEQEND", seqendLayer);
}

bool DxfWriter::writeSeqend()
{
    // Closes on the current layer, whereas an entity that closes a sequence uses the layer from
    // when it opened.
    if (open_ == Sequence::None || failed_ || finished_)
        return false;
    return closeOpenSequence(layer_);
}

bool DxfWriter::writeInsert(std::string_view block, Point3D at, bool withAttributes)
{
    const std::string name = dxfName(block);
    // A bad name, point or scale refuses the insert before any handle is used.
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
    // When the templates define the block, its box is placed at `at` with the block scale. An
    // unknown block counts only its insertion point.
    const auto found = out_->facts.blocks.find(upperAscii(name));
    if (found != out_->facts.blocks.end())
        out_->extents.addPlaced(found->second.box, found->second.base, at, blockScale_);
    else
        out_->extents.add(at);
    // With attributes, the insert opens a sequence owned by its own handle. writeAttrib adds to it
    // until something closes it.
    if (withAttributes) {
        open_ = Sequence::Attributes;
        openLayer_ = layer_;
        sequenceOwner_ = lastHandle_;
    }
    return true;
}

bool DxfWriter::writeAttrib(std::string_view tag, std::string_view value, Point3D at)
{
    // Attributes are 0.9 block units high, so the scaled height must be finite as well.
    if (open_ != Sequence::Attributes || failed_ || !isFinite(at) || !std::isfinite(0.9 * blockScale_))
        return false;
    if (!writeSequenceStart("ATTRIB", layer_))
        return false;
    out_->pair("100", "AcDbText");
    out_->point(at);
    out_->number("40", 0.9 * blockScale_);
    out_->text("1", value);
    out_->pair("7", "MERIDAN");
    out_->pair("100", "AcDbAttribute");
    out_->text("2", tag);
    out_->pair("70", "0");
    out_->extents.addText(value, at, 0.9 * blockScale_, 0);
    return true;
}

// A polyline is held until it ends: a vertex on the one before it is dropped (its bulge
// goes to the one kept), so is the closing vertex of a closed polyline that repeats the
// first, and a polyline left with fewer than two vertices is not written at all.
bool DxfWriter::writePolyline(bool closed, Sequence kind)
{
    if (failed_ || finished_)
        return false;
    if (open_ != Sequence::None && !closeOpenSequence(openLayer_))
        return false;
    open_ = kind;
    // Vertices and the layer are held; nothing is written until the sequence is closed.
    openLayer_ = layer_;
    out_->vertices.clear();
    out_->closed = closed;
    return true;
}

bool DxfWriter::writePolyline2D(bool closed) { return writePolyline(closed, Sequence::Polyline2D); }
bool DxfWriter::writePolyline3D(bool closed) { return writePolyline(closed, Sequence::Polyline3D); }

bool DxfWriter::writeVertex(Point3D at, double bulge, Sequence kind)
{
    if (open_ != kind || failed_ || !isFinite(at) || !std::isfinite(bulge))
        return false;
    auto& vertices = out_->vertices;
    if (!vertices.empty() && sameVertex(vertices.back().at, at))
        vertices.back().bulge = bulge;
    else
        vertices.push_back({at, bulge, layer_});
    return true;
}

bool DxfWriter::writeVertex2D(Point3D at, double bulge) { return writeVertex(at, bulge, Sequence::Polyline2D); }
bool DxfWriter::writeVertex3D(Point3D at) { return writeVertex(at, 0.0, Sequence::Polyline3D); }

bool DxfWriter::writeOpenPolyline(Sequence kind)
{
    auto& vertices = out_->vertices;
    const bool closed = out_->closed;
    // For example, a closed square given as five vertices, the last equal to the first, is written
    // with four.
    if (closed && vertices.size() > 2 && sameVertex(vertices.front().at, vertices.back().at))
        vertices.pop_back();
    if (vertices.size() < 2) {
        vertices.clear();
        return false;
    }
    // The POLYLINE is owned by the model space and becomes the owner of its vertices.
    if (!writeEntityStart("POLYLINE", out_->facts.modelSpaceHandle, openLayer_))
        return false;
    sequenceOwner_ = lastHandle_;
    const bool is3D = kind == Sequence::Polyline3D;
    out_->pair("100", is3D ? "AcDb3dPolyline" : "AcDb2dPolyline");
    // Flag 1 marks a closed polyline and 8 a 3D polyline, so a closed 3D polyline gets 9.
    out_->pair("70", is3D ? (closed ? "9" : "8") : (closed ? "1" : "0"));
    out_->pair("66", "1");
    // The polyline's own point is zero; its vertices carry the positions.
    out_->pair("10", "0");
    out_->pair("20", "0");
    out_->pair("30", "0");
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Output::Vertex& vertex = vertices[i];
        if (!writeSequenceStart("VERTEX", vertex.layer))
            return false;
        out_->pair("100", "AcDbVertex");
        out_->pair("100", is3D ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
        out_->point(vertex.at);
        if (vertex.bulge != 0)
            out_->number("42", vertex.bulge);
        out_->pair("70", is3D ? "32" : "0");
        // Each segment goes into the extents with the bulge of its start vertex. A closed polyline
        // adds its last segment back to the first vertex, and an open one adds its last vertex
        // alone.
        if (i + 1 < vertices.size())
            out_->extents.addSegment(vertex.at, vertices[i + 1].at, vertex.bulge);
        else if (closed)
            out_->extents.addSegment(vertex.at, vertices.front().at, vertex.bulge);
        else
            out_->extents.add(vertex.at);
    }
    vertices.clear();
    return true;
}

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
    out_->extents.addText(text, at, height, rotation);
    return true;
}

bool DxfWriter::writeHeightText(Point3D at, std::string_view unit, bool withHeight, bool besideSymbol)
{
    const int decimals = heightDecimals(unit);
    if (decimals < 0 || !isFinite(at))
        return false;
    const std::string text = fixedText(at.z, decimals);
    // The text always shows at.z, but without withHeight it is placed at z 0.
    const double z = withHeight ? at.z : 0.0;
    if (besideSymbol)
        return writeText(text, {at.x + 0.6 * blockScale_, at.y - 1.1 * blockScale_, z}, 0.9 * blockScale_, 0.0);
    // Otherwise the text is moved left by the width of its integer part: "12.35" at block scale 1
    // gives (0.25 + 5 + 7) × 0.1 = 1.225.
    const double offset = integerPartWidth(text) * 0.1 * blockScale_;
    return writeText(text, {at.x - offset, at.y - 0.0251 * blockScale_, z}, 0.9 * blockScale_, 0.0);
}

bool DxfWriter::writeCircleEntity(Point3D centre, double radius)
{
    if (!isFinite(centre) || !std::isfinite(radius) || !beginEntity("CIRCLE"))
        return false;
    out_->pair("100", "AcDbCircle");
    out_->point(centre);
    out_->number("40", radius);
    return true;
}

bool DxfWriter::writeCircle(Point3D centre, double radius)
{
    if (!writeCircleEntity(centre, radius))
        return false;
    // A whole circle counts as an arc from 0 to 360 degrees about the z axis.
    out_->extents.addArc(centre, radius, {0, 0, 1}, 0, 360);
    return true;
}

bool DxfWriter::writeCircleOnNormal(Point3D centre, double radius, const CVector& normal)
{
    // A zero or non-finite normal is refused before any entity text is written.
    if (!allFinite({normal.x, normal.y, normal.z}) || normal.length() == 0)
        return false;
    if (!writeCircleEntity(centre, radius))
        return false;
    out_->number("210", normal.x);
    out_->number("220", normal.y);
    out_->number("230", normal.z);
    out_->extents.addArc(centre, radius, normal, 0, 360);
    return true;
}

bool DxfWriter::writeCircle3D(const CCirkel& circle) { return writeCircleOnNormal(circle.m, circle.radius, circle.vector); }

bool DxfWriter::writeArc(const CArc& arc)
{
    const CCirkel& circle = arc.cirkel;
    const CVector& normal = circle.vector;
    // Every value is checked before beginEntity, so a refused arc takes no handle and leaves no
    // partial entity.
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
    out_->extents.addArc(circle.m, circle.radius, normal, arc.beginarc, arc.eindarc);
    return true;
}

bool DxfWriter::writeHatch(std::string_view pattern, std::span<const Point2D> boundary)
{
    // The boundary is checked in full before beginEntity, so a bad point leaves no partial hatch.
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
    // An unknown name is written as given, with no pattern lines after it.
    const Material* material = findMaterial(pattern);
    out.text("2", material ? std::string_view(material->patternName) : pattern);
    out.pair("70", "0");
    out.pair("71", "0");
    out.pair("91", "1");
    out.pair("92", "1");
    out.number("93", static_cast<double>(boundary.size()));
    for (std::size_t i = 0; i < boundary.size(); ++i) {
        const Point2D& from = boundary[i];
        // The last edge runs back to the first point, so the loop is closed; a single point gives
        // one edge from itself to itself.
        const Point2D& to = boundary[(i + 1) % boundary.size()];
        out.pair("72", "1");
        out.number("10", from.x);
        out.number("20", from.y);
        out.number("11", to.x);
        out.number("21", to.y);
        // Only the start points are added, since every boundary point starts one edge.
        out.extents.add({from.x, from.y, 0});
    }
    out.pair("97", "0");
    out.pair("75", "0");
    out.pair("76", "2");
    out.pair("52", "0.0");
    out.number("41", blockScale_);
    out.pair("77", "0");
    if (material) {
        out.number("78", static_cast<double>(material->lines.size()));
        for (const PatternLine& line : material->lines) {
            out.pair("53", line.angle);
            out.pair("43", line.baseX);
            out.pair("44", line.baseY);
            // Only the offsets grow with the block scale; angles, base points and dashes are
            // written as the table spells them.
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
    // An open sequence is still written if nothing has failed yet.
    if (open_ != Sequence::None && !failed_)
        closeOpenSequence(openLayer_);
    // Set before the outcome is known, so a second finish and any later entity are refused.
    finished_ = true;
    if (failed_)
        return false; // the message has been shown; the temporary file goes with the writer
    DxfHeadValues values;
    values.extents = out_->extents;
    // One past the larger of the template's largest handle and the last handle given out; a last
    // handle below kDxfFirstHandle counts as 0. For example, 0x3A and 0x1F5 give a seed of 0x1F6.
    values.handleSeed = std::max(out_->facts.largestHandle, handle_ >= kDxfFirstHandle ? handle_ : 0) + 1;
    fillDxfHead(out_->head, values);
    out_->writeAll();
    // The shape files are copied only after the drawing itself has been saved.
    if (!out_->file.commit())
        return false;
    if (settings().shapefiles) {
        // Optional extras: a file that cannot be copied is passed over.
        std::error_code ec;
        const auto destination = out_->file.target().parent_path();
        // A missing shape folder or an iteration error ends the copying quietly, and each copy
        // keeps its own error code.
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
