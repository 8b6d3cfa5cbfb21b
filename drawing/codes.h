#pragma once
// The code system of a calculation: the object code `tc` (what to draw), the positioning
// code `rc` (how the position follows from the observation), and the two checks that
// every topographic export runs on them before it computes anything.
//
// Object codes: "0" or empty is a point only; two characters, an action and a line
// identifier, are a line point; "50" ... "99" are blocks (symbols). Actions: "." start,
// "0" vertex, "1" arc middle or second circle point, "2" arc end, "3" third circle point
// (closes the circle), "4" third rectangle corner, "-" close back to the start. Line
// identifiers are "1" ... "9", and with alphanumeric object codes also "A" ... "Z"
// (10 ... 35).

#include "core/records.h"

#include <span>
#include <string_view>

namespace meridan {

// The numeric reading of an object code: the decimal reading of the whole code (".3" is
// 0.3, "03" is 3, "-3" is -3, "77" is 77); when the last character is a letter, it is
// first replaced by the digit (letter value mod 10) + 1 (".B" reads as ".2", "0A" as
// "01"). Starts read below 1, vertices 1 ... 10, arcs 11 ... 29, circles 31 ... 39,
// rectangles 41 ... 49, closes below 0; 50 ... 99 are blocks.
double objectCodeValue(std::string_view tc);

// The value that decides which positioning codes an object code allows. With
// alphanumeric object codes: the first character followed by the first digit of the
// last character's value (".B" as ".1"); otherwise the plain decimal reading of the
// code, which reads a letter as the end of the number ("0A" as 0).
double codeClassValue(std::string_view tc, bool alphanumeric);

// Whether positioning code `rc` is allowed with an object code of class value
// `classValue`; `blockAvailable` says whether the block (class 50 ... 99) is marked
// for profiles in the block list, which adds rc 82 and 83.
bool codeCombinationAllowed(double classValue, int rc, bool blockAvailable);

// The line-code grammar of every line identifier, over the enabled records in document
// order. On the first error it shows a warning ("Invalid object code at number" with the
// point number, the reason, and the conflicting point), moves the editor's cursor to the
// record's line (its `linenr`) and returns false.
bool checkLineCodes(std::span<const CCal> records);

// Every enabled record's object code must allow its positioning code (blocks marked
// for profiles in the block settings also allow 82 and 83). A point-only code ("0", "00"
// or empty) also allows the positioning codes of detail points (51 ... 85): the
// conversion writes every measured point's own record so, beside its drawing codes. On the first violation it
// shows a warning, moves the editor's cursor to the record's line and returns false.
bool checkCodeCombinations(std::span<const CCal> records);

} // namespace meridan
