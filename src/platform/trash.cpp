#include "platform/trash.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

bool MoveToTrash(const QString &path, QString *pathInTrash)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return false;
    QString where;
    const bool moved = QFile::moveToTrash(path, &where);
    if (moved && pathInTrash)
        *pathInTrash = where;
    return moved;
}

} // namespace platform
