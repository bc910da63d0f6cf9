#include "platform/singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

QString UserRuntimeFolder(const QString &folder)
{
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

QString tSingleInstance::LockPathFor(const QString &name, const QString &folder)
{
    return QDir(UserRuntimeFolder(folder)).filePath(name + QStringLiteral(".lock"));
}

tSingleInstance::tSingleInstance(const QString &name, const QString &folder) : fPath(LockPathFor(name, folder)) {}

tSingleInstance::~tSingleInstance()
{
    Release();
}

bool tSingleInstance::Acquire()
{
    if (Held())
        return true;
    QDir().mkpath(QFileInfo(fPath).absolutePath());
    auto lock = std::make_unique<QLockFile>(fPath);
    // The lock lasts the whole run, so age never makes it stale; only a dead owner does.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    fLock = std::move(lock);
    return true;
}

void tSingleInstance::Release()
{
    if (fLock) {
        fLock->unlock();
        fLock.reset();
    }
}

bool tSingleInstance::Held() const
{
    return fLock && fLock->isLocked();
}
