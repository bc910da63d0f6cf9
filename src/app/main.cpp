// Entry point: one copy per user, the application object, the message boxes, the main window and
// the message loop.
#include "ui/davutils_ui.h"
#include "ui/configdata.h"
#include "ui/mainform.h"
#include "history/qvh.h"
#include "platform/singleinstance.h"
#include "ui/runwheel.h"
#include "ui/viewwheel.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    // A second copy ends at once, without a window or a message.
    tSingleInstance instance(QStringLiteral("KVR091112"));
    if (!instance.Acquire())
        return 0;

    int result = 0;
    {
        QApplication app(argc, argv);
        QApplication::setOrganizationName(QStringLiteral("Quorvex"));
        QApplication::setApplicationName(QStringLiteral("Tessaro"));
        QApplication::setApplicationDisplayName(ApplicationTitleText());
        // What any layer has to tell the player comes up as a message box from here on.
        InstallMessageBoxes();

        TKvrMainForm form;
        QObject::connect(&form, &TKvrMainForm::wheelRequested, &form, [&form](const tWheelDef &def) {
            tWheelCycleContext context;
            context.Config = form.Config();
            context.Parent = &form;
            context.History = [&form]() -> tQvh * { return form.Config() ? &form.Config()->History() : nullptr; };
            context.ShowHistory = [&form] { form.UpdateHistoryHint(); };
            context.View = [&form](tFilteredWheel &wheel) {
                tViewerContext viewer;
                viewer.settings = form.Config();
                viewer.history = form.Config() ? &form.Config()->History() : nullptr;
                // The settings object opens the store on the first save and holds it to the end.
                viewer.ensureStore = [&form]() -> tSavedWheels * {
                    return form.Config() ? form.Config()->EnsureSavedWheels() : nullptr;
                };
                return ViewWheel(wheel, viewer, &form);
            };
            RunWheel(def, context);
        });
        if (!form.CreationFailed())
            form.show();
        result = QApplication::exec();
    }
    instance.Release();
    return result;
}
