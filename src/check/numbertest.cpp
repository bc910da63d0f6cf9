/*
 * Runs the number test over a history's range and turns its counts into display rows and a
 * description. The wheel definition is cut down once to numbers only, and each Run builds an
 * engine from it. Run stores the counts, draw size, range length and cancel flag, which Row and
 * Description read afterwards.
 */
#include "check/numbertest.h"

#include "check/matchhistory.h"
#include "history/qvh.h"

#include <QLocale>
#include <QCoreApplication>

namespace {

// The engine wants a wheel; any pick size the numbers allow will do, the test reads only them.
tWheelDef NumbersOnly(const tWheelDef &def)
{
    tWheelDef wheel = def;
    wheel.PowerCount = 0;
    // Example: NumberCount 8 with Pick 12 gives 8, and NumberCount 1 gives min 1, which the clamp
    // raises to 2; the next check brings it back to 1.
    wheel.Pick = std::clamp(std::min(wheel.Pick, wheel.NumberCount), 2, 10);
    if (wheel.Pick > wheel.NumberCount)
        wheel.Pick = wheel.NumberCount;
    return wheel;
}

} // namespace

tNumberTest::tNumberTest(const tWheelDef &def) : fDef(NumbersOnly(def)) {}

bool tNumberTest::Run(const tQvh &history, const tMatchProgress &progress)
{
    if (!history.IsOpen() || history.DrawingCount() == 0) {
        // A closed or empty history resets the counts and reports success, so the rows show zeros.
        fCounts.fill(0);
        fDrawSize = history.DrawSize();
        fRangeLength = 0;
        fCancelled = false;
        return true;
    }
    // Passing 0 for bonusUsed leaves every bonus span empty, since only main numbers are tested.
    const tMatchDrawings drawings = tMatchDrawings::FromHistory(history, history.RangeStart(), history.RangeEnd(), 0);
    return Run(drawings.Views(), history.DrawSize(), progress);
}

bool tNumberTest::Run(std::span<const tDrawnNumbers> drawings, int32_t drawSize, const tMatchProgress &progress)
{
    // Clamped to 25 because the counts only cover 0 … 25 matches.
    fDrawSize = std::clamp(drawSize, 0, 25);
    fRangeLength = int32_t(drawings.size());
    const tMatchEngine engine(fDef);
    const tNumberTestCounts counts = engine.NumberTest(drawings, progress);
    fCounts = counts.Counts;
    fCancelled = counts.Cancelled;
    return !fCancelled;
}

tNumberTestRow tNumberTest::Row(int32_t m) const
{
    tNumberTestRow row;
    row.Matched = m == 0 ? QCoreApplication::translate("tNumberTest", "None") : QString::number(m);
    row.Count = QLocale().toString(qlonglong(Count(m)));
    // With no drawings the percent is a plain "0", which also avoids dividing by zero.
    if (fRangeLength == 0)
        row.Percent = QStringLiteral("0");
    else
        row.Percent = QLocale().toString(double(Count(m)) * 100.0 / fRangeLength, 'f', 1) + QLatin1Char('%');
    return row;
}

QString tNumberTest::Description(const QString &gameName) const
{
    return QCoreApplication::translate(
               "tNumberTest",
               "This shows how many times your %1 numbers matched between none and all %2 of the numbers "
               "in each of the past %3 drawings of the %4 Lotto Game.")
        .arg(fDef.NumberCount)
        .arg(fDrawSize)
        .arg(QLocale().toString(fRangeLength), gameName);
}
