// The saved-wheels store must never lose a wheel: a crash at any moment of any change leaves a
// store that opens normally and holds exactly the wheels of the last completed change.
#include "core/savedwheels.h"
#include "core/storejournal.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/wheel_fixtures.h"
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>
#include <signal.h>
#include <unistd.h>

namespace {

tWheelDef MakeDef(int pick, int n, int power, int first = 1)
{
    return SequentialWheel(pick, n, power, 49, first);
}

QByteArray WheelBytes(const tFilteredWheel &w)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    w.WriteToStream(buffer, w.SavedTime());
    return buffer.data();
}

// What the window would show on opening a store: what it has to tell, then why it did not open.
QStringList Told(tSavedWheels &store)
{
    QStringList told;
    for (const tError &notice : store.TakeNotices())
        told << notice.Text();
    if (!store.OpenResult())
        told << store.OpenResult().ErrorText();
    return told;
}

// What a user sees of a store: every entry's listing fields and its wheel, as loaded.
QStringList Content(tSavedWheels &store)
{
    QStringList out;
    for (int i = 0; i < store.Count(); ++i) {
        tFilteredWheel w(store.EntryDef(i));
        const bool ok = store.Load(w, i).Ok();
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                   .arg(ok)
                   .arg(store.EntryCount(i))
                   .arg(store.EntrySavedTime(i), 0, 'f', 6)
                   .arg(store.EntryReference(i))
                   .arg(store.EntryIsFiltered(i))
                   .arg(store.EntryRangeTop(i))
                   .arg(QString::fromLatin1(WheelBytes(w).toHex()))
                   .arg(w.SavedId());
    }
    return out;
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

tFilteredWheel FilteredWheel(int seed, int ranks)
{
    tFilteredWheel w(MakeDef(6, 20, 0, seed % 50 + 1));
    tFilterRecord r;
    r.Kind = static_cast<int8_t>(seed % 100);
    r.Counter1 = seed;
    r.Value1 = -seed;
    w.SetFilterRecords({r});
    tCardinalArray kept;
    for (int i = 0; i < ranks; ++i)
        kept.push_back(static_cast<uint32_t>(1 + (i * 37 + seed) % 38760));
    std::sort(kept.begin(), kept.end()); // kept ranks are in wheel order
    w.SetKeptRanks(kept);
    return w;
}

class StoreCrash : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }
    void TearDown() override { tStoreIo::CrashAfter(0); }

    std::unique_ptr<tSavedWheels> OpenStore(const QString &path)
    {
        auto store = std::make_unique<tSavedWheels>(path);
        messages << Told(*store);
        auto counter = std::make_shared<double>(45000);
        store->SetClock([counter] { return *counter += 0.5; });
        return store;
    }

    struct Scenario {
        const char *name;
        std::function<void(tSavedWheels &)> setup;
        std::function<void(tSavedWheels &)> change;
    };

    // Runs the change once whole, then once per single write or sync it makes, dying right after
    // that step; each time the reopened store must be the store before or after the change.
    void CrashAtEveryStep(const Scenario &s)
    {
        SCOPED_TRACE(s.name);
        int run = 0;
        auto freshPath = [&] {
            const QString folder = root.filePath(QStringLiteral("%1-%2").arg(QString::fromLatin1(s.name)).arg(run++));
            QDir().mkpath(folder);
            return QDir(folder).filePath(QStringLiteral("dodoruvo.sw"));
        };

        const QString beforePath = freshPath();
        QByteArray beforeBytes;
        QStringList beforeContent;
        {
            auto store = OpenStore(beforePath);
            s.setup(*store);
            beforeContent = Content(*store);
        }
        beforeBytes = FileBytes(beforePath);

        const QString afterPath = freshPath();
        int64_t steps = 0;
        QStringList afterContent;
        {
            auto store = OpenStore(afterPath);
            s.setup(*store);
            tStoreIo::ResetSteps();
            s.change(*store);
            steps = tStoreIo::Steps();
            afterContent = Content(*store);
        }
        const QByteArray afterBytes = FileBytes(afterPath);
        const QByteArray afterUncompacted =
            FileBytes(QFileInfo(afterPath).dir().filePath(QStringLiteral("dodoruvo.bak")));
        ASSERT_GT(steps, 0);
        ASSERT_NE(beforeContent, afterContent);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

        int rolledBack = 0, completed = 0;
        for (int64_t k = 1; k <= steps; ++k) {
            const QString path = freshPath();
            {
                auto store = OpenStore(path);
                s.setup(*store);
                tStoreIo::CrashAfter(k);
                bool crashed = false;
                try {
                    s.change(*store);
                } catch (const tSimulatedCrash &) {
                    crashed = true;
                }
                tStoreIo::CrashAfter(0);
                EXPECT_TRUE(crashed) << "step " << k;
            } // the dead process's descriptors close; nothing more is written
            auto reopened = OpenStore(path);
            EXPECT_TRUE(reopened->IsOpen()) << "step " << k;
            EXPECT_TRUE(messages.isEmpty()) << "step " << k << ": " << messages.join('\n').toStdString();
            messages.clear();
            const QStringList content = Content(*reopened);
            const QByteArray bytes = FileBytes(path);
            if (content == beforeContent) {
                EXPECT_EQ(bytes, beforeBytes) << "step " << k;
                ++rolledBack;
            } else {
                EXPECT_EQ(content, afterContent) << "step " << k;
                EXPECT_TRUE(bytes == afterBytes || (!afterUncompacted.isEmpty() && bytes == afterUncompacted))
                    << "step " << k;
                ++completed;
            }
            EXPECT_FALSE(QFile::exists(reopened->JournalPath())) << "step " << k;
            EXPECT_FALSE(QFile::exists(reopened->TempPath())) << "step " << k;
            ++crashPoints;
        }
        // The change completes only once its journal is gone, near the end.
        EXPECT_GT(rolledBack, 0);
        EXPECT_GT(completed, 0);
        std::printf("[ crash    ] %s: %lld steps, %d rolled back, %d completed\n", s.name,
                    static_cast<long long>(steps), rolledBack, completed);
    }

    static void AddSome(tSavedWheels &store, int count)
    {
        for (int i = 0; i < count; ++i) {
            tFilteredWheel w = i % 2 ? FilteredWheel(i, 40 + i) : tFilteredWheel(MakeDef(6, 10 + i, i % 3, i + 1));
            w.SetReference(QStringLiteral("wheel %1").arg(i));
            ASSERT_TRUE(store.Add(w));
        }
    }

    QTemporaryDir root;
    QStringList messages;
    int crashPoints = 0;
};

} // namespace

