#pragma once
// The fields of the traverse-entry dialog (CFP_Entry) and what the program does with them:
// the automatic choice of the computation kind, the known points looked up among the
// control stations, the checks of the OK button and the typed points added to the result.
// The editor shows the fields in its dialog, meridan-cli fills them from its options, the
// tests fill them directly; all of them use the functions below.
//
// Coordinates are texts as typed or as filled by the program (4 decimals, no blanks),
// x east and y north in metres.

#include "core/records.h"
#include "reduction/traverseobservations.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan {

enum class TraverseKind {
    FreeLoop,      // "vrije kring"
    ConnectedLoop, // "aangesloten kring"
    TwoSided,      // "tweezijdig aangesloten polygoon"
    OneSided,      // "enkelzijdig aangesloten polygoon"
    EccentricOnly, // "alleen excentrische punten"
    Chained,       // "Cardanisch": the chained free-station network
};

enum class ChainedNetwork { Traverse, Loop }; // "Niet aangesloten polygoon" / "Niet aangesloten kring"

// One known point of a group: its number (filled by the program), the "bekend" tick (taken
// from the control stations, coordinate boxes then locked) and its coordinates.
struct TraverseEntryPoint {
    std::string puntnr;
    bool bekend = false;
    bool bekendEnabled = true;
    std::string x;
    std::string y;
};

struct TraverseEntry {
    TraverseKind kind = TraverseKind::FreeLoop;
    bool traverseKindsEnabled = true; // false: the stations do not connect, only eccentric stations
    bool isLoop = false;              // the face I stations close on themselves
    int face = 1;                     // 1: directions 45; 2: directions 46
    std::string xFix = "100";         // free loop: the fictitious position of the last station
    std::string yFix = "10";
    TraverseEntryPoint akFirst, akLast;                   // connected loop
    TraverseEntryPoint apFirst, apBegin, apLast, apEnd;   // two-sided traverse
    TraverseEntryPoint napFirst, napBegin;                // one-sided traverse
    ChainedNetwork chained = ChainedNetwork::Traverse;
    bool derderichtingtoegestaan = false;   // a third direction (rc 49) allowed at eccentric stations
    bool derderichtingvraaggesteld = false; // the question about it was asked

    // What the dialog works on, not owned: the calculation's enabled records and the loaded
    // control stations. Valid while the dialog is shown.
    std::span<const CCal> records;
    std::span<const CChp> controlStations;
    // The job's numbered ids: messages name such points with their id beside the number.
    PointIds pointIds;
};

// The entry of a new run (CFP_Entry.init and berekeningkeuze), the points of every group
// that the control stations hold ticked "bekend" with their coordinates: nothing when the dialog is
// not to be shown (the extraction failed or the traverse does not connect and there are no
// eccentric stations; the message has been shown). `lineScale` places the begin direction
// of a one-sided traverse without control stations; `chained` puts the local origin at (0, 0)
// instead of (100, 10). `ids`, the job's numbered ids, stay with the entry for its messages.
std::optional<TraverseEntry> prepareTraverseEntry(std::span<const CCal> records, std::span<const CChp> controlStations,
                                                  double lineScale, bool chained = false, PointIds ids = {});

// The known points of the group of `kind`, in the order of the dialog.
std::vector<TraverseEntryPoint*> groupPoints(TraverseEntry& entry, TraverseKind kind);
std::vector<const TraverseEntryPoint*> groupPoints(const TraverseEntry& entry, TraverseKind kind);

// Ticking "bekend" (getXYvastPunt): looks the number up among the control stations and
// fills x and y (4 decimals); not found: message 790 ... 791 and the tick is taken off.
bool tickKnown(const TraverseEntry& entry, TraverseEntryPoint& point);
// Ticks every point of the chosen group that is a control station, without messages
// (the command line takes its known points from the control-station file).
void tickKnownPoints(TraverseEntry& entry);
// The same for the group of `kind` (prepareTraverseEntry ticks every group so).
void tickControlStations(TraverseEntry& entry, TraverseKind kind);
// vpbestaat: the number occurs among the control stations.
bool isControlStation(std::span<const CChp> controlStations, std::int32_t number);

// The checks of the OK button, in order; the first failure shows its message and gives
// false (the dialog stays open).
bool acceptTraverseEntry(const TraverseEntry& entry);

// The points typed in the dialog (not ticked "bekend") of the chosen kind, status 1,
// height unknown (addIngevuldeCoordinaten).
std::vector<CChp> enteredPoints(const TraverseEntry& entry);

// The direction code of the chosen face: 45 or 46.
int directionCode(const TraverseEntry& entry);

} // namespace meridan
