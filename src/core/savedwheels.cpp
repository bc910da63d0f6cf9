/*
 * Keeps saved wheels in one locked file laid out as a fixed header, then each wheel's serialized
 * data one after another, then an index with one fixed-size entry per wheel whose offset points
 * back into the data. FHeader and FIndex hold copies of the header and index. Every change builds
 * new copies, writes them through Apply under a journal, and adopts them only when that succeeds.
 * Opening for writing locks the file, recovers a journal, checks the layout, and sets an
 * unreadable store aside for a fresh empty one; opening for reading does none of this. Adding a
 * wheel writes its data where the index stood and puts the longer index after it. Deleting a wheel
 * leaves a hole counted as wasted bytes, and AfterChange compacts the file once the waste exceeds
 * a third of the data area.
 */
#include "core/savedwheels.h"

#include "base/safefile.h"

#include "core/storejournal.h"
#include "core/wheelrules.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <new>
#include <utility>
#include <stdexcept>

namespace {

// Header fields.
constexpr int kMagicAt = 0;
// The version and count are uint16, and the index offset, index size and wasted count are int32,
// read at these byte offsets.
constexpr int kVersionAt = 4;
constexpr int kCountAt = 6;
constexpr int kIndexOffsetAt = 8;
constexpr int kIndexSizeAt = 12;
constexpr int kWastedAt = 20;

// Index entry fields.
constexpr int kPickAt = 0;
// Each entry has one byte each for pick, power, numbers and range top, an int32 combination count,
// a double saved time, a length byte followed by the reference bytes, a flags byte, then int32
// data size, uint32 check and int32 data offset.
constexpr int kPowerAt = 1;
constexpr int kNumbersAt = 2;
constexpr int kRangeTopAt = 3;
constexpr int kCombinationsAt = 4;
constexpr int kSavedTimeAt = 8;
constexpr int kReferenceAt = 16;
constexpr int kFlagsAt = 67;
constexpr int kDataSizeAt = 68;
constexpr int kCheckAt = 72; // once unused and 0: stores written before it carry no check value
constexpr int kDataOffsetAt = 76;
constexpr uint8_t kFilteredFlag = 2;
constexpr uint8_t kUtf8ReferenceFlag = 4; // the reference is UTF-8, not Latin-1

constexpr char kMagic[4] = {'k', 'v', 'r', ' '};

// Values are copied bytewise in the host's byte order; memcpy avoids unaligned access into the
// byte buffers.
template <typename T>
T Get(const char *p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

template <typename T>
void Set(QByteArray &bytes, qsizetype at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

template <typename T>
T Get(const QByteArray &bytes, qsizetype at)
{
    return Get<T>(bytes.constData() + at);
}

// These two codes are taken to mean another process holds the lock, which CannotOpen reports as
// Busy rather than CannotOpen.
bool IsLocked(int error)
{
    return error == EWOULDBLOCK || error == EAGAIN;
}

QString ErrorText(int error)
{
    if (IsLocked(error))
        return QCoreApplication::translate("tSavedWheels", "The file is locked by another process");
    // tStoreIo's own code gets its own text before strerror is asked.
    if (error == tStoreIo::kNotRegularFile)
        return QCoreApplication::translate("tSavedWheels",
                                           "It is not a regular file (a FIFO, socket or device is in its place)");
    return QString::fromLocal8Bit(std::strerror(error));
}

tError CannotOpen(int error)
{
    return tError(QCoreApplication::translate(
                      "tSavedWheels",
                      "Saved Wheels file cannot be opened. The error reported by the system is: %1. Please make sure "
                      "the program is not already running.")
                      .arg(ErrorText(error)),
                  IsLocked(error) ? tErrorKind::Busy : tErrorKind::CannotOpen);
}

// Count, index size and wasted are zero and the index starts right after the header, so an empty
// store is exactly kHeaderSize bytes.
QByteArray EmptyHeader()
{
    QByteArray header(tSavedWheels::kHeaderSize, '\0');
    std::memcpy(header.data(), kMagic, sizeof kMagic);
    Set<uint16_t>(header, kVersionAt, tSavedWheels::kVersion);
    Set<int32_t>(header, kIndexOffsetAt, tSavedWheels::kHeaderSize);
    return header;
}

// A store whose creator died before its header was whole on disk: empty, a first part of the
// empty header, or zeros where the header was still to come. It never held a wheel. Any other
// short file is damaged. Sets new when so; false on a read failure.
bool IsUnfinishedNewStore(int fd, int64_t size, bool &isNew)
{
    // A zero size is new. A negative size (the size query failed) or one above the header size
    // returns true with isNew false, and ReadStore judges the file later.
    isNew = size == 0;
    if (size <= 0 || size > tSavedWheels::kHeaderSize)
        return true;
    QByteArray bytes(size, '\0');
    if (!tStoreIo::ReadAt(fd, 0, bytes.data(), size))
        return false;
    // Example: 10 zero bytes, or the empty header's first 10 bytes, are new; 10 other bytes are
    // not, and ReadStore calls them damaged. A full-length file is new only when all zeros,
    // because an exact full empty header is already a finished store.
    isNew = (size < tSavedWheels::kHeaderSize && EmptyHeader().startsWith(bytes)) || bytes.count('\0') == bytes.size();
    return true;
}

// Closes a descriptor on every way out unless it was handed on.
struct FdGuard {
    // It binds the variable rather than its value, so swapping a descriptor into FFd before scope
    // exit hands it on and leaves the guard FFd's old value.
    int &fd;
    ~FdGuard() { tStoreIo::Close(fd); }
};

// A reference as the index keeps it: its first 50 characters in Latin-1, as stores always held
// it, when every one fits; otherwise in UTF-8 (flagged), as many whole characters as the field
// holds.
QByteArray ReferenceBytes(const QString &text, bool &utf8)
{
    // The cut works on code points, so a surrogate pair is never split and the limit counts
    // characters rather than UTF-16 units.
    QList<uint> characters = text.toUcs4();
    if (characters.size() > tSavedWheels::kMaxReference)
        characters.resize(tSavedWheels::kMaxReference);
    // Example: "Zürich" stays Latin-1 because ü is 0xFC, while any character above 0xFF, such as €
    // at 0x20AC, turns the whole reference into UTF-8.
    utf8 = std::any_of(characters.begin(), characters.end(), [](uint c) { return c > 0xFF; });
    if (!utf8)
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size())
            .toLatin1();
    QByteArray out;
    // In UTF-8 the byte limit binds first. With the 50-byte field, 30 three-byte characters keep
    // only the first 16 (48 bytes), cut at a character boundary.
    for (uint c : characters) {
        const QByteArray one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1).toUtf8();
        if (out.size() + one.size() > tSavedWheels::kMaxReference)
            break;
        out += one;
    }
    return out;
}

void PutReference(char *entry, const QString &text)
{
    bool utf8 = false;
    const QByteArray reference = ReferenceBytes(text, utf8);
    // Clearing the length byte and the whole field first keeps a shorter new reference from
    // leaving a tail of the old one.
    std::memset(entry + kReferenceAt, 0, tSavedWheels::kMaxReference + 1);
    entry[kReferenceAt] = static_cast<char>(reference.size());
    std::memcpy(entry + kReferenceAt + 1, reference.constData(), reference.size());
    // Only the UTF-8 bit changes; the filtered bit and any other bits keep their values.
    entry[kFlagsAt] = static_cast<char>((static_cast<uint8_t>(entry[kFlagsAt]) & ~kUtf8ReferenceFlag)
                                        | (utf8 ? kUtf8ReferenceFlag : 0));
}

QString SiblingPath(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + suffix);
}

} // namespace