TEST_F(StoreCrash, EveryChangeSurvivesACrashAfterAnyStep)
{
    const Scenario scenarios[] = {
        {"add-to-empty", [](tSavedWheels &) {},
         [](tSavedWheels &s) {
             tFilteredWheel w(MakeDef(6, 10, 0));
             EXPECT_TRUE(s.Add(w));
         }},
        {"add-filtered", [](tSavedWheels &s) { AddSome(s, 3); },
         [](tSavedWheels &s) {
             tFilteredWheel w = FilteredWheel(7, 500);
             w.SetReference(QStringLiteral("new one"));
             EXPECT_TRUE(s.Add(w));
         }},
        {"delete-last", [](tSavedWheels &s) { AddSome(s, 3); }, [](tSavedWheels &s) { EXPECT_TRUE(s.Delete(2)); }},
        {"delete-only", [](tSavedWheels &s) { AddSome(s, 1); }, [](tSavedWheels &s) { EXPECT_TRUE(s.Delete(0)); }},
        {"delete-middle", [](tSavedWheels &s) { AddSome(s, 5); }, [](tSavedWheels &s) { EXPECT_TRUE(s.Delete(2)); }},
        {"set-reference", [](tSavedWheels &s) { AddSome(s, 3); },
         [](tSavedWheels &s) { EXPECT_TRUE(s.SetReference(1, QStringLiteral("changed reference"))); }},
        // Deleting the first of these wastes more than a third of the data area: compaction follows.
        {"delete-then-compact",
         [](tSavedWheels &s) {
             tFilteredWheel big = FilteredWheel(3, 300);
             ASSERT_TRUE(s.Add(big));
             AddSome(s, 2);
         },
         [](tSavedWheels &s) {
             EXPECT_TRUE(s.Delete(0));
             ASSERT_EQ(s.WastedBytes(), 0);
         }},
    };
    for (const auto &s : scenarios)
        CrashAtEveryStep(s);
    std::printf("[ crash    ] %d crash points tried, 0 wheels lost\n", crashPoints);
}

