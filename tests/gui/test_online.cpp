// The online commands as a player meets them: the maker publishes a newer version and a message
// on a local web server; the upgrade is offered, downloaded with progress (or cancelled) and
// handed to the opener only with the published digest; the message is offered, declined,
// marked, shown and browsed later.
#include "base/config.h"
#include "ui/usermessages.h"
#include "base/davutils_numbers.h"
#include "base/runlog.h"
#include "base/settingspath.h"
#include "online/messages.h"
#include "qvpublish/versionspublisher.h"
#include "platform/shellopen.h"
#include "support/fixtures.h"
#include "support/local_servers.h"
#include "dereriv/tinyserver.h"
#include "ui/configdata.h"
#include "ui/davutils_ui.h"
#include "ui/desktopopen.h"
#include "ui/dlprogressform.h"
#include "ui/internetchecks.h"
#include "ui/mainform.h"
#include "ui/viewalertform.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fixture that runs the main window against a local web server inside a temporary tree of home,
// runtime, settings, program and site folders; message boxes, shell opens and the message viewer
// are replaced by recorders whose results the tests read.
class OnlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        // Every folder the program may touch is created under the temporary directory before the
        // overrides point at it.
        for (const char *sub : {"home", "runtime", "settings", "program", "site"})
            ASSERT_TRUE(QDir(fDir.path()).mkpath(QString::fromLatin1(sub)));
        UseHomeFolder(Path("home"));
        qputenv("XDG_RUNTIME_DIR", Path("runtime").toUtf8());
        SetSettingsFolderOverride(Path("settings"));
        // The program path lies inside the temporary program folder; MessagesFolder() is later
        // derived from it.
        SetProgramFilePathOverride(QDir(Path("program")).filePath(QStringLiteral("dodoruvo")));
        SetProgramCommandLineOverride(QString());
        // The site folder is served over HTTP; Publish writes into it and Root() gives the address
        // the settings file names.
        fServer = std::make_unique<tLocalWebServer>(Path("site"));
        ASSERT_TRUE(fServer->Running());
        // Not the first run, and the site is the local server.
        QFile ini(QDir(Path("settings")).filePath("dodoruvo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The site address written here is where every online command fetches from.
        ini.write("[mirakvrx]\r\nSiteAddress=" + fServer->Root().toUtf8()
                  + "\r\nlastversion=" + ProgramVersionText().toUtf8() + "\r\n");
        ini.close();
        // Each box is recorded as title, colon, space, text; fAnswer picks the button, or Ok when
        // it is empty.
        fPreviousRunner = SetMessageBoxRunner([this](QMessageBox &box) {
            fBoxes << box.windowTitle() + ": " + box.text();
            return fAnswer ? fAnswer(box) : int(QMessageBox::Ok);
        });
        // Opening records the target and reports success, so no real program starts.
        fPreviousShell = platform::SetShellOpenHandler([this](const QString &target, platform::ShellVerb) {
            fOpened << target;
            return true;
        });
        // The message viewer's caption and plain text are captured when it is shown.
        fPreviousViewer = SetViewAlertHook([this](TViewAlertForm &form) {
            fViewerCaption = form.windowTitle();
            fViewerText = form.View()->toPlainText();
        });
    }

    void TearDown() override
    {
        // The main window is destroyed first, while the replaced handlers are still in place; only
        // then are the earlier ones restored.
        fForm.reset();
        SetProgressWindowHook({});
        SetViewAlertHook(fPreviousViewer);
        platform::SetShellOpenHandler(fPreviousShell);
        SetMessageBoxRunner(fPreviousRunner);
        StopLog();
        ClearProgramOverrides();
    }

    QString Path(const char *sub) const { return QDir(fDir.path()).filePath(QString::fromLatin1(sub)); }

    void Publish(const QByteArray &installer, const QString &newest = QStringLiteral("9.0.0.1"))
    {
        tPublication p;
        p.Upgrades << tPublishUpgrade{"kvrx", "0.0.0.0", newest, "tessaro-setup.deb", installer};
        tPublishMessage m;
        m.Name = "spring";
        m.Start = QDate::currentDate().addDays(-1).toString("M/d/yyyy");
        m.Days = 10;
        m.Title = "Spring news";
        m.RequireOne = "kvrx";
        m.Rtf = "{\\rtf1 Spring is here: see https://www.quorvex.example/spring now.\\par}";
        p.Messages << m;
        QString error;
        // A fatal assertion inside this void helper only returns from Publish; the calling test
        // goes on.
        ASSERT_TRUE(WritePublication(p, Path("site"), tOnlineSettings(), error)) << error.toStdString();
    }

    // The main window is made and shown on first use and kept until fForm.reset(); later calls
    // return the same one, so a reset forces a fresh window that reads its files again.
    TKvrMainForm &Form()
    {
        if (!fForm) {
            fForm = std::make_unique<TKvrMainForm>();
            fForm->show();
        }
        return *fForm;
    }
    // Finds a command by object name on the main window; a missing name gives nullptr.
    QAction *Action(const char *name) { return Form().findChild<QAction *>(QString::fromLatin1(name)); }

    QTemporaryDir fDir;
    std::unique_ptr<tLocalWebServer> fServer;
    std::unique_ptr<TKvrMainForm> fForm;
    QStringList fBoxes;
    QStringList fOpened;
    QString fViewerCaption;
    QString fViewerText;
    // Chooses the button for each recorded box; empty means Ok.
    std::function<int(QMessageBox &)> fAnswer;
    MessageBoxRunner fPreviousRunner;
    platform::ShellOpenHandler fPreviousShell;
    tViewAlertHook fPreviousViewer;
};

