// Entry point: one copy per user, the application object, the main window, the message loop.
#include "app/davutils.h"
#include "app/configdata.h"
#include "app/mainform.h"
#include "platform/singleinstance.h"
#include "core/savedwheels.h"
#include "wheel/runwheel.h"
#include "wheel/viewwheel.h"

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

        TKvrMainForm form;
        // The saved-wheels store opens the first time a wheel is saved and stays open.
        std::unique_ptr<tSavedWheels> store;
        QObject::connect(&form, &TKvrMainForm::wheelRequested, &form, [&form, &store](const tWheelDef &def) {
            tWheelCycleContext context;
            context.Config = form.Config();
            context.Parent = &form;
            context.View = [&form, &store](tFilteredWheel &wheel) {
                tViewerContext viewer;
                viewer.settings = form.Config();
                viewer.ensureStore = [&form, &store] {
                    if (!store && form.Config())
                        store = std::make_unique<tSavedWheels>(form.Config()->SavedWheelsPath());
                    return store.get();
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
