// The windows in French (LANG=fr_CA): the catalogue is complete, the main window, picker, viewer,
// win check and test drive show no English; a pseudo translation that brackets every text it is
// asked for finds each visible text that bypasses translation; and what is stored does not change
// with the language.
#include "support/program_folders.h"
#include "support/fixtures.h"
#include "support/game_fixtures.h"
#include "support/wheel_fixtures.h"
#include "check/wincheck_fixtures.h"
#include "ui/davutils_ui.h"
#include "ui/abbrevform.h"
#include "ui/dlprogressform.h"
#include "ui/exportform.h"
#include "ui/listwins.h"
#include "ui/mainform.h"
#include "ui/numbertestform.h"
#include "ui/numrangeform.h"
#include "ui/oddsform.h"
#include "ui/printdialog.h"
#include "ui/rangeform.h"
#include "ui/savewheeldialog.h"
#include "ui/wininfoform.h"
#include "ui/winsettingsform.h"
#include "check/prizes.h"
#include "output/printsettings.h"
#include "ui/picknumbers.h"
#include "ui/testdriveform.h"
#include "ui/translations.h"
#include "ui/viewwheel.h"
#include "ui/wincheck.h"
#include "base/config.h"
#include "base/runlog.h"
#include "core/filteredwheel.h"
#include "history/qvh.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTranslator>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each read of the catalogue opens this path; the completeness test prints it when the count check
// fails, so a wrong location shows up in the failure.
const QString kCatalogue = QStringLiteral(TESSARO_DRAWS_DIR "/../../translations/tessaro_fr.ts");

// Brackets whatever it is asked to translate: a text without brackets never went through tr().
class tPseudoTranslator : public QTranslator
{
public:
    // No file is loaded behind this translator; it reports content because it answers every lookup
    // itself.
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *source, const char *, int) const override
    {
        // A null or empty source yields a null string, so nothing is bracketed and the lookup goes
        // on as if this translator had no entry.
        if (!source || !*source)
            return QString();
        // For example, "Make Wheel" comes back as Make Wheel between the two bracket characters; a
        // text built with tr("Your %1 numbers:").arg(34) keeps the number inside the brackets too.
        return QStringLiteral("\u27e6") + QString::fromUtf8(source) + QStringLiteral("\u27e7");
    }
};

// Reduces a widget text to what a reader sees: rich text is rendered through QTextDocument,
// mnemonic ampersands are dropped and whitespace is collapsed.
QString Plain(const QString &text)
{
    QString plain = text;
    // mightBeRichText is a guess, so plain strings skip the document and keep their text as it
    // stands.
    if (Qt::mightBeRichText(text)) {
        QTextDocument doc;
        doc.setHtml(text);
        plain = doc.toPlainText();
    }
    // Only an ampersand followed by something other than an ampersand or a space is removed:
    // "&Save" becomes "Save", while "A & B" keeps its ampersand.
    plain.remove(QRegularExpression(QStringLiteral("&(?=[^&\\s])")));
    return plain.simplified();
}

// Every text a player sees on the window: its title, labels, buttons, group and tab titles, list
// items of combo boxes, header titles, menu entries, place-holders and tooltips.
QStringList VisibleTexts(QWidget &window)
{
    // Each entry is "place: text", so a failure names the widget; the checks cut everything up to
    // the first ": " to get the shown text back.
    QStringList out;
    auto add = [&out](const QString &where, const QString &text) {
        const QString plain = Plain(text);
        if (!plain.isEmpty())
            out << where + QStringLiteral(": ") + plain;
    };
    add(QStringLiteral("title"), window.windowTitle());
    QList<QWidget *> widgets = window.findChildren<QWidget *>();
    // The window itself goes first, so its own tooltip and actions are collected like any child's.
    widgets.prepend(&window);
    for (QWidget *w : widgets) {
        // Hidden children are skipped, but menus are kept even though they stay hidden until
        // opened, because their entries are what a player reads.
        if (w != &window && !w->isVisibleTo(&window) && !qobject_cast<QMenu *>(w))
            continue;
        // Widgets without an object name are reported by class name, so several entries may share
        // a place.
        const QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        add(name + QStringLiteral(" tip"), w->toolTip());
        // The branches are exclusive: each widget contributes one kind of text besides its tooltip
        // and actions.
        if (auto *label = qobject_cast<QLabel *>(w))
            add(name, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(name, button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            add(name, group->title());
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            add(name + QStringLiteral(" placeholder"), edit->placeholderText());
        else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                add(name, combo->itemText(i));
        } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(name, tabs->tabText(i));
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            // A header without a model has no titles to read and is skipped.
            if (header->model())
                for (int i = 0; i < header->count(); ++i)
                    add(name, header->model()->headerData(i, header->orientation()).toString());
        }
        // Actions on any widget are collected, which is how menu and tool bar entries are reached.
        for (QAction *action : w->actions()) {
            add(name + QStringLiteral(" action"), action->text());
            // A tip equal to the entry's text with its ampersands removed is left out, so an
            // action whose tip just repeats its entry is listed once.
            add(name + QStringLiteral(" action tip"),
                action->toolTip() == action->text().remove(u'&') ? QString() : action->toolTip());
        }
    }
    // The same place and text appearing many times, such as repeated header titles, is reported
    // once.
    out.removeDuplicates();
    return out;
}

