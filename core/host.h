#pragma once
// The one door from the computations to the user. The editor shows real dialogs,
// meridan-cli prints and answers from its options, the tests script the answers.
// Computations call the free functions below; they never know which front end runs.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace meridan {

class CProjectSettings;
struct AuxiliaryHeightChoice; // reduction/auxiliarypoints.h
struct ControlListRequest;
struct KnownHeightsEntry; // reduction/knownheights.h
struct ProfileDrawingFields; // profiles/profiledrawingsettings.h
struct TraverseEntry;
struct TopographySettings; // drawing/topographysettings.h
struct WireModelSettings;  // drawing/topographysettings.h
struct CoordinateDrawingSettings; // drawing/overviews.h
struct PointIdNumbering; // import/pointidnumbering.h
class LayerConversionList; // drawing/layerconversion.h
namespace tools {
struct CompareOptions; // tools/coordinatecomparison.h
}

enum class MsgIcon { None = 0, Warning = 1, Information = 2, Error = 3, Question = 4 };

// Standard caption sets of `msg`; the captions are the literal English words.
enum class MsgButtons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };

struct FileDialogRequest {
    std::string title;
    std::string filter;            // "Label (*.ext)|*.ext|Label 2|*.x2": pairs joined by "|"
    std::filesystem::path proposed; // proposed file name or start folder
    int selectedType = 1;          // 1-based entry of the filter that is preselected
    // The open dialog of an import also offers a code table (import/codetable.h), this one
    // proposed (empty: none). Unset for every other dialog.
    std::optional<std::filesystem::path> codeTable{};
};

struct FileChoice {
    std::filesystem::path path;
    int type = 1;                  // 1-based filter entry the user chose
    std::filesystem::path codeTable{}; // the code table chosen where one was offered (empty: none)
};

// A name chosen in a save dialog without an extension gets the one of the chosen type:
// the first pattern of filter entry `type` ("Measure (*.mes)|*.mes" gives ".mes"). A name
// that has an extension, or a type whose pattern names none ("*.*"), is left as it is.
std::filesystem::path withFilterExtension(const std::filesystem::path& path, const std::string& filter, int type);

class Host {
public:
    virtual ~Host() = default;

