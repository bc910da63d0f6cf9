/*
 * Tests tSavedWheels, the store that keeps saved wheels in one file. The file holds a 24-byte
 * header, then each wheel's binary form packed from offset 24 in the order the wheels were added,
 * then an index of 80-byte entries. Open goes through OpenStore, which reports what the store has
 * to tell the user and sets a clock that advances one day for each save. The tests cover adding,
 * deleting, compaction into a backup and reference cutting. They also cover how damaged files,
 * unfinished new files, stray journals and special files in place of the store or its journal are
 * handled.
 */
#include "core/savedwheels.h"
#include "core/storejournal.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/wheel_fixtures.h"
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

tWheelDef MakeDef(int pick, int n, int power, int first = 1)
{
    // The 49 given here ends up in byte 3 of each index entry, as the layout test checks.
    return SequentialWheel(pick, n, power, 49, first);
}

tFilteredWheel Filtered()
{
    // Pick 5 from 12 numbers with one power number leaves C(11,4) = 330 combinations, so 330 is
    // the last rank and a valid kept one.
    tFilteredWheel w(MakeDef(5, 12, 1, 20));
    tFilterRecord r;
    r.Kind = 3;
    r.Counter1 = 77;
    r.Value2 = -9;
    r.Set[4] = 0x5A;
    w.SetFilterRecords({r, r});
    w.SetKeptRanks({5, 9, 100, 330});
    return w;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray WheelBytes(const tFilteredWheel &w)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Written at a fixed time, so the bytes of a wheel and of its saved copy can be compared.
    w.WriteToStream(buffer, 1.0);
    return buffer.data();
}

template <typename T>
T At(const QByteArray &b, int offset)
{
    T v;
    // memcpy reads a field at any offset without alignment trouble, in host byte order.
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}

// Runs open, and tells whether it waited on the FIFO at fifo: after a few seconds the FIFO gets
// a writer of its own, which ends any such wait, so that the fault fails the test instead of
// hanging it.
bool WaitsOnFifo(const QString &fifo, const std::function<void()> &open)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false, waited = false;
    // The watchdog sleeps up to 5 seconds, waking early once done is set; only if open is still
    // running does it open the FIFO for writing, which frees a reader blocked in its own open.
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, std::chrono::seconds(5), [&] { return done; }))
            return;
        waited = true;
        // O_NONBLOCK keeps the watchdog itself from blocking when no reader is waiting.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    });
    open();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    // waited is read only after join, so the watchdog's write to it is complete.
    watchdog.join();
    return waited;
}

class SavedWheels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("dodoruvo.sw"));
    }

    // Opens the store and keeps what the window would show of it.
    std::unique_ptr<tSavedWheels> OpenStore()
    {
        auto store = std::make_unique<tSavedWheels>(path);
        // Messages from opening are collected before the clock is set, so opening never advances
        // the clock.
        Told(*store, store->OpenResult());
        // Each save takes the next day number: 45001, 45002, 45003 and so on.
        store->SetClock([this] { return clock += 1.0; });
        return store;
    }

    // What the store had to tell, then the call's own error: the messages the window shows.
    bool Told(tSavedWheels &store, const tResult<void> &result)
    {
        for (const tError &notice : store.TakeNotices())
            messages << notice.Text();
        if (!result)
            messages << result.ErrorText();
        return result.Ok();
    }

    // Adds three wheels: a full one, a filtered one with a long reference, a full one with power numbers.
    std::vector<tFilteredWheel> AddThree(tSavedWheels &store)
    {
        std::vector<tFilteredWheel> wheels{tFilteredWheel(MakeDef(6, 10, 0)), Filtered(),
                                           tFilteredWheel(MakeDef(6, 10, 2, 30))};
        // 60 characters, longer than the 50 an index entry keeps.
        wheels[1].SetReference(QString(60, QChar('r')));
        for (auto &w : wheels)
            EXPECT_TRUE(store.Add(w));
        return wheels;
    }

    // Loads every wheel of the store back and checks them against the expected list.
    void ExpectWheels(tSavedWheels &store, const std::vector<tFilteredWheel> &expected)
    {
        ASSERT_EQ(store.Count(), static_cast<int>(expected.size()));
        for (int i = 0; i < store.Count(); ++i) {
            // The target wheel is built from the entry's definition so that the load fits it.
            tFilteredWheel w(store.EntryDef(i));
            EXPECT_TRUE(store.Load(w, i)) << i;
            EXPECT_EQ(WheelBytes(w), WheelBytes(expected[i])) << "wheel " << i;
            // Saved ids follow index positions from 1, so they shift down after a delete.
            EXPECT_EQ(w.SavedId(), i + 1);
            EXPECT_EQ(w.Reference(), expected[i].Reference().left(50));
            EXPECT_EQ(store.EntryReference(i), expected[i].Reference().left(50));
            EXPECT_EQ(store.EntryCount(i), expected[i].CombinationCount());
            EXPECT_EQ(store.EntryIsFiltered(i), expected[i].IsFiltered());
            EXPECT_EQ(w.SavedTime(), store.EntrySavedTime(i));
        }
    }

    QTemporaryDir dir;
    QString path;
    QStringList messages;
    double clock = 45000;
};

} // namespace

