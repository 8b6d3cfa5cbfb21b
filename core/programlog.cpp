#include "core/programlog.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/paths.h"
#include "core/textcodec.h"
#include "core/version.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/file.h>
#include <sys/utsname.h>
#include <system_error>
#include <unistd.h>

namespace meridan {
namespace {

std::optional<std::filesystem::path> chosenLogFile; // the log in use
std::optional<std::filesystem::path> firstOfSeries;  // what startLog takes when it is free
std::filesystem::path drawingFile;
int heldLog = -1; // the descriptor whose lock holds this run's log
constexpr int kMostRunningEditors = 99;

// The n-th log of the series of `first`: job.log, job-2.log, job-3.log...
std::filesystem::path logOfSeries(const std::filesystem::path& first, int n)
{
    if (n == 1)
        return first;
    return first.parent_path() / (first.stem().string() + "-" + std::to_string(n) + first.extension().string());
}

// Opens `path` and takes its lock; -1 when another open file holds it (errno EWOULDBLOCK)
// or it cannot be opened.
int openHeld(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        errno = reason;
        return -1;
    }
    return fd;
}

// The value of `key` in a "key: value" (cpuinfo) or "key=value" (os-release) file.
std::string fileValue(const std::filesystem::path& path, const std::string& key, char separator)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t at = line.find(separator);
        if (at == std::string::npos || trimText(line.substr(0, at)) != key)
            continue;
        std::string value = trimText(line.substr(at + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

// A /proc/meminfo amount ("MemTotal:       24576000 kB") in bytes.
std::uint64_t memInfoBytes(const std::string& key)
{
    std::string value = fileValue("/proc/meminfo", key, ':');
    const std::size_t unit = value.find(' ');
    const auto number = parseInt64(value.substr(0, unit));
    if (!number || *number < 0)
        return 0;
    const bool kilobytes = unit != std::string::npos && trimText(value.substr(unit)) == "kB";
    return static_cast<std::uint64_t>(*number) * (kilobytes ? 1024u : 1u);
}

} // namespace

std::filesystem::path logFile()
{
    return chosenLogFile ? *chosenLogFile : userStateFolder() / "meridan.log";
}

void setLogFile(const std::filesystem::path& path)
{
    chosenLogFile = path;
    firstOfSeries = path;
}

bool startLog()
{
    releaseLog();
    const auto first = firstOfSeries ? *firstOfSeries : userStateFolder() / "meridan.log";
    std::error_code ec;
    std::filesystem::create_directories(first.parent_path(), ec);
    for (int n = 1; n <= kMostRunningEditors; ++n) {
        const auto path = logOfSeries(first, n);
        const int fd = openHeld(path);
        if (fd < 0 && errno == EWOULDBLOCK)
            continue; // another running editor writes this one
        if (fd < 0 || ::ftruncate(fd, 0) != 0) {
            if (fd >= 0)
                ::close(fd);
            return openForOutput(path).has_value(); // shows why it cannot be written
        }
        heldLog = fd;
        chosenLogFile = path;
        return true;
    }
    // Every log of the series is held: append to one more rather than empty another's.
    chosenLogFile = logOfSeries(first, kMostRunningEditors + 1);
    return openForAppend(*chosenLogFile).has_value();
}

void releaseLog()
{
    if (heldLog >= 0)
        ::close(heldLog);
    heldLog = -1;
}

void startCommandLog(std::uintmax_t limit)
{
    const auto path = userStateFolder() / "meridan-cli.log";
    chosenLogFile = path;
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) >= limit && !ec)
        std::filesystem::rename(path, path.string() + ".1", ec);
}

void logLine(const std::string& text)
{
    const auto path = logFile();
    std::error_code ec;
    if (!std::filesystem::exists(path.parent_path(), ec))
        std::filesystem::create_directories(path.parent_path(), ec);
    // The log is the program's own file, read by people on this machine: UTF-8, so that
    // their viewers show every character (reports and data files stay Windows-1252).
    if (auto out = openForAppend(path))
        *out << text << kCrLf;
}

