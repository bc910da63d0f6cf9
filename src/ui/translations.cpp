#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {

// Kept for the life of the program: QCoreApplication holds only pointers to them.
std::unique_ptr<QTranslator> gProgram;
std::unique_ptr<QTranslator> gQt;

} // namespace

QString TranslationsFolder()
{
    return QStringLiteral(":/i18n");
}

bool InstallTranslations(QCoreApplication &app, const QLocale &locale)
{
    QLocale::setDefault(locale);
    for (auto *old : {&gProgram, &gQt}) {
        if (*old) {
            app.removeTranslator(old->get());
            old->reset();
        }
    }
    auto program = std::make_unique<QTranslator>();
    const bool found = program->load(locale, QStringLiteral("tessaro"), QStringLiteral("_"), TranslationsFolder());
    if (found) {
        app.installTranslator(program.get());
        gProgram = std::move(program);
        // Qt's standard buttons (OK, Cancel, Yes, No …) and dialogs, when the system carries them.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            app.installTranslator(qt.get());
            gQt = std::move(qt);
        }
    }
    return found;
}
