// Message entries of the versions file and the message log of the shared suite file: any entry
// text and any logged value must parse without a crash, and a name that could leave the
// messages folder is never accepted.
#include "base/config.h"
#include "base/davutils.h"
#include "online/messages.h"

#include <QDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static tConfig *ini = new tConfig(QDir::tempPath() + QStringLiteral("/fuzz_messageentry/qvcommon.ini"));
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first line is the entry, the rest the value the message log holds for it.
    const qsizetype nl = input.indexOf(u'\n');
    const QString entry = nl < 0 ? input : input.left(nl);
    const QString logged = nl < 0 ? QString() : input.mid(nl + 1);

    if (const auto e = ParseMessageEntry(entry)) {
        if (IsSafeMessageName(e->Name)
            && (e->Name.contains(u'/') || e->Name.contains(u'\\') || e->Name.contains(QStringLiteral(".."))))
            __builtin_trap();
        const QString key = e->Name;
        if (!key.isEmpty() && !key.contains(u'=') && !key.contains(u'\n') && !key.contains(u'\r')
            && !key.startsWith(u'[') && !key.startsWith(u';')) {
            ini->WriteText(QStringLiteral("messagelog"), key, QString(), logged.left(200));
            IsMessageHandled(*ini, entry);
            MarkMessageHandled(*ini, entry, 45000, size % 2 == 0);
            IsMessageHandled(*ini, entry);
            ini->EraseSection(QStringLiteral("messagelog"));
            ini->SetModified(false);
        }
    }
    for (const uint32_t installed : {0u, 1u, AllSuitePrograms()}) {
        const QString file = IsMessageEligible(entry, 45000 + int(size % 100), installed);
        if (!file.isEmpty() && (file.contains(u'/') || file.contains(QStringLiteral(".."))))
            __builtin_trap();
    }
    ProgramListSet(entry);
    return 0;
}
