#include "history/resultsformat.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr int kMaxColumn = 200;

const char *const kMonths[12] = {"january", "february", "march",     "april",   "may",      "june",
                                 "july",    "august",   "september", "october", "november", "december"};
const char *const kWeekdays[7] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

bool ReadSeparator(const QString &text, QChar &separator, bool &blanks)
{
    const QString t = text.trimmed().toLower();
    blanks = false;
    if (t == QLatin1String("tab"))
        separator = u'\t';
    else if (t == QLatin1String("semicolon"))
        separator = u';';
    else if (t == QLatin1String("comma"))
        separator = u',';
    else if (t == QLatin1String("space") || t == QLatin1String("blanks"))
        blanks = true, separator = u' ';
    else if (text.size() == 1 && !text[0].isLetterOrNumber() && text[0] != u'"')
        separator = text[0];
    else
        return false;
    return true;
}

bool ReadColumns(const QString &text, std::vector<int> &columns)
{
    columns.clear();
    for (const QString &part : text.split(u',')) {
        const QStringList range = part.split(u'-');
        bool ok1 = false, ok2 = false;
        const int first = range[0].trimmed().toInt(&ok1);
        const int last = range.size() == 2 ? range[1].trimmed().toInt(&ok2) : first;
        if (!ok1 || (range.size() == 2 && !ok2) || range.size() > 2 || first < 1 || last < first || last > kMaxColumn)
            return false;
        for (int c = first; c <= last; ++c)
            columns.push_back(c);
    }
    return !columns.empty() && columns.size() <= 25;
}

// Letters from i on, lower case.
QString TakeWord(QStringView text, qsizetype &i)
{
    QString word;
    while (i < text.size() && text[i].isLetter())
        word += text[i++].toLower();
    return word;
}

// 1 … max digits from i on; -1 when there are none.
int TakeNumber(QStringView text, qsizetype &i, int maxDigits)
{
    int value = 0, digits = 0;
    while (i < text.size() && digits < maxDigits && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i++].unicode() - u'0');
        ++digits;
    }
    return digits > 0 ? value : -1;
}

int MonthOfName(const QString &word)
{
    for (int m = 0; m < 12; ++m) {
        const QLatin1String full(kMonths[m]);
        if (word == full || (word.size() == 3 && full.startsWith(word)))
            return m + 1;
    }
    return 0;
}

bool IsWeekdayName(const QString &word)
{
    return std::any_of(std::begin(kWeekdays), std::end(kWeekdays), [&](const char *d) {
        const QLatin1String full(d);
        return word == full || (word.size() == 3 && full.startsWith(word));
    });
}

} // namespace

int tResultsFormat::LastColumn() const
{
    int last = DateColumn;
    for (int c : NumberColumns)
        last = std::max(last, c);
    return last;
}

bool tResultsFormat::FromKeys(const QString &name, const QList<std::pair<QString, QString>> &keys, tResultsFormat &form,
                              QString *problem)
{
    form = tResultsFormat();
    form.Name = name;
    auto fail = [&](const QString &key, const QString &text) {
        if (problem)
            *problem = QStringLiteral("%1 %2").arg(key, text);
        return false;
    };
    bool numbersGiven = false;
    for (const auto &[key, value] : keys) {
        bool ok = false;
        if (key == QLatin1String("separator")) {
            if (!ReadSeparator(value, form.Separator, form.SeparatorBlanks))
                return fail(key, QStringLiteral("must be one character, \"tab\", \"semicolon\" or \"space\""));
        } else if (key == QLatin1String("quote")) {
            const int v = value.trimmed().toInt(&ok);
            if (!ok || (v != 0 && v != 1))
                return fail(key, QStringLiteral("must be 0 or 1"));
            form.Quotes = v == 1;
        } else if (key == QLatin1String("header")) {
            form.HeaderLines = value.trimmed().toInt(&ok);
            if (!ok || form.HeaderLines < 0 || form.HeaderLines > 20)
                return fail(key, QStringLiteral("must be 0 to 20 lines"));
        } else if (key == QLatin1String("date")) {
            form.DateColumn = value.trimmed().toInt(&ok);
            if (!ok || form.DateColumn < 1 || form.DateColumn > kMaxColumn)
                return fail(key, QStringLiteral("must be a column from 1 to %1").arg(kMaxColumn));
        } else if (key == QLatin1String("dateformat")) {
            if (!IsDatePattern(value))
                return fail(key, QStringLiteral("needs a year (YYYY), a month (M, MM or MMM) and a day (D or DD)"));
            form.DateFormat = value;
        } else if (key == QLatin1String("numbers")) {
            if (!ReadColumns(value, form.NumberColumns))
                return fail(key, QStringLiteral("must list 1 to 25 columns (\"2,3\" or \"2-7\")"));
            numbersGiven = true;
        } else if (key == QLatin1String("numbersep")) {
            if (value.isEmpty())
                form.NumberSeparator = QChar();
            else if (!ReadSeparator(value, form.NumberSeparator, form.NumberBlanks) || form.NumberSeparator == u'-')
                return fail(key, QStringLiteral("must be one character or \"space\""));
        } else {
            return fail(key, QStringLiteral("is not a key of a results form"));
        }
    }
    if (!numbersGiven)
        return fail(QStringLiteral("numbers"),
                    QStringLiteral("is missing: a form must name the columns of the numbers"));
    if (std::find(form.NumberColumns.begin(), form.NumberColumns.end(), form.DateColumn) != form.NumberColumns.end())
        return fail(QStringLiteral("numbers"), QStringLiteral("must not hold the date column"));
    if (!form.SeparatorBlanks && !form.NumberSeparator.isNull() && form.NumberSeparator == form.Separator)
        return fail(QStringLiteral("numbersep"), QStringLiteral("must differ from the column separator"));
    return true;
}