TEST_F(OnlineTest, TheHelpMenuCarriesTheThreeCommandsInPlace)
{
    QStringList texts;
    for (QAction *a : Form().findChild<QMenu *>(QStringLiteral("HelpMenu"))->actions())
        texts << a->text();
    // The three online commands must come right after See What's New, and the web site command
    // somewhere after them.
    const qsizetype whatsNew = texts.indexOf(QStringLiteral("&See What's New"));
    ASSERT_GE(whatsNew, 0);
    EXPECT_EQ(texts.mid(whatsNew + 1, 3),
              (QStringList{QStringLiteral("Check for Upgrade"), QStringLiteral("Check for Message from Quorvex"),
                           QStringLiteral("Browse Past Messages")}));
    EXPECT_GT(texts.indexOf(QStringLiteral("Go to Quorvex Web site")), whatsNew + 3);
}

// A web site, link or folder that no program opens is told, naming what to copy; one that opens
// says nothing.
TEST_F(OnlineTest, AnAddressNothingOpensIsTold)
{
    // The open handler reports failure until opens is set, so each failed open adds a box naming
    // the target.
    bool opens = false;
    platform::SetShellOpenHandler([&](const QString &target, platform::ShellVerb) {
        fOpened << target;
        return opens;
    });
    Action("acWebSite")->trigger();
    ASSERT_EQ(fOpened.size(), 1);
    ASSERT_EQ(fBoxes.size(), 1);
    EXPECT_TRUE(fBoxes[0].startsWith(QStringLiteral("Not Opened: No web browser opened ") + fOpened[0]))
        << fBoxes[0].toStdString();

    TViewAlertForm viewer(Path("alerts"), QString());
    viewer.OpenLink(QUrl(QStringLiteral("https://www.quorvex.example/a")));
    ASSERT_EQ(fBoxes.size(), 2);
    EXPECT_TRUE(fBoxes[1].contains(QStringLiteral("No web browser opened https://www.quorvex.example/a.")));

    opens = true;
    Action("acWebSite")->trigger();
    viewer.OpenLink(QUrl(QStringLiteral("https://www.quorvex.example/a")));
    // Two more opens, four in all, and no box is added once they succeed.
    EXPECT_EQ(fOpened.size(), 4);
    EXPECT_EQ(fBoxes.size(), 2);

    struct Case {
        const char *target;
        platform::ShellVerb verb;
        const char *program;
        const char *starts;
    };
    // The wording follows the verb and the program given: Explore speaks of a file manager and a
    // folder, a named program is named, and a file with no program gets the generic wording.
    for (const Case &c :
         {Case{"mailto:support@quorvex.example", platform::ShellVerb::Open, "",
               "No web browser opened mailto:support@quorvex.example."},
          Case{"/tmp/data", platform::ShellVerb::Explore, "", "No file manager opened the folder of /tmp/data."},
          Case{"/tmp/w.txt", platform::ShellVerb::Open, "text editor", "No text editor opened /tmp/w.txt."},
          Case{"/tmp/w.pdf", platform::ShellVerb::Open, "", "No program opened /tmp/w.pdf."}})
        EXPECT_TRUE(NotOpenedText(QString::fromLatin1(c.target), c.verb, QString::fromLatin1(c.program))
                        .startsWith(QString::fromLatin1(c.starts)))
            << c.target;
}

