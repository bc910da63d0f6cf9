// The export rules text as the settings file holds it: read leniently, written back in the one
// stored form, and laid out for a wheel whatever numbers it names; and the same text read
// strictly, as typed on the command line: whatever is accepted lies within the limits.
#include "core/textexport.h"
#include "support/wheel_fixtures.h"

#include <QString>
#include <optional>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const tExportRules rules = ExportRulesFromText(text);
    if (rules.Sep > tExportRules::Tab || rules.Width == 0)
        __builtin_trap();
    // What is written back reads back the same.
    const QString stored = ExportRulesToText(rules);
    if (!(ExportRulesFromText(stored) == rules) || ExportRulesToText(ExportRulesFromText(stored)) != stored)
        __builtin_trap();

    QString fault;
    if (const std::optional<tExportRules> strict = ParseExportRules(text, &fault)) {
        if (!fault.isEmpty() || strict->Sep > tExportRules::Tab || strict->Width < 1 || strict->Width > kExportMaxWidth
            || strict->Margin < 0 || strict->Margin > kExportMaxMargin || strict->LinesPerPage < 0
            || strict->LinesPerPage > kExportMaxLinesPerPage
            || (strict->Has(tExportRules::PageHeadings) && strict->LinesPerPage > 0 && strict->LinesPerPage < 3))
            __builtin_trap();
        // Within the limits the writer uses the rules as they stand, and their stored form reads
        // back the same both ways.
        const QString written = ExportRulesToText(*strict);
        if (!(EffectiveExportRules(*strict) == *strict) || !(ParseExportRules(written) == strict)
            || !(ExportRulesFromText(written) == *strict))
            __builtin_trap();
    } else if (fault.isEmpty()) {
        __builtin_trap(); // a refusal always names its fault
    }

    const tExportRules used = EffectiveExportRules(rules);
    if (used.Width < 1 || used.Margin < 0 || used.LinesPerPage < 0
        || (used.Has(tExportRules::PageHeadings) && used.LinesPerPage > 0 && used.LinesPerPage < 3))
        __builtin_trap();
    static const tFilteredWheel wheels[] = {tFilteredWheel(SequentialWheel(3, 5, 0, 49)),
                                            tFilteredWheel(SequentialWheel(10, 99, 8, 99))};
    for (const tFilteredWheel &wheel : wheels) {
        const tTextExportLayout layout = TextExportLayout(wheel, rules);
        if (layout.Columns < 1 || layout.RowsPerPage < 0 || (layout.RowsPerPage > 0 && layout.FirstPageRows < 1))
            __builtin_trap();
    }
    return 0;
}
