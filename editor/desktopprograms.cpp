#include "editor/desktopprograms.h"

#include <QMimeDatabase>
#include <QProcess>

namespace meridan::editor {

bool desktopOpensFilesLike(const std::filesystem::path& path)
{
    const QString type =
        QMimeDatabase().mimeTypeForFile(QString::fromStdString(path.string()), QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    // Without xdg-mime (no xdg-utils) the desktop's opener is missing too, and Qt's attempt
    // fails with a line on standard error only.
    if (!query.waitForStarted(3000))
        return false;
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace meridan::editor