TEST_F(OnlineTest, AnAcceptedUpgradeIsDownloadedWithProgressCheckedAndHandedToTheOpener)
{
    // 200000 bytes, shown as 200,000 in the progress count.
    const QByteArray installer(200000, 'I');
    Publish(installer);
    QString lastCount;
    int countUpdates = 0;
    // The hook runs when the progress window opens; the zero-delay timer bound to the form reads
    // the count label and the update count at a later turn of the event loop, while the form still
    // exists.
    SetProgressWindowHook([&](TdlProgressForm &form) {
        QObject::connect(&form, &QObject::destroyed, [&] {});
        QTimer::singleShot(0, &form, [&form, &lastCount, &countUpdates] {
            lastCount = form.CountLabel()->text();
            countUpdates = form.CountUpdates();
        });
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Download Progress"));
    });
    // Only the offer box is expected, and it is answered Yes.
    fAnswer = [](QMessageBox &box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Upgrade Available"));
        EXPECT_TRUE(box.text().contains(QStringLiteral("The new version is build number 9.0.0.1.")));
        return int(QMessageBox::Yes);
    };
    Action("acCheckUpgrade")->trigger();
    // The installer is saved under the common documents folder, and that path is what reaches the
    // opener.
    const QString target = CommonDocumentsFolder() + QStringLiteral("quorvex/tessaro-setup.deb");
    EXPECT_EQ(fOpened, QStringList{target});
    EXPECT_EQ(FileBytes(target), installer);
    // One box only, the offer: a download that succeeds tells nothing more.
    EXPECT_EQ(fBoxes.size(), 1);
    // The installer takes over: the main window closes.
    EXPECT_FALSE(Form().isVisible());
    EXPECT_GT(countUpdates, 0);
    EXPECT_TRUE(lastCount.endsWith(QStringLiteral(" of 200,000 bytes"))) << lastCount.toStdString();
}

TEST_F(OnlineTest, ACancelledDownloadIsToldWithoutTheReportingRequest)
{
    // 30 << 20 is 31,457,280 bytes; the cancel click comes at the next event-loop turn after the
    // progress window opens.
    Publish(QByteArray(30 << 20, 'I'));
    SetProgressWindowHook(
        [](TdlProgressForm &form) { QTimer::singleShot(0, &form, [&form] { form.CancelButton()->click(); }); });
    fAnswer = [](QMessageBox &box) {
        // Yes to the offer, Ok to the report that follows.
        return int(box.windowTitle() == QStringLiteral("Upgrade Available") ? QMessageBox::Yes : QMessageBox::Ok);
    };
    Action("acCheckUpgrade")->trigger();
    EXPECT_TRUE(fOpened.isEmpty());
    ASSERT_EQ(fBoxes.size(), 2);
    EXPECT_EQ(fBoxes[1], QStringLiteral("Upgrade Failed: Download Cancelled!"));
    // A cancelled download leaves no installer file, and the main window stays shown.
    EXPECT_FALSE(QFile::exists(CommonDocumentsFolder() + QStringLiteral("quorvex/tessaro-setup.deb")));
    EXPECT_TRUE(Form().isVisible());
}

