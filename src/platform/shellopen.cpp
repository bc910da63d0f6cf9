#include "platform/shellopen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {

ShellOpenHandler &CurrentHandler()
{
    static ShellOpenHandler handler;
    return handler;
}

// A web or mail address stays an address; anything else is a local path.
QUrl TargetUrl(const QString &target)
{
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1 && !QFileInfo::exists(target))
        return url;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

bool OpenWithDesktop(const QString &target, ShellVerb verb)
{
    if (target.isEmpty())
        return false;
    if (verb == ShellVerb::Explore) {
        const QFileInfo info(target);
        const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
        if (!QFileInfo(folder).isDir())
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }
    return QDesktopServices::openUrl(TargetUrl(target));
}

} // namespace

bool ShellOpen(const QString &target, ShellVerb verb)
{
    const ShellOpenHandler &handler = CurrentHandler();
    return handler ? handler(target, verb) : OpenWithDesktop(target, verb);
}

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler)
{
    ShellOpenHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

} // namespace platform
