// Files and directories over POSIX.
#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

namespace pavix {
namespace {

// Reads, replaces, copies and lists files on top of small primitives that PosixFileSystem carries
// out with system calls. The primitives return 0 or an errno value, and status() turns that into a
// classic error number with its text for the caller. A save resolves the links on the path with
// writeRoute, has linkRefusal judge them, writes and flushes a complete temporary file beside the
// target, looks at everything once more and renames it into place. To notice changes made by
// others, a caller passes the FileIdentity that readFile or an earlier save gave it to the next
// replaceFile. The file system in use is shared state, handed out by files() and exchanged by
// installFileSystem.
void fillInfo(const struct stat& st, FileInfo& info) {
    info.isDirectory = S_ISDIR(st.st_mode);
    info.isRegular = S_ISREG(st.st_mode);
    info.isLink = S_ISLNK(st.st_mode);
    info.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    info.modified = static_cast<long long>(st.st_mtim.tv_sec);
    info.modifiedNs = static_cast<long long>(st.st_mtim.tv_nsec);
    // Keeps the setuid, setgid and sticky bits along with the permissions: writeRoute tests the
    // sticky bit, and fillTemp gives the whole mode to the new file.
    info.mode = st.st_mode & 07777;
    info.uid = st.st_uid;
    info.gid = st.st_gid;
    info.device = static_cast<std::uint64_t>(st.st_dev);
    info.inode = static_cast<std::uint64_t>(st.st_ino);
}

// Success is a default FileStatus, the same value as the plain `return {}` used elsewhere here.
FileStatus status(int sysError) {
    if (sysError == 0) return {};
    return {classicFileError(sysError), std::strerror(sysError)};
}

// The directory part of a path, up to and including its last "/"; "" for a bare name.
std::string directoryOf(const std::string& path) {
    // "a/b.txt" gives "a/" and nameOf gives "b.txt", so the two joined are the path again. For a
    // bare name the result is empty, and callers that open the directory put "." in its place.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// How many names are tried for the temporary file before giving up.
constexpr int kTempAttempts = 100;

}  // namespace

// The attribute bits of an entry: its kind, its write permission bits and its name.
int entryAttribute(std::string_view name, const FileInfo* info) {
    // "." fails the length test and ".." is named outright, so the two directory links do not
    // count as hidden.
    const bool hidden = name.size() > 1 && name[0] == '.' && name != "..";
    int attribute = 0;
    if (info != nullptr && info->isDirectory) {
        attribute = kDirectoryEntry;
    } else if (info != nullptr && info->isRegular) {
        // A hidden file is no archive entry, so that the files list ("AO") leaves it out.
        attribute = hidden ? 0 : kArchiveEntry;
        // Read-only means that owner, group and others all lack the write bit: 0444 is, 0644 is
        // not. Whether this user may write is not asked here.
        if ((info->mode & 0222) == 0) attribute |= kReadOnlyEntry;
    } else {
        // Devices, FIFOs, sockets, links that could not be followed, and entries whose stat failed
        // (a null info).
        attribute = kSystemEntry;
    }
    return hidden ? attribute | kHiddenEntry : attribute;
}

// Moving an errno value between groups changes behaviour, not just the message: writeCopy goes on
// to its next name when a replacement fails with 75 and stops at other numbers.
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
        // write may take less than it was offered: if 4 of 10 bytes go out, the next round starts
        // at offset 4 with 6 left. An empty text skips the loop and succeeds.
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
    // Owner before mode, because changing the owner can clear the setuid and setgid bits. Both
    // come before the text, so the contents do not sit in the file under wider permissions than
    // the old file had.
    if (old != nullptr) {
        changeOwner(fd, old->uid, old->gid);  // only possible for root; the mode matters more
        if (int err = changeMode(fd, old->mode)) return err;
    }
    if (int err = writeAll(fd, text)) return err;
    // The flush must come before the caller's rename; otherwise a crash could leave the new name
    // on a file whose text never reached the disk.
    return syncFile(fd);
}

// Leaves `link` unset, since a FileInfo does not know which link led to the file; readFile and
// replaceRegular fill it in afterwards.
FileIdentity identityOf(const FileInfo& info) {
    FileIdentity id;
    id.known = true;
    id.device = info.device;
    id.inode = info.inode;
    id.size = info.size;
    id.modified = info.modified;
    id.modifiedNs = info.modifiedNs;
    return id;
}

FileStatus FileSystem::replaceFile(const std::string& path, const std::string& text, const FileIdentity& expected,
                                   FileIdentity* written) {
    return replaceRegular(path, text, true, expected, written);
}

// Temporary files of earlier saves of `name` in dir whose process has gone (killed while
// saving) hold a full copy that nothing else removes.
void FileSystem::removeLeftOvers(const std::string& dir, const std::string& name) {
    // The names are collected first and removed afterwards, so the directory does not change while
    // it is being read.
    std::vector<std::string> names;
    // Must match tempName in replaceRegular. For "a.txt" and process 1234 the first name is
    // ".a.txt.1234.0.tmp", which leaves "1234.0" as the middle part.
    const std::string prefix = "." + name + ".";
    if (readDirectory(dir.empty() ? "." : dir, [&](std::string_view n, EntryKind) {
            if (n.size() > prefix.size() && n.compare(0, prefix.size(), prefix) == 0) names.emplace_back(n);
        }) != 0) {
        return;
    }
    for (const std::string& n : names) {
        // At least one character must stand between prefix and ".tmp"; this also keeps the length
        // computed for `middle` from wrapping below zero.
        if (n.size() <= prefix.size() + 4 || n.compare(0, prefix.size(), prefix) != 0) continue;
        if (n.compare(n.size() - 4, 4, ".tmp") != 0) continue;
        // What is between: the process number, a dot and the attempt number.
        const std::string middle = n.substr(prefix.size(), n.size() - prefix.size() - 4);
        const size_t dot = middle.find('.');
        // Both numbers must be there, and the first may have at most nine digits, so that atoi
        // cannot overflow an int.
        if (dot == 0 || dot == std::string::npos || dot + 1 == middle.size() || dot > 9) continue;
        // The first character that is no digit has to be the dot, and digits alone may follow it:
        // "12a.0" is left alone.
        if (middle.find_first_not_of("0123456789", 0) != dot ||
            middle.find_first_not_of("0123456789", dot + 1) != std::string::npos) {
            continue;
        }
        const int pid = std::atoi(middle.substr(0, dot).c_str());
        // A process that still runs may be in the middle of its save, and this one may have a save
        // of its own under way. If the number has been reused by another process, the file merely
        // stays.
        if (pid <= 0 || pid == processId() || processExists(pid)) continue;
        FileInfo info;
        if (statPath(dir + n, false, info) == 0 && info.isRegular) removeFile(dir + n);
    }
}

// followLinks is true for an ordinary save and false for writeCopy, which must not write through a
// link. An `expected` that is not known turns off the comparison with the file read earlier;
// `written` may be null, and is set once the rename has succeeded.
FileStatus FileSystem::replaceRegular(const std::string& path, const std::string& text, bool followLinks,
                                      const FileIdentity& expected, FileIdentity* written) {
    if (path.empty()) return status(ENOENT);
    if (path.back() == '/') return status(EISDIR);

    std::string target = path;
    WriteRoute route;
    auto refused = [](const std::string& why) {
        FileStatus r{75, why};
        r.refusal = why;
        return r;
    };
    FileInfo info;
    // Looks at the path itself, without following. When links are followed, err and info are
    // replaced below by those of the target.
    int err = statPath(path, false, info);
    if (err == 0 && info.isLink && !followLinks) return status(EEXIST);
    if (followLinks) {
        route = writeRoute(path);
        if (route.error != 0) return status(route.error);
        const std::string why = linkRefusal(nameOf(path), route, expected.link, userId());
        if (!why.empty()) return refused(why);
        // The temporary file is renamed over the link's target, not over the link, so the link
        // survives the save.
        if (route.followed) target = route.target;
        err = statPath(target, true, info);
    }
    // ENOENT is no failure here: the file is then created.
    if (err != 0 && err != ENOENT) return status(err);
    const bool exists = err == 0;
    if (exists && info.isDirectory) return status(EISDIR);
    if (exists && !followLinks && !info.isRegular) return status(EEXIST);
    // Needed because rename asks for write permission on the directory, not on the file: without
    // this test a write-protected file would be replaced.
    if (exists && !mayWrite(target, info)) return status(EACCES);
    FileStatus changed{75, "the file has changed since it was read or saved"};
    changed.changed = true;
    // A file that has been deleted since it was read does not count as changed; it is written
    // anew.
    if (expected.known && exists && !identityOf(info).sameFile(expected)) return changed;

    // The temporary file has to be in the target's own directory, because rename cannot move a
    // file to another file system.
    const std::string dir = directoryOf(target);
    removeLeftOvers(dir, nameOf(target));
    // removeLeftOvers takes these names apart again, so a change of the form has to be made in
    // both places.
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
            // O_EXCL makes this fail with EEXIST if the name is taken, even by a link, and the
            // next number is tried. Other errors end the loop at once.
            err = openFile(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666, fd);
            if (err != EEXIST) break;
        }
        if (err != 0) return status(err);
    }

    // A new file gets no old info and keeps mode 0666 less the umask.
    err = fillTemp(fd, text, exists ? &info : nullptr);
    FileInfo made;
    // Taken from the open descriptor after the last write. The rename keeps inode, size and
    // modification time, so this still describes the file once it is in place; a stat of the path
    // afterwards might already see someone else's save.
    if (err == 0 && written != nullptr) err = statOpen(fd, made);
    if (unnamed && err == 0) {
        // Complete and on the disk: now it gets a name, to be renamed over the old file.
        for (int n = 0; n < kTempAttempts; ++n) {
            temp = tempName(n);
            err = linkFile(fd, temp);
            if (err != EEXIST) break;
        }
        // No link was made, so the last name tried may belong to another file. Clearing it keeps
        // the cleanup below from deleting that one.
        if (err != 0) temp.clear();
    }
    const int closeErr = closeFile(fd);
    // Some file systems report a failed write only at close, so that error stops the rename too;
    // an earlier error is kept in preference.
    if (err == 0) err = closeErr;
    // The last look before replacing: someone may have saved while the text was written, or
    // put a link in the way.
    bool replacedMeanwhile = false;
    std::string why;
    if (err == 0 && followLinks) {
        // The path is walked again from the start: it must lead to the same target, by way of a
        // link or not as before, and pass the same link rules.
        const WriteRoute now = writeRoute(path);
        why = linkRefusal(nameOf(path), now, expected.link, userId());
        if (why.empty() &&
            (now.error != 0 || now.followed != route.followed || (route.followed && now.target != route.target)))
            why = nameOf(path) + " now leads to " + (now.target.empty() ? path : now.target) + ": not written";
    }
    if (err == 0 && why.empty() && expected.known) {
        FileInfo now;
        // As in the first check, a target that has vanished is not held to be changed.
        replacedMeanwhile = statPath(target, true, now) == 0 && !identityOf(now).sameFile(expected);
    }
    // rename swaps the files in one step, so a reader opening the path finds either the old text
    // or the new, not a part of it.
    if (err == 0 && why.empty() && !replacedMeanwhile) err = renameFile(temp, target);
    // In all these cases the old file is untouched; the temporary one goes if it has a name, while
    // an unnamed one vanished when it was closed. A refusal is reported before a change, and a
    // change before a plain error.
    if (err != 0 || replacedMeanwhile || !why.empty()) {
        if (!temp.empty()) removeFile(temp);
        if (!why.empty()) return refused(why);
        return replacedMeanwhile ? changed : status(err);
    }
    // Recording the link as well lets the next save through the same link pass linkRefusal.
    if (written != nullptr) {
        *written = identityOf(made);
        written->link = route.link;
    }
    // Make the rename itself durable; the file is in place whether or not this works.
    int dirFd = -1;
    if (openFile(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, dirFd) == 0) {
        syncFile(dirFd);
        closeFile(dirFd);
    }
    return {};
}

