#pragma once
// The saved-wheels store: every wheel the user saves, in its binary form, in one file beside the
// settings file, with an index of fixed-size entries that lists them without reading the wheels.
//
// File layout (little-endian): a 24-byte header ("kvr ", version 259, entry count, index offset,
// index size, unused, wasted bytes), the wheels' data, then the index of 80-byte entries up to the
// end of the file. The file is held open with an exclusive lock for the store's whole life, taken
// before anything is read or written, and a new store is created in place under that lock, so two
// programs never both own one. Every change goes through a rollback journal
// (core/storejournal.h) so that a crash never costs a wheel.

#include "base/result.h"
#include "core/filteredwheel.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class tSavedWheels
{
public:
    static constexpr int kHeaderSize = 24;
    static constexpr int kEntrySize = 80;
    static constexpr uint16_t kVersion = 259;
    static constexpr int kMaxReference = 50;

    enum class tAccess {
        Own,      // opened or created, recovered, repaired or set aside as needed; changes allowed
        ReadOnly, // looked at under a shared lock: never creates, recovers, repairs or changes a file
    };

    // Opens the store at path or creates it (see the class comment); never throws for a missing,
    // locked or damaged file. A store that cannot be used stays closed and OpenResult says why;
    // what the player must read besides (a damaged file set aside) waits in TakeNotices. Nothing
    // is shown here: the caller tells the player.
    explicit tSavedWheels(const QString &path, tAccess access = tAccess::Own);
    ~tSavedWheels();
    tSavedWheels(const tSavedWheels &) = delete;
    tSavedWheels &operator=(const tSavedWheels &) = delete;

    const QString &Path() const { return FPath; }
    bool IsOpen() const { return FFd >= 0; }
    bool IsReadOnly() const { return FReadOnly; }
    // Why the store did not open: CannotOpen, Busy (locked by another process) or Damaged.
    const tResult<void> &OpenResult() const { return FOpenResult; }
    // What the player must read besides the calls' own results, oldest first, handed over once:
    // a damaged store set aside on opening, a compaction after a change that ran out of memory.
    std::vector<tError> TakeNotices();
    int32_t Count() const;

    // Saves a wheel as the new last entry and sets its SavedId. Refused without a store file,
    // read-only, for a wheel already saved and for one that breaks a rule (core/wheelrules.h);
    // fails when the file cannot be written, with the store as it was. Each entry keeps a check
    // value of its data in the index's once unused field (0 in stores written before: no
    // check). Throws std::out_of_range, with the store unchanged, when a count does not fit its
    // field or the store is full.
    tResult<void> Add(tFilteredWheel &wheel);
    // Adds it stamped with savedTime instead of now (a deleted wheel brought back by Undo).
    tResult<void> Add(tFilteredWheel &wheel, double savedTime);
    // Reads entry i into a wheel; sets its Reference and SavedId. Fails, with the wheel unchanged
    // and the error saying why, when i is outside the store, the data does not read back, does
    // not match its check value or its index entry, or breaks a rule.
    tResult<void> Load(tFilteredWheel &wheel, int32_t i);
    // Each fails with the store as it was when the file cannot be written.
    tResult<void> Delete(int32_t i);
    tResult<void> SetReference(int32_t i, const QString &text);

    bool HasRoomFor(const tFilteredWheel &wheel) const;
    static int64_t SpaceNeeded(const tFilteredWheel &wheel) { return wheel.StoredSize() + kEntrySize; }

    int32_t EntryPick(int32_t i) const;
    int32_t EntryPower(int32_t i) const;
    int32_t EntryNumbers(int32_t i) const;
    int32_t EntryRangeTop(int32_t i) const;
    int32_t EntryCount(int32_t i) const;
    double EntrySavedTime(int32_t i) const;
    QString EntryReference(int32_t i) const;
    bool EntryIsFiltered(int32_t i) const;
    // A definition built from entry i, for creating the wheel that Load fills.
    tWheelDef EntryDef(int32_t i) const;

    int32_t WastedBytes() const;
    int32_t IndexOffset() const;

    // Files kept beside the store.
    QString JournalPath() const;
    QString BackupPath() const;
    QString TempPath() const;

    // Test hook: the clock that stamps saved wheels (a day number).
    void SetClock(std::function<double()> clock) { FClock = std::move(clock); }

private:
    void Open();
    void OpenForReading();
    void StartEmpty();
    void ReplaceUnreadable(const tError &unreadable);
    bool KeepCopy(const QString &kept);
    tResult<void> ReadStore();
    void AfterChange();
    bool Compact();
    tResult<void> Apply(int64_t from, const QByteArray &header, const QByteArray &index, const QByteArray &data,
                        int64_t dataOffset, int64_t indexOffset, bool cut);
    tResult<void> Unavailable() const;
    const char *Entry(int32_t i) const;

    QString FPath;
    bool FReadOnly = false;
    tResult<void> FOpenResult;
    std::vector<tError> FNotices;
    int FFd = -1;
    QByteArray FHeader; // the 24 header bytes as on disk
    QByteArray FIndex;  // the index entries as on disk
    std::function<double()> FClock;
};
