#pragma once

#include <cstdint>

namespace eng {

// Small, fast and the same on every platform (xoshiro128**), so a seed replays exactly.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x5EEDu) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t Next();
    // [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // [min, max]
    float Range(float min, float max);
    // [0, 1]
    float Value();

private:
    std::uint32_t s_[4];
};

// The shared generator game code uses.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int min, int maxExclusive) { return Get().Range(min, maxExclusive); }
    static float Range(float min, float max) { return Get().Range(min, max); }
    static float value() { return Get().Value(); }
    static Rng& Get();
};

}  // namespace eng
