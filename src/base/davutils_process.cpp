// Process and memory helpers.

#include "base/davutils_process.h"


#include <QFile>
#include <QProcess>
#include <QSysInfo>

#include <malloc.h>
#include <unistd.h>

uint64_t MemoryInUse()
{
    // Bytes in use from the main heap plus the blocks served directly by mmap.
    const struct mallinfo2 info = mallinfo2();
    return uint64_t(info.uordblks) + uint64_t(info.hblkhd);
}


int32_t RunAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    if (program.isEmpty())
        return -1;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // The child talks to our terminal, not to pipes nobody reads.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return -1;
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

uint64_t WorkingSetSize()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readLine(256).split(' ');
    if (fields.size() < 2)
        return 0;
    bool ok = false;
    const qulonglong pages = fields[1].trimmed().toULongLong(&ok);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return ok && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 0;
}

bool IsWow64()
{
    return sizeof(void *) == 4 && QSysInfo::currentCpuArchitecture().endsWith(QLatin1String("64"));
}
