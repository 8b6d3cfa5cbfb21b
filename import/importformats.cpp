#include "import/importformats.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/settings.h"
#include "import/geodimeter.h"
#include "import/gsi.h"
#include "import/linebuilder.h"
#include "import/sdr.h"
#include "import/tds.h"
#include "import/topcon.h"
#include "import/text.h"
#include "import/zeiss.h"

#include <array>
#include <string>
#include <vector>

namespace meridan {
namespace {

constexpr int kMsgSave = 545;               // "Save..."
constexpr int kMsgImportTitle = 577;        // "Import..."
constexpr int kMsgFileNotFound = 599;       // "Error: file not found: "
constexpr int kMsgUnknownFormat = 607;      // "Error: Unknown file format: "
constexpr int kMsgGpsTypes = 1505;
constexpr int kMsgOtherFormats = 1506;      // "|<Other formats at request>|"
constexpr int kMsgTotalStationTypes = 1511;
constexpr int kMsgOutputTypes = 1516;       // "Measure (*.mes)|*.mes|Coordinates (*.coo)|*.coo"
constexpr int kMsgOtherFormatsInfo = 3902;  // what "other formats at request" means
// The code table of the last import (a path; empty for none), offered again by the next.
constexpr const char* kCodeTableKey = "codetabel";

using enum CoordinateOutput;

constexpr std::array kTotalStation{
    ImportFormatEntry{1, "gsi", 601, Reader},
    ImportFormatEntry{2, "sdr", 602, Reader},
    ImportFormatEntry{3, "rec500", 608, Reader},
    ImportFormatEntry{4, "recm5", 611, RefusedWithBox, 603},
    ImportFormatEntry{5, "geodimeter", 606, Reader},
    ImportFormatEntry{6, "topcon", 586, RefusedWithBox, 1502},
    ImportFormatEntry{7, "tds", 598, RefusedWithBox, 1507},
    ImportFormatEntry{8, "text", 600, RefusedSilently},
    ImportFormatEntry{9, "", 0, RefusedSilently},
};

// A GPS text file holds x, y, z per point, but the text reader writes a measurement file;
// written under the .coo name it chose, the file would not read back as coordinates, and
// writing a .mes beside it could replace a file the user never agreed to overwrite. So the
// coordinate output is refused with its own box, as for Topcon.
constexpr int kMsgTextCoordinatesRefused = 2405;

constexpr std::array kGps{
    ImportFormatEntry{1, "gsi", 601, Reader, 0, true},
    ImportFormatEntry{2, "topcon", 586, RefusedWithBox, 1502},
    ImportFormatEntry{3, "sdr", 602, Reader},
    ImportFormatEntry{4, "text", 600, RefusedWithBox, kMsgTextCoordinatesRefused},
    ImportFormatEntry{5, "", 0, RefusedSilently},
};

class GsiReader final : public InstrumentReader {
public:
    std::string_view name() const override { return "gsi"; }
    bool recognises(const std::filesystem::path& input, bool /*gps*/) const override { return isGsiFile(input); }
    bool importMeasurements(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                            const PointIdNumbering& numbering) const override
    {
        return importGsiMeasurements(input, output, gps, numbering);
    }
    bool readsCoordinates() const override { return true; }
    bool importCoordinates(const std::filesystem::path& input, const std::filesystem::path& output,
                           const PointIdNumbering& numbering) const override
    {
        return importGsiCoordinates(input, output, numbering);
    }
};

class TextReader final : public InstrumentReader {
public:
    std::string_view name() const override { return "text"; }
    bool importMeasurements(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                            const PointIdNumbering& numbering) const override
    {
        return importText(input, output, gps, numbering);
    }
};

class SdrReader final : public InstrumentReader {
public:
    std::string_view name() const override { return "sdr"; }
    bool recognises(const std::filesystem::path& input, bool /*gps*/) const override { return isSdrFile(input); }
    bool importMeasurements(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                            const PointIdNumbering& numbering) const override
    {
        return importSdrMeasurements(input, output, gps, numbering);
    }
    bool readsCoordinates() const override { return true; }
    bool importCoordinates(const std::filesystem::path& input, const std::filesystem::path& output,
                           const PointIdNumbering& numbering) const override
    {
        return importSdrCoordinates(input, output, numbering);
    }
};

// Rec500 and RecM5 files are read by one reader, line by line in either layout; only the
// Rec500 entry offers the coordinate output.
class ZeissReader final : public InstrumentReader {
public:
    ZeissReader(std::string_view name, bool coordinates) : name_(name), coordinates_(coordinates) {}
    std::string_view name() const override { return name_; }
    bool recognises(const std::filesystem::path& input, bool /*gps*/) const override { return isZeissFile(input); }
    bool importMeasurements(const std::filesystem::path& input, const std::filesystem::path& output,
                            bool /*gps: total-station files only*/, const PointIdNumbering& numbering) const override
    {
        return importRecMeasurements(input, output, numbering);
    }
    bool readsCoordinates() const override { return coordinates_; }
    bool importCoordinates(const std::filesystem::path& input, const std::filesystem::path& output,
                           const PointIdNumbering& numbering) const override
    {
        return importRecCoordinates(input, output, numbering);
    }

private:
    std::string_view name_;
    bool coordinates_;
};

class GeodimeterReader final : public InstrumentReader {
public:
    std::string_view name() const override { return "geodimeter"; }
    bool importMeasurements(const std::filesystem::path& input, const std::filesystem::path& output,
                            bool /*gps: total-station files only*/, const PointIdNumbering& numbering) const override
    {
        return importGeodiMeasurements(input, output, numbering);
    }
    bool readsCoordinates() const override { return true; }
    bool importCoordinates(const std::filesystem::path& input, const std::filesystem::path& output,
                           const PointIdNumbering& numbering) const override
    {
        return importGeodiCoordinates(input, output, numbering);
    }
};

class TdsRawReader final : public InstrumentReader {
public:
    std::string_view name() const override { return "tds"; }
    bool importMeasurements(const std::filesystem::path& input, const std::filesystem::path& output,
                            bool /*gps: total-station files only*/, const PointIdNumbering& numbering) const override
    {
        return importTds(input, output, numbering);
    }
};

// FC-6 / GTS-7 total-station files and .pnt GPS point files; no coordinate output.
class TopconFileReader final : public InstrumentReader {
public:
    std::string_view name() const override { return "topcon"; }
    bool recognises(const std::filesystem::path& input, bool gps) const override { return isTopconFile(input, gps); }
    bool importMeasurements(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                            const PointIdNumbering& numbering) const override
    {
        return importTopcon(input, output, gps, numbering);
    }
};

const std::vector<std::unique_ptr<InstrumentReader>>& readers()
{
    static const auto all = [] {
        std::vector<std::unique_ptr<InstrumentReader>> list;
        list.push_back(std::make_unique<GsiReader>());
        list.push_back(std::make_unique<TextReader>());
        list.push_back(std::make_unique<SdrReader>());
        list.push_back(std::make_unique<ZeissReader>("rec500", true));
        list.push_back(std::make_unique<ZeissReader>("recm5", false));
        list.push_back(std::make_unique<GeodimeterReader>());
        list.push_back(std::make_unique<TdsRawReader>());
        list.push_back(std::make_unique<TopconFileReader>());
        return list;
    }();
    return all;
}

// The input path without its extension (everything before the last "." of the name).
std::filesystem::path withoutExtension(const std::filesystem::path& file)
{
    std::filesystem::path proposed = file;
    proposed.replace_extension();
    return proposed;
}

std::optional<std::filesystem::path> runImport(std::span<const ImportFormatEntry> formats,
                                               const std::filesystem::path& file, int formaat, bool gps,
                                               const PointIdNumbering& numbering)
{
    if (!fileExists(file)) {
        warning(msgText(kMsgFileNotFound) + file.string());
        return std::nullopt;
    }
    // A format whose reader is not built is unknown: asking for an output name first
    // would only lead to the same message.
    const ImportFormatEntry* entry = findImportFormat(formats, formaat);
    const InstrumentReader* reader = entry ? findInstrumentReader(entry->reader) : nullptr;
    if (!reader) {
        warning(msgText(kMsgUnknownFormat) + file.string());
        return std::nullopt;
    }
    // A file of another kind is said once, before the user is asked where to save.
    if (!reader->recognises(file, gps)) {
        warning(msgText(kMsgUnknownFormat) + file.string());
        return std::nullopt;
    }

    FileDialogRequest request;
    request.title = msgText(kMsgSave);
    request.filter = msgText(kMsgOutputTypes);
    request.proposed = withoutExtension(file);
    request.selectedType = 1;
    const auto choice = host().chooseSaveFile(request);
    if (!choice)
        return std::nullopt;
    // Before the project data are asked for: a folder that cannot be written is said once,
    // with the system's reason, instead of after the user has filled in the dialog.
    if (!canWriteAt(choice->path))
        return std::nullopt;

    bool success = false;
    if (choice->type == static_cast<int>(ImportOutput::Coordinates)) {
        if (entry->coordinates == Reader && reader->readsCoordinates())
            success = reader->importCoordinates(file, choice->path, numbering);
        else if (entry->coordinates == RefusedWithBox)
            information(msgText(entry->refusalMessage));
    } else {
        success = reader->importMeasurements(file, choice->path, gps, numbering);
        if (!success && LineBuilder::lastImportCancelled())
            return std::nullopt; // the user's own choice, not an error
    }
    if (success) {
        rememberImportFormat(gps, formaat);
        return choice->path;
    }
    if (entry->plainFailureBox)
        plainBox(msgText(entry->failureMessage));
    else
        warning(msgText(entry->failureMessage));
    return std::nullopt;
}

} // namespace

const InstrumentReader* findInstrumentReader(std::string_view name)
{
    for (const auto& reader : readers())
        if (reader->name() == name)
            return reader.get();
    return nullptr;
}

std::span<const ImportFormatEntry> totalStationFormats() { return kTotalStation; }
std::span<const ImportFormatEntry> gpsFormats() { return kGps; }

int otherFormatsIndex(bool gps) { return gps ? 5 : 9; }

const ImportFormatEntry* findImportFormat(std::span<const ImportFormatEntry> formats, int index)
{
    for (const auto& entry : formats)
        if (entry.index == index && !entry.reader.empty())
            return &entry;
    return nullptr;
}

const ImportFormatEntry* findImportFormat(bool gps, int index)
{
    return findImportFormat(gps ? gpsFormats() : totalStationFormats(), index);
}

std::optional<std::filesystem::path> importWithFormats(std::span<const ImportFormatEntry> formats,
                                                       const std::filesystem::path& file, int formaat, bool gps,
                                                       const PointIdNumbering& numbering)
{
    return runImport(formats, file, formaat, gps, numbering);
}

std::optional<FileChoice> chooseImportFile(bool gps)
{
    // The type list offers the entries whose reader is built, then "other formats"; the
    // dialog's type is a position in that list, the caller gets the entry of the full list.
    std::vector<std::string> fields;
    const std::string all = msgText(gps ? kMsgGpsTypes : kMsgTotalStationTypes) + msgText(kMsgOtherFormats);
    for (std::size_t start = 0, bar; start <= all.size(); start = bar + 1) {
        bar = std::min(all.find('|', start), all.size());
        fields.push_back(all.substr(start, bar - start));
    }
    std::vector<int> offered; // entry index of each position
    FileDialogRequest request;
    request.title = msgText(kMsgImportTitle);
    for (int index = 1; 2 * index <= static_cast<int>(fields.size()); ++index) {
        const ImportFormatEntry* entry = findImportFormat(gps, index);
        if (index != otherFormatsIndex(gps) && !(entry && findInstrumentReader(entry->reader)))
            continue;
        offered.push_back(index);
        request.filter += (request.filter.empty() ? "" : "|") + fields[static_cast<std::size_t>(2 * index - 2)] + "|" +
                          fields[static_cast<std::size_t>(2 * index - 1)];
    }
    const int preference = gps ? settings().GPSvoorkeur : settings().tachyvoorkeur;
    const auto position = std::find(offered.begin(), offered.end(), preference);
    request.selectedType = position == offered.end() ? 1 : static_cast<int>(position - offered.begin()) + 1;
    request.codeTable = std::filesystem::path(getSetting(kSectionOptions, kCodeTableKey));
    while (true) {
        auto choice = host().chooseOpenFile(request);
        if (!choice)
            return std::nullopt;
        if (choice->type < 1 || choice->type > static_cast<int>(offered.size()))
            return std::nullopt;
        request.selectedType = choice->type;
        request.codeTable = choice->codeTable;
        saveSetting(kSectionOptions, kCodeTableKey, choice->codeTable.string());
        choice->type = offered[static_cast<std::size_t>(choice->type - 1)];
        if (choice->type != otherFormatsIndex(gps))
            return choice;
        information(msgText(kMsgOtherFormatsInfo));
    }
}

void rememberImportFormat(bool gps, int formaat)
{
    (gps ? settings().GPSvoorkeur : settings().tachyvoorkeur) = formaat;
    saveSetting(kSectionOptions, gps ? "GPSvoorkeur" : "tachyvoorkeur", std::to_string(formaat));
}

std::filesystem::path importReportPath(const std::filesystem::path& output, ImportOutput type)
{
    return type == ImportOutput::Coordinates ? coordinateReportPath(output) : importSidePath(output, ".meslog");
}

std::optional<std::filesystem::path> importBestand(const std::filesystem::path& file, int formaat,
                                                   const PointIdNumbering& numbering)
{
    return runImport(totalStationFormats(), file, formaat, false, numbering);
}

std::optional<std::filesystem::path> importGPSBestand(const std::filesystem::path& file, int formaat,
                                                      const PointIdNumbering& numbering)
{
    return runImport(gpsFormats(), file, formaat, true, numbering);
}

} // namespace meridan
