#include "output/rtfreader.h"

#include <QColor>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxDepth = 256;
constexpr int kMaxColours = 1024;
constexpr int kMaxFieldInstruction = 2048;

// Windows Latin code page, 0x80–0x9F; the rest equals Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0xFFFD};

QChar FromCodePage(uint8_t byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kCp1252High[byte - 0x80]);
    return QChar(byte);
}

enum class Destination { Text, Skip, ColourTable, FieldInstruction, FieldResult };

struct tState {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int HalfPoints = 0; // 0: the base size
    int Colour = 0;
    int UnicodeSkip = 1;
    Qt::Alignment Align = Qt::AlignLeft;
    Destination Dest = Destination::Text;
    QString Link; // inside a hyperlink field's result
};

class tRtfReader
{
public:
    tRtfReader(QByteArrayView rtf, QTextDocument &document, double base)
        : fIn(rtf), fDoc(document), fCursor(&document), fBase(base)
    {}

    void Run()
    {
        fStack.reserve(64);
        while (fPos < fIn.size()) {
            const char c = fIn[fPos++];
            switch (c) {
            case '{':
                Flush();
                if (fStack.size() >= size_t(kMaxDepth)) {
                    ++fOverflow;
                } else {
                    fStack.push_back(fState);
                    fStarPending = false;
                }
                break;
            case '}':
                Flush();
                if (fOverflow > 0) {
                    --fOverflow;
                } else if (!fStack.empty()) {
                    EndGroup();
                } else {
                    return; // the outermost group has closed
                }
                break;
            case '\\':
                ControlWord();
                break;
            case '\r':
            case '\n':
                break;
            default:
                if (fSkipChars > 0) {
                    --fSkipChars;
                    break;
                }
                AddChar(FromCodePage(uint8_t(c)));
                break;
            }
        }
        Flush();
    }

private:
    void EndGroup()
    {
        const tState closing = fState;
        fState = fStack.back();
        fStack.pop_back();
        if (closing.Dest == Destination::FieldInstruction && fState.Dest != Destination::FieldInstruction) {
            // HYPERLINK "address": the field's result shows as a link to it.
            static const QRegularExpression link(QStringLiteral("HYPERLINK\\s+\"([^\"]*)\""));
            const auto m = link.match(fFieldInstruction);
            fPendingLink = m.hasMatch() ? m.captured(1) : QString();
            fFieldInstruction.clear();
        }
    }

    void AddChar(QChar ch)
    {
        switch (fState.Dest) {
        case Destination::Skip:
            return;
        case Destination::ColourTable:
            if (ch == u';')
                EndColour();
            return;
        case Destination::FieldInstruction:
            if (fFieldInstruction.size() < kMaxFieldInstruction)
                fFieldInstruction += ch;
            return;
        case Destination::Text:
        case Destination::FieldResult:
            fPending += ch;
            return;
        }
    }

    void EndColour()
    {
        if (fColours.size() < kMaxColours)
            fColours.push_back(fColourSet ? QColor(fRed, fGreen, fBlue) : QColor());
        fRed = fGreen = fBlue = 0;
        fColourSet = false;
    }