// A crash while a journal is being put back is itself survived: the journal stays until the
// store is whole again.
TEST_F(StoreCrash, CrashDuringRecoveryIsRecoveredNextTime)
{
    const QString path = root.filePath(QStringLiteral("dodoruvo.sw"));
    QStringList before;
    {
        auto store = OpenStore(path);
        AddSome(*store, 3);
        before = Content(*store);
        tStoreIo::CrashAfter(6); // journal written and synced, some of the store overwritten
        tFilteredWheel w = FilteredWheel(9, 800);
        EXPECT_THROW(store->Add(w), tSimulatedCrash);
        tStoreIo::CrashAfter(0);
    }
    ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal")));
    for (int k = 2; k <= 5; ++k) { // step 1 clears a stale temporary file; 2 … 5 put the journal back
        tStoreIo::CrashAfter(k);
        EXPECT_THROW(OpenStore(path), tSimulatedCrash) << k;
        tStoreIo::CrashAfter(0);
    }
    auto store = OpenStore(path);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(Content(*store), before);
}

// Creating the store is a change too: a crash at any step of it leaves a file that the next start
// takes for a new store, never for a damaged one.
TEST_F(StoreCrash, CreatingAStoreSurvivesACrashAfterAnyStep)
{
    const QByteArray emptyHeader = QByteArray::fromHex("6b7672200301000018000000000000000000000000000000");
    int run = 0;
    auto freshPath = [&] {
        const QString folder = root.filePath(QStringLiteral("create-%1").arg(run++));
        QDir().mkpath(folder);
        // Left by a program that died long ago.
        WriteBytes(QDir(folder).filePath(QStringLiteral("dodoruvo.sw-journal")), "stale journal");
        WriteBytes(QDir(folder).filePath(QStringLiteral("dodoruvo.tmp")), "stale temporary file");
        return QDir(folder).filePath(QStringLiteral("dodoruvo.sw"));
    };
    int64_t steps = 0;
    {
        const QString path = freshPath();
        tStoreIo::ResetSteps();
        auto store = OpenStore(path);
        steps = tStoreIo::Steps();
        ASSERT_TRUE(store->IsOpen());
        ASSERT_EQ(FileBytes(path), emptyHeader);
    }
    ASSERT_GE(steps, 3);
    for (int64_t k = 1; k <= steps; ++k) {
        const QString path = freshPath();
        tStoreIo::CrashAfter(k);
        EXPECT_THROW(OpenStore(path), tSimulatedCrash) << "step " << k;
        tStoreIo::CrashAfter(0);
        auto store = OpenStore(path);
        EXPECT_TRUE(store->IsOpen()) << "step " << k;
        EXPECT_TRUE(messages.isEmpty()) << "step " << k << ": " << messages.join('\n').toStdString();
        messages.clear();
        EXPECT_EQ(FileBytes(path), emptyHeader) << "step " << k;
        EXPECT_FALSE(QFile::exists(store->JournalPath())) << "step " << k;
        EXPECT_FALSE(QFile::exists(store->TempPath())) << "step " << k;
        EXPECT_EQ(QFileInfo(path).dir().entryList({QStringLiteral("*damaged*")}, QDir::Files), QStringList()) << k;
        tFilteredWheel w(MakeDef(6, 10, 0));
        EXPECT_TRUE(store->Add(w)) << "step " << k;
    }
}