TEST_F(SavedWheels, MissingFileBecomesEmptyStoreSilently)
{
    auto store = OpenStore();
    EXPECT_TRUE(store->IsOpen());
    EXPECT_EQ(store->Count(), 0);
    EXPECT_TRUE(messages.isEmpty());
    // An empty store is just its 24-byte header, with the index starting right after it.
    EXPECT_EQ(FileBytes(path).toHex(), QByteArray("6b7672200301000018000000000000000000000000000000"));
}

TEST_F(SavedWheels, AddWritesDataIndexAndHeaderAsLaidOut)
{
    auto store = OpenStore();
    auto wheels = AddThree(*store);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(wheels[i].SavedId(), i + 1);
    EXPECT_EQ(wheels[1].Reference().size(), 60); // the wheel keeps its text; the entry keeps 50

    const QByteArray file = FileBytes(path);
    ASSERT_GE(file.size(), 24);
    EXPECT_EQ(file.left(4), QByteArray("kvr "));
    // Version and entry count are 16-bit, index offset and index size are 32-bit, and the count of
    // wasted bytes sits at 20.
    EXPECT_EQ(At<uint16_t>(file, 4), 259);
    EXPECT_EQ(At<uint16_t>(file, 6), 3);
    const int32_t indexOffset = At<int32_t>(file, 8);
    // Three entries of 80 bytes each.
    EXPECT_EQ(At<int32_t>(file, 12), 240);
    EXPECT_EQ(At<int32_t>(file, 20), 0);
    EXPECT_EQ(file.size(), indexOffset + 240);

    int32_t expectedOffset = 24;
    for (int i = 0; i < 3; ++i) {
        // Entry fields: pick, power count, number count, range top, then combination count at 4,
        // save time at 8, reference length at 16, filtered flag at 67, data size at 68 and data
        // offset at 76.
        const QByteArray entry = file.mid(indexOffset + 80 * i, 80);
        const int32_t size = At<int32_t>(entry, 68);
        const int32_t offset = At<int32_t>(entry, 76);
        EXPECT_EQ(offset, expectedOffset) << i;
        EXPECT_EQ(static_cast<uint8_t>(entry[0]), wheels[i].Pick());
        EXPECT_EQ(static_cast<uint8_t>(entry[1]), wheels[i].PowerCount());
        EXPECT_EQ(static_cast<uint8_t>(entry[2]), wheels[i].NumberCount());
        EXPECT_EQ(static_cast<uint8_t>(entry[3]), 49);
        EXPECT_EQ(At<int32_t>(entry, 4), wheels[i].CombinationCount());
        // The clock gives the first save 45001, and each later save one more.
        EXPECT_EQ(At<double>(entry, 8), 45001.0 + i);
        EXPECT_EQ(static_cast<uint8_t>(entry[67]), i == 1 ? 2 : 0);
        // The once unused field keeps a check value of the entry's data.
        EXPECT_EQ(At<uint32_t>(entry, 72), tStoreIo::CheckValue(file.mid(offset, size))) << i;
        // The entry's data is the wheel's binary form stamped with the save time.
        tFilteredWheel stamped = wheels[i];
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        stamped.WriteToStream(buffer, 45001.0 + i);
        EXPECT_EQ(file.mid(offset, size), buffer.data()) << i;
        expectedOffset += size;
    }
    EXPECT_EQ(expectedOffset, indexOffset);
    // The second wheel's 60-character reference is stored as 50.
    EXPECT_EQ(static_cast<uint8_t>(file[indexOffset + 80 + 16]), 50);

    // Reopening reads the same wheels back.
    store.reset();
    store = OpenStore();
    ExpectWheels(*store, wheels);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SavedWheels, AddingASavedWheelOrAWheelThatDoesNotFitChangesNothing)
{
    auto store = OpenStore();
    auto wheels = AddThree(*store);
    const QByteArray before = FileBytes(path);
    // A wheel that already has a saved id is refused.
    EXPECT_FALSE(store->Add(wheels[0]));
    tWheelDef def = MakeDef(6, 10, 0);
    // A range top of 300 cannot be written, so Add throws before changing the file.
    def.RangeTop = 300;
    tFilteredWheel tooBig(def);
    EXPECT_THROW(store->Add(tooBig), std::out_of_range);
    EXPECT_FALSE(tooBig.IsSaved());
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(store->Count(), 3);
    // Neither refusal leaves a journal behind.
    EXPECT_FALSE(QFile::exists(store->JournalPath()));
}