    QTextCharFormat Format() const
    {
        QTextCharFormat f;
        f.setFontWeight(fState.Bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(fState.Italic);
        f.setFontUnderline(fState.Underline);
        f.setFontPointSize(fState.HalfPoints > 0 ? fState.HalfPoints / 2.0 : fBase);
        if (fState.Colour > 0 && fState.Colour < fColours.size() && fColours[fState.Colour].isValid())
            f.setForeground(fColours[fState.Colour]);
        if (!fState.Link.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(fState.Link);
            f.setFontUnderline(true);
        }
        return f;
    }

    void Flush()
    {
        if (fPending.isEmpty())
            return;
        if (!fBlockStarted)
            StartBlock();
        fCursor.insertText(fPending, Format());
        fPending.clear();
    }

    void StartBlock()
    {
        QTextBlockFormat block = fCursor.blockFormat();
        block.setAlignment(fState.Align);
        fCursor.setBlockFormat(block);
        fBlockStarted = true;
    }

    void Paragraph()
    {
        Flush();
        if (!fBlockStarted)
            StartBlock();
        fCursor.insertBlock();
        fBlockStarted = false;
    }

    bool Visible() const { return fState.Dest == Destination::Text || fState.Dest == Destination::FieldResult; }

    void ControlWord()
    {
        if (fPos >= fIn.size())
            return;
        const char c = fIn[fPos];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            ++fPos;
            ControlSymbol(c);
            return;
        }
        const qsizetype start = fPos;
        while (fPos < fIn.size() && ((fIn[fPos] >= 'a' && fIn[fPos] <= 'z') || (fIn[fPos] >= 'A' && fIn[fPos] <= 'Z')))
            ++fPos;
        // No word we know is longer; a longer one is read whole and matches nothing.
        const QByteArrayView word = fIn.sliced(start, qMin<qsizetype>(fPos - start, 32));
        bool hasParam = false;
        bool negative = false;
        int64_t value = 0;
        if (fPos < fIn.size() && fIn[fPos] == '-') {
            negative = true;
            ++fPos;
        }
        int digits = 0;
        while (fPos < fIn.size() && fIn[fPos] >= '0' && fIn[fPos] <= '9') {
            if (digits < 10)
                value = value * 10 + (fIn[fPos] - '0');
            ++digits;
            ++fPos;
            hasParam = true;
        }
        if (negative)
            value = -value;
        if (fPos < fIn.size() && fIn[fPos] == ' ')
            ++fPos;
        Word(word, hasParam, int(std::clamp<int64_t>(value, -2147483647, 2147483647)));
    }

