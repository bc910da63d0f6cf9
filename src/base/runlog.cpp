#include "base/runlog.h"

#include "base/davutils.h"
#include "base/settingspath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex gLogMutex;
bool gLogOn = false;
QString gLogPath;

bool AppendLine(const QString &path, const QByteArray &line)
{
    const QByteArray nativePath = QFile::encodeName(path);
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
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
    ::close(fd);
    return done == line.size();
}

QString WriteLogLine(const QString &message)
{
    std::lock_guard lock(gLogMutex);
    if (!gLogOn)
        return QString();
    const QString line = FormatLogLine(QDateTime::currentDateTime(), message, MemoryInUse());
    return AppendLine(gLogPath, line.toUtf8()) ? message : QString();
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
