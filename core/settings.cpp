/*
 * Keeps the program's settings in one lazily built Settings object and mirrors it to an INI store
 * in the per-user folder. Every load or save reads the whole store again, changes only its own
 * keys and writes it back, so sections written elsewhere survive. loadSettings resolves the block
 * and tree-name list files before reading them. saveSettings first moves those lists out of the
 * read-only program folder, so the store names the folder where they are written. The settings
 * form is checked field by field before acceptSettingsForm copies it into the settings, converting
 * the percent margin from the percent shown to the fraction held.
 */
#include "core/settings.h"

#include "core/adjustmentsettings.h"
#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/settingstexts.h"
#include "core/textcodec.h"
#include "core/textfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

namespace meridan {
namespace {

// The text of a list file (Windows-1252 on disk, UTF-8 here); nothing (silently) when it
// does not exist, nothing after the file layer's own message when it cannot be read.
std::optional<std::string> readListFile(const std::filesystem::path& path)
{
    // A missing file gives nullopt without any message, unlike a file that exists but cannot be
    // opened.
    if (!fileExists(path))
        return std::nullopt;
    auto in = openForInput(path);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in->rdbuf();
    // The file's bytes are converted from Windows-1252 so the rest of the program handles UTF-8
    // text.
    return fromWindows1252(content.str());
}

bool writeListFile(const std::filesystem::path& path, const std::string& text)
{
    auto file = TextFileWriter::open(path);
    // Short-circuits: the text is written only when the file opened, and committed only when
    // writing succeeded, so true means all three steps worked.
    return file && file->writeText(text) && file->commit();
}

std::string pathText(const std::filesystem::path& path) { return path.string(); }

std::filesystem::path fromText(std::string_view text) { return std::filesystem::path(std::string(text)); }

// Only the exact text "1" is on; "true", " 1" or an empty value count as off.
bool flagValue(const std::string& text) { return text == "1"; }
const char* flagText(bool on) { return on ? "1" : "0"; }

int wholeValue(std::string_view text)
{
    int value = 0;
    // The whole text must be a number: "12a", "" or a value beyond int range give 0, not a partial
    // value.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() ? value : 0;
}

std::string marginKey(int number) { return std::to_string(number) + "marge"; }

// Reads the store once per load or save; a store that cannot be read is empty.
IniFile readStore()
{
    IniFile store;
    // The reset discards anything a failed read may have left, so callers start from an empty
    // store.
    if (!store.read(settingsFilePath()))
        store = IniFile{};
    return store;
}

std::string storedOr(const IniFile& store, std::string_view section, std::string_view key, std::string_view fallback)
{
    const auto value = store.value(section, key);
    return value ? *value : std::string(fallback);
}

std::filesystem::path resolveListFile(const std::string& stored, const std::filesystem::path& fallback)
{
    // Both the marker and an empty value mean the default file in the program folder, so a store
    // without this key behaves like a fresh install.
    return stored == kDefaultFileMarker || stored.empty() ? fallback : fromText(stored);
}

std::string storeFormOfListFile(const std::filesystem::path& path, const std::filesystem::path& fallback)
{
    // Reverses resolveListFile: the default path is stored as the marker, not as a path, so the
    // store keeps pointing at the default even if the program folder moves.
    return path == fallback ? std::string(kDefaultFileMarker) : pathText(path);
}

// The program folder is read-only once installed: a list file of the program folder is
// saved as a copy of the same name in the per-user folder, which then becomes current.
std::filesystem::path writableListFile(const std::filesystem::path& path)
{
    std::error_code ec;
    // Both paths are made canonical before comparing, so a relative or differently spelt path into
    // the program folder is still recognised.
    const auto folder = std::filesystem::weakly_canonical(programFolder(), ec);
    const auto parent = std::filesystem::weakly_canonical(path, ec).parent_path();
    // When the paths cannot be compared, or the file lies in another folder, it is written where
    // it is.
    if (ec || parent != folder)
        return path;
    return userConfigFolder() / path.filename();
}

double numberOrZero(std::string_view text) { return realValue(text).value_or(0.0); }

} // namespace

Settings& settings()
{
    // Built on first use, so the default paths depend on the folders known at that moment; the
    // other fields keep the defaults of Settings.
    static Settings values = [] {
        Settings s;
        s.projectDirectory = defaultProjectDirectory();
        s.blockSettingsFile = defaultBlockSettingsFile();
        s.treeNamesFile = defaultTreeNamesFile();
        return s;
    }();
    return values;
}

double margin(int number)
{
    // Margins are numbered from 1; a number outside 1..kMarginCount gives 0 instead of reading
    // outside the array.
    if (number < 1 || number > kMarginCount)
        return 0.0;
    return settings().margins[static_cast<std::size_t>(number - 1)];
}

std::filesystem::path settingsFilePath() { return userConfigFolder() / "settings.ini"; }
std::filesystem::path defaultProjectDirectory() { return userProjectFolder(); }
std::filesystem::path defaultBlockSettingsFile() { return programFolder() / kDefaultBlockFileName; }
std::filesystem::path defaultTreeNamesFile() { return programFolder() / catalogueTextOr(1189, "treenames.bmn"); }

std::string getSetting(std::string_view section, std::string_view key, std::string_view fallback)
{
    // Reads the store file again on every call; a missing key or unreadable store gives the
    // fallback.
    return storedOr(readStore(), section, key, fallback);
}

bool saveSetting(std::string_view section, std::string_view key, std::string_view value)
{
    // Read-modify-write: the other keys of the store are kept, and a failed read loses nothing
    // worse than an empty store would.
    IniFile store = readStore();
    store.setValue(section, key, value);
    return store.write(settingsFilePath());
}

const std::vector<SettingKey>& settingKeys()
{
    static const std::vector<SettingKey> keys = [] {
        // The table lists every key with its default in store form: general options, then the
        // margins, the adjustment sigmas, the project defaults and the recent files.
        std::vector<SettingKey> k{
            {kSectionOptions, "projdir", pathText(defaultProjectDirectory())},
            {kSectionOptions, "blockinstellingenfile", kDefaultFileMarker},
            {kSectionOptions, "boomnamenfile", kDefaultFileMarker},
            {kSectionOptions, "tachyvoorkeur", "0"},
            {kSectionOptions, "GPSvoorkeur", "0"},
            {kSectionOptions, "backup", "1"},
            {kSectionOptions, "alfanumeriektc", "0"},
            {kSectionOptions, "shapefiles", "1"},
            {kSectionOptions, "movefiles", "1"},
            {kSectionOptions, "decimillimeters", "0"},
            {kSectionOptions, "conversielijst", ""},
        };
        for (int n = 1; n <= kMarginCount; ++n)
            k.push_back({kSectionOptions, marginKey(n), marginStoreText(kMarginDefaults[static_cast<std::size_t>(n - 1)])});
        const AdjustmentSigmas sigmaDefaults;
        for (const AdjustmentSigmaKey& sigma : kAdjustmentSigmaKeys)
            k.push_back({kSectionOptions, sigma.key, marginStoreText(sigmaDefaults.*sigma.field)});
        for (const char* key : {"projectomschrijving", "ordernummer", "namen", "instrument"})
            k.push_back({kSectionDefaults, key, ""});
        k.push_back({kSectionDefaults, "lijnvergroting", "0"});
        for (int n = 1; n <= kRecentFileCount; ++n)
            k.push_back({kSectionRecent, "file" + std::to_string(n), ""});
        return k;
    }();
    return keys;
}

const SettingKey* findSettingKey(std::string_view section, std::string_view key)
{
    // Compares ASCII letters without case, so "GPSVoorkeur" finds "GPSvoorkeur"; other bytes must
    // match exactly.
    const auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    // A linear search over the table; nullptr when no entry matches.
    for (const auto& k : settingKeys())
        if (lower(k.section) == lower(section) && lower(k.key) == lower(key))
            return &k;
    return nullptr;
}

std::string effectiveSetting(const SettingKey& key)
{
    const std::string value = getSetting(key.section, key.key, key.defaultValue);
    // The two list-file keys are returned as the path actually used, never as the marker.
    if (key.key == "blockinstellingenfile")
        return pathText(resolveListFile(value, defaultBlockSettingsFile()));
    if (key.key == "boomnamenfile")
        return pathText(resolveListFile(value, defaultTreeNamesFile()));
    return value;
}

void loadSettings()
{
    Settings& s = settings();
    const IniFile store = readStore();

    // The path is resolved before readBlockSettings, which reads whatever file s.blockSettingsFile
    // names.
    s.blockSettingsFile = resolveListFile(storedOr(store, kSectionOptions, "blockinstellingenfile", kDefaultFileMarker),
                                          defaultBlockSettingsFile());
    logLine(msgText(920) + pathText(s.blockSettingsFile));
    readBlockSettings();

    s.treeNamesFile =
        resolveListFile(storedOr(store, kSectionOptions, "boomnamenfile", kDefaultFileMarker), defaultTreeNamesFile());
    logLine(msgText(2200) + pathText(s.treeNamesFile));
    readTreeNames();

    s.tachyvoorkeur = wholeValue(storedOr(store, kSectionOptions, "tachyvoorkeur", "0"));
    s.GPSvoorkeur = wholeValue(storedOr(store, kSectionOptions, "GPSvoorkeur", "0"));
    s.projectDirectory = fromText(storedOr(store, kSectionOptions, "projdir", pathText(defaultProjectDirectory())));
    logLine(msgText(917) + pathText(s.projectDirectory));
    s.backup = flagValue(storedOr(store, kSectionOptions, "backup", "1"));
    s.alfanumeriekTc = flagValue(storedOr(store, kSectionOptions, "alfanumeriektc", "0"));
    s.shapefiles = flagValue(storedOr(store, kSectionOptions, "shapefiles", "1"));
    s.movefiles = flagValue(storedOr(store, kSectionOptions, "movefiles", "1"));
    s.decimillimeters = flagValue(storedOr(store, kSectionOptions, "decimillimeters", "0"));
    // Runs after decimillimeters and alfanumeriekTc are read, so the derived state follows the
    // stored flags.
    applyDerivedSettings();
    s.conversionList = storedOr(store, kSectionOptions, "conversielijst", "");
    logLine(msgText(906));

    for (int n = 1; n <= kMarginCount; ++n) {
        const auto stored = store.value(kSectionOptions, marginKey(n));
        s.margins[static_cast<std::size_t>(n - 1)] =
            stored ? marginFromStoreText(*stored) : kMarginDefaults[static_cast<std::size_t>(n - 1)];
    }
    logLine(msgText(904));

    s.projectDefaults.projectomschrijving = storedOr(store, kSectionDefaults, "projectomschrijving", "");
    s.projectDefaults.ordernummer = storedOr(store, kSectionDefaults, "ordernummer", "");
    s.projectDefaults.namen = storedOr(store, kSectionDefaults, "namen", "");
    s.projectDefaults.instrument = storedOr(store, kSectionDefaults, "instrument", "");
    s.projectDefaults.lijnvergroting = storedOr(store, kSectionDefaults, "lijnvergroting", "0");
    logLine(msgText(905));
}

bool saveSettings()
{
    Settings& s = settings();
    // Where the lists are written decides what the store names.
    if (s.blockSettingsValid)
        s.blockSettingsFile = writableListFile(s.blockSettingsFile);
    if (s.treeNamesLoaded)
        s.treeNamesFile = writableListFile(s.treeNamesFile);

    IniFile store = readStore();
    store.setValue(kSectionOptions, "projdir", pathText(s.projectDirectory));
    store.setValue(kSectionOptions, "blockinstellingenfile", storeFormOfListFile(s.blockSettingsFile, defaultBlockSettingsFile()));
    store.setValue(kSectionOptions, "boomnamenfile", storeFormOfListFile(s.treeNamesFile, defaultTreeNamesFile()));
    store.setValue(kSectionOptions, "tachyvoorkeur", std::to_string(s.tachyvoorkeur));
    store.setValue(kSectionOptions, "GPSvoorkeur", std::to_string(s.GPSvoorkeur));
    store.setValue(kSectionOptions, "backup", flagText(s.backup));
    store.setValue(kSectionOptions, "alfanumeriektc", flagText(s.alfanumeriekTc));
    store.setValue(kSectionOptions, "shapefiles", flagText(s.shapefiles));
    store.setValue(kSectionOptions, "movefiles", flagText(s.movefiles));
    store.setValue(kSectionOptions, "decimillimeters", flagText(s.decimillimeters));
    store.setValue(kSectionOptions, "conversielijst", s.conversionList);
    for (int n = 1; n <= kMarginCount; ++n)
        store.setValue(kSectionOptions, marginKey(n), marginStoreText(s.margins[static_cast<std::size_t>(n - 1)]));
    store.setValue(kSectionDefaults, "projectomschrijving", s.projectDefaults.projectomschrijving);
    store.setValue(kSectionDefaults, "ordernummer", s.projectDefaults.ordernummer);
    store.setValue(kSectionDefaults, "namen", s.projectDefaults.namen);
    store.setValue(kSectionDefaults, "instrument", s.projectDefaults.instrument);
    store.setValue(kSectionDefaults, "lijnvergroting", s.projectDefaults.lijnvergroting);
    // The store is written before the lists, and the result returned is that of the store only.
    const bool stored = store.write(settingsFilePath());

    // Form changes to decimillimeters or alfanumeriekTc take effect here.
    applyDerivedSettings();
    // A list that could not be read is not written: that would replace the user's file by
    // an empty list.
    if (s.blockSettingsValid)
        writeBlockSettings();
    if (s.treeNamesLoaded)
        writeTreeNames();
    logLine(msgText(915));
    return stored;
}

bool readBlockSettings()
{
    Settings& s = settings();
    // Cleared first so that any failure below leaves the list marked invalid, which keeps
    // saveSettings from overwriting the file.
    s.blockSettingsValid = false;
    const auto text = readListFile(s.blockSettingsFile);
    // A missing, unreadable or unparsable file all lead to the same empty list and warning.
    const auto list = text ? BlockList::parse(*text) : std::nullopt;
    if (!list) {
        s.blocks = BlockList{};
        logLine(msgText(934));
        warning(msgText(934));
        return false;
    }
    s.blocks = *list;
    s.blockSettingsValid = true;
    logLine(msgText(933));
    return true;
}

bool writeBlockSettings()
{
    const Settings& s = settings();
    if (!writeListFile(s.blockSettingsFile, s.blocks.fileText())) {
        warning(msgText(931));
        logLine(msgText(932) + pathText(s.blockSettingsFile));
        return false;
    }
    logLine(msgText(930) + pathText(s.blockSettingsFile));
    return true;
}

bool readTreeNames()
{
    Settings& s = settings();
    s.treeNames.clear();
    s.treeNamesLoaded = false;
    const auto text = readListFile(s.treeNamesFile);
    if (!text) {
        logLine(msgText(944));
        warning(msgText(945));
        return false;
    }
    // Parsing gives a list for any text it reads, so only a file that cannot be read leaves the
    // names unloaded.
    s.treeNames = TreeNameList::parse(*text);
    s.treeNamesLoaded = true;
    logLine(msgText(946));
    return true;
}

bool writeTreeNames()
{
    const Settings& s = settings();
    if (!writeListFile(s.treeNamesFile, s.treeNames.fileText())) {
        warning(msgText(947));
        logLine(msgText(947));
        return false;
    }
    logLine(msgText(948));
    return true;
}

void applyDerivedSettings()
{
    setDecimillimetre(settings().decimillimeters);
    setAlphanumericObjectCodes(settings().alfanumeriekTc);
}

std::string marginStoreText(double value)
{
    char buffer[64];
    // Shortest text that reads back as the same double, e.g. 0.0025 gives "0.0025"; 64 bytes hold
    // any double.
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

double marginFromStoreText(std::string_view text)
{
    // Text that does not parse gives 0.
    return parseDouble(text).value_or(0.0);
}

std::string marginDisplayText(int number, double held)
{
    // The percent margin is held as a fraction and shown in percent: 0.0025 is shown as 0.25.
    const double shown = number == kPercentMargin ? held * 100.0 : held;
    // Twelve significant digits hide the binary rest of the percent conversion (0.0025 * 100).
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::general, 12);
    if (ec != std::errc())
        return "0";
    // The twelve-digit text is read back and written in shortest form, so 0.25 appears without
    // trailing zeros or the binary rest.
    return marginStoreText(parseDouble(std::string_view(buffer, static_cast<std::size_t>(ptr - buffer))).value_or(0.0));
}

bool isValidMarginText(int number, std::string_view typed)
{
    if (!isReal(typed))
        return false;
    // isReal has already accepted the text, so this gives its value rather than the 0 fallback.
    const double value = numberOrZero(typed);
    if (value < 0)
        return false;
    if (number == kPercentMargin)
        return value > 0 && value < 100;
    return true;
}

bool isValidLineEnlargementText(std::string_view typed)
{
    if (!isReal(typed))
        return false;
    const double value = numberOrZero(typed);
    // Only whole values pass: "3" and "-2" are accepted, "2.5" refused.
    return std::floor(value) == value;
}

std::optional<std::filesystem::path> validProjectDirectory(std::string_view typed)
{
    std::string text(typed);
    // Trailing separators are dropped but one character is always kept, so "C:\data\" becomes
    // "C:\data" and "/" stays "/".
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\'))
        text.pop_back();
    std::error_code ec;
    // The error_code overload reports a path that cannot be checked as not a directory instead of
    // throwing.
    if (text.empty() || !std::filesystem::is_directory(fromText(text), ec))
        return std::nullopt;
    return fromText(text);
}

SettingsForm settingsForm()
{
    const Settings& s = settings();
    SettingsForm form;
    form.projectDirectory = pathText(s.projectDirectory);
    form.backup = s.backup;
    form.shapefiles = s.shapefiles;
    form.movefiles = s.movefiles;
    form.alfanumeriekTc = s.alfanumeriekTc;
    form.decimillimeters = s.decimillimeters;
    for (int n = 1; n <= kMarginCount; ++n)
        form.margins[static_cast<std::size_t>(n - 1)] = marginDisplayText(n, margin(n));
    form.conversionList = s.conversionList;
    form.projectDefaults = s.projectDefaults;
    form.blocks = s.blocks;
    form.treeNames = s.treeNames;
    return form;
}

std::array<std::string, kMarginCount> marginResetTexts()
{
    std::array<std::string, kMarginCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = marginStoreText(kMarginResetValues[i]);
    return texts;
}

void setProjectDirectory(const std::filesystem::path& directory)
{
    settings().projectDirectory = directory;
    std::error_code ec;
    // Also makes the folder the process's working directory; a failure there leaves the setting
    // changed and the working directory as it was.
    std::filesystem::current_path(directory, ec);
}

std::optional<SettingsFormRefusal> checkSettingsForm(const SettingsForm& form)
{
    using Field = SettingsFormRefusal::Field;
    // The first refused field is reported, in this order: project directory, margins 1 to
    // kMarginCount, line enlargement; the number is its message.
    if (!validProjectDirectory(form.projectDirectory))
        return SettingsFormRefusal{Field::ProjectDirectory, 0, 455};
    for (int n = 1; n <= kMarginCount; ++n)
        if (!isValidMarginText(n, form.margins[static_cast<std::size_t>(n - 1)]))
            return SettingsFormRefusal{Field::Margin, n, 891};
    if (!isValidLineEnlargementText(form.projectDefaults.lijnvergroting))
        return SettingsFormRefusal{Field::LineEnlargement, 0, 892};
    return std::nullopt;
}

bool acceptSettingsForm(const SettingsForm& form)
{
    if (const auto refusal = checkSettingsForm(form)) {
        warning(msgText(refusal->message));
        return false;
    }
    // checkSettingsForm has accepted this text, so the result holds a directory.
    const auto directory = validProjectDirectory(form.projectDirectory);

    Settings& s = settings();
    // The working directory is only changed when the folder actually differs.
    if (*directory != s.projectDirectory)
        setProjectDirectory(*directory);
    s.backup = form.backup;
    s.shapefiles = form.shapefiles;
    s.movefiles = form.movefiles;
    s.alfanumeriekTc = form.alfanumeriekTc;
    for (int n = 1; n <= kMarginCount; ++n) {
        const double typed = numberOrZero(form.margins[static_cast<std::size_t>(n - 1)]);
        // Dividing keeps 0.25 % as the same double as the text "0.0025".
        s.margins[static_cast<std::size_t>(n - 1)] = n == kPercentMargin ? typed / 100.0 : typed;
    }
    s.conversionList = form.conversionList;
    s.projectDefaults = form.projectDefaults;
    s.blocks = form.blocks;
    s.treeNames = form.treeNames;
    s.decimillimeters = form.decimillimeters;
    // Writes the store and both lists; true is returned once the form is accepted, whatever
    // saveSettings reports.
    saveSettings();
    return true;
}

std::array<std::string, kRecentFileCount> loadRecentFiles()
{
    const IniFile store = readStore();
    std::array<std::string, kRecentFileCount> files;
    for (int n = 1; n <= kRecentFileCount; ++n)
        files[static_cast<std::size_t>(n - 1)] = storedOr(store, kSectionRecent, "file" + std::to_string(n), "");
    return files;
}

bool saveRecentFiles(const std::array<std::string, kRecentFileCount>& files)
{
    IniFile store = readStore();
    for (int n = 1; n <= kRecentFileCount; ++n)
        store.setValue(kSectionRecent, "file" + std::to_string(n), files[static_cast<std::size_t>(n - 1)]);
    // Only the recent-files section is changed; the other keys are written back as read.
    return store.write(settingsFilePath());
}

} // namespace meridan
