#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

// 64-bit FNV-1a: a stable hash for cache keys (the same on every run and build).
constexpr std::uint64_t Fnv1a(std::string_view s, std::uint64_t h = 0xcbf29ce484222325ull) {
    for (const char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace eng
