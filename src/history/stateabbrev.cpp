#include "history/stateabbrev.h"

#include "base/safefile.h"
#include "version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString WithSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The running program sits in the suite's shared layout: it is the suite's menu program, or it
// lies below an "mt" folder whose parent holds the menu program.
bool InSuiteLayout(const QString &programPath)
{
    const QString lower = programPath.toLower();
    if (QFileInfo(lower).fileName() == QLatin1String("vadaro"))
        return true;
    const qsizetype mt = lower.indexOf(QLatin1String("/mt/"));
    return mt >= 0 && QFileInfo::exists(programPath.left(mt + 1) + QStringLiteral("vadaro"));
}

} // namespace

namespace {

// The running program's folder; without an application object, read from /proc.
QString ProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// A program run from the build tree it was built in reads the source tree's data; an installed
// or copied one never does, so what it finds does not depend on a checkout lying about.
bool InOwnBuildTree(const QString &folder)
{
    const QString tree = QFileInfo(QStringLiteral(TESSARO_BUILD_TREE_DIR)).canonicalFilePath();
    const QString here = QFileInfo(folder).canonicalFilePath();
    return !tree.isEmpty() && !here.isEmpty() && (here == tree || here.startsWith(tree + QLatin1Char('/')));
}

} // namespace

QString BundledDataFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("TESSARO_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return WithSlash(fromEnvironment);
    const QString programFolder = ProgramFolder();
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/tessaro"));
    if (!programFolder.isEmpty()) {
        for (const QString &candidate : {programFolder + QStringLiteral("/data"), programFolder + QStringLiteral("/../data"),
                                         installed})
            if (QFileInfo::exists(candidate + QStringLiteral("/games.ini")))
                return WithSlash(QDir::cleanPath(candidate));
        if (InOwnBuildTree(programFolder))
            return WithSlash(QStringLiteral(TESSARO_SOURCE_DATA_DIR));
    }
    return WithSlash(installed);
}

bool InstallDefaultAbbrev(const QString &path)
{
    if (QFileInfo::exists(path))
        return true;
    QByteArray text;
    if (!ReadRegularFile(BundledDataFolder() + QStringLiteral("abbrev.dat"), kMaxAbbrevFileSize, text))
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return WriteWholeFile(path, text);
}

QString tStateAbbrev::AbbrevFolder(const QString &programPath)
{
    if (InSuiteLayout(programPath)) {
        const QFileInfo program(programPath);
        if (program.fileName().compare(QLatin1String("dereriv"), Qt::CaseInsensitive) == 0)
            return WithSlash(program.absolutePath());
        return WithSlash(QFileInfo(program.absolutePath()).absolutePath());
    }
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
           + QStringLiteral("quorvex/");
}

tStateAbbrev::tStateAbbrev(const QString &extra, const QString &programPath)
{
    Q_UNUSED(extra);
    const QString program = !programPath.isEmpty() ? programPath
                            : QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                           : QString();
    const QString folder = AbbrevFolder(program);
    fAbbrevPath = folder + QStringLiteral("abbrev.dat");
    fCommonIniPath = folder + QStringLiteral("qvCommon.ini");
    InstallDefaultAbbrev(fAbbrevPath);
    LoadFile();
}

tStateAbbrev::~tStateAbbrev() = default;

void tStateAbbrev::LoadFile()
{
    // A table is a few kilobytes; anything far larger is not one and is left unread.
    QByteArray text;
    if (ReadRegularFile(fAbbrevPath, kMaxAbbrevFileSize, text))
        LoadText(text);
}

void tStateAbbrev::LoadText(const QByteArray &text)
{
    fValues.clear();
    for (const QByteArray &raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.startsWith(QLatin1Char(';')))
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        if (!key.isEmpty() && !fValues.contains(key))
            fValues.insert(key, line.mid(eq + 1));
    }
}

bool tStateAbbrev::HasKey(const QString &key) const
{
    return fValues.contains(key.trimmed().toLower());
}

QString tStateAbbrev::Value(const QString &key) const
{
    return fValues.value(key.trimmed().toLower());
}

void tStateAbbrev::RemoveKey(const QString &key)
{
    fValues.remove(key.trimmed().toLower());
}

QString tStateAbbrev::NameOfAbbreviation(const QString &code) const
{
    const QString value = Value(code);
    const qsizetype semicolon = value.indexOf(QLatin1Char(';'));
    return semicolon < 0 ? value : value.left(semicolon);
}

QString tStateAbbrev::OtherAbbreviations(const QString &code) const
{
    const QString value = Value(code);
    const qsizetype semicolon = value.indexOf(QLatin1Char(';'));
    return semicolon < 0 ? QString() : value.mid(semicolon + 1);
}