// Setting an unreadable store aside never leaves the store's name without a file, not even for a
// moment (another program starting then would create a store of its own), and never loses the
// unreadable bytes, wherever it is cut short.
TEST_F(StoreCrash, SettingAsideAnUnreadableStoreSurvivesACrashAfterAnyStep)
{
    const QByteArray emptyHeader = QByteArray::fromHex("6b7672200301000018000000000000000000000000000000");
    const QByteArray unreadable = QByteArray("KVR ") + QByteArray(60, 'x');
    int run = 0;
    auto freshPath = [&] {
        const QString folder = root.filePath(QStringLiteral("aside-%1").arg(run++));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("dodoruvo.sw"));
        WriteBytes(path, unreadable);
        return path;
    };
    auto kept = [](const QString &path) {
        QStringList bytes;
        const QDir folder = QFileInfo(path).dir();
        for (const QString &name : folder.entryList({QStringLiteral("dodoruvo-damaged-*.sw")}, QDir::Files))
            bytes << QString::fromLatin1(FileBytes(folder.filePath(name)).toHex());
        return bytes;
    };
    int64_t steps = 0;
    {
        const QString path = freshPath();
        tStoreIo::ResetSteps();
        auto store = OpenStore(path);
        steps = tStoreIo::Steps();
        ASSERT_TRUE(store->IsOpen());
        ASSERT_EQ(messages.size(), 1);
        ASSERT_EQ(kept(path), QStringList{QString::fromLatin1(unreadable.toHex())});
    }
    ASSERT_GE(steps, 3);
    for (int64_t k = 1; k <= steps; ++k) {
        const QString path = freshPath();
        tStoreIo::CrashAfter(k);
        EXPECT_THROW(OpenStore(path), tSimulatedCrash) << "step " << k;
        tStoreIo::CrashAfter(0);
        EXPECT_TRUE(QFileInfo::exists(path)) << "step " << k << ": the store's name is free";
        auto store = OpenStore(path);
        EXPECT_TRUE(store->IsOpen()) << "step " << k;
        EXPECT_EQ(FileBytes(path), emptyHeader) << "step " << k;
        const QStringList copies = kept(path);
        EXPECT_FALSE(copies.isEmpty()) << "step " << k;
        for (const QString &copy : copies)
            EXPECT_EQ(copy, QString::fromLatin1(unreadable.toHex())) << "step " << k;
        EXPECT_FALSE(QFile::exists(store->TempPath())) << "step " << k;
        messages.clear();
    }
}

// ---- Killing a real process at random moments ------------------------------------------------

namespace {

constexpr char kChildStore[] = "TESSARO_KILL_STORE";
constexpr char kChildLog[] = "TESSARO_KILL_LOG";
constexpr char kChildSeed[] = "TESSARO_KILL_SEED";

// Wheel number seq (below 4096) carries seq in the gaps between its first three numbers, so a
// loaded wheel names itself; its numbers still ascend, as every wheel's must.
tFilteredWheel SequenceWheel(int seq)
{
    const int pick = 5 + seq % 3;
    tWheelDef def = MakeDef(pick, pick + 3 + seq % 7, seq % 2, 40);
    int v = 1 + seq % 16;
    def.Numbers[1] = static_cast<uint8_t>(v);
    v += 1 + seq / 16 % 16;
    def.Numbers[2] = static_cast<uint8_t>(v);
    v += 1 + seq / 256 % 16;
    def.Numbers[3] = static_cast<uint8_t>(v);
    for (int j = 4; j <= def.NumberCount; ++j)
        def.Numbers[size_t(j)] = static_cast<uint8_t>(++v);
    tFilteredWheel w(def);
    if (seq % 4 == 3) {
        tFilterRecord r;
        r.Counter1 = seq;
        w.SetFilterRecords({r});
        const int64_t full = FullWheelCount(def);
        tCardinalArray kept;
        for (int i = 0; i < 200 + seq % 3000; ++i)
            kept.push_back(static_cast<uint32_t>(1 + (i * 7 + seq) % full));
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        w.SetKeptRanks(kept);
    }
    return w;
}

int SequenceOf(const tFilteredWheel &w)
{
    const int n1 = w.Numbers()[1], n2 = w.Numbers()[2], n3 = w.Numbers()[3];
    return (n1 - 1) + 16 * (n2 - n1 - 1) + 256 * (n3 - n2 - 1);
}

struct KillLog {
    QSet<int> started, added, deleting, deleted;
    int messages = 0;
};

KillLog ReadLog(const QString &path)
{
    KillLog log;
    const QList<QByteArray> lines = FileBytes(path).split('\n');
    for (const QByteArray &line : lines) {
        if (line.size() < 2)
            continue; // a line cut by the kill is only ever the last, and only its start matters
        const int seq = line.mid(2).toInt();
        switch (line[0]) {
        case 'a':
            log.started.insert(seq);
            break;
        case 'A':
            log.added.insert(seq);
            break;
        case 'd':
            log.deleting.insert(seq);
            break;
        case 'D':
            log.deleted.insert(seq);
            break;
        case 'M':
            ++log.messages;
            break;
        }
    }
    return log;
}

qint64 LogLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().count('\n');
}

} // namespace