FileStatus FileSystem::readFile(const std::string& path, std::string& text, std::size_t limit, FileIdentity* identity) {
    text.clear();
    FileStatus notRegular{75, "not a regular file"};
    notRegular.notRegular = true;
    // Opened without waiting (a FIFO would wait for a writer) and never as the controlling
    // terminal; then anything but a regular file is refused.
    LinkIdentity link;
    // Looked at before the open: if another link is put in its place in between, a later save
    // finds a link that differs from the recorded one and refuses.
    if (identity != nullptr) linkAt(path, link);
    int fd = -1;
    if (int err = openFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0, fd)) return status(err);
    FileInfo info;
    int err = statOpen(fd, info);
    if (err == 0 && !info.isRegular) {
        closeFile(fd);
        return notRegular;
    }
    // The size the file system reports is not trusted (files under /proc report 0 or far
    // less than they give): up to the limit, then one small read to see whether more
    // follows (of 8 bytes, as some /proc files take no less).
    std::vector<char> buffer(65536);
    bool more = false;
    while (err == 0) {
        const bool probe = text.size() >= limit;
        size_t got = 0;
        // With a limit of 100000 and full reads this asks for 65536 bytes, then 34464, then 8 as
        // the probe. A probe that gets nothing means the text fits, so a file of exactly the limit
        // is accepted.
        err = readSome(fd, buffer.data(), probe ? 8 : std::min(buffer.size(), limit - text.size()), got);
        if (err == EINTR) {
            // Without the reset the loop condition would end the reading as if it had failed.
            err = 0;
            continue;
        }
        if (err != 0 || got == 0) break;
        if (probe) {
            more = true;
            break;
        }
        text.append(buffer.data(), got);
    }
    closeFile(fd);
    if (err != 0) {
        text.clear();
        return status(err);
    }
    if (more) {
        text.clear();
        FileStatus large{75, "larger than " + std::to_string(limit) + " bytes"};
        large.tooLarge = true;
        return large;
    }
    // The identity comes from the stat made before the reading, so a write during the read shows
    // up as a change at the next save.
    if (identity != nullptr) {
        *identity = identityOf(info);
        identity->link = link;
    }
    return {};
}

