#pragma once
// The point records of the native files: one class per file kind, each parsing one line
// (`laad`) and writing one line (`Save`, without line end). Angles in gon (400 per circle),
// distances and coordinates in metres, the prism constant `mm` in millimetres, `ppm` in ppm.
//
// Setters take the text of one field as read or typed, trim where the field asks for it,
// validate it and return true when it is accepted; a refused text leaves the field as it was.
//
// Every numeric field has a fixed width in its line. `appendLine` appends the line (Save
// without the copy) and, like `overflowingField`, returns the name of the first field whose
// number does not fit its width (empty when all fit). Such a number is written in full,
// never as a different number; the file writers refuse a file with such a record.

#include "core/shorttext.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace meridan {

// The outcome of parsing one measurement line.
struct CImportResultaat {
    bool gelukt = false;
    std::string msg; // why the line was refused: message 251, or message 1875 and the field name
};

// The fields from tc to verwijsnr of a measurement line as CMes writes them (each after
// its comma), and the name of the first of them that does not fit (empty when all fit).
struct CMesCodeFields {
    std::string text;
    std::string_view overflow;
};

// One observation of a measurement file (.mes): total-station angles and distance, or GPS
// coordinates. Which of the two is a property of the whole file (its format line).
//
// A record is held for every line of a measurement file that is read whole, so its texts are
// ShortText fields that keep up to 15 bytes inside (a layer field of eight characters with its
// padding, a reference of up to 15; a longer text goes to the heap): 128 bytes on a 64-bit
// system rather than 192.
class CMes {
public:
    std::int32_t puntnr = 0;
    std::int32_t rc = 0;   // positioning code
    ShortText<15> tc;      // object code, upper case
    ShortText<15> lc;      // one or more 2-character layer codes, kept as read (padding included)
    ShortText<15> verwijsnr; // reference number, at most 16 characters
    double maat = 0;       // measure, m
    double hz = 0;         // horizontal direction, gon
    double V = 0;          // zenith angle, gon
    double sd = 0;         // slope distance, m
    double mm = 0;         // prism constant, mm
    double x = 0, y = 0, z = 0; // GPS coordinates, m
    std::int32_t ppm = 0;  // atmospheric correction, ppm
    std::int32_t linenr = 0;    // line in the file it was read from (not written)

    // Total station: exactly 11 fields; GPS: exactly 9. Stops at the first refused field.
    CImportResultaat laad(std::string_view line, bool gps);
    std::string Save(bool gps) const;
    std::string_view appendLine(std::string& out, bool gps) const; // Save without the copy
    // For a writer of many records with the same codes: their fields written once, and
    // appendLine with them (`codes` as codeFields gave it for a record with these codes).
    CMesCodeFields codeFields() const;
    std::string_view appendLine(std::string& out, bool gps, const CMesCodeFields& codes) const;
    std::string_view overflowingField(bool gps) const;
    void copy(const CMes& other) { *this = other; }

    bool set_puntnr(std::string_view text);
    bool set_tc(std::string_view text);
    bool set_lc(std::string_view text);
    bool set_rc(std::string_view text);
    bool set_maat(std::string_view text);
    bool set_verwijsnr(std::string_view text);
    bool set_hz(std::string_view text);
    bool set_V(std::string_view text);
    bool set_sd(std::string_view text);
    bool set_ppm(std::string_view text);
    bool set_mm(std::string_view text);
    bool set_x(std::string_view text);
    bool set_y(std::string_view text);
    bool set_z(std::string_view text);
};

class CCoo;

// One observation of a calculation file (.cal): a reduced observation with its drawing
// attributes. A disabled record is written with the prefix ";*".
//
// A record is held for every line of a calculation file, so its members are ordered to leave
// no padding and its texts are ShortText fields of 7 bytes inside (a longer text is kept all
// the same, on the heap): 144 bytes on a 64-bit system.
class CCal {
public:
    std::int32_t puntnr = 0;
    std::int32_t rc = 0;
    double maat = 0;
    double stam = 0;       // tree trunk diameter (whole number)
    double kroon = 0;      // tree crown diameter (whole number)
    double hz = 0, V = 0, sd = 0;
    double mm = 0;
    double x = 0, y = 0, z = 0;
    double IH = 0;           // instrument height, m, set by the computations (not written)
    ShortText<7> tc;         // object code, at most 2 characters
    ShortText<7> lc;         // one layer code of at most 2 characters, kept as given
    ShortText<7> verwijsnr;  // reference number, at most 16 characters
    ShortText<7> info;       // free text, the rest of the line (may hold commas)
    std::int32_t ppm = 0;
    std::int32_t stplnr = 0; // station number, set by the computations (not written)
    std::int32_t linenr = 0;
    bool enabled = true;
    std::int8_t face = 1;    // 2 when V is 200 gon or more, else 1; follows every set_V

