#pragma once
// Guards a document that the editor has open against a second writer: a lock file beside
// it while one editor window has it open ("job.mes" has ".job.mes.lock"), and the file's
// stamp as last read or written, which tells at save time that another window or program
// wrote the file since.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace meridan {

// Who holds a document open, as its lock file says.
struct LockOwner {
    std::string user;
    std::string host;
    long pid = 0;
    std::string instance; // one window among several of one process
    std::string since;    // "14-12-2026 01:23:45"
};

// The lock file of `document`: a hidden file beside it.
std::filesystem::path lockFilePath(const std::filesystem::path& document);

// The window that holds `document` open while it still runs. A lock file left by a program
// that has ended (same machine, its process gone), or one that cannot be read, holds nothing.
std::optional<LockOwner> lockHolder(const std::filesystem::path& document);

// "anna on survey-pc (process 4711) since 14-12-2026 01:23:45"
std::string lockOwnerText(const LockOwner& owner);

// The lock of one open document. Releasing it (or destroying it) removes the lock file,
// unless another window has taken it over since.
class DocumentLock {
public:
    // Takes the lock of `document`, taking over a stale one. Nothing when another running
    // window holds it or no file can be written beside the document.
    static std::optional<DocumentLock> take(const std::filesystem::path& document);

    DocumentLock(DocumentLock&& other) noexcept;
    DocumentLock& operator=(DocumentLock&& other) noexcept;
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;
    ~DocumentLock();

    const std::filesystem::path& document() const { return document_; }
    bool owns(const LockOwner& owner) const;

private:
    DocumentLock(std::filesystem::path document, std::string instance);
    void release();

    std::filesystem::path document_;
    std::string instance_;
};

// What tells one version of a file from the next: its size, its time of last change and
// its file number (a save that renames a new file over the old one changes it even within
// the time resolution of a USB stick's file system).
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    std::uintmax_t fileNumber = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStamp(const std::filesystem::path& path);

} // namespace meridan
