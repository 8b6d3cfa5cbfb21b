/*
 * Builds the start screen as a dialog with one coloured panel holding the name, version and
 * purpose text. The Mode given to the constructor fixes everything else. At start-up it creates a
 * single-shot timer that accepts the dialog, and key presses and clicks close it. In the about box
 * it adds an OK button instead, and keys and clicks get the base dialog's handling. showEvent
 * starts the timer, so it only runs once the screen is visible.
 */
#include "editor/startscreen.h"

#include "core/catalogue.h"
#include "core/version.h"
#include "editor/cataloguetext.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace meridan::editor {

MRD_Start::MRD_Start(QWidget* parent, Mode mode) : QDialog(parent), mode_(mode)
{
    // Only the start-up screen is frameless; the about box keeps its title bar.
    if (mode_ == Mode::StartUp)
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QString::fromUtf8(kProgramName));

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setObjectName(QStringLiteral("startPanel"));
    // The #startPanel selector matches the frame by the object name set just above, so the
    // background and border stay on the panel, while the QLabel rule makes every label on it
    // white.
    panel->setStyleSheet(QStringLiteral("#startPanel { background: #1f4e79; border: 1px solid #163a5a; }"
                                        "QLabel { color: white; }"));
    auto* name = new QLabel(QString::fromUtf8(kProgramName), panel);
    QFont nameFont = name->font();
    // The size is relative to the default font: a 10 pt default gives a 32 pt name.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 3.2);
    nameFont.setBold(true);
    name->setFont(nameFont);
    // Catalogue text 221 is followed directly by the version string, with no separator added here.
    auto* version = new QLabel(catalogueText(221) + QString::fromUtf8(programVersion()), panel);
    QFont versionFont = version->font();
    versionFont.setPointSizeF(versionFont.pointSizeF() * 1.2);
    version->setFont(versionFont);
    version->setObjectName(QStringLiteral("versionLabel"));
    auto* purpose = new QLabel(catalogueText(2000), panel);
    purpose->setWordWrap(true);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(48, 40, 48, 36);
    panelLayout->addWidget(name, 0, Qt::AlignLeft);
    panelLayout->addSpacing(12);
    panelLayout->addWidget(version, 0, Qt::AlignLeft);
    panelLayout->addStretch();
    panelLayout->addWidget(purpose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    if (mode_ == Mode::StartUp) {
        // The timer is a child of the dialog and is single-shot, so it accepts once, 5000 ms after
        // it is started.
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        timer_->setInterval(kCloseAfterMs);
        connect(timer_, &QTimer::timeout, this, &QDialog::accept);
    } else {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
        ok_ = buttons->button(QDialogButtonBox::Ok);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        // In the about box the bottom margin of 12 leaves room under the centred OK button.
        layout->setContentsMargins(0, 0, 0, 12);
        layout->addWidget(buttons, 0, Qt::AlignCenter);
    }
    setMinimumSize(460, 240);
}

void MRD_Start::showEvent(QShowEvent* event)
{
    // Starting the timer here rather than in the constructor counts the 5 seconds from the moment
    // the screen appears; timer_ is null in the about box.
    QDialog::showEvent(event);
    if (timer_)
        timer_->start();
}

void MRD_Start::keyPressEvent(QKeyEvent* event)
{
    // At start-up any key accepts the screen; in the about box the base dialog handles keys.
    if (mode_ == Mode::StartUp) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MRD_Start::mousePressEvent(QMouseEvent* event)
{
    if (mode_ == Mode::StartUp) {
        accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

} // namespace meridan::editor
