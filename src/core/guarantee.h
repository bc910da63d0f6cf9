#pragma once
// The guarantee "t if m" of an abbreviated wheel and the filter record that carries it with the
// wheel (in .bsw files and the saved-wheels store, like any filter record). It sits below the
// wheel record so that a wheel can describe itself; the abbreviated wheels themselves are made
// in abbrevwheel.h.

#include "core/filterrecord.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct tGuarantee {
    int T = 0;
    int M = 0;
    bool Verified = false;
    int64_t Bound = 0; // lower bound for the ticket count at the time it was made

    QString Text() const; // "4 if 6"
    // "Guarantee verified: 4 if 6", or "Guarantee not verified: 4 if 6".
    QString VerifiedText() const;
};

// The filter record that carries a guarantee, and whether a record is one.
tFilterRecord GuaranteeRecord(const tGuarantee &guarantee);
bool IsGuaranteeRecord(const tFilterRecord &record);
// The guarantee the first guarantee record among records carries.
std::optional<tGuarantee> GuaranteeInRecords(const std::vector<tFilterRecord> &records);
