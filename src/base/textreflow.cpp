#include "base/textreflow.h"

#include <algorithm>

namespace {

bool JoinsParagraph(const QString &line, const QString &paragraph, bool haveParagraph)
{
    if (!haveParagraph || line.isEmpty())
        return false;
    if (line.front() == QLatin1Char(' ')) {
        qsizetype i = 0;
        while (i < line.size() && line.at(i) == QLatin1Char(' '))
            ++i;
        if (i == line.size())
            return false;
        const QChar first = line.at(i);
        return first != QLatin1Char('#') && first != QLatin1Char('*') && first != QLatin1Char('=');
    }
    return line.front().isLetter() && !paragraph.isEmpty() && paragraph.front().isLetter();
}

} // namespace

QStringList JoinParagraphs(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));

    QStringList paragraphs;
    for (const QString &line : lines) {
        if (JoinsParagraph(line, paragraphs.isEmpty() ? QString() : paragraphs.back(), !paragraphs.isEmpty())) {
            qsizetype blanks = 0;
            while (line.at(blanks) == QLatin1Char(' '))
                ++blanks;
            paragraphs.back() += QLatin1Char(' ') + line.sliced(blanks);
        } else {
            paragraphs.append(line);
        }
    }
    return paragraphs;
}

int HangingIndent(const QString &paragraph)
{
    const qsizetype limit = std::min<qsizetype>(paragraph.size(), 13);
    for (qsizetype i = 0; i < limit; ++i) {
        const QChar c = paragraph.at(i);
        if (c.isLetterOrNumber() || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return int(i);
    }
    return 0;
}

QStringList ReflowParagraph(const QString &paragraph, int width)
{
    width = std::max(width, 1);
    const int indent = HangingIndent(paragraph);
    // A window too narrow for the indent still shows one character a line.
    const int restWidth = std::max(width - indent, 1);
    const QString prefix(indent, QLatin1Char(' '));

    QStringList lines;
    QStringView rest(paragraph);
    int pieceWidth = width;
    bool first = true;
    while (true) {
        if (rest.size() <= pieceWidth) {
            lines.append(first ? rest.toString() : prefix + rest.toString());
            break;
        }
        qsizetype cut = -1;
        for (qsizetype i = pieceWidth; i >= 1; --i)
            if (rest.at(i) == QLatin1Char(' ')) {
                cut = i;
                break;
            }
        const QStringView piece = cut > 0 ? rest.first(cut) : rest.first(pieceWidth);
        lines.append(first ? piece.toString() : prefix + piece.toString());
        rest = cut > 0 ? rest.sliced(cut + 1) : rest.sliced(pieceWidth);
        first = false;
        pieceWidth = restWidth;
    }
    return lines;
}

QString ReflowText(const QStringList &paragraphs, int width)
{
    QStringList lines;
    for (const QString &paragraph : paragraphs)
        lines += ReflowParagraph(paragraph, width);
    return lines.join(QLatin1Char('\n'));
}
