#pragma once
// Opening files for one read or one write. Every routine that fails has already shown one
// warning through the host: message 707 "Error in reading of " (reading) or 708 "Error in
// writing to " (writing, appending), the path, CR LF and the reason; the caller stops
// quietly. Streams are opened in binary mode: the bytes on disk are what the file layer
// reads and writes (Windows-1252 text with CR LF is handled there). A stream closes when it
// goes out of scope; nothing keeps a file open between two operations.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace meridan {

// The error conditions of a failed open, each with its own catalogue text.
enum class FileError {
    InvalidName,       // 710 "Invalid filename."
    NotFound,          // 711 "File not found."
    AlreadyOpen,       // 712 "File already open."
    DeviceUnavailable, // 713 "Station invalid."
    DeviceNotReady,    // 714 "Station not ready."
    AccessRefused,     // 715 "Access refused."
    AccessViolation,   // 716 "Access violation."
    PathNotFound,      // 717 "Path not found."
    Unknown,           // 718 "Unknown error #" and the system's error number
};

struct FileFailure {
    FileError condition = FileError::Unknown;
    int systemError = 0; // errno of the failure, reported with FileError::Unknown
};

// The condition of a failed operation on `path`, from the system's error number.
FileFailure classifyFileError(int systemError, const std::filesystem::path& path);
// The reason text of a failure (one catalogue text per condition).
std::string fileErrorText(const FileFailure& failure);

std::optional<std::ifstream> openForInput(const std::filesystem::path& path);
// Creates or replaces the file.
std::optional<std::ofstream> openForOutput(const std::filesystem::path& path);
// Appends; creates the file when it is missing.
std::optional<std::ofstream> openForAppend(const std::filesystem::path& path);
// Reading an instrument's raw file.
std::optional<std::ifstream> openBinaryForInput(const std::filesystem::path& path);

// Whether a file (not a folder) exists. Silent.
bool fileExists(const std::filesystem::path& path);
// As fileExists, but when the check itself fails (no access to the folder, an invalid
// name) it shows the path and the reason in a warning box and gives false.
bool fileExistsReporting(const std::filesystem::path& path);

// Before the user is asked anything for a file that is to be written: whether a file can
// be written at `target` (a temporary file beside it is made and removed again). When it
// cannot, message 708 with the path and the system's reason was shown.
bool canWriteAt(const std::filesystem::path& target);

// Writes a file that the user may already have without ever leaving it half-written: the
// text goes to a temporary file beside it, which `commit` renames over the target.
// Destroying an uncommitted SaveFile removes the temporary file and leaves the target as
// it was.
class SaveFile {
public:
    // Opens the temporary file; on failure message 708 with the target path was shown.
    static std::optional<SaveFile> open(const std::filesystem::path& target);

    SaveFile(SaveFile&& other) noexcept;
    SaveFile& operator=(SaveFile&& other) noexcept;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;
    ~SaveFile();

    std::ofstream& stream() { return stream_; }
    const std::filesystem::path& target() const { return target_; }

    // Flushes, closes and renames over the target. On failure message 708 with the target
    // path was shown, the temporary file is removed and the target is unchanged.
    bool commit();

private:
    SaveFile(std::filesystem::path target, std::filesystem::path temporary, std::ofstream stream);
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::ofstream stream_;
    bool done_ = false;
};

} // namespace meridan
