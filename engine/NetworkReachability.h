#pragma once
// How the device reaches the internet, as the platform reports it. A setting: the player (or a
// test) sets it; desktop defaults to a local-area network. Main thread only.
#include <cstdint>

namespace VornEngine {

enum class NetworkReachability : uint8_t {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Network {
public:
    static NetworkReachability internetReachability() { return reachability_; }
    static void SetInternetReachability(NetworkReachability r) { reachability_ = r; }

private:
    static inline NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace VornEngine
