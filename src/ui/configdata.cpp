#include "ui/configdata.h"

#include "base/runlog.h"
#include "base/settingspath.h"
#include "ui/davutils_ui.h"
#include "ui/resultboxes.h"
#include "core/savedwheels.h"
#include "history/packedfile.h"
#include "history/qvh.h"

#include <QFileInfo>

#include <QStandardPaths>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <QCoreApplication>

namespace {

const QString kLastBetsize = QStringLiteral("LastBetsize");
const QString kLowRange = QStringLiteral("LowRange");
const QString kHighRanges = QStringLiteral("HighRanges");
const QString kLastQvhList = QStringLiteral("LastQvhList");
const QString kMaxWheel = QStringLiteral("MaxWheel");
const QString kExportDir = QStringLiteral("ExportDir");
const QString kExportRules = QStringLiteral("ExportRules");
const QString kRandomBalance = QStringLiteral("randombalance");
const QString kPrinterSection = QStringLiteral("Printer");

// "config.destroy." + step.
void LogDestroyStep(const char *step)
{
    LogFormat("config.destroy.%s", step);
}

int32_t LenientEntry(QStringView entry)
{
    entry = entry.trimmed();
    bool negative = false;
    if (!entry.isEmpty() && (entry[0] == u'-' || entry[0] == u'+')) {
        negative = entry[0] == u'-';
        entry = entry.mid(1);
    }
    int64_t value = 0;
    for (QChar c : entry) {
        if (c < u'0' || c > u'9')
            break;
        value = std::min<int64_t>(value * 10 + (c.unicode() - '0'), std::numeric_limits<int32_t>::max());
    }
    return int32_t(negative ? -value : value);
}

QString DefaultExportDir()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

std::array<int32_t, 8> ParseHighRanges(const QString &text)
{
    std::array<int32_t, 8> ranges{};
    const QStringView all(text);
    qsizetype pos = 0;
    for (int32_t &range : ranges) {
        if (pos > all.size())
            break;
        qsizetype comma = all.indexOf(u',', pos);
        if (comma < 0)
            comma = all.size();
        range = LenientEntry(all.mid(pos, comma - pos));
        pos = comma + 1;
    }
    return ranges;
}

QString HighRangesText(const std::array<int32_t, 8> &ranges)
{
    QStringList parts;
    for (int32_t range : ranges)
        parts << QString::number(range);
    return parts.join(u',');
}

std::array<QString, 8> ParseLastQvhList(const QString &text)
{
    std::array<QString, 8> entries;
    const QStringList parts = text.split(u',');
    for (size_t i = 0; i < entries.size() && qsizetype(i) < parts.size(); ++i)
        entries[i] = parts[qsizetype(i)];
    return entries;
}

QString LastQvhListText(const std::array<QString, 8> &entries)
{
    // Eight empty entries are the default: nothing to keep in the file.
    if (std::all_of(entries.begin(), entries.end(), [](const QString &e) { return e.isEmpty(); }))
        return QString();
    QStringList parts(entries.begin(), entries.end());
    return parts.join(u',');
}

int32_t ValidPickSize(int32_t k)
{
    if (k > 10)
        return 10;
    if (k < 3)
        return 6;
    return k;
}

detail::tConfigdataLogBracket::tConfigdataLogBracket()
{
    LogFormat("config.create.start(test %d)", 2);
}

detail::tConfigdataLogBracket::~tConfigdataLogBracket()
{
    LogDestroyStep("done");
}

// ---------------------------------------------------------------------------------------------

tConfigdata::tConfigdata(QWidget *mainWindow) : TBaseData(QString::fromLatin1(ProgramCode), mainWindow)
{
    if (mainWindow)
        mainWindow->resize(775, mainWindow->height());

    // The shared layer left the program section current.
    fLowRange = ReadInteger(ProgramSection(), kLowRange, kDefaultLowRange);
    fHighRanges = ParseHighRanges(ReadText(ProgramSection(), kHighRanges, kDefaultHighRanges));
    SetLastBetsize(ReadInteger(ProgramSection(), kLastBetsize, kDefaultLastBetsize));

    LogFormat("CheckStartupFlags: %s", qUtf8Printable(ProgramCommandLine()));
    if (Switches().FolderSwitch) {
        const QString folder = Switches().Folder;
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            SetHistoryFolder(folder);
            fHandedOver = true;
        }
        LogFormat("CheckStartupFlags: FromOrboneFile = \"%s\"", qUtf8Printable(folder));
    }

