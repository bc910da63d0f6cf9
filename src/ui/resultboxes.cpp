#include "ui/resultboxes.h"

#include "base/davutils.h"
#include "base/runlog.h"
#include "ui/usermessages.h"
#include "core/savedwheels.h"
#include "online/updater.h"
#include "platform/shellopen.h"

#include <QCoreApplication>
#include <QStringList>

bool RunUpdaterAsking(const QString &exePath, const QStringList &arguments, const tUpdaterEnvironment &env)
{
    tResult<void> run = RunUpdater(exePath, arguments, env);
    if (!run && run.Error().Kind() == tErrorKind::CannotOpen) {
        tUserMessage box;
        box.Title = QCoreApplication::translate("Updater", "Drawfetch not Installed");
        box.Instruction = run.ErrorText()
                          + QCoreApplication::translate(
                              "Updater", "\n\nClick OK to go to the Quorvex web site to install this free program.");
        box.Icon = TaskIcon::Warning;
        box.Buttons = TaskButton::Ok | TaskButton::Cancel;
        if (ShowUserMessage(box) != TaskResult::Cancel)
            platform::ShellOpen(env.WebPage);
        return false;
    }
    // Still running after a period: the player decides whether to wait on.
    while (!run) {
        tUserMessage box;
        box.Title = QCoreApplication::translate("Updater", "Drawfetch Problem");
        box.Instruction = run.ErrorText()
                          + QCoreApplication::translate(
                              "Updater", "\n\nClick retry to wait up to another 15 minutes or cancel to stop\n"
                                         "this program. If Drawfetch or DFsetup has crashed, you may\n"
                                         "need to use the system's task manager to \"end task\".");
        box.Icon = TaskIcon::Warning;
        box.Buttons = TaskButton::Retry | TaskButton::Cancel;
        box.DefaultButton = TaskResult::Retry;
        if (ShowUserMessage(box) != TaskResult::Retry) {
            LogLine(QStringLiteral("Drawfetch apparently hung. Ending program."));
            if (env.Quit)
                env.Quit(255);
            else
                QCoreApplication::exit(255);
            return false;
        }
        run = WaitForUpdater(env);
    }
    return true;
}

void ShowUpgradeFailure(const tError &error)
{
    if (error.Kind() == tErrorKind::Busy) {
        InfoBox(error.Text(), QCoreApplication::translate("TqvVers", "UpgradeFailed"));
        return;
    }
    tUserMessage box;
    box.Title = QCoreApplication::translate("TqvVers", "Upgrade Failed");
    box.Instruction = error.Text();
    box.Icon = TaskIcon::Error;
    ShowUserMessage(box);
}

void ShowHistoryOpenFailure(const tResult<void> &opened)
{
    if (opened || opened.Error().Kind() != tErrorKind::CannotOpen)
        return;
    tUserMessage message;
    message.Title = QCoreApplication::translate("tQvh", "Error");
    message.Instruction = opened.ErrorText();
    message.Icon = TaskIcon::Warning;
    ShowUserMessage(message);
}

void ShowStoreResult(tSavedWheels &store, const tResult<void> &result)
{
    ShowErrors(store.TakeNotices());
    if (!result)
        ShowError(result.Error());
}

void ShowErrors(const std::vector<tError> &errors)
{
    for (const tError &error : errors)
        ShowError(error);
}

void ShowError(const tError &error)
{
    InfoBox(error.Text());
}
