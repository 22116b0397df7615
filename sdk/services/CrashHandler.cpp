/*
 * Turns a fatal signal or an uncaught exception into a text report on disk, then lets the process
 * die. InstallCrashHandler does the preparation while the program is healthy: it copies the folder
 * into a static buffer, warms up backtrace, sets an alternate stack and registers OnSignal and
 * OnTerminate. Both of these lead to WriteReport, which formats with the fixed-size Buffer and
 * writes through plain file descriptors. They share g_reportWritten, so one crash that passes
 * through both leaves a single report.
 */
#include "sdk/services/CrashHandler.h"

#include "engine/core/Log.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

namespace TallowindSDK::services {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

// Everything the handler needs is prepared here before any crash.
char g_folder[PATH_MAX];
// Empty until SetCrashReportNote is called; the report then has no note line.
char g_note[256];
// Set before the report is begun, not after, so a second fault while writing it goes straight to
// the default action instead of starting another report.
volatile sig_atomic_t g_reportWritten = 0;
// A stack overflow leaves no room for a handler on the normal stack, so the handler runs on this
// one. WriteReport's path and text arrays have to fit in it too.
alignas(16) char g_altStack[64 * 1024];
bool g_installed = false;

// Appends text to a fixed buffer; never writes past its end.
struct Buffer {
    char* data;
    std::size_t size;
    // Length without the closing zero. It stays below `size`, and data[used] is the terminator
    // after each Add.
    std::size_t used = 0;
    // Text that does not fit is cut silently. With size 4, adding "abcd" stores "abc" and the
    // terminator.
    void Add(const char* text) {
        while (*text && used + 1 < size) data[used++] = *text++;
        data[used] = '\0';
    }
    // Digits come out lowest first and are then reversed: 120 gives '0', '2', '1' and is added as
    // "120". The do-while makes zero print as "0" and not as nothing.
    void AddNumber(unsigned long long v) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v && n < 24);
        char text[25];
        for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
        text[n] = '\0';
        Add(text);
    }
    // The same reversal by four bits at a time: 0x1f gives 'f', '1' and is added as "0x1f".
    // Sixteen digits cover 64 bits, and with the prefix and terminator they fill the 19 bytes of
    // `text` exactly.
    void AddHex(unsigned long long v) {
        static const char kHex[] = "0123456789abcdef";
        char text[19] = "0x";
        int n = 0;
        char digits[16];
        do {
            digits[n++] = kHex[v & 0xf];
            v >>= 4;
        } while (v && n < 16);
        for (int i = 0; i < n; ++i) text[2 + i] = digits[n - 1 - i];
        text[2 + n] = '\0';
        Add(text);
    }
};

// write may take only part of the text or be interrupted by a signal, so the loop goes on from
// where it stopped. Any other error drops the rest without a message.
void WriteAll(int fd, const char* text, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, text, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += w;
        n -= static_cast<std::size_t>(w);
    }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGABRT: return "SIGABRT";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGBUS: return "SIGBUS";
        default: return "signal";
    }
}

