// meridan-cli coords line-scale: the line enlargement (mm/km) of the Dutch national grid at an
// approximate position, or of a transverse Mercator grid at an easting.

#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "cli/jsonoutput.h"
#include "cli/optionvalues.h"
#include "core/formats.h"
#include "core/host.h"
#include "tools/linescale.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Declared ahead so that the registration below can name it as its handler.
int runLineScale(const std::vector<std::string>& args);

// A namespace-scope constant built before main runs; it bundles the name, usage, help, options,
// example and handler of the command.
const CoordsToolRegistration registration{Command{
    "line-scale", "(X_KM Y_KM | --easting E_KM [--false-easting KM] [--central-scale K]) [--json]",
    "prints the line enlargement in mm/km: of the Dutch national grid at x, y (km, each 0 to 1000; a decimal comma "
    "counts as a point), or of a transverse Mercator grid at the easting E (false easting 500 km and central scale "
    "0.9996 of UTM by default); store it with \"meridan-cli settings set line-enlargement VALUE\"",
    {{"--easting E_KM", "the easting in a transverse Mercator grid; default none: X_KM Y_KM in the Dutch grid"},
     {"--false-easting KM", "the false easting; default 500"},
     {"--central-scale K", "the scale on the central meridian; default 0.9996"},
     {"--json", "print one JSON object; default off"}},
    {"meridan-cli coords line-scale 155 463"},
    runLineScale}};

// Shared by both modes. It prints the whole-number mm/km value, either bare or as a JSON object
// with one key, and always returns success.
int print(int enlargement, bool asJson)
{
    if (asJson) {
        JsonWriter json;
        json.beginObject();
        json.key("lineEnlargement");
        json.integer(enlargement);
        json.endObject();
        std::cout << json.text() << "\n";
    } else {
        std::cout << enlargement << "\n";
    }
    return kExitOk;
}

int runLineScale(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("line-scale");
    OptionValues options(args);
    const auto easting = options.value("--easting");
    const auto falseEasting = options.value("--false-easting");
    const auto centralScale = options.value("--central-scale");
    const bool asJson = options.flag("--json");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    // The arguments the option reader did not consume; in the Dutch-grid mode these are X_KM and
    // Y_KM.
    const std::vector<std::string>& position = options.rest();
    // Any leftover argument that begins with "--" was not a known option. Negative numbers such as
    // "-5" pass, because only a double dash is caught.
    for (const std::string& arg : position)
        if (arg.starts_with("--"))
            return coordsUsageError(self, unknownOption(arg));

    if (easting) {
        if (!position.empty())
            return coordsUsageError(self, "--easting takes no X_KM Y_KM");
        const auto e = parseDouble(*easting);
        // The defaults are given as text, so they pass through the same parse as values the user
        // types.
        const auto fe = parseDouble(falseEasting.value_or("500"));
        const auto k0 = parseDouble(centralScale.value_or("0.9996"));
        // The central scale must be above 0, so 0 or -1 is rejected. The easting and false easting
        // may take any number.
        if (!e || !fe || !k0 || *k0 <= 0)
            return coordsUsageError(self, "--easting, --false-easting and --central-scale take numbers (the scale above 0)");
        return print(tools::transverseMercatorLineEnlargement(*e, *fe, *k0), asJson);
    }
    // The transverse Mercator parameters are allowed only together with --easting.
    if (falseEasting || centralScale)
        return coordsUsageError(self, "--false-easting and --central-scale go with --easting");
    if (position.size() != 2)
        return coordsUsageError(self, "X_KM and Y_KM are needed");
    // The two position texts go to the tool unparsed; the tool does its own reading and range
    // check.
    const auto enlargement = tools::lineEnlargementFromPosition(position[0], position[1]);
    // The refusal text is shown as a warning, and the command exits with failure.
    if (!enlargement) {
        warning(enlargement.refusal().text());
        return kExitFailure;
    }
    return print(*enlargement, asJson);
}

} // namespace
} // namespace meridan::cli