// A new file holding text, never an existing one nor through a link.
int FileSystem::createNew(const std::string& path, const std::string& text) {
    int fd = -1;
    if (int err = openFile(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666, fd)) return err;
    int err = writeAll(fd, text);
    if (err == 0) err = syncFile(fd);
    const int closeErr = closeFile(fd);
    if (err == 0) err = closeErr;
    // O_EXCL guarantees that this call made the file, so removing the unfinished one cannot hit an
    // older file.
    if (err != 0) removeFile(path);
    return err;
}

// Tries path, then path.1 up to path.99, and tells in `written` which name was used; it stays
// empty on failure.
FileStatus FileSystem::writeCopy(const std::string& path, const std::string& text, std::string& written) {
    written.clear();
    constexpr int kCopyNames = 100;
    for (int n = 0; n < kCopyNames; ++n) {
        const std::string name = n == 0 ? path : path + "." + std::to_string(n);
        FileInfo info;
        // Links are not followed, so one that leads nowhere counts as a taken name.
        int err = statPath(name, false, info);
        if (err == ENOENT) {
            err = createNew(name, text);
            if (err == EEXIST) continue;  // someone made it just now
            if (err == 0) written = name;
            return status(err);
        }
        if (err != 0) return status(err);
        // An earlier copy of this user's is replaced; anything else is left alone.
        if (!info.isRegular || info.uid != userId()) continue;
        // The empty identity asks for no comparison with an earlier read; an old copy is meant to
        // be overwritten. With false, a link put there since the stat is refused.
        const FileStatus st = replaceRegular(name, text, false, {}, nullptr);
        if (st.ok()) {
            written = name;
            return st;
        }
        if (st.error != 75) return st;  // 75: it changed under us or is write-protected: the next name
    }
    return status(EEXIST);
}

