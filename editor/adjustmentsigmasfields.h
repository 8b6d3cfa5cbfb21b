#pragma once
// The six a-priori standard deviations of the network adjustment as fields of a form:
// the adjustment's options dialog and the settings dialog's Adjustment tab show the same.

#include "core/adjustmentsettings.h"

#include <QWidget>

#include <array>
#include <optional>

class QLineEdit;

namespace meridan::editor {

class AdjustmentSigmasFields : public QWidget {
    Q_OBJECT
public:
    explicit AdjustmentSigmasFields(QWidget* parent = nullptr);

    void showSigmas(const AdjustmentSigmas& sigmas);
    // The typed values; nothing after message 6774 with the cursor on the refused field.
    std::optional<AdjustmentSigmas> sigmas();
    QLineEdit* field(int index) const { return fields_[static_cast<std::size_t>(index)]; }

private:
    std::array<QLineEdit*, kAdjustmentSigmaCount> fields_{};
};

} // namespace meridan::editor