    // Total station: at least 14 fields; GPS: at least 12; the fields after the last
    // numeric one, joined again with commas, are the info. Every setter is called.
    bool laad(std::string_view line, bool gps);
    std::string Save(bool gps) const;
    std::string_view appendLine(std::string& out, bool gps) const;
    std::string_view overflowingField(bool gps) const;
    void copy(const CCal& other) { *this = other; }
    // puntnr, x, y, z and enabled of a coordinate record; verwijsnr := its info, or "0".
    void copyCoo(const CCoo& coo);

    bool set_puntnr(std::string_view text);
    bool set_tc(std::string_view text);
    bool set_lc(std::string_view text);
    bool set_rc(std::string_view text);
    bool set_maat(std::string_view text);
    bool set_verwijsnr(std::string_view text);
    bool set_stam(std::string_view text);
    bool set_kroon(std::string_view text);
    bool set_hz(std::string_view text);
    bool set_V(std::string_view text);
    bool set_sd(std::string_view text);
    bool set_ppm(std::string_view text);
    bool set_mm(std::string_view text);
    bool set_x(std::string_view text);
    bool set_y(std::string_view text);
    bool set_z(std::string_view text);
    bool set_info(std::string_view text);
};

class CChp;

// One coordinate point (.coo, and the coordinate .csv through savecsv).
class CCoo {
public:
    std::int32_t puntnr = 0;
    double x = 0, y = 0, z = 0;
    std::string info;
    std::int32_t linenr = 0;
    bool enabled = true;

    bool laad(std::string_view line);
    std::string Save() const;
    std::string_view appendLine(std::string& out) const;
    // The same five fields separated by ";", never with the ";*" prefix.
    std::string savecsv() const;
    std::string_view overflowingField() const;
    void copy(const CCoo& other) { *this = other; }
    // puntnr, x, y, z of a control point; info empty.
    void copyChp(const CChp& chp);

    bool set_puntnr(std::string_view text);
    bool set_x(std::string_view text);
    bool set_y(std::string_view text);
    bool set_z(std::string_view text);
    bool set_info(std::string_view text);
};

// A height of 9999.9999 marks a control point whose height is unknown.
inline constexpr double kUnknownHeight = 9999.9999;
// Whether z is a height rather than the mark of an unknown one.
inline constexpr bool hasHeight(double z) { return z != kUnknownHeight; }

// One control station (.cfp) or height control point (.chp).
class CChp {
public:
    std::int32_t puntnr = 0;
    double x = 0, y = 0, z = 0;
    std::int32_t status = 1; // used by the control grids; 1 after reading
    std::int32_t Extra = 0;  // used by the control grids; 0 after reading
    std::string exc;         // used by the control grids

    // At least 4 fields; further fields are ignored.
    bool laad(std::string_view line);
    std::string Save(int decimals) const;
    std::string_view appendLine(std::string& out, int decimals) const;
    std::string_view overflowingField(int decimals) const;
    void copy(const CChp& other) { *this = other; }
    void copyCoo(const CCoo& coo);

    bool set_puntnr(std::string_view text);
    bool set_x(std::string_view text);
    bool set_y(std::string_view text);
    bool set_z(std::string_view text);
};

// One computed detail point (.cpt, .sor, .sor3D).
class CCpt {
public:
    std::int32_t puntnr = 0;
    std::string tc;
    std::string lc;
    std::int32_t rc = 0;
    std::string verwijsnr;
    double x = 0, y = 0, z = 0;
    std::int32_t stplnr = 0; // the station it was measured from
    double stam = 0, kroon = 0;
    std::int32_t attr_index = 0; // position (from 1) of its CAttr record, 0 for none
    std::int32_t target89 = 0;   // position (from 1) of the point it pairs with by code 89, 0 for none
    bool isConstructionDummy = false;

