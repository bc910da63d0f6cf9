// The updater's window stopped mid-run, by its Cancel button, by closing it and by its end (the
// program quitting): the run stops, every history file is either whole and new or the old one,
// and nothing half-written is left in the folder.
#include "dereriv/drawfetch.h"
#include "dereriv/drawfetchwindow.h"
#include "dereriv/tinyserver.h"
#include "history/qvh.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

void Put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray Results(int rows)
{
    QByteArray text = "date,white_balls,red_ball,power_play\n";
    for (int i = 0; i < rows; ++i)
        text += QDate(2021, 1, 1).addDays(i * 3).toString(QStringLiteral("MM/dd/yyyy")).toLatin1() + ","
                + QByteArray::number(1 + i % 30) + "|31|32|33|34," + QByteArray::number(1 + i % 20) + ",2X\n";
    return text;
}

QByteArray Game(const char *base, const char *name, const QByteArray &extra)
{
    return QByteArray("[") + base + "]\nname=" + name + "\nstate=oh\npick=5\ndraw=5\nbonus=1\npower=1\n"
           + "era1=2020-01-01,39,20\n" + extra;
}

bool WaitUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.hasExpired(30000))
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

QPushButton *CancelButton(QWidget *form)
{
    for (QPushButton *button : form->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Cancel") || button->text() == QLatin1String("Close"))
            return button;
    return nullptr;
}

enum class tStop { CancelButton, CloseWindow, DeleteWindow };

} // namespace

