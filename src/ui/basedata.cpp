#include "ui/basedata.h"
#include "base/datetext.h"

#include "base/runlog.h"
#include "base/settingspath.h"
#include "history/qvh.h"
#include "ui/davutils_ui.h"
#include "ui/resultboxes.h"
#include "ui/themecolor.h"
#include "version.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QHelpEvent>
#include <QLocale>
#include <QPalette>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScreen>
#include <QToolTip>
#include <QCoreApplication>

namespace {

tHelpHookFactory gHelpHookFactory = nullptr;

const QString kDefaultHintFontName = QStringLiteral("tahoma");
constexpr int32_t kDefaultHintFontSize = 12;
const QString kDefaultHintFontColor = QStringLiteral("White");
const QString kDefaultHintColor = QStringLiteral("Blue");
constexpr int32_t kDefaultHintDuration = 15000;

bool IsResizable(const QWidget *window)
{
    return window && window->minimumSize() != window->maximumSize();
}

QRect WorkAreaFor(const QWidget *window)
{
    QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Shows tool tips for as long as the hint settings say, or not at all while hints are off.
// Hints come up after the settings' pause rather than the style's.
class tHintStyle : public QProxyStyle
{
public:
    explicit tHintStyle(const QString &baseStyle) : QProxyStyle(baseStyle) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 200;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

class tHintFilter : public QObject
{
public:
    tHintFilter(bool on, int hidePause) : fOn(on), fHidePause(hidePause) {}
    void SetOn(bool on) { fOn = on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        if (!fOn)
            return true;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->toolTipDuration() >= 0 || widget->toolTip().isEmpty())
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        // A hint is at most a fifth of the screen wide, as long hints read better narrow.
        const QScreen *screen = widget->screen();
        const int limit = screen ? screen->geometry().width() / 5 : 0;
        QToolTip::showText(help->globalPos(), HintTextWithin(widget->toolTip(), QToolTip::font(), limit), widget,
                           QRect(), fHidePause);
        return true;
    }

private:
    bool fOn;
    int fHidePause;
};

} // namespace

tWindowPlacement FitWindowToWorkArea(tWindowPlacement p, const QRect &workArea, const QSize &minimum)
{
    const int workLeft = workArea.left();
    const int workTop = workArea.top();
    const int workWidth = workArea.width();   // right − left + 1
    const int workHeight = workArea.height(); // bottom − top + 1

    if (p.top < workTop)
        p.top = workTop;
    if (p.height < minimum.height())
        p.height = minimum.height();
    if (p.height > workHeight)
        p.height = workHeight;
    // Measured from the work area's top, so that a panel along the top edge is allowed for.
    if (p.top + p.height > workTop + workHeight)
        p.top = workTop + workHeight - p.height;
    if (p.top < workTop)
        p.height = workHeight;
    if (p.left < workLeft)
        p.left = workLeft;
    if (p.width < minimum.width())
        p.width = minimum.width();
    if (p.width > workWidth)
        p.width = workWidth;
    // A placement stored on a wider screen (or at another scale) comes back from the right edge.
    if (p.left + p.width > workLeft + workWidth)
        p.left = workLeft + workWidth - p.width;
    return p;
}

QString TwoDigitShortDateFormat(QString format)
{
    if (format.contains(QStringLiteral("MMM")))
        format.replace(QRegularExpression(QStringLiteral("M{3,}")), QStringLiteral("MM"));
    else if (!format.contains(QStringLiteral("MM")))
        format.replace(QStringLiteral("M"), QStringLiteral("MM"));
    if (!format.contains(QStringLiteral("dd")))
        format.replace(QStringLiteral("d"), QStringLiteral("dd"));
    return format;
}

// ---------------------------------------------------------------------------------------------

QString TBaseData::OpenSettingsFile(const QString &programCode)
{
    const QString path = SettingsFilePath(programCode);
    LogFormat("BaseData.create(%s)", qUtf8Printable(path));
    return path;
}

TBaseData::TBaseData(const QString &programCode, QWidget *mainWindow)
    : tConfig(OpenSettingsFile(programCode)), fProgramCode(programCode), fMainWindow(mainWindow)
{
    if (!SetAsideNote().isEmpty()) {
        LogLine(SetAsideNote());
        InfoBox(SetAsideNote());
    }
    fSwitches = ParseStartupSwitches(ProgramCommandLine());
    fFolders = std::make_unique<tProgramFolders>(*this, QString::fromLatin1(ProgramSectionName), ProgramFilePath());
    fFolders->SharedSuiteFile();
    fFolders->CleanOldDownloads(false);
    fNoSplash = fSwitches.NoSplash;

    const QString programFile = ProgramFilePath();
    fProgramFileLower = programFile.toLower();
    fProgramBaseName = QFileInfo(programFile).fileName().toLower();
    if (const qsizetype dot = fProgramBaseName.indexOf(u'.'); dot >= 0)
        fProgramBaseName.truncate(dot);
    fSettingsFolder = QFileInfo(FileName()).absolutePath();
    InstallCrashReporter(fSettingsFolder, LogFilePath(), FileName());

    fProgramSection = QString::fromLatin1(ProgramSectionName);
    fFirstRun = !SectionExists(fProgramSection);
    if (fFirstRun && fMainWindow) {
        const QRect area = WorkAreaFor(fMainWindow);
        if (area.isValid()) {
            QRect frame = fMainWindow->frameGeometry();
            frame.moveCenter(area.center());
            fMainWindow->move(frame.topLeft());
        }
    }

    InitHints();
    fShortDateFormat = ShortDateFormat();
    InitHelp();

    LogLine(QStringLiteral("basedata.create tqvh.create"));
    fHistory = std::make_unique<tQvh>();
    fQvhLimit64 = ReadBool(fProgramSection, QStringLiteral("qvhlimit64"), true);
    fFolders->FindHistoryFolder();
    fLastHistory = ReadText(fProgramSection, QStringLiteral("lastHistory"), QString());
    if (fSwitches.HistorySwitch && QFileInfo(fSwitches.HistoryFile).isFile()) {
        fHandedOverHistory = QFileInfo(fSwitches.HistoryFile).absoluteFilePath();
        fLastHistory = BaseNameLower(fHandedOverHistory);
        fHistory->SetFileName(fHandedOverHistory);
        SaveHistoryRange(fHandedOverHistory, fSwitches.RangeStart, fSwitches.BonusExcluded, fSwitches.RangeEnd);
    }

    OpenSection(fProgramSection);
    LogLine(QStringLiteral("BaseData: create versions file"));
    // The versions file object is created here.

    RestoreMainWindow();

    const QString version = ProgramVersionText();
    if (ReadText(fProgramSection, QStringLiteral("lastversion"), QStringLiteral("0.0.0.0")) != version) {
        fJustUpdated = true;
        WriteText(fProgramSection, QStringLiteral("lastversion"), QStringLiteral("0.0.0.0"), version);
    }
    fFolders->CleanOldDownloads(true);

    LogLine(QStringLiteral("config.create.done"));
    SetApplicationHints(ShowHints());
}

TBaseData::~TBaseData()
{
    LogLine(QStringLiteral("Tbasedata.destroy.SaveMainWindow"));
    try {
        SaveMainWindow();
        if (Modified() && !Flush()) {
            // The old file is still there; the player learns why the changes are not.
            LogFormat("Settings not saved: %s", qUtf8Printable(LastSaveError()));
            if (!LoadFailed())
                InfoBox(QCoreApplication::translate("TBaseData", "Your settings could not be saved to %1:\n%2")
                            .arg(FileName(), LastSaveError()));
        }
    } catch (const EConfig &) {
        // Only reachable without a program section, which the constructor always opens.
    }
    LogLine(QStringLiteral("tBaseData.destroy.FreeAndNil(fqvh)"));
    fHistory.reset();
    LogFormat("tBaseData.Destroy.FreeAndNil(fAbbrev%s)", "=Nil");
    LogLine(QStringLiteral("basedata.destroy.FreeAndNil(fQvvers)"));
    // The versions file object is freed here.
    LogLine(QStringLiteral("basedata.destroy.help.close"));
    if (fHelp) {
        fHelp->CloseAll();
        fHelp.reset();
    }
    if (fHintFilter && qApp)
        qApp->removeEventFilter(fHintFilter.get());
}

void TBaseData::InitHints()
{
    LogLine(QStringLiteral("BaseData.InitHints"));
    fHintFontName = ReadText(fProgramSection, QStringLiteral("hwfontname"), QString());
    if (fHintFontName.isEmpty()) {
        // The hint window's look is written out once so that users can find and edit it.
        fHintFontName = kDefaultHintFontName;
        WriteText(fProgramSection, QStringLiteral("hwfontname"), QString(), kDefaultHintFontName);
        WriteInteger(fProgramSection, QStringLiteral("hwfontsize"), 0, kDefaultHintFontSize);
        WriteText(fProgramSection, QStringLiteral("hwfontcolor"), QString(), kDefaultHintFontColor);
        WriteText(fProgramSection, QStringLiteral("hwhintcolor"), QString(), kDefaultHintColor);
    }
    fHintFontSize = ReadInteger(fProgramSection, QStringLiteral("hwfontsize"), kDefaultHintFontSize);
    fHintFontColor = ReadText(fProgramSection, QStringLiteral("hwfontcolor"), kDefaultHintFontColor);
    fHintColor = ReadText(fProgramSection, QStringLiteral("hwhintcolor"), kDefaultHintColor);

    if (qApp) {
        QToolTip::setFont(QFont(fHintFontName, fHintFontSize));
        if (!dynamic_cast<tHintStyle *>(QApplication::style()))
            QApplication::setStyle(new tHintStyle(QApplication::style()->name()));
        const QColor background = QColor::fromString(fHintColor);
        if (background.isValid()) {
            QPalette palette = QToolTip::palette();
            palette.setColor(QPalette::ToolTipBase, background);
            // A hint colour without a text colour keeps its text readable whatever the palette.
            const QColor text = QColor::fromString(fHintFontColor);
            palette.setColor(QPalette::ToolTipText,
                             text.isValid() ? text : ReadableOn(background, palette.color(QPalette::ToolTipText)));
            QToolTip::setPalette(palette);
        }
    }
    // The custom hint window takes over the hints here once it exists.
    const int32_t duration = ReadInteger(fProgramSection, QStringLiteral("hintduration"), kDefaultHintDuration);
    if (duration != kDefaultHintDuration && duration > 0)
        fHintHidePause = duration;
}

void TBaseData::SetApplicationHints(bool on)
{
    if (!qApp)
        return;
    if (!fHintFilter) {
        fHintFilter = std::make_unique<tHintFilter>(on, fHintHidePause);
        qApp->installEventFilter(fHintFilter.get());
    }
    static_cast<tHintFilter *>(fHintFilter.get())->SetOn(on);
}

void TBaseData::SetHelpHookFactory(tHelpHookFactory factory)
{
    gHelpHookFactory = factory;
}

void TBaseData::InitHelp()
{
    // The pages lie beside the program ("help"), installed beside the bundled data, or, for a
    // program run from its build tree, in the sources.
    const QString programFolder = QFileInfo(ProgramFilePath()).absolutePath();
    for (const QString &candidate :
         {programFolder + QStringLiteral("/help"), programFolder + QStringLiteral("/../share/tessaro/help")})
        if (fHelpPath.isEmpty() && QFileInfo(candidate + QStringLiteral("/index.html")).isFile())
            fHelpPath = QDir::cleanPath(candidate);
    if (fHelpPath.isEmpty() && IsInBuildTree(ProgramFilePath()))
        fHelpPath = QStringLiteral(TESSARO_SOURCE_HELP_DIR);
    if (!fHelpPath.isEmpty() && QFileInfo(fHelpPath).isDir() && gHelpHookFactory) {
        LogFormat("BaseData.InitHelp (%s)", qUtf8Printable(fHelpPath));
        fHelp = gHelpHookFactory(fHelpPath);
    }
    if (!fHelp)
        LogLine(QStringLiteral("InitHelp: no help file found"));
}

bool TBaseData::ShowHelp(int context)
{
    if (!fHelp)
        return false;
    fHelp->Show(context);
    return true;
}

void TBaseData::RestoreMainWindow()
{
    QWidget *window = fMainWindow;
    if (!IsResizable(window))
        return;
    const QString text = ReadText(fProgramSection, QStringLiteral("MainForm"), QString());
    if (!ValueExists(fProgramSection, QStringLiteral("MainForm")))
        return;
    tWindowPlacement placement = WindowPlacementFromText(text);
    const QRect area = WorkAreaFor(window);
    if (area.isValid())
        placement = FitWindowToWorkArea(placement, area, window->minimumSize());
    window->move(placement.left, placement.top);
    window->resize(placement.width, placement.height);
    if (placement.maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void TBaseData::SaveMainWindow()
{
    if (IsResizable(fMainWindow))
        WriteWindow(*this, fProgramSection, QStringLiteral("MainForm"), fMainWindow);
}

// --- shared keys -----------------------------------------------------------------------------

bool TBaseData::CheckVersion() const
{
    return ReadBool(fProgramSection, QStringLiteral("CheckVersion"), true);
}

void TBaseData::SetCheckVersion(bool value)
{
    WriteBool(fProgramSection, QStringLiteral("CheckVersion"), true, value);
}

bool TBaseData::CheckNews() const
{
    return ReadBool(fProgramSection, QStringLiteral("CheckNews"), true);
}

void TBaseData::SetCheckNews(bool value)
{
    WriteBool(fProgramSection, QStringLiteral("CheckNews"), true, value);
}

bool TBaseData::ShowSplash() const
{
    return !fNoSplash && ReadBool(fProgramSection, QStringLiteral("ShowSplash"), true);
}

void TBaseData::SetShowSplash(bool value)
{
    WriteBool(fProgramSection, QStringLiteral("ShowSplash"), true, value);
}

bool TBaseData::ShowHints() const
{
    return ReadBool(fProgramSection, QStringLiteral("showhints"), true);
}

QString TBaseData::LastState() const
{
    return ReadText(fProgramSection, QStringLiteral("laststate"), QString());
}

void TBaseData::SetLastState(const QString &value)
{
    WriteText(fProgramSection, QStringLiteral("laststate"), QString(), value);
}

int32_t TBaseData::LastNotice() const
{
    return ReadInteger(fProgramSection, QStringLiteral("LastNotice"), 0);
}

void TBaseData::SetLastNotice(int32_t dayNumber)
{
    WriteInteger(fProgramSection, QStringLiteral("LastNotice"), 0, dayNumber);
}

std::optional<int> TBaseData::OpenHistoryHighNumber() const
{
    if (fHistory && fHistory->IsOpen())
        return fHistory->HighNumber();
    return std::nullopt;
}

void TBaseData::LoadScoreboard(bool clear)
{
    fFolders->LoadScoreboard(*fHistory, clear);
}

void TBaseData::SaveHistoryRange(const QString &path, int first, bool excluded, int last)
{
    // The game's facts come from the file itself.
    tQvh probe;
    const bool current = fHistory && fHistory->IsOpen() && fHistory->FileName() == path;
    const tQvh &game = current ? *fHistory : probe;
    if (!current)
        ShowHistoryOpenFailure(probe.Open(path));
    const bool hasBonus = game.BonusCount() > 0;
    QString text;
    if (first * last != 0 || (excluded && hasBonus))
        text = QStringLiteral("%1,%2,%3").arg(first).arg(last).arg(excluded ? 1 : 0);
    if (game.IsOpen()) {
        int defaultStart = 0, defaultEnd = 0;
        game.DefaultRange(defaultStart, defaultEnd);
        if (first == defaultStart && last == defaultEnd && (!hasBonus || game.IsPowerGame() || !excluded))
            text.clear();
    }
    WriteText(BaseNameLower(path), QStringLiteral("qvhrange"), QString(), text);
}
