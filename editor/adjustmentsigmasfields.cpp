/*
 * Shows the a-priori standard deviations as one line edit per entry of kAdjustmentSigmaKeys. Each
 * index supplies both the field's object name and the member pointer its value is read from and
 * written to. The labels are consecutive message numbers in that same order.
 */
#include "editor/adjustmentsigmasfields.h"

#include "editor/cataloguetext.h"

#include <QFormLayout>
#include <QLineEdit>

#ifndef Q_MOC_RUN
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kMsgFirstLabel = 6768; // 6768 ... 6773 in the order of the values
constexpr int kMsgInvalidSigma = 6774;

} // namespace

AdjustmentSigmasFields::AdjustmentSigmasFields(QWidget* parent) : QWidget(parent)
{
    auto* form = new QFormLayout(this);
    for (int i = 0; i < kAdjustmentSigmaCount; ++i) {
        auto* field = new QLineEdit(this);
        // The object name is the settings key of this index, so a field can be found by its key.
        field->setObjectName(QString::fromLatin1(kAdjustmentSigmaKeys[static_cast<std::size_t>(i)].key));
        form->addRow(catalogueText(kMsgFirstLabel + i), field);
        fields_[static_cast<std::size_t>(i)] = field;
    }
}

void AdjustmentSigmasFields::showSigmas(const AdjustmentSigmas& sigmas)
{
    for (int i = 0; i < kAdjustmentSigmaCount; ++i)
        fields_[static_cast<std::size_t>(i)]->setText(
            QString::fromStdString(marginStoreText(sigmas.*kAdjustmentSigmaKeys[static_cast<std::size_t>(i)].field)));
}

std::optional<AdjustmentSigmas> AdjustmentSigmasFields::sigmas()
{
    AdjustmentSigmas typed;
    for (int i = 0; i < kAdjustmentSigmaCount; ++i) {
        QLineEdit* field = fields_[static_cast<std::size_t>(i)];
        const std::string text = field->text().toStdString();
        // Fields are checked in index order. The first invalid one stops the loop with the cursor
        // on it, so later fields go unchecked and nothing is returned.
        if (!isValidAdjustmentSigma(i, text)) {
            warning(msgText(kMsgInvalidSigma));
            field->setFocus();
            field->selectAll();
            return std::nullopt;
        }
        // The value is parsed from the trimmed text only after isValidAdjustmentSigma has passed
        // for this index.
        typed.*kAdjustmentSigmaKeys[static_cast<std::size_t>(i)].field = *parseDouble(trimView(text));
    }
    return typed;
}

} // namespace meridan::editor
