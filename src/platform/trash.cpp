#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace platform {

namespace {

// The user's own trash, for files on the home volume. Qt (6.4) does not say when it cannot make
// it: it then files the item under the working folder and reports success.
bool HomeTrashUsable(const QString &path)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return false;
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    const QStorageInfo home(QDir(data).exists() ? data : QDir::homePath());
    if (volume.isValid() && home.isValid() && volume.rootPath() != home.rootPath())
        return true; // another volume keeps a trash of its own, which Qt checks itself
    const QString trash = data + QStringLiteral("/Trash");
    for (const QString &sub : {QStringLiteral("/files"), QStringLiteral("/info")}) {
        if (!QDir().mkpath(trash + sub) || !QFileInfo(trash + sub).isDir())
            return false;
    }
    return true;
}

} // namespace

bool MoveToTrash(const QString &path, QString *pathInTrash)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return false;
    if (!HomeTrashUsable(path))
        return false;
    QString where;
    bool moved = QFile::moveToTrash(path, &where);
    if (moved && QFileInfo(where).isRelative()) {
        // Not in any trash after all: put it back where it was.
        QFile::rename(where, path);
        moved = false;
    }
    if (moved && pathInTrash)
        *pathInTrash = where;
    return moved;
}

} // namespace platform
