// The window furniture: About and its splash fade, Preferences, the text viewer, help (F1 and
// its pages) and hints kept narrow.
#include "base/davutils.h"
#include "base/runlog.h"
#include "base/settingspath.h"
#include "platform/shellopen.h"
#include "ui/abbrevform.h"
#include "ui/aboutform.h"
#include "ui/configdata.h"
#include "ui/davutils_ui.h"
#include "ui/helpwindow.h"
#include "ui/mainform.h"
#include "ui/optionsform.h"
#include "ui/picknumbers.h"
#include "ui/listwins.h"
#include "ui/numbertestform.h"
#include "ui/rangeform.h"
#include "ui/testdriveform.h"
#include "ui/wininfoform.h"
#include "ui/qvhopenform.h"
#include "ui/wincheck.h"
#include "ui/winsettingsform.h"
#include "ui/textviewer.h"
#include "ui/viewwheel.h"
#include "version.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

class FurnitureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        for (const char *sub : {"home", "runtime", "settings", "program", "histories", "empty"})
            ASSERT_TRUE(QDir(fDir.path()).mkpath(QString::fromLatin1(sub)));
        qputenv("HOME", Path("home").toUtf8());
        qputenv("XDG_RUNTIME_DIR", Path("runtime").toUtf8());
        SetSettingsFolderOverride(Path("settings"));
        SetProgramFilePathOverride(QDir(Path("program")).filePath(QStringLiteral("dodoruvo")));
        SetProgramCommandLineOverride(QString());
        fPreviousRunner = SetMessageBoxRunner([this](QMessageBox &box) {
            fMessages.push_back(box.text());
            return int(QMessageBox::Ok);
        });
        fPreviousShell = platform::SetShellOpenHandler([this](const QString &target, platform::ShellVerb verb) {
            fOpened.emplace_back(target, verb);
            return true;
        });
    }

    void TearDown() override
    {
        fForm.reset();
        platform::SetShellOpenHandler(fPreviousShell);
        SetMessageBoxRunner(fPreviousRunner);
        StopLog();
        ClearProgramOverrides();
    }

    QString Path(const char *sub) const { return QDir(fDir.path()).filePath(QString::fromLatin1(sub)); }

    TKvrMainForm &Form()
    {
        if (!fForm)
            fForm = std::make_unique<TKvrMainForm>();
        return *fForm;
    }

    static void Click(QWidget *widget)
    {
        const QPointF centre = QRectF(widget->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    QTemporaryDir fDir;
    std::unique_ptr<TKvrMainForm> fForm;
    std::vector<QString> fMessages;
    std::vector<std::pair<QString, platform::ShellVerb>> fOpened;
    MessageBoxRunner fPreviousRunner;
    platform::ShellOpenHandler fPreviousShell;
};

TEST_F(FurnitureTest, AboutNamesTheFoldersAndOpensThemThroughTheDesktop)
{
    tConfigdata *config = Form().Config();
    ASSERT_NE(config, nullptr);
    QPointer<TAboutForm> about = ShowAbout(QStringLiteral("1.2.3"), false, config, &Form());
    ASSERT_TRUE(about);
    EXPECT_EQ(ShowAbout(QStringLiteral("1.2.3"), false, config, &Form()), about.data()) << "one at a time";
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Tessaro"));
    EXPECT_EQ(about->VersionLabel()->text(), QStringLiteral("Version: 1.2.3"));
    EXPECT_TRUE(about->ReleasedLabel()->text().startsWith(QStringLiteral("Released: ")));
    EXPECT_FALSE(about->Fading());

    const QString program = Path("program");
    EXPECT_EQ(about->ProgramFolderLabel()->toolTip(),
              QStringLiteral("Program: %1\nClick to explore folder.").arg(program));
    Click(about->ProgramFolderLabel());
    Click(about->DataFolderLabel());
    ASSERT_NE(about->HistoryFolderLabel(), nullptr);
    EXPECT_TRUE(about->HistoryFolderLabel()->toolTip().startsWith(
        QStringLiteral("Location of Quorvex History Files currently selected: ")));
    emit about->LinkLabel()->linkActivated(TAboutForm::WebSiteAddress(config));

    const QString data = Path("settings");
    ASSERT_EQ(fOpened.size(), 3u);
    EXPECT_EQ(fOpened[0], std::make_pair(program, platform::ShellVerb::Explore));
    EXPECT_EQ(fOpened[1], std::make_pair(data, platform::ShellVerb::Explore));
    EXPECT_EQ(fOpened[2].first, TAboutForm::WebSiteAddress(config));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), data);
    EXPECT_EQ(about->DataFolderLabel()->toolTip(), QStringLiteral("Data: ") + data);
    about->close();
}

