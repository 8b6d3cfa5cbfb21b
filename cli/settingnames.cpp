/*
 * Gives the keys of the settings store English names and meanings, and finds a key by such a name.
 * Margin keys "Nmarge" and the recent-file keys "fileN" get numbered names. Other keys are looked
 * up in kNamedKeys, and an unlisted key is named by its stored key. findSettingByName compares the
 * name of each key case-insensitively, so a user can type any name the list command prints.
 */
#include "cli/settingnames.h"

#include "core/catalogue.h"
#include "core/formats.h"

#include <algorithm>
#include <cctype>

namespace meridan::cli {
namespace {

// key is the stored key, name the English name, and meaning the text shown by settings list.
struct NamedKey {
    const char* key;
    const char* name;
    const char* meaning;
};

constexpr NamedKey kNamedKeys[] = {
    {"projdir", "project-folder", "the project folder: file dialogs start there"},
    {"blockinstellingenfile", "block-settings-file", "the block settings file (.bli) of the drawings"},
    {"boomnamenfile", "tree-names-file", "the tree-name file (.bmn)"},
    {"tachyvoorkeur", "total-station-format", "the total-station import format chosen last (its number in the list)"},
    {"GPSvoorkeur", "gps-format", "the GPS import format chosen last (its number in the list)"},
    {"backup", "backup", "1: keep a backup of a file before it is written over"},
    {"alfanumeriektc", "letters-in-codes", "1: allow the letters A-Z in line identifiers of object codes"},
    {"shapefiles", "shape-files", "1: copy the shape files beside every exported DXF drawing"},
    {"movefiles", "network-files", "1: write the MOVE3 network adjustment files with the control computation"},
    {"decimillimeters", "decimillimetres", "1: distances and measures with one more decimal"},
    {"conversielijst", "conversion-list", "the layer-code conversion list file"},
    {"projectomschrijving", "project-description", "default project description of a new job"},
    {"ordernummer", "job-number", "default job number of a new job"},
    {"namen", "names", "default names of staff holder and operator of a new job"},
    {"instrument", "instrument", "default instrument of a new job"},
    {"lijnvergroting", "line-enlargement", "default line enlargement of a new job, mm/km"},
    {"adjdirection", "sigma-direction", "network adjustment: a-priori standard deviation of a direction, mgon"},
    {"adjdistance", "sigma-distance", "network adjustment: a-priori standard deviation of a distance, constant part, mm"},
    {"adjdistanceppm", "sigma-distance-ppm",
     "network adjustment: a-priori standard deviation of a distance, part proportional to its length, ppm"},
    {"adjzenith", "sigma-zenith", "network adjustment: a-priori standard deviation of a zenith angle, mgon"},
    {"adjcentring", "sigma-centring", "network adjustment: centring of instrument and target, each, mm"},
    {"adjlevelling", "sigma-levelling",
     "network adjustment: a-priori standard deviation of a levelled height difference, mm per square root of km"},
};

std::string lower(std::string text)
{
    // Each char goes through unsigned char, since tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The recent-file number of a key "file1" ... "file4" of the recent section, or 0.
int recentNumber(const SettingKey& key)
{
    // Only keys of the recent section count; a "file2" key elsewhere gives 0.
    if (key.section != kSectionRecent)
        return 0;
    for (int n = 1; n <= kRecentFileCount; ++n)
        if (key.key == "file" + std::to_string(n))
            return n;
    return 0;
}

} // namespace

// "3marge" gives 3; "0marge" or a number above kMarginCount gives 0. Only the key is compared,
// whatever its section.
int marginNumberOfKey(const std::string& key)
{
    for (int n = 1; n <= kMarginCount; ++n)
        if (key == std::to_string(n) + "marge")
            return n;
    return 0;
}

std::string settingName(const SettingKey& key)
{
    // Margins come first, then recent files, then the table; the first table match wins.
    if (const int n = marginNumberOfKey(key.key))
        return "margin-" + std::to_string(n);
    if (const int n = recentNumber(key))
        return "recent-file-" + std::to_string(n);
    for (const NamedKey& named : kNamedKeys)
        if (key.key == named.key)
            return named.name;
    // A key with no English name keeps its stored key, which findSettingByName then matches too.
    return key.key;
}

std::string settingMeaning(const SettingKey& key)
{
    if (const int n = marginNumberOfKey(key.key)) {
        // Margin n has its label at index n - 1, so margin 1 uses kMarginLabels[0].
        const int index = n - 1;
        return "tolerance: " + trimText(msgText(kMarginLabels[static_cast<std::size_t>(index)])) +
               (n == kPercentMargin ? " (stored as a fraction; the settings dialog shows percent)" : ", m");
    }
    if (const int n = recentNumber(key))
        return "recently opened file " + std::to_string(n);
    for (const NamedKey& named : kNamedKeys)
        if (key.key == named.key)
            return named.meaning;
    return {};
}

const SettingKey* findSettingByName(const std::string& name)
{
    // Both sides are lowered, so "Margin-3" finds the key "3marge".
    const std::string wanted = lower(name);
    for (const SettingKey& key : settingKeys())
        if (lower(settingName(key)) == wanted)
            return &key;
    return nullptr;
}

} // namespace meridan::cli
