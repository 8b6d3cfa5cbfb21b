/*
 * Two dialogs for the settings lists. BlockEditDialog edits four texts of a BlockEntry, and
 * TreeNameEditDialog edits one tree name. Each overrides accept to check the typed text; on a
 * failure it shows a catalogue warning and puts the focus back on the field, so the dialog stays
 * open until the input passes. editBlockEntry runs the block dialog and returns an entry only when
 * it is confirmed.
 */
#include "editor/listeditdialogs.h"

#include "core/catalogue.h"
#include "core/host.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace meridan::editor {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }
std::string text(const QLineEdit* field) { return field->text().toStdString(); }

} // namespace

BlockEditDialog::BlockEditDialog(const BlockEntry& entry, QWidget* parent) : QDialog(parent), entry_(entry)
{
    setWindowTitle(qt(msgText(927) + std::to_string(entry.nummer)));
    auto* form = new QFormLayout;
    // values and labels pair by index, in the order in which entry() reads fields_ back.
    const std::array<const std::string*, 4> values{&entry.omschrijving, &entry.attribuut1, &entry.attribuut2, &entry.laag};
    const std::array<int, 4> labels{7, 6, 5, 4};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = new QLineEdit(qt(*values[i]), this);
        form->addRow(qt(msgText(labels[i])), fields_[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // Enter walks the fields; only on the OK button does it confirm.
    for (QPushButton* button : {ok_, buttons->button(QDialogButtonBox::Cancel)}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // Return in the last field moves to OK; Enter on the focused OK button then confirms.
        QWidget* next = i + 1 < fields_.size() ? static_cast<QWidget*>(fields_[i + 1]) : ok_;
        connect(fields_[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &BlockEditDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BlockEditDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

BlockEntry BlockEditDialog::entry() const
{
    // Starting from the stored copy keeps the fields the dialog does not show, such as nummer.
    BlockEntry result = entry_;
    result.omschrijving = text(fields_[0]);
    result.attribuut1 = text(fields_[1]);
    result.attribuut2 = text(fields_[2]);
    result.laag = text(fields_[3]);
    return result;
}

void BlockEditDialog::accept()
{
    // A double quote would end the text early in the block settings file.
    for (QLineEdit* field : fields_) {
        // The first field that holds a quote is focused with its text selected, and the dialog
        // stays open.
        if (field->text().contains(QLatin1Char('"'))) {
            warning(msgText(2201));
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    QDialog::accept();
}

std::optional<BlockEntry> editBlockEntry(const BlockEntry& entry, QWidget* parent)
{
    BlockEditDialog dialog(entry, parent);
    // Cancel or closing gives nullopt; the dialog lives on the stack and ends with this call.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.entry();
}

bool isValidTreeName(const std::string& name)
{
    // An empty name passes; any other character, such as a dot or a non-ASCII byte, makes the name
    // fail.
    for (char c : name) {
        const bool allowed = c == ' ' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '$' || c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

TreeNameEditDialog::TreeNameEditDialog(int code, const std::string& name, QWidget* parent) : QDialog(parent)
{
    // The title is a catalogue text followed by the tree code.
    setWindowTitle(qt(msgText(928) + std::to_string(code)));
    field_ = new QLineEdit(qt(name), this);
    auto* form = new QFormLayout;
    form->addRow(qt(msgText(12)), field_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TreeNameEditDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TreeNameEditDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

std::string TreeNameEditDialog::name() const { return text(field_); }

void TreeNameEditDialog::accept()
{
    // An invalid name is warned about and selected for retyping, and the dialog stays open.
    if (!isValidTreeName(name())) {
        warning(msgText(284));
        field_->setFocus();
        field_->selectAll();
        return;
    }
    QDialog::accept();
}

} // namespace meridan::editor
