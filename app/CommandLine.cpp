/*
 * Builds a CommandLine from the argument list in one left-to-right pass, then tests the finished
 * set for options that exclude each other. Parsing stops at the first bad argument with a message
 * in `error` and returns nothing, so the caller holds either a complete set of options or none. A
 * repeated option with a value overwrites the earlier one, and the conflict tests wait until after
 * the loop so that the order of arguments does not matter. The usage and version texts are only
 * returned here, never printed.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace {

// Each limit serves both the range check and the error text in Parse, so a changed value stays in
// step with its message.
constexpr int kMaxAutoplayLevels = 1000;
constexpr int kMaxBattles = 1000;

// Accepts the string only if all of it is a number in T's range. std::from_chars stops at the
// first character it cannot use, so "12x" yields 12 with `p` on the x and fails the end test.
// Empty text, leading spaces and a plus sign fail as well, and so does a minus sign when T is
// unsigned.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// std::stod throws both on text without a number and on a value out of range, hence the catch. It
// also accepts "nan" and "inf", so the caller's range test has to deal with those.
bool ParseDouble(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value whatever it looks like, and moves `i` onto it so
        // the loop does not read it again as an option. With {"--frames", "10"} `i` goes from 0 to
        // 1 and the loop goes on at 2. `a` stays bound to the option itself, so later messages
        // still name it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--dump-prefs") {
            c.dumpPrefs = true;
        } else if (a == "--dump-events") {
            c.dumpEvents = true;
        } else if (a == "--driver") {
            c.driver = true;
        } else if (a == "--lang" || a == "--replay" || a == "--record" || a == "--screenshot" ||
                   a == "--remote-config" || a == "--ads-config" || a == "--scene" || a == "--collector" ||
                   a == "--frame-profile") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            // The members are all optional strings, so the chain yields a reference to one of them
            // and the assignment below lands in `c`. The last arm stands for --ads-config only
            // because the other names were tested first: a name added to the condition above needs
            // its own arm, or its value would go there.
            auto& slot = a == "--scene"           ? c.scene
                         : a == "--lang"          ? c.lang
                         : a == "--replay"        ? c.replay
                         : a == "--record"        ? c.record
                         : a == "--screenshot"    ? c.screenshot
                         : a == "--remote-config" ? c.remoteConfig
                         : a == "--collector"     ? c.collector
                         : a == "--frame-profile" ? c.frameProfile
                                                  : c.adsConfig;
            slot = v;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            const auto x = v.find('x');
            int w = 0, h = 0;
            // Splits at the first x, so "540x960x2" leaves "960x2" as the height, which
            // ParseNumber refuses. The size limits come last because they read the two parsed
            // numbers.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--window takes WIDTHxHEIGHT, each 64 to 8192 (got '" + v + "')";
                return std::nullopt;
            }
            c.windowWidth = w;
            c.windowHeight = h;
            c.windowGiven = true;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            c.dataDir = v;
        } else if (a == "--content-dir") {
            if (!value(v)) return std::nullopt;
            c.contentDir = v;
        } else if (a == "--fixed-dt") {
            if (!value(v)) return std::nullopt;
            double dt = 0;
            // Written as !(dt > 0) so that NaN, for which every ordering comparison is false, is
            // refused too; dt > 1 catches infinity.
            if (!ParseDouble(v, dt) || !(dt > 0) || dt > 1) {
                error = "--fixed-dt takes seconds per frame, more than 0 and at most 1 (got '" + v + "')";
                return std::nullopt;
            }
            c.fixedDt = dt;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Parsed straight into the field, which is fine because `c` is dropped on failure.
            // Zero is accepted, but -1 is not: running until quit is asked for by leaving the
            // option out.
            if (!ParseNumber(v, c.frames) || c.frames < 0) {
                error = "--frames takes a count of frames (got '" + v + "')";
                return std::nullopt;
            }
        } else if (a == "--autoplay") {
            if (!value(v)) return std::nullopt;
            int levels = 0;
            if (!ParseNumber(v, levels) || levels < 1 || levels > kMaxAutoplayLevels) {
                error = "--autoplay takes a number of levels, 1 to " + std::to_string(kMaxAutoplayLevels) + " (got '" +
                        v + "')";
                return std::nullopt;
            }
            c.autoplay = levels;
        } else if (a == "--battle") {
            if (!value(v)) return std::nullopt;
            int battles = 0;
            if (!ParseNumber(v, battles) || battles < 1 || battles > kMaxBattles) {
                error =
                    "--battle takes a number of battles, 1 to " + std::to_string(kMaxBattles) + " (got '" + v + "')";
                return std::nullopt;
            }
            c.battle = battles;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, c.seed)) {
                error = "--seed takes a whole number (got '" + v + "')";
                return std::nullopt;
            }
            // Zero is a valid seed, so a separate flag has to tell a given 0 from the default.
            c.seedGiven = true;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // The optionals are tested for being set, not for their numbers; the range checks above keep
    // zero out of them anyway.
    if (c.battle && (c.driver || c.autoplay)) {
        error = "--battle cannot be used with --driver or --autoplay (the driver has its own battle command)";
        return std::nullopt;
    }
    if (c.autoplay && c.driver) {
        error = "--autoplay and --driver cannot be used together (the driver has its own autoplay command)";
        return std::nullopt;
    }
    // Compares the two names as typed, so that playback does not read the file being recorded.
    if (c.replay && c.record && *c.replay == *c.record) {
        error = "--record and --replay cannot name the same file";
        return std::nullopt;
    }
    return c;
}

// The default window size in this text repeats the initial values of windowWidth and windowHeight,
// so the two must change together.
std::string CommandLine::Usage() {
    return "usage: wardrobe-tales [options]\n"
           "  --headless          run without a window\n"
           "  --frames N          stop after N frames\n"
           "  --fixed-dt S        advance S seconds every frame (deterministic runs)\n"
           "  --seed N            seed the random generator\n"
           "  --data-dir DIR      keep preferences, pictures and logs in DIR\n"
           "  --content-dir DIR   read the game's content from DIR\n"
           "  --lang CODE         interface language (en, vi, ru, es) instead of the system's\n"
           "  --window WxH        window size in pixels (default 540x960; also the headless screen)\n"
           "  --record FILE       record every input event with its frame\n"
           "  --replay FILE       play a recorded session back\n"
           "  --screenshot FILE   write the last frame as PNG on exit\n"
           "  --remote-config URL where remote values are fetched from\n"
           "  --ads-config FILE   settings of the local ad network\n"
           "  --collector URL     upload stored analytics events there\n"
           "  --dump-prefs        print the preference store as JSON on exit\n"
           "  --dump-events       print the stored analytics events as JSON on exit\n"
           "  --driver            read test-driver commands on standard input\n"
           "  --autoplay N        play N levels as a player would from wherever the profile is, then quit\n"
           "  --battle N          play N battles as a player would, back to the stories after the last, then quit\n"
           "  --scene NAME|INDEX  start in this scene instead of the first one\n"
           "  --frame-profile F   write each frame's phase times, state and memory to the CSV file F\n"
           "                      (also WT_FRAME_PROFILE=F); headless frames are then drawn as in a window\n"
           "  --version           print the version and quit\n"
           "  --help              print this and quit\n";
}

std::string CommandLine::Version() { return std::string("wardrobe-tales ") + WT_VERSION; }
