// tessaro: wheels, win checks and back-tests from the command line, answered by the same
// libraries as the windows.

#include "cli.h"

#include "base/davutils_numbers.h"
#include "base/sizelimitsignal.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

const char kHelp[] = R"(Usage: tessaro COMMAND [ARGUMENTS] [--help]
       tessaro --help | --version

Commands:
  wheel K NUMBERS       every combination of a full wheel (text, CSV or JSON)
  check WHEEL           a wheel against one drawing or typed numbers
  testdrive WHEEL       a wheel against every drawing of a range
  numbertest NUMBERS    how many of each drawing's numbers are among yours
  wininfo K N [P [R]]   what a full wheel guarantees
  history FILE          a history file's rules, eras and drawings; "history import" builds one
  saved                 list, export or import the saved wheels (list | export | import)
  abbreviate K NUMBERS  a small wheel with a proven guarantee ("--guarantee 4:6")
  odds WHEEL            exact odds against every drawing of a game, beside random tickets
  print REPORT          a printed report as a PDF file (index, saved, wheel, winners, testdrive, …)

WHEEL is K:NUMBERS[:P] for a full wheel ("6:1-5-12-33-40-41-44"), a .bsw file, or saved:ID.
NUMBERS are written "1-5-12-33" or "1,5,12,33".

Exit status: 0 done, 1 a file or the store failed, 2 bad arguments, 3 history import wrote the
file but left faulty rows out. Errors go to standard error, one line each.
"tessaro COMMAND --help" describes a command.
)";

} // namespace

int main(int argc, char **argv)
{
    IgnoreFileSizeSignal();
    if (argc > 1 && std::strcmp(argv[1], "print") == 0)
        return cli::RunPrintProgram(argc, argv); // draws text: its own graphical application
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")
        || args[0] == QLatin1String("help")) {
        std::fputs(kHelp, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? cli::kUsage : cli::kOk;
    }
    if (args.size() == 1 && args[0] == QLatin1String("--version")) {
        std::printf("tessaro %s\n", qUtf8Printable(ProgramVersionText()));
        return cli::kOk;
    }
    const QString command = args.takeFirst();
    try {
        if (command == QLatin1String("wheel"))
            return cli::RunWheel(args);
        if (command == QLatin1String("check"))
            return cli::RunCheck(args);
        if (command == QLatin1String("testdrive"))
            return cli::RunTestDrive(args);
        if (command == QLatin1String("numbertest"))
            return cli::RunNumberTest(args);
        if (command == QLatin1String("wininfo"))
            return cli::RunWinInfo(args);
        if (command == QLatin1String("history"))
            return cli::RunHistory(args);
        if (command == QLatin1String("saved"))
            return cli::RunSaved(args);
        if (command == QLatin1String("abbreviate"))
            return cli::RunAbbreviate(args);
        if (command == QLatin1String("make-catalogue"))
            return cli::RunMakeCatalogue(args);
        if (command == QLatin1String("odds"))
            return cli::RunOdds(args);
        cli::Usage(QStringLiteral("unknown command \"%1\" (see tessaro --help)").arg(command));
    } catch (const cli::tError &error) {
        std::fflush(stdout);
        std::fprintf(stderr, "tessaro: %s\n", qUtf8Printable(error.Text));
        return error.Status;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tessaro: %s\n", error.what());
        return cli::kFailed;
    }
}
