#include "history/favorites.h"

#include "base/config.h"
#include "base/davutils_files.h"
#include "base/davutils_text.h"
#include "base/runlog.h"
#include "base/safefile.h"
#include "history/programfolders.h"
#include "history/qvhlist.h"
#include "history/stateabbrev.h"
#include "platform/localnotify.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

namespace {

const QString kNativeValueName = QStringLiteral("\\software\\Quorvex\\favorites");
const QString kCommonSection = QStringLiteral("qvcommon");
const QString kFavoritesKey = QStringLiteral("favorites");
constexpr qint64 kMaxUpdaterSettings = 4 * 1024 * 1024;

tFavoritesPause &PauseHook()
{
    static tFavoritesPause pause;
    return pause;
}

bool NeedsQuotes(const QString &item)
{
    if (item.isEmpty())
        return true;
    for (const QChar c : item)
        if (c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"'))
            return true;
    return false;
}

} // namespace

QString FavoriteLineText(const QString &baseName, const QString &caption, const QString &displayName,
                         const QString &stateCode)
{
    return QStringLiteral("%1 [%2]<%3>{%4}").arg(baseName, caption, displayName, stateCode);
}

tFavoriteParts FavoriteLineParts(const QString &line)
{
    tFavoriteParts parts;
    const qsizetype bracket = line.indexOf(QLatin1Char('['));
    parts.BaseName = (bracket < 0 ? line : line.left(bracket)).trimmed();
    parts.Caption = TextBetween(line, u"[]");
    parts.DisplayName = TextBetween(line, u"<>");
    parts.StateCode = TextBetween(line, u"{}");
    return parts;
}

QString FavoritesStoredText(const QStringList &lines)
{
    QStringList items;
    items.reserve(lines.size());
    for (const QString &line : lines) {
        if (NeedsQuotes(line)) {
            QString quoted = line;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            items << QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            items << line;
        }
    }
    QString text = items.join(QLatin1Char(','));
    text.replace(QLatin1Char('"'), QLatin1Char('|'));
    return text;
}

QStringList FavoritesFromStoredText(const QString &stored)
{
    QString text = stored;
    text.replace(QLatin1Char('|'), QLatin1Char('"'));
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto isBlank = [&text](qsizetype at) { return text.at(at).unicode() <= ' '; };
    while (i < n) {
        while (i < n && isBlank(i))
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            while (i < n && text.at(i) != QLatin1Char(',') && !isBlank(i))
                item += text.at(i++);
        }
        lines << item;
        while (i < n && isBlank(i))
            ++i;
        if (i < n && text.at(i) == QLatin1Char(','))
            ++i;
    }
    return lines;
}

bool FavoritesInSharedFile(const QString &commonIniPath)
{
    return IsSuiteMenuPath(commonIniPath);
}

QString FavoritesNativeStorePath()
{
    // Where QSettings keeps organisation "Quorvex", application "favorites"; named here because
    // its own path cache would outlive a change of the configuration folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Quorvex/favorites.conf");
}

QString ReadFavoritesFromNativeStore()
{
    const QString path = FavoritesNativeStorePath();
    if (!QFileInfo(path).isFile())
        return QString();
    const QSettings store(path, QSettings::IniFormat);
    return store.value(kNativeValueName).toString();
}

bool WriteFavoritesToNativeStore(const QString &stored, QString *error)
{
    QSettings store(FavoritesNativeStorePath(), QSettings::IniFormat);
    store.setValue(kNativeValueName, stored);
    store.sync();
    if (store.status() == QSettings::NoError)
        return true;
    if (error)
        *error = store.status() == QSettings::AccessError ? QStringLiteral("access denied") : QStringLiteral("format error");
    return false;
}

QString ReadFavoritesFromSharedFile(const QString &commonIniPath)
{
    if (!QFileInfo(commonIniPath).isFile())
        return QString();
    const tConfig shared(commonIniPath);
    return shared.ReadText(kCommonSection, kFavoritesKey, QString());
}

tFavoritesPause SetFavoritesPause(tFavoritesPause pause)
{
    tFavoritesPause previous = std::move(PauseHook());
    PauseHook() = std::move(pause);
    return previous;
}

