/*
 * Writes files so that their final name shows only complete content, reads files whole, and deals
 * with what broken runs leave behind. Both writers fill a temporary file from OpenTemp in the
 * target directory, flush it, give it its final name by rename or link, and flush the directory
 * last. The process id in the temporary name later tells RemoveStaleTemporaries whether the writer
 * is still alive. MoveAsideCorrupt renames a database and its side files as one set, so their
 * names keep matching.
 */
#include "engine/platform/FileUtil.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

// A write may take only part of the bytes, so the view shrinks by what was taken until it is
// empty. On failure errno is left for the caller to report.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // Interrupted by a signal before anything was written: the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Not reported as a failure: the file already has its name, and only its survival of a power
    // cut is less certain.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr std::string_view kTempMark = ".tmp-";

// The process id in a temporary file's name (".<file>.tmp-<pid>-<n>"), or 0 when the name is not one.
pid_t TempOwner(std::string_view name) {
    // The last mark counts, as the file's own name may contain one. In ".save.tmp-12-0" the mark
    // is at 5 and the rest is "12-0", giving process 12. A mark before position 2 leaves no room
    // for a file name after the dot.
    const std::size_t mark = name.rfind(kTempMark);
    if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) return 0;
    const std::string_view rest = name.substr(mark + kTempMark.size());
    pid_t pid = 0;
    unsigned n = 0;
    const char* end = rest.data() + rest.size();
    auto [afterPid, pidError] = std::from_chars(rest.data(), end, pid);
    if (pidError != std::errc() || afterPid == end || *afterPid != '-') return 0;
    auto [afterN, nError] = std::from_chars(afterPid + 1, end, n);
    // from_chars would accept a minus sign before the process id, so the first character must be a
    // digit.
    if (nError != std::errc() || afterN != end || !std::isdigit(static_cast<unsigned char>(rest.front()))) return 0;
    return pid;
}

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists but belongs to
// another user.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

int OpenTemp(const fs::path& path, fs::path& tempPath) {
    static std::atomic<unsigned> counter{0};  // voice caches are written from a worker thread
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path.parent_path() / fmt::format(".{}.tmp-{}-{}", path.filename().string(), ::getpid(), counter++);
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses an existing name, such as a leftover from an earlier process with the
        // same id. Only that case moves on to the next counter value; other errors go straight to
        // the caller.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool FileUtil::WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    if (path.empty() || !path.has_filename()) {
        Log::Error("write '{}': not a file path", path.string());
        return false;
    }
    fs::path dir = path.parent_path();
    // A bare file name has an empty parent, which can be neither created nor opened as a
    // directory.
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Log::Error("write {}: cannot create folder {}: {}", path.string(), dir.string(), ec.message());
        return false;
    }

    fs::path temp;
    // The temporary file sits in the target's own directory because rename cannot cross file
    // systems.
    int fd = OpenTemp(dir / path.filename(), temp);
    if (fd < 0) {
        Log::Error("write {}: cannot create a temporary file: {}", path.string(), std::strerror(errno));
        return false;
    }

    // A replaced file keeps its permissions.
    struct stat st {};
    // Done before the rename, so the file never shows under its name with other permissions. The
    // mask keeps the permission bits and drops the file type.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);

    // Names the first step that failed; once it is set, the rename is skipped and the temporary
    // file removed.
    const char* step = nullptr;
    if (!WriteAll(fd, bytes))
        step = "write";
    else if (::fsync(fd) != 0)
        step = "fsync";
    // Saved now, since close may overwrite errno.
    int err = errno;
    if (::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (!step && ::rename(temp.c_str(), path.c_str()) != 0) {
        step = "rename";
        err = errno;
    }
    if (step) {
        ::unlink(temp.c_str());
        Log::Error("write {}: {} failed: {}", path.string(), step, std::strerror(err));
        return false;
    }
    SyncFolder(dir);
    return true;
}

