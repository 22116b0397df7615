#include "sdk/services/CrashHandler.h"

#include "ServiceTestSupport.h"
#include "engine/platform/FileUtil.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using services_test::TempDir;

std::vector<std::filesystem::path> Reports(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("crash-", 0) == 0 && entry.path().extension() == ".txt") out.push_back(entry.path());
    }
    return out;
}

// The text as a regular expression that matches only itself.
std::string Literally(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(ch) != std::string_view::npos) out += '\\';
        out += ch;
    }
    return out;
}

[[noreturn]] void Throw() { throw std::runtime_error("the wardrobe is locked"); }
void ThrowOutOfNoexcept() noexcept { Throw(); }

// Each way the game can die, in a child process: it writes one report, says where on stderr, and
// dies as it would have.
TEST(CrashHandler, WritesAReportAndTheProcessStillDiesOfItsCause) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must see this test's folder
    struct Case {
        const char* name;
        std::function<void()> crash;
        int signal;
        const char* reason;
        const char* extra;  // another line the report must hold
    };
    const Case cases[] = {
        {"segv", [] { raise(SIGSEGV); }, SIGSEGV, "reason: signal 11 (SIGSEGV)", "address: "},
        {"bad write", [] { *reinterpret_cast<volatile int*>(std::uintptr_t{16}) = 1; }, SIGSEGV,
         "reason: signal 11 (SIGSEGV)", "address: 0x10"},
        {"abort", [] { std::abort(); }, SIGABRT, "reason: signal 6 (SIGABRT)", "backtrace:"},
        {"fpe", [] { raise(SIGFPE); }, SIGFPE, "reason: signal 8 (SIGFPE)", "backtrace:"},
        {"ill", [] { raise(SIGILL); }, SIGILL, "reason: signal 4 (SIGILL)", "backtrace:"},
        {"bus", [] { raise(SIGBUS); }, SIGBUS, "reason: signal 7 (SIGBUS)", "backtrace:"},
        {"terminate", [] { std::terminate(); }, SIGABRT, "reason: std::terminate", "exception: no exception"},
        {"uncaught", [] { ThrowOutOfNoexcept(); }, SIGABRT, "reason: std::terminate",
         "exception: the wardrobe is locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        EXPECT_EXIT(
            {
                if (!TallowindSDK::services::InstallCrashHandler(dir.path())) std::_Exit(3);
                TallowindSDK::services::SetCrashReportNote("session 0123abcd");
                c.crash();
                std::_Exit(4);
            },
            testing::KilledBySignal(c.signal),
            "crash: report written to " + Literally((dir.path() / "crash-").string()) + "[0-9]+\\.txt\n");
        const auto reports = Reports(dir.path());
        ASSERT_EQ(reports.size(), 1u) << "one report, also when the abort follows a terminate";
        const std::string text = eng::FileUtil::ReadFile(reports[0]).value_or("");
        EXPECT_EQ(text.rfind("Wardrobe Tales crash report\n", 0), 0u) << text;
        for (const char* piece : {c.reason, c.extra, "note: session 0123abcd", "pid: ", "backtrace:\n"}) {
            EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
        }
        const auto frames = text.find("backtrace:\n");
        EXPECT_GT(text.size(), frames + 12) << "frames follow";
    }
}

TEST(CrashHandler, RefusesAFolderPathThatCannotBeHeld) {
    EXPECT_FALSE(TallowindSDK::services::InstallCrashHandler(""));
    EXPECT_FALSE(TallowindSDK::services::InstallCrashHandler(std::string(5000, 'a')));
}

}  // namespace
