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
    if (!query.waitForStarted(3000))
        return true;
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace meridan::editor