// Async-signal-safe: open, write, fsync, close, time, getpid, backtrace (loaded at install).
void WriteReport(int sig, const siginfo_t* info, const char* what) {
    const unsigned long long now = static_cast<unsigned long long>(::time(nullptr));
    char path[PATH_MAX + 64];
    int fd = -1;
    // O_EXCL refuses an existing file, so an earlier report is not overwritten. Two crashes in
    // second 1000 give crash-1000.txt and crash-1000-1.txt. Errors other than a taken name end the
    // loop at once, since another name would not help.
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        Buffer p{path, sizeof path};
        p.Add(g_folder);
        p.Add("/crash-");
        p.AddNumber(now);
        if (attempt > 0) {
            p.Add("-");
            p.AddNumber(attempt);
        }
        p.Add(".txt");
        fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        WriteText(STDERR_FILENO, "crash: the report could not be written\n");
        return;
    }

    char text[1024];
    Buffer b{text, sizeof text};
    b.Add("Wardrobe Tales crash report\nreason: ");
    // Zero is not a signal number here; OnTerminate passes it to mark an uncaught exception or a
    // direct terminate.
    if (sig) {
        b.Add("signal ");
        b.AddNumber(static_cast<unsigned long long>(sig));
        b.Add(" (");
        b.Add(SignalName(sig));
        b.Add(")");
    } else {
        b.Add("std::terminate");
    }
    b.Add("\ntime: ");
    b.AddNumber(now);
    b.Add("\npid: ");
    b.AddNumber(static_cast<unsigned long long>(::getpid()));
    b.Add("\n");
    // si_addr is filled in for these four signals; for SIGABRT it has no meaning and is left out.
    if (info && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL)) {
        b.Add("address: ");
        b.AddHex(reinterpret_cast<unsigned long long>(info->si_addr));
        b.Add("\n");
    }
    if (g_note[0]) {
        b.Add("note: ");
        b.Add(g_note);
        b.Add("\n");
    }
    WriteAll(fd, text, b.used);
    // Written straight to the file because an exception's message can be longer than what is left
    // of the 1024-byte buffer.
    if (what) {
        WriteText(fd, "exception: ");
        WriteText(fd, what);
        WriteText(fd, "\n");
    }
    WriteText(fd, "backtrace:\n");
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, fd);
    ::fsync(fd);
    ::close(fd);

    WriteText(STDERR_FILENO, "crash: report written to ");
    WriteText(STDERR_FILENO, path);
    WriteText(STDERR_FILENO, "\n");
}

void OnSignal(int sig, siginfo_t* info, void*) {
    if (!g_reportWritten) {
        g_reportWritten = 1;
        WriteReport(sig, info, nullptr);
    }
    // The handler was reset on entry (SA_RESETHAND): the default action ends the process.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Ends in abort, which raises SIGABRT and so enters OnSignal. The flag set here keeps that second
// pass from writing another report.
void OnTerminate() {
    if (!g_reportWritten) {
        g_reportWritten = 1;
        const char* what = "no exception";
        // Declared outside the try because `what` points into it after the catch block has ended
        // and the exception may be gone.
        std::string text;
        if (std::exception_ptr e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                text = ex.what();
                what = text.c_str();
            } catch (...) {
                what = "an exception of unknown type";
            }
        }
        WriteReport(0, nullptr, what);
    }
    std::abort();
}

}  // namespace

bool InstallCrashHandler(const std::filesystem::path& dataFolder) {
    const std::string folder = dataFolder.string();
    // Checked once here so that path building in the handler needs no error path. With a PATH_MAX
    // of 4096, a folder of up to 4055 bytes is accepted.
    if (folder.empty() || folder.size() + 1 > sizeof g_folder - 40) {
        eng::Log::Error("crash: the folder '{}' cannot hold reports; no crash handler", folder);
        return false;
    }
    std::memcpy(g_folder, folder.c_str(), folder.size() + 1);

    // backtrace() loads its unwinder on first use, which is not safe inside a handler.
    void* warm[4];
    ::backtrace(warm, 4);

    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    if (::sigaltstack(&stack, nullptr) != 0) {
        eng::Log::Warning("crash: no alternate signal stack ({}); a stack overflow will leave no report",
                          std::strerror(errno));
    }

    struct sigaction action {};
    action.sa_sigaction = &OnSignal;
    // SA_SIGINFO passes the fault address, SA_ONSTACK selects the alternate stack, and
    // SA_RESETHAND restores the default action on entry, so a repeat of the same signal ends the
    // process.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    bool ok = true;
    // A signal that cannot be caught does not stop the others from being set; the result only
    // reports that the cover is incomplete.
    for (int sig : kSignals) {
        if (::sigaction(sig, &action, nullptr) != 0) {
            eng::Log::Error("crash: cannot catch {}: {}", SignalName(sig), std::strerror(errno));
            ok = false;
        }
    }
    // The terminate handler does not depend on the folder, so moving the folder with a second call
    // does not set it again.
    if (!g_installed) std::set_terminate(&OnTerminate);
    g_installed = true;
    eng::Log::Info("crash: reports go to {}", folder);
    return ok;
}

void SetCrashReportNote(std::string_view note) {
    const std::size_t n = std::min(note.size(), sizeof g_note - 1);
    std::memcpy(g_note, note.data(), n);
    g_note[n] = '\0';
}

}  // namespace TallowindSDK::services
