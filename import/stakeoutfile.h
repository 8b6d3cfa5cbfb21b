#pragma once
// What the stake-out writers beside the readers share. A writer builds its whole text in
// memory first: a point whose number or coordinate needs more characters than the file's
// field holds stops it before anything is written, because a shortened number would send
// the surveyor to another place. The text is then written through saveCoordinateFile
// (import/coordinatelines.h), all at once.

#include <cstddef>
#include <string_view>

namespace meridan {

class PointIds;

// The instrument's own id of a point that an import numbered (the job's point-id table,
// core/pointids.h), for a file whose point field holds `width` characters: nothing when
// the table names none, or when the id is longer, holds a blank, a comma or a character
// outside printable ASCII, or starts with "0" (which the readers take as padding). The
// point then goes out under its number, the name the document gives it.
std::string_view instrumentPointId(const PointIds& ids, long puntnr, std::size_t width);
// The width for a file without a fixed point field: the 16 characters of GSI16 and SDR33.
inline constexpr std::size_t kFreePointIdLength = 16;

// Tells the user that a value of point `puntnr` does not fit the file (message 5500 and
// the number); the writer then writes nothing.
void showValueDoesNotFit(long puntnr);

} // namespace meridan
