#pragma once
// One running copy per user: a named lock file in the user's runtime folder. The lock is held
// for the life of the object (or until Release); a lock left behind by a copy that crashed is
// recognised by its dead process and taken over.

#include <QString>
#include <memory>

class QLockFile;

// folder itself when given, else the user's runtime folder, else the temporary folder: where a
// copy of the program leaves what other copies of the same user look for.
QString UserRuntimeFolder(const QString &folder = QString());

class tSingleInstance
{
public:
    // folder empty: the user's runtime folder.
    explicit tSingleInstance(const QString &name, const QString &folder = QString());
    ~tSingleInstance();
    tSingleInstance(const tSingleInstance &) = delete;
    tSingleInstance &operator=(const tSingleInstance &) = delete;

    // True when this object now holds the lock; false when another running copy holds it or
    // the lock file cannot be created.
    bool Acquire();
    void Release();
    bool Held() const;
    QString LockPath() const { return fPath; }

    static QString LockPathFor(const QString &name, const QString &folder = QString());

private:
    QString fPath;
    std::unique_ptr<QLockFile> fLock;
};
