#pragma once
// What every import must hand back, whatever text it read: drawings in date order, one per date,
// each with the game's count of numbers, all within 1 … 69; nothing at all when it refused.
#include "history/drawimport.h"

#include <QDate>

inline void CheckImportResult(const tDrawImport::Result &r, const tHistoryGame &g)
{
    QDate previous;
    for (const tHistoryDrawing &d : r.Drawings) {
        if (previous.isValid() && d.Date <= previous)
            __builtin_trap();
        if (int(d.Numbers.size()) != g.DrawSize + g.BonusCount)
            __builtin_trap();
        for (uint8_t n : d.Numbers) {
            if (n < 1 || n > 69)
                __builtin_trap();
        }
        previous = d.Date;
    }
    if (r.Refused && !r.Drawings.empty())
        __builtin_trap();
}
