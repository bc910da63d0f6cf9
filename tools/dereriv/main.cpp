// Drawfetch: keeps the lottery history files of a history folder up to date.
//   dereriv [options] [FOLDER]
// FOLDER is the history folder (default: "qvhpath" of the dereriv.ini beside the program).
//   --batch          no window: print the report and exit (0 all fine, 1 something refused,
//                    2 nothing could be done, 3 cancelled)
//   --data DIR       the bundled data (games.ini and the results it names)
//   --games A,B      update only these games
//   --offline        bundled results only, no downloads
// The report of the last run is also kept as "dereriv.log" in the history folder.
#include "drawfetchwindow.h"
#include "dereriv/drawfetch.h"
#include "base/config.h"
#include "base/safefile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

struct tCommandLine {
    bool Batch = false;
    tDrawFetchOptions Options;
    QString Error;
};

tCommandLine ReadCommandLine(const QStringList &args)
{
    tCommandLine line;
    QString folder;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) {
                line.Error = QStringLiteral("%1 needs a value").arg(a);
                return QString();
            }
            return args[++i];
        };
        if (a == QLatin1String("--batch") || a == QLatin1String("/batch"))
            line.Batch = true;
        else if (a == QLatin1String("--offline"))
            line.Options.Offline = true;
        else if (a == QLatin1String("--data"))
            line.Options.DataFolder = value();
        else if (a == QLatin1String("--games"))
            line.Options.OnlyGames = value().split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (a.startsWith(QLatin1String("--")))
            line.Error = QStringLiteral("unknown option %1").arg(a);
        else if (folder.isEmpty())
            folder = a;
        else
            line.Error = QStringLiteral("only one history folder may be given");
    }
    if (folder.isEmpty()) {
        // Started by hand: the folder the program last worked in.
        const QString beside = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
        const tConfig settings(tDrawFetch::SettingsPath(beside));
        folder = settings.ReadText(QStringLiteral("qvhhttp"), QStringLiteral("qvhpath"), QString());
        if (folder.isEmpty() && QFileInfo::exists(tDrawFetch::SettingsPath(beside)))
            folder = beside;
    }
    if (folder.isEmpty() && line.Error.isEmpty())
        line.Error = QStringLiteral("no history folder given");
    line.Options.HistoryFolder = QFileInfo(folder).absoluteFilePath();
    return line;
}

void KeepReport(const QString &folder, const QString &text)
{
    const QString path = tDrawFetch::SettingsPath(folder).replace(QLatin1String("dereriv.ini"), QLatin1String("dereriv.log"));
    QString error;
    if (!WriteWholeFile(path, text.toUtf8() + '\n', &error))
        std::fprintf(stderr, "dereriv: the report could not be kept in %s: %s\n", qUtf8Printable(path),
                     qUtf8Printable(error));
}

tDrawFetch *gBatchRun = nullptr;

void CancelOnSignal(int)
{
    if (gBatchRun)
        gBatchRun->Cancel();
}

} // namespace

int main(int argc, char **argv)
{
    bool batch = false;
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--batch") == 0 || qstrcmp(argv[i], "/batch") == 0)
            batch = true;

    std::unique_ptr<QCoreApplication> app;
    if (batch)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Drawfetch"));

    const tCommandLine line = ReadCommandLine(QCoreApplication::arguments());
    if (!line.Error.isEmpty()) {
        std::fprintf(stderr, "dereriv: %s\nusage: dereriv [--batch] [--data DIR] [--games A,B] [--offline] FOLDER\n",
                     qPrintable(line.Error));
        return 2;
    }

    if (batch) {
        tDrawFetch fetch(line.Options);
        gBatchRun = &fetch;
        std::signal(SIGINT, CancelOnSignal);
        std::signal(SIGTERM, CancelOnSignal);
        fetch.SetGameDoneHandler([](int, const tGameReport &report) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(report.BaseName), qPrintable(report.OutcomeText()));
        });
        const tDrawFetchSummary summary = fetch.Run();
        gBatchRun = nullptr;
        const QString text = summary.Text();
        std::printf("%s\n", text.toUtf8().constData());
        KeepReport(fetch.Options().HistoryFolder, text);
        return summary.ExitCode();
    }

    TDrawfetchForm form(line.Options);
    form.exec();
    if (!form.Summary().Games.isEmpty() || !form.Summary().Problems.isEmpty())
        KeepReport(line.Options.HistoryFolder, form.Summary().Text());
    return form.ExitCode();
}