TEST_F(FurnitureTest, SplashFadesOutOrEndsOnAClick)
{
    QPointer<TAboutForm> splash = new TAboutForm(QStringLiteral("1.0"), true, nullptr);
    splash->show();
    EXPECT_EQ(splash->HistoryFolderLabel(), nullptr) << "no settings object, no history folder label";
    EXPECT_TRUE(splash->Fading());
    EXPECT_EQ(splash->FadeInterval(), 1000);
    splash->FadeTick();
    EXPECT_EQ(splash->FadeInterval(), 85);
    EXPECT_EQ(splash->Opacity(), 255);
    int ticks = 0;
    while (splash && splash->isVisible() && ticks < 100) {
        splash->FadeTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 51) << "255 down to 0 in steps of 5";
    EXPECT_FALSE(splash && splash->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());

    QPointer<TAboutForm> clicked = new TAboutForm(QStringLiteral("1.0"), true, nullptr);
    clicked->show();
    clicked->FadeTick();
    for (int i = 0; i < 40; ++i)
        clicked->FadeTick();
    EXPECT_EQ(clicked->FadeInterval(), 9) << "the interval stops shrinking below 11 ms";
    Click(clicked);
    EXPECT_FALSE(clicked->Fading());
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(clicked && clicked->isVisible()) << "a click ends the splash";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
}

TEST_F(FurnitureTest, PreferencesRefuseAFolderWithoutHistoryFiles)
{
    tConfigdata *config = Form().Config();
    ASSERT_NE(config, nullptr);
    TOptionsForm form(PreferenceFlags::ShowSplash | PreferenceFlags::CheckNews, *config);
    EXPECT_TRUE(form.ShowSplashBox()->isChecked());
    EXPECT_FALSE(form.AutoCheckBox()->isChecked());
    EXPECT_TRUE(form.CheckNewsBox()->isChecked());

    form.FolderEdit()->setText(Path("empty"));
    form.Save();
    ASSERT_EQ(fMessages.size(), 1u);
    EXPECT_EQ(fMessages[0], QStringLiteral("Selected History Files Folder, %1/, does not contain any history files "
                                           "(*.qvh). Please choose a different folder.")
                                .arg(Path("empty")));
    EXPECT_NE(form.result(), QDialog::Accepted);

    QFile game(QDir(Path("histories")).filePath(QStringLiteral("Lotto.QVH")));
    ASSERT_TRUE(game.open(QIODevice::WriteOnly));
    game.close();
    form.AutoCheckBox()->setChecked(true);
    form.ShowSplashBox()->setChecked(false);
    form.FolderEdit()->setText(Path("histories"));
    form.Save();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Flags(), PreferenceFlags::CheckVersion | PreferenceFlags::CheckNews);
    EXPECT_EQ(config->Folders().StoredHistoryFolder(), Path("histories") + QLatin1Char('/'));
    EXPECT_EQ(fMessages.size(), 1u);
}

TEST_F(FurnitureTest, ViewerTakesItsOwnersPlaceAndReflowsWhenWidened)
{
    QWidget owner;
    owner.setGeometry(100, 120, 700, 500);
    QString text = QStringLiteral("Release notes\n\n  * ");
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    Tviewform viewer(&owner, QStringLiteral("Notes"), text);
    EXPECT_EQ(viewer.geometry(), owner.geometry());
    viewer.show();
    const int narrow = viewer.WidthInCharacters();
    const QStringList narrowLines = viewer.Memo()->toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : narrowLines)
        EXPECT_LE(line.size(), narrow) << line.toStdString();
    EXPECT_TRUE(narrowLines.at(3).startsWith(QStringLiteral("    word"))) << "continuations hang under the text";

    viewer.resize(viewer.width() * 2, viewer.height());
    EXPECT_GT(viewer.WidthInCharacters(), narrow);
    EXPECT_LT(viewer.Memo()->toPlainText().count(QLatin1Char('\n')), narrowLines.size() - 1);
    viewer.close();
}

