// Shared main for every test program. The locale is pinned so that number and date formats are
// the same on every machine. Tests below the windows run with a QCoreApplication (the output
// layer's with a QGuiApplication, for fonts and printers); window tests get a QApplication on
// the offscreen platform and the program's message boxes.
#include <QLocale>
#include <gtest/gtest.h>

#if defined(TESSARO_TEST_WINDOWS)
#include "ui/davutils_ui.h"
#include <QApplication>
#include <QMessageBox>
using TestApplication = QApplication;
#elif defined(TESSARO_TEST_PAINTING)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TestApplication app(argc, argv);
#if defined(TESSARO_TEST_WINDOWS)
    InstallMessageBoxes();
    // A box no test answers would wait for a click forever on the offscreen platform.
    SetMessageBoxRunner([](QMessageBox &box) {
        ADD_FAILURE() << "unexpected message box: " << box.text().toStdString();
        return int(QMessageBox::Ok);
    });
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
