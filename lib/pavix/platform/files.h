// Files and directories: the only code that touches the file system. The operations the
// program uses are plain member functions built on a few system calls; the calls are
// virtual so that a test can make any one of them fail (a disk that fills up part-way, a
// rename that is refused) while the rest run on the real file system.
//
// Errors are reported as classic error numbers (classicFileError) together with the
// system's own text: 53 file not found, 61 disk full, 64 bad file name, 75 path/file access
// error, 76 path not found, 57 device input/output error and so on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../export.h"

PAVIX_API_BEGIN
namespace pavix {

// Outcome of a file operation: error 0 on success, else a classic error number.
struct FileStatus {
    int error = 0;
    std::string detail;  // the system's description, empty on success
    // replaceFile only: the file is no longer the one the caller named as expected (error 75).
    bool changed = false;
    // readFile only: not a regular file, or larger than the limit (error 75).
    bool notRegular = false, tooLarge = false;
    // replaceFile only: a symbolic link at the path (or on the way to its file) is not followed
    // (error 75); what the path now is, for the user: "F.FRM is now a link to /x/y: not written".
    std::string refusal{};
    bool ok() const { return error == 0; }
};

// The classic error number for a system error number (errno).
int classicFileError(int sysError);

enum class PathKind { Missing, File, Directory };

// What a stat of a path tells the operations below.
struct FileInfo {
    bool isDirectory = false;
    bool isRegular = false;
    bool isLink = false;  // only when the link itself was asked about
    unsigned mode = 0;    // permission bits (07777)
    unsigned uid = 0, gid = 0;
    std::uint64_t size = 0;
    long long modified = 0;    // time of the last modification, seconds since the epoch
    long long modifiedNs = 0;  // its nanoseconds
    std::uint64_t device = 0, inode = 0;
};

// The symbolic link a path was when a file was read or written through it, or when the user
// chose the path: a later save follows a link at the path only when it is still this one.
struct LinkIdentity {
    bool known = false;  // false: the path was no link
    std::uint64_t device = 0, inode = 0;
    std::string text;  // what the link holds
    bool operator==(const LinkIdentity&) const = default;
};

// Which file a path named when it was read or written: a later look at the path tells
// whether someone else has replaced or changed it since.
struct FileIdentity {
    bool known = false;  // false: nothing was read or written
    std::uint64_t device = 0, inode = 0, size = 0;
    long long modified = 0, modifiedNs = 0;
    LinkIdentity link;  // the path itself, when it was a symbolic link to the file
    bool operator==(const FileIdentity&) const = default;
    // The same file in the same state, whatever the path was.
    bool sameFile(const FileIdentity& o) const {
        return known == o.known && device == o.device && inode == o.inode && size == o.size && modified == o.modified &&
               modifiedNs == o.modifiedNs;
    }
};

// Where a write to a path goes, found as the kernel walks the path, every symbolic link on
// the way checked by the rule of the kernel's protected_symlinks setting (whatever the
// setting is): a link in a sticky directory that everyone may write is followed only when
// it belongs to the user or to the directory's owner.
struct WriteRoute {
    int error = 0;       // the system error of the walk (ENOENT: a directory on the way is missing)
    std::string target;  // the file written in the end: an absolute path without links
    LinkIdentity link;   // the path itself when it is a link
    unsigned linkOwner = 0;
    bool followed = false;  // a link was followed on the way (at path or in a directory)
    // The first link the rule refuses to follow; empty when none. refusedAtPath: it is the
    // link at path itself.
    std::string refusedLink;
    bool refusedAtPath = false;
};

// Attribute bits of a directory entry.
enum EntryAttribute : int {
    kReadOnlyEntry = 0x01,   // a regular file without any write permission bit
    kHiddenEntry = 0x02,     // a name starting with "." (other than "." and "..")
    kSystemEntry = 0x04,     // anything that is neither a regular file nor a directory
    kDirectoryEntry = 0x10,  // a directory (or a link to one)
    kArchiveEntry = 0x20,    // a regular file (or a link to one) that is not hidden
};

// The attribute bits of an entry named name whose stat told info (nullptr: it could not be
// examined, as a dangling link).
int entryAttribute(std::string_view name, const FileInfo* info);

// One entry of a directory, as listDirectory returns it.
struct DirectoryEntry {
    std::string name;
    int attribute = 0;  // EntryAttribute bits
    std::uint64_t size = 0;
    // Time of the last modification in local time: year, month 1-12, day 1-31, hour 0-23,
    // minute 0-59. All 0 when the entry could not be examined.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The kind of an entry as its directory tells it, before any stat: Unknown where the
// directory does not say, and for a link (whose target decides).
enum class EntryKind : unsigned char { Unknown, Regular, Directory, Other };

// How much scanDirectory and lookupEntry learn of each entry: its kind (the attribute
// without the read-only bit), also its permissions (the read-only bit), or everything (also
// its size and time).
enum class EntryDetail { Kind, Permissions, Everything };

// Whether an entry is wanted, told by its name and kind before anything is built of it.
using EntryFilter = std::function<bool(std::string_view name, EntryKind kind)>;
// Takes an entry a scan found.
using EntrySink = std::function<void(DirectoryEntry&& entry)>;
// Takes each name of a directory with the kind the directory gives it.
using NameSink = std::function<void(std::string_view name, EntryKind kind)>;

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Replaces the file at path with exactly text, or leaves it untouched: the text goes to
    // a new temporary file in the same directory, is flushed to the disk and then renamed
    // over the old file. Where the file system allows, the temporary file has no name until
    // it is complete, so that a program killed while writing leaves nothing behind. The new
    // file keeps the old one's permission bits (and, where the system allows, its owner); a
    // file that did not exist gets 0666 less the umask. A symbolic link at path is followed
    // (its target is replaced and the link stays) only when it is the link expected.link
    // names and every link on the way passes the rule of WriteRoute; otherwise nothing is
    // written and the status (error 75) has `refusal` set. On any failure the temporary file
    // is removed and the old file is as it was.
    //
    // A file without write permission for the user (for the superuser: without any write
    // permission bit) is refused (error 75), as a directory without it is. When expected is
    // known, a file at path must still be that one (one that has gone is simply written): if
    // not, nothing is written and the status has `changed` set. written, when given,
    // receives the identity of the new file (with the link written through). Hidden
    // temporary files of earlier saves of the same file whose process no longer exists are
    // removed.
    FileStatus replaceFile(const std::string& path, const std::string& text, const FileIdentity& expected = {},
                           FileIdentity* written = nullptr);
    // Reads the whole file at path into text: a regular file only (anything else, a FIFO or
    // a device, is refused without waiting for it), of at most limit bytes, however large the
    // file system says it is: no more than 8 bytes beyond the limit are ever read. identity,
    // when given, receives which file was read (and the link path was, if it was one).
    FileStatus readFile(const std::string& path, std::string& text, std::size_t limit = kNoReadLimit,
                        FileIdentity* identity = nullptr);
    static constexpr std::size_t kNoReadLimit = static_cast<std::size_t>(-1) / 2;
    // Writes text to a new file, for a copy kept while the program stops: path itself if no
    // entry of that name exists, or if it is a regular file of the user (then replaced);
    // otherwise path.1, path.2 and so on. Never writes through a symbolic link, never into
    // an existing file. written receives the name used.
    FileStatus writeCopy(const std::string& path, const std::string& text, std::string& written);
    // What is at path (symbolic links followed). A path that does not exist is Missing
    // without an error; a path through something that is not a directory is error 76.
    FileStatus pathKind(const std::string& path, PathKind& kind);
    // The current directory as an absolute path ending in "/" ("/" for the root).
    FileStatus currentDirectory(std::string& dir);
    // The entries of directory dir ("" is the current directory), "." and ".." included, in
    // the order the system gives them. Links are followed; an entry that cannot be examined
    // (a dangling link) is a system entry of size 0 without a time.
    FileStatus listDirectory(const std::string& dir, std::vector<DirectoryEntry>& entries);
    // One pass over directory dir ("" is the current directory): each entry that wanted
    // accepts (every entry when wanted is empty) goes to found, in the order the system gives
    // them, with what detail asks for; what detail does not ask for stays 0. An entry is
    // examined by a stat of its own only where its kind does not answer: a link or an
    // unknown kind always, a regular file for its permissions, every entry for Everything.
    // After an error, what found received is to be dropped.
    FileStatus scanDirectory(const std::string& dir, const EntryFilter& wanted, EntryDetail detail,
                             const EntrySink& found);
    // The entry of exactly that name in directory dir with all that its stat tells, looked
    // up directly instead of reading the directory: exists := whether there is one. A
    // directory that does not exist or is no directory is error 76, as for a listing.
    FileStatus lookupEntry(const std::string& dir, const std::string& name, DirectoryEntry& entry, bool& exists);
    // What a stat of path (links followed) tells.
    FileStatus pathInfo(const std::string& path, FileInfo& info);
    // The symbolic link at path now (link.known false when path is no link or is missing).
    FileStatus linkAt(const std::string& path, LinkIdentity& link);
    // Where a write to path would go (see WriteRoute).
    WriteRoute writeRoute(const std::string& path);
    // The user the rules of the file layer are applied for.
    unsigned userIdentity() { return userId(); }
    // Why a write to path is refused, for the user, or "" when route allows it: a link the
    // rule refuses, or a link at path other than `expected` (a link that was none, or
    // another one). `name` is how the message names path.
    static std::string linkRefusal(const std::string& name, const WriteRoute& route, const LinkIdentity& expected,
                                   unsigned user);

protected:
    // System calls. Each returns 0 or the system error number (errno) of its failure.
    virtual int openFile(const std::string& path, int flags, unsigned mode, int& fd) = 0;
    // Writes up to n bytes; written receives how many went out (possibly fewer than n).
    virtual int writeSome(int fd, const char* data, std::size_t n, std::size_t& written) = 0;
    // Reads up to n bytes; got receives how many came in (0 at the end of the file).
    virtual int readSome(int fd, char* data, std::size_t n, std::size_t& got) = 0;
    virtual int syncFile(int fd) = 0;
    virtual int closeFile(int fd) = 0;
    virtual int changeMode(int fd, unsigned mode) = 0;
    virtual int changeOwner(int fd, unsigned uid, unsigned gid) = 0;
    virtual int renameFile(const std::string& from, const std::string& to) = 0;
    // Gives an unnamed file (opened with O_TMPFILE) the name path.
    virtual int linkFile(int fd, const std::string& path) = 0;
    virtual int removeFile(const std::string& path) = 0;
    virtual int statPath(const std::string& path, bool followLinks, FileInfo& info) = 0;
    // What the symbolic link at path holds.
    virtual int readLink(const std::string& path, std::string& text) = 0;
    virtual int getCurrentDir(std::string& dir) = 0;
    virtual int processId() = 0;
    // The names in a directory, "." and ".." included, each handed to each with its kind as
    // the directory gives it.
    virtual int readDirectory(const std::string& dir, const NameSink& each) = 0;
    virtual int statOpen(int fd, FileInfo& info) = 0;
    // Whether the user may write the file: its permission bits for the user (the superuser:
    // any write bit).
    virtual bool mayWrite(const std::string& path, const FileInfo& info) = 0;
    virtual unsigned userId() = 0;
    // False only when no process pid exists.
    virtual bool processExists(int pid) = 0;

private:
    // The entry name of directory base (ending in "/") with its attribute from kind, examined
    // by a stat where kind and detail require it.
    DirectoryEntry examine(const std::string& base, std::string_view name, EntryKind kind, EntryDetail detail);
    // The entry at path by a stat of it (of the link itself when its target is missing):
    // 0, or the error of the stat that followed links.
    int statEntry(const std::string& path, FileInfo& info);
    int writeAll(int fd, const std::string& text);
    int fillTemp(int fd, const std::string& text, const FileInfo* old);
    int createNew(const std::string& path, const std::string& text);
    void removeLeftOvers(const std::string& dir, const std::string& name);
    FileStatus replaceRegular(const std::string& path, const std::string& text, bool followLinks,
                              const FileIdentity& expected, FileIdentity* written);
};

// The file system of the running system.
class PosixFileSystem : public FileSystem {
protected:
    int openFile(const std::string& path, int flags, unsigned mode, int& fd) override;
    int writeSome(int fd, const char* data, std::size_t n, std::size_t& written) override;
    int readSome(int fd, char* data, std::size_t n, std::size_t& got) override;
    int syncFile(int fd) override;
    int closeFile(int fd) override;
    int changeMode(int fd, unsigned mode) override;
    int changeOwner(int fd, unsigned uid, unsigned gid) override;
    int renameFile(const std::string& from, const std::string& to) override;
    int linkFile(int fd, const std::string& path) override;
    int removeFile(const std::string& path) override;
    int statPath(const std::string& path, bool followLinks, FileInfo& info) override;
    int readLink(const std::string& path, std::string& text) override;
    int getCurrentDir(std::string& dir) override;
    int processId() override;
    int readDirectory(const std::string& dir, const NameSink& each) override;
    int statOpen(int fd, FileInfo& info) override;
    bool mayWrite(const std::string& path, const FileInfo& info) override;
    unsigned userId() override;
    bool processExists(int pid) override;
};

// The identity of a file from what a stat of it gave.
FileIdentity identityOf(const FileInfo& info);

// The program's file system: a PosixFileSystem unless a test installed another.
FileSystem& files();
// Installs fs as the program's file system; nullptr puts the real one back.
void installFileSystem(std::unique_ptr<FileSystem> fs);

}  // namespace pavix
PAVIX_API_END