TEST_F(SavedWheels, DeleteMiddleLeavesAGapDeleteLastGivesItBack)
{
    auto store = OpenStore();
    // Wheels 0, 2 and 3 are filtered, so their data blocks are the same size.
    std::vector<tFilteredWheel> wheels{Filtered(), tFilteredWheel(MakeDef(6, 10, 0)), Filtered(), Filtered()};
    wheels[2].SetReference(QStringLiteral("third"));
    for (auto &w : wheels)
        ASSERT_TRUE(store->Add(w));
    const int64_t sizeBefore = FileBytes(path).size();
    // The deleted wheel's data block is the same size as its binary form.
    const int32_t secondSize = static_cast<int32_t>(WheelBytes(wheels[1]).size());

    // Deleting entry 1 removes only its 80-byte index entry; its data stays as a gap, counted as
    // wasted.
    ASSERT_TRUE(store->Delete(1));
    wheels.erase(wheels.begin() + 1);
    EXPECT_EQ(store->WastedBytes(), secondSize);
    EXPECT_EQ(FileBytes(path).size(), sizeBefore - 80); // the gap stays until compaction
    EXPECT_EQ(store->EntryReference(1), QStringLiteral("third"));
    ExpectWheels(*store, wheels);

    const int32_t lastSize = static_cast<int32_t>(WheelBytes(wheels.back()).size());
    const int64_t sizeMiddle = FileBytes(path).size();
    // Deleting the entry whose data is last in the file cuts that data off the file, so the count
    // of wasted bytes does not grow.
    ASSERT_TRUE(store->Delete(2));
    wheels.pop_back();
    EXPECT_EQ(store->WastedBytes(), secondSize);
    EXPECT_EQ(FileBytes(path).size(), sizeMiddle - lastSize - 80);
    // Neither delete compacts the file, so no backup appears.
    EXPECT_FALSE(QFile::exists(store->BackupPath()));

    store.reset();
    store = OpenStore();
    ExpectWheels(*store, wheels);
}

