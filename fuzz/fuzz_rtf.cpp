// The rich text of the maker's messages: any bytes after "{\rtf" must read into a document
// without a crash, a hang or memory beyond the input's size.
#include "output/rtfreader.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    ReadRtf("{\\rtf1" + input, document);
    // The text shown never holds more characters than the input has bytes.
    if (document.characterCount() > input.size() + 8)
        __builtin_trap();
    ReadRtf(input, document);
    return 0;
}
