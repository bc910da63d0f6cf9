#pragma once
// The number test without its window: the picked numbers as a plain set against every drawing of
// the range, tabulated by how many of a drawing's main numbers they hold.

#include "check/matchengine.h"

#include <QString>
#include <array>
#include <cstdint>

class tQvh;

struct tNumberTestRow {
    QString Matched; // "None" for 0, else the count
    QString Count;   // with thousands separators
    QString Percent; // "25.0%", or "0" for an empty range
};

class tNumberTest
{
public:
    // The numbers of the definition (its pick size and power numbers play no part).
    explicit tNumberTest(const tWheelDef &def);

    // Counts over the history's range; progress as for the match engine. False when cancelled
    // (the counts gathered so far stay).
    bool Run(const tQvh &history, const tMatchProgress &progress = {});
    bool Run(std::span<const tDrawnNumbers> drawings, int32_t drawSize, const tMatchProgress &progress = {});

    bool Cancelled() const { return fCancelled; }
    int32_t DrawSize() const { return fDrawSize; }
    int32_t RangeLength() const { return fRangeLength; }
    int64_t Count(int32_t m) const { return m >= 0 && m < int32_t(fCounts.size()) ? fCounts[size_t(m)] : 0; }
    // Rows m = 0 … draw size.
    tNumberTestRow Row(int32_t m) const;
    QString Description(const QString &gameName) const;
    // The results use the smaller type when a game draws more than 20 main numbers.
    bool SmallType() const { return fDrawSize > 20; }

private:
    tWheelDef fDef;
    std::array<int64_t, 26> fCounts{};
    int32_t fDrawSize = 0;
    int32_t fRangeLength = 0;
    bool fCancelled = false;
};
