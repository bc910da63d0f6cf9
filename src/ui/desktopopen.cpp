#include "ui/desktopopen.h"

#include "base/runlog.h"
#include "ui/davutils_ui.h"

#include <QDir>
#include <QMessageBox>
#include <QUrl>
#include <QCoreApplication>

namespace {

bool IsWebAddress(const QString &target)
{
    const QString scheme = QUrl(target).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

} // namespace

QString NotOpenedText(const QString &target, platform::ShellVerb verb, const QString &program)
{
    const bool web = verb == platform::ShellVerb::Open && IsWebAddress(target);
    const QString who = !program.isEmpty() ? program
                        : web              ? QCoreApplication::translate("Desktopopen", "web browser")
                        : verb == platform::ShellVerb::Explore
                            ? QCoreApplication::translate("Desktopopen", "file manager")
                            : QStringLiteral("program");
    const QString shown = web ? target : QDir::toNativeSeparators(target);
    if (web)
        return QCoreApplication::translate("Desktopopen",
                                           "No %1 opened %2.\n\nCopy the address into a browser to visit it.")
            .arg(who, shown);
    if (verb == platform::ShellVerb::Explore)
        return QCoreApplication::translate("Desktopopen", "No %1 opened the folder of %2.").arg(who, shown);
    return QCoreApplication::translate(
               "Desktopopen",
               "No %1 opened %2.\n\nOpen the file from your file manager or with a program of your choice.")
        .arg(who, shown);
}

bool OpenOrTell(const QString &target, QWidget *parent, platform::ShellVerb verb, const QString &program)
{
    if (platform::ShellOpen(target, verb))
        return true;
    LogFormat("ShellOpen failed: %s", qUtf8Printable(target));
    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("Desktopopen", "Not Opened"),
                    NotOpenedText(target, verb, program), QMessageBox::Ok, parent);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RunMessageBox(box);
    return false;
}
