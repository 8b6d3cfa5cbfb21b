#pragma once
// The project-data dialog: the header of the open measurement or calculation file. It lives
// for the whole run; every new or loaded document replaces its content.
//
//   dialog.clear(fileName);          // a new document (empty name: none)
//   dialog.setSettings(readHeader);  // a loaded document
//   dialog.start();                  // File > Project data; the editor marks the document changed
//   dialog.projectSettings()         // for writeMesRecords / writeCalRecords
//   dialog.schrijfGegevens()         // the header lines as they stand in the fields

#include "core/recordfiles.h"

#include <QDialog>

#include <filesystem>
#include <string>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace meridan::editor {

class ProjectDataDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProjectDataDialog(QWidget* parent = nullptr);

    // Shows a project header. The line enlargement is disabled for GPS data.
    void setSettings(const CProjectSettings& data);
    // The project data of a new document (see newProjectData), shown at once.
    void clear(const std::filesystem::path& fileName = {});
    // The header as the fields hold it.
    CProjectSettings projectSettings() const;
    bool GPS() const { return data_.GPS; }
    // The header lines of a measurement or calculation file from the current fields.
    std::string schrijfGegevens() const;

    // Modal; true when OK was accepted. Cancel and closing leave the fields as they are.
    bool start();
    bool confirmed = false;

    QLineEdit* descriptionField() const { return omschrijving_; }
    QLineEdit* remarksField() const { return commentaar_; }
    QLineEdit* lineEnlargementField() const { return lijnvergroting_; }
    QDateEdit* dateField() const { return datum_; }
    QLabel* layoutLabel() const { return layout_; }
    QLabel* refusedCharacterLabel() const { return refused_; }
    QPushButton* printButton() const { return print_; }

    // Print: the project data as the fields hold them, after the printer choice.
    void print();

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CProjectSettings data_; // what the fields do not show (extra comments, flags)
    QLineEdit* omschrijving_ = nullptr;
    QLineEdit* ordernummer_ = nullptr;
    QLineEdit* namen_ = nullptr;
    QLineEdit* instrument_ = nullptr;
    QLineEdit* commentaar_ = nullptr;
    QLineEdit* lijnvergroting_ = nullptr;
    QDateEdit* datum_ = nullptr;
    QLabel* layout_ = nullptr;
    QLabel* refused_ = nullptr; // why a typed character was refused
    QPushButton* print_ = nullptr;
    // A survey date that is no calendar date is kept as read until the picker is used.
    std::string unreadableDate_;
    bool dateTouched_ = false;
};

} // namespace meridan::editor
