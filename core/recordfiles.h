#pragma once
// Whole record files: the project header of measurement and calculation files, the
// readers and writers of every native file, backups, the names of a project's side files
// and the helpers that other computations share on record arrays.
//
// Files are Windows-1252 text with CR LF line ends (LF alone is read as well); the text
// in memory is UTF-8. A reader stops at the first bad line and loads nothing of that file;
// a writer replaces a file through a temporary file, so a failure leaves the old file as it
// was. Every failure has been shown through the host when a function returns.

#include "core/callinesahead.h"
#include "core/records.h"
#include "core/textfile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

// A survey date as the header line of label 1389 carries it ("13/12/2024").
struct SurveyDate {
    int day = 1;
    int month = 1;
    int year = 2000;
    bool operator==(const SurveyDate&) const = default;
};
// Day, month and year separated by "/" (or "-" or ".", as some files have it); nothing when
// the text is not a real calendar date.
std::optional<SurveyDate> parseSurveyDate(std::string_view text);
// Two-digit day and month, four-digit year: "03/07/2024".
std::string surveyDateText(const SurveyDate& date);

// The project header of a measurement or calculation file.
class CProjectSettings {
public:
    std::string projectomschrijving; // project description
    std::string opnamedatum;         // survey date, as read; see parseSurveyDate
    std::string namen;               // staff holder and instrument operator
    std::string ordernummer;         // job number
    std::string instrument;
    std::string commentaar;          // remarks
    std::string lijnvergroting = "0"; // line enlargement, mm/km, a whole number as text
    std::string ExtraCommentaar;      // unrecognised comment lines joined with CR LF
    bool LijnvergrotingIngelezen = false; // a line-enlargement line was read
    bool GPS = false;                     // the format line names the GPS layout
    bool FormaatRegelIngelezen = false;   // a format line was read

    void reset();
    // Interprets one comment line (starting with ";") in any of the three languages.
    void leesCommentaarRegel(std::string_view line);
    // Passes every ";" line of a file to leesCommentaarRegel. False (message shown) when
    // the file cannot be opened.
    bool readFromFile(const std::filesystem::path& path);

    // The header lines in the current language, each ending with CR LF: the unrecognised
    // comment lines first, then the labels 1388-1394 with their values. A survey date that
    // is a real date is written as dd/mm/yyyy, any other text as it was read.
    std::string headerLines() const;
    // The format line (without line end) of a measurement (false) or calculation (true)
    // file in this header's layout, in the current language.
    const std::string& formatLine(bool calculation) const;
    // What a measurement (false) or calculation (true) file starts with: headerLines and
    // the format line, each ending with CR LF.
    std::string fileHeader(bool calculation) const;
};

// The outcome of reading a whole file: all its records, or none when it failed.
template <typename Record>
struct RecordFile {
    std::vector<Record> records;
    bool ok = false; // false: nothing loaded, and the reason has been shown
};

// Readers. `settings` receives the comment lines of a measurement or calculation file
// (it is not reset first) and gives the layout of its data lines.
RecordFile<CMes> readMesRecords(const std::filesystem::path& path, CProjectSettings& settings);
RecordFile<CCal> readCalRecords(const std::filesystem::path& path, CProjectSettings& settings);
RecordFile<CCoo> readCooRecords(const std::filesystem::path& path);
RecordFile<CChp> readChpRecords(const std::filesystem::path& path); // .cfp and .chp
RecordFile<CCpt> readCptRecords(const std::filesystem::path& path); // .cpt, .sor, .sor3D
RecordFile<CPro> readProRecords(const std::filesystem::path& path);
// A missing attribute file is not an error: no records, ok true, no message.
RecordFile<CAttr> readAttrRecords(const std::filesystem::path& path);

// A measurement file read one record at a time, with the rules and messages of
// readMesRecords (which reads through it), for a caller that handles each measurement as it
// comes and so never holds the whole file. A file of more than a batch of measurements is
// read a batch ahead on a second thread, which parses the lines while the caller handles
// the measurements before them.
class MesRecordReader {
public:
    // Opens the file; on failure message 707 has been shown. `settings` takes the comment
    // lines as they are passed (it is not reset first) and gives the layout of the data
    // lines that follow them; while reading goes on, the reader may have taken comment lines
    // further on, so the caller looks at it once next() has given nullptr.
    static std::optional<MesRecordReader> open(const std::filesystem::path& path, CProjectSettings& settings);
    ~MesRecordReader();
    MesRecordReader(MesRecordReader&&) noexcept;
    MesRecordReader& operator=(MesRecordReader&&) noexcept;

    // The next measurement, its linenr set. It stays valid until the next call and may be
    // moved away. Nothing at the end of the file, nor at a bad line: its message has been
    // shown and failed() is true.
    CMes* next();
    bool failed() const { return failed_; }
    // A caller that writes behind what it reads holds the message of a bad line and shows
    // it with showFailure() once what came before the line is written.
    void holdFailureMessage() { holdFailure_ = true; }
    void showFailure();
    // The number of lines of the whole file (see TextFileReader::countLines).
    std::size_t countLines();

private:
    // The file and the measurements read from it ahead of the caller: on the heap, so that
    // they stay where the reading thread has them when this reader moves.
    struct Ahead;

