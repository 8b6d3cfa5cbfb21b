#pragma once
// Handing a computed list of control stations (.cfp) or benchmarks (.chp) to the user.
//
// No computation writes a .cfp or .chp file itself. It fills a request and calls
// startControlList (reduction/controllist.h):
//
//     ControlListRequest request;
//     request.kind = ControlListKind::Stations;          // or Benchmarks
//     request.records = computedStations;                // CChp, status 4 "new" etc.
//     request.target = getCfpFile(calculationPath);      // getChpFile for benchmarks
//     request.gpsProject = project.GPS;
//     if (!startControlList(request))
//         return false;                                  // cancelled, or the save failed
//     // request.written: the files that were written (the list file first)
//
// The editor shows the list dialog (review, average, insert, delete, transform, save);
// meridan-cli applies its command's options (--doubles, -o) and saves; the test host
// records the request. With `chained` set the list is averaged and saved at once, as the
// chained station network needs, without asking anyone.
//
// This header holds plain data only, so that every front end can take it.

#include "core/records.h"

#include <filesystem>
#include <vector>

namespace meridan {

enum class ControlListKind {
    Stations,   // control stations, the .cfp list (caption "Control stations")
    Benchmarks, // height benchmarks, the .chp list (caption "Height control points list")
};

// What meridan-cli and the tests do with doubled point numbers when they save a list
// without a user: refuse the save (as the dialog does), average the rows of each number,
// or keep one row of each number. The "old" row is one read from the file (status 1),
// a "new" one comes from the computation; see resolveDoubles.
enum class DoublesPolicy { Refuse, Average, KeepOld, KeepNew };

struct ControlListRequest {
    ControlListKind kind = ControlListKind::Stations;
    std::vector<CChp> records;   // the rows to review, in any order (the list sorts them)
    std::filesystem::path target; // the file that saving writes
    bool gpsProject = false;     // an empty station list of a GPS project says so first
    bool chained = false;        // average all and save without showing the list
    // The open document; saved stations get the MOVE3 station files beside it when the
    // setting `movefiles` is on (none without a document, none for a chained list).
    std::filesystem::path document;
    bool heightsInMove = false;  // the box "Hoogtes in MOVE" of the computation

    // Filled by whoever saved the list: the files written, the list file first.
    std::vector<std::filesystem::path> written;
};

} // namespace meridan
