// Entry point: one copy per user, the application object, the main window, the message loop.
#include "app/davutils.h"
#include "app/mainform.h"
#include "platform/singleinstance.h"
#include "wheel/runwheel.h"

#include <QApplication>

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
        QObject::connect(&form, &TKvrMainForm::wheelRequested, &form, [&form](const tWheelDef &def) {
            tWheelCycleContext context;
            context.Config = form.Config();
            context.Parent = &form;
            RunWheel(def, context);
        });
        if (!form.CreationFailed())
            form.show();
        result = QApplication::exec();
    }
    instance.Release();
    return result;
}
