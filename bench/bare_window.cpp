// The floor the program's start-up is measured against: a Qt application that shows an empty main
// window of the program's size and quits as the program does with --quit-after-start. Timed as a
// whole process beside dodoruvo by scripts/bench-startup.sh.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(775, 640);
    window.show();
    QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
