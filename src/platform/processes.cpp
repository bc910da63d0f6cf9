// Processes are found through /proc: one numeric folder per process, with an "exe" link to the
// program file (readable for our own processes) and "cmdline" (readable for everyone's).

#include "platform/processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

QString FileNameOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

QString NormalisedName(const QString &name)
{
    QString result = FileNameOf(name.trimmed()).toLower();
    if (result.endsWith(QLatin1String(".exe")))
        result.chop(4);
    return result;
}

QString ExecutableName(const QString &processFolder)
{
    QString target = QFile::symLinkTarget(processFolder + QLatin1String("/exe"));
    // A program replaced on disk while running reads "path (deleted)".
    if (target.endsWith(QLatin1String(" (deleted)")))
        target.chop(10);
    return FileNameOf(target);
}

QString CommandName(const QString &processFolder)
{
    QFile file(processFolder + QLatin1String("/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only the first word matters; a long command line is cut short.
    const QByteArray head = file.read(4096);
    const qsizetype end = head.indexOf('\0');
    return FileNameOf(QString::fromLocal8Bit(end < 0 ? head : head.left(end)));
}

} // namespace

QList<RunningProcess> ListRunningProcesses(const QString &procRoot)
{
    QList<RunningProcess> result;
    const QDir root(procRoot);
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        const QString folder = root.filePath(entry);
        RunningProcess process;
        process.pid = pid;
        process.executableName = ExecutableName(folder);
        process.commandName = CommandName(folder);
        if (process.executableName.isEmpty() && process.commandName.isEmpty())
            continue; // kernel threads and processes that have just ended
        result.append(process);
    }
    return result;
}

bool AnyProcessNamed(const QStringList &names, const QString &procRoot)
{
    QStringList wanted;
    for (const QString &name : names) {
        const QString normalised = NormalisedName(name);
        if (!normalised.isEmpty())
            wanted.append(normalised);
    }
    if (wanted.isEmpty())
        return false;
    const QList<RunningProcess> processes = ListRunningProcesses(procRoot);
    for (const RunningProcess &process : processes) {
        if (wanted.contains(NormalisedName(process.executableName))
            || wanted.contains(NormalisedName(process.commandName)))
            return true;
    }
    return false;
}

} // namespace platform
