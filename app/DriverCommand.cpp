/*
 * Turns one line of text into a checked DriverCommand, or into the error text to answer with.
 * Parse splits the line into words, looks the first one up in the small verb tables, then tries
 * the commands that have argument rules of their own. The numeric helpers check the shape of a
 * word by hand before converting it, so the looser forms the standard conversions accept don't get
 * through. Where blanks inside a value matter, Tail goes back to the raw line instead of joining
 * words. Nothing is executed and no state is kept between calls.
 */
#include "app/DriverCommand.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace {

// Words are separated by spaces and tabs only, the same for the words and for the rest of a line.
constexpr const char* kBlanks = " \t";

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    for (std::size_t pos = line.find_first_not_of(kBlanks); pos != std::string::npos;
         pos = line.find_first_not_of(kBlanks, pos)) {
        const std::size_t end = line.find_first_of(kBlanks, pos);
        out.push_back(line.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        // After the last word `end` is npos, and the next search from npos finds nothing, which
        // ends the loop.
        pos = end;
    }
    return out;
}

// The rest of the line after the first n words, for values with spaces.
std::string Tail(const std::string& line, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // If no word is left, this gives npos and the next search passes it on, so the single
        // check below covers both cases.
        pos = line.find_first_not_of(kBlanks, pos);
        pos = line.find_first_of(kBlanks, pos);
        if (pos == std::string::npos) return {};
    }
    pos = line.find_first_not_of(kBlanks, pos);
    return pos == std::string::npos ? std::string{} : line.substr(pos);
}

std::size_t Digits(std::string_view s, std::size_t at) {
    std::size_t end = at;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    return end - at;
}

// [+-]digits, nothing more.
bool IsInteger(std::string_view s) {
    const std::size_t sign = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    const std::size_t n = Digits(s, sign);
    return n > 0 && sign + n == s.size();
}

// Plain decimal numbers only ([+-]digits[.digits][e[+-]digits]): no hex, no inf or nan, no
// trailing text.
bool IsDecimal(std::string_view s) {
    std::size_t at = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    std::size_t mantissa = Digits(s, at);
    at += mantissa;
    // Digits on either side of the point count towards the mantissa, so "5." and ".5" pass while
    // "." alone is refused.
    if (at < s.size() && s[at] == '.') {
        const std::size_t fraction = Digits(s, at + 1);
        mantissa += fraction;
        at += 1 + fraction;
    }
    if (mantissa == 0) return false;
    if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
        ++at;
        if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
        const std::size_t exponent = Digits(s, at);
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (exponent == 0) return false;
        at += exponent;
    }
    return at == s.size();
}

bool ToDouble(const std::string& s, double& out) {
    if (!IsDecimal(s)) return false;
    try {
        out = std::stod(s);
        return std::isfinite(out);
    } catch (...) {
        // std::stod throws when the value doesn't fit a double, as with "1e999"; that becomes an
        // ordinary refusal.
        return false;
    }
}