// Words that may stand untranslated: names of the program, the maker, games and tools, units.
const QSet<QString> kNames{QStringLiteral("tessaro"), QStringLiteral("quorvex"), QStringLiteral("drawfetch"),
                           QStringLiteral("lotto"), QStringLiteral("powerball"), QStringLiteral("mega"),
                           QStringLiteral("millions"), QStringLiteral("power"), QStringLiteral("qvh"),
                           QStringLiteral("kvrx"), QStringLiteral("zkvr"), QStringLiteral("pdf"),
                           QStringLiteral("ctrl"), QStringLiteral("tiny"), QStringLiteral("can"), QStringLiteral("csv"),
                           QStringLiteral("rtf"), QStringLiteral("linux"), QStringLiteral("macos"),
                           QStringLiteral("windows"), QStringLiteral("keen"), QStringLiteral("pt"),
                           // The game's own name for its bonus number, read from its history file.
                           QStringLiteral("bonus")};

// Day and month names come from the locale, not from the catalogue.
const QSet<QString> &LocaleWords()
{
    // Built once on first use, in lower case to match the lowered words Unbracketed compares.
    static const QSet<QString> words = [] {
        QSet<QString> out;
        const QLocale c = QLocale::c();
        // Months run 1 to 12 and days only 1 to 7, each in long and short form, e.g. "january",
        // "jan", "monday", "mon".
        for (int i = 1; i <= 12; ++i)
            for (auto format : {QLocale::LongFormat, QLocale::ShortFormat}) {
                if (i <= 7)
                    out.insert(c.dayName(i, format).toLower());
                out.insert(c.monthName(i, format).toLower());
            }
        out.insert(QStringLiteral("am"));
        out.insert(QStringLiteral("pm"));
        return out;
    }();
    return words;
}

// The words of the text outside the pseudo translation's brackets that are not names.
QStringList Unbracketed(const QString &text)
{
    // Drops the "place: " prefix that VisibleTexts adds, so a widget name is never taken for a
    // shown word.
    QString rest = text.mid(text.indexOf(QStringLiteral(": ")) + 2);
    static const QRegularExpression bracketed(QStringLiteral("\u27e6[^\u27e6\u27e7]*\u27e7"));
    // The pattern matches only an innermost bracket pair, so the loop repeats: in "[a [b] c]" the
    // inner "[b]" goes first, then the outer pair.
    while (rest.contains(bracketed))
        rest.remove(bracketed);
    QStringList words;
    // Words of two or more ASCII letters; digits, single letters and punctuation never count as
    // bypassing text.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (auto m = word.globalMatch(rest); m.hasNext();) {
        const QString w = m.next().captured().toLower();
        if (!kNames.contains(w) && !LocaleWords().contains(w))
            words << w;
    }
    return words;
}

// What ReadCatalogue gathers: messages counts translation elements, and unfinished holds the
// source text of each one marked unfinished or left blank.
struct tCatalogue {
    int messages = 0;
    QStringList unfinished;
    QSet<QString> englishWords; // words of the sources that no translation uses
    QString error;              // why the catalogue could not be read to its end
};

