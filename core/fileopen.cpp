/*
 * Opens files for one read or one write and turns a failed open into one warning: the message
 * text, the path and a reason chosen from the system's error number. openStream checks the path
 * first, clears errno, opens in binary mode and, on failure, takes the error from errno or from
 * the path itself through lastOpenError. classifyFileError maps that number to a FileError, and
 * fileErrorText maps that to its catalogue text. SaveFile writes to a uniquely named temporary
 * file beside the target and renames it over the target on commit; done_ marks a SaveFile whose
 * temporary file needs no more handling.
 */
#include "core/fileopen.h"

#include "core/catalogue.h"
#include "core/host.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace meridan {
namespace {

constexpr int kReadFailed = 707;
constexpr int kWriteFailed = 708;

// Message text, path, CR LF and reason go out as a single warning, so the caller shows nothing
// more.
void reportFailure(int messageId, const std::filesystem::path& path, int systemError)
{
    warning(msgText(messageId) + path.string() + kCrLf + fileErrorText(classifyFileError(systemError, path)));
}

// The error of the open that just failed. The stream libraries set errno from the failed
// system call; where they did not, the path itself tells what is missing.
int lastOpenError(const std::filesystem::path& path, bool writing)
{
    // errno is read before the filesystem calls below can change it; openStream sets it to 0 just
    // before the open, so a nonzero value came from that open.
    const int saved = errno;
    if (saved != 0)
        return saved;
    std::error_code ec;
    if (path.empty())
        return EINVAL;
    // A bare name such as "job.mes" is checked against the current folder.
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec))
        return ENOENT;
    if (std::filesystem::is_directory(path, ec))
        return EISDIR;
    // When writing, a missing file in an existing folder would have been created, so a failure
    // there ends as EACCES rather than ENOENT.
    if (!writing && !std::filesystem::exists(path, ec))
        return ENOENT;
    return EACCES;
}

template <typename Stream>
std::optional<Stream> openStream(const std::filesystem::path& path, std::ios::openmode mode, bool writing)
{
    const int messageId = writing ? kWriteFailed : kReadFailed;
    if (path.empty()) {
        reportFailure(messageId, path, EINVAL);
        return std::nullopt;
    }
    // A folder opens as a stream on some systems; it is never a file to read or write.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        reportFailure(messageId, path, EISDIR);
        return std::nullopt;
    }
    // Cleared so that lastOpenError can tell an error set by this open from an older one.
    errno = 0;
    Stream stream(path, mode | std::ios::binary);
    if (!stream.is_open()) {
        reportFailure(messageId, path, lastOpenError(path, writing));
        return std::nullopt;
    }
    return stream;
}

} // namespace

FileFailure classifyFileError(int systemError, const std::filesystem::path& path)
{
    FileFailure failure;
    failure.systemError = systemError;
    switch (systemError) {
    case ENOENT: {
        // A missing folder on the way is "path not found"; a missing file in an existing
        // folder is "file not found".
        std::error_code ec;
        const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        failure.condition = std::filesystem::is_directory(folder, ec) ? FileError::NotFound : FileError::PathNotFound;
        break;
    }
    case ENOTDIR: failure.condition = FileError::PathNotFound; break;
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ: failure.condition = FileError::InvalidName; break;
    case EACCES:
    case EPERM:
    case EROFS: failure.condition = FileError::AccessRefused; break;
    case EISDIR:
    case ELOOP: failure.condition = FileError::AccessViolation; break;
    case ETXTBSY: failure.condition = FileError::AlreadyOpen; break;
    case ENXIO:
    case ENODEV: failure.condition = FileError::DeviceUnavailable; break;
    case EBUSY:
    case EIO:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
        failure.condition = FileError::DeviceNotReady;
        break;
    default: failure.condition = FileError::Unknown; break;
    }
    return failure;
}

std::string fileErrorText(const FileFailure& failure)
{
    switch (failure.condition) {
    case FileError::InvalidName: return msgText(710);
    case FileError::NotFound: return msgText(711);
    case FileError::AlreadyOpen: return msgText(712);
    case FileError::DeviceUnavailable: return msgText(713);
    case FileError::DeviceNotReady: return msgText(714);
    case FileError::AccessRefused: return msgText(715);
    case FileError::AccessViolation:
        // A folder where a file was expected says so: "Access violation." leaves the user guessing.
        return msgText(failure.systemError == EISDIR ? 6400 : 716);
    case FileError::PathNotFound: return msgText(717);
    case FileError::Unknown: break;
    }
    // Unknown gives message 718 followed by the number, so errno 28 shows 718's text and then
    // "28".
    return msgText(718) + std::to_string(failure.systemError);
}

