#pragma once

#include <bit>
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

// Folds a value into a running hash (for digests that live only while the program runs).
constexpr std::uint64_t HashMix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}
constexpr std::uint64_t HashMix(std::uint64_t h, float v) {
    return HashMix(h, std::uint64_t{std::bit_cast<std::uint32_t>(v)});
}

}  // namespace eng
