#pragma once
// The windows speak the language of the system locale when a catalogue for it is built in
// (translations/tessaro_<language>.ts, carried under :/i18n); otherwise they stay English.

#include <QLocale>
#include <QString>

class QCoreApplication;

// The resource folder the catalogues are built into.
QString TranslationsFolder();
// Makes `locale` the default one (dates and numbers) and installs the program's catalogue for
// it, with Qt's own one for standard buttons and dialogs when the system has it. Returns whether
// the program's catalogue was found; English needs none. Called again, it replaces what an
// earlier call installed.
bool InstallTranslations(QCoreApplication &app, const QLocale &locale = QLocale::system());
