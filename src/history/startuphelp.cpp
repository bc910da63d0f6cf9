#include "history/startuphelp.h"

#include "base/davutils_numbers.h"

#include <cstdio>
#include <cstring>

QString StartupHelpText()
{
    return QStringLiteral(
        "usage: dodoruvo [/log] [/ns] [/t] [/o=\"FOLDER\"] [/o*=FILE [s=FIRST] [e=LAST] [b-]] [--quit-after-start]\n"
        "       dodoruvo --help | --version\n"
        "\n"
        "Tessaro builds full lottery wheels from the numbers you pick, lists, prints, exports and\n"
        "saves them, and checks them against the drawings of lottery history files. One copy runs\n"
        "per user: a second start brings the running window to the front.\n"
        "\n"
        "  /log         write the run log (this program always writes it)\n"
        "  /ns          start without the splash window\n"
        "  /t           read the test versions file when looking for upgrades\n"
        "  /o=\"FOLDER\"  use FOLDER as the history folder\n"
        "  /o*=FILE     open the history FILE at start; s=FIRST and e=LAST set its range of\n"
        "               drawings, b- leaves its bonus numbers out\n"
        "  --quit-after-start\n"
        "               quit as soon as the window is shown (timing a start; also\n"
        "               TESSARO_QUIT_AFTER_START=1)\n"
        "  --help       show this text\n"
        "  --version    show the version\n"
        "\n"
        "An installed program keeps its settings, run log and saved wheels in\n"
        "$XDG_DATA_HOME/quorvex/kvrx/ (~/.local/share/quorvex/kvrx/), or in $TESSARO_SETTINGS_DIR\n"
        "when it is set; a copy standing alone in a folder keeps them beside itself.\n");
}

int AnswerHelpOrVersion(int argc, char **argv)
{
    if (argc != 2)
        return -1;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(qUtf8Printable(StartupHelpText()), stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("dodoruvo %s\n", qUtf8Printable(ProgramVersionText()));
        return 0;
    }
    return -1;
}
