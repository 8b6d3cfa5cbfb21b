#pragma once
// TLS_MicroScribe: the small tool window that turns the records a MicroScribe digitizing arm
// types ("$x,y,z$") into rows of a new measurement document. While the window is visible, a
// "$" typed into the editor and every key while a record is on its way go to the receiver
// (tools/microscribe.h) instead of the grid. Each record becomes a row at the end, one undo
// step: the number one above the last row's, columns 1 to 5 copied from the last row, x, y
// and z in columns 6 to 8. Closing the window only hides it.

#include <QWidget>

#ifndef Q_MOC_RUN
#include "tools/microscribe.h"
#endif

class QLineEdit;

namespace meridan::editor {

class MRD_Editor;

class TLS_MicroScribe : public QWidget {
    Q_OBJECT

public:
    explicit TLS_MicroScribe(MRD_Editor& editor);
    ~TLS_MicroScribe() override;

    // Shown without blocking, 900 twips (60 pixels) from the right and 1200 (80 pixels) from
    // the bottom edge of the editor.
    void showBesideEditor();

    const tools::MicroScribeReceiver& receiver() const { return receiver_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One byte of typed text that the receiver takes.
    void receive(char key);
    void commit(const tools::MicroScribeRecord& record);

    MRD_Editor& editor_;
    tools::MicroScribeReceiver receiver_;
    QLineEdit* hidden_ = nullptr;
};

// File › New › MicroScribe: a new measurement document, then the tool window.
void newMicroScribeMeasurement(MRD_Editor& editor);

} // namespace meridan::editor
