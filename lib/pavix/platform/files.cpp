// Files and directories over POSIX.
#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

namespace pavix {
namespace {

FileStatus status(int sysError) {
    if (sysError == 0) return {};
    return {classicFileError(sysError), std::strerror(sysError)};
}

// The directory part of a path, up to and including its last "/"; "" for a bare name.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// How many names are tried for the temporary file before giving up.
constexpr int kTempAttempts = 100;

// The attribute bits of an entry: its kind, its write permission bits and its name.
int entryAttribute(const std::string& name, const FileInfo* info) {
    const bool hidden = name.size() > 1 && name[0] == '.' && name != "..";
    int attribute = 0;
    if (info != nullptr && info->isDirectory) {
        attribute = kDirectoryEntry;
    } else if (info != nullptr && info->isRegular) {
        // A hidden file is no archive entry, so that the files list ("AO") leaves it out.
        attribute = hidden ? 0 : kArchiveEntry;
        if ((info->mode & 0222) == 0) attribute |= kReadOnlyEntry;
    } else {
        attribute = kSystemEntry;
    }
    return hidden ? attribute | kHiddenEntry : attribute;
}

}  // namespace

int classicFileError(int sysError) {
    switch (sysError) {
        case 0: return 0;
        case ENOENT:
        case ENOTDIR:
        case ELOOP: return 76;  // path not found
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST:
        case ETXTBSY:
        case EBUSY:
        case EXDEV: return 75;  // path/file access error
        case ENAMETOOLONG:
        case EINVAL: return 64;  // bad file name
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return 61;  // disk full
        case EMFILE:
        case ENFILE: return 67;  // too many files
        case ENOMEM: return 7;   // out of memory
        case ENXIO:
        case ENODEV: return 68;  // device unavailable
        default: return 57;      // device input/output error
    }
}

int FileSystem::writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        size_t written = 0;
        int err = writeSome(fd, text.data() + done, text.size() - done, written);
        if (err == EINTR) continue;
        if (err != 0) return err;
        if (written == 0) return EIO;  // no progress and no reason: do not loop for ever
        done += written;
    }
    return 0;
}

// Fills the open temporary file: owner and permissions of the old file, the text, the flush.
int FileSystem::fillTemp(int fd, const std::string& text, const FileInfo* old) {
    if (old != nullptr) {
        changeOwner(fd, old->uid, old->gid);  // only possible for root; the mode matters more
        if (int err = changeMode(fd, old->mode)) return err;
    }
    if (int err = writeAll(fd, text)) return err;
    return syncFile(fd);
}

FileStatus FileSystem::replaceFile(const std::string& path, const std::string& text) {
    if (path.empty()) return status(ENOENT);
    if (path.back() == '/') return status(EISDIR);

    std::string target = path;
    FileInfo info;
    int err = statPath(path, false, info);
    if (err == 0 && info.isLink) {
        if (int e = resolvePath(path, target)) return status(e);
        err = statPath(target, true, info);
    }
    if (err != 0 && err != ENOENT) return status(err);
    const bool exists = err == 0;
    if (exists && info.isDirectory) return status(EISDIR);

    const std::string dir = directoryOf(target);
    auto tempName = [&](int n) {
        return dir + "." + nameOf(target) + "." + std::to_string(processId()) + "." + std::to_string(n) + ".tmp";
    };
    std::string temp;
    int fd = -1;
    // An unnamed file first; a named one where the file system has no unnamed files.
    const bool unnamed = openFile(dir.empty() ? "." : dir, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666, fd) == 0;
    if (!unnamed) {
        for (int n = 0; n < kTempAttempts; ++n) {
            temp = tempName(n);
            err = openFile(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666, fd);
            if (err != EEXIST) break;
        }
        if (err != 0) return status(err);
    }

    err = fillTemp(fd, text, exists ? &info : nullptr);
    if (unnamed && err == 0) {
        // Complete and on the disk: now it gets a name, to be renamed over the old file.
        for (int n = 0; n < kTempAttempts; ++n) {
            temp = tempName(n);
            err = linkFile(fd, temp);
            if (err != EEXIST) break;
        }
        if (err != 0) temp.clear();
    }
    const int closeErr = closeFile(fd);
    if (err == 0) err = closeErr;
    if (err == 0) err = renameFile(temp, target);
    if (err != 0) {
        if (!temp.empty()) removeFile(temp);
        return status(err);
    }
    // Make the rename itself durable; the file is in place whether or not this works.
    int dirFd = -1;
    if (openFile(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, dirFd) == 0) {
        syncFile(dirFd);
        closeFile(dirFd);
    }
    return {};
}

FileStatus FileSystem::readFile(const std::string& path, std::string& text) {
    text.clear();
    int fd = -1;
    if (int err = openFile(path, O_RDONLY | O_CLOEXEC, 0, fd)) return status(err);
    std::vector<char> buffer(65536);
    int err = 0;
    for (;;) {
        size_t got = 0;
        err = readSome(fd, buffer.data(), buffer.size(), got);
        if (err == EINTR) continue;
        if (err != 0 || got == 0) break;
        text.append(buffer.data(), got);
    }
    closeFile(fd);
    if (err != 0) text.clear();
    return status(err);
}

