#pragma once
// The column dialog of the coordinate import (COO_Import): which column of the source holds
// the point number, x, y, z and the info, fixed values for the fields without a column, the
// separator and, for a calculation target, the columns or fixed values of the calculation
// fields. The source's first lines are shown beside it.

#include <QDialog>

#include <filesystem>
#include <map>

class QLineEdit;
class QWidget;

namespace meridan::tools {
struct ColumnImportFields;
enum class ImportSource;
enum class ImportTarget;
} // namespace meridan::tools

namespace meridan::editor {

class CoordinateImportDialog : public QDialog {
    Q_OBJECT
public:
    // `fields` as the source kind presets them; they are filled when OK is pressed and all
    // of them pass the checks.
    CoordinateImportDialog(tools::ColumnImportFields& fields, const std::filesystem::path& source,
                           tools::ImportSource sourceType, tools::ImportTarget targetType, QWidget* parent = nullptr);

    // Shows the dialog modally; true when left with OK.
    bool start();

    // A field by its name (puntnummer, x, y, z, info, vastPuntnummer, ..., scheidingsteken,
    // infodecimalen, tekencode, ..., vastTC, ...); nullptr for an unknown name.
    QLineEdit* field(const QString& name) const;
    QWidget* calculationFields() const { return calculationFields_; }

    // OK: the first field the checks refuse is named in a warning and the dialog stays.
    void tryAccept();

private:
    void readFields();

    tools::ColumnImportFields& fields_;
    tools::ImportTarget targetType_;
    std::map<QString, QLineEdit*> edits_;
    QWidget* calculationFields_;
};

} // namespace meridan::editor