// Run only as the child of StoreKill.RandomKillsLoseNoWheel: 200 random changes, each logged
// (unbuffered) before it starts and after it returns.
TEST(StoreKill, DISABLED_ChildWorker)
{
    const QString path = qEnvironmentVariable(kChildStore);
    const QString logPath = qEnvironmentVariable(kChildLog);
    if (path.isEmpty() || logPath.isEmpty())
        GTEST_SKIP();
    const int logFd = ::open(QFile::encodeName(logPath).constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    ASSERT_GE(logFd, 0);
    auto note = [&](char what, int seq) {
        const QByteArray line = QByteArray(1, what) + ' ' + QByteArray::number(seq) + '\n';
        ASSERT_EQ(::write(logFd, line.constData(), line.size()), line.size());
    };
    int next = ReadLog(logPath).started.size() + 1;
    QRandomGenerator rng(qEnvironmentVariable(kChildSeed).toUInt());
    tSavedWheels store(path);
    if (!Told(store).isEmpty())
        note('M', 0);
    ASSERT_TRUE(store.IsOpen());
    for (int op = 0; op < 200; ++op) {
        const int r = rng.bounded(100);
        if (r < 50 || store.Count() == 0) {
            tFilteredWheel w = SequenceWheel(next);
            note('a', next);
            ASSERT_TRUE(store.Add(w));
            note('A', next);
            ++next;
        } else if (r < 80) {
            const int i = rng.bounded(store.Count());
            tFilteredWheel w(store.EntryDef(i));
            ASSERT_TRUE(store.Load(w, i));
            note('d', SequenceOf(w));
            ASSERT_TRUE(store.Delete(i));
            note('D', SequenceOf(w));
        } else {
            const int i = rng.bounded(store.Count());
            ASSERT_TRUE(store.SetReference(i, QStringLiteral("ref %1").arg(rng.bounded(1000000))));
        }
    }
    ::close(logFd);
}

TEST(StoreKill, RandomKillsLoseNoWheel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("dodoruvo.sw"));
    const QString logPath = dir.filePath(QStringLiteral("changes.log"));
    QRandomGenerator rng(20261214);

    int kills = 0, checked = 0, lost = 0;
    for (int round = 0; round < 24; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildStore), path);
        env.insert(QString::fromLatin1(kChildLog), logPath);
        env.insert(QString::fromLatin1(kChildSeed), QString::number(rng.generate()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char *folder : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            env.insert(QString::fromLatin1(folder), dir.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=StoreKill.DISABLED_ChildWorker"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted());
        // Let it get some way into its changes (counted in its log, not in time, so a fast or a
        // loaded machine kills alike), then kill it without warning.
        const qint64 target = LogLines(logPath) + 1 + rng.bounded(380);
        bool killed = false;
        while (!child.waitForFinished(1)) {
            if (LogLines(logPath) >= target) {
                ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
                child.waitForFinished();
                ++kills;
                killed = true;
                break;
            }
        }
        if (!killed) {
            EXPECT_EQ(child.exitCode(), 0) << "the child failed on its own";
        }

        const KillLog log = ReadLog(logPath);
        EXPECT_EQ(log.messages, 0);
        tSavedWheels store(path);
        ASSERT_TRUE(store.IsOpen());
        const QStringList messages = Told(store);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        QSet<int> present;
        for (int i = 0; i < store.Count(); ++i) {
            tFilteredWheel w(store.EntryDef(i));
            ASSERT_TRUE(store.Load(w, i)) << i;
            const int seq = SequenceOf(w);
            EXPECT_TRUE(log.started.contains(seq)) << "unknown wheel " << seq;
            EXPECT_FALSE(log.deleted.contains(seq)) << "deleted wheel back " << seq;
            EXPECT_FALSE(present.contains(seq)) << "wheel twice " << seq;
            present.insert(seq);
            tFilteredWheel expected = SequenceWheel(seq);
            expected.SetSavedTime(w.SavedTime());
            EXPECT_EQ(WheelBytes(w), WheelBytes(expected)) << "wheel " << seq << " changed";
        }
        for (int seq : log.added) {
            if (log.deleting.contains(seq))
                continue;
            ++checked;
            if (!present.contains(seq))
                ++lost;
        }
        EXPECT_FALSE(QFile::exists(store.JournalPath()));
    }
    EXPECT_EQ(lost, 0);
    EXPECT_GT(kills, 0);
    std::printf("[ kill     ] %d kills, %d wheels checked, %d lost\n", kills, checked, lost);
}

// ---- Two programs creating the store at the same moment -------------------------------------

namespace {

constexpr char kRaceStore[] = "TESSARO_RACE_STORE";
constexpr char kRaceSeq[] = "TESSARO_RACE_SEQ";

void Say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fflush(stdout);
}

// One program of a pair: its lines, all starting "race ".
struct RaceChild {
    QProcess process;
    QByteArray output;

    // The first line that starts with "race " and one of the words, without the ending; empty
    // when the child said nothing of the kind in time.
    QByteArray WaitFor(std::initializer_list<QByteArray> words)
    {
        for (;;) {
            for (const QByteArray &line : output.split('\n'))
                for (const QByteArray &word : words)
                    if (line.startsWith("race " + word))
                        return line;
            if (!process.waitForReadyRead(30000))
                return {};
            output += process.readAllStandardOutput();
        }
    }
};

} // namespace

