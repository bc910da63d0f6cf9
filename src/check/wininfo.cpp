/*
 * Holds a full wheel's pick size K, number count N, power numbers P and power numbers drawn R. The
 * spin steps change these values while keeping them in range. From them the class builds the
 * guarantee table, whose cells come from MatchingCombinations, along with the total and the title
 * texts.
 */
#include "check/wininfo.h"

#include "core/combinatorics.h"

#include <QLocale>
#include <QCoreApplication>

// Clamps in order, each bound using the values before it: (6, 5, 9) gives K = 6, N = 7, P = 4, R =
// 4.
tWinInfo::tWinInfo(int32_t pick, int32_t numbers, int32_t power)
    : fK(std::clamp(pick, 3, 10)), fN(std::clamp(numbers, fK + 1, 99)), fP(std::clamp(power, 0, std::min(4, fK - 2))),
      fR(fP)
{}

tWinInfo::tWinInfo(const tWheelDef &def) : tWinInfo(def.Pick, def.NumberCount, def.PowerCount) {}

void tWinInfo::PickUp()
{
    if (fK > 9)
        return;
    ++fK;
    // N stays above K: K = 7, N = 8 steps to K = 8, N = 9.
    if (fK >= fN)
        fN = fK + 1;
}

void tWinInfo::PickDown()
{
    if (fK < 4)
        return;
    --fK;
    // Fewer picks leave room for fewer power numbers.
    if (fP > fK - 2) {
        fP = fK - 2;
        fR = std::min(fR, fP);
    }
}

void tWinInfo::NumbersUp()
{
    if (fN <= 98)
        ++fN;
}

void tWinInfo::NumbersDown()
{
    if (fK + 1 < fN)
        --fN;
}

void tWinInfo::PowerUp()
{
    if (fP < 4 && fP < fK - 2) {
        ++fP;
        // A new power number starts as drawn, so R follows P up; PowerDown only clips R.
        fR = fP;
    }
}

void tWinInfo::PowerDown()
{
    if (fP < 1)
        return;
    --fP;
    if (fP < fR)
        fR = fP;
}

void tWinInfo::PowerRightUp()
{
    if (fR < fP)
        ++fR;
}

void tWinInfo::PowerRightDown()
{
    if (fR >= 1)
        --fR;
}

int64_t tWinInfo::Count(int32_t v, int32_t h) const
{
    // With no power numbers, R is passed as 0 whatever it holds.
    return MatchingCombinations(v, h, fK, fN, fP, fP == 0 ? 0 : fR);
}

QString tWinInfo::Heading(int32_t c) const
{
    if (c == 0)
        return QCoreApplication::translate("tWinInfo", "Correct");
    return QCoreApplication::translate("tWinInfo", "Match %1 ").arg(fK - c + 1);
}

QString tWinInfo::RowLabel(int32_t r) const
{
    const int32_t h = fK - r + 1;
    // The leading blank keeps one- and two-digit labels the same width.
    return (h < 10 ? QStringLiteral(" ") : QString()) + QString::number(h);
}

QString tWinInfo::Cell(int32_t r, int32_t c) const
{
    const int32_t h = fK - r + 1;
    const int32_t v = fK - c + 1;
    if (v > h)
        return QStringLiteral("-");
    const int32_t right = fP == 0 ? 0 : fR;
    // More of the player's numbers drawn than the wheel's other numbers can hold.
    if (h > fK - (fP - right))
        return QStringLiteral("- ");
    return QLocale().toString(qlonglong(Count(v, h)));
}

std::vector<QStringList> tWinInfo::Table() const
{
    std::vector<QStringList> rows;
    QStringList heading;
    // The heading row has one more entry than there are data columns; its first heading stands
    // over the label column.
    for (int32_t c = 0; c <= Columns(); ++c)
        heading << Heading(c);
    rows.push_back(heading);
    for (int32_t r = 1; r <= Rows(); ++r) {
        QStringList row{RowLabel(r)};
        for (int32_t c = 1; c <= Columns(); ++c)
            row << Cell(r, c);
        rows.push_back(row);
    }
    return rows;
}

int64_t tWinInfo::Total() const
{
    // Power numbers are on every ticket, so each ticket chooses K − P of the other N − P numbers:
    // K = 6, N = 10, P = 0 gives 210.
    return Binomial(fN - fP, fK - fP);
}

QString tWinInfo::TotalText(int64_t total)
{
    // The words are added only above 1000; the figure itself uses the locale's grouping.
    const QString words = total > 1000 ? QStringLiteral(" (%1)").arg(BigNumberText(total)) : QString();
    return QCoreApplication::translate("tWinInfo", "Total Combinations: %1%2")
        .arg(QLocale().toString(qlonglong(total)), words);
}

QString tWinInfo::WheelName() const
{
    return QCoreApplication::translate("tWinInfo", "Full Wheel ") + WheelCode(fK, fN, fP);
}

QString tWinInfo::PrintTitle() const
{
    QString title = QCoreApplication::translate("tWinInfo", "Pick-%1 Wheel with %2 Numbers").arg(fK).arg(fN);
    if (fP > 0)
        title += QCoreApplication::translate("tWinInfo", " and %1 of %2 Power Numbers").arg(fR).arg(fP);
    return title;
}