void FavoritesPause(int milliseconds)
{
    if (PauseHook())
        PauseHook()(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool AnnounceFavoritesChanged()
{
    // The first parameter of the message was the sender's window; its process id serves here.
    return SendLocalNotification(QString::fromLatin1(kAbbrevChangedNotification),
                                 QByteArray::number(QCoreApplication::applicationPid()));
}

// ---------------------------------------------------------------------------------------------

tFavoriteList::tFavoriteList(tStateAbbrev &abbrev, const QString &folder)
    : fAbbrev(abbrev)
{
    SetFolder(folder);
}

void tFavoriteList::SetFolder(const QString &folder)
{
    fFolder = IncludeBackslash(folder);
}

QString tFavoriteList::FavoritePath(const QString &name)
{
    QString file = name;
    if (file.contains(QLatin1Char('/'))) {
        SetFolder(ParentFolder(file));
        file = QFileInfo(file).fileName();
    }
    const qsizetype dot = file.indexOf(QLatin1Char('.'));
    const QString base = (dot < 0 ? file : file.left(dot)).toLower();
    if (base.isEmpty())
        return QString();
    return FindFileNoCase(fFolder, base + QStringLiteral(".qvh"));
}

QString tFavoriteList::AddFavorite(const QString &fileName, const QString &displayName, const QString &shortCode,
                                   const QString &stateCode)
{
    if (fFolder.isEmpty() && fileName.contains(QLatin1Char('/')))
        SetFolder(ParentFolder(fileName));
    const QString base = BaseNameLower(fileName);
    const QString path = FavoritePath(base);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QStringLiteral("File %1 does not exist and therefore cannot be added.").arg(base);
    if (fAbbrev.FavoriteIndex(base) >= 0)
        return QStringLiteral("File %1 is already a Favorite.").arg(base);
    LogFormat("tFavorites.abbrev.favadd(%s,%s,%s,%s)", qUtf8Printable(base), qUtf8Printable(shortCode),
              qUtf8Printable(displayName), qUtf8Printable(stateCode));
    fAbbrev.AddFavoriteLine(base, shortCode, stateCode, displayName);
    return QString();
}

bool tFavoriteList::DropMissing()
{
    bool dropped = false;
    for (int i = fAbbrev.FavoriteCount() - 1; i >= 0; --i) {
        const QString path = FavoritePath(fAbbrev.FavoriteBaseName(i));
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            fAbbrev.DeleteFavorite(i);
            dropped = true;
        }
    }
    return dropped;
}

QString tFavoriteList::ChoiceFor(int i)
{
    if (i < 0 || i >= fAbbrev.FavoriteCount())
        return QString();
    return FavoritePath(fAbbrev.FavoriteBaseName(i)) + QLatin1Char(';') + fAbbrev.FavoriteStateCode(i);
}

// ---------------------------------------------------------------------------------------------

QString UpdaterSettingsPath(const QString &historyFolder)
{
    return IncludeBackslash(historyFolder) + QStringLiteral("dereriv.ini");
}

QString ReadUpdaterSettingsText(const QString &historyFolder)
{
    if (historyFolder.isEmpty())
        return QString();
    QByteArray bytes;
    if (!ReadRegularFile(UpdaterSettingsPath(historyFolder), kMaxUpdaterSettings, bytes))
        return QString();
    return QString::fromUtf8(bytes).toLower();
}

namespace {

// The rest of the line after the first "\n" + key; empty when there is no such line.
QString LineValue(const QString &text, QLatin1StringView key)
{
    const QString marker = QLatin1Char('\n') + key;
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return QString();
    const qsizetype start = at + marker.size();
    qsizetype end = start;
    while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
        ++end;
    return text.mid(start, end - start);
}

} // namespace

bool UpdaterListsFavorites(const QString &text)
{
    return text.contains(QLatin1String("\nfavorites="));
}

QStringList UpdaterFavoriteNames(const QString &text)
{
    QStringList names;
    for (const QString &part : LineValue(text, QLatin1StringView("favorites=")).split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool UpdaterOnlyFavorites(const QString &text)
{
    return text.contains(QLatin1String("\nonlyfavorites=1"));
}

bool SyncFavoritesFromUpdater(tFavoriteList &favorites, const TQvhList2 &catalogue, const QString &updaterText)
{
    tStateAbbrev &abbrev = favorites.Abbrev();
    if (!UpdaterListsFavorites(updaterText)) {
        const bool had = abbrev.FavoriteCount() > 0;
        abbrev.ClearFavorites();
        return had;
    }
    bool changed = false;
    for (const QString &name : UpdaterFavoriteNames(updaterText)) {
        const int entry = catalogue.FindPrimary(name);
        if (entry < 0)
            continue;
        const QString base = catalogue.BaseName(entry);
        if (favorites.AddFavorite(base, catalogue.DisplayName(entry), catalogue.ShortCode(base),
                                  catalogue.FileAbbreviation(entry))
                .isEmpty())
            changed = true;
    }
    return changed;
}

bool SyncFavoritesToUpdater(const QString &historyFolder, const tStateAbbrev &abbrev)
{
    if (historyFolder.isEmpty())
        return false;
    const QString path = UpdaterSettingsPath(historyFolder);
    tConfig settings(path);
    if (settings.LoadFailed()) {
        LogFormat("SyncWithUpdater - ini failed (%s)", qUtf8Printable(path));
        return false;
    }
    const QString section = QString::fromLatin1(kUpdaterSection);
    const QString was = settings.ReadText(section, kFavoritesKey, QString());
    LogFormat("SyncWithUpdater.ini.wasfavorites=%s", qUtf8Printable(was));
    const QString now = abbrev.FavoriteNameList();
    if (was.compare(now, Qt::CaseInsensitive) == 0)
        return true;
    settings.WriteText(section, kFavoritesKey, QString(), now);
    LogFormat("SyncWithUpdater.ini.newfavorites=%s", qUtf8Printable(now));
    if (!settings.Flush()) {
        settings.SetModified(false);
        LogFormat("SyncWithUpdater - ini failed (%s)", qUtf8Printable(path));
        return false;
    }
    return true;
}

bool SetUpdaterHistoryFolder(const QString &updaterIniPath, const QString &folder)
{
    tConfig settings(updaterIniPath);
    if (settings.LoadFailed())
        return false;
    settings.WriteText(QString::fromLatin1(kUpdaterSection), QStringLiteral("qvhpath"), QString(), folder);
    if (settings.Flush())
        return true;
    settings.SetModified(false);
    return false;
}