// Follows links, so one that leads nowhere is Missing. A missing path is a success with that kind;
// File covers whatever exists and is no directory.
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
    // On Linux the name may lack the leading slash when the directory is out of reach of the
    // current root, and it would then read as a relative path.
    if (dir.empty() || dir.front() != '/') return status(ENOENT);
    if (dir.back() != '/') dir += '/';
    return {};
}

namespace {

// The entry's size and local time of the last modification, from its stat.
void fillDetails(DirectoryEntry& e, const FileInfo& info) {
    if (info.isLink) return;  // a dangling link: nothing to examine
    e.size = info.size;
    const std::time_t t = static_cast<std::time_t>(info.modified);
    std::tm tm{};
    // If the time cannot be converted, the date fields keep their defaults and the size is still
    // given.
    if (::localtime_r(&t, &tm) != nullptr) {
        // tm counts years from 1900 and months from 0: 124 and 0 mean January 2024.
        e.year = tm.tm_year + 1900;
        e.month = tm.tm_mon + 1;
        e.day = tm.tm_mday;
        e.hour = tm.tm_hour;
        e.minute = tm.tm_min;
    }
}

}  // namespace

// Falls back on the link itself if following it fails, so in `info` isLink is set just for a link
// whose target could not be examined. When both fail, the error is that of the first try.
int FileSystem::statEntry(const std::string& path, FileInfo& info) {
    const int err = statPath(path, true, info);
    if (err == 0 || statPath(path, false, info) == 0) return 0;
    return err;
}

