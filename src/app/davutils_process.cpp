// Process and memory helpers.

#include "app/davutils.h"

#include "platform/processes.h"

#include <QProcess>

#include <malloc.h>

uint64_t MemoryInUse()
{
    // Bytes in use from the main heap plus the blocks served directly by mmap.
    const struct mallinfo2 info = mallinfo2();
    return uint64_t(info.uordblks) + uint64_t(info.hblkhd);
}

bool ProcessRunning(const QString &exeName)
{
    return platform::AnyProcessNamed(QStringList{exeName});
}

bool AnyProcessRunning(const QStringList &exeNames)
{
    return platform::AnyProcessNamed(exeNames);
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
