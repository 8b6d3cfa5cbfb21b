#pragma once
// A catalogue message as the widgets take it.

#include "core/catalogue.h"

#include <QString>

namespace meridan::editor {

inline QString catalogueText(int id) { return QString::fromStdString(msgText(id)); }

} // namespace meridan::editor