TEST_F(SavedWheels, GapsBeyondAThirdAreCompactedKeepingTheOldFileAsBackup)
{
    auto store = OpenStore();
    std::vector<tFilteredWheel> wheels;
    // Six wheels of pick 6 from 7 to 12 numbers, each with its own reference.
    for (int n = 7; n <= 12; ++n) {
        wheels.emplace_back(MakeDef(6, n, 0));
        wheels.back().SetReference(QStringLiteral("wheel %1").arg(n));
        ASSERT_TRUE(store->Add(wheels.back()));
    }
    // Each delete from the front wastes one wheel's data; the third one tips the balance.
    for (int d = 0; d < 2; ++d) {
        ASSERT_TRUE(store->Delete(0));
        wheels.erase(wheels.begin());
        EXPECT_GT(store->WastedBytes(), 0);
    }
    const QByteArray beforeDelete = FileBytes(path);
    ASSERT_TRUE(store->Delete(0));
    wheels.erase(wheels.begin());
    // The third delete triggers compaction: the gaps are squeezed out and the count of wasted
    // bytes returns to 0.
    EXPECT_EQ(store->WastedBytes(), 0);
    const QByteArray compacted = FileBytes(path);
    int64_t dataSize = 0;
    for (const auto &w : wheels)
        dataSize += WheelBytes(w).size();
    // After compaction the data of the three remaining wheels lies packed from offset 24, followed
    // by their three index entries.
    EXPECT_EQ(compacted.size(), 24 + dataSize + 3 * 80);
    EXPECT_EQ(At<int32_t>(compacted, 20), 0);
    // The backup is the store as it was just before compaction: after the delete's own write.
    const QByteArray backup = FileBytes(store->BackupPath());
    EXPECT_EQ(backup.size(), beforeDelete.size() - 80);
    EXPECT_GT(At<int32_t>(backup, 20), 0);
    // The temporary file used to build the compacted store is gone once it has replaced the store.
    EXPECT_FALSE(QFile::exists(store->TempPath()));
    ExpectWheels(*store, wheels);

    // The store still works after the file under it was replaced.
    tFilteredWheel more(MakeDef(4, 8, 1));
    // Adding after compaction checks that the store writes to the new file and not to the replaced
    // one.
    ASSERT_TRUE(store->Add(more));
    wheels.push_back(more);
    store.reset();
    store = OpenStore();
    ExpectWheels(*store, wheels);
}

TEST_F(SavedWheels, ReferencesAreCutTo50AndKept)
{
    auto store = OpenStore();
    auto wheels = AddThree(*store);
    const QString text = QStringLiteral("0123456789").repeated(6);
    // A 60-character reference set later is cut to 50 as well, and the cut survives reopening.
    ASSERT_TRUE(store->SetReference(2, text));
    EXPECT_EQ(store->EntryReference(2), text.left(50));
    store.reset();
    store = OpenStore();
    EXPECT_EQ(store->EntryReference(2), text.left(50));
    tFilteredWheel w(store->EntryDef(2));
    store->Load(w, 2);
    EXPECT_EQ(w.Reference(), text.left(50));
    // Entry 2 loads with saved id 3 and its reference shows in the saved text.
    EXPECT_EQ(w.SavedId(), 3);
    EXPECT_NE(w.SavedText().indexOf(QStringLiteral("Ref: 0123")), -1);
}

TEST_F(SavedWheels, LoadOutsideTheStoreDoesNothing)
{
    auto store = OpenStore();
    AddThree(*store);
    tFilteredWheel w(MakeDef(6, 10, 0));
    // Index -1 and index 3, one past the last entry, are both outside the three entries.
    EXPECT_FALSE(store->Load(w, -1));
    EXPECT_FALSE(store->Load(w, 3));
    EXPECT_FALSE(w.IsSaved());
    EXPECT_FALSE(store->Delete(3));
    EXPECT_FALSE(store->SetReference(-1, QStringLiteral("x")));
    EXPECT_EQ(store->Count(), 3);
}

