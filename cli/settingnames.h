#pragma once
// Clear English names for the keys of the settings store, so that a user of the command
// line need not know the stored (Dutch) keys: "line-enlargement" for "standaard lijnvergroting".

#include "core/settings.h"

#include <string>

namespace meridan::cli {

// The margin number 1 ... 13 of a store key "1marge" ... "13marge", or 0 for another key.
int marginNumberOfKey(const std::string& key);
// The English name of a key ("margin-3" for "3marge"); the stored key when it has none.
std::string settingName(const SettingKey& key);
// What the key means, with its unit.
std::string settingMeaning(const SettingKey& key);
// The key of an English name (case as typed is ignored), or null.
const SettingKey* findSettingByName(const std::string& name);

} // namespace meridan::cli
