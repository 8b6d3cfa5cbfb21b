#pragma once
// What a coordinate tool gives back: its result, or the reason it refuses, as the message
// that the dialogs show and meridan-cli prints.
//
// Usage:
//   const Outcome<Point3D> cut = intersectLineWithPlane(p1, p2, v1, v2, v3);
//   if (!cut) { warning(cut.refusal().text()); return; }
//   show(*cut);

#include <optional>
#include <string>
#include <utility>

namespace meridan::tools {

inline constexpr int kNotFoundMessage = 791;     // " not found."
inline constexpr int kDoubleMessage = 1591;      // " double."
inline constexpr int kNoHeightMessage = 5300;    // " has no height."
inline constexpr int kCalculationFailed = 1742;  // "Calculation failed."
inline constexpr int kAllPointsCoincide = 1733;  // "All points coincide."
inline constexpr int kPointsOnALine = 1768;      // "Points on a straight line"
inline constexpr int kPlanePointsInvalid = 1838; // "Plane points invalid."

struct Refusal {
    int message = 0;   // catalogue number
    std::string point; // the point named: "Point nr." + " " + point + message
    int line = 0;      // 1 or 2: the line named: "Straight line" + " " + line + message
    int detail = 0;    // a second message on a line of its own (after CR LF) below `message`
    int suffix = 0;    // a second message run on after `message` on the same line

    static Refusal of(int message) { return {message, {}, 0, 0}; }
    static Refusal aboutPoint(int message, std::string point) { return {message, std::move(point), 0, 0}; }
    static Refusal aboutLine(int message, int line) { return {message, {}, line, 0}; }
    static Refusal calculationFailed(int why) { return {kCalculationFailed, {}, 0, why}; }
    static Refusal joined(int message, int suffix) { return {message, {}, 0, 0, suffix}; }

    // The text in the current language.
    std::string text() const;
};

template <typename T>
class Outcome {
public:
    Outcome(T value) : value_(std::move(value)) {}
    Outcome(Refusal refusal) : refusal_(std::move(refusal)) {}

    explicit operator bool() const { return value_.has_value(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    const Refusal& refusal() const { return refusal_; }

private:
    std::optional<T> value_;
    Refusal refusal_;
};

} // namespace meridan::tools
