/*
 * Reads and writes the six adjustment sigmas in the settings store, going through the key table in
 * the header. A stored value is used only when it passes the same check the dialog applies;
 * otherwise the struct default stays.
 */
#include "core/adjustmentsettings.h"

#include "core/formats.h"
#include "core/settings.h"

namespace meridan {

bool isValidAdjustmentSigma(int index, std::string_view typed)
{
    constexpr double kLargest = 1000;
    const std::optional<double> value = parseDouble(trimView(typed));
    if (!value || *value > kLargest)
        return false;
    // Index must be between 0 and 5. Negative values always fail: "0" passes for ppm and centring
    // but fails for direction, and "1000" passes while "1000.1" fails.
    return kAdjustmentSigmaKeys[static_cast<std::size_t>(index)].zeroAllowed ? *value >= 0 : *value > 0;
}

AdjustmentSigmas loadAdjustmentSigmas()
{
    AdjustmentSigmas sigmas;
    for (int i = 0; i < kAdjustmentSigmaCount; ++i) {
        const AdjustmentSigmaKey& k = kAdjustmentSigmaKeys[static_cast<std::size_t>(i)];
        const std::string stored = getSetting(kSectionOptions, k.key);
        // A stored text that fails the check leaves the field at its default instead of being
        // parsed.
        if (isValidAdjustmentSigma(i, stored))
            sigmas.*k.field = *parseDouble(trimView(stored));
    }
    return sigmas;
}

bool saveAdjustmentSigmas(const AdjustmentSigmas& sigmas)
{
    // Stops at the first key that cannot be written; keys written before it stay in the store.
    for (const AdjustmentSigmaKey& k : kAdjustmentSigmaKeys)
        if (!saveSetting(kSectionOptions, k.key, marginStoreText(sigmas.*k.field)))
            return false;
    return true;
}

} // namespace meridan