// A second holder of the store gets the message and runs on without saved wheels.
TEST_F(SavedWheels, StoreHeldByAnotherOpenerCannotBeOpened)
{
    // The first store stays open, so the second opener of the same path fails.
    auto first = OpenStore();
    AddThree(*first);
    const QByteArray before = FileBytes(path);
    auto second = OpenStore();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(
        QStringLiteral("Saved Wheels file cannot be opened. The error reported by the system is: ")));
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral(". Please make sure the program is not already running.")));
    EXPECT_FALSE(second->IsOpen());
    EXPECT_EQ(second->Count(), 0);
    tFilteredWheel w(MakeDef(6, 9, 0));
    // The second store refuses to save, and the file keeps the first store's bytes.
    EXPECT_FALSE(second->Add(w));
    EXPECT_FALSE(w.IsSaved());
    EXPECT_EQ(FileBytes(path), before);
    tFilteredWheel other(MakeDef(6, 11, 0));
    EXPECT_TRUE(first->Add(other));
    second.reset();
    first.reset();
    // The first store's later add lands, so the reopened store holds 4 wheels.
    EXPECT_EQ(OpenStore()->Count(), 4);
}

// Unreadable stores give their message and are set aside whole beside a new empty store.
TEST_F(SavedWheels, UnreadableStoresAreKeptAsideAndReplaced)
{
    QByteArray good;
    {
        auto store = OpenStore();
        AddThree(*store);
    }
    good = FileBytes(path);
    const int32_t indexOffset = At<int32_t>(good, 8);
    auto patched = [&](int offset, const QByteArray &bytes) { return Patched(good, offset, bytes); };
    struct Case {
        const char *what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"shorter than a header", good.left(10), QStringLiteral("Saved wheel file is apparently damaged.")},
        {"foreign file", patched(0, "KVR "), QStringLiteral("Saved Wheel File is not proper Format.")},
        {"other version", patched(4, QByteArray::fromHex("0201")),
         QStringLiteral("The Saved Wheels file is not the correct version and cannot be used due to changes in the "
                        "program. A new empty saved wheel file will be created.\n\nIf this were a production release "
                        "of this program. a conversion would be applied here instead of deleting the the saved wheel "
                        "file.")},
        {"index cut short", good.left(good.size() - 1),
         QStringLiteral("Saved Wheel File error: Index is missing entries.")},
        {"index offset beyond the end", patched(8, QByteArray::fromHex("ffffff7f")),
         QStringLiteral("Saved Wheel File error: Index is missing entries.")},
        {"entry count far beyond the file", patched(6, QByteArray::fromHex("ffff")),
         QStringLiteral("Saved Wheel File error: Index is missing entries.")},
        {"index size disagrees with the count", patched(12, QByteArray::fromHex("a0000000")),
         QStringLiteral("Saved wheel file is apparently damaged.")},
        {"entry data beyond the index", patched(indexOffset + 80 + 68, QByteArray::fromHex("00000100")),
         QStringLiteral("Saved wheel file is apparently damaged.")},
        {"entry data before the header's end", patched(indexOffset + 76, QByteArray::fromHex("04000000")),
         QStringLiteral("Saved wheel file is apparently damaged.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so only this case's damaged copy can match the
        // pattern.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        WriteFile(path, c.bytes);
        messages.clear();
        auto store = OpenStore();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(c.message)) << messages[0].toStdString();
        EXPECT_TRUE(store->IsOpen());
        EXPECT_EQ(store->Count(), 0);
        // A new empty store of 24 bytes takes the old file's place.
        EXPECT_EQ(FileBytes(path).size(), 24);
        // The old bytes lie untouched beside the new store, under the name the message gives.
        const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("dodoruvo-damaged-*.sw")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        // The damaged copy must be byte for byte what was found.
        EXPECT_EQ(FileBytes(dir.filePath(kept[0])), c.bytes);
        EXPECT_NE(messages[0].indexOf(dir.filePath(kept[0])), -1);
        tFilteredWheel w(MakeDef(6, 9, 0));
        // The new store takes saves at once.
        EXPECT_TRUE(store->Add(w));
    }
}

