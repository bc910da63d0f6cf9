#include "base/runlog.h"

#include "base/davutils_numbers.h"
#include "base/davutils_process.h"
#include "base/settingspath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex gLogMutex;
bool gLogOn = false;
QString gLogPath;
int gLogFd = -1; // the log as opened for this path; −1 before the first line or after a failure

void CloseLogFile()
{
    if (gLogFd >= 0)
        ::close(gLogFd);
    gLogFd = -1;
}

// The open log, opened (and created) when it is not, or again when it was deleted meanwhile.
int LogFile()
{
    struct stat status;
    if (gLogFd >= 0 && (::fstat(gLogFd, &status) != 0 || status.st_nlink == 0))
        CloseLogFile();
    if (gLogFd < 0) {
        const QByteArray nativePath = QFile::encodeName(gLogPath);
        gLogFd = ::open(nativePath.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    }
    return gLogFd;
}

bool AppendLine(const QByteArray &line)
{
    const int fd = LogFile();
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    if (done == line.size())
        return true;
    // The next line tries a fresh open.
    CloseLogFile();
    return false;
}

QString WriteLogLine(const QString &message)
{
    std::lock_guard lock(gLogMutex);
    if (!gLogOn)
        return QString();
    const QString line = FormatLogLine(QDateTime::currentDateTime(), message, MemoryInUse());
    return AppendLine(line.toUtf8()) ? message : QString();
}

} // namespace

QString FormatLogLine(const QDateTime &time, const QString &message, uint64_t memoryInUse)
{
    QString line = time.toString(QStringLiteral("yyMMdd hh:mm:ss."));
    line += QString::number(time.time().msec());
    line += u' ';
    line += message;
    line += QStringLiteral("[Mem: ");
    line += QLocale().toString(qulonglong(memoryInUse));
    line += QStringLiteral("]\r\n");
    return line;
}

void StartLog(const QString &settingsFilePath, bool enable)
{
    {
        std::lock_guard lock(gLogMutex);
        CloseLogFile();
        gLogOn = enable || ProgramCommandLine().toLower().contains(QStringLiteral("/log"));
        if (!gLogOn)
            return;
        gLogPath = ChangeFileExtension(settingsFilePath, QStringLiteral(".log"));
        const QString folder = QFileInfo(gLogPath).absolutePath();
        if (!QFileInfo::exists(folder))
            QDir().mkpath(folder);
        QFile::remove(gLogPath);
    }
    LogFormat("== Logging Initialized. Build %s", qUtf8Printable(ProgramVersionText()));
}

void StopLog()
{
    std::lock_guard lock(gLogMutex);
    gLogOn = false;
    CloseLogFile();
}

bool LoggingOn()
{
    std::lock_guard lock(gLogMutex);
    return gLogOn;
}

QString LogFilePath()
{
    std::lock_guard lock(gLogMutex);
    return gLogPath;
}

QString LogFormat(const char *format, ...)
{
    if (!LoggingOn())
        return QString();
    va_list args;
    va_start(args, format);
    const QString message = QString::vasprintf(format, args);
    va_end(args);
    return WriteLogLine(message);
}

QString LogLine(const QString &text)
{
    return WriteLogLine(text);
}
