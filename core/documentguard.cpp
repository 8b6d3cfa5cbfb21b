#include "core/documentguard.h"

#include "core/formats.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace meridan {
namespace {

constexpr const char* kLockMark = "Meridan document lock";

// The locks this process holds now: a lock naming this process but none of them was left
// by an earlier program that had the same process number.
std::set<std::string>& liveInstances()
{
    static std::set<std::string> instances;
    return instances;
}

std::string hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

std::string userName()
{
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return entry->pw_name;
    if (const char* user = std::getenv("USER"))
        return user;
    return "?";
}

std::optional<LockOwner> readLockFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string mark, pid;
    LockOwner owner;
    if (!std::getline(in, mark) || mark != kLockMark || !std::getline(in, owner.user) || !std::getline(in, owner.host) ||
        !std::getline(in, pid) || !std::getline(in, owner.instance) || !std::getline(in, owner.since))
        return std::nullopt;
    const auto number = parseInt64(pid);
    if (!number || *number <= 0)
        return std::nullopt;
    owner.pid = static_cast<long>(*number);
    return owner;
}

bool stillRuns(const LockOwner& owner)
{
    if (owner.host != hostName())
        return true; // another machine's process cannot be asked: its lock stands
    if (owner.pid == static_cast<long>(::getpid()))
        return liveInstances().count(owner.instance) > 0;
    return ::kill(static_cast<pid_t>(owner.pid), 0) == 0 || errno == EPERM;
}

// A file system without hard links (FAT and exFAT, as on USB sticks and memory cards).
bool noHardLinks(int error) { return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS; }

// Creates the lock only when none is there, writing it in one piece.
bool createLockExclusively(const std::filesystem::path& lock, const std::string& content)
{
    const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ::close(fd);
    if (!written) {
        std::error_code ec;
        std::filesystem::remove(lock, ec);
    }
    return written;
}

// Writes the lock whole beside the document and links it to the lock's name, which fails
// when a lock is there already: a reader never sees half a lock file. Where the file
// system has no hard links, the lock is created exclusively instead.
bool placeLock(const std::filesystem::path& lock, const std::string& instance)
{
    std::ostringstream content;
    content << kLockMark << '\n' << userName() << '\n' << hostName() << '\n' << ::getpid() << '\n' << instance << '\n'
            << numericDateText() << ' ' << timeText() << '\n';
    const auto temporary = lock.parent_path() / (lock.filename().string() + "." + instance);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << content.str()).flush())
            return false;
    }
    const bool linked = ::link(temporary.c_str(), lock.c_str()) == 0;
    const int linkError = errno;
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    if (!linked && noHardLinks(linkError))
        return createLockExclusively(lock, content.str());
    return linked;
}

} // namespace

std::filesystem::path lockFilePath(const std::filesystem::path& document)
{
    return document.parent_path() / ("." + document.filename().string() + ".lock");
}

std::optional<LockOwner> lockHolder(const std::filesystem::path& document)
{
    auto owner = readLockFile(lockFilePath(document));
    if (owner && stillRuns(*owner))
        return owner;
    return std::nullopt;
}

std::string lockOwnerText(const LockOwner& owner)
{
    return owner.user + " on " + owner.host + " (process " + std::to_string(owner.pid) + ") since " + owner.since;
}

std::optional<DocumentLock> DocumentLock::take(const std::filesystem::path& document)
{
    static int taken = 0;
    const std::string instance = std::to_string(::getpid()) + "-" + std::to_string(++taken);
    const auto lock = lockFilePath(document);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (placeLock(lock, instance)) {
            liveInstances().insert(instance);
            return DocumentLock(document, instance);
        }
        if (lockHolder(document))
            return std::nullopt;
        std::error_code ec;
        std::filesystem::remove(lock, ec); // stale: its program has ended
    }
    return std::nullopt;
}

DocumentLock::DocumentLock(std::filesystem::path document, std::string instance)
    : document_(std::move(document)), instance_(std::move(instance))
{
}

DocumentLock::DocumentLock(DocumentLock&& other) noexcept
    : document_(std::move(other.document_)), instance_(std::move(other.instance_))
{
    other.instance_.clear();
}

DocumentLock& DocumentLock::operator=(DocumentLock&& other) noexcept
{
    if (this != &other) {
        release();
        document_ = std::move(other.document_);
        instance_ = std::move(other.instance_);
        other.instance_.clear();
    }
    return *this;
}

DocumentLock::~DocumentLock() { release(); }

bool DocumentLock::owns(const LockOwner& owner) const
{
    return !instance_.empty() && owner.instance == instance_ && owner.host == hostName();
}

void DocumentLock::release()
{
    if (instance_.empty())
        return;
    const auto lock = lockFilePath(document_);
    if (const auto owner = readLockFile(lock); owner && owns(*owner)) {
        std::error_code ec;
        std::filesystem::remove(lock, ec);
    }
    liveInstances().erase(instance_);
    instance_.clear();
}

FileStamp fileStamp(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = static_cast<std::uintmax_t>(status.st_size);
    stamp.seconds = status.st_mtim.tv_sec;
    stamp.nanoseconds = status.st_mtim.tv_nsec;
    stamp.fileNumber = static_cast<std::uintmax_t>(status.st_ino);
    return stamp;
}

} // namespace meridan