// Run only as a child of StoreRace.PairsCreatingTheStoreAtOnceNeverBothOwnIt: opens the store
// when told to, adds one wheel when it owns the store, tells what happened and holds the store
// until its input closes, so that its partner always tries while it is the owner.
TEST(StoreRace, DISABLED_ChildOpener)
{
    const QString path = qEnvironmentVariable(kRaceStore);
    if (path.isEmpty())
        GTEST_SKIP();
    char line[64];
    Say("race ready\n");
    if (!std::fgets(line, sizeof line, stdin))
        return;
    {
        tSavedWheels store(path);
        if (store.IsOpen()) {
            tFilteredWheel w = SequenceWheel(qEnvironmentVariable(kRaceSeq).toInt());
            Say(store.Add(w) ? "race owner added\n" : "race owner not-added\n");
        } else {
            Say("race refused " + Told(store).join(' ').simplified().toUtf8() + '\n');
        }
        while (std::fgets(line, sizeof line, stdin)) {
        }
    }
}

// Pairs of programs told at the same moment to open a store that does not exist yet: exactly one
// of each pair owns it, the other is refused with the usual message, and the wheel the owner
// added is in the store afterwards.
TEST(StoreRace, PairsCreatingTheStoreAtOnceNeverBothOwnIt)
{
    // Memory-backed when there is such a folder: the syncs cost time and have no part in the race.
    QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                          ? QStringLiteral("/dev/shm/store-race-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/store-race-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    constexpr int kPairs = 300;
    constexpr int kPairsAtOnce = 6;
    const QByteArray refusal = "race refused Saved Wheels file cannot be opened. The error reported by the system is: "
                               "The file is locked by another process. Please make sure the program is not already "
                               "running.";
    auto storePath = [&](int pair) { return dir.filePath(QStringLiteral("%1/dodoruvo.sw").arg(pair)); };
    int bothOwned = 0, bothRefused = 0, lost = 0, added = 0;
    for (int first = 0; first < kPairs; first += kPairsAtOnce) {
        const int pairs = std::min(kPairsAtOnce, kPairs - first);
        // Child 2p and 2p + 1 form pair first + p; child c adds wheel number first * 2 + c + 1.
        std::vector<std::unique_ptr<RaceChild>> children;
        for (int c = 0; c < 2 * pairs; ++c) {
            const int pair = first + c / 2;
            QDir().mkpath(dir.filePath(QString::number(pair)));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kRaceStore), storePath(pair));
            env.insert(QString::fromLatin1(kRaceSeq), QString::number(first * 2 + c + 1));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            for (const char *folder : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
                env.insert(QString::fromLatin1(folder), dir.path());
            auto child = std::make_unique<RaceChild>();
            child->process.setProcessEnvironment(env);
            child->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child->process.start(QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("--gtest_filter=StoreRace.DISABLED_ChildOpener"),
                                  QStringLiteral("--gtest_also_run_disabled_tests")});
            children.push_back(std::move(child));
        }
        for (auto &child : children)
            ASSERT_FALSE(child->WaitFor({"ready"}).isEmpty()) << "a child did not start";
        // Both of a pair are let go together.
        for (int p = 0; p < pairs; ++p) {
            for (int c : {2 * p, 2 * p + 1})
                children[c]->process.write("go\n");
            for (int c : {2 * p, 2 * p + 1})
                children[c]->process.waitForBytesWritten(10000);
        }
        std::vector<int> addedBy; // children whose Add returned true
        for (int p = 0; p < pairs; ++p) {
            int owners = 0, refused = 0;
            for (int c : {2 * p, 2 * p + 1}) {
                const QByteArray line = children[c]->WaitFor({"owner", "refused"});
                if (line.startsWith("race owner")) {
                    ++owners;
                    EXPECT_EQ(line, "race owner added") << "pair " << first + p;
                    if (line == "race owner added")
                        addedBy.push_back(c);
                } else {
                    ++refused;
                    EXPECT_EQ(line, refusal) << "pair " << first + p;
                }
            }
            EXPECT_EQ(owners, 1) << "pair " << first + p;
            bothOwned += owners == 2;
            bothRefused += refused == 2;
        }
        for (auto &child : children) {
            child->process.closeWriteChannel();
            EXPECT_TRUE(child->process.waitForFinished(30000));
            EXPECT_EQ(child->process.exitCode(), 0);
        }
        // Every wheel whose Add returned true is in its pair's store.
        for (int c : addedBy) {
            const int pair = first + c / 2;
            const int seq = first * 2 + c + 1;
            ++added;
            tSavedWheels store(storePath(pair));
            const QStringList messages = Told(store);
            EXPECT_TRUE(messages.isEmpty()) << "pair " << pair << ": " << messages.join('\n').toStdString();
            bool found = false;
            for (int i = 0; i < store.Count(); ++i) {
                tFilteredWheel w(store.EntryDef(i));
                found = found || (store.Load(w, i) && SequenceOf(w) == seq);
            }
            EXPECT_TRUE(found) << "pair " << pair << ": wheel " << seq << " lost";
            lost += !found;
            EXPECT_EQ(QDir(dir.filePath(QString::number(pair))).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("dodoruvo.sw")})
                << "pair " << pair;
        }
    }
    EXPECT_EQ(bothOwned, 0);
    EXPECT_EQ(bothRefused, 0);
    EXPECT_EQ(lost, 0);
    std::printf("[ race     ] %d pairs: %d both owned, %d both refused, %d of %d added wheels lost\n", kPairs,
                bothOwned, bothRefused, lost, added);
}
