/*
 * Builds locale-dependent date texts that always show a four-digit year, alone, followed by a
 * short time, or after a short weekday name; an invalid date or moment gives an empty string.
 */
#include "base/datetext.h"

#include <QRegularExpression>

QString ShortDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Any run of y's (outside quoted text, which short formats do not carry) is the year.
    static const QRegularExpression year(QStringLiteral("y+"));
    // Each run of y's becomes four, so "M/d/yy" becomes "M/d/yyyy".
    format.replace(year, QStringLiteral("yyyy"));
    // A format with no year gets one appended, so every text still shows the year.
    if (!format.contains(u'y'))
        format += QStringLiteral(" yyyy");
    return format;
}

QString ShortDateText(const QDate &date, const QLocale &locale)
{
    return date.isValid() ? locale.toString(date, ShortDateFormat(locale)) : QString();
}

QString ShortDateTimeText(const QDateTime &moment, const QLocale &locale)
{
    if (!moment.isValid())
        return QString();
    return ShortDateText(moment.date(), locale) + u' ' + locale.toString(moment.time(), QLocale::ShortFormat);
}

QString WeekdayDateText(const QDate &date, const QLocale &locale)
{
    // The weekday name comes from the locale in its short form, such as "Mon" in English.
    return date.isValid() ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) + u' ' + ShortDateText(date, locale)
                          : QString();
}
