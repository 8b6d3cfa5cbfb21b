#pragma once
// Typing guard for fields whose text goes into a file: the files are Windows-1252, so a
// character they cannot hold (Ł, ő, €-less code pages aside) is refused as it is typed,
// with the reason shown, instead of failing at Save.

#include <QValidator>

#include <utility>

class QLabel;
class QLineEdit;

namespace meridan::editor {

class FileTextValidator final : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
    // The character of the last refused input, as typed; empty once taken.
    QString takeLastRefused() { return std::exchange(lastRefused_, QString()); }

private:
    mutable QString lastRefused_;
};

// Installs the guard on `field`; a refused character is named in `reason` (hidden until then).
void refuseCharactersFilesCannotHold(QLineEdit* field, QLabel* reason);

} // namespace meridan::editor
