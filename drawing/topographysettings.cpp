/*
 * Checks the typed texts of the drawing and wire-model settings and turns texts that pass into the
 * numbers the construction pass and the DXF writers read. The refusal functions test the fields in
 * a fixed order and report only the first field that fails. The converters do not check anything:
 * a real that does not parse reads as 0 and a scale as 200, so callers run the refusal check
 * first. topographySettings supplies the values the drawing dialog starts from.
 */
#include "drawing/topographysettings.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"

namespace meridan {
namespace {

// A text that does not parse reads as 0, so the option builders below give 0 for a field the
// checks would refuse instead of failing.
double real(const std::string& text) { return realValue(text).value_or(0.0); }

} // namespace

bool isDrawingScale(std::string_view text)
{
    if (!isInteger(text))
        return false;
    const double scale = realValue(text).value_or(0.0);
    // The range is inclusive: "1" and "10000" pass, "0" and "10001" are refused.
    return scale >= 1 && scale <= 10000;
}

TopographySettings topographySettings()
{
    TopographySettings settings;
    settings.tangentShift = marginDisplayText(12, margin(12));
    // The margin text can start with the decimal point; ".5" becomes "0.5" so the field shows a
    // leading zero.
    if (settings.tangentShift.starts_with('.'))
        settings.tangentShift.insert(0, "0");
    return settings;
}

bool isHeightUnit(std::string_view text) { return text == "dm" || text == "cm" || text == "mm"; }

namespace {

constexpr int kMsgTangentShift = 6650;
constexpr int kMsgTangentPercent = 6651;
constexpr int kMsgScale = 6652;
constexpr int kMsgHeightUnit = 6653;

struct RefusedField {
    int message = 0; // what the field takes; 0 when every field passes
    std::string value;
};

// The order is tangent shift, tangent percent, scale, height unit. With several wrong fields, only
// the first in this order is named.
RefusedField firstRefusedField(const TopographySettings& s)
{
    if (!isReal(s.tangentShift))
        return {kMsgTangentShift, s.tangentShift};
    // The percentage must lie strictly between 0 and 100: "25" passes, "0" and "100" are refused.
    if (!isReal(s.tangentPercent) || real(s.tangentPercent) <= 0 || real(s.tangentPercent) >= 100)
        return {kMsgTangentPercent, s.tangentPercent};
    if (!isDrawingScale(s.scale))
        return {kMsgScale, s.scale};
    if (!isHeightUnit(s.heightUnit))
        return {kMsgHeightUnit, s.heightUnit};
    return {};
}

} // namespace

// Only pass or fail matters here: any refused field maps to the one number 1412, and the detail is
// left to the text function.
int topographySettingsRefusal(const TopographySettings& s) { return firstRefusedField(s).message == 0 ? 0 : 1412; }

std::string topographySettingsRefusalText(const TopographySettings& s)
{
    const RefusedField refused = firstRefusedField(s);
    if (refused.message == 0)
        return {};
    // The typed value is put in double quotes, so an empty field shows as two quotes after the
    // field's message.
    return msgText(1412) + "\r\n" + msgText(refused.message) + "\"" + refused.value + "\"";
}

int wireModelSettingsRefusal(const WireModelSettings& s)
{
    // Only the scale of the wire model is checked.
    if (!isDrawingScale(s.scale))
        return 283;
    return 0;
}

// The fallback 200 matches the default scale text and only applies to text that does not parse as
// an integer.
int scaleOf(const TopographySettings& settings) { return integerValue(settings.scale).value_or(200); }
int scaleOf(const WireModelSettings& settings) { return integerValue(settings.scale).value_or(200); }
double blockScale(const TopographySettings& settings) { return blockScaleOf(scaleOf(settings)); }
double blockScale(const WireModelSettings& settings) { return blockScaleOf(scaleOf(settings)); }

// Starts from the stored construction options and overrides only what the dialog holds. The
// wire-model version keeps the stored tangent limits and sets the arc style instead.
ConstructionOptions constructionOptions(const TopographySettings& settings)
{
    ConstructionOptions options = constructionOptionsFromSettings();
    options.maxTangentShift = real(settings.tangentShift);
    options.maxTangentPercent = real(settings.tangentPercent);
    options.square = settings.makeRectangular;
    return options;
}

ConstructionOptions constructionOptions(const WireModelSettings& settings)
{
    ConstructionOptions options = constructionOptionsFromSettings();
    options.square = settings.makeRectangular;
    options.arcsAsPolylines = settings.arcs == WireModelArcs::polyline;
    return options;
}

TopographyOptions topographyOptions(const TopographySettings& settings)
{
    // useConversionList is not copied: the conversion list stays null and the template folder
    // stays empty.
    TopographyOptions options;
    options.schaal = scaleOf(settings);
    options.heightUnit = settings.heightUnit;
    options.boomsoorten = settings.treeNames;
    options.puntnummers = settings.pointNumbers;
    options.hoogtecijfers3d = settings.heightTexts3d;
    return options;
}

WireModelOptions wireModelOptions(const WireModelSettings& settings)
{
    WireModelOptions options;
    options.schaal = scaleOf(settings);
    options.puntnummers = settings.pointNumbers;
    // Copied as is. No check limits it to 0, 2 or 3 here.
    options.heightDecimals = settings.heightDecimals;
    return options;
}

} // namespace meridan
