#include "core/storejournal.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

int64_t gCrashAfter = 0;
int64_t gSteps = 0;

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

constexpr char kJournalMagic[8] = {'k', 'v', 'r', ' ', 'j', 'r', 'n', 'l'};
constexpr int kJournalHead = 8 + 3 * 8 + 24;
constexpr int kStoreHeader = 24;

template <typename T>
void Put(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof(T));
}

template <typename T>
T Get(const char *p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

// Opens a path only when it names a regular file: O_NONBLOCK keeps a FIFO from blocking the
// open, and it is refused right after. −1 with errno set on failure.
int OpenRegular(const QByteArray &name, int flags, struct stat &st)
{
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        const int error = known ? tStoreIo::kNotRegularFile : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

uint32_t Crc(const char *data, int64_t size)
{
    uLong crc = crc32(0, nullptr, 0);
    while (size > 0) {
        const uInt piece = static_cast<uInt>(std::min<int64_t>(size, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(data), piece);
        data += piece;
        size -= piece;
    }
    return static_cast<uint32_t>(crc);
}

} // namespace

uint32_t tStoreIo::CheckValue(const QByteArray &data)
{
    const uint32_t crc = Crc(data.constData(), data.size());
    return crc != 0 ? crc : 0xFFFFFFFFu;
}

void tStoreIo::CrashAfter(int64_t step)
{
    gCrashAfter = step;
    gSteps = 0;
}

int64_t tStoreIo::Steps()
{
    return gSteps;
}

void tStoreIo::ResetSteps()
{
    gSteps = 0;
}

void tStoreIo::Step()
{
    ++gSteps;
    if (gCrashAfter > 0 && gSteps > gCrashAfter)
        throw tSimulatedCrash{gSteps};
}

// Repeats a positioned read or write until every byte is through: an interrupted call is
// retried, the end of the file is an error.
template <typename Transfer, typename Bytes>
bool TransferAll(Transfer transfer, int fd, int64_t offset, Bytes data, int64_t size)
{
    while (size > 0) {
        const ssize_t n = transfer(fd, data, static_cast<size_t>(size), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        offset += n;
        size -= n;
    }
    return true;
}

bool tStoreIo::WriteAt(int fd, int64_t offset, const char *data, int64_t size)
{
    Step();
    if (!TransferAll(::pwrite, fd, offset, data, size))
        return false;
    if (gCrashAfter > 0 && gSteps == gCrashAfter)
        throw tSimulatedCrash{gSteps};
    return true;
}

bool tStoreIo::ReadAt(int fd, int64_t offset, char *data, int64_t size)
{
    return TransferAll(::pread, fd, offset, data, size);
}

// The mutating calls below share one pattern: count the step, act, then "die" when the
// injector says this was the last step carried out.
#define STORE_STEP(action)                                                                                             \
    do {                                                                                                               \
        Step();                                                                                                        \
        const bool ok_ = (action);                                                                                     \
        if (gCrashAfter > 0 && gSteps == gCrashAfter)                                                                  \
            throw tSimulatedCrash{gSteps};                                                                             \
        return ok_;                                                                                                    \
    } while (false)

bool tStoreIo::Truncate(int fd, int64_t size)
{
    STORE_STEP(::ftruncate(fd, size) == 0);
}

bool tStoreIo::Sync(int fd)
{
    STORE_STEP(::fsync(fd) == 0);
}

bool tStoreIo::SyncFolderOf(const QString &path)
{
    auto sync = [&] {
        const int dir = ::open(Native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return false;
        const bool ok = ::fsync(dir) == 0;
        ::close(dir);
        return ok;
    };
    STORE_STEP(sync());
}

bool tStoreIo::Rename(const QString &from, const QString &to)
{
    STORE_STEP(::rename(Native(from).constData(), Native(to).constData()) == 0);
}

bool tStoreIo::Link(const QString &from, const QString &to)
{
    STORE_STEP(::link(Native(from).constData(), Native(to).constData()) == 0);
}

bool tStoreIo::Remove(const QString &path)
{
    STORE_STEP(::unlink(Native(path).constData()) == 0 || errno == ENOENT);
}

#undef STORE_STEP

int64_t tStoreIo::SizeOf(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return -1;
    return st.st_size;
}

int tStoreIo::OpenLocked(const QString &path, bool create, bool truncate)
{
    return OpenAndLock(path, O_RDWR | (create ? O_CREAT : 0), LOCK_EX, truncate);
}

int tStoreIo::OpenForReading(const QString &path)
{
    return OpenAndLock(path, O_RDONLY, LOCK_SH, false);
}

int tStoreIo::OpenAndLock(const QString &path, int flags, int lock, bool truncate)
{
    const QByteArray name = Native(path);
    // A compaction in another process may replace the file between our open and our lock;
    // the lock only counts when it is on the file the path names.
    for (int attempt = 0; attempt < 5; ++attempt) {
        struct stat held {};
        const int fd = OpenRegular(name, flags, held);
        if (fd < 0)
            return -1;
        if (::flock(fd, lock | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        struct stat named {};
        if (::stat(name.constData(), &named) == 0 && held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            if (truncate && ::ftruncate(fd, 0) != 0) {
                const int error = errno;
                ::close(fd);
                errno = error;
                return -1;
            }
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

void tStoreIo::Close(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool tStoreJournal::Begin(int storeFd, int64_t from)
{
    const int64_t size = tStoreIo::SizeOf(storeFd);
    if (size < kStoreHeader || from < kStoreHeader || from > size) {
        errno = EINVAL;
        return false;
    }
    QByteArray journal;
    journal.reserve(kJournalHead + (size - from) + 4);
    journal.append(kJournalMagic, sizeof kJournalMagic);
    Put<int64_t>(journal, size);
    Put<int64_t>(journal, from);
    Put<int64_t>(journal, size - from);
    journal.resize(kJournalHead + (size - from));
    if (!tStoreIo::ReadAt(storeFd, 0, journal.data() + 32, kStoreHeader)
        || !tStoreIo::ReadAt(storeFd, from, journal.data() + kJournalHead, size - from))
        return false;
    Put<uint32_t>(journal, Crc(journal.constData(), journal.size()));

    struct stat st {};
    const int fd = OpenRegular(Native(FPath), O_WRONLY | O_CREAT | O_TRUNC, st);
    if (fd < 0)
        return false;
    bool ok = false;
    try {
        ok = tStoreIo::WriteAt(fd, 0, journal) && tStoreIo::Sync(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok && tStoreIo::SyncFolderOf(FPath);
}

bool tStoreJournal::Commit()
{
    return tStoreIo::Remove(FPath) && tStoreIo::SyncFolderOf(FPath);
}

bool tStoreJournal::Recover(int storeFd, bool *rolledBack)
{
    if (rolledBack)
        *rolledBack = false;
    struct stat st {};
    const int fd = OpenRegular(Native(FPath), O_RDONLY, st);
    if (fd < 0 && errno != tStoreIo::kNotRegularFile)
        return errno == ENOENT;
    QByteArray journal;
    bool whole = false;
    if (fd >= 0) {
        const int64_t size = st.st_size;
        if (size >= kJournalHead + 4) {
            journal.resize(size);
            whole = tStoreIo::ReadAt(fd, 0, journal.data(), size);
        }
        ::close(fd);
    }
    const int64_t storeSize = tStoreIo::SizeOf(storeFd);
    if (whole && storeSize >= 0) {
        const int64_t size = journal.size();
        const char *p = journal.constData();
        const int64_t original = Get<int64_t>(p + 8);
        const int64_t from = Get<int64_t>(p + 16);
        const int64_t length = Get<int64_t>(p + 24);
        // A change writes and cuts only from `from` on, and so does a recovery cut short: the
        // store is never shorter than that while its journal lies beside it. A journal that
        // says otherwise belongs to another store and must not grow this one.
        whole = std::memcmp(p, kJournalMagic, sizeof kJournalMagic) == 0 && from >= kStoreHeader && from <= storeSize
                && length == size - kJournalHead - 4 && original == from + length
                && Get<uint32_t>(p + size - 4) == Crc(p, size - 4);
        if (whole) {
            if (!tStoreIo::WriteAt(storeFd, from, p + kJournalHead, length)
                || !tStoreIo::WriteAt(storeFd, 0, p + 32, kStoreHeader) || !tStoreIo::Truncate(storeFd, original)
                || !tStoreIo::Sync(storeFd))
                return false;
            if (rolledBack)
                *rolledBack = true;
        }
    } else if (whole) {
        return false;
    }
    // A torn journal means the store was never touched: the journal is synced before any change.
    return tStoreIo::Remove(FPath) && tStoreIo::SyncFolderOf(FPath);
}
