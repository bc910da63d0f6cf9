// Text splitting and small text routines.

#include "app/davutils.h"

QString SplitFirst(QString &text, QStringView delimiters)
{
    qsizetype split = -1;
    if (delimiters.size() == 1) {
        split = text.indexOf(delimiters.front());
    } else if (!delimiters.isEmpty()) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (delimiters.contains(text[i])) {
                split = i;
                break;
            }
        }
    }
    if (split < 0) {
        QString head;
        head.swap(text);
        return head;
    }
    QString head = text.left(split);
    text.remove(0, split + 1);
    return head;
}

int32_t TakeInt(QString &text, QStringView delimiters)
{
    return StrToIntLoose(SplitFirst(text, delimiters));
}

QString CsvField(QStringView text, QChar delimiter, int32_t n)
{
    if (text.isEmpty())
        return QString();
    if (n < 1)
        n = 1;
    qsizetype start = 0;
    qsizetype end = text.size();
    int32_t field = 1;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == delimiter && !quoted) {
            if (field == n) {
                end = i;
                break;
            }
            ++field;
            start = i + 1;
        }
    }
    QStringView value = text.mid(start, end - start);
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.mid(1, value.size() - 2);
    return value.toString();
}
