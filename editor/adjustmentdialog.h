#pragma once
// The options of a network adjustment, asked before it runs: the dimension, fixed or free,
// the confidence level of the ellipses and the a-priori standard deviations (as stored in
// the settings, which OK updates).
//
//   AdjustmentDialog dialog(&editor);
//   if (const auto options = dialog.ask()) runNetworkAdjustment(job, *options);

#include <QDialog>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 of the computation headers
#include "reduction/adjustment.h"
#endif

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace meridan::editor {

class AdjustmentSigmasFields;

class AdjustmentDialog : public QDialog {
    Q_OBJECT
public:
    explicit AdjustmentDialog(QWidget* parent = nullptr);

    // Shows the dialog modally with the last choices; the options when left with OK.
    std::optional<AdjustmentOptions> ask();

    // The options as OK would take them; nothing after a refusal (message shown).
    std::optional<AdjustmentOptions> typedOptions();

    QComboBox* dimensionField() const { return dimension_; }
    QCheckBox* freeField() const { return free_; }
    QLineEdit* confidenceField() const { return confidence_; }
    AdjustmentSigmasFields* sigmaFields() const { return sigmas_; }

    void accept() override;

private:
    QComboBox* dimension_ = nullptr;
    QCheckBox* free_ = nullptr;
    QLineEdit* confidence_ = nullptr;
    AdjustmentSigmasFields* sigmas_ = nullptr;
    std::optional<AdjustmentOptions> accepted_;
};

} // namespace meridan::editor