// Returns an empty result when the file cannot be opened; messages then stays 0, which the
// completeness test catches.
tCatalogue ReadCatalogue()
{
    tCatalogue c;
    QFile file(kCatalogue);
    if (!file.open(QIODevice::ReadOnly))
        return c;
    QXmlStreamReader xml(&file);
    // Holds the latest source so that the translation following it in the same message is paired
    // with it; this relies on source coming before translation.
    QString source;
    QSet<QString> sourceWords, frenchWords;
    // Words of three or more letters, including Latin-1 accented letters and apostrophes, so
    // French words such as élément count whole.
    static const QRegularExpression word(QStringLiteral("[A-Za-z\u00c0-\u00ff']{3,}"));
    auto words = [](const QString &text, QSet<QString> &into) {
        for (auto m = word.globalMatch(text); m.hasNext();)
            into.insert(m.next().captured().toLower());
    };
    while (!xml.atEnd()) {
        // Only start elements matter; text and end elements are consumed by readElementText.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"source") {
            // A carriage return stands as a <byte> element.
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            words(source, sourceWords);
        } else if (xml.name() == u"translation") {
            ++c.messages;
            // A translation counts as unfinished when it is flagged so or when its text is blank
            // after trimming.
            const bool unfinished = xml.attributes().value(QStringLiteral("type")) == u"unfinished";
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (unfinished || text.trimmed().isEmpty())
                c.unfinished << source;
            words(text, frenchWords);
        }
    }
    // Empty when the reader reached the end of the document without an error.
    c.error = xml.errorString();
    // A source word that no translation uses is taken as English: "Make Wheel" translated as
    // "Faire la roue" leaves "make" and "wheel" in the set unless some other translation contains
    // them.
    for (const QString &w : sourceWords)
        if (!frenchWords.contains(w) && !kNames.contains(w))
            c.englishWords.insert(w);
    return c;
}

class TranslationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps the locale in force before the test so TearDown can reinstall its translations.
        fLocale = QLocale();
        ASSERT_TRUE(fDir.isValid());
        // Program folders point into a fresh temporary directory, so settings written by the
        // windows do not outlast the test.
        ASSERT_TRUE(UseProgramFolders(fDir.path()));
        // Every message box is answered Ok without showing; the runner in force before is kept for
        // TearDown.
        fPrevious = SetMessageBoxRunner([](QMessageBox &) { return int(QMessageBox::Ok); });
        // The bundled history backs the viewer, win check, test drive and the other windows that
        // read drawings.
        ASSERT_TRUE(fLotto.OpenData(BundledHistoryBytes(QStringLiteral("can649")), QStringLiteral("can649.qvh")));
    }
    void TearDown() override
    {
        // The pseudo translator is removed before translations are reinstalled, so it stops
        // answering lookups for the tests that follow.
        if (fPseudo)
            QCoreApplication::removeTranslator(fPseudo.get());
        // The other window tests expect English texts and the locale their main chose.
        InstallTranslations(*QCoreApplication::instance(), fLocale);
        SetMessageBoxRunner(fPrevious);
        StopLog();
        ClearProgramOverrides();
    }

    void UsePseudoTranslation()
    {
        // The C locale goes first, which the locale test shows loads no catalogue, leaving the
        // pseudo translator to answer every lookup.
        InstallTranslations(*QCoreApplication::instance(), QLocale::c());
        fPseudo = std::make_unique<tPseudoTranslator>();
        QCoreApplication::installTranslator(fPseudo.get());
    }

    // The five windows a player meets most, each shown as the program shows it.
    void ForEachWindow(const std::function<void(const char *, QWidget &)> &check)
    {
        {
            // Each window lives in its own block, so it is destroyed before the next is built.
            TKvrMainForm form;
            form.show();
            // Events are processed here so that work the main window queues on showing is done
            // before its texts are read.
            QApplication::processEvents();
            check("main window", form);
        }
        // One wheel serves the picker, viewer, win check and test drive.
        tFilteredWheel wheel(SequentialWheel(6, 8, 0, 49));
        {
            TPickNumbers picker(wheel, {});
            picker.show();
            check("picker", picker);
        }
        {
            tViewerContext context;
            context.history = &fLotto;
            TViewPrint viewer(wheel, context);
            viewer.show();
            check("viewer", viewer);
        }
        {
            // The prize settings live in the temporary directory.
            tConfig config(QDir(fDir.path()).filePath(QStringLiteral("prizes.ini")));
            tWinCheckContext context;
            context.prizes.Config = &config;
            context.prizes.PickSize = 6;
            context.prizes.History = &fLotto;
            TWinCheck winCheck(wheel, context);
            // Prepare is called before show.
            winCheck.Prepare();
            winCheck.show();
            check("win check", winCheck);
        }
        {
            tTestDriveContext context;
            context.history = &fLotto;
            TTestDriveForm drive(wheel, context);
            drive.show();
            QApplication::processEvents();
            check("test drive", drive);
        }
    }

    // The program's other windows and dialogs.
    void ForEachOtherWindow(const std::function<void(const char *, QWidget &)> &check)
    {
        tFilteredWheel wheel(SequentialWheel(6, 8, 0, 49));
        // Every window here is shown and its events processed before its texts are read.
        auto show = [&check](const char *name, QWidget &w) {
            w.show();
            QApplication::processEvents();
            check(name, w);
        };
        {
            tNumberTestContext context;
            context.history = &fLotto;
            TNumberTestForm form(wheel, context);
            show("number test", form);
        }
        {
            tListWinsInput input{{1, 2, 3, 4, 5, 6},     {7},
                                 fLotto.DrawDateCode(1), fLotto.GameName(),
                                 fLotto.DrawDateText(1), DefaultPrizes(6, 1)};
            TListWins form(wheel, input);
            show("winning tickets", form);
        }
        {
            TOddsForm form(wheel, nullptr);
            show("odds", form);
        }
        {
            TWinInfoForm form(wheel.Def(), nullptr);
            show("win information", form);
        }
        {
            TAbbrevForm form({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 6, 0, 49, {});
            show("abbreviated wheel", form);
        }
        {
            TRangeForm form(fLotto, 1, false, fLotto.DrawingCount());
            show("drawing range", form);
        }
        {
            TNumRangeForm form(1, 49, 8, 49);
            show("number range", form);
        }
        {
            TExportForm form{tExportRules{}};
            show("export", form);
        }
        {
            TSaveWheel form{QString()};
            show("save wheel", form);
        }
        {
            tPrizeContext context;
            context.PickSize = 6;
            context.History = &fLotto;
            TWinSettingsForm form(context, false, DefaultPrizes(6, 1));
            show("prize settings", form);
        }
        {
            // The title passes through translate, so under the pseudo translation it comes back
            // bracketed like the dialog's own texts.
            TPrintDialogForm form(3, 0, DefaultPrintSettings(),
                                  QCoreApplication::translate("Wheelreport", "KVRX Print Wheeled Combinations"));
            show("print dialog", form);
        }
        {
            TdlProgressForm form;
            show("download progress", form);
        }
        {
            TTestDriveProgressForm form;
            show("test drive progress", form);
        }
    }

    // The locale in force before the test, restored in TearDown.
    QLocale fLocale;
    // Root of the program folders for the test; removed with its contents when the fixture is
    // destroyed.
    QTemporaryDir fDir;
    tQvh fLotto;
    MessageBoxRunner fPrevious;
    // Owned here so it outlives its install; TearDown removes it before it is destroyed.
    std::unique_ptr<tPseudoTranslator> fPseudo;
};

} // namespace

TEST(Catalogue, FrenchIsComplete)
{
    const tCatalogue c = ReadCatalogue();
    EXPECT_EQ(c.error, QString());
    // More than 800 messages guards against reading a truncated or wrong file that happens to
    // parse.
    EXPECT_GT(c.messages, 800) << kCatalogue.toStdString();
    EXPECT_EQ(c.unfinished, QStringList()) << "run scripts/update-translations.sh and translate these";
}