DirectoryEntry FileSystem::examine(const std::string& base, std::string_view name, EntryKind kind, EntryDetail detail) {
    DirectoryEntry e;
    e.name = name;
    // Saves a stat per entry where the kind from the directory is enough. Links come as Unknown
    // and are therefore examined, since what they lead to decides the attribute.
    const bool needStat = kind == EntryKind::Unknown || detail == EntryDetail::Everything ||
                          (detail == EntryDetail::Permissions && kind == EntryKind::Regular);
    if (!needStat) {
        FileInfo told;  // what the directory told: the kind, and no permission bit missing
        told.isDirectory = kind == EntryKind::Directory;
        told.isRegular = kind == EntryKind::Regular;
        told.mode = 0666;
        e.attribute = entryAttribute(e.name, &told);
        return e;
    }
    FileInfo info;
    // An entry that has gone since the directory was read, or that cannot be examined, is still
    // reported, with the attribute for a null info.
    const bool known = statEntry(base + e.name, info) == 0;
    e.attribute = entryAttribute(e.name, known ? &info : nullptr);
    if (known && detail == EntryDetail::Everything) fillDetails(e, info);
    return e;
}

FileStatus FileSystem::listDirectory(const std::string& dir, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    const FileStatus st =
        scanDirectory(dir, {}, EntryDetail::Everything, [&](DirectoryEntry&& e) { entries.push_back(std::move(e)); });
    // All or nothing: a failure half-way through leaves no partial list.
    if (!st.ok()) entries.clear();
    return st;
}

FileStatus FileSystem::scanDirectory(const std::string& dir, const EntryFilter& wanted, EntryDetail detail,
                                     const EntrySink& found) {
    // The base ends in a slash, so that a name can be put straight after it: "src" becomes "src/",
    // and an empty name means the current directory.
    const std::string base = dir.empty() ? "./" : dir.back() == '/' ? dir : dir + "/";
    return status(readDirectory(base, [&](std::string_view name, EntryKind kind) {
        // The filter sees name and kind before anything is examined, so unwanted entries cost no
        // stat. An empty filter lets everything through.
        if (!wanted || wanted(name, kind)) found(examine(base, name, kind, detail));
    }));
}

FileStatus FileSystem::lookupEntry(const std::string& dir, const std::string& name, DirectoryEntry& entry,
                                   bool& exists) {
    entry = DirectoryEntry{};
    exists = false;
    const std::string base = dir.empty() ? "./" : dir.back() == '/' ? dir : dir + "/";
    FileInfo info;
    const int err = statEntry(base + name, info);
    if (err == ENOENT || err == ENOTDIR) {
        // No such entry, or no such directory: the directory tells which.
        FileInfo d;
        // A missing entry in an existing directory is a success with `exists` false; if the
        // directory itself is missing, its error is returned.
        if (int e = statPath(base, true, d)) return status(e);
        return d.isDirectory ? FileStatus{} : status(ENOTDIR);
    }
    if (err != 0) return status(err);
    exists = true;
    entry.name = name;
    entry.attribute = entryAttribute(name, &info);
    fillDetails(entry, info);
    return {};
}

FileStatus FileSystem::pathInfo(const std::string& path, FileInfo& info) {
    info = FileInfo{};
    return status(statPath(path, true, info));
}

FileStatus FileSystem::linkAt(const std::string& path, LinkIdentity& link) {
    link = LinkIdentity{};
    // Reading the link answers for anything else too (EINVAL: no link), without a stat.
    std::string text;
    int err = readLink(path, text);
    if (err == EINVAL || err == ENOENT) return {};
    if (err != 0) return status(err);
    FileInfo info;
    if ((err = statPath(path, false, info)) != 0) return status(err);
    // The link may have been replaced between the two calls; then what stands there is treated as
    // no link.
    if (!info.isLink) return {};
    link.known = true;
    link.device = info.device;
    link.inode = info.inode;
    link.text = text;
    return {};
}

