#pragma once

#include <filesystem>
#include <string_view>

namespace TallowindSDK::services {

// Catches SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS and std::terminate, writes a report
// (crash-<unix time>.txt: the reason, time, process, note and a backtrace) into dataFolder with
// async-signal-safe calls only, then lets the crash go on as it would have: the signal is raised
// again with its default action. Call again to move the folder. False (and logged) when the
// folder path is too long or a handler could not be set.
bool InstallCrashHandler(const std::filesystem::path& dataFolder);

// One line written into every later report, for example the session id; cut to 255 bytes.
void SetCrashReportNote(std::string_view note);

}  // namespace TallowindSDK::services
