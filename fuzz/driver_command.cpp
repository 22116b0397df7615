// The test driver's line parser: any line gives a command or an error text, never both or
// neither, and what it gives keeps the promises the driver relies on.
#include "FuzzSupport.h"
#include "app/DriverCommand.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    if (line.find('\n') != std::string::npos) return 0;  // the driver reads one line at a time
    const auto parsed = DriverCommand::Parse(line);
    if (const std::string* error = std::get_if<std::string>(&parsed)) {
        FUZZ_CHECK(!error->empty());
        return 0;
    }
    using Verb = DriverCommand::Verb;
    const DriverCommand& c = std::get<DriverCommand>(parsed);
    auto isWord = [](const std::string& w) { return !w.empty() && w.find_first_of(" \t") == std::string::npos; };
    FUZZ_CHECK(isWord(c.word) && line.find(c.word) != std::string::npos);
    switch (c.verb) {
        case Verb::Step:
            FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds <= DriverCommand::kMaxStepSeconds);
            break;
        case Verb::Down:
        case Verb::Move:
        case Verb::Up:
        case Verb::Tap: FUZZ_CHECK(std::isfinite(c.x) && std::isfinite(c.y)); break;
        case Verb::TapObject:
        case Verb::Click:
        case Verb::Find:
        case Verb::Key:
        case Verb::Screenshot: FUZZ_CHECK(isWord(c.path)); break;
        case Verb::DragObject: FUZZ_CHECK(isWord(c.path) && isWord(c.target)); break;
        case Verb::SetPref: {
            FUZZ_CHECK(isWord(c.path) && !c.value.empty());
            // The value is the rest of the line after the key, from its first character on.
            FUZZ_CHECK(line.ends_with(c.value) && c.value.front() != ' ' && c.value.front() != '\t');
            const std::string before = line.substr(0, line.size() - c.value.size());
            FUZZ_CHECK(before.substr(0, before.find_last_not_of(" \t") + 1).ends_with(c.path));
            // A whole number is stored as one, and only when an int holds it.
            if (c.number) FUZZ_CHECK(std::stoll(c.value) == *c.number);
            break;
        }
        case Verb::Autoplay:
        case Verb::Battle: FUZZ_CHECK(c.count >= 1 && c.count <= DriverCommand::kMaxRuns); break;
        case Verb::Log: FUZZ_CHECK(c.count >= 0); break;
        case Verb::Prefs:
        case Verb::Ads:
        case Verb::AutoplayEvent:
        case Verb::Events:
        case Verb::Quit: break;
    }
    return 0;
}