    fMaxWheel = ReadInteger(ProgramSection(), kMaxWheel, kDefaultMaxWheel);
    fLastQvhList = ParseLastQvhList(ReadText(ProgramSection(), kLastQvhList, QString()));

    LogLine(QStringLiteral("Initializing printer settings."));
    OpenSection(kPrinterSection);
    fPrnTitleFont = ReadText(QStringLiteral("PrnTitleFont"), QString());
    fPrnHdgFont = ReadText(QStringLiteral("PrnHdgFont"), QString());

    LogLine(QStringLiteral("InitLastqvh.start"));
    OpenStartupHistory();

    fSavedWheelsPath = ChangeFileExtension(FileName(), QStringLiteral(".sw"));
    LogLine(QStringLiteral("config.create.done"));
}

tConfigdata::~tConfigdata()
{
    LogDestroyStep("start");
    LogDestroyStep("free logos");
    fLogo = QPixmap();
    fLogoBW = QPixmap();
    LogDestroyStep("savedwheels.free");
    fSavedWheels.reset();

    LogDestroyStep("saveini.start");
    SaveIni();
    LogDestroyStep("saveini.done");
    LogDestroyStep("qvhlist.free");
}

void tConfigdata::SaveIni()
{
    // Named explicitly rather than trusting whichever section a caller left current.
    const QString &section = ProgramSection();
    WriteInteger(section, kLowRange, kDefaultLowRange, fLowRange);
    WriteText(section, kHighRanges, kDefaultHighRanges, HighRangesText(fHighRanges));
    WriteInteger(section, kLastBetsize, kDefaultLastBetsize, fLastBetsize);
    // Written with 0 as its default, so the file always shows the limit in force.
    WriteInteger(section, kMaxWheel, 0, fMaxWheel);
    WriteText(section, kLastQvhList, QString(), LastQvhListText(fLastQvhList));
}

void tConfigdata::SetLastBetsize(int32_t k)
{
    fLastBetsize = ValidPickSize(k);
    WriteInteger(ProgramSection(), kLastBetsize, kDefaultLastBetsize, fLastBetsize);
}

int32_t tConfigdata::HighRange(int32_t k) const
{
    if (k < 3)
        throw std::out_of_range("HighRange: pick size below 3");
    return fHighRanges[size_t(std::min(k, 10) - 3)];
}

void tConfigdata::SetHighRange(int32_t k, int32_t value)
{
    if (k < 3)
        return;
    fHighRanges[size_t(std::min(k, 10) - 3)] = value;
}

int32_t tConfigdata::NumberRangeTop() const
{
    const std::optional<int> historyTop = OpenHistoryHighNumber();
    const int32_t top = historyTop ? *historyTop : HighRange(fLastBetsize);
    return std::clamp(top, fLastBetsize + 1, 99);
}

QString tConfigdata::LastQvh(int32_t k) const
{
    if (k < 3 || k > 10)
        return QString();
    return fLastQvhList[size_t(k - 3)];
}

void tConfigdata::SetLastQvh(int32_t k, const QString &entry)
{
    if (k < 3 || k > 10)
        return;
    // The list is stored comma-separated: a comma inside an entry would shift every later one.
    QString clean = entry;
    clean.replace(u',', u' ');
    fLastQvhList[size_t(k - 3)] = clean;
}

QString tConfigdata::ExportDir() const
{
    return ReadText(ProgramSection(), kExportDir, DefaultExportDir());
}

void tConfigdata::SetExportDir(const QString &folder)
{
    QString stored = folder;
    while (stored.size() > 1 && stored.endsWith(u'/'))
        stored.chop(1);
    WriteText(ProgramSection(), kExportDir, DefaultExportDir(), stored);
}

QString tConfigdata::ExportRules() const
{
    return ReadText(ProgramSection(), kExportRules, QString());
}