TEST_F(TranslationTest, FrenchLocaleLoadsTheCatalogueAndCLocaleNone)
{
    // Under the C locale InstallTranslations reports false and lookups return the source text
    // unchanged.
    EXPECT_FALSE(InstallTranslations(*QCoreApplication::instance(), QLocale::c()));
    EXPECT_EQ(QCoreApplication::translate("TKvrMainForm", "Make Wheel"), QStringLiteral("Make Wheel"));
    ASSERT_TRUE(InstallTranslations(*QCoreApplication::instance(), QLocale(QStringLiteral("fr_CA"))));
    EXPECT_EQ(QCoreApplication::translate("TKvrMainForm", "Make Wheel"), QStringLiteral("Faire la roue"));
    // Dates and numbers follow the locale too.
    EXPECT_EQ(QLocale().toString(1234567), QStringLiteral("1\u00a0234\u00a0567"));
}

TEST_F(TranslationTest, FrenchWindowsShowNoEnglish)
{
    const tCatalogue catalogue = ReadCatalogue();
    // Without English-only words the check below would pass whatever the windows showed.
    ASSERT_FALSE(catalogue.englishWords.isEmpty());
    ASSERT_TRUE(InstallTranslations(*QCoreApplication::instance(), QLocale(QStringLiteral("fr_CA"))));
    const auto check = [&](const char *window, QWidget &w) {
        SCOPED_TRACE(window);
        QStringList english;
        // The same word pattern as ReadCatalogue, so shown words are cut exactly as catalogue
        // words were.
        static const QRegularExpression word(QStringLiteral("[A-Za-z\u00c0-\u00ff']{3,}"));
        for (const QString &text : VisibleTexts(w)) {
            const QString shown = text.mid(text.indexOf(QStringLiteral(": ")) + 2);
            for (auto m = word.globalMatch(shown); m.hasNext();) {
                const QString w = m.next().captured();
                // Only the first English word of each text is reported, keeping one line per
                // offending text.
                if (catalogue.englishWords.contains(w.toLower())) {
                    english << w + QStringLiteral(" in ") + text;
                    break;
                }
            }
        }
        EXPECT_EQ(english, QStringList()) << english.join(u'\n').toStdString();
    };
    ForEachWindow(check);
    ForEachOtherWindow(check);
}

// Under the pseudo translation every visible text of a window comes back bracketed.
static void ExpectEveryTextTranslated(const char *window, QWidget &w)
{
    // A text bypasses translation when any word outside the brackets is neither a name nor a day,
    // month or am/pm word.
    SCOPED_TRACE(window);
    QStringList bypassing;
    for (const QString &text : VisibleTexts(w))
        if (!Unbracketed(text).isEmpty())
            bypassing << text;
    EXPECT_EQ(bypassing, QStringList()) << bypassing.join(u'\n').toStdString();
}

TEST_F(TranslationTest, PseudoTranslationFindsNoTextThatBypassesTranslation)
{
    // Only the five windows a player meets most; the other windows run in the next test.
    UsePseudoTranslation();
    ForEachWindow(ExpectEveryTextTranslated);
}

TEST_F(TranslationTest, PseudoTranslationReachesEveryOtherWindow)
{
    UsePseudoTranslation();
    ForEachOtherWindow(ExpectEveryTextTranslated);
}

TEST_F(TranslationTest, StoredSettingsDoNotChangeWithTheLanguage)
{
    // Runs the main window once under the given locale and returns every stored key as
    // "key=value".
    auto settingsAfterARun = [this](const QLocale &locale) {
        InstallTranslations(*QCoreApplication::instance(), locale);
        const QString file =
            QDir(QDir(fDir.path()).filePath(QStringLiteral("settings"))).filePath(QStringLiteral("dodoruvo.ini"));
        // The file is removed first so each run starts from defaults and holds only what that run
        // stores.
        QFile::remove(file);
        {
            // The form is destroyed at the end of this block, before the stored file is read.
            TKvrMainForm form;
            form.show();
            QApplication::processEvents();
        }
        QSettings stored(file, QSettings::IniFormat);
        QStringList lines;
        for (const QString &key : stored.allKeys())
            lines << key + u'=' + stored.value(key).toString();
        return lines;
    };
    // The C locale run comes first, so the French run's file cannot inherit anything: its removal
    // above clears it.
    const QStringList english = settingsAfterARun(QLocale::c());
    const QStringList french = settingsAfterARun(QLocale(QStringLiteral("fr_CA")));
    // An empty list on both runs would match without proving anything.
    EXPECT_FALSE(english.isEmpty());
    EXPECT_EQ(french, english);
}