namespace {

// The names of a path between its slashes, empty ones dropped.
void splitInto(const std::string& path, std::vector<std::string>& out) {
    // "/a//b/" gives "a" and "b". The slash position is set to the path's end after the last name,
    // so `from` passes the size and the loop stops.
    for (size_t from = 0; from <= path.size();) {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        if (slash > from) out.push_back(path.substr(from, slash - from));
        from = slash + 1;
    }
}

// The kernel follows no more links in one walk.
constexpr int kMostLinks = 40;

}  // namespace

// Follows the path name by name, as the kernel would, to learn the final target and the owner of
// each link on the way. A link that must not be followed is noted in refusedLink and the walk goes
// on, so that the message can name the target; `error` is for walks that cannot be finished.
WriteRoute FileSystem::writeRoute(const std::string& path) {
    WriteRoute route;
    FileInfo own;
    if (statPath(path, false, own) == 0 && own.isLink) {
        LinkIdentity link;
        if (linkAt(path, link).ok()) route.link = link;
        route.linkOwner = own.uid;
    }
    // The walk keeps the names still to go, last first, and the directory reached so far as
    // an absolute path without links ("" for the root).
    std::string reached;
    if (path.empty() || path[0] != '/') {
        if ((route.error = getCurrentDir(reached)) != 0) return route;
        while (!reached.empty() && reached.back() == '/') reached.pop_back();
    }
    std::vector<std::string> names, more;
    splitInto(path, more);
    names.assign(more.rbegin(), more.rend());
    int links = 0;
    const unsigned user = userId();
    while (!names.empty()) {
        std::string name;
        name.swap(names.back());
        names.pop_back();
        if (name == ".") continue;
        if (name == "..") {
            // Cutting the last name is right because `reached` contains no links: "/a/b" becomes
            // "/a". At the root rfind finds nothing, and the min turns that into position 0.
            reached.erase(std::min(reached.size(), reached.rfind('/')));
            continue;
        }
        const std::string next = reached + "/" + name;
        FileInfo info;
        const int err = statPath(next, false, info);
        // Just the last name may be missing. This holds after a link too: a link to a file that
        // does not exist yet gives that file as the target.
        if (err == ENOENT && names.empty()) {  // a new file
            reached = next;
            break;
        }
        if (err != 0) {
            route.error = err;
            return route;
        }
        if (!info.isLink) {
            if (!names.empty() && !info.isDirectory) {
                route.error = ENOTDIR;
                return route;
            }
            reached = next;
            continue;
        }
        // Ends circles: with two links that point to each other, the 41st step gives ELOOP.
        if (++links > kMostLinks) {
            route.error = ELOOP;
            return route;
        }
        route.followed = true;
        FileInfo dir;
        const bool shared = statPath(reached.empty() ? "/" : reached, true, dir) == 0 &&
                            (dir.mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
        // In a directory that everyone may write to and that has the sticky bit, such as /tmp, a
        // link counts as acceptable if it belongs to this user or to the directory's owner. The
        // first one that does not is kept.
        if (shared && info.uid != user && info.uid != dir.uid && route.refusedLink.empty()) {
            // refusedAtPath tells whether that link is the path's own last part or one met further
            // along, which decides the wording in linkRefusal.
            route.refusedLink = next;
            route.refusedAtPath =
                route.link.known && info.device == route.link.device && info.inode == route.link.inode;
        }
        std::string text;
        if ((route.error = readLink(next, text)) != 0) return route;
        // An absolute link starts again at the root; a relative one goes on from the directory
        // that holds it, which is what `reached` still is.
        if (!text.empty() && text[0] == '/') reached.clear();
        more.clear();
        splitInto(text, more);
        // The link's names go on top of those still waiting: for "l/f" with l leading to "x/y",
        // the walk goes on with x, y and then f.
        names.insert(names.end(), more.rbegin(), more.rend());
    }
    route.target = reached.empty() ? "/" : reached;
    return route;
}

// An empty result means the save may go on. Links of other users in shared directories are refused
// first, even if unchanged; after that, a path that is a link passes only if it is the one
// recorded in `expected`. A caller without a recorded link therefore cannot save through one.
std::string FileSystem::linkRefusal(const std::string& name, const WriteRoute& route, const LinkIdentity& expected,
                                    unsigned user) {
    // The walk may have ended before a target was known; the text of the link then stands in for
    // it.
    const std::string target = route.target.empty() ? route.link.text : route.target;
    const bool same = route.link.known && expected.known && route.link == expected;
    if (!route.refusedLink.empty() && !route.refusedAtPath)
        return name + " leads through " + route.refusedLink + ", a link owned by another user: not written";
    if (route.refusedAtPath)
        return name + (same ? " is a link to " : " is now a link to ") + target +
               ", owned by another user: not written";
    if (route.link.known && !same)
        return name + " is now a link to " + target + (route.linkOwner != user ? ", owned by another user" : "") +
               ": not written";
    return "";
}

int PosixFileSystem::openFile(const std::string& path, int flags, unsigned mode, int& fd) {
    fd = ::open(path.c_str(), flags, static_cast<mode_t>(mode));
    return fd < 0 ? errno : 0;
}

int PosixFileSystem::linkFile(int fd, const std::string& path) {
    // An unnamed file can be reached through its entry under /proc. AT_SYMLINK_FOLLOW makes linkat
    // give the name to the open file and not to that entry. An existing name is not replaced but
    // gives EEXIST.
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
    // Not repeated after EINTR: Linux has released the descriptor by then, and the number may
    // already belong to another file.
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
    fillInfo(st, info);
    return 0;
}

int PosixFileSystem::statOpen(int fd, FileInfo& info) {
    struct stat st {};
    if (::fstat(fd, &st) < 0) return errno;
    fillInfo(st, info);
    return 0;
}

bool PosixFileSystem::mayWrite(const std::string& path, const FileInfo& info) {
    // The superuser may write anything; a file that nobody may write is still refused.
    if (::geteuid() == 0) return (info.mode & 0222) != 0;
    // AT_EACCESS checks with the effective user and group, the ones that open goes by; the default
    // would be the real ones.
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

unsigned PosixFileSystem::userId() {
    return static_cast<unsigned>(::geteuid());
}

bool PosixFileSystem::processExists(int pid) {
    // Signal 0 sends nothing and just checks. A process of another user gives EPERM, which still
    // means it exists.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

int PosixFileSystem::readLink(const std::string& path, std::string& text) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) return errno;
        // readlink cuts a long text without an error and adds no final zero, so a completely
        // filled buffer may hold a cut text: it is enlarged and read again.
        if (static_cast<size_t>(n) < buffer.size()) {
            text.assign(buffer.data(), static_cast<size_t>(n));
            return 0;
        }
        if (buffer.size() > (1u << 16)) return ENAMETOOLONG;
        buffer.resize(buffer.size() * 4);
    }
}