FileStatus FileSystem::pathKind(const std::string& path, PathKind& kind) {
    kind = PathKind::Missing;
    FileInfo info;
    int err = statPath(path, true, info);
    if (err == ENOENT) return {};
    if (err != 0) return status(err);
    kind = info.isDirectory ? PathKind::Directory : PathKind::File;
    return {};
}

FileStatus FileSystem::currentDirectory(std::string& dir) {
    dir.clear();
    if (int err = getCurrentDir(dir)) return status(err);
    if (dir.empty() || dir.front() != '/') return status(ENOENT);
    if (dir.back() != '/') dir += '/';
    return {};
}

FileStatus FileSystem::listDirectory(const std::string& dir, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    const std::string base = dir.empty() ? "./" : dir.back() == '/' ? dir : dir + "/";
    std::vector<std::string> names;
    if (int err = readDirectory(base, names)) return status(err);
    entries.reserve(names.size());
    for (std::string& name : names) {
        DirectoryEntry e;
        FileInfo info;
        const std::string path = base + name;
        const bool known = statPath(path, true, info) == 0 || statPath(path, false, info) == 0;
        e.attribute = entryAttribute(name, known ? &info : nullptr);
        if (known && !info.isLink) {
            e.size = info.size;
            const std::time_t t = static_cast<std::time_t>(info.modified);
            std::tm tm{};
            if (::localtime_r(&t, &tm) != nullptr) {
                e.year = tm.tm_year + 1900;
                e.month = tm.tm_mon + 1;
                e.day = tm.tm_mday;
                e.hour = tm.tm_hour;
                e.minute = tm.tm_min;
            }
        }
        e.name = std::move(name);
        entries.push_back(std::move(e));
    }
    return {};
}

int PosixFileSystem::openFile(const std::string& path, int flags, unsigned mode, int& fd) {
    fd = ::open(path.c_str(), flags, static_cast<mode_t>(mode));
    return fd < 0 ? errno : 0;
}

int PosixFileSystem::linkFile(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) < 0 ? errno : 0;
}

int PosixFileSystem::writeSome(int fd, const char* data, std::size_t n, std::size_t& written) {
    written = 0;
    ssize_t r = ::write(fd, data, n);
    if (r < 0) return errno;
    written = static_cast<size_t>(r);
    return 0;
}

int PosixFileSystem::readSome(int fd, char* data, std::size_t n, std::size_t& got) {
    got = 0;
    ssize_t r = ::read(fd, data, n);
    if (r < 0) return errno;
    got = static_cast<size_t>(r);
    return 0;
}

int PosixFileSystem::syncFile(int fd) {
    return ::fsync(fd) < 0 ? errno : 0;
}

int PosixFileSystem::closeFile(int fd) {
    return ::close(fd) < 0 ? errno : 0;
}

int PosixFileSystem::changeMode(int fd, unsigned mode) {
    return ::fchmod(fd, static_cast<mode_t>(mode)) < 0 ? errno : 0;
}

int PosixFileSystem::changeOwner(int fd, unsigned uid, unsigned gid) {
    return ::fchown(fd, static_cast<uid_t>(uid), static_cast<gid_t>(gid)) < 0 ? errno : 0;
}

int PosixFileSystem::renameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) < 0 ? errno : 0;
}

int PosixFileSystem::removeFile(const std::string& path) {
    return ::unlink(path.c_str()) < 0 ? errno : 0;
}

int PosixFileSystem::statPath(const std::string& path, bool followLinks, FileInfo& info) {
    struct stat st {};
    int r = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (r < 0) return errno;
    info.isDirectory = S_ISDIR(st.st_mode);
    info.isRegular = S_ISREG(st.st_mode);
    info.isLink = S_ISLNK(st.st_mode);
    info.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    info.modified = static_cast<long long>(st.st_mtime);
    info.mode = st.st_mode & 07777;
    info.uid = st.st_uid;
    info.gid = st.st_gid;
    return 0;
}

int PosixFileSystem::resolvePath(const std::string& path, std::string& resolved) {
    char* r = ::realpath(path.c_str(), nullptr);
    if (r == nullptr) return errno;
    resolved = r;
    std::free(r);
    return 0;
}

int PosixFileSystem::getCurrentDir(std::string& dir) {
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            dir = buffer.data();
            return 0;
        }
        if (errno != ERANGE || buffer.size() > (1u << 20)) return errno;
        buffer.resize(buffer.size() * 2);
    }
}

int PosixFileSystem::processId() {
    return static_cast<int>(::getpid());
}

int PosixFileSystem::readDirectory(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return errno;
    int err = 0;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (e == nullptr) {
            err = errno;
            break;
        }
        names.emplace_back(e->d_name);
    }
    ::closedir(d);
    if (err != 0) names.clear();
    return err;
}

namespace {

std::unique_ptr<FileSystem>& installed() {
    static std::unique_ptr<FileSystem> fs;
    return fs;
}

}  // namespace

FileSystem& files() {
    static PosixFileSystem real;
    return installed() ? *installed() : real;
}

void installFileSystem(std::unique_ptr<FileSystem> fs) {
    installed() = std::move(fs);
}

}  // namespace pavix
