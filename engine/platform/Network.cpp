/*
 * Judges whether the device is connected from the system's own list of interfaces, without sending
 * anything. IsReachable returns the forced answer if there is one; otherwise it fetches the list,
 * lets AnyUsableInterface decide and frees the list. Nothing is cached, so each call sees the
 * present state.
 */
#include "engine/platform/Network.h"

#include "engine/core/Log.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

std::optional<bool>& Override() {
    static std::optional<bool> value;
    return value;
}

bool UsableAddress(const sockaddr* a) {
    // getifaddrs gives a null address for an interface that has none.
    if (!a) return false;
    if (a->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(a);
        const std::uint32_t ip = ntohl(in->sin_addr.s_addr);
        if (ip == 0) return false;
        if ((ip >> 24) == 127) return false;                   // loopback
        if ((ip >> 16) == ((169u << 8) | 254u)) return false;  // 169.254/16, link-local
        return true;
    }
    if (a->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a);
        const in6_addr& ip = in6->sin6_addr;
        if (IN6_IS_ADDR_UNSPECIFIED(&ip) || IN6_IS_ADDR_LOOPBACK(&ip) || IN6_IS_ADDR_LINKLOCAL(&ip)) return false;
        return true;
    }
    // Other families, such as the link-layer entries Linux lists, do not count as an address.
    return false;
}

}  // namespace

bool Network::AnyUsableInterface(const ifaddrs* list) {
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        if (UsableAddress(i->ifa_addr)) return true;
    }
    return false;
}

bool Network::IsReachable() {
    // Tests whether an answer is set, not its value, so a forced false is returned too.
    if (Override()) return *Override();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::Warning("Network: cannot list the interfaces ({}); taking the device as offline", std::strerror(errno));
        return false;
    }
    const bool usable = AnyUsableInterface(list);
    freeifaddrs(list);
    return usable;
}

void Network::SetReachableOverride(std::optional<bool> reachable) { Override() = reachable; }

}  // namespace eng
