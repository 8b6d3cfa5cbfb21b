#pragma once
// The numbered texts of the program in Dutch (1), English (2) and German (3).
// Texts are used exactly as they stand, leading and trailing blanks included.

#include <string>

namespace meridan {

inline constexpr int kDutch = 1;
inline constexpr int kEnglish = 2;
inline constexpr int kGerman = 3;

inline constexpr const char* kCrLf = "\r\n";

// Fills the catalogue (all languages) on first use and makes `language` current.
void setLanguage(int language);
int currentLanguage();

// The text of message `id` in the current language; empty for an unused number.
const std::string& msgText(int id);
// The text in a given language (to recognise file header lines in every language).
const std::string& msgTextIn(int id, int language);

// " I" for face 1, "II" for any other face: two characters wide.
std::string faceLabel(int face);

} // namespace meridan
