// Opening the history chooser on a folder of 302 histories: cold (no catalogue file, every
// header is read and the catalogue sorted) and with the catalogue current (nothing is read but
// the catalogue and the folder listing). Opening is the window built, initialised and its tree
// filled, as far as showing it; closing (which writes a changed catalogue) is not counted.
#include "history/favorites.h"
#include "history/qvhlist.h"
#include "ui/qvhopenform.h"
#include "support/many_histories.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

struct tBenchFolder {
    QTemporaryDir dir;
    QString folder;
    tBenchFolder()
    {
        qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home/.config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home/.local/share"))));
        folder = dir.filePath(QStringLiteral("hist/"));
        WriteManyHistories(folder, 50);
        // An updater settings file with favourites, as a folder in use has.
        QFile ini(UpdaterSettingsPath(folder));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[qvhhttp]\r\nqvhpath=" + folder.toUtf8() + "\r\nfavorites=ny06,pb5,can65\r\n");
    }
};

tBenchFolder &Folder()
{
    static tBenchFolder folder;
    return folder;
}

tChooserRequest Request()
{
    tChooserRequest request;
    request.CurrentFile = Folder().folder + QStringLiteral("ny06.qvh");
    request.StateCode = QStringLiteral("ny");
    request.UpdaterPath = Folder().folder + QStringLiteral("dereriv");
    request.ProgramPath = Folder().dir.filePath(QStringLiteral("bin/dodoruvo"));
    request.ProgramName = QStringLiteral("dodoruvo");
    return request;
}

void OpenChooser(benchmark::State &state, bool catalogueCurrent)
{
    const QString catalogue = Folder().folder + QStringLiteral("qvhlist.hfl");
    { // one opening leaves the catalogue file and the favourites in place
        TQvhOpenForm form(Request());
        form.Initialise();
        form.BuildTree(Request().CurrentFile, Request().StateCode);
    }
    int entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!catalogueCurrent)
            QFile::remove(catalogue);
        state.ResumeTiming();
        auto form = std::make_unique<TQvhOpenForm>(Request());
        form->Initialise();
        form->BuildTree(Request().CurrentFile, Request().StateCode);
        entries = form->Catalogue()->Count();
        benchmark::DoNotOptimize(form->FocusedNode());
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
}

void BM_OpenChooserCold(benchmark::State &state)
{
    OpenChooser(state, false);
}
BENCHMARK(BM_OpenChooserCold)->Unit(benchmark::kMillisecond);

void BM_OpenChooserCatalogueCurrent(benchmark::State &state)
{
    OpenChooser(state, true);
}
BENCHMARK(BM_OpenChooserCatalogueCurrent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