int PosixFileSystem::getCurrentDir(std::string& dir) {
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            dir = buffer.data();
            return 0;
        }
        // ERANGE means the buffer is too small; it doubles from 4096 bytes until it has passed one
        // mebibyte, and other errors are returned at once.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return errno;
        buffer.resize(buffer.size() * 2);
    }
}

int PosixFileSystem::processId() {
    return static_cast<int>(::getpid());
}

int PosixFileSystem::readDirectory(const std::string& dir, const NameSink& each) {
    // The unique_ptr closes the directory on each way out, also when `each` throws.
    const std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
    if (!d) return errno;
    for (;;) {
        // readdir returns null both at the end and on failure, and errno alone tells them apart.
        // It is cleared each time because `each` may have changed it.
        errno = 0;
        const dirent* e = ::readdir(d.get());
        if (e == nullptr) return errno;
        EntryKind kind = EntryKind::Other;
        switch (e->d_type) {
            case DT_REG: kind = EntryKind::Regular; break;
            case DT_DIR: kind = EntryKind::Directory; break;
            case DT_LNK:
            // Some file systems do not tell the kind, and for a link the target's kind is what
            // counts; Unknown makes examine() ask.
            case DT_UNKNOWN: kind = EntryKind::Unknown; break;
            default: break;
        }
        // "." and ".." are passed on like other names; leaving them out is up to the receiver.
        each(e->d_name, kind);
    }
}

namespace {

std::unique_ptr<FileSystem>& installed() {
    // A static inside the function is made at the first call, so it is ready even for code that
    // runs before main.
    static std::unique_ptr<FileSystem> fs;
    return fs;
}

}  // namespace

FileSystem& files() {
    static PosixFileSystem real;
    return installed() ? *installed() : real;
}

// A null pointer brings back the real file system. The one installed before is destroyed here, so
// a reference obtained from files() must not be kept across this call; nothing locks the exchange
// against other threads.
void installFileSystem(std::unique_ptr<FileSystem> fs) {
    installed() = std::move(fs);
}

}  // namespace pavix
