// The versions file as it arrives from the web site or from its local copy: a damaged header,
// length field or stream must be refused, and any text must split into sections and entry
// fields without reading outside it.
#include "base/davutils.h"
#include "online/messages.h"
#include "online/qvvers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const uint32_t mask = tOnlineSettings().LengthMask;
    QByteArray text;
    QString error;
    // As published, and as an uncompressed file so that the text itself is reached.
    if (DecodeVersionsFile(input, mask, QStringLiteral("qvvers.dat"), text, error) && text.size() > kMaxVersionsText)
        __builtin_trap();
    DecodeVersionsFile("#QVV00000000" + input, mask, QStringLiteral("qvvers.dat"), text, error);
    const tVersionsSections s = SplitVersionsText(QString::fromUtf8(text));
    for (const QString *section : {&s.Upgrades, &s.Messages}) {
        for (qsizetype p = 0; p < section->size(); ++p) {
            const QChar c = section->at(p);
            if (c != u']' && c != u';')
                continue;
            for (int n = 1; n <= 5; ++n) {
                const QString field = EntryField(*section, p + 1, n);
                VersionKey(RaiseLastVersionNumber(field));
            }
            EntryRest(*section, p + 1, 6);
        }
    }
    for (const QString &entry : s.Messages.split(u';'))
        IsMessageEligible(entry, 45000, AllSuitePrograms());
    return 0;
}