// The catch closes the descriptor before rethrowing, because a destructor does not run for an
// object whose constructor throws.
tSavedWheels::tSavedWheels(const QString &path, tAccess access)
    : FPath(path), FReadOnly(access == tAccess::ReadOnly), FClock(tFilteredWheel::NowDayNumber)
{
    try {
        if (FReadOnly)
            OpenForReading();
        else
            Open();
    } catch (...) {
        tStoreIo::Close(FFd);
        throw;
    }
}

tSavedWheels::~tSavedWheels()
{
    tStoreIo::Close(FFd);
}

std::vector<tError> tSavedWheels::TakeNotices()
{
    // Hands over the notices gathered so far and empties the list, so each notice is reported
    // once.
    return std::exchange(FNotices, {});
}

QString tSavedWheels::JournalPath() const
{
    return FPath + QStringLiteral("-journal");
}

QString tSavedWheels::BackupPath() const
{
    return SiblingPath(FPath, QStringLiteral(".bak"));
}

QString tSavedWheels::TempPath() const
{
    return SiblingPath(FPath, QStringLiteral(".tmp"));
}

int32_t tSavedWheels::Count() const
{
    // The count is taken from the in-memory index; ReadStore accepts only a file whose index size
    // equals the header count times kEntrySize.
    return FIndex.size() / kEntrySize;
}

int32_t tSavedWheels::WastedBytes() const
{
    // Without a loaded header, as after a failed open, these report no waste and an index right
    // after the header.
    return FHeader.size() == kHeaderSize ? Get<int32_t>(FHeader, kWastedAt) : 0;
}

int32_t tSavedWheels::IndexOffset() const
{
    return FHeader.size() == kHeaderSize ? Get<int32_t>(FHeader, kIndexOffsetAt) : kHeaderSize;
}