void logSystemInfo() { logLine(systemInfoText(readSystemFacts())); }

SystemFacts readSystemFacts()
{
    SystemFacts facts;
    utsname names{};
    if (::uname(&names) == 0) {
        // "6.1.0-18-amd64": major 6, minor 1, the rest is the build.
        const std::string release = names.release;
        const std::size_t firstDot = release.find('.');
        const std::size_t secondDot = firstDot == std::string::npos ? std::string::npos : release.find('.', firstDot + 1);
        std::size_t minorEnd = firstDot == std::string::npos ? std::string::npos : release.find_first_not_of("0123456789", firstDot + 1);
        const auto major = parseInt(release.substr(0, firstDot));
        const auto minor = firstDot == std::string::npos ? std::nullopt
                                                         : parseInt(release.substr(firstDot + 1, minorEnd - firstDot - 1));
        if (major && minor) {
            facts.versionKnown = true;
            facts.major = *major;
            facts.minor = *minor;
            facts.build = secondDot == std::string::npos ? "0" : release.substr(secondDot + 1);
        }
        facts.osName = fileValue("/etc/os-release", "PRETTY_NAME", '=');
        if (facts.osName.empty())
            facts.osName = names.sysname;
        facts.cpu = fileValue("/proc/cpuinfo", "model name", ':');
        if (facts.cpu.empty())
            facts.cpu = names.machine;
    }
    facts.totalPhysical = memInfoBytes("MemTotal");
    facts.availablePhysical = memInfoBytes("MemAvailable");
    facts.totalVirtual = facts.totalPhysical + memInfoBytes("SwapTotal");
    facts.availableVirtual = facts.availablePhysical + memInfoBytes("SwapFree");
    return facts;
}

std::string kilobytesText(std::uint64_t bytes)
{
    const std::string digits = std::to_string(bytes / 1024);
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += ',';
        result += digits[i];
    }
    return result + "K";
}

std::string systemInfoText(const SystemFacts& facts)
{
    if (!facts.versionKnown)
        return "Error Getting Version Information";
    return facts.osName + " " + std::to_string(facts.major) + "." + std::to_string(facts.minor) + " (Build " + facts.build +
           ")" + kCrLf + "CPU: " + facts.cpu + kCrLf + "Total Physical Memory: " + kilobytesText(facts.totalPhysical) + kCrLf +
           "Available Physical Memory: " + kilobytesText(facts.availablePhysical) + kCrLf +
           "Total Virtual Memory: " + kilobytesText(facts.totalVirtual) + kCrLf +
           "Available Virtual Memory: " + kilobytesText(facts.availableVirtual);
}

bool saveLog(const std::string& text, const std::filesystem::path& path)
{
    auto file = SaveFile::open(path);
    if (!file)
        return false;
    // A report can be as long as the file it describes: plain ASCII, nearly always, goes
    // out as it stands rather than through a second copy.
    if (isAscii(text))
        file->stream().write(text.data(), static_cast<std::streamsize>(text.size()));
    else
        file->stream() << toWindows1252Replacing(text);
    file->stream() << kCrLf;
    return file->commit();
}

const std::filesystem::path& lastDrawingFile() { return drawingFile; }

void setLastDrawingFile(const std::filesystem::path& path) { drawingFile = path; }

std::string reportHeader(const std::string& title)
{
    std::string header = title + kCrLf + msgText(751) + todayText() + msgText(752) + timeText() + kCrLf +
                         kProgramName + " " + programVersion() + kCrLf + kCrLf;
    // The title names the job's files; a folder name that the files cannot hold is written
    // with "?" there, and the report says why.
    constexpr int kMsgPathCharactersReplaced = 5003;
    if (!isAscii(title) && !toWindows1252(title).ok())
        header += msgText(kMsgPathCharactersReplaced) + kCrLf;
    return header;
}

} // namespace meridan
