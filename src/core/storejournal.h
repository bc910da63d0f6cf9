#pragma once
// The saved-wheels store's file layer: positioned reads and writes on a descriptor, syncs,
// renames and a rollback journal that makes every change of the store crash-safe.
//
// Before a change, the bytes it will overwrite (the header and everything from the lowest
// offset written to the end of the file) are saved in a journal beside the store and synced.
// Only then is the store changed and synced; removing the journal (and syncing the folder)
// completes the change. Opening a store with a whole journal beside it puts those bytes back,
// so the store always holds the last completed change.

#include <QByteArray>
#include <QString>
#include <cstdint>

// Thrown by the fault injector in place of the process dying; tests catch it.
struct tSimulatedCrash {
    int64_t Step;
};

class tStoreIo
{
public:
    // Test hook: the step-th mutating call from now on (a write, truncation, sync, rename, link or
    // removal; counted from 1) is carried out and then the caller "dies" with tSimulatedCrash;
    // every later mutating call throws too. 0 turns the injector off.
    static void CrashAfter(int64_t step);
    // Mutating calls made since the counter was last reset.
    static int64_t Steps();
    static void ResetSteps();

    // Each returns false and leaves errno set on failure.
    static bool WriteAt(int fd, int64_t offset, const char *data, int64_t size);
    static bool WriteAt(int fd, int64_t offset, const QByteArray &data)
    {
        return WriteAt(fd, offset, data.constData(), data.size());
    }
    static bool ReadAt(int fd, int64_t offset, char *data, int64_t size); // exactly size bytes
    static bool Truncate(int fd, int64_t size);
    static bool Sync(int fd);
    static bool SyncFolderOf(const QString &path);
    static bool Rename(const QString &from, const QString &to);
    static bool Link(const QString &from, const QString &to);
    static bool Remove(const QString &path); // true also when there was nothing to remove
    static int64_t SizeOf(int fd);           // −1 on failure

    // errno after an open that found a folder, FIFO, socket or device where a file belongs.
    static constexpr int kNotRegularFile = 0x10000;

    // Opens for reading and writing and takes an exclusive lock without waiting; −1 on failure
    // (errno EWOULDBLOCK when another process holds the lock, kNotRegularFile when the path is
    // no regular file; it is never waited on). With create, a missing file is created empty and
    // an existing one is kept as it is unless truncate is also given (then it is emptied once
    // the lock is held).
    static int OpenLocked(const QString &path, bool create, bool truncate = false);
    // Opens an existing file for reading only, under a shared lock taken without waiting: it
    // fails (EWOULDBLOCK) while a writer holds the file and keeps writers out meanwhile.
    static int OpenForReading(const QString &path);
    // A CRC-32 of the bytes that is never 0, so that 0 can stand for "no check value".
    static uint32_t CheckValue(const QByteArray &data);
    static void Close(int &fd);

private:
    static void Step();
    static int OpenAndLock(const QString &path, int flags, int lock, bool truncate);
};

class tStoreJournal
{
public:
    explicit tStoreJournal(QString journalPath) : FPath(std::move(journalPath)) {}
    const QString &Path() const { return FPath; }

    // Saves the store's header and the bytes from `from` to its end, synced, before a change.
    bool Begin(int storeFd, int64_t from);
    // Completes a change: the journal goes and the folder is synced.
    bool Commit();
    // When a whole journal lies beside the store, puts its bytes back into the store and syncs
    // it; a torn journal (the change never began), one that cannot belong to this store and
    // anything else that is not a journal are only removed. True when the store is as the
    // journal left it, false on an I/O failure.
    bool Recover(int storeFd, bool *rolledBack = nullptr);

private:
    QString FPath;
};