    void ControlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            if (fPos + 2 <= fIn.size()) {
                bool ok = false;
                const int v = QByteArray(fIn.data() + fPos, 2).toInt(&ok, 16);
                fPos += 2;
                if (!ok)
                    return;
                if (fSkipChars > 0) {
                    --fSkipChars;
                    return;
                }
                AddChar(FromCodePage(uint8_t(v)));
            } else {
                fPos = fIn.size();
            }
            return;
        }
        case '\\':
        case '{':
        case '}':
            AddChar(QChar(c));
            return;
        case '~':
            AddChar(QChar(0x00A0));
            return;
        case '_':
            AddChar(QChar(0x2011));
            return;
        case '*':
            // The group is an optional destination: skipped unless its word is one we know.
            fStarPending = true;
            return;
        case '\r':
        case '\n':
            if (Visible())
                Paragraph();
            return;
        default: // \- optional hyphen, \: and the rest
            return;
        }
    }

    void Word(QByteArrayView w, bool hasParam, int param)
    {
        const bool on = !hasParam || param != 0;
        const bool star = fStarPending;
        fStarPending = false;
        if (w == "fldinst") {
            if (fState.Dest != Destination::Skip)
                fState.Dest = Destination::FieldInstruction;
            return;
        }
        if (w == "fldrslt") {
            if (fState.Dest != Destination::Skip) {
                Flush();
                fState.Dest = Destination::FieldResult;
                fState.Link = fPendingLink;
                fPendingLink.clear();
            }
            return;
        }
        if (w == "colortbl") {
            fState.Dest = Destination::ColourTable;
            return;
        }
        static const QByteArrayView skipped[] = {
            "fonttbl",           "stylesheet", "info",     "pict",    "object",    "header",    "footer",
            "headerl",           "headerr",    "headerf",  "footerl", "footerr",   "footerf",   "listtable",
            "listoverridetable", "filetbl",    "revtbl",   "rsidtbl", "generator", "themedata", "colorschememapping",
            "latentstyles",      "datastore",  "xmlnstbl", "mmathPr", "footnote",  "pn",        "nonshppict",
            "bkmkstart",         "bkmkend",    "field0"};
        for (const QByteArrayView s : skipped) {
            if (w == s) {
                fState.Dest = Destination::Skip;
                return;
            }
        }
        if (star) {
            fState.Dest = Destination::Skip;
            return;
        }
        if (fState.Dest == Destination::ColourTable) {
            const int v = qBound(0, param, 255);
            if (w == "red")
                fRed = v, fColourSet = true;
            else if (w == "green")
                fGreen = v, fColourSet = true;
            else if (w == "blue")
                fBlue = v, fColourSet = true;
            return;
        }
        if (w == "bin") {
            // Raw bytes follow; they are never shown.
            const qsizetype n = hasParam && param > 0 ? qsizetype(param) : 0;
            fPos = qMin(fIn.size(), fPos + n);
            return;
        }
        if (w == "u") {
            if (!hasParam)
                return;
            const int v = param < 0 ? param + 65536 : param;
            if (v >= 0 && v <= 0xFFFF)
                AddChar(QChar(char16_t(v)));
            fSkipChars = fState.UnicodeSkip;
            return;
        }
        if (w == "uc") {
            fState.UnicodeSkip = qBound(0, param, 8);
            return;
        }
        if (!Visible()) {
            if (w == "par" || w == "line" || w == "tab")
                return;
        }
        if (w == "par") {
            if (Visible())
                Paragraph();
        } else if (w == "line") {
            AddChar(QChar::LineSeparator);
        } else if (w == "tab") {
            AddChar(u'\t');
        } else if (w == "pard" || w == "ql" || w == "qc" || w == "qr" || w == "qj") {
            Flush();
            fState.Align = w == "qc"   ? Qt::AlignHCenter
                           : w == "qr" ? Qt::AlignRight
                           : w == "qj" ? Qt::AlignJustify
                                       : Qt::AlignLeft;
            // A paragraph that holds no text yet takes the alignment when its text comes.
            if (fCursor.block().length() <= 1)
                fBlockStarted = false;
        } else if (w == "plain") {
            Flush();
            fState.Bold = fState.Italic = fState.Underline = false;
            fState.HalfPoints = 0;
            fState.Colour = 0;
        } else if (w == "b") {
            Flush();
            fState.Bold = on;
        } else if (w == "i") {
            Flush();
            fState.Italic = on;
        } else if (w == "ul") {
            Flush();
            fState.Underline = on;
        } else if (w == "ulnone") {
            Flush();
            fState.Underline = false;
        } else if (w == "fs") {
            Flush();
            fState.HalfPoints = hasParam ? qBound(2, param, 800) : 0;
        } else if (w == "cf") {
            Flush();
            fState.Colour = qBound(0, param, kMaxColours);
        } else if (w == "emdash") {
            AddChar(QChar(0x2014));
        } else if (w == "endash") {
            AddChar(QChar(0x2013));
        } else if (w == "bullet") {
            AddChar(QChar(0x2022));
        } else if (w == "lquote") {
            AddChar(QChar(0x2018));
        } else if (w == "rquote") {
            AddChar(QChar(0x2019));
        } else if (w == "ldblquote") {
            AddChar(QChar(0x201C));
        } else if (w == "rdblquote") {
            AddChar(QChar(0x201D));
        }
    }

    QByteArrayView fIn;
    qsizetype fPos = 0;
    QTextDocument &fDoc;
    QTextCursor fCursor;
    double fBase;
    tState fState;
    std::vector<tState> fStack;
    int fOverflow = 0;
    bool fStarPending = false;
    int fSkipChars = 0;
    QString fPending;
    bool fBlockStarted = false;
    QList<QColor> fColours;
    int fRed = 0, fGreen = 0, fBlue = 0;
    bool fColourSet = false;
    QString fFieldInstruction;
    QString fPendingLink;
};

} // namespace

bool ReadRtf(QByteArrayView rtf, QTextDocument &document, double baseFontSize)
{
    document.clear();
    if (!rtf.startsWith("{\\rtf"))
        return false;
    QFont font = document.defaultFont();
    font.setPointSizeF(baseFontSize > 0 ? baseFontSize : 11.0);
    document.setDefaultFont(font);
    tRtfReader reader(rtf.sliced(1), document, font.pointSizeF());
    // The first "{" is the outermost group; the reader runs until it closes.
    reader.Run();
    return true;
}
