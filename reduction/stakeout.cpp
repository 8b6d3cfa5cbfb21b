/*
 * Writes the enabled points of a coordinate document to a stake-out file in one of six instrument
 * or text formats. `chooseSettingOutFile` and `settingOutDecimals` gather the path, format and
 * decimals from the host's dialogs. `exportSettingOut` then filters the points and passes them
 * through `writeFormat` to the writer of that format, and reports the outcome. `kFormatNames`
 * gives each enumerator the name and extension a command line uses; `stakeoutFormatNames` and
 * `findStakeoutFormat` read that table.
 */
#include "reduction/stakeout.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/records.h"
#include "import/geodimeter.h"
#include "import/gsi.h"
#include "import/sdr.h"
#include "import/text.h"
#include "import/zeiss.h"

#include <algorithm>
#include <vector>

namespace meridan {
namespace {

constexpr int kMsgTitle = 679;         // "Export setting out data..."
constexpr int kMsgSuccess = 680;       // "Export setting out data successful:"
constexpr int kMsgFailure = 681;       // "Error at export setting out data:"
constexpr int kMsgOtherFormats = 1506; // "|<Other formats at request>|"
constexpr int kMsgTypeList = 1510;     // "GSI8 (*.gsi)|*.gsi|GSI16 (*.gsi)|..."

// The entry after the six formats: it names no format.
constexpr int kOtherFormatsEntry = 7;
// The decimals offered in the prompt for a text file; the instrument formats never ask.
constexpr int kProposedTextDecimals = 3;

// One entry per enumerator. `findStakeoutFormat` compares names exactly, so "GSI8" finds nothing
// while "gsi8" does.
constexpr StakeoutFormatName kFormatNames[] = {
    {StakeoutFormat::Gsi8, "gsi8", ".gsi"},       {StakeoutFormat::Gsi16, "gsi16", ".gsi"},
    {StakeoutFormat::Sdr, "sdr", ".sdr"},         {StakeoutFormat::Rec500, "rec500", ".dat"},
    {StakeoutFormat::Geodimeter, "geodimeter", ".are"}, {StakeoutFormat::Text, "text", ".txt"},
};

// GSI8 and GSI16 share one writer and differ only by its flag. Only the text writer takes
// `decimals`; the others ignore it.
bool writeFormat(std::span<const CCoo> points, const std::filesystem::path& path, StakeoutFormat format, int decimals,
                 const PointIds& ids)
{
    switch (format) {
    case StakeoutFormat::Gsi8: return exportGsi(points, path, false, ids);
    case StakeoutFormat::Gsi16: return exportGsi(points, path, true, ids);
    case StakeoutFormat::Sdr: return exportSdr(points, path, ids);
    case StakeoutFormat::Rec500: return exportRec500(points, path, ids);
    case StakeoutFormat::Geodimeter: return exportGeodimeter(points, path, ids);
    case StakeoutFormat::Text: return exportText(points, path, decimals, ids);
    }
    // Reached only for a value outside the six enumerators, which then counts as a failed write.
    return false;
}

} // namespace

std::span<const StakeoutFormatName> stakeoutFormatNames() { return kFormatNames; }

const StakeoutFormatName* findStakeoutFormat(std::string_view name)
{
    for (const StakeoutFormatName& entry : kFormatNames)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::optional<SettingOutTarget> chooseSettingOutFile()
{
    FileDialogRequest request;
    request.title = msgText(kMsgTitle);
    request.filter = msgText(kMsgTypeList) + msgText(kMsgOtherFormats);
    // Proposes entry 2, the GSI16 line of the type list.
    request.selectedType = static_cast<int>(StakeoutFormat::Gsi16);
    for (;;) {
        const std::optional<FileChoice> choice = host().chooseSaveFile(request);
        if (!choice)
            return std::nullopt;
        // Types 1 to 6 map straight onto the enumerators. Entry 7, the other-formats line, and any
        // other value reopen the dialog, so the loop ends only on a format entry or a cancel.
        if (choice->type >= static_cast<int>(StakeoutFormat::Gsi8) && choice->type < kOtherFormatsEntry)
            return SettingOutTarget{choice->path, static_cast<StakeoutFormat>(choice->type)};
    }
}

std::optional<int> settingOutDecimals(StakeoutFormat format)
{
    // A zero inside the optional is a real answer, so the caller goes on to export. Only the text
    // prompt can come back empty.
    if (format != StakeoutFormat::Text)
        return 0;
    return host().chooseDecimals(kProposedTextDecimals);
}

bool exportSettingOut(std::span<const CCoo> points, const std::filesystem::path& path, StakeoutFormat format,
                      int decimals, const PointIds& ids)
{
    BusyPointer busy;
    // Disabled rows are dropped here, so the writers and their fit checks see only the enabled
    // points.
    std::vector<CCoo> enabled;
    enabled.reserve(points.size());
    std::copy_if(points.begin(), points.end(), std::back_inserter(enabled), [](const CCoo& p) { return p.enabled; });
    const bool written = writeFormat(enabled, path, format, decimals, ids);
    // The busy pointer ends before the result message is shown, not after the user closes it.
    busy.end();
    if (written)
        information(path.string() + "\r\n" + msgText(kMsgSuccess));
    else
        warning(path.string() + "\r\n" + msgText(kMsgFailure));
    return written;
}

} // namespace meridan