void tSavedWheels::Open()
{
    FHeader.clear();
    FIndex.clear();
    // The store file is its own lock. It is created when missing but never emptied, and locked
    // before anything is read or written, so that of two programs starting at once exactly one
    // owns it, and only the owner turns a new file into an empty store.
    FFd = tStoreIo::OpenLocked(FPath, true);
    if (FFd < 0) {
        FOpenResult = CannotOpen(errno);
        return;
    }
    // Only the holder of the lock may touch the files beside the store.
    tStoreIo::Remove(TempPath());
    bool isNew = false;
    // This test comes before journal recovery, because a new store has nothing to recover and
    // StartEmpty deletes any journal.
    if (!IsUnfinishedNewStore(FFd, tStoreIo::SizeOf(FFd), isNew)) {
        const int error = errno;
        tStoreIo::Close(FFd);
        FOpenResult = CannotOpen(error);
        return;
    }
    if (isNew) {
        StartEmpty();
        return;
    }
    // Recover puts back the state from before a change that was cut short, so ReadStore sees a
    // consistent file.
    if (!tStoreJournal(JournalPath()).Recover(FFd)) {
        // Left as it is, with its journal, for the next start to finish.
        const int error = errno;
        tStoreIo::Close(FFd);
        FOpenResult = CannotOpen(error);
        return;
    }
    // An unreadable store does not fail the open: it is set aside, an empty store replaces it, and
    // the reason becomes a notice.
    if (const tResult<void> read = ReadStore(); !read) {
        FHeader.clear();
        FIndex.clear();
        ReplaceUnreadable(read.Error());
        return;
    }
    // A store that opens with many holes is compacted at once.
    AfterChange();
}

void tSavedWheels::OpenForReading()
{
    // Looks only: nothing is created, recovered, set aside or compacted, and a store that
    // cannot be used as it is stays closed with the reason.
    FHeader.clear();
    FIndex.clear();
    FFd = tStoreIo::OpenForReading(FPath);
    if (FFd < 0) {
        FOpenResult = errno == ENOENT
                          ? tError(QCoreApplication::translate("tSavedWheels", "There is no Saved Wheels file."),
                                   tErrorKind::CannotOpen)
                          : CannotOpen(errno);
        return;
    }
    // Without the lock this object cannot recover, so a journal beside the store means the file
    // may hold a half-written change, and the open is refused as Busy.
    if (QFileInfo::exists(JournalPath())) {
        tStoreIo::Close(FFd);
        FOpenResult = tError(QCoreApplication::translate(
                                 "tSavedWheels",
                                 "The Saved Wheels file has a change that was cut short; the program or a command "
                                 "that changes the store finishes it."),
                             tErrorKind::Busy);
        return;
    }
    if (const tResult<void> read = ReadStore(); !read) {
        tStoreIo::Close(FFd);
        FHeader.clear();
        FIndex.clear();
        FOpenResult = read;
    }
}

void tSavedWheels::StartEmpty()
{
    // A journal without a store belongs to no store any more. A crash at any step leaves a file
    // that the next start again takes for a new store, or the finished empty store.
    const QByteArray header = EmptyHeader();
    // Each step runs only if the one before it succeeded, and both the file and its folder entry
    // are synced before the store counts as open.
    const bool ok = tStoreIo::Remove(JournalPath()) && tStoreIo::WriteAt(FFd, 0, header)
                    && tStoreIo::Truncate(FFd, kHeaderSize) && tStoreIo::Sync(FFd) && tStoreIo::SyncFolderOf(FPath);
    if (!ok) {
        const int error = errno;
        tStoreIo::Close(FFd);
        FOpenResult = CannotOpen(error);
        return;
    }
    FHeader = header;
    FIndex.clear();
}