    bool laad(std::string_view line); // exactly 11 fields
    std::string Save() const;
    std::string_view appendLine(std::string& out) const;
    std::string_view overflowingField() const;
    void copy(const CCpt& other) { *this = other; }

    bool set_puntnr(std::string_view text);
    bool set_tc(std::string_view text);
    bool set_lc(std::string_view text);
    bool set_rc(std::string_view text);
    bool set_verwijsnr(std::string_view text);
    bool set_x(std::string_view text);
    bool set_y(std::string_view text);
    bool set_z(std::string_view text);
    bool set_stplnr(std::string_view text);
    bool set_stam(std::string_view text);
    bool set_kroon(std::string_view text);
};

// One profile point (.pro).
class CPro {
public:
    std::int32_t profielnr = 0;
    std::string lc; // digits only
    std::int32_t puntnr = 0;
    double x = 0, y = 0, z = 0;
    std::string tc;
    std::int32_t rc = 0;
    // Working fields of the profile computation and drawing; 0 after reading a line.
    double x_dxf = 0, y_dxf = 0, x_tekst = 0;
    std::int32_t maat_blok = 0;
    // A point does not refer to its profile: a profile (profiles/profile.h) holds the range
    // of its points as indices into the sorted point array.

    bool laad(std::string_view line); // exactly 8 fields
    std::string Save() const;
    std::string_view appendLine(std::string& out) const;
    std::string_view overflowingField() const;
    void copy(const CPro& other) { *this = other; }
    // puntnr, tc, rc, x, y, z copied; lc and profielnr (from verwijsnr) through their
    // setters, so a value they refuse leaves the old one.
    void copyCpt(const CCpt& cpt);
    bool zelfdeXYZ(const CPro& other) const { return x == other.x && y == other.y && z == other.z; }

    bool set_profielnr(std::string_view text);
    bool set_lc(std::string_view text);
    bool set_puntnr(std::string_view text);
    bool set_x(std::string_view text);
    bool set_y(std::string_view text);
    bool set_z(std::string_view text);
    bool set_tc(std::string_view text);
    bool set_rc(std::string_view text);
};

// The extra attribute values of one point (.attr): the number, then quoted values.
class CAttr {
public:
    std::int32_t puntnr = 0;

    bool laad(std::string_view line);
    std::string Save() const;
    std::string_view appendLine(std::string& out) const;
    std::string_view overflowingField() const;
    void copy(const CAttr& other) { *this = other; }

    // Value `pos` (from 1), or empty when pos is below 1 or above max.
    std::string getVal(int pos) const;
    // Stores value `pos`, growing the list when pos is beyond max; values between stay empty.
    void setVal(int pos, std::string_view text);
    int getSize() const { return static_cast<int>(values_.size()); }
    // The values from `from` to max, each as: comma, quote, value with quotes doubled, quote.
    std::string export_(int from) const;
    bool set_puntnr(std::string_view text);

private:
    std::vector<std::string> values_;
};

// One point that is either a calculation record or a coordinate record (a private copy).
class CCooCal {
public:
    void setCal(const CCal& cal) { record_ = cal; }
    void setCoo(const CCoo& coo) { record_ = coo; }
    bool isCal() const { return std::holds_alternative<CCal>(record_); }
    const CCal* cal() const { return std::get_if<CCal>(&record_); }
    const CCoo* coo() const { return std::get_if<CCoo>(&record_); }

    std::int32_t puntnr() const;
    double x() const;
    double y() const;
    double z() const;
    bool enabled() const;
    void setx(double v);
    void sety(double v);
    void setz(double v);

private:
    std::variant<CCoo, CCal> record_;
};

// A small integer-to-integer map (point numbers to positions in a network export).
class CHashMap {
public:
    // Replaces the value of an existing key or appends the pair.
    void set_(std::int32_t key, std::int32_t value);
    // The value of `key`; 0 when the key is not there.
    std::int32_t get_(std::int32_t key) const;
    bool exists(std::int32_t key) const;
    int count() const { return static_cast<int>(keys_.size()); }

private:
    // Keys and values in the order they were first set; the index finds a key at once,
    // as a network export holds one entry per point.
    std::vector<std::int32_t> keys_;
    std::vector<std::int32_t> values_;
    std::unordered_map<std::int32_t, std::size_t> index_;
};

} // namespace meridan