bool ToFloat(const std::string& s, float& out) {
    double d = 0;
    // The range is checked before narrowing, because converting a double beyond float's range is
    // undefined. "1e39" is a valid double but is refused here.
    if (!ToDouble(s, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool ToInt(const std::string& s, int& out) {
    if (!IsInteger(s)) return false;
    // std::from_chars accepts a leading minus but not a plus, so the plus is skipped. Reading s[0]
    // is fine because IsInteger has already refused an empty string.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    auto [p, ec] = std::from_chars(first, s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

struct Named {
    std::string_view word;
    DriverCommand::Verb verb;
};

constexpr Named kPlain[] = {
    {"prefs", DriverCommand::Verb::Prefs},
    {"ads", DriverCommand::Verb::Ads},
    {"events", DriverCommand::Verb::Events},
    {"quit", DriverCommand::Verb::Quit},
};

constexpr Named kPointer[] = {
    {"down", DriverCommand::Verb::Down},
    {"move", DriverCommand::Verb::Move},
    {"up", DriverCommand::Verb::Up},
    {"tap", DriverCommand::Verb::Tap},
};

constexpr Named kOnePath[] = {
    {"tap-object", DriverCommand::Verb::TapObject},
    {"click", DriverCommand::Verb::Click},
    {"find", DriverCommand::Verb::Find},
};

}  // namespace

std::variant<DriverCommand, std::string> DriverCommand::Parse(const std::string& line) {
    const std::vector<std::string> w = Words(line);
    if (w.empty()) return std::string("empty command");
    DriverCommand c;
    c.word = w[0];
    const std::string& cmd = c.word;
    // Counts the arguments without the command word: "tap 10 20" has three words and satisfies
    // need(2).
    auto need = [&](std::size_t n) { return w.size() == n + 1; };

    // These verbs match on the first word alone; further words on the line are ignored.
    for (const Named& n : kPlain) {
        if (cmd == n.word) {
            c.verb = n.verb;
            return c;
        }
    }
    for (const Named& n : kPointer) {
        if (cmd != n.word) continue;
        if (!need(2) || !ToFloat(w[1], c.x) || !ToFloat(w[2], c.y)) return "usage: " + cmd + " X Y";
        c.verb = n.verb;
        return c;
    }
    for (const Named& n : kOnePath) {
        if (cmd != n.word) continue;
        if (!need(1)) return "usage: " + cmd + " PATH";
        c.verb = n.verb;
        c.path = w[1];
        return c;
    }
    if (cmd == "step") {
        if (!need(1) || !ToDouble(w[1], c.seconds) || c.seconds < 0 || c.seconds > kMaxStepSeconds)
            return std::string("usage: step SECONDS");
        c.verb = Verb::Step;
        return c;
    }
    if (cmd == "drag-object") {
        if (!need(2)) return std::string("usage: drag-object FROM TO");
        c.verb = Verb::DragObject;
        c.path = w[1];
        c.target = w[2];
        return c;
    }
    if (cmd == "key") {
        if (!need(1)) return std::string("usage: key NAME (escape, space, return, a...)");
        c.verb = Verb::Key;
        c.path = w[1];
        return c;
    }
    if (cmd == "set-pref") {
        if (w.size() < 3) return std::string("usage: set-pref KEY VALUE");
        c.verb = Verb::SetPref;
        c.path = w[1];
        // Taken from the raw line, so runs of blanks inside the value are kept: "set-pref k a  b"
        // stores "a  b" with both spaces.
        c.value = Tail(line, 2);
        int i = 0;
        // "12" sets both value and number, while "3.5" or "1 2" stays text only. "2147483648" has
        // the shape of an integer but overflows a 32-bit int, so it is answered with an error
        // rather than kept as text.
        if (ToInt(c.value, i))
            c.number = i;
        else if (IsInteger(c.value))
            return "the value " + c.value + " is outside the stored number's range";
        return c;
    }
    // Must come before the general autoplay branch, where "event" would fail the number check and
    // get the usage text.
    if (cmd == "autoplay" && w.size() == 2 && w[1] == "event") {
        c.verb = Verb::AutoplayEvent;
        return c;
    }
    if (cmd == "autoplay") {
        if (!need(1) || !ToInt(w[1], c.count) || c.count < 1 || c.count > kMaxRuns)
            return std::string("usage: autoplay LEVELS (1 to 1000) | autoplay event");
        c.verb = Verb::Autoplay;
        return c;
    }
    if (cmd == "battle") {
        if (w.size() < 2 || !ToInt(w[1], c.count) || c.count < 1 || c.count > kMaxRuns)
            return std::string("usage: battle BATTLES [stay] [SCREENSHOT_FOLDER] (1 to 1000 battles)");
        c.verb = Verb::Battle;
        c.stay = w.size() > 2 && w[2] == "stay";
        // Number of leading words to drop before the folder. "battle 3 stay my shots" drops three
        // and "battle 3 my shots" drops two; both leave "my shots". Without a folder, target stays
        // empty.
        const std::size_t folder = c.stay ? 3 : 2;
        if (w.size() > folder) c.target = Tail(line, folder);
        return c;
    }
    if (cmd == "log") {
        if (!need(1) || !ToInt(w[1], c.count) || c.count < 0) return std::string("usage: log N");
        c.verb = Verb::Log;
        return c;
    }
    if (cmd == "screenshot") {
        if (!need(1)) return std::string("usage: screenshot FILE");
        c.verb = Verb::Screenshot;
        c.path = w[1];
        return c;
    }
    return "unknown command '" + cmd + "'";
}
