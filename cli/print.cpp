// meridan-cli print: a document, a list of control stations or benchmarks, or a report
// into a PDF file, laid out as the editor prints it.

#include "cli/command.h"
#include "cli/fileoptions.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "core/textcodec.h"
#include "printing/pdfoutput.h"
#include "printing/printtables.h"

#include <QGuiApplication>

#include <iostream>
#include <iterator>
#include <memory>

namespace meridan::cli {
namespace {

// The catalogue message that begins the warning for a failed print.
constexpr int kMsgErrorInPrinting = 25;

// Declared ahead so the registration below can name it.
int runPrint(const std::vector<std::string>& args);

const CommandRegistration registration{Command{
    "print",
    "FILE -o OUTPUT.pdf [--paper A4|A3|Letter]",
    "print a .mes, .cal or .coo document as the editor's grid table, a .cfp or .chp file as its list, or a "
    "report (a name ending in \"log\") into a PDF file (paper A4 unless --paper says otherwise)",
    {{"-o OUTPUT.pdf", "the PDF file written; required"},
     {"--paper A4|A3|Letter", "the paper size; default A4"}},
    {"meridan-cli print example.cal -o example.pdf"},
    runPrint}};

// The file kinds, chosen from the file's extension.
enum class Printed { Mes, Cal, Coo, ControlList, Report, Unknown };

Printed printedKind(const std::filesystem::path& file)
{
    if (hasExtension(file, ".mes"))
        return Printed::Mes;
    if (hasExtension(file, ".cal"))
        return Printed::Cal;
    if (hasExtension(file, ".coo"))
        return Printed::Coo;
    if (hasExtension(file, ".cfp") || hasExtension(file, ".chp"))
        return Printed::ControlList;
    // Reports end in "log": .meslog, .callog, .cfplog, a drawing's .dxflog, ...
    const std::string extension = file.extension().string();
    // Compares the extension's last three characters as a ".log" extension of a made-up name. For
    // example ".meslog" gives "log" and so counts as a report, while ".txt" does not.
    if (extension.size() > 3 && hasExtension("report." + extension.substr(extension.size() - 3), ".log"))
        return Printed::Report;
    return Printed::Unknown;
}

// The print library paints through Qt GUI, which needs an application; the offscreen
// platform needs no display. Qt's own notes (a missing runtime folder, font fallbacks) are
// not the command's messages: standard error keeps to those.
void dropQtNotes(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Only fatal messages reach standard error; every other Qt note is dropped.
    if (type == QtFatalMsg)
        std::cerr << "meridan-cli: " << text.toStdString() << "\n";
}

// argc and argv are members because Qt requires both to stay valid while the QGuiApplication
// exists.
struct OffscreenApplication {
    int argc = 1;
    char name[12] = "meridan-cli";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;
    OffscreenApplication()
    {
        // The platform and the message handler are set before the application is built, so the
        // offscreen plugin is chosen and Qt's start-up notes are already dropped.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(dropQtNotes);
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
};

// Reads `input` and prints it; a file that cannot be read (its message shown) leaves `read`
// false and cancels the PDF.
PrintOutcome printRecords(const std::filesystem::path& input, Printed kind, QPagedPaintDevice& pdf, bool& read)
{
    // A cancelled outcome with no reason; runPrint tests read first and gives no printing warning
    // for it.
    const PrintOutcome unread{PrintOutcome::Cancelled, {}};
    const std::string subtitle = printSubtitle(todayText(), timeText());
    const std::string title = documentPrintTitle(input);
    // Every table shares the document's title and a subtitle with today's date and time.
    auto print = [&](PrintTableKind tableKind, std::vector<std::string> headers, const PrintRows& rows) {
        return printTable(pdf, PrintTable{tableKind, title, subtitle, std::move(headers), &rows});
    };
    CProjectSettings project;
    switch (kind) {
    case Printed::Mes: {
        const auto file = readMesRecords(input, project);
        // read records whether the file could be read; a false value tells runPrint that the
        // reader has already shown its message.
        if (!(read = file.ok))
            return unread;
        const bool gps = project.GPS;
        // gps is captured so the cells match the headers chosen with the same flag.
        const RecordPrintRows rows(std::span<const CMes>(file.records), [gps](const CMes& r) { return mesCells(r, gps); });
        return print(observationTableKind(false, gps), mesHeaders(gps), rows);
    }
    case Printed::Cal: {
        const auto file = readCalRecords(input, project);
        if (!(read = file.ok))
            return unread;
        const bool gps = project.GPS;
        const RecordPrintRows rows(std::span<const CCal>(file.records), [gps](const CCal& r) { return calCells(r, gps); });
        return print(observationTableKind(true, gps), calHeaders(gps), rows);
    }
    case Printed::Coo: {
        const auto file = readCooRecords(input);
        if (!(read = file.ok))
            return unread;
        const RecordPrintRows rows(std::span<const CCoo>(file.records), [](const CCoo& r) { return cooCells(r); });
        return print(PrintTableKind::Coordinates, cooHeaders(), rows);
    }
    case Printed::ControlList: {
        auto file = readChpRecords(input);
        if (!(read = file.ok))
            return unread;
        // A .cfp file prints as a list of stations; a .chp file prints as a list of benchmarks.
        const bool stations = hasExtension(input, ".cfp");
        const ControlList list(stations ? ControlListKind::Stations : ControlListKind::Benchmarks, std::move(file.records));
        PrintRowList rows;
        return printTable(pdf, controlListTable(list, input, rows));
    }
    case Printed::Report: {
        auto in = openForInput(input);
        if (!(read = static_cast<bool>(in)))
            return unread;
        // The whole report is read as bytes and decoded from Windows-1252 before printing.
        const std::string bytes{std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()};
        return printReport(pdf, fromWindows1252(bytes));
    }
    // runPrint refuses Unknown before printing, so this falls through to a default outcome.
    case Printed::Unknown: break;
    }
    return {};
}

int runPrint(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("print");
    std::vector<std::string> rest;
    PaperSize paper = PaperSize::A4;
    // Only --paper is handled here; everything else goes to parseInputOutput as the input and -o.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--paper") {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size())
            return usageError(self, "--paper needs A4, A3 or Letter");
        // The name after --paper must be one paperSizeFromName knows; otherwise it is a usage
        // error naming the bad paper.
        const auto size = paperSizeFromName(args[++i]);
        if (!size)
            return usageError(self, "unknown paper \"" + args[i] + "\"; A4, A3 or Letter");
        paper = *size;
    }
    const InputOutputFiles files = parseInputOutput(rest, "no file to print given");
    if (!files.error.empty())
        return usageError(self, files.error);
    // Unlike other commands, print has no default output, so -o is required.
    if (files.output.empty())
        return usageError(self, "no PDF file given (-o OUTPUT.pdf)");
    const Printed kind = printedKind(files.input);
    if (kind == Printed::Unknown)
        return usageError(self, "cannot print \"" + files.input.string() +
                                    "\": not a .mes, .cal, .coo, .cfp or .chp file nor a report");
    std::error_code ec;
    // Both paths are made absolute before outputsAreDistinct checks that the PDF will not
    // overwrite its own input.
    const std::filesystem::path input = std::filesystem::absolute(files.input, ec);
    const std::filesystem::path output = std::filesystem::absolute(files.output, ec);
    if (!outputsAreDistinct({input}, {output}))
        return kExitFailure;

    // The decimals of the cells follow the user's settings, as in the editor's grid.
    loadSettings();
    // Must exist before printToPdf paints, and lives until runPrint returns.
    const OffscreenApplication application;
    // Starts true and is set false only by a failed read, whose message has already been shown.
    bool read = true;
    const PrintOutcome outcome =
        printToPdf(output, paper, [&](QPagedPaintDevice& pdf) { return printRecords(input, kind, pdf, read); });
    if (!read)
        return kExitFailure;
    // Any other outcome, such as a cancelled or failed print, is reported with its reason.
    if (outcome.status != PrintOutcome::Printed) {
        warning(msgText(kMsgErrorInPrinting) + ": " + outcome.reason);
        return kExitFailure;
    }
    printWrittenFiles({output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
