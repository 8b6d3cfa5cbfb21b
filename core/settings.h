#pragma once
// The per-user settings store and the process-wide settings read from it.
//
// One store per user, shared by the editor and meridan-cli: the file
// $XDG_CONFIG_HOME/Meridan_demo/settings.ini (default ~/.config/Meridan_demo/settings.ini)
// with the sections "Options", "standaard" and "Recent". Values are texts; flags are "1"
// (on) and "0" (any other text reads as off); margins are decimal texts with a point.
// Every save reads the file again and rewrites it through a temporary file, so keys that
// another process wrote in between survive and the file is never half-written.

#include "core/blocklist.h"
#include "core/treenames.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

inline constexpr const char* kSectionOptions = "Options";
inline constexpr const char* kSectionDefaults = "standaard";
inline constexpr const char* kSectionRecent = "Recent";
// Stored in place of the block settings or tree-name file: the file in the program folder.
inline constexpr const char* kDefaultFileMarker = "<>default<>";
inline constexpr const char* kDefaultBlockFileName = "Meridan.bli";

inline constexpr int kMarginCount = 13;
inline constexpr int kRecentFileCount = 4;
// Margin 10 (chord ratio) is typed and shown in percent and held as a fraction.
inline constexpr int kPercentMargin = 10;

// Defaults of margins 1 ... 13 when their keys are missing (metres; margin 10 a fraction).
inline constexpr std::array<double, kMarginCount> kMarginDefaults{0.1, 0.2, 0.1, 0.2, 0.1, 0.2, 0.05,
                                                                 0.5, 10, 0.25, 0.05, 0.5, 10};
// The values of the dialog's reset button, as shown (margin 10 in percent).
inline constexpr std::array<double, kMarginCount> kMarginResetValues{0.1, 0.2, 0.5, 0.3, 0.1, 0.5, 0.05,
                                                                    0.5, 10, 0.25, 10, 0.5, 10};
// Catalogue numbers of the margin labels, margin 1 first.
inline constexpr std::array<int, kMarginCount> kMarginLabels{165, 154, 164, 163, 162, 161, 160,
                                                             159, 158, 157, 106, 213, 1861};

// The default project data of section "standaard".
struct ProjectDefaults {
    std::string projectomschrijving; // description
    std::string ordernummer;         // job number
    std::string namen;               // staff holder and operator
    std::string instrument;
    std::string lijnvergroting = "0"; // line enlargement, mm/km, a whole number as text
};

// The process-wide settings that the computations read.
struct Settings {
    std::filesystem::path projectDirectory; // also the working directory
    std::filesystem::path blockSettingsFile;
    std::filesystem::path treeNamesFile;
    std::string conversionList;  // layer-code conversion list file; empty for none
    int tachyvoorkeur = 0;       // last total-station import format (1-based type entry)
    int GPSvoorkeur = 0;         // last GPS import format
    bool backup = true;          // backups of opened files
    bool alfanumeriekTc = false; // letters allowed in object codes
    bool shapefiles = true;      // shape files beside exported drawings
    bool movefiles = true;       // network adjustment files with the control computation
    bool decimillimeters = false;
    std::array<double, kMarginCount> margins = kMarginDefaults;
    ProjectDefaults projectDefaults;

    BlockList blocks;
    // The block settings file was read completely: the code checks may rely on the list.
    bool blockSettingsValid = false;
    TreeNameList treeNames;
    // The tree-name file could be opened; the list is usable.
    bool treeNamesLoaded = false;
};

Settings& settings();

// Margin `number` (1 ... 13) as held: metres, margin 10 a fraction.
double margin(int number);

std::filesystem::path settingsFilePath();
// The per-user project folder (see userProjectFolder), created on first start.
std::filesystem::path defaultProjectDirectory();
std::filesystem::path defaultBlockSettingsFile();
std::filesystem::path defaultTreeNamesFile();

// One key of the store: the stored text, or `fallback` when the key is missing or the
// store cannot be read.
std::string getSetting(std::string_view section, std::string_view key, std::string_view fallback = {});
// Writes one key at once. False (after message 708) when the store cannot be written.
bool saveSetting(std::string_view section, std::string_view key, std::string_view value);

// The keys of the settings table, in table order, with their defaults in store form.
struct SettingKey {
    std::string section;
    std::string key;
    std::string defaultValue;
};
const std::vector<SettingKey>& settingKeys();
const SettingKey* findSettingKey(std::string_view section, std::string_view key);
// The value the program uses for a key: the stored text or the default; for the block
// settings and tree-name file the resolved path.
std::string effectiveSetting(const SettingKey& key);

// Start-up and whenever the settings dialog is created: every key into the process-wide
// values, the decimal settings derived, the block settings and tree-name files read.
// Each step stands alone: a failure leaves its values at their defaults.
void loadSettings();
// Every key written, the decimal settings derived again, the block settings and
// tree-name files written; logs "Settings saved.". False when the store could not be
// written (the files are still attempted).
bool saveSettings();

// Reads settings().blockSettingsFile into settings().blocks and sets blockSettingsValid.
// On failure (missing or short file) the list is left empty and invalid and message 934
// is logged and shown.
bool readBlockSettings();
bool writeBlockSettings();
// Reads settings().treeNamesFile into settings().treeNames (names emptied first).
bool readTreeNames();
bool writeTreeNames();

// The decimal settings and the object-code rule follow the flags.
void applyDerivedSettings();

// Margin texts: as stored (shortest decimal text with a point) and as the dialog shows
// and takes them (margin 10 in percent).
std::string marginStoreText(double value);
double marginFromStoreText(std::string_view text); // an unreadable text reads as 0
std::string marginDisplayText(int number, double held);

// The checks of the settings dialog, shared with the command line.
bool isValidMarginText(int number, std::string_view typed);      // as typed (margin 10 in percent)
bool isValidLineEnlargementText(std::string_view typed);
// The project directory as typed, without a trailing separator, when it names an existing folder.
std::optional<std::filesystem::path> validProjectDirectory(std::string_view typed);

// What the settings dialog edits, as its fields hold it.
struct SettingsForm {
    std::string projectDirectory;
    bool backup = true;
    bool shapefiles = true;
    bool movefiles = true;
    bool alfanumeriekTc = false;
    bool decimillimeters = false;
    std::array<std::string, kMarginCount> margins; // margin 10 in percent
    std::string conversionList;
    ProjectDefaults projectDefaults;
    BlockList blocks;
    TreeNameList treeNames;
};

SettingsForm settingsForm();        // the current settings as the dialog shows them
std::array<std::string, kMarginCount> marginResetTexts();
// The first field of the form that OK refuses, with the message it gets (455, 891, 892).
struct SettingsFormRefusal {
    enum class Field { ProjectDirectory, Margin, LineEnlargement } field;
    int margin = 0; // 1..13 for Field::Margin
    int message = 0;
};
std::optional<SettingsFormRefusal> checkSettingsForm(const SettingsForm& form);

// OK of the settings dialog: the checks (warnings 455, 891, 892; nothing changes on a
// refusal), then the form becomes the settings and everything is saved.
bool acceptSettingsForm(const SettingsForm& form);
// Makes `directory` the project directory and the working directory.
void setProjectDirectory(const std::filesystem::path& directory);

// The four most recently opened files of section "Recent" (empty texts for unused entries).
std::array<std::string, kRecentFileCount> loadRecentFiles();
bool saveRecentFiles(const std::array<std::string, kRecentFileCount>& files);

} // namespace meridan
