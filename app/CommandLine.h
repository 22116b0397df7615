#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the player or a script asked for on the command line.
struct CommandLine {
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<double> fixedDt;
    long frames = -1;  // -1: run until quit
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::optional<std::string> lang;
    std::optional<std::string> scene;  // start here (name or build index) instead of the first scene
    int windowWidth = 540;
    int windowHeight = 960;
    // --window was given: that size, centred, instead of where the window was last time.
    bool windowGiven = false;
    std::optional<std::string> replay;
    std::optional<std::string> record;
    std::optional<std::string> screenshot;
    std::optional<std::string> remoteConfig;  // read by the kit's remote-values service
    std::optional<std::string> adsConfig;     // read by the kit's ad network
    std::optional<std::string> collector;     // where stored analytics events are uploaded
    bool dumpPrefs = false;
    bool dumpEvents = false;
    bool driver = false;
    // Plays this many levels as a player would, prints the driver's answer and quits.
    std::optional<int> autoplay;
    std::optional<int> battle;
    // Writes a CSV of every frame's phases and state here (also WT_FRAME_PROFILE).
    std::optional<std::string> frameProfile;
    bool help = false;
    bool version = false;

    // Parses argv; on a bad argument fills `error` and returns nothing.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    // "wardrobe-tales <version>"
    static std::string Version();
};
