#include "reduction/eccentricstations.h"

#include "core/catalogue.h"
#include "core/host.h"

namespace meridan {
namespace {

constexpr int kMsgEccentricNotComputed = 3105;
constexpr int kMsgChainedNotComputed = 3106;

} // namespace

bool computeEccentricStations(const ControlNetworkJob&, const TraverseEntry&, std::span<const TraverseObservation>,
                              std::vector<CChp>&, std::string&)
{
    warning(msgText(kMsgEccentricNotComputed), msgText(98));
    return false;
}

bool computeChainedNetwork(const ControlNetworkJob&, const TraverseEntry&)
{
    warning(msgText(kMsgChainedNotComputed), msgText(98));
    return false;
}

} // namespace meridan
