#pragma once
// The running processes of this machine, read from /proc.

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

struct RunningProcess {
    qint64 pid = 0;
    QString executableName; // file name of /proc/<pid>/exe; empty when not readable
    QString commandName;    // file name of the first command-line word; empty for kernel threads
};

// Every process listed under procRoot (the real /proc unless a test points elsewhere).
QList<RunningProcess> ListRunningProcesses(const QString &procRoot = QStringLiteral("/proc"));

// True when a process's executable or command file name equals one of names, ignoring case and
// any folder in the name. A trailing ".exe" on a name is ignored, since programs here have none.
bool AnyProcessNamed(const QStringList &names, const QString &procRoot = QStringLiteral("/proc"));

} // namespace platform
