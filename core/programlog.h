#pragma once
// The program log: a plain text file that records the run, grown one entry at a time. Each
// entry opens the file for appending, writes the text and a line end and closes it again,
// so the log is complete up to the last entry even after a crash. It lives in the user's
// state folder ($XDG_STATE_HOME/Meridan_demo), as the folder of an installed program is
// read-only.
// Each running editor has a log of its own: meridan.log, or meridan-2.log, meridan-3.log...
// while other editors hold the lower ones. An editor holds its log (an advisory lock)
// until it ends and empties only a log that no running editor holds. meridan-cli appends
// to meridan-cli.log, which is begun afresh once it has grown past a limit (the older
// entries kept in meridan-cli.log.1).
// Also the text helpers of the reports that every computation writes.

#include <cstdint>
#include <filesystem>
#include <string>

namespace meridan {

// The log file in use: the state folder's meridan.log unless a test or startLog chose another.
std::filesystem::path logFile();
void setLogFile(const std::filesystem::path& path);

// The editor's start: takes the first log of the series of logFile() (job.log, job-2.log,
// job-3.log, ...) that no other running program holds, holds it for the rest of this run
// and empties it; logFile() names it from then on. A failure shows message 708 with the
// path and reason; the program goes on without a log.
bool startLog();
// Lets go of the log that startLog took (another editor may take it from then on).
void releaseLog();

// meridan-cli's log: the state folder's meridan-cli.log, appended to. When it has grown
// to `limit` bytes or more it becomes meridan-cli.log.1 (replacing the older one) and a new
// log is begun, so the two never hold much more than twice the limit.
inline constexpr std::uintmax_t kCommandLogLimit = 1024 * 1024;
void startCommandLog(std::uintmax_t limit = kCommandLogLimit);
// Appends `text` and CR LF as one entry; several lines are joined with CR LF inside the
// text. A failure shows message 708 and the entry is lost.
void logLine(const std::string& text);
// Appends the six lines of system facts as one entry.
void logSystemInfo();

// What the log records about the machine. Memory amounts are in bytes.
struct SystemFacts {
    bool versionKnown = false;
    std::string osName;     // "Debian GNU/Linux 12 (bookworm)"
    int major = 0;          // kernel release: 6.1.0-18-amd64 is major 6, minor 1,
    int minor = 0;          // build "0-18-amd64"
    std::string build;
    std::string cpu;
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
    std::uint64_t totalVirtual = 0; // physical memory and swap together
    std::uint64_t availableVirtual = 0;
};

// The facts of this machine (/etc/os-release, uname, /proc/cpuinfo, /proc/meminfo).
SystemFacts readSystemFacts();
// The six-line entry (lines joined with CR LF, no line end after the last), or "Error
// Getting Version Information" when the system's version is not known.
std::string systemInfoText(const SystemFacts& facts);
// A byte count as kilobytes with thousands separators: "24,576,000K".
std::string kilobytesText(std::uint64_t bytes);

// Writes a report as it stands and a final CR LF, replacing the file whole. False when
// the file cannot be written (message 708 was shown).
bool saveLog(const std::string& text, const std::filesystem::path& path);

// The drawing that the report window's Open DXF opens: the file most recently chosen in
// an export's save dialog. Exports that write a drawing set it before showing their report.
const std::filesystem::path& lastDrawingFile();
void setLastDrawingFile(const std::filesystem::path& path);

// The first lines of every report: the title; "Date: ", today's date, ", time: " and the
// time; "Meridan" and the version; an empty line. Each line ends in CR LF.
std::string reportHeader(const std::string& title);

} // namespace meridan
