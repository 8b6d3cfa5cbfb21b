/*
 * Makes the named check boxes and option buttons of settings dialogs through one template. It also
 * holds OK's field check, which shows the refusal and puts the cursor back on the field that
 * caused it.
 */
#include "editor/dialogfields.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#endif

namespace meridan::editor {
namespace {

// Both button kinds share the caption constructor, setObjectName and setChecked, so one template
// serves them; the name is read as Latin-1.
template <typename Button>
Button* named(const QString& caption, bool checked, const char* name, QWidget* parent)
{
    auto* button = new Button(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setChecked(checked);
    return button;
}

} // namespace

QCheckBox* namedCheckBox(const QString& caption, bool checked, const char* name, QWidget* parent)
{
    return named<QCheckBox>(caption, checked, name, parent);
}

QRadioButton* namedOption(const QString& caption, bool checked, const char* name, QWidget* parent)
{
    return named<QRadioButton>(caption, checked, name, parent);
}

bool passesCheck(int refusal, QLineEdit* field)
{
    if (refusal == 0)
        return true;
    // Focus comes first and then selectAll, so that typing at once replaces the refused text.
    warning(msgText(refusal));
    field->setFocus();
    field->selectAll();
    return false;
}

} // namespace meridan::editor