bool tResultsFormat::SplitLine(QStringView line, QStringList &columns) const
{
    columns.clear();
    QString field;
    bool quoted = false, wasQuoted = false;
    qsizetype i = 0;
    if (SeparatorBlanks) {
        while (i < line.size() && line[i].isSpace())
            ++i;
    }
    for (; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (Quotes && c == u'"') {
            quoted = wasQuoted = true;
        } else if (SeparatorBlanks ? c.isSpace() : c == Separator) {
            columns << field;
            field.clear();
            wasQuoted = false;
            if (SeparatorBlanks) {
                while (i + 1 < line.size() && line[i + 1].isSpace())
                    ++i;
            }
        } else {
            field += c;
        }
    }
    if (!SeparatorBlanks || !field.isEmpty() || wasQuoted || columns.isEmpty())
        columns << field;
    return !quoted;
}

bool tResultsFormat::NumberTexts(const QStringList &columns, QStringList &numbers, QString *problem) const
{
    numbers.clear();
    for (int c : NumberColumns) {
        if (c > columns.size()) {
            if (problem)
                *problem = QStringLiteral("%1 columns where column %2 holds numbers.").arg(columns.size()).arg(c);
            return false;
        }
        const QString &text = columns[c - 1];
        if (NumberBlanks)
            numbers << text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        else if (!NumberSeparator.isNull())
            numbers << text.split(NumberSeparator);
        else
            numbers << text;
    }
    return true;
}

QDate tResultsFormat::ReadDate(QStringView text) const
{
    return ReadPatternDate(text, DateFormat);
}

QDate ReadPatternDate(QStringView text, QStringView pattern)
{
    const QStringView t = text.trimmed();
    int year = -1, month = -1, day = -1;
    qsizetype i = 0, p = 0;
    auto token = [&](QStringView name) {
        if (pattern.mid(p).startsWith(name)) {
            p += name.size();
            return true;
        }
        return false;
    };
    while (p < pattern.size()) {
        if (token(u"YYYY")) {
            year = TakeNumber(t, i, 4);
        } else if (token(u"MMMM") || token(u"MMM")) {
            month = MonthOfName(TakeWord(t, i));
            if (i < t.size() && t[i] == u'.')
                ++i; // "Jan."
        } else if (token(u"MM") || token(u"M")) {
            month = TakeNumber(t, i, 2);
        } else if (token(u"DD") || token(u"D")) {
            day = TakeNumber(t, i, 2);
        } else if (token(u"WWW")) {
            if (!IsWeekdayName(TakeWord(t, i)))
                return QDate();
            if (i < t.size() && t[i] == u'.')
                ++i;
        } else if (pattern[p].isSpace()) {
            while (p < pattern.size() && pattern[p].isSpace())
                ++p;
            if (i < t.size() && !t[i].isSpace())
                return QDate();
            while (i < t.size() && t[i].isSpace())
                ++i;
        } else {
            if (i >= t.size() || t[i] != pattern[p])
                return QDate();
            ++i;
            ++p;
            // a blank may follow a comma or point in the text even when the pattern has none
        }
    }
    if (i != t.size() || year < 1000 || month < 1 || day < 1)
        return QDate();
    return QDate(year, month, day);
}

bool IsDatePattern(QStringView pattern)
{
    int years = 0, months = 0, days = 0;
    for (qsizetype p = 0; p < pattern.size();) {
        auto take = [&](QStringView name) {
            if (pattern.mid(p).startsWith(name)) {
                p += name.size();
                return true;
            }
            return false;
        };
        if (take(u"YYYY"))
            ++years;
        else if (take(u"MMMM") || take(u"MMM") || take(u"MM") || take(u"M"))
            ++months;
        else if (take(u"DD") || take(u"D"))
            ++days;
        else if (take(u"WWW"))
            ;
        else if (pattern[p].isLetterOrNumber())
            return false;
        else
            ++p;
    }
    return years == 1 && months == 1 && days == 1 && pattern.size() <= 40;
}