    // Shows `text` with one button per caption; returns the 1-based number of the
    // button pressed, or 0 when the box was closed otherwise. `defaultButton` is
    // already clamped to 1..captions.size(). An empty title means the program's title.
    virtual int messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                           const std::vector<std::string>& captions, int defaultButton) = 0;

    virtual std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) = 0;

    // The report window: a read-only text with OK (and Open DXF when asked).
    virtual void showReport(const std::string& text, const std::string& title, bool withOpenDxf) = 0;

    virtual void openWithDefaultApp(const std::filesystem::path& path) = 0;
    virtual void setBusy(bool busy) = 0;

    // A check on the open document moves the editor's cursor to the offending row: the
    // record's `linenr`, which the editor sets to its grid row (1-based, below the header)
    // when it reads the grid back. Front ends without a grid ignore it.
    virtual void showRow(int /*row*/) {}

    // The project-data dialog that an import shows before it reads: `data` for the user to
    // complete; nothing when the user cancelled.
    virtual std::optional<CProjectSettings> editProjectData(const CProjectSettings& data);

    // The number-of-decimals dialog (1 to 4, `initial` preselected) that an export asks
    // before it writes; nothing when the user cancelled.
    virtual std::optional<int> chooseDecimals(int /*initial*/) { return std::nullopt; }

    // --- Control station and benchmark lists (reduction/controllistrequest.h) ---
    // A computation hands its list of control stations or benchmarks to the user, who
    // reviews, averages, transforms and saves it. True when the list was saved (the files
    // written are in request.written); false when the user cancelled or nothing was saved.
    virtual bool editControlList(ControlListRequest& request);

    // --- Benchmark computation -----------------------------------------------------------
    // The known-heights dialog: the user types the known heights of the track ends of the
    // chosen face into `fields` (and may change the face and the coo-export tick). False
    // when the user cancelled; the default cancels.
    virtual bool editKnownHeights(KnownHeightsEntry& fields);

    // --- Control network (traverse) ---
    // The traverse-entry dialog (CFP_Entry, reduction/traverseentry.h): `entry` as the
    // computation prepared it, for the user to complete. True when the user left it with OK
    // after acceptTraverseEntry passed; false when cancelled.
    virtual bool editTraverseEntry(TraverseEntry& entry);

    // --- Coordinate comparison ---
    // The comparison options (COO_Compare), initial values in `options`: true when the user
    // left with OK after compareOptionsProblem passed; false when cancelled. The default
    // cancels.
    virtual bool editCompareOptions(tools::CompareOptions& options);

    // --- Auxiliary control points ---
    // The height dialog (UTL_GrondslagMsg): `choice` as last left, for the user to set. True
    // when left with OK; false when cancelled or closed. The default cancels.
    virtual bool editAuxiliaryHeights(AuxiliaryHeightChoice& choice);

    // --- Profile drawing ---
    // The profile drawing settings (PRO_Draw): `fields` for the user to set; true when the
    // user left with OK after the checks passed, or after editing and saving the points
    // (then `fields.opnieuw` is set and `fields.editedPoints` holds them). False when
    // cancelled; the default cancels.
    virtual bool editProfileDrawing(ProfileDrawingFields& fields);

    // --- Topography export ---
    // The drawing settings (CAL_Draw) of the 2D export and the wire-model settings
    // (UTL_Scale) of the 3D export: `settings` as last left, for the user to set. True when
    // the user left with OK after the checks passed (topographySettingsRefusal /
    // wireModelSettingsRefusal); false when cancelled. The default cancels.
    virtual bool editTopographySettings(TopographySettings& settings);
    virtual bool editWireModelSettings(WireModelSettings& settings);

    // --- Import: point ids that are no point numbers ---
    // Asked by an import at the first such id when it does not number them already:
    // `fields` holds the remembered choice and the id met; the user decides whether such
    // ids get free point numbers, and from which number on. True when left with OK; the
    // default cancels (the rows of such ids are refused).
    virtual bool editPointIdNumbering(PointIdNumbering& fields);

    // --- Conversion list (topography export) ---
    // The conversion-list editor that an export opens when its settings ask for the list:
    // true when the user saved a list (it is in `list` and applies to that one export);
    // false when cancelled, which cancels the export. The default cancels.
    virtual bool editConversionList(LayerConversionList& list);

    // --- Overview drawings (drawing/overviews.h) ---
    // The wire-model settings dialog (UTL_Scale) with every option hidden, titled `title`:
    // `scale` (1 : n as typed) for the user to set. True when the user left with OK after
    // the scale passed its check (isDrawingScale, else message 283); false when cancelled.
    // The default cancels.
    virtual bool editDrawingScale(std::string& scale, const std::string& title);
    // The coordinate drawing's settings (UTL_Scale2): true when the user left with OK after
    // coordinateDrawingSettingsRefusal passed; false when cancelled. The default cancels.
    virtual bool editCoordinateDrawingSettings(CoordinateDrawingSettings& settings);
};

// The host of this process. Before a front end installs its own, a silent host that
// answers every question with its default button is in place.
Host& host();
void setHost(Host* newHost);

// Installs a host for the lifetime of this object and restores the previous one after.
class ScopedHost {
public:
    explicit ScopedHost(Host& h);
    ~ScopedHost();
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    Host* previous_;
};

// The busy pointer for the lifetime of the object, or until `end`.
class BusyPointer {
public:
    BusyPointer() { host().setBusy(true); }
    ~BusyPointer() { end(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    // The normal pointer back before the object ends (before a message box, say).
    void end()
    {
        if (busy_)
            host().setBusy(false);
        busy_ = false;
    }

private:
    bool busy_ = true;
};

// Convenience boxes over Host::messageBox, all with an OK button.
void warning(const std::string& text, const std::string& title = {});
void information(const std::string& text, const std::string& title = {});
void errorBox(const std::string& text, const std::string& title = {});
void plainBox(const std::string& text, const std::string& title = {});

// The custom box with caller-given captions; returns the 1-based button or 0.
int MsgCstm(const std::string& prompt, const std::string& title, MsgIcon icon, int defaultBtn,
            const std::vector<std::string>& btnText);
// The same with a standard caption set.
int msg(const std::string& prompt, MsgButtons buttons, const std::string& title, MsgIcon icon, int defaultBtn);
std::vector<std::string> standardCaptions(MsgButtons buttons);

} // namespace meridan
