#pragma once
// The two small dialogs of the settings lists: one block settings row and one tree name.

#include "core/blocklist.h"

#include <QDialog>

#include <array>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace meridan::editor {

// Description, attribute 1, attribute 2 and layer of one block. Enter moves from field to
// field and from the layer to OK.
class BlockEditDialog : public QDialog {
    Q_OBJECT
public:
    BlockEditDialog(const BlockEntry& entry, QWidget* parent = nullptr);
    // The entry with the four texts as typed.
    BlockEntry entry() const;
    QLineEdit* field(int index) const { return fields_[static_cast<std::size_t>(index)]; }
    QPushButton* okButton() const { return ok_; }
    void accept() override;

private:
    BlockEntry entry_;
    std::array<QLineEdit*, 4> fields_{};
    QPushButton* ok_ = nullptr;
};

// Opens the block edit dialog; the edited entry when confirmed.
std::optional<BlockEntry> editBlockEntry(const BlockEntry& entry, QWidget* parent);

// The name of one tree species: blanks, letters a-z and A-Z, digits, "$", "_" and "-".
class TreeNameEditDialog : public QDialog {
    Q_OBJECT
public:
    TreeNameEditDialog(int code, const std::string& name, QWidget* parent = nullptr);
    std::string name() const;
    QLineEdit* field() const { return field_; }
    void accept() override;

private:
    QLineEdit* field_ = nullptr;
};

// Whether a tree name holds only the characters a DXF layer name may take here.
bool isValidTreeName(const std::string& name);

} // namespace meridan::editor
