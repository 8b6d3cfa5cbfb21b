#pragma once
// The entities of a drawing as tests look at them: type, layer and the group values, read
// from the ENTITIES section of a written DXF.

#include "core/records.h"
#include "tests/support/dxfcheck.h"
#include "tests/support/fixtures.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace meridan::testing {

struct Entity {
    std::string type;
    std::vector<DxfPair> groups;

    // The first value of group `code`, empty when the entity has none.
    std::string get(const std::string& code) const
    {
        for (const DxfPair& pair : groups)
            if (pair.code == code)
                return pair.value;
        return {};
    }
    double number(const std::string& code) const { return std::strtod(get(code).c_str(), nullptr); }
    std::string layer() const { return get("8"); }
};

inline std::vector<Entity> drawingEntities(const std::filesystem::path& path)
{
    const std::vector<std::string> lines = dxfEntityLines(readBytes(path));
    std::vector<Entity> entities;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        std::string code = lines[i];
        code.erase(0, code.find_first_not_of(' '));
        if (code == "0")
            entities.push_back({lines[i + 1], {}});
        else if (!entities.empty())
            entities.back().groups.push_back({code, lines[i + 1]});
    }
    return entities;
}

// The layers declared in the LAYER table.
inline std::vector<std::string> declaredLayers(const std::filesystem::path& path)
{
    const std::vector<DxfPair> pairs = dxfPairs(readBytes(path));
    std::vector<std::string> layers;
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
        if (pairs[i].code == "0" && pairs[i].value == "LAYER")
            for (std::size_t j = i + 1; j < pairs.size() && pairs[j].code != "0"; ++j)
                if (pairs[j].code == "2") {
                    layers.push_back(pairs[j].value);
                    break;
                }
    return layers;
}

// The colour number of each layer the LAYER table declares.
inline std::map<std::string, std::string> declaredLayerColours(const std::filesystem::path& path)
{
    const std::vector<DxfPair> pairs = dxfPairs(readBytes(path));
    std::map<std::string, std::string> colours;
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
        if (pairs[i].code != "0" || pairs[i].value != "LAYER")
            continue;
        std::string name, colour;
        for (std::size_t j = i + 1; j < pairs.size() && pairs[j].code != "0"; ++j) {
            if (pairs[j].code == "2")
                name = pairs[j].value;
            else if (pairs[j].code == "62")
                colour = pairs[j].value;
        }
        colours[name] = colour;
    }
    return colours;
}

inline CCpt drawn(int puntnr, const std::string& tc, double x, double y, double z = 0.0, const std::string& lc = "0")
{
    CCpt point;
    point.puntnr = puntnr;
    point.tc = tc;
    point.lc = lc;
    point.rc = 55;
    point.verwijsnr = "0";
    point.x = x;
    point.y = y;
    point.z = z;
    return point;
}

} // namespace meridan::testing