void tConfigdata::SetExportRules(const QString &rules)
{
    WriteText(ProgramSection(), kExportRules, QString(), rules);
}

int32_t tConfigdata::RandomBalance()
{
    if (!ValueExists(ProgramSection(), kRandomBalance)) {
        // Written out once so that the setting is visible in the file.
        WriteText(ProgramSection(), kRandomBalance, QString(), QString::number(kDefaultRandomBalance));
        return kDefaultRandomBalance;
    }
    return ReadInteger(ProgramSection(), kRandomBalance, kDefaultRandomBalance);
}

void tConfigdata::SetRandomBalance(int32_t value)
{
    WriteInteger(ProgramSection(), kRandomBalance, kDefaultRandomBalance, value);
}

uint16_t tConfigdata::UpdaterKeySeed() const
{
    const int32_t seed = ReadInteger(ProgramSection(), QStringLiteral("updaterkeyseed"), kDefaultUpdaterKeySeed);
    return seed >= 0 && seed <= 0xFFFF ? uint16_t(seed) : kDefaultUpdaterKeySeed;
}

tSavedWheels *tConfigdata::EnsureSavedWheels()
{
    if (!fSavedWheels) {
        fSavedWheels = std::make_unique<tSavedWheels>(fSavedWheelsPath);
        ShowStoreResult(*fSavedWheels, fSavedWheels->OpenResult());
    }
    return fSavedWheels.get();
}

tSavedWheels &tConfigdata::SavedWheels() const
{
    if (!fSavedWheels)
        throw std::logic_error("fSavedWheels not assigned!");
    return *fSavedWheels;
}

static void InitLogoResources()
{
    // The images live in the static library; its resources register only when asked to.
    Q_INIT_RESOURCE(logos);
}

const QPixmap &tConfigdata::Logo(bool colour)
{
    InitLogoResources();
    if (colour) {
        if (!fLogoLoaded) {
            fLogo.load(QStringLiteral(":/QV_Logo"));
            fLogoLoaded = true;
        }
        return fLogo;
    }
    if (!fLogoBWLoaded) {
        fLogoBW.load(QStringLiteral(":/QV_LogoBW"));
        fLogoBWLoaded = true;
    }
    return fLogoBW;
}

// ---------------------------------------------------------------------------------------------
// The current history

bool tConfigdata::HistoryLoaded() const
{
    return History().IsOpen() && History().DrawingCount() > 0;
}

bool tConfigdata::WheelsMainOnly() const
{
    return HistoryLoaded() && History().BonusCount() > 0 && History().IsPowerGame();
}

int32_t tConfigdata::WheelPickSize() const
{
    if (!History().IsOpen())
        return 0;
    return std::min(WheelsMainOnly() ? History().DrawSize() : History().PickSize(), 10);
}

bool ApplyStoredRange(tQvh &history, const QString &text)
{
    int bonus = history.IsPowerGame() ? 0 : history.BonusIncluded();
    QString rest = text;
    const int first = TakeInt(rest, u",");
    const int last = TakeInt(rest, u",");
    if (StrToIntLoose(QStringView(rest)) == 1)
        bonus = 0;
    int defaultStart = 0, defaultEnd = 0;
    history.DefaultRange(defaultStart, defaultEnd);
    const bool isDefault = first == defaultStart && last == defaultEnd && bonus == history.BonusIncluded();
    // A stored last-N range (first < 0) comes back as a last-N range, following new drawings.
    if (first != 0)
        history.SetRangeStart(first);
    if (last > 0 && first >= 0)
        history.SetRangeEnd(std::min(last, history.DrawingCount()));
    history.SetBonusIncluded(bonus);
    return isDefault;
}

bool tConfigdata::OpenHistory(const QString &path)
{
    const QString section = BaseNameLower(path);
    const QString key = QStringLiteral("qvhrange");
    const QString text = ReadText(section, key, QString());
    tQvh &history = History();
    if (const tResult<void> opened = history.Open(path, QvhLimit64()); !opened) {
        ShowHistoryOpenFailure(opened);
        return false;
    }
    if (!text.isEmpty()) {
        if (ApplyStoredRange(history, text))
            DeleteKey(section, key);
    } else {
        const int s = history.IsRelativeRange() ? -history.RangeLastN() : history.RangeStart();
        const int v = SharedInt(LastHistoryName(), QStringLiteral("rangestart"), s);
        if (v != s)
            history.SetRangeStart(v);
    }
    return history.IsOpen();
}

