#pragma once

#include <optional>

struct ifaddrs;

namespace eng {

// Whether the device is on a network: some interface other than loopback is up and running and
// has an IPv4 or IPv6 address that is not link-local. It says nothing about a particular server.
class Network {
public:
    static bool IsReachable();
    // Forces the answer (tests, and trying the game's offline paths); nullopt asks the system again.
    static void SetReachableOverride(std::optional<bool> reachable);

    // The rule applied to an interface list as getifaddrs returns it.
    static bool AnyUsableInterface(const ifaddrs* list);
};

}  // namespace eng
