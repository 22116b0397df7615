/*
 * Checks the services that touch the surrounding system: language choice, network reachability,
 * opening web addresses, vibration, and pause and focus changes. The tests supply the system's
 * side themselves, through environment variables, a hand-built interface list, a shell script as
 * opener and made-up SDL events. Apart from AppLifecycle, which belongs to an Engine made in its
 * test, the services are called statically and keep overrides and counters between tests. Tests
 * therefore clear what they set, or measure from a starting value.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/Network.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/Vibration.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/ScopedEnv.h"

#include <SDL2/SDL.h>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace eng;

namespace {

using wt_test::ScopedEnv;

}  // namespace

TEST(SystemInfoTest, LanguageComesFromTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The language is the part before the first "_", "-", "." or "@", in lower case, and it counts
    // when it is two or three letters. "fil_PH.UTF-8" gives "fil", while "x", "12" and "english"
    // do not qualify and give "en", as do "C" and "POSIX".
    const Case cases[] = {
        {"vi_VN.UTF-8", "vi"}, {"ru_RU.UTF-8", "ru"}, {"es_ES@euro", "es"},    {"en_GB", "en"},
        {"pt-BR", "pt"},       {"VI_VN", "vi"},       {"fil_PH.UTF-8", "fil"}, {"de", "de"},
        {"C", "en"},           {"C.UTF-8", "en"},     {"POSIX", "en"},         {"", "en"},
        {"x", "en"},           {"12_34", "en"},       {"english_US", "en"},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemInfo::LanguageFromLocale(c.locale), c.language) << c.locale;

    struct Vars {
        const char *all, *messages, *lang, *language;
    };
    // The first variable that is set and not empty decides, in the order LC_ALL, LC_MESSAGES,
    // LANG. In the second case the empty LC_ALL is passed over, so LC_MESSAGES gives "ru" ahead of
    // LANG.
    const Vars vars[] = {
        {nullptr, nullptr, "vi_VN.UTF-8", "vi"},
        {"", "ru_RU.UTF-8", "vi_VN.UTF-8", "ru"},
        {"es_ES.UTF-8", "ru_RU.UTF-8", "vi_VN.UTF-8", "es"},
        {"C", "ru_RU.UTF-8", "vi_VN.UTF-8", "en"},  // LC_ALL=C means C
        {nullptr, nullptr, nullptr, "en"},
    };
    for (const Vars& v : vars) {
        SCOPED_TRACE(v.language);
        EXPECT_EQ(SystemInfo::LanguageFromVariables(v.all, v.messages, v.lang), v.language);
        // The same values again through the real environment, to show that language() reads these
        // variables in the same order.
        ScopedEnv all("LC_ALL", v.all), messages("LC_MESSAGES", v.messages), lang("LANG", v.lang);
        EXPECT_EQ(SystemInfo::language(), v.language);
    }

    // Russian lies underneath, so an answer of "vi" or "en" can only come from the override, and
    // "ru" shows that it is gone.
    ScopedEnv lang("LANG", "ru_RU.UTF-8"), all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
    SystemInfo::SetLanguageOverride("vi_VN.UTF-8");
    EXPECT_EQ(SystemInfo::language(), "vi");
    {
        Log::Capture log;
        // A bad override is not dropped in favour of LANG: it gives "en" and a log line naming the
        // rejected text.
        SystemInfo::SetLanguageOverride("klingon!");
        EXPECT_EQ(SystemInfo::language(), "en");
        EXPECT_TRUE(log.ContainsPart("'klingon!' is not a language code"));
    }
    // Clears the override, which would otherwise last into later tests.
    SystemInfo::SetLanguageOverride("");
    EXPECT_EQ(SystemInfo::language(), "ru");
}

TEST(NetworkTest, OnlyARunningInterfaceWithARoutableAddressCounts) {
    // One entry of the system's list. An interface with several addresses appears once for each,
    // which is why some names repeat below.
    struct Interface {
        const char* name;
        unsigned flags;
        int family;  // AF_INET, AF_INET6, AF_PACKET, or 0 for no address
        const char* address;
    };
    struct Case {
        const char* name;
        std::vector<Interface> interfaces;
        bool reachable;
    };
    // Both flags are needed: IFF_UP says the interface is switched on, IFF_RUNNING that it has a
    // working link. Two cases drop one flag each.
    const unsigned up = IFF_UP | IFF_RUNNING;
    // One good entry is enough. In "global IPv6" the fe80:: entry does not count but the
    // 2001:db8:: entry of the same interface does, so the answer is true.
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"loopback only",
         {{"lo", up | IFF_LOOPBACK, AF_INET, "127.0.0.1"}, {"lo", up | IFF_LOOPBACK, AF_INET6, "::1"}},
         false},
        {"wired", {{"lo", up | IFF_LOOPBACK, AF_INET, "127.0.0.1"}, {"eth0", up, AF_INET, "192.0.2.7"}}, true},
        {"down", {{"eth0", IFF_RUNNING, AF_INET, "192.0.2.7"}}, false},
        {"up without a link", {{"eth0", IFF_UP, AF_INET, "192.0.2.7"}}, false},
        {"link-local IPv4", {{"eth0", up, AF_INET, "169.254.3.4"}}, false},
        {"link-local IPv6", {{"wlan0", up, AF_INET6, "fe80::1"}}, false},
        {"global IPv6", {{"wlan0", up, AF_INET6, "fe80::1"}, {"wlan0", up, AF_INET6, "2001:db8::5"}}, true},
        {"hardware entry only", {{"eth0", up, AF_PACKET, nullptr}}, false},
        {"no address", {{"eth0", up, 0, nullptr}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both vectors get their full size up front, because the entries hold pointers into them
        // and growth would move the elements.
        std::vector<sockaddr_storage> addresses(c.interfaces.size());
        std::vector<ifaddrs> list(c.interfaces.size());
        for (std::size_t i = 0; i < c.interfaces.size(); ++i) {
            const Interface& in = c.interfaces[i];
            std::memset(&addresses[i], 0, sizeof(sockaddr_storage));
            // sockaddr_storage is large enough and suitably aligned for either address family, so
            // it can be viewed as the IPv4 or IPv6 form.
            auto* sa = reinterpret_cast<sockaddr*>(&addresses[i]);
            sa->sa_family = static_cast<sa_family_t>(in.family);
            if (in.family == AF_INET) inet_pton(AF_INET, in.address, &reinterpret_cast<sockaddr_in*>(sa)->sin_addr);
            if (in.family == AF_INET6) inet_pton(AF_INET6, in.address, &reinterpret_cast<sockaddr_in6*>(sa)->sin6_addr);
            list[i] = {};
            list[i].ifa_name = const_cast<char*>(in.name);
            list[i].ifa_flags = in.flags;
            // getifaddrs gives a null address for an interface that has none, so the check must
            // cope with it.
            list[i].ifa_addr = in.family ? sa : nullptr;
            // The next element is not filled in yet, but its place is fixed, and the chain is not
            // walked until the loop is over.
            list[i].ifa_next = i + 1 < list.size() ? &list[i + 1] : nullptr;
        }
        // data() of an empty vector need not be null, so the empty list is passed as an explicit
        // nullptr.
        EXPECT_EQ(Network::AnyUsableInterface(list.empty() ? nullptr : list.data()), c.reachable);
    }

    // Testing both values makes the result independent of whether the machine running the tests is
    // connected.
    Network::SetReachableOverride(false);
    EXPECT_FALSE(Network::IsReachable());
    Network::SetReachableOverride(true);
    EXPECT_TRUE(Network::IsReachable());
    Network::SetReachableOverride(std::nullopt);
}

// Replaces the system's opener with a script that appends each call to calls.txt beside itself, so
// tests can compare exactly what an opener received. The address arrives after the fixed
// "--new-window" argument, hence argc=2 in the expected text.
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        script_ = dir_ / "opener.sh";
        // Notes where its standard streams lead before anything redirects them, then its arguments.
        ASSERT_TRUE(
            FileUtil::WriteFileAtomic(script_,
                                      "#!/bin/sh\n"
                                      "in=$(readlink /proc/$$/fd/0)\n"
                                      "out=$(readlink /proc/$$/fd/1)\n"
                                      "log=\"$(dirname \"$0\")/calls.txt\"\n"
                                      "{ echo \"call argc=$# stdin=$in stdout=$out\"\n"
                                      "  for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; } >> \"$log\"\n"));
        // The script is started as a program, so it needs the execute bit.
        std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
        UrlOpener::SetOpenerCommand({script_.string(), "--new-window"});
    }
    void TearDown() override {
        // Runs before dir_ is destroyed, so no script is still writing when its folder goes. The
        // command is reset because it is shared by all tests.
        UrlOpener::WaitForOpeners();
        UrlOpener::SetOpenerCommand({});
    }
    // No file means that no opener ran, which reads as an empty record.
    std::string Calls() const { return FileUtil::ReadFile(dir_ / "calls.txt").value_or(""); }

    test::TempDir dir_;
    std::filesystem::path script_;
};

TEST_F(UrlOpenerTest, TheAddressIsOneArgumentAndNoShellSeesIt) {
    const std::string pwned = (dir_ / "PWNED").string();
    // Quotes, a pipe, backticks and $( ) would each mean something to a shell, and a substitution
    // that ran would create the PWNED file. ${IFS} stands in for spaces, since an address with a
    // real space is refused.
    const std::string url = "https://shop.example/app?id=1&x=$(touch${IFS}" + pwned + ")';touch${IFS}" + pwned +
                            ";'|\"q\"`touch${IFS}" + pwned + "`#frag";
    // The count runs on across tests, so only the difference tells anything.
    const int before = UrlOpener::openCount();
    ASSERT_TRUE(UrlOpener::Open(url));
    // The opener runs on its own after Open returns; calls.txt is complete only once it has been
    // waited for.
    EXPECT_EQ(UrlOpener::WaitForOpeners(), 1);
    EXPECT_EQ(UrlOpener::openCount(), before + 1);
    EXPECT_EQ(UrlOpener::lastUrl(), url);
    EXPECT_EQ(Calls(), "call argc=2 stdin=/dev/null stdout=/dev/null\narg=--new-window\narg=" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(pwned));
}

TEST_F(UrlOpenerTest, OnlyWebAddressesAreHandedOver) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/Store?x=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/x", false},
        {"mailto:someone@example.com", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"http:example.com", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\x7f", false},
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Log::Capture log;
        EXPECT_EQ(UrlOpener::Open(c.url), c.opened);
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.opened);
        if (c.opened)
            expected +=
                std::string("call argc=2 stdin=/dev/null stdout=/dev/null\narg=--new-window\narg=") + c.url + "\n";
        else
            EXPECT_TRUE(log.ContainsPart("UrlOpener: refused"));
        // Waiting in each round keeps the recorded calls in the order of the cases.
        UrlOpener::WaitForOpeners();
    }
    // Just the two accepted addresses may appear, so a refused one that still started an opener
    // would show up here.
    EXPECT_EQ(Calls(), expected);

    Log::Capture log;
    // A program that does not exist is reported by Open itself, through false and a log line, and
    // not later when waiting.
    UrlOpener::SetOpenerCommand({(dir_ / "no-such-opener").string()});
    EXPECT_FALSE(UrlOpener::Open("https://example.com"));
    EXPECT_TRUE(log.ContainsPart("cannot start"));
}

TEST(VibrationTest, CountsRequestsAndIsQuietWithoutADevice) {
    Vibration::ResetCount();
    Log::Capture log;
    Vibration::Vibrate(100);
    Vibration::Vibrate(100);
    EXPECT_EQ(Vibration::callCount(), 2);
    EXPECT_EQ(Vibration::lastMilliseconds(), 100);
    // Zero and negative lengths are logged and ignored; they leave the count at 2.
    for (int bad : {0, -3}) Vibration::Vibrate(bad);
    EXPECT_EQ(Vibration::callCount(), 2);
    EXPECT_EQ(log.Count("Vibration: ignored"), 2u);
    // A request that is too long is shortened to the limit, not refused.
    Vibration::Vibrate(60000);
    EXPECT_EQ(Vibration::lastMilliseconds(), Vibration::kMaxMilliseconds);
    // A missing device is a normal state, so it must not be logged as an error.
    for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    Vibration::Shutdown();
}

TEST(AppLifecycleTest, ListenersHearEachChangeOnce) {
    Engine engine;
    AppLifecycle& app = engine.Service<AppLifecycle>();
    std::vector<std::string> heard;
    // Both listeners write to one list, so a step that wrongly set off the other kind of change
    // would show as an extra word.
    app.AddPauseListener([&](bool p) { heard.push_back(p ? "pause" : "resume"); });
    app.AddFocusListener([&](bool f) { heard.push_back(f ? "focus" : "blur"); });

    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    auto app_event = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    struct Step {
        SDL_Event event;
        std::vector<std::string> heard;
        bool paused, focused;
    };
    // Pause and focus are tracked separately: going to the background pauses while focus stays
    // true. A listener hears changes, not events, so HIDDEN after MINIMIZED is silent because the
    // app is already paused. The first step hearing "blur" also shows that the app starts out
    // focused.
    const Step steps[] = {
        {window(SDL_WINDOWEVENT_FOCUS_LOST), {"blur"}, false, false},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), {}, false, false},
        {window(SDL_WINDOWEVENT_MINIMIZED), {"pause"}, true, false},
        {window(SDL_WINDOWEVENT_HIDDEN), {}, true, false},
        {window(SDL_WINDOWEVENT_SIZE_CHANGED), {}, true, false},
        {window(SDL_WINDOWEVENT_RESTORED), {"resume"}, false, false},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), {"focus"}, false, true},
        {app_event(SDL_APP_WILLENTERBACKGROUND), {"pause"}, true, true},
        {app_event(SDL_APP_DIDENTERFOREGROUND), {"resume"}, false, true},
        {app_event(SDL_KEYDOWN), {}, false, true},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++n);
        // Leaves only the words of the current step to compare.
        heard.clear();
        app.HandleSdlEvent(s.event);
        EXPECT_EQ(heard, s.heard);
        EXPECT_EQ(app.isPaused(), s.paused);
        EXPECT_EQ(app.isFocused(), s.focused);
    }

    // A listener that throws is logged and the others still hear; one removed by an earlier
    // listener during the same change is not called.
    int late = 0;
    // Captured by reference because the id is known only after the removing listener has been
    // added, and that one must come first to act before its target.
    int lateId = 0;
    app.AddPauseListener([&](bool) { throw std::runtime_error("boom"); });
    app.AddPauseListener([&](bool) { app.RemoveListener(lateId); });
    lateId = app.AddPauseListener([&](bool) { ++late; });
    Log::Capture log;
    heard.clear();
    // The steps above ended unpaused, so this is a real change and the listeners are called.
    app.SimulatePause(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"pause"}));
    EXPECT_TRUE(log.ContainsPart("Exception in a pause listener: boom"));
    // Zero proves two things: the removal took effect within the same change, and the removing
    // listener ran although the one before it threw.
    EXPECT_EQ(late, 0);
    EXPECT_TRUE(app.isPaused());
}
