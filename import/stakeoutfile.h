#pragma once
// What the stake-out writers beside the readers share. A writer builds its whole text in
// memory first: a point whose number or coordinate needs more characters than the file's
// field holds stops it before anything is written, because a shortened number would send
// the surveyor to another place. The text is then written through saveCoordinateFile
// (import/coordinatelines.h), all at once.

namespace meridan {

// Tells the user that a value of point `puntnr` does not fit the file (message 5500 and
// the number); the writer then writes nothing.
void showValueDoesNotFit(long puntnr);

} // namespace meridan