// After the player accepts an upgrade, every failure is told with its reason while the main
// window stays shown: hidden, the last box's closing would end the program.
TEST_F(OnlineTest, AFailedUpgradeIsToldAndLeavesTheWindowAsItWas)
{
    // The published installer in the site folder, overwritten or removed by the cases below.
    const QString installer = Path("site") + QStringLiteral("/exes/tessaro-setup.deb");
    const auto PutFile = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    struct Case {
        const char *name;
        std::function<void()> before;           // after publishing
        std::function<void()> whileDownloading; // when the progress window opens
        const char *reason;
    };
    // Each case publishes again, then spoils one step: bytes changed after the digest was written,
    // bytes cut short while the progress window is open, the file removed, or a versions file
    // naming an installer that cannot be saved.
    const Case cases[] = {
        {"wrong digest",
         [&] { PutFile(installer, QByteArray(5000, 'X')); },
         {},
         "does not match the check sum in the versions file"},
        {"short download", {}, [&] { PutFile(installer, QByteArray(2000, 'I')); }, "Download of file failed"},
        {"missing file", [&] { QFile::remove(installer); }, {}, "upgrade file was NOT found on web site"},
        {"unsafe name",
         [&] {
             // The rewritten versions file is encoded with the settings' length mask; the cached
             // copy is removed and the window reset, so the next window fetches this file.
             PutFile(Path("site") + QStringLiteral("/exes/qvvers.dat"),
                     EncodeVersionsFile("[upgrades=exes]\r\nkvrx=0.0.0.0,9.0.0.1,,..\\x\r\n[k]\r\n[m=a]\r\n[e]\r\n",
                                        tOnlineSettings().LengthMask, true));
             // A window that reads the new versions file.
             QFile::remove(CommonDocumentsFolder() + QStringLiteral("quorvex/qvvers.dat"));
             fForm.reset();
         },
         {},
         "names an installer that cannot be saved"},
    };
    bool lastWindowClosed = false;
    // Set if the program's last window closes at any point in the loop.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [&] { lastWindowClosed = true; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Publishing anew each time restores the installer and versions file that an earlier case
        // changed.
        Publish(QByteArray(5000, 'I'));
        if (c.before)
            c.before();
        fBoxes.clear();
        SetProgressWindowHook([&c](TdlProgressForm &) {
            if (c.whileDownloading)
                c.whileDownloading();
        });
        bool hiddenWhileAsking = false;
        // Records whether the main window was hidden when any box was asked, then says Yes to the
        // offer and Ok to the report.
        fAnswer = [&](QMessageBox &box) {
            hiddenWhileAsking = hiddenWhileAsking || !Form().isVisible();
            return int(box.windowTitle() == QStringLiteral("Upgrade Available") ? QMessageBox::Yes : QMessageBox::Ok);
        };
        // Creates the window again when a case has reset it.
        Form();
        Action("acCheckUpgrade")->trigger();
        EXPECT_TRUE(fOpened.isEmpty());
        ASSERT_EQ(fBoxes.size(), 2) << fBoxes.join(u'|').toStdString();
        EXPECT_TRUE(fBoxes[1].startsWith(QStringLiteral("Upgrade Failed: "))) << fBoxes[1].toStdString();
        EXPECT_TRUE(fBoxes[1].contains(QString::fromLatin1(c.reason))) << fBoxes[1].toStdString();
        EXPECT_FALSE(hiddenWhileAsking);
        EXPECT_TRUE(Form().isVisible());
        EXPECT_FALSE(lastWindowClosed);
        // No installer of this run is left, not even a partial one.
        const QString folder = CommonDocumentsFolder() + QStringLiteral("quorvex/");
        // The wildcard pattern also catches partial files with extra text in their names, and
        // hidden files are listed too.
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*tessaro-setup*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// Closing the program while the versions file trickles in from a site that sends a byte a
// second: the program ends within 2 s and tells nothing more.
TEST_F(OnlineTest, QuittingNeverWaitsOnTheNetwork)
{
    // A site that sends 100 bytes one at a time, 1000 ms apart, so the whole body would take about
    // 100 s.
    tTinyServer site(tTinyServer::Ok(QByteArray(100, 'v')));
    site.Trickle(std::chrono::milliseconds(1000), 0);
    QFile ini(QDir(Path("settings")).filePath("dodoruvo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[mirakvrx]\r\nSiteAddress=" + site.Url("").toUtf8() + "\r\nlastversion=" + ProgramVersionText().toUtf8()
              + "\r\n");
    ini.close();
    QElapsedTimer clock;
    clock.start();
    qint64 closedAt = -1;
    qint64 checkEndedAt = -1;
    // The check starts inside QApplication::exec(); the close comes 1500 ms in, long before the
    // body can have arrived.
    QTimer::singleShot(0, qApp, [&] {
        Action("acCheckUpgrade")->trigger();
        checkEndedAt = clock.elapsed();
    });
    QTimer::singleShot(1500, qApp, [&] {
        closedAt = clock.elapsed();
        Form().close();
    });
    QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); }); // a safety net only
    const int status = QApplication::exec();
    const qint64 endedAt = clock.elapsed();
    // Status 0 means exec ended through the close, not through the 30 s exit.
    EXPECT_EQ(status, 0);
    ASSERT_GE(closedAt, 0);
    ASSERT_GE(checkEndedAt, 0);
    // Negative if the check returned before the close; either way it may not outlast the close by
    // 2 s.
    EXPECT_LT(checkEndedAt - closedAt, 2000);
    EXPECT_LT(endedAt - closedAt, 2000);
    EXPECT_TRUE(fBoxes.isEmpty()) << fBoxes.join(u'|').toStdString();
}