tResult<void> tSavedWheels::ReadStore()
{
    const auto ioError = [] {
        const int error = errno;
        return tError(QCoreApplication::translate("tSavedWheels", "System error #%1 occurred (%2).")
                          .arg(error)
                          .arg(SystemErrorText(error)),
                      tErrorKind::CannotOpen);
    };
    const auto damaged = [] {
        return tError(QCoreApplication::translate("tSavedWheels", "Saved wheel file is apparently damaged."),
                      tErrorKind::Damaged);
    };
    // Checks run in order: size, header read, magic, version, index bounds, then every entry's
    // bounds, so no offset taken from the file is used unchecked.
    const int64_t size = tStoreIo::SizeOf(FFd);
    if (size < 0)
        return ioError();
    if (size < kHeaderSize)
        return damaged();
    QByteArray header(kHeaderSize, '\0');
    if (!tStoreIo::ReadAt(FFd, 0, header.data(), kHeaderSize))
        return ioError();
    if (std::memcmp(header.constData(), kMagic, sizeof kMagic) != 0)
        return tError(QCoreApplication::translate("tSavedWheels", "Saved Wheel File is not proper Format."),
                      tErrorKind::Damaged);
    if (Get<uint16_t>(header, kVersionAt) != kVersion)
        return tError(
            QCoreApplication::translate(
                "tSavedWheels",
                "The Saved Wheels file is not the correct version and cannot be used due to changes in the program. A "
                "new empty saved wheel file will be created.\n\nIf this were a production release of this program. a "
                "conversion would be applied here instead of deleting the the saved wheel file."),
            tErrorKind::Damaged);
    // Widening to 64 bits keeps count * kEntrySize and the offset arithmetic from overflowing for
    // any value in the file.
    const int64_t count = Get<uint16_t>(header, kCountAt);
    const int64_t indexOffset = Get<int32_t>(header, kIndexOffsetAt);
    const int64_t indexSize = Get<int32_t>(header, kIndexSizeAt);
    QByteArray index;
    // When indexSize is 0 nothing is read, and the check below then requires the count to be 0 as
    // well.
    if (indexSize != 0) {
        const int64_t need = count * kEntrySize;
        if (indexOffset < kHeaderSize || indexOffset > size || need > size - indexOffset)
            return tError(
                QCoreApplication::translate("tSavedWheels", "Saved Wheel File error: Index is missing entries."),
                tErrorKind::Damaged);
        index.resize(need);
        if (!tStoreIo::ReadAt(FFd, indexOffset, index.data(), need))
            return ioError();
    }
    // Fields that the rest of the store relies on must agree with each other and with the file.
    if (indexSize != count * kEntrySize || indexOffset < kHeaderSize || indexOffset > size)
        return damaged();
    // Each wheel's data must start after the header, hold at least a wheel header, and end at or
    // before the index start. Example: with the index at 5000, an entry at 4800 may hold at most
    // 200 bytes.
    for (int64_t i = 0; i < count; ++i) {
        const char *entry = index.constData() + i * kEntrySize;
        const int64_t offset = Get<int32_t>(entry + kDataOffsetAt);
        const int64_t dataSize = Get<int32_t>(entry + kDataSizeAt);
        if (offset < kHeaderSize || dataSize < tFilteredWheel::kHeaderSize || dataSize > indexOffset - offset)
            return damaged();
    }
    // The in-memory copies are replaced only after every check has passed.
    FHeader = header;
    FIndex = index;
    return {};
}

void tSavedWheels::ReplaceUnreadable(const tError &unreadable)
{
    // Nothing is destroyed: the unreadable file is kept under a name that says why. It gets
    // that second name before the new store takes the store's name in one rename, so the name
    // always belongs to a file this process holds locked and no other program can slip a store
    // of its own in between.
    const QFileInfo info(FPath);
    // If the kept name is already taken, a counter starting at 2 is added, so two failures in the
    // same second do not collide.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString kept =
        info.dir().filePath(QStringLiteral("%1-damaged-%2.%3").arg(info.completeBaseName(), stamp, info.suffix()));
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = info.dir().filePath(
            QStringLiteral("%1-damaged-%2-%3.%4").arg(info.completeBaseName(), stamp).arg(n).arg(info.suffix()));
    // When the file cannot be kept, nothing is replaced, and the store stays closed with both
    // reasons in the error.
    if (!KeepCopy(kept) || !tStoreIo::SyncFolderOf(FPath)) {
        const int error = errno;
        tStoreIo::Close(FFd);
        FOpenResult = tError(unreadable.Text()
                                 + QCoreApplication::translate(
                                       "tSavedWheels",
                                       "\n\nThe file could not be set aside (%1), so it was left as it is and saved "
                                       "wheels are not available in this session.")
                                       .arg(ErrorText(error)),
                             unreadable.Kind());
        return;
    }
    FNotices.push_back(
        tError(unreadable.Text()
                   + QCoreApplication::translate("tSavedWheels", "\n\nThe unreadable file was kept as %1.")
                         .arg(QDir::toNativeSeparators(kept)),
               unreadable.Kind()));

    // The journal belonged to the store being replaced and must not be applied to the new one.
    tStoreIo::Remove(JournalPath());
    const QString temp = TempPath();
    int fd = tStoreIo::OpenLocked(temp, true, true);
    FdGuard guard{fd};
    const QByteArray header = EmptyHeader();
    // The empty store is written and synced under the temp name and then renamed over the store,
    // so the path never names a partial header.
    bool ok = fd >= 0 && tStoreIo::WriteAt(fd, 0, header) && tStoreIo::Sync(fd) && tStoreIo::Rename(temp, FPath);
    const int error = errno;
    if (!ok) {
        tStoreIo::Close(fd);
        tStoreIo::Remove(temp);
        tStoreIo::Close(FFd);
        FOpenResult = CannotOpen(error);
        return;
    }
    tStoreIo::SyncFolderOf(FPath);
    tStoreIo::Close(FFd);
    // After the swap FFd is the new file's locked descriptor, and the guard is left with FFd's old
    // value.
    std::swap(FFd, fd);
    FHeader = header;
    FIndex.clear();
}