    MesRecordReader(TextFileReader reader, CProjectSettings& settings);
    CMes* fail(std::string message);

    std::unique_ptr<Ahead> ahead_;
    bool failed_ = false;
    bool holdFailure_ = false;
    std::string heldFailure_;
};

// A calculation file written one record at a time, with the rules and messages of
// writeCalRecords (which writes through it): the header when it is opened, a line per
// record, and "; eof" and the rename over the target at commit(). Nothing reaches the
// target before commit() succeeds.
class CalRecordWriter {
public:
    // Opens a temporary file beside the target and writes the header of `settings`, whose
    // layout (settings.GPS) all records take. On failure message 708 has been shown.
    static std::optional<CalRecordWriter> open(const std::filesystem::path& path, const CProjectSettings& settings);

    // False when a record was refused (a number too large for its field, a character that
    // Windows-1252 cannot hold) or the file could not be written: the message has been
    // shown and the target will stay as it was. The lines are made a batch behind, on a
    // second thread where there is one, so the refused record may be one written before.
    bool write(const CCal& record);
    bool write(CCal&& record);
    // For a caller that builds its records in place: append them to nextRecords(), then
    // call writeNextRecords(), which returns as write() does. Nothing else may be written
    // between the two.
    std::vector<CCal>& nextRecords() { return lines_->records(); }
    bool writeNextRecords();
    // Writes every line of the records so far; false as write().
    bool flush();
    bool commit();

private:
    CalRecordWriter(TextFileWriter writer, bool gps);
    bool writeLines(const CalLinesAhead::Lines& lines);

    TextFileWriter writer_;
    std::unique_ptr<CalLinesAhead> lines_;
    bool refused_ = false;
};

// Writers: true when the whole file was written. The layout of measurement and
// calculation files is settings.GPS. A header may hold several lines separated by CR LF;
// an empty header writes no line. A number that does not fit its field, or a character
// that Windows-1252 cannot hold, refuses the whole file with a message and leaves an
// existing file as it was.
bool writeMesRecords(const std::filesystem::path& path, std::span<const CMes> records, const CProjectSettings& settings);
bool writeCalRecords(const std::filesystem::path& path, std::span<const CCal> records, const CProjectSettings& settings);
bool writeCooRecords(const std::filesystem::path& path, std::span<const CCoo> records, std::string_view header = {});
// Control points with 4 decimals.
bool writeChpRecords(const std::filesystem::path& path, std::span<const CChp> records, std::string_view header = {});
bool writeCptRecords(const std::filesystem::path& path, std::span<const CCpt> records, std::string_view header = {});
bool writeProRecords(const std::filesystem::path& path, std::span<const CPro> records, std::string_view header = {});
bool writeAttrRecords(const std::filesystem::path& path, std::span<const CAttr> records, std::string_view header = {});
// Coordinate .csv lines; no header and no end line.
bool writeCooCsv(const std::filesystem::path& path, std::span<const CCoo> records);
// Coordinates as control-point lines with `decimals` decimals; no header and no end line.
bool writeCooAsChp(const std::filesystem::path& path, std::span<const CCoo> records, int decimals);

// A numbered copy of an existing file in the folder "backup" beside it: the file name
// followed by 001, 002, ...; a new copy only when the file differs from the last copy in
// size or modification time. The caller decides whether backups are on (the settings'
// backup option). On failure message 558 is shown and false returned; the caller goes on.
bool makeBackup(const std::filesystem::path& path);

// The project base name of an open calculation file: every ".cal" removed, then at most
// three trailing digits ("x/1207a01.cal" gives "x/1207a").
std::string getProject(const std::filesystem::path& openFile);
// The open file itself when it is a .cfp (any case), else getProject + ".cfp".
std::string getCfpFile(const std::filesystem::path& openFile);
std::string getChpFile(const std::filesystem::path& openFile);
// The attribute file of a calculation file: every ".cal" replaced by ".attr".
std::string getAttrFile(const std::filesystem::path& calFile);

// Record-array helpers. The enabled-record lists point into `records` (the same objects).
std::vector<CCoo*> enabledCooRecords(std::span<CCoo> records);
std::vector<CCal*> enabledCalRecords(std::span<CCal> records);
std::vector<CCooCal*> enabledCooCalRecords(std::span<CCooCal> records);
std::vector<CCoo> chpToCoo(std::span<const CChp> records);
std::vector<CChp> cooToChp(std::span<const CCoo> records);
// Appends a control point made from the four texts through its setters, with `status`.
// Returns the new count.
int addChpRecord(std::vector<CChp>& records, std::string_view puntnr, std::string_view x, std::string_view y,
                 std::string_view z, std::int32_t status);
template <typename Record>
int appendRecords(std::vector<Record>& target, std::span<const Record> source)
{
    target.insert(target.end(), source.begin(), source.end());
    return static_cast<int>(target.size());
}
// Coordinates averaged per point number over several .coo files, in the order of first
// occurrence (info empty, enabled). A file that cannot be read adds nothing.
std::vector<CCoo> averageCooFiles(std::span<const std::filesystem::path> paths);

} // namespace meridan