TEST_F(SavedWheels, FolderThatCannotHoldAStoreLeavesTheProgramWithout)
{
    // The folder does not exist, so the store file cannot be created.
    path = dir.filePath(QStringLiteral("missing/dodoruvo.sw"));
    auto store = OpenStore();
    EXPECT_FALSE(store->IsOpen());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Saved Wheels file cannot be opened.")));
    tFilteredWheel w(MakeDef(6, 9, 0));
    EXPECT_FALSE(store->Add(w));
    // A store that is not open reports no room for any wheel.
    EXPECT_FALSE(store->HasRoomFor(w));
}

// A file that only lacks its header because the program creating it died is a new store, not a
// damaged one: it is finished silently, and a journal of some other store beside it is dropped.
TEST_F(SavedWheels, UnfinishedNewStoreIsFinishedSilently)
{
    // The 24-byte header of a new empty store.
    const QByteArray emptyHeader = QByteArray::fromHex("6b7672200301000018000000000000000000000000000000");
    // A whole journal left by a store that is gone: put back, it would fill the new store.
    const QString otherPath = dir.filePath(QStringLiteral("other.sw"));
    {
        tSavedWheels other(otherPath);
        AddThree(other);
    }
    QByteArray strayJournal;
    {
        QFile other(otherPath);
        ASSERT_TRUE(other.open(QIODevice::ReadWrite));
        // Starting a journal at offset 24 of a store with three wheels copies their data into it,
        // so putting it back would fill an empty store.
        ASSERT_TRUE(tStoreJournal(otherPath + QStringLiteral("-journal")).Begin(other.handle(), 24));
        strayJournal = FileBytes(otherPath + QStringLiteral("-journal"));
        ASSERT_GT(strayJournal.size(), 24);
    }
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"created, nothing written", QByteArray()},
        {"first bytes of the header", emptyHeader.left(10)},
        {"all but the last header byte", emptyHeader.left(23)},
        {"zeros where the header was due", QByteArray(24, '\0')},
        {"some zeros", QByteArray(7, '\0')},
    };
    for (const auto &c : cases) {
        // Each unfinished file is tried both alone and beside the stray journal.
        for (const bool withJournal : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (withJournal ? ", stray journal" : ""));
            QFile::remove(path + QStringLiteral("-journal"));
            WriteFile(path, c.bytes);
            if (withJournal)
                WriteFile(path + QStringLiteral("-journal"), strayJournal);
            messages.clear();
            auto store = OpenStore();
            EXPECT_TRUE(store->IsOpen());
            EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
            EXPECT_EQ(store->Count(), 0);
            // The file is completed to the empty header, whatever partial header or zeros it held.
            EXPECT_EQ(FileBytes(path), emptyHeader);
            EXPECT_FALSE(QFile::exists(store->JournalPath()));
            // An unfinished new store is not treated as damaged, so nothing is set aside.
            EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*damaged*")}, QDir::Files).isEmpty());
            tFilteredWheel w(MakeDef(6, 9, 0));
            EXPECT_TRUE(store->Add(w));
            store.reset();
            // The finished store works: the wheel added before closing is there on reopening.
            EXPECT_EQ(OpenStore()->Count(), 1);
        }
    }
}