// The start-up offer waits on the network only on a worker: the window answers while the
// versions file trickles in and closing it ends the fetch at once; a site that fails is asked
// once in a start, and again only when the player asks.
TEST_F(OnlineTest, TheStartupFetchRunsOnAWorkerAndIsNotRepeated)
{
    // Rewrites the settings file to point at url while keeping lastversion at the running version.
    const auto useSite = [this](const QString &url) {
        QFile ini(QDir(Path("settings")).filePath("dodoruvo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[mirakvrx]\r\nSiteAddress=" + url.toUtf8() + "\r\nlastversion=" + ProgramVersionText().toUtf8()
                  + "\r\n");
    };
    // Pumps events, waking at least every 50 ms, until done() holds or 10 s pass, and returns the
    // final done().
    const auto waitFor = [](const std::function<bool()> &done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return done();
    };
    {
        tTinyServer site(tTinyServer::Ok(QByteArray(100, 'v')));
        site.Trickle(std::chrono::milliseconds(1000), 0);
        useSite(site.Url(""));
        QElapsedTimer clock;
        clock.start();
        // StartupOffer must return within 500 ms even though the site trickles.
        Form().Online()->StartupOffer();
        EXPECT_LT(clock.elapsed(), 500);
        bool answered = false;
        // A 100 ms timer that fires shows the event loop keeps running while the fetch is in
        // flight.
        QTimer::singleShot(100, qApp, [&] { answered = true; });
        EXPECT_TRUE(waitFor([&] { return answered; }));
        EXPECT_TRUE(Form().Online()->StartupFetchRunning());
        clock.restart();
        // Destroying the window must end the running fetch within 2 s.
        fForm.reset();
        EXPECT_LT(clock.elapsed(), 2000);
    }
    QFile::remove(QDir(Path("settings")).filePath("dodoruvo.ini"));
    // A site that answers every request with status 500 and an empty body.
    tTinyServer failing("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n");
    useSite(failing.Url(""));
    Form().Online()->StartupOffer();
    ASSERT_TRUE(waitFor([&] { return !Form().Online()->StartupFetchRunning(); }));
    QCoreApplication::processEvents();
    // The failed start-up fetch made one request and showed no box.
    EXPECT_EQ(failing.Requests(), 1);
    EXPECT_TRUE(fBoxes.isEmpty()) << fBoxes.join(u'|').toStdString();
    Form().Online()->StartupOffer(); // once a start
    QCoreApplication::processEvents();
    EXPECT_EQ(failing.Requests(), 1);
    Action("acCheckUpgrade")->trigger();
    // The menu command asks the site again and tells the failure.
    EXPECT_EQ(failing.Requests(), 2);
    ASSERT_EQ(fBoxes.size(), 1);
    EXPECT_TRUE(fBoxes[0].contains(QStringLiteral("Unable to access the Internet")));
}

TEST_F(OnlineTest, NoUpgradeAndNoSiteAreToldOnlyWhenAsked)
{
    Publish("x", QStringLiteral("1.0.0.0"));
    Action("acCheckUpgrade")->trigger();
    EXPECT_EQ(
        fBoxes,
        QStringList{
            ApplicationTitleText()
            + QStringLiteral(
                ": Quorvex web site was checked and there are no upgrades to this program available at this time.")});
    fBoxes.clear();
    // Silent from the start-up offer.
    Form().Online()->CheckForUpgrade(true);
    EXPECT_TRUE(fBoxes.isEmpty());

    // With the server stopped, the cached versions file removed and the window reset, the next
    // check must reach the network and fail.
    fServer->Stop();
    QFile::remove(CommonDocumentsFolder() + QStringLiteral("quorvex/qvvers.dat"));
    fForm.reset();
    Action("acCheckUpgrade")->trigger();
    ASSERT_EQ(fBoxes.size(), 1);
    EXPECT_TRUE(fBoxes[0].contains(
        QStringLiteral("Unable to access the Internet or the Quorvex web site. Please try again later.")));
    fBoxes.clear();
    Action("acCheckMessage")->trigger();
    ASSERT_EQ(fBoxes.size(), 1);
    EXPECT_TRUE(fBoxes[0].startsWith(QStringLiteral("Check for Message from Quorvex: Unable to access the Internet")));
}

TEST_F(OnlineTest, AMessageIsOfferedDeclinedMarkedAndBrowsed)
{
    Publish("x", QStringLiteral("1.0.0.0"));
    const QString shared = Form().Config()->SharedSuiteFile();
    int offers = 0;
    bool tick = false;
    // Declined by default; tick sets the box's check box before the answer is returned.
    QMessageBox::StandardButton button = QMessageBox::Cancel;
    // Only boxes titled with the message's title count as offers; all others are answered Ok.
    fAnswer = [&](QMessageBox &box) {
        if (box.windowTitle() != QStringLiteral("Spring news"))
            return int(QMessageBox::Ok);
        ++offers;
        EXPECT_TRUE(box.text().contains(QStringLiteral("A new message to users of this program is available")));
        EXPECT_NE(box.checkBox(), nullptr);
        if (box.checkBox()) {
            EXPECT_TRUE(box.checkBox()->text().startsWith(QStringLiteral("Don't offer this message again.")));
            box.checkBox()->setChecked(tick);
        }
        return int(button);
    };
    // Declined without the tick: not marked, offered again.
    Action("acCheckMessage")->trigger();
    EXPECT_EQ(offers, 1);
    EXPECT_FALSE(tConfig(shared).ValueExists("messagelog", "spring"));
    // Even a declined offer records today as the last notice day.
    EXPECT_EQ(Form().Config()->LastNotice(), DateToDay(QDate::currentDate()));

    // Accepted: downloaded, stored, shown, marked.
    button = QMessageBox::Ok;
    Action("acCheckMessage")->trigger();
    EXPECT_EQ(offers, 2);
    const QString stored = MessagesFolder(ProgramFilePath()) + QStringLiteral("spring.rtf");
    EXPECT_TRUE(QFile::exists(stored));
    EXPECT_TRUE(fViewerCaption.startsWith(QStringLiteral("Message spring, "))) << fViewerCaption.toStdString();
    EXPECT_TRUE(fViewerText.contains(QStringLiteral("Spring is here")));
    // Accepting logs the message under its name in the shared suite file, with its title at the
    // end of the entry.
    EXPECT_TRUE(tConfig(shared).ReadText("messagelog", "spring", QString()).contains(QStringLiteral(",1,Spring news")));

    // Handled: the menu now says there is nothing new.
    fBoxes.clear();
    Action("acCheckMessage")->trigger();
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(fBoxes, QStringList{QStringLiteral("Check for Message from Quorvex: The Quorvex web site was checked and "
                                                 "there are no new messages from Quorvex.")});

    // Browse: the newest stored message.
    fViewerText.clear();
    Action("acBrowseMessages")->trigger();
    EXPECT_TRUE(fViewerText.contains(QStringLiteral("Spring is here")));
}

TEST_F(OnlineTest, TheViewerStepsDeletesAndOpensOnlySafeLinks)
{
    const QString folder = Path("alerts");
    {
        // An empty folder shows the notice, with Prev, Next and Delete disabled.
        TViewAlertForm empty(folder, QString());
        EXPECT_TRUE(empty.View()->toPlainText().contains(QStringLiteral("No Saved Messages Found.")));
        EXPECT_FALSE(empty.PrevButton()->isEnabled());
        EXPECT_FALSE(empty.NextButton()->isEnabled());
        EXPECT_FALSE(empty.DeleteButton()->isEnabled());
    }
    // Three message files whose modification times are set 3, 2 and 1 days back; the viewer orders
    // them oldest first, as the stepping below shows, not by name.
    const struct {
        const char *name;
        int daysAgo;
        QByteArray text;
    } files[] = {{"old", 3, "{\\rtf1 first}|Parameters|a,b,From the past"},
                 {"mid", 2, "{\\rtf1 second www.quorvex.example}"},
                 {"new", 1, "not rich text"}};
    for (const auto &f : files) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(f.name) + ".rtf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.text);
        file.flush();
        // Flushing first means the later close has nothing to write that could move the time
        // again.
        file.setFileTime(QDateTime::currentDateTime().addDays(-f.daysAgo), QFileDevice::FileModificationTime);
    }
    // Opened at old, the first by time; the text after |Parameters| is not shown, but its last
    // field ends the caption.
    TViewAlertForm viewer(folder, QStringLiteral("old"));
    EXPECT_EQ(viewer.Current(), 0);
    EXPECT_EQ(viewer.View()->toPlainText(), QStringLiteral("first"));
    EXPECT_TRUE(viewer.windowTitle().endsWith(QStringLiteral(" From the past")));
    EXPECT_FALSE(viewer.PrevButton()->isEnabled());
    viewer.NextButton()->click();
    EXPECT_EQ(viewer.View()->toPlainText(), QStringLiteral("second www.quorvex.example"));
    EXPECT_EQ(viewer.DeleteButton()->toolTip(), QStringLiteral("Delete this message file (mid.rtf will be recycled)."));
    viewer.NextButton()->click();
    EXPECT_TRUE(viewer.View()->toPlainText().isEmpty()); // unreadable as rich text
    EXPECT_FALSE(viewer.NextButton()->isEnabled());

    // Web and mail links reach the opener; file, script, network-share and bare-path links do not.
    for (const char *link : {"https://www.quorvex.example/a", "mailto:support@quorvex.example", "http://x.example"})
        viewer.OpenLink(QUrl(QString::fromLatin1(link)));
    for (const char *link : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "/tmp/x"})
        viewer.OpenLink(QUrl(QString::fromLatin1(link)));
    EXPECT_EQ(fOpened,
              (QStringList{"https://www.quorvex.example/a", "mailto:support@quorvex.example", "http://x.example"}));
    EXPECT_TRUE(viewer.LinkLabel()->isHidden());

    // Deleting the last steps back; deleting everything leaves the empty notice.
    viewer.DeleteCurrent();
    // Deleting at index 2, the last, steps back to index 1 with two files left.
    EXPECT_EQ(viewer.Count(), 2);
    EXPECT_EQ(viewer.Current(), 1);
    viewer.DeleteCurrent();
    // The remaining two go, and the folder ends with no files.
    viewer.DeleteCurrent();
    EXPECT_EQ(viewer.Count(), 0);
    EXPECT_TRUE(viewer.View()->toPlainText().contains(QStringLiteral("No Saved Messages Found.")));
    EXPECT_FALSE(viewer.DeleteButton()->isEnabled());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // A message name that is not a plain file name is never stored.
    ShowMessages(folder, QStringLiteral("../escape"), "{\\rtf1 x}");
    // A name with a parent-folder part must not write outside the messages folder.
    EXPECT_FALSE(QFile::exists(Path("escape.rtf")));
}

} // namespace
