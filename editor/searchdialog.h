#pragma once
// The search dialog of the editor: a value, the field to look in (a column or all) and the
// direction.

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace meridan::editor {

class SearchDialog final : public QDialog {
    Q_OBJECT

public:
    // `fields` are the grid's column headers; the last entry offered is "All".
    SearchDialog(const QStringList& fields, const std::string& value, int field, bool down, QWidget* parent = nullptr);

    std::string value() const;
    int field() const; // column, or -1 for all columns
    bool down() const;

    QLineEdit* valueField() const { return value_; }
    QComboBox* fieldList() const { return field_; }
    QRadioButton* upButton() const { return up_; }

private:
    QLineEdit* value_;
    QComboBox* field_;
    QRadioButton* down_;
    QRadioButton* up_;
};

} // namespace meridan::editor
