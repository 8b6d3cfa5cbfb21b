#pragma once
// MicroScribeReceiver: the records that a MicroScribe digitizing arm types as keystrokes,
// "$x,y,z$", taken one key at a time.
//
// Usage:
//   MicroScribeReceiver receiver;
//   if (receiver.takes(key)) {
//       switch (receiver.receive(key)) {
//       case MicroScribeReceiver::Result::Committed: addRow(*receiver.committed()); break;
//       case MicroScribeReceiver::Result::Refused: warning(msgText(kMicroScribeInvalidInput)); break;
//       default: break;
//       }
//   }                       // else the key goes to the grid
//
// States: idle (0); 1, 2 and 3 while the x, y and z buffers are filled, "," stepping to the
// next; above 3 after one comma too many, when the record is refused and the rest of it is
// swallowed. "$" starts a record when idle, is ignored in 1 and 2, commits in 3 and ends a
// refused record without a commit.

#include <array>
#include <optional>
#include <string>

namespace meridan::tools {

inline constexpr int kMicroScribeInvalidInput = 6200; // "Ongeldige invoer van MicroScribe."

struct MicroScribeRecord {
    std::array<std::string, 3> values; // x, y, z as the coordinate cells hold them (4 decimals)
};

class MicroScribeReceiver {
public:
    enum class Result {
        Taken,     // the key was used (or swallowed); nothing to do
        Committed, // a record is complete: committed()
        Refused,   // the record is invalid: show the message; nothing is stored
    };

    // Whether the key belongs to the receiver: "$" always, every key while a record is on its way.
    bool takes(char key) const { return key == '$' || state_ != 0; }

    // One byte of the typed text (UTF-8: a character beyond ASCII comes as its bytes).
    Result receive(char key);

    int state() const { return state_; }
    // The record of the latest commit.
    const std::optional<MicroScribeRecord>& committed() const { return committed_; }

private:
    Result commit();

    int state_ = 0;
    std::array<std::string, 3> buffers_;
    std::optional<MicroScribeRecord> committed_;
};

} // namespace meridan::tools
