#include "drawing/layercolours.h"

#include "core/catalogue.h"
#include "drawing/dxftemplate.h"

#include <string>

namespace meridan {
namespace {

// DXF colour numbers.
constexpr int kRed = 1, kYellow = 2, kGreen = 3, kCyan = 4, kBlue = 5, kMagenta = 6, kWhite = 7, kGrey = 8,
              kLightGrey = 9, kDarkRed = 14, kOrange = 30, kLightOrange = 40, kLightGreen = 82, kDarkGreen = 94;

// Layers named by a catalogue message.
struct MessageLayer {
    int message;
    int colour;
};
constexpr MessageLayer kMessageLayers[] = {
    {389, kRed},         // control stations
    {406, kMagenta},     // staff symbols
    {401, kLightGreen},  // crowns (the trunks keep their own green)
    {172, kGrey},        // point numbers
    {417, kOrange},      // symbol 99 and reserved codes
    {1369, kCyan},       // heights of profile points
    {1372, kMagenta},    // profile symbols
    {453, kBlue},        // water
    {1351, kGreen},      // partial areas
    {439, kGrey}, {442, kGrey}, {431, kGrey}, {444, kGrey}, {450, kGrey}, {451, kGrey}, // paving bands
};

// Layers with a fixed name: those of the drawings and of the shipped block list.
struct NamedLayer {
    const char* name;
    int colour;
};
constexpr NamedLayer kNamedLayers[] = {
    {"DUM", kLightGrey}, {"HTXT", kCyan},     {"77", kGrey},          {"9", kRed},
    {"CONTROL", kRed},   {"POWER", kRed},     {"CABLES", kDarkRed},   {"LIGHTING", kLightOrange},
    {"GAS", kYellow},    {"WATER", kBlue},    {"SEWER", kDarkGreen},  {"TELECOM", kOrange},
    {"FENCE", kGrey},    {"BOUNDARY", kMagenta}, {"SIGNS", kCyan},    {"GREEN", kGreen},
    {"TERRAIN", kGrey},  {"HEIGHT", kCyan},     {"ELLIPSES", kGreen},
};

// The dimension layers of the profile drawing: message 1370 followed by a layer number.
constexpr int kDimensionLayer = 1370;
constexpr int kDimensionColour = kBlue;

bool isMessage(const std::string& upper, int message)
{
    for (int language : {kDutch, kEnglish, kGerman})
        if (upper == upperAscii(msgTextIn(message, language)))
            return true;
    return false;
}

bool isDimensionLayer(const std::string& upper)
{
    for (int language : {kDutch, kEnglish, kGerman}) {
        const std::string prefix = upperAscii(msgTextIn(kDimensionLayer, language));
        if (upper.size() > prefix.size() && upper.starts_with(prefix) &&
            upper.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
            return true;
    }
    return false;
}

} // namespace

int layerColour(std::string_view layer)
{
    const std::string upper = upperAscii(layer);
    for (const NamedLayer& named : kNamedLayers)
        if (upper == named.name)
            return named.colour;
    for (const MessageLayer& named : kMessageLayers)
        if (isMessage(upper, named.message))
            return named.colour;
    return isDimensionLayer(upper) ? kDimensionColour : kWhite;
}

} // namespace meridan