// A whole journal that starts beyond the end of the store cannot be this store's (a change never
// cuts the store below where its journal starts): it is dropped, and the store keeps its wheels.
TEST_F(SavedWheels, JournalStartingBeyondTheStoreIsDropped)
{
    const QString otherPath = dir.filePath(QStringLiteral("other.sw"));
    {
        tSavedWheels other(otherPath);
        AddThree(other);
        tFilteredWheel big = Filtered();
        // A fourth wheel makes the other store's index start beyond the whole of this one-wheel
        // store.
        ASSERT_TRUE(other.Add(big));
    }
    std::vector<tFilteredWheel> wheels{tFilteredWheel(MakeDef(6, 10, 0))};
    {
        auto store = OpenStore();
        ASSERT_TRUE(store->Add(wheels[0]));
    }
    const QByteArray before = FileBytes(path);
    {
        QFile other(otherPath);
        ASSERT_TRUE(other.open(QIODevice::ReadWrite));
        const int32_t otherIndex = At<int32_t>(FileBytes(otherPath), 8);
        ASSERT_GT(otherIndex, before.size());
        // The journal is begun from the other store's file but placed under this store's journal
        // name.
        ASSERT_TRUE(tStoreJournal(path + QStringLiteral("-journal")).Begin(other.handle(), otherIndex));
    }
    auto store = OpenStore();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // The store's bytes are unchanged, so nothing was copied back from the journal.
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_FALSE(QFile::exists(store->JournalPath()));
    ExpectWheels(*store, wheels);
}

// A folder, FIFO or device where the store belongs is refused at once with the reason; opening
// a FIFO must not wait for a writer, and nothing is created or set aside in its place.
TEST_F(SavedWheels, SpecialFileInPlaceOfTheStoreIsRefused)
{
    const struct {
        const char *what;
        std::function<bool(const QByteArray &)> make;
        QString reason;
    } cases[] = {
        {"FIFO", [](const QByteArray &p) { return ::mkfifo(p.constData(), 0644) == 0; },
         QStringLiteral("It is not a regular file")},
        {"device", [](const QByteArray &p) { return ::symlink("/dev/null", p.constData()) == 0; },
         QStringLiteral("It is not a regular file")},
        {"folder", [](const QByteArray &p) { return QDir().mkdir(QFile::decodeName(p)); },
         QString::fromLocal8Bit(std::strerror(EISDIR))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        ASSERT_TRUE(c.make(QFile::encodeName(path)));
        messages.clear();
        std::unique_ptr<tSavedWheels> store;
        // If opening waits on the FIFO, the watchdog frees it and the test fails instead of
        // hanging.
        EXPECT_FALSE(WaitsOnFifo(path, [&] { store = OpenStore(); }));
        EXPECT_FALSE(store->IsOpen());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Saved Wheels file cannot be opened. The error reported by "
                                                          "the system is: ")
                                           + c.reason))
            << messages[0].toStdString();
        tFilteredWheel w(MakeDef(6, 9, 0));
        EXPECT_FALSE(store->Add(w));
        // Only the special file itself remains: no store, damaged copy or journal is made beside
        // it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{QStringLiteral("dodoruvo.sw")});
    }
}

// Beside a good store, a FIFO under the journal's name is no journal: it is dropped, not read.
TEST_F(SavedWheels, FifoInPlaceOfTheJournalIsDroppedUnread)
{
    std::vector<tFilteredWheel> wheels;
    {
        auto store = OpenStore();
        wheels = AddThree(*store);
    }
    const QByteArray journal = QFile::encodeName(path + QStringLiteral("-journal"));
    // A FIFO under the journal's name; reading it would block waiting for a writer.
    ASSERT_EQ(::mkfifo(journal.constData(), 0644), 0);
    std::unique_ptr<tSavedWheels> store;
    EXPECT_FALSE(WaitsOnFifo(QFile::decodeName(journal), [&] { store = OpenStore(); }));
    EXPECT_TRUE(store->IsOpen());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // The FIFO is removed, so no entry of any kind remains under the journal's name.
    EXPECT_FALSE(QFileInfo::exists(store->JournalPath()));
    ExpectWheels(*store, wheels);
}

TEST_F(SavedWheels, RoomAndSpaceNeeded)
{
    auto store = OpenStore();
    tFilteredWheel w = Filtered();
    // Saving a wheel needs its stored size plus one 80-byte index entry.
    EXPECT_EQ(tSavedWheels::SpaceNeeded(w), w.StoredSize() + 80);
    EXPECT_TRUE(store->HasRoomFor(w));
}