TEST_F(FurnitureTest, WhatsNewNeedsReleaseNotesBesideTheProgram)
{
    EXPECT_EQ(TKvrMainForm::ReleaseNotesPath(), QString());
    Form().ShowWhatsNew(); // nothing to show: returns without a window
    QFile notes(QDir(Path("program")).filePath(QStringLiteral("dodoruvo.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("What's new\n");
    notes.close();
    EXPECT_EQ(TKvrMainForm::ReleaseNotesPath(), notes.fileName());
}

TEST_F(FurnitureTest, EveryWindowsHelpContextHasAPageOfItsOwn)
{
    const tHelpIndex index(QStringLiteral(TESSARO_SOURCE_HELP_DIR));
    for (int context :
         {TKvrMainForm::kHelpIndex, TKvrMainForm::kHelpSavedWheels, int(TPickNumbers::kHelpContext),
          int(TViewPrint::kHelpContext), TOptionsForm::kHelpContext, TQvhOpenForm::kHelpContext,
          TWinCheck::kHelpContext, TWinCheck::kTypedHelpContext, tWCNumPad::kHelpContext, TListWins::kHelpContext,
          TWinSettingsForm::kHelpContext, TRangeForm::kHelpContext, TWinInfoForm::kHelpContext,
          TTestDriveForm::kHelpContext, TNumberTestForm::kHelpContext, TAbbrevForm::kHelpContext}) {
        const QString page = index.PageFor(context);
        EXPECT_FALSE(page.isEmpty()) << context;
        EXPECT_NE(page, QStringLiteral("index.html")) << context;
    }
    // Every link between pages leads to a page that exists.
    for (const tHelpPage &page : index.Pages()) {
        QFile file(QDir(index.Folder()).filePath(page.fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)[^\"]*\""));
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFileInfo::exists(QDir(index.Folder()).filePath(target)))
                << page.fileName.toStdString() << " -> " << target.toStdString();
        }
    }
}

TEST_F(FurnitureTest, F1OpensThePageOfTheWindowInFront)
{
    std::unique_ptr<tHelpHook> help = MakeHelpHook(QStringLiteral(TESSARO_SOURCE_HELP_DIR));
    QWidget window;
    window.setProperty("helpContext", TViewPrint::kHelpContext);
    auto *edit = new QLineEdit(&window);
    window.show();
    edit->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(edit, &f1);

    THelpWindow *helpWindow = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<THelpWindow *>(top))
            helpWindow = candidate;
    ASSERT_NE(helpWindow, nullptr);
    EXPECT_TRUE(helpWindow->isVisible());
    EXPECT_EQ(helpWindow->CurrentPage(), QStringLiteral("viewer.html"));
    EXPECT_TRUE(helpWindow->Browser()->toPlainText().contains(QStringLiteral("Viewing a wheel")));

    helpWindow->SearchBox()->setText(QStringLiteral("power numbers"));
    ASSERT_GT(helpWindow->Results()->count(), 0);
    help->CloseAll();
    EXPECT_FALSE(helpWindow->isVisible());
}

TEST_F(FurnitureTest, LongHintsAreKeptWithinTheWidthGiven)
{
    const QFont font = QToolTip::font();
    const QString shortHint = QStringLiteral("Save this wheel.");
    const QString longHint = QString(QStringLiteral("a long hint & more ")).repeated(30);
    EXPECT_EQ(HintTextWithin(shortHint, font, 400), shortHint);
    EXPECT_EQ(HintTextWithin(longHint, font, 0), longHint);
    const QString wrapped = HintTextWithin(longHint, font, 300);
    EXPECT_TRUE(wrapped.startsWith(QStringLiteral("<table width=\"300\">")));
    EXPECT_TRUE(wrapped.contains(QStringLiteral("&amp; more"))) << "plain text is escaped";
    const QString rich = QStringLiteral("<b>bold</b> ") + QString(QStringLiteral("word ")).repeated(200);
    EXPECT_TRUE(HintTextWithin(rich, font, 300).contains(QStringLiteral("<b>bold</b>")));
}

} // namespace
