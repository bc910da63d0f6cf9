// The one date style: the locale's short date with a four-digit year.
#include "base/datetext.h"

#include <gtest/gtest.h>

namespace {

// Each locale is checked on a date with two-digit month and day and on one with single digits, so
// padding shows: the US form keeps "5/8" while the UK, German and Japanese forms pad to "08/05",
// "08.05" and "05/08".
TEST(DateText, TheLocalesShortDateWithAFourDigitYear)
{
    const QDate date(2026, 12, 14);
    const QDate early(2026, 5, 8);
    struct tCase {
        QLocale locale;
        const char *text;
        const char *early;
    };
    const tCase cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "12/14/2026", "5/8/2026"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "14/12/2026", "08/05/2026"},
        {QLocale(QLocale::German, QLocale::Germany), "14.12.2026", "08.05.2026"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "2026/12/14", "2026/05/08"},
        {QLocale::c(), "14 Dec 2026", "8 May 2026"},
    };
    for (const tCase &c : cases) {
        EXPECT_EQ(ShortDateText(date, c.locale), QString::fromUtf8(c.text)) << c.locale.name().toStdString();
        EXPECT_EQ(ShortDateText(early, c.locale), QString::fromUtf8(c.early)) << c.locale.name().toStdString();
        // Whatever pattern the locale brings, the format must hold exactly four 'y' letters, so no
        // two-digit year can slip through.
        EXPECT_EQ(ShortDateFormat(c.locale).count(u'y'), 4) << c.locale.name().toStdString();
    }
    // An invalid date yields an empty string, not placeholder text.
    EXPECT_EQ(ShortDateText(QDate(), QLocale::c()), QString());
    EXPECT_EQ(ShortDateText(QDate(1999, 1, 2), QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("1/2/1999"))
        << "no century is guessed";
}

TEST(DateText, DateAndTimeTogether)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString text = ShortDateTimeText(QDateTime(QDate(2026, 1, 1), QTime(18, 5)), us);
    // Only the start and end are pinned, so whatever the locale puts between the minutes and PM is
    // left unchecked; German keeps 18:05 in 24-hour form.
    EXPECT_TRUE(text.startsWith(QStringLiteral("1/1/2026 6:05"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("PM"))) << text.toStdString();
    EXPECT_EQ(ShortDateTimeText(QDateTime(QDate(2026, 1, 1), QTime(18, 5)), QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("01.01.2026 18:05"));
    EXPECT_EQ(ShortDateTimeText(QDateTime(), us), QString());
}

TEST(DateText, DrawingDaysLeadWithTheirWeekday)
{
    // The weekday abbreviation comes first in the locale's own spelling, with the period in the
    // German "Mi.".
    EXPECT_EQ(WeekdayDateText(QDate(2025, 11, 19), QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("Wed 11/19/2025"));
    EXPECT_EQ(WeekdayDateText(QDate(2025, 11, 19), QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("Mi. 19.11.2025"));
    EXPECT_EQ(WeekdayDateText(QDate(), QLocale::c()), QString());
}

} // namespace