std::optional<fs::path> FileUtil::WriteNewFileAtomic(const fs::path& dir, std::string_view stem,
                                                     std::string_view extension, std::string_view bytes,
                                                     std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    const std::string first = std::string(stem) + std::string(extension);
    fs::path temp;
    const int fd = OpenTemp(dir / first, temp);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    int err = 0;
    // The content must be on disk before the name is given, or a power cut could leave the name on
    // an incomplete file.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    constexpr int kMaxNames = 10000;
    // With stem "pic" and extension ".png" this tries "pic.png", "pic (2).png", "pic (3).png" and
    // so on. Any error other than a taken name ends the loop.
    for (int n = 1; err == 0 && n <= kMaxNames; ++n) {
        const fs::path name = dir / (n == 1 ? first : fmt::format("{} ({}){}", stem, n, extension));
        // A link never replaces a file; folders that cannot hold links get a rename that refuses
        // to replace one.
        int linked = ::link(temp.c_str(), name.c_str());
        if (linked != 0 && errno != EEXIST)
            linked = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE);
        // After a link the file has two names and the temporary one is dropped; after a rename it
        // is already gone and the unlink finds nothing.
        if (linked == 0) {
            ::unlink(temp.c_str());
            SyncFolder(dir);
            return name;
        }
        if (errno != EEXIST) err = errno;
    }
    ::unlink(temp.c_str());
    // No error by this point means that every name tried was taken.
    error = std::strerror(err != 0 ? err : EEXIST);
    return std::nullopt;
}

int FileUtil::RemoveStaleTemporaries(const fs::path& dir) {
    constexpr int kMaxDepth = 4;  // the data folder's own folders are one or two deep
    int removed = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Entries directly in dir have depth 0. Those at depth 4 are still looked at, but
        // directories there are not entered.
        if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
        std::error_code entryError;
        // The status is that of the entry itself, so a symbolic link is skipped even when it
        // points to a regular file.
        if (!fs::is_regular_file(it->symlink_status(entryError))) continue;
        const pid_t owner = TempOwner(it->path().filename().string());
        // 0 means the name is not a temporary one. It must be ruled out before ProcessRuns,
        // because kill takes 0 and negative ids as process groups.
        if (owner <= 0 || ProcessRuns(owner)) continue;
        std::error_code removeError;
        // False without an error means the file was already gone, which is neither counted nor
        // logged.
        if (fs::remove(it->path(), removeError))
            ++removed;
        else if (removeError)
            Log::Warning("cannot remove the half-written file {}: {}", it->path().string(), removeError.message());
    }
    if (removed > 0)
        Log::Warning("removed {} half-written file(s) an interrupted run left in {}", removed, dir.string());
    return removed;
}

std::optional<std::string> FileUtil::ReadFile(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Warning("read {}: {}", path.string(), std::strerror(errno));
        return std::nullopt;
    }
    std::string out;
    struct stat st {};
    // The size only saves reallocations. The loop reads until the end, so a file that grows or
    // reports size 0 is still read whole.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Warning("read {}: {}", path.string(), std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

namespace {

bool PathExists(const std::string& p) {
    struct stat st {};
    // lstat does not follow links, so a dangling link also counts as a taken name.
    return ::lstat(p.c_str(), &st) == 0;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL (the file system does not support the flag) and ENOSYS (the kernel lacks the call)
    // fall through to a check followed by a plain rename. Other errors are final, with errno kept
    // for the caller's log.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    if (PathExists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

constexpr const char* kSideSuffixes[] = {"", "-wal", "-shm", "-journal"};

}  // namespace

bool FileUtil::MoveAsideCorrupt(const fs::path& file, std::string_view logPrefix, std::string& movedTo) {
    const std::string base = file.string();
    const long long now = static_cast<long long>(std::time(nullptr));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string aside = attempt == 0 ? fmt::format("{}.corrupt-{}", base, now)
                                               : fmt::format("{}.corrupt-{}-{}", base, now, attempt);
        // A name is free only if none of its suffixed forms exists, so the whole set can share one
        // base. For "prefs.db" at time 1700000000 the first try is "prefs.db.corrupt-1700000000",
        // the next the same with "-1" added.
        bool taken = false;
        for (const char* suffix : kSideSuffixes) taken = taken || PathExists(aside + suffix);
        if (taken) continue;
        for (const char* suffix : kSideSuffixes) {
            const std::string from = base + suffix;
            if (!PathExists(from)) continue;
            if (!RenameNoReplace(from, aside + suffix)) {
                // Whatever is left (a log file above all) must not be replayed into a fresh store.
                Log::Error("{}: cannot move {} to {}{}: {}", logPrefix, from, aside, suffix, std::strerror(errno));
                // Files moved before this one stay at their new names, and movedTo is not set.
                return false;
            }
        }
        movedTo = aside;
        return true;
    }
    Log::Error("{}: no free name to move {} aside", logPrefix, base);
    return false;
}

}  // namespace eng
