// Test helpers for the file layer: the real file system with faults on request, and a
// scratch directory removed after the test.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <pavix/platform/files.h>

namespace pavix::testing_files {

// PosixFileSystem that fails the chosen step with the chosen system error.
class FaultyFiles : public PosixFileSystem {
public:
    std::size_t writeLimit = static_cast<std::size_t>(-1);  // bytes written before writes fail
    int writeError = ENOSPC;
    int syncError = 0, renameError = 0, chmodError = 0, closeError = 0, cwdError = 0;
    int createError = 0;  // creating a file for writing fails, as in a directory without write permission
    std::size_t bytesWritten = 0;

protected:
    int writeSome(int fd, const char* data, std::size_t n, std::size_t& written) override {
        written = 0;
        if (bytesWritten >= writeLimit) return writeError;
        // Hand over no more than the limit allows: the failure comes part-way, as on a full disk.
        int err = PosixFileSystem::writeSome(fd, data, std::min(n, writeLimit - bytesWritten), written);
        bytesWritten += written;
        return err;
    }
    int openFile(const std::string& path, int flags, unsigned mode, int& fd) override {
        if (createError && (flags & (O_WRONLY | O_RDWR))) {
            fd = -1;
            return createError;
        }
        return PosixFileSystem::openFile(path, flags, mode, fd);
    }
    int syncFile(int fd) override { return syncError ? syncError : PosixFileSystem::syncFile(fd); }
    int renameFile(const std::string& a, const std::string& b) override {
        return renameError ? renameError : PosixFileSystem::renameFile(a, b);
    }
    int changeMode(int fd, unsigned mode) override {
        return chmodError ? chmodError : PosixFileSystem::changeMode(fd, mode);
    }
    int closeFile(int fd) override {
        int err = PosixFileSystem::closeFile(fd);
        return closeError ? closeError : err;
    }
    int getCurrentDir(std::string& dir) override { return cwdError ? cwdError : PosixFileSystem::getCurrentDir(dir); }
};

// PosixFileSystem that counts the stats and the directory reads it is asked for.
class CountingFiles : public PosixFileSystem {
public:
    std::vector<std::string> statted;  // the paths, in order
    std::vector<std::string> read;     // the directories, in order

protected:
    int statPath(const std::string& path, bool followLinks, FileInfo& info) override {
        statted.push_back(path);
        return PosixFileSystem::statPath(path, followLinks, info);
    }
    int readDirectory(const std::string& dir, const NameSink& each) override {
        read.push_back(dir);
        return PosixFileSystem::readDirectory(dir, each);
    }
};

// The real file system, where the entries named in `planted` are owned by another user (as a
// link planted by uid 65534): the rule for shared directories can be tried as any user.
class PlantedFiles : public PosixFileSystem {
public:
    std::set<std::string> planted;  // absolute paths, as a walk of a path names them

protected:
    int statPath(const std::string& path, bool followLinks, FileInfo& info) override {
        const int err = PosixFileSystem::statPath(path, followLinks, info);
        if (err == 0 && !followLinks && planted.count(path) > 0) info.uid = 65534;
        return err;
    }
};

// A fresh directory under the system's temporary directory, removed with its contents.
class ScratchDir {
public:
    ScratchDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "pavix-files-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = templ + "/";
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }  // ends in "/"
    std::string operator/(const std::string& name) const { return path_ + name; }
    // Names of the entries, hidden ones included.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) names.insert(e.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline unsigned modeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

}  // namespace pavix::testing_files
