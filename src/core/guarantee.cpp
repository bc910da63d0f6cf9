/*
 * Converts a guarantee to and from a filter record. A record counts as a guarantee only when three
 * marks agree: its kind, a layout number in Word1 and a 13-byte signature in Set. T and M go in
 * Byte1 and Byte2, the verified flag in Byte3 and the bound in Value1. Reading walks the records
 * in order and decodes the first one that bears all three marks.
 */
#include "core/guarantee.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int8_t kGuaranteeKind = 120;
constexpr uint16_t kGuaranteeLayout = 1;
// Marks the record as ours among the records a filtering program may have written.
constexpr char kSignature[13] = {'a', 'b', 'b', 'r', 'e', 'v', 'i', 'a', 't', 'e', 'd', 0, 0};

} // namespace

QString tGuarantee::Text() const
{
    return QStringLiteral("%1 if %2").arg(T).arg(M);
}

QString tGuarantee::VerifiedText() const
{
    return (Verified ? QStringLiteral("Guarantee verified: %1") : QStringLiteral("Guarantee not verified: %1"))
        .arg(Text());
}

tFilterRecord GuaranteeRecord(const tGuarantee &g)
{
    tFilterRecord record;
    record.Kind = kGuaranteeKind;
    // T and M keep only their low byte, so a value above 255 does not come back unchanged.
    record.Byte1 = uint8_t(g.T);
    record.Byte2 = uint8_t(g.M);
    record.Byte3 = g.Verified ? 1 : 0;
    record.Word1 = kGuaranteeLayout;
    std::memcpy(record.Set.data(), kSignature, record.Set.size());
    // A bound beyond the int32 range is stored as its maximum, so a bound read back is never above
    // 2147483647.
    record.Value1 = int32_t(std::min<int64_t>(g.Bound, std::numeric_limits<int32_t>::max()));
    return record;
}

bool IsGuaranteeRecord(const tFilterRecord &record)
{
    return record.Kind == kGuaranteeKind && record.Word1 == kGuaranteeLayout
           && std::memcmp(record.Set.data(), kSignature, record.Set.size()) == 0;
}

std::optional<tGuarantee> GuaranteeInRecords(const std::vector<tFilterRecord> &records)
{
    for (const tFilterRecord &record : records) {
        if (!IsGuaranteeRecord(record))
            continue;
        tGuarantee g;
        g.T = record.Byte1;
        g.M = record.Byte2;
        // Only the exact byte value 1 reads back as verified.
        g.Verified = record.Byte3 == 1;
        g.Bound = record.Value1;
        return g;
    }
    return std::nullopt;
}