std::optional<std::ifstream> openForInput(const std::filesystem::path& path)
{
    return openStream<std::ifstream>(path, std::ios::in, false);
}

std::optional<std::ofstream> openForOutput(const std::filesystem::path& path)
{
    return openStream<std::ofstream>(path, std::ios::out | std::ios::trunc, true);
}

std::optional<std::ofstream> openForAppend(const std::filesystem::path& path)
{
    return openStream<std::ofstream>(path, std::ios::out | std::ios::app, true);
}

std::optional<std::ifstream> openBinaryForInput(const std::filesystem::path& path)
{
    // Opens exactly as openForInput does, since openStream makes every stream binary.
    return openStream<std::ifstream>(path, std::ios::in, false);
}

bool fileExists(const std::filesystem::path& path)
{
    std::error_code ec;
    // With an error_code, a failed check simply gives false, so this function stays silent.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool fileExistsReporting(const std::filesystem::path& path)
{
    if (path.empty()) {
        warning(path.string() + kCrLf + fileErrorText(classifyFileError(EINVAL, path)));
        return false;
    }
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A missing file or a non-folder on the way only means "no such file"; every other failure of
    // the check itself is shown.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        warning(path.string() + kCrLf + fileErrorText(classifyFileError(ec.value(), path)));
        return false;
    }
    return std::filesystem::is_regular_file(status);
}

// ---------------------------------------------------------------------------------------

SaveFile::SaveFile(std::filesystem::path target, std::filesystem::path temporary, std::ofstream stream)
    : target_(std::move(target)), temporary_(std::move(temporary)), stream_(std::move(stream))
{
}

SaveFile::SaveFile(SaveFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), stream_(std::move(other.stream_)),
      done_(other.done_)
{
    // Marking the moved-from object done keeps its destructor from removing the temporary file
    // that now belongs to this one.
    other.done_ = true;
}

SaveFile& SaveFile::operator=(SaveFile&& other) noexcept
{
    if (this != &other) {
        // This object's own uncommitted temporary file is removed before it takes over the
        // other's.
        discard();
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        stream_ = std::move(other.stream_);
        done_ = other.done_;
        other.done_ = true;
    }
    return *this;
}

SaveFile::~SaveFile() { discard(); }

void SaveFile::discard()
{
    if (done_)
        return;
    // Set first, so a later call (commit's failure path, then the destructor) does nothing.
    done_ = true;
    stream_.close();
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
}

std::optional<SaveFile> SaveFile::open(const std::filesystem::path& target)
{
    // The process id and this counter make each temporary name distinct between processes and
    // between SaveFiles of one process, e.g. "job.mes.~4711-0.tmp", then "job.mes.~4711-1.tmp";
    // atomic so that two threads never draw the same number.
    static std::atomic<unsigned> counter{0};
    // A target with no file name part is reported like a folder, as EISDIR.
    if (target.empty() || !target.has_filename() || std::filesystem::is_directory(target)) {
        reportFailure(kWriteFailed, target, target.empty() ? EINVAL : EISDIR);
        return std::nullopt;
    }
    auto temporary = target;
    temporary += ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    errno = 0;
    std::ofstream stream(temporary, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!stream.is_open()) {
        // Report the target: the temporary name means nothing to the user.
        reportFailure(kWriteFailed, target, lastOpenError(temporary, true));
        return std::nullopt;
    }
    return SaveFile(target, std::move(temporary), std::move(stream));
}

bool SaveFile::commit()
{
    if (done_)
        return false;
    stream_.flush();
    // The stream state after the flush shows whether any write failed; a failure of close itself
    // is checked just after.
    const bool written = static_cast<bool>(stream_);
    stream_.close();
    if (!written || stream_.fail()) {
        // EIO is reported when errno is 0, so the warning always carries a reason.
        const int error = errno != 0 ? errno : EIO;
        discard();
        reportFailure(kWriteFailed, target_, error);
        return false;
    }
    std::error_code ec;
    // The rename replaces the target in one step; until it succeeds the old file stays as it was.
    std::filesystem::rename(temporary_, target_, ec);
    if (ec) {
        discard();
        reportFailure(kWriteFailed, target_, ec.value());
        return false;
    }
    // Marked done so the destructor neither closes nor removes anything after the temporary file
    // has become the target.
    done_ = true;
    return true;
}

// The probe SaveFile is destroyed uncommitted at once, which removes its temporary file; the
// target itself is never opened.
bool canWriteAt(const std::filesystem::path& target) { return SaveFile::open(target).has_value(); }

} // namespace meridan
