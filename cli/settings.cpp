// meridan-cli settings: show the per-user settings store, or change one key of it with the
// checks of the settings dialog.

#include "cli/command.h"
#include "cli/settingnames.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"

#include <iostream>

namespace meridan::cli {
namespace {

// The five on/off keys, which accept only "1" or "0".
bool isFlagKey(const std::string& key)
{
    for (const char* flag : {"backup", "alfanumeriektc", "shapefiles", "movefiles", "decimillimeters"})
        if (key == flag)
            return true;
    return false;
}

// The value to store, or nothing after the message the dialog would show.
std::optional<std::string> checkedValue(const SettingKey& key, const std::string& value)
{
    // The project folder is stored as validProjectDirectory returns it, not as typed; a refused
    // folder shows message 455.
    if (key.key == "projdir") {
        const auto directory = validProjectDirectory(value);
        if (!directory) {
            warning(msgText(455));
            return std::nullopt;
        }
        return directory->string();
    }
    if (const int n = marginNumberOfKey(key.key)) {
        // The store holds margin 10 as a fraction; the dialog's check is on the percentage.
        const std::string typed = n == kPercentMargin && isReal(value) ? marginDisplayText(n, realValue(value).value_or(0)) : value;
        // A value that is not a number reaches this check as typed.
        if (!isValidMarginText(n, typed)) {
            warning(msgText(891));
            return std::nullopt;
        }
        // What is stored comes from the number read, not from the typed text.
        return marginStoreText(realValue(value).value_or(0));
    }
    // Checked as the dialog checks it, and stored without surrounding spaces.
    if (key.key == "lijnvergroting") {
        if (!isValidLineEnlargementText(value)) {
            warning(msgText(892));
            return std::nullopt;
        }
        return trimText(value);
    }
    if (isFlagKey(key.key)) {
        if (value != "1" && value != "0") {
            warning(msgText(2202));
            return std::nullopt;
        }
        return value;
    }
    // A format number must be an unsigned integer that integerValue can read; it is stored
    // rewritten, so "007" becomes "7".
    if (key.key == "tachyvoorkeur" || key.key == "GPSvoorkeur") {
        if (!isUnsignedInteger(value) || !integerValue(value)) {
            warning(msgText(2203));
            return std::nullopt;
        }
        return std::to_string(*integerValue(value));
    }
    // Any other key is stored as typed, unchecked.
    return value;
}

// Declared ahead because the registration names it.
int runSettings(const std::vector<std::string>& args);

const CommandRegistration registration{Command{
    "settings", "[list | set NAME VALUE | set SECTION KEY VALUE]",
    "show the settings store and every key's value; list shows each key's English name, stored key, value and "
    "meaning; set changes one key, named in English (line-enlargement, margin-3, backup, ...) or by its section "
    "and stored key (standaard lijnvergroting); margin 10 as a fraction",
    {},
    {"meridan-cli settings list"},
    runSettings}};

// For each key it prints the English name, value, section and stored key on one line, then the
// meaning indented when there is one.
void printSettingList()
{
    std::cout << "Settings file: " << settingsFilePath().string() << "\n";
    for (const auto& key : settingKeys()) {
        std::cout << settingName(key) << " = " << effectiveSetting(key) << "   [" << key.section << "] " << key.key
                  << "\n";
        const std::string meaning = settingMeaning(key);
        if (!meaning.empty())
            std::cout << "    " << meaning << "\n";
    }
}

int runSettings(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("settings");
    // Without arguments the store is printed in INI form, with a section header each time the
    // section differs from the key before.
    if (args.empty()) {
        std::cout << "Settings file: " << settingsFilePath().string() << "\n";
        std::string section;
        for (const auto& key : settingKeys()) {
            if (key.section != section) {
                section = key.section;
                std::cout << "[" << section << "]\n";
            }
            std::cout << key.key << "=" << effectiveSetting(key) << "\n";
        }
        return kExitOk;
    }
    // "list" with more arguments falls through to the set check and is refused as the unknown
    // argument "list".
    if (args.front() == "list" && args.size() == 1) {
        printSettingList();
        return kExitOk;
    }
    if (args.front() != "set")
        return usageError(self, "unknown argument \"" + args.front() + "\"");
    if (args.size() != 3 && args.size() != 4)
        return usageError(self, "set needs a name and a value, or a section, a key and a value");
    // Three arguments name the key in English, four give its section and stored key; either way
    // the value is the last argument.
    const SettingKey* key = args.size() == 3 ? findSettingByName(args[1]) : findSettingKey(args[1], args[2]);
    if (!key)
        return usageError(self, args.size() == 3 ? "no setting named \"" + args[1] + "\"; see meridan-cli settings list"
                                                 : "no key \"" + args[2] + "\" in section \"" + args[1] + "\"");
    const auto value = checkedValue(*key, args.back());
    if (!value)
        return kExitFailure;
    if (!saveSetting(key->section, key->key, *value))
        return kExitFailure;
    // Echoes the value as stored, after checkedValue's rewriting.
    std::cout << "[" << key->section << "] " << key->key << "=" << *value << "\n";
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