bool tSavedWheels::KeepCopy(const QString &kept)
{
    // A hard link keeps the unreadable bytes under the new name without copying them. EEXIST means
    // the name was taken after the check, and that file is not overwritten.
    if (tStoreIo::Link(FPath, kept))
        return true;
    if (errno == EEXIST)
        return false;
    // A file system without hard links gets a synced copy.
    const int64_t size = tStoreIo::SizeOf(FFd);
    // O_EXCL likewise refuses a name that already exists.
    const int fd = ::open(QFile::encodeName(kept).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (size < 0 || fd < 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        errno = error;
        return false;
    }
    int copyFd = fd;
    FdGuard guard{copyFd};
    // The copy goes in 1 MiB pieces at explicit offsets; a 2.5 MiB file takes three rounds, the
    // last one 0.5 MiB.
    QByteArray piece(1 << 20, '\0');
    bool ok = true;
    for (int64_t at = 0; ok && at < size; at += piece.size()) {
        const int64_t n = std::min<int64_t>(piece.size(), size - at);
        ok = tStoreIo::ReadAt(FFd, at, piece.data(), n) && tStoreIo::WriteAt(copyFd, at, piece.constData(), n);
    }
    ok = ok && tStoreIo::Sync(copyFd);
    // A partial copy is removed, and errno is restored so the caller reports the failure that
    // stopped it.
    if (!ok) {
        const int error = errno;
        tStoreIo::Close(copyFd);
        ::unlink(QFile::encodeName(kept).constData());
        errno = error;
    }
    return ok;
}

void tSavedWheels::AfterChange()
{
    if (FFd < 0)
        return;
    // Example: with the index 9000 bytes past the header and 3100 wasted bytes, 9000 < 9300, so
    // the store is compacted; with 2900 wasted bytes it is not.
    const int64_t dataArea = static_cast<int64_t>(IndexOffset()) - kHeaderSize;
    if (dataArea < 3 * static_cast<int64_t>(WastedBytes()))
        Compact();
}

bool tSavedWheels::Compact()
{
    // Compaction needs an open store whose path still exists, since the result is renamed over it.
    if (FFd < 0 || !QFileInfo::exists(FPath))
        return false;
    const QString temp = TempPath();
    int fd = tStoreIo::OpenLocked(temp, true, true);
    if (fd < 0)
        return false;
    FdGuard guard{fd};
    // It works on copies, so a failure leaves FHeader and FIndex as they were.
    QByteArray index = FIndex;
    QByteArray header = FHeader;
    int64_t position = kHeaderSize;
    bool ok = true;
    {
        // Wheels are copied in index order and packed from the end of the header, and each entry
        // gets its new offset, which leaves out the holes of deleted wheels.
        for (int32_t i = 0; ok && i < Count(); ++i) {
            char *entry = index.data() + static_cast<qsizetype>(i) * kEntrySize;
            const int64_t size = Get<int32_t>(entry + kDataSizeAt);
            QByteArray data;
            try {
                data.resize(size);
            } catch (const std::bad_alloc &) {
                FNotices.push_back(tError(QCoreApplication::translate(
                    "tSavedWheels", "This should not happen but we ran out of memory trying to copy the saved "
                                    "wheel file to eliminate the embedded empty space.")));
                ok = false;
                break;
            }
            ok = tStoreIo::ReadAt(FFd, Get<int32_t>(entry + kDataOffsetAt), data.data(), size)
                 && tStoreIo::WriteAt(fd, position, data);
            std::memcpy(entry + kDataOffsetAt, &position, sizeof(int32_t));
            position += size;
        }
        // The new file has no waste, and its index follows the last packed wheel.
        Set<int32_t>(header, kWastedAt, 0);
        Set<int32_t>(header, kIndexOffsetAt, static_cast<int32_t>(position));
        // The header is written last and synced before the rename, so the temp file is complete
        // when it takes the store's name.
        ok = ok && tStoreIo::WriteAt(fd, position, index) && tStoreIo::WriteAt(fd, 0, header) && tStoreIo::Sync(fd);
    }
    if (!ok) {
        tStoreIo::Close(fd);
        tStoreIo::Remove(temp);
        return false;
    }
    // The store path names the old file or the new one at every moment; the old one stays as
    // the backup.
    const QString backup = BackupPath();
    // The old file becomes the backup, by link or else by copy; a failed backup does not stop the
    // compaction.
    tStoreIo::Remove(backup);
    if (!tStoreIo::Link(FPath, backup))
        QFile::copy(FPath, backup);
    if (!tStoreIo::Rename(temp, FPath)) {
        tStoreIo::Close(fd);
        tStoreIo::Remove(temp);
        return false;
    }
    tStoreIo::SyncFolderOf(FPath);
    // As in ReplaceUnreadable, the compacted file's locked descriptor becomes FFd.
    tStoreIo::Close(FFd);
    std::swap(FFd, fd);
    FHeader = header;
    FIndex = index;
    return true;
}

// Every change goes through here. Begin gets the first offset the change overwrites, then data,
// index, an optional cut and finally the header are written and synced, and Commit ends the
// journal. On any failure Recover restores the file, so callers adopt their new header and index
// only on success.
tResult<void> tSavedWheels::Apply(int64_t from, const QByteArray &header, const QByteArray &index,
                                  const QByteArray &data, int64_t dataOffset, int64_t indexOffset, bool cut)
{
    tStoreJournal journal(JournalPath());
    bool ok = journal.Begin(FFd, from);
    ok = ok && (data.isEmpty() || tStoreIo::WriteAt(FFd, dataOffset, data));
    ok = ok && (index.isEmpty() || tStoreIo::WriteAt(FFd, indexOffset, index));
    ok = ok && (!cut || tStoreIo::Truncate(FFd, indexOffset + index.size()));
    // Writing the header last means that until then the old header still describes the file.
    ok = ok && tStoreIo::WriteAt(FFd, 0, header) && tStoreIo::Sync(FFd);
    ok = ok && journal.Commit();
    if (ok)
        return {};
    const int error = errno;
    journal.Recover(FFd); // back to the state before the change
    return tError(QCoreApplication::translate(
                      "tSavedWheels", "The Saved Wheels file could not be written: %1. The change was not saved.")
                      .arg(ErrorText(error)));
}

tResult<void> tSavedWheels::Unavailable() const
{
    // A failed open is reported as it was; otherwise the reason is a closed file or a read-only
    // store.
    if (!FOpenResult)
        return FOpenResult;
    if (FFd < 0)
        return tError(QCoreApplication::translate("tSavedWheels", "The Saved Wheels file is not open."),
                      tErrorKind::CannotOpen);
    return tError(QCoreApplication::translate("tSavedWheels", "The Saved Wheels file is open only to be read."),
                  tErrorKind::Refused);
}

tResult<void> tSavedWheels::Add(tFilteredWheel &wheel)
{
    if (FFd < 0)
        return Unavailable();
    // The clock's day number becomes the saved time.
    return Add(wheel, FClock());
}

tResult<void> tSavedWheels::Add(tFilteredWheel &wheel, double savedTime)
{
    if (FFd < 0 || FReadOnly)
        return Unavailable();
    if (wheel.IsSaved())
        return tError(QCoreApplication::translate("tSavedWheels", "This wheel has already been saved."),
                      tErrorKind::Refused);
    if (const QString why = CheckWheelRules(wheel); !why.isEmpty())
        return tError(QCoreApplication::translate("tSavedWheels", "The wheel was not saved: %1.").arg(why),
                      tErrorKind::Refused);
    // These index fields are one byte wide, so a value outside 0 to 255 throws rather than being
    // stored cut.
    auto byteField = [](int32_t v, const char *what) {
        if (v < 0 || v > 255)
            throw std::out_of_range(std::string("tSavedWheels::Add: ") + what + " does not fit in a byte");
        return static_cast<uint8_t>(v);
    };
    QByteArray entry(kEntrySize, '\0');
    entry[kPickAt] = static_cast<char>(byteField(wheel.Pick(), "pick size"));
    entry[kPowerAt] = static_cast<char>(byteField(wheel.PowerCount(), "power count"));
    entry[kNumbersAt] = static_cast<char>(byteField(wheel.NumberCount(), "number count"));
    entry[kRangeTopAt] = static_cast<char>(byteField(wheel.RangeTop(), "range top"));
    if (wheel.CombinationCount() > INT32_MAX)
        throw std::out_of_range("tSavedWheels::Add: combination count does not fit the index");
    // The header count is 16 bits, so the store holds at most 65535 wheels.
    if (Count() >= UINT16_MAX)
        throw std::out_of_range("tSavedWheels::Add: the store holds as many wheels as it can");

    const double now = savedTime;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    wheel.WriteToStream(buffer, now);
    const QByteArray data = buffer.data();

    // The new data goes where the index stood, and the longer index follows it. Example: with the
    // index at 8000 and 1200 bytes of data, the data goes to 8000 and the index to 9200.
    const int64_t dataOffset = IndexOffset();
    const int64_t indexOffset = dataOffset + data.size();
    const int32_t count = Count() + 1;
    // Offsets and sizes are stored as int32, so the end of the grown index must stay within
    // INT32_MAX.
    if (indexOffset + static_cast<int64_t>(count) * kEntrySize > INT32_MAX)
        throw std::out_of_range("tSavedWheels::Add: the store would outgrow its 32-bit offsets");

    Set<int32_t>(entry, kCombinationsAt, static_cast<int32_t>(wheel.CombinationCount()));
    Set<double>(entry, kSavedTimeAt, now);
    entry[kFlagsAt] = static_cast<char>(wheel.IsFiltered() ? kFilteredFlag : 0);
    PutReference(entry.data(), wheel.Reference());
    Set<int32_t>(entry, kDataSizeAt, static_cast<int32_t>(data.size()));
    // Load compares this value with the data to catch data that does not match its entry.
    Set<uint32_t>(entry, kCheckAt, tStoreIo::CheckValue(data));
    Set<int32_t>(entry, kDataOffsetAt, static_cast<int32_t>(dataOffset));

    const QByteArray index = FIndex + entry;
    QByteArray header = FHeader;
    Set<uint16_t>(header, kCountAt, static_cast<uint16_t>(count));
    Set<int32_t>(header, kIndexSizeAt, count * kEntrySize);
    Set<int32_t>(header, kIndexOffsetAt, static_cast<int32_t>(indexOffset));
    // Apply's journal starts at dataOffset, the first byte this change overwrites.
    if (tResult<void> applied = Apply(dataOffset, header, index, data, dataOffset, indexOffset, false); !applied)
        return applied;
    FHeader = header;
    FIndex = index;
    // Saved ids are 1-based positions, and the new wheel is last, at position count.
    wheel.SetSavedId(count);
    wheel.SetSavedTime(now);
    AfterChange();
    return {};
}

tResult<void> tSavedWheels::Load(tFilteredWheel &wheel, int32_t i)
{
    const auto refuse = [](const QString &why) { return tError(why, tErrorKind::Damaged); };
    // Load needs no write access, so it also serves stores opened read-only.
    if (FFd < 0 || i < 0 || i >= Count())
        return tError(QStringLiteral("there is no saved wheel %1").arg(i + 1), tErrorKind::Refused);
    const char *entry = Entry(i);
    QByteArray data(Get<int32_t>(entry + kDataSizeAt), '\0');
    if (!tStoreIo::ReadAt(FFd, Get<int32_t>(entry + kDataOffsetAt), data.data(), data.size()))
        return refuse(QStringLiteral("its data cannot be read (%1)").arg(ErrorText(errno)));
    const uint32_t check = Get<uint32_t>(entry + kCheckAt);
    if (check != 0 && check != tStoreIo::CheckValue(data))
        return refuse(QStringLiteral("its data does not match its check value"));
    // The stream is read into a wheel built from the entry's definition, and the caller's wheel is
    // replaced only after every check has passed.
    tFilteredWheel read(EntryDef(i));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QString why;
    if (!read.ReadFromStream(buffer, &why))
        return refuse(why);
    // The index describes the wheel it points at; when they disagree one of them is damaged.
    if (read.Pick() != EntryPick(i) || read.PowerCount() != EntryPower(i) || read.NumberCount() != EntryNumbers(i)
        || read.CombinationCount() != EntryCount(i) || read.IsFiltered() != EntryIsFiltered(i))
        return refuse(QStringLiteral("its index entry (pick %1, %2 numbers, %3 power, %4 tickets) does not describe "
                                     "its wheel (pick %5, %6 numbers, %7 power, %8 tickets)")
                          .arg(EntryPick(i))
                          .arg(EntryNumbers(i))
                          .arg(EntryPower(i))
                          .arg(EntryCount(i))
                          .arg(read.Pick())
                          .arg(read.NumberCount())
                          .arg(read.PowerCount())
                          .arg(read.CombinationCount()));
    wheel = std::move(read);
    // The reference is kept only in the index, so it is taken from there.
    wheel.SetReference(EntryReference(i));
    wheel.SetSavedId(i + 1);
    return {};
}

tResult<void> tSavedWheels::Delete(int32_t i)
{
    if (FFd < 0 || FReadOnly)
        return Unavailable();
    if (i < 0 || i >= Count())
        return tError(QStringLiteral("there is no saved wheel %1").arg(i + 1), tErrorKind::Refused);
    const char *entry = Entry(i);
    int64_t indexOffset = IndexOffset();
    int64_t wasted = WastedBytes();
    // Deleting the last wheel shrinks the file: the index moves back to where that wheel's data
    // began, and the cut in Apply drops the rest. Deleting any other wheel leaves a hole whose
    // size is added to the wasted count.
    if (i == Count() - 1)
        indexOffset = Get<int32_t>(entry + kDataOffsetAt);
    else
        wasted += Get<int32_t>(entry + kDataSizeAt);
    QByteArray index = FIndex;
    index.remove(static_cast<qsizetype>(i) * kEntrySize, kEntrySize);
    const int32_t count = Count() - 1;
    // With no wheels left, the file is cut back to the header. A nonzero wasted count then makes
    // AfterChange compact the store, which sets the count to zero.
    if (count == 0)
        indexOffset = kHeaderSize;
    QByteArray header = FHeader;
    Set<uint16_t>(header, kCountAt, static_cast<uint16_t>(count));
    Set<int32_t>(header, kIndexOffsetAt, static_cast<int32_t>(indexOffset));
    Set<int32_t>(header, kIndexSizeAt, count * kEntrySize);
    // The wasted count is capped at INT32_MAX rather than wrapping.
    Set<int32_t>(header, kWastedAt, static_cast<int32_t>(std::min<int64_t>(wasted, INT32_MAX)));
    if (tResult<void> applied = Apply(indexOffset, header, index, QByteArray(), 0, indexOffset, true); !applied)
        return applied;
    FHeader = header;
    FIndex = index;
    AfterChange();
    return {};
}

tResult<void> tSavedWheels::SetReference(int32_t i, const QString &text)
{
    if (FFd < 0 || FReadOnly)
        return Unavailable();
    if (i < 0 || i >= Count())
        return tError(QStringLiteral("there is no saved wheel %1").arg(i + 1), tErrorKind::Refused);
    QByteArray index = FIndex;
    char *entry = index.data() + static_cast<qsizetype>(i) * kEntrySize;
    PutReference(entry, text);
    // Only the index changes, written where it already stands, and the header is written back
    // unchanged.
    if (tResult<void> applied = Apply(IndexOffset(), FHeader, index, QByteArray(), 0, IndexOffset(), false); !applied)
        return applied;
    FIndex = index;
    AfterChange();
    return {};
}

bool tSavedWheels::HasRoomFor(const tFilteredWheel &wheel) const
{
    // The volume holding the store is checked, and a volume that cannot be queried counts as
    // having no room.
    const QStorageInfo volume(QFileInfo(FPath).absolutePath());
    if (!volume.isValid() || !volume.isReady())
        return false;
    // 1024 bytes are kept spare beyond the wheel's stored size.
    return wheel.StoredSize() + 1024 < volume.bytesAvailable();
}

const char *tSavedWheels::Entry(int32_t i) const
{
    // Out-of-range indexes throw here, so every Entry accessor built on this one is bounded.
    if (i < 0 || i >= Count())
        throw std::out_of_range("tSavedWheels: entry index outside the store");
    return FIndex.constData() + static_cast<qsizetype>(i) * kEntrySize;
}

int32_t tSavedWheels::EntryPick(int32_t i) const
{
    return static_cast<uint8_t>(Entry(i)[kPickAt]);
}

int32_t tSavedWheels::EntryPower(int32_t i) const
{
    return static_cast<uint8_t>(Entry(i)[kPowerAt]);
}

int32_t tSavedWheels::EntryNumbers(int32_t i) const
{
    return static_cast<uint8_t>(Entry(i)[kNumbersAt]);
}

int32_t tSavedWheels::EntryRangeTop(int32_t i) const
{
    return static_cast<uint8_t>(Entry(i)[kRangeTopAt]);
}

int32_t tSavedWheels::EntryCount(int32_t i) const
{
    return Get<int32_t>(Entry(i) + kCombinationsAt);
}

double tSavedWheels::EntrySavedTime(int32_t i) const
{
    return Get<double>(Entry(i) + kSavedTimeAt);
}

QString tSavedWheels::EntryReference(int32_t i) const
{
    const char *entry = Entry(i);
    // The length byte is capped at kMaxReference, so a bad byte cannot make the read run past the
    // field.
    const int length = std::min<int>(static_cast<uint8_t>(entry[kReferenceAt]), kMaxReference);
    // The flag selects the same encoding PutReference used.
    if (static_cast<uint8_t>(entry[kFlagsAt]) & kUtf8ReferenceFlag)
        return QString::fromUtf8(entry + kReferenceAt + 1, length);
    return QString::fromLatin1(entry + kReferenceAt + 1, length);
}

bool tSavedWheels::EntryIsFiltered(int32_t i) const
{
    return (static_cast<uint8_t>(Entry(i)[kFlagsAt]) & kFilteredFlag) != 0;
}

tWheelDef tSavedWheels::EntryDef(int32_t i) const
{
    tWheelDef def;
    def.Pick = EntryPick(i);
    def.PowerCount = EntryPower(i);
    def.NumberCount = EntryNumbers(i);
    def.RangeTop = EntryRangeTop(i);
    return def;
}
