#pragma once
// The a-priori standard deviations of the least-squares network adjustment, kept in the
// settings store (section "Options") beside the other settings, with defaults for a modern
// total station. The editor's settings dialog edits them; meridan-cli adjust starts from
// them and its --sigma options override them for one run.

#include <array>
#include <string>
#include <string_view>

namespace meridan {

struct AdjustmentSigmas {
    double directionMgon = 0.3;        // horizontal direction
    double distanceMm = 1.0;           // distance, constant part
    double distancePpm = 1.5;          // distance, part proportional to its length
    double zenithMgon = 0.5;           // zenith angle
    double centringMm = 1.0;           // centring of instrument and of target, each
    double levellingMmPerSqrtKm = 1.0; // levelled height difference per square root of km
};

inline constexpr int kAdjustmentSigmaCount = 6;

// The six values in the order of the struct, as the store keys and the dialog list them.
struct AdjustmentSigmaKey {
    const char* key;                     // in section "Options"
    double AdjustmentSigmas::*field;
    bool zeroAllowed;                    // ppm and centring may be 0; the others weigh by them
};
inline constexpr std::array<AdjustmentSigmaKey, kAdjustmentSigmaCount> kAdjustmentSigmaKeys{{
    {"adjdirection", &AdjustmentSigmas::directionMgon, false},
    {"adjdistance", &AdjustmentSigmas::distanceMm, false},
    {"adjdistanceppm", &AdjustmentSigmas::distancePpm, true},
    {"adjzenith", &AdjustmentSigmas::zenithMgon, false},
    {"adjcentring", &AdjustmentSigmas::centringMm, true},
    {"adjlevelling", &AdjustmentSigmas::levellingMmPerSqrtKm, false},
}};

// A value typed for entry `index`: a number, above 0 (or 0 where allowed), at most 1000.
bool isValidAdjustmentSigma(int index, std::string_view typed);

// From the store; a missing or unusable key gives its default.
AdjustmentSigmas loadAdjustmentSigmas();
// Into the store. False after message 708 when it cannot be written.
bool saveAdjustmentSigmas(const AdjustmentSigmas& sigmas);

} // namespace meridan
