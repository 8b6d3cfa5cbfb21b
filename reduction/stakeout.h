#pragma once
// Stake-out export: the points of a coordinate document written as a file that a total
// station or data collector loads for setting out. The writers live beside the readers of
// their formats in import/, so that one layout serves reading and writing:
//
//   entry  format                 writer                      file
//   1      GSI8                   exportGsi (import/gsi.h)    one block per point
//   2      GSI16 (proposed)       exportGsi
//   3      SDR33                  exportSdr (import/sdr.h)    header and 08 records
//   4      Rec500                 exportRec500 (zeiss.h)      coordinate lines
//   5      Geodimeter area file   exportGeodimeter            labels 5, 37, 38, 39
//   6      text                   exportText (import/text.h)  number,x,y,z
//
// Usage, as the editor's command runs it on the enabled rows of the open document:
//   if (auto target = chooseSettingOutFile())
//       if (auto decimals = settingOutDecimals(target->format))
//           exportSettingOut(points, target->path, target->format, *decimals);
//
// No writer shortens a value: a point whose number or coordinate does not fit the file's
// field stops the export before anything is written. An unknown height is left out in
// every format.

#include "core/pointids.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace meridan {

class CCoo;

// The entries of the save dialog's type list (message 1510), in their order.
enum class StakeoutFormat { Gsi8 = 1, Gsi16, Sdr, Rec500, Geodimeter, Text };

struct StakeoutFormatName {
    StakeoutFormat format;
    std::string_view name;      // as meridan-cli's --format takes it
    std::string_view extension; // of a file named after its input
};
// gsi8, gsi16, sdr, rec500, geodimeter, text.
std::span<const StakeoutFormatName> stakeoutFormatNames();
const StakeoutFormatName* findStakeoutFormat(std::string_view name);

struct SettingOutTarget {
    std::filesystem::path path;
    StakeoutFormat format = StakeoutFormat::Gsi16;
};

// The save dialog: title message 679, the type list of message 1510 and the entry of
// message 1506, GSI16 proposed. That last entry, "<Other formats at request>", shows the
// dialog again. Nothing when the user cancelled.
std::optional<SettingOutTarget> chooseSettingOutFile();

// The number of decimals of the file: a text file asks it (Host::chooseDecimals, 3
// proposed), the instrument formats have their own (0 given back). Nothing when the user
// cancelled.
std::optional<int> settingOutDecimals(StakeoutFormat format);

// Writes the enabled points at `path` in `format` (`decimals`, 1 to 4: the text file's).
// Then shows the path and message 680 "Export setting out data successful:", or after a
// failure (a value that does not fit, a file that cannot be written, with their own
// messages first) the path and message 681 "Error at export setting out data:".
// A point that an import numbered goes out under the instrument's own id when `ids` (the
// document's point-id table, pointIdsBeside) names it and the file's field holds it.
bool exportSettingOut(std::span<const CCoo> points, const std::filesystem::path& path, StakeoutFormat format,
                      int decimals, const PointIds& ids = {});

} // namespace meridan