TEST(DrawfetchWindowTest, StoppingARunLeavesEveryHistoryWholeOrAsItWas)
{
    struct Case {
        const char *what;
        tStop stop;
    } cases[] = {
        {"the Cancel button", tStop::CancelButton},
        {"closing the window", tStop::CloseWindow},
        {"the window going away", tStop::DeleteWindow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        UseHomeFolder(dir.path());
        const QString folder = dir.filePath(QStringLiteral("history/"));
        const QString data = dir.filePath(QStringLiteral("data/"));

        // Two games with histories already.
        Put(data + QStringLiteral("games.ini"), Game("oh5", "Rolling Cash 5", "source1=draws/oh5.csv\n")
                                                    + Game("oh6", "Kicker 5", "source1=draws/oh6.csv\n"));
        Put(data + QStringLiteral("draws/oh5.csv"), Results(40));
        Put(data + QStringLiteral("draws/oh6.csv"), Results(40));
        tDrawFetchOptions options;
        options.HistoryFolder = folder;
        options.DataFolder = data;
        options.Offline = true;
        const tDrawFetchSummary first = tDrawFetch(options).Run();
        ASSERT_EQ(first.CountOf(tGameOutcome::Created), 2) << qPrintable(first.Text());
        const QByteArray oldOh6 = FileBytes(folder + QStringLiteral("oh6.qvh"));
        ASSERT_FALSE(oldOh6.isEmpty());

        // Now the first gains drawings, the second downloads from a server that stalls halfway,
        // and a third, new game waits behind it.
        const QByteArray response = tTinyServer::Ok(Results(60));
        tTinyServer server(response, response.size() / 2, tTinyServer::Hold);
        Put(data + QStringLiteral("games.ini"),
            Game("oh5", "Rolling Cash 5", "source1=draws/oh5.csv\n")
                + Game("oh6", "Kicker 5", "source1=draws/oh6.csv\nurl=" + server.Url().toUtf8() + "\n")
                + Game("oh7", "Classic 5", "source1=draws/oh7.csv\n"));
        Put(data + QStringLiteral("draws/oh5.csv"), Results(50));
        Put(data + QStringLiteral("draws/oh7.csv"), Results(30));
        options.Offline = false;
        options.ConnectTimeoutSeconds = 5;
        options.TransferTimeoutSeconds = 300;

        auto form = std::make_unique<TDrawfetchForm>(options);
        form->show();
        // The download is under way once the server has the request.
        ASSERT_TRUE(WaitUntil([&] { return server.Requests() == 1; }));
        QPushButton *button = CancelButton(form.get());
        ASSERT_TRUE(button);
        switch (c.stop) {
        case tStop::CancelButton:
            button->click();
            ASSERT_TRUE(WaitUntil([&] { return button->text() == QLatin1String("Close"); }));
            EXPECT_TRUE(form->isVisible()); // the report stays on screen
            break;
        case tStop::CloseWindow:
            EXPECT_FALSE(form->close());                                // not before the run has stopped ...
            ASSERT_TRUE(WaitUntil([&] { return !form->isVisible(); })); // ... and then by itself
            break;
        case tStop::DeleteWindow:
            form.reset();
            QApplication::processEvents(); // what the run still posted goes nowhere
            break;
        }

        if (form) {
            const tDrawFetchSummary &summary = form->Summary();
            EXPECT_TRUE(summary.Cancelled);
            EXPECT_EQ(summary.ExitCode(), 3);
            ASSERT_EQ(summary.Games.size(), 3) << qPrintable(summary.Text());
            EXPECT_EQ(summary.Games[0].Outcome, tGameOutcome::Updated);
            EXPECT_EQ(summary.Games[1].Outcome, tGameOutcome::Cancelled);
            EXPECT_EQ(summary.Games[2].Outcome, tGameOutcome::Cancelled);
            if (c.stop == tStop::CancelButton) {
                button->click();
                EXPECT_TRUE(WaitUntil([&] { return !form->isVisible(); }));
            }
        }
        EXPECT_EQ(server.Requests(), 1);

        // The game done before the stop is whole and new, the one stopped keeps its old file,
        // the one never begun has none, and no temporary file is left behind.
        tQvh updated;
        ASSERT_TRUE(updated.Open(folder + QStringLiteral("oh5.qvh")));
        EXPECT_EQ(updated.DrawingCount(), 50);
        EXPECT_EQ(FileBytes(folder + QStringLiteral("oh6.qvh")), oldOh6);
        const QStringList left =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        EXPECT_EQ(left.join(u' '), QStringLiteral("dereriv.ini mira.def oh5.qvh oh6.qvh"));
        form.reset();
    }
}

// The Cancel button stops a run within about a second, whether the server has not answered at
// all or stalls in the middle of its answer (it would hold for minutes), and the game stopped
// keeps its old file.
TEST(DrawfetchWindowTest, CancelStopsAStalledDownloadAtOnce)
{
    struct Case {
        const char *what;
        bool answersHalf;
    } cases[] = {{"a server that never answers", false}, {"a server stalled halfway", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        UseHomeFolder(dir.path());
        const QString folder = dir.filePath(QStringLiteral("history/"));
        const QString data = dir.filePath(QStringLiteral("data/"));
        Put(data + QStringLiteral("games.ini"), Game("oh6", "Kicker 5", "source1=draws/oh6.csv\n"));
        Put(data + QStringLiteral("draws/oh6.csv"), Results(40));
        tDrawFetchOptions options;
        options.HistoryFolder = folder;
        options.DataFolder = data;
        options.Offline = true;
        ASSERT_EQ(tDrawFetch(options).Run().CountOf(tGameOutcome::Created), 1);
        const QByteArray old = FileBytes(folder + QStringLiteral("oh6.qvh"));

        const QByteArray response = tTinyServer::Ok(Results(60));
        tTinyServer server(response, c.answersHalf ? response.size() / 2 : 0, tTinyServer::Hold);
        Put(data + QStringLiteral("games.ini"),
            Game("oh6", "Kicker 5", "source1=draws/oh6.csv\nurl=" + server.Url().toUtf8() + "\n"));
        options.Offline = false;
        options.ConnectTimeoutSeconds = 60;
        options.TransferTimeoutSeconds = 300;
        TDrawfetchForm form(options);
        form.show();
        ASSERT_TRUE(WaitUntil([&] { return server.Requests() == 1; }));
        QThread::msleep(200); // well into the wait for bytes

        QPushButton *button = CancelButton(&form);
        ASSERT_TRUE(button);
        QElapsedTimer stopping;
        stopping.start();
        button->click();
        ASSERT_TRUE(WaitUntil([&] { return button->text() == QLatin1String("Close"); }));
        const qint64 took = stopping.elapsed();
        std::printf("[ stopped  ] %s: %lld ms after Cancel\n", c.what, static_cast<long long>(took));
        // About a second (the transfer looks at its stop flag once a second); far below any
        // of the transfer's time limits.
        EXPECT_LT(took, 2500);
        EXPECT_TRUE(form.Summary().Cancelled);
        EXPECT_EQ(form.ExitCode(), 3);
        EXPECT_EQ(FileBytes(folder + QStringLiteral("oh6.qvh")), old);
        const QStringList left =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        EXPECT_EQ(left.join(u' '), QStringLiteral("dereriv.ini mira.def oh6.qvh"));
    }
}