QString tConfigdata::OpenLastHistoryForPick()
{
    History().Close();
    const int32_t k = LastBetsize();
    const QString entry = LastQvh(k);
    if (k < 3 || k > 10 || entry.isEmpty())
        return QString();
    QString rest = entry;
    const QString name = SplitFirst(rest, u"|");
    const QString folder = HistoryFolder();
    if (name.isEmpty() || folder.isEmpty())
        return QString();
    const QString path = FindFileNoCase(folder, name + QStringLiteral(".qvh"));
    if (!QFileInfo(path).isFile() || !OpenHistory(path)) {
        History().Close();
        return QString();
    }
    SetHighRange(std::min(History().PickSize(), 10), History().HighNumber());
    SetLastState(rest);
    if (!HandedOver())
        LoadScoreboard(false);
    return path;
}

void tConfigdata::OpenHistoryFile(const QString &path)
{
    History().Close();
    if (path.isEmpty()) {
        SetLastQvh(LastBetsize(), QString());
        return;
    }
    const QString folder = path.contains(u'/') ? ParentFolder(path) : HistoryFolder();
    if (folder != Folders().StoredHistoryFolder())
        SetHistoryFolder(folder);
    QString base = QFileInfo(path).fileName();
    if (base.endsWith(QLatin1String(".qvh"), Qt::CaseInsensitive))
        base.chop(4);
    const QString file = FindFileNoCase(folder, base + QStringLiteral(".qvh"));
    if (!QFileInfo(file).isFile() || !OpenHistory(file))
        return;
    SetLastBetsize(WheelPickSize());
    SetLastQvh(LastBetsize(), BaseNameLower(file) + QLatin1Char('|') + LastState());
    SetHighRange(LastBetsize(), History().HighNumber());
}

void tConfigdata::OpenStartupHistory()
{
    if (!HandedOverHistory().isEmpty() && OpenHistory(HandedOverHistory())) {
        SetLastBetsize(WheelPickSize());
        return;
    }
    const QString remembered = OpenLastHistoryForPick();
    const QString folder = HistoryFolder();
    if (folder.isEmpty())
        return;
    const QString file = HandedOver() ? DefaultHistoryFile(folder) : remembered;
    if (file.isEmpty() || !QFileInfo(file).isFile() || !OpenHistory(file))
        return;
    SetLastBetsize(WheelPickSize());
    SetLastQvh(LastBetsize(), BaseNameLower(file));
    if (!HandedOver())
        LoadScoreboard(false);
    LogFormat("InitLastQvh=%s", qUtf8Printable(BaseNameLower(file)));
}

QString tConfigdata::HistoryBoxText() const
{
    return History().IsOpen() ? History().GameName() : QCoreApplication::translate("tConfigdata", "No Lotto Selected");
}

QString tConfigdata::HistoryHint() const
{
    const tQvh &h = History();
    if (!h.IsOpen())
        return QCoreApplication::translate("tConfigdata", "Click to pick a history file.");
    QString bonus;
    if (!h.IsPowerGame() && h.BonusCount() > 0) {
        bonus = h.BonusIncluded() > 0 ? QCoreApplication::translate("tConfigdata", " -- %1 bonus number%2 included")
                                            .arg(h.BonusIncluded())
                                            .arg(h.BonusIncluded() == 1 ? "" : "s")
                                      : QCoreApplication::translate("tConfigdata", " -- bonus numbers excluded");
    }
    return QCoreApplication::translate(
               "tConfigdata",
               "Click to pick a different history file. Right click to change the range of drawings used or "
               "to turn on or off bonus numbers.\n\nCurrently %1 drawings selected from %2 to %3%4.")
        .arg(h.RangeEnd() - h.RangeStart() + 1)
        .arg(h.RangeStart())
        .arg(h.RangeEnd())
        .arg(bonus);
}
