// Settings and saved wheels that an earlier copy kept beside itself move into the data folder.

#include "base/settingspath.h"
#include "core/savedwheels.h"
#include "history/programfolders.h"
#include "support/fixtures.h"
#include "support/wheel_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class SettingsMove : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseHomeFolder(dir.path());
        old = dir.filePath(QStringLiteral("build"));
        ASSERT_TRUE(QDir().mkpath(old));
        settings = dir.filePath(QStringLiteral("data/quorvex/kvrx/dodoruvo.ini"));
    }

    QString Old(const char *name) const { return old + u'/' + QLatin1String(name); }
    QString New(const char *name) const { return QFileInfo(settings).absolutePath() + u'/' + QLatin1String(name); }

    static void Put(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A store beside the old program holding one wheel described as `text`.
    void OldStoreWith(const QString &text)
    {
        tSavedWheels store(Old("dodoruvo.sw"));
        ASSERT_TRUE(store.IsOpen());
        tFilteredWheel wheel(SequentialWheel(6, 8, 0, 49));
        wheel.SetReference(text);
        ASSERT_TRUE(store.Add(wheel));
    }

    QTemporaryDir dir;
    QString old;
    QString settings;
};

} // namespace

TEST_F(SettingsMove, SettingsStoreAndLogMoveTogetherAndTheWheelsSurvive)
{
    Put(Old("dodoruvo.ini"), "[mirakvrx]\r\nLastBetsize=5\r\n");
    Put(Old("dodoruvo.log"), "a log line\r\n");
    Put(Old("other.ini"), "not ours");
    OldStoreWith(QStringLiteral("my numbers"));

    const QStringList moved = MoveOldSettings(old, settings).Moved;
    EXPECT_EQ(moved.size(), 3) << qPrintable(moved.join(u' '));
    EXPECT_EQ(FileBytes(settings), "[mirakvrx]\r\nLastBetsize=5\r\n");
    EXPECT_EQ(FileBytes(New("dodoruvo.log")), "a log line\r\n");
    EXPECT_FALSE(QFileInfo::exists(Old("dodoruvo.ini")));
    EXPECT_FALSE(QFileInfo::exists(Old("dodoruvo.sw")));
    EXPECT_TRUE(QFileInfo::exists(Old("other.ini")));

    // The old folder goes, as a deleted build folder does; the wheel is still there.
    ASSERT_TRUE(QDir(old).removeRecursively());
    tSavedWheels store(New("dodoruvo.sw"));
    ASSERT_TRUE(store.IsOpen());
    ASSERT_EQ(store.Count(), 1);
    tFilteredWheel wheel(store.EntryDef(0));
    ASSERT_TRUE(store.Load(wheel, 0));
    EXPECT_EQ(wheel.Reference(), QStringLiteral("my numbers"));
}

TEST_F(SettingsMove, NothingMovesOverSettingsOrAStoreThatExist)
{
    Put(Old("dodoruvo.ini"), "old");
    OldStoreWith(QStringLiteral("old wheel"));
    struct Case {
        const char *what;
        const char *existing;
    } cases[] = {{"settings exist", "dodoruvo.ini"}, {"a store exists", "dodoruvo.sw"}};
    for (const auto &c : cases) {
        QDir(QFileInfo(settings).absolutePath()).removeRecursively();
        Put(New(c.existing), "new");
        EXPECT_TRUE(MoveOldSettings(old, settings).Moved.isEmpty()) << c.what;
        EXPECT_EQ(FileBytes(New(c.existing)), "new") << c.what;
        EXPECT_TRUE(QFileInfo::exists(Old("dodoruvo.ini"))) << c.what;
        EXPECT_TRUE(QFileInfo::exists(Old("dodoruvo.sw"))) << c.what;
    }
    // Nothing to move, or the same folder.
    QDir(QFileInfo(settings).absolutePath()).removeRecursively();
    EXPECT_TRUE(MoveOldSettings(dir.filePath(QStringLiteral("empty")), settings).Moved.isEmpty());
    EXPECT_TRUE(MoveOldSettings(old, Old("dodoruvo.ini")).Moved.isEmpty());
    EXPECT_TRUE(MoveOldSettings(QString(), settings).Moved.isEmpty());
}

TEST_F(SettingsMove, AStoreAnotherCopyHoldsStaysWhereItIs)
{
    Put(Old("dodoruvo.ini"), "old");
    OldStoreWith(QStringLiteral("held"));
    tSavedWheels holder(Old("dodoruvo.sw")); // another copy holds it
    ASSERT_TRUE(holder.IsOpen());
    const tSettingsMove move = MoveOldSettings(old, settings);
    EXPECT_TRUE(move.Moved.isEmpty());
    // Why, for the program to show: the store is held.
    ASSERT_EQ(move.Messages.size(), 1u);
    EXPECT_EQ(move.Messages[0].Kind(), tErrorKind::Busy);
    EXPECT_TRUE(move.Messages[0].Text().startsWith(QStringLiteral("Saved Wheels file cannot be opened.")));
    EXPECT_TRUE(QFileInfo::exists(Old("dodoruvo.sw")));
    EXPECT_TRUE(QFileInfo::exists(Old("dodoruvo.ini")));
    EXPECT_FALSE(QFileInfo::exists(settings));
}
