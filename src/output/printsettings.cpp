#include "output/printsettings.h"

#include "base/config.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <QCoreApplication>

tPrintSettings DefaultPrintSettings()
{
    return tPrintSettings{};
}

tFontRec DefaultPrnTitleFont()
{
    return {QStringLiteral("Tahoma"), 9, 0, 0x00000000};
}

tFontRec DefaultPrnHdgFont()
{
    return {QStringLiteral("Tahoma"), 7, 0, 0x00000000};
}

const std::array<tNamedPrintColor, 20> &NamedPrintColors()
{
    static const std::array<tNamedPrintColor, 20> colors{{
        {0x00000000, "Black"},  {0x00000080, "Maroon"},     {0x000000FF, "Red"},     {0x00008000, "Green"},
        {0x00008080, "Olive"},  {0x0000FF00, "Lime"},       {0x0000FFFF, "Yellow"},  {0x00800000, "Navy"},
        {0x00800080, "Purple"}, {0x00808000, "Teal"},       {0x00808080, "Gray"},    {0x00A4A0A0, "MedGray"},
        {0x00C0C0C0, "Silver"}, {0x00C0DCC0, "MoneyGreen"}, {0x00F0CAA6, "SkyBlue"}, {0x00F0FBFF, "Cream"},
        {0x00FF0000, "Blue"},   {0x00FF00FF, "Fuchsia"},    {0x00FFFF00, "Aqua"},    {0x00FFFFFF, "White"},
    }};
    return colors;
}

QString PrintColorName(tColorValue color)
{
    for (const auto &named : NamedPrintColors())
        if (named.Value == color)
            return QString::fromLatin1(named.Name);
    return QCoreApplication::translate("Printsettings", "Custom");
}

QColor ToQColor(tColorValue color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

tColorValue FromQColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return tColorValue(rgb.red()) | (tColorValue(rgb.green()) << 8) | (tColorValue(rgb.blue()) << 16);
}

QString FontToSetting(const tFontRec &font)
{
    QStringList styles;
    if (font.Style & fsBold)
        styles << QStringLiteral("B");
    if (font.Style & fsItalic)
        styles << QStringLiteral("I");
    if (font.Style & fsStrikeOut)
        styles << QStringLiteral("S");
    if (font.Style & fsUnderline)
        styles << QStringLiteral("U");
    // One multi-argument call: a face holding "%2" must not be taken for a place holder.
    return QStringLiteral("%1,%2,[%3],%4")
        .arg(font.Name, QString::number(font.Size), styles.join(QLatin1Char(',')),
             QString::number(font.Color, 16).rightJustified(8, QLatin1Char('0')).toUpper());
}

namespace {

// Optional sign and decimal digits, surrounding blanks allowed; false for anything else.
bool ReadSize(QStringView text, int32_t &size)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    if (v == 0)
        return false;
    const int64_t magnitude = std::min<int64_t>(std::llabs(v), kMaxFontPoints);
    size = int32_t(v < 0 ? -magnitude : magnitude);
    return true;
}

// Hexadecimal digits after an optional "#" or "$", up to the first other character.
bool ReadHexColor(QStringView text, tColorValue &color)
{
    text = text.trimmed();
    if (!text.isEmpty() && (text.front() == QLatin1Char('#') || text.front() == QLatin1Char('$')))
        text = text.mid(1);
    uint64_t value = 0;
    int digits = 0;
    for (QChar c : text) {
        int d;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d = c.unicode() - '0';
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            d = c.unicode() - 'a' + 10;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            d = c.unicode() - 'A' + 10;
        else
            break;
        value = value * 16 + uint64_t(d);
        if (value > 0xFFFFFFFFu)
            return false;
        ++digits;
    }
    if (digits == 0)
        return false;
    color = tColorValue(value);
    return true;
}

} // namespace

tFontRec FontFromSetting(const QString &text, const tFontRec &fallback)
{
    tFontRec font;
    QStringView rest(text);

    qsizetype comma = rest.indexOf(QLatin1Char(','));
    const QStringView face = (comma < 0 ? rest : rest.left(comma)).trimmed();
    font.Name = face.isEmpty() ? fallback.Name : face.toString();
    rest = comma < 0 ? QStringView() : rest.mid(comma + 1);

    comma = rest.indexOf(QLatin1Char(','));
    if (!ReadSize(comma < 0 ? rest : rest.left(comma), font.Size))
        font.Size = fallback.Size;
    rest = comma < 0 ? QStringView() : rest.mid(comma + 1);

    const qsizetype open = rest.indexOf(QLatin1Char('['));
    const qsizetype close = open < 0 ? -1 : rest.indexOf(QLatin1Char(']'), open);
    if (open >= 0 && close > open) {
        for (QChar c : rest.mid(open + 1, close - open - 1)) {
            switch (c.toUpper().unicode()) {
            case 'B':
                font.Style |= fsBold;
                break;
            case 'I':
                font.Style |= fsItalic;
                break;
            case 'S':
                font.Style |= fsStrikeOut;
                break;
            case 'U':
                font.Style |= fsUnderline;
                break;
            default:
                break;
            }
        }
        rest = rest.mid(close + 1);
    }

    comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0 || !ReadHexColor(rest.mid(comma + 1), font.Color))
        font.Color = 0x00000000;
    return font;
}

QString FontDescription(const tFontRec &font)
{
    QString styles;
    if (font.Style & fsBold)
        styles += QCoreApplication::translate("Printsettings", " Bold");
    if (font.Style & fsItalic)
        styles += QCoreApplication::translate("Printsettings", " Italic");
    if (font.Style & fsStrikeOut)
        styles += QCoreApplication::translate("Printsettings", " Strikeout");
    if (font.Style & fsUnderline)
        styles += QCoreApplication::translate("Printsettings", " Underline");
    return QCoreApplication::translate("Printsettings", "%1 %2 pt%3 %4")
        .arg(font.Name, QString::number(std::abs(font.Size)), styles, PrintColorName(font.Color));
}

QString MarginText(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e9)
        return QString();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 3);
}

QString MarginsToSetting(const std::array<double, 4> &margins)
{
    QStringList parts;
    for (double m : margins)
        parts << (std::isfinite(m) ? QString::number(m, 'f', 3) : QStringLiteral("0.000"));
    return parts.join(QLatin1Char(';'));
}

std::array<double, 4> MarginsFromSetting(const QString &text)
{
    std::array<double, 4> margins{0, 0, 0, 0};
    QString normal = text;
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    const QStringList parts = normal.split(QLatin1Char(';'));
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        bool ok = false;
        const double v = parts[i].trimmed().toDouble(&ok);
        margins[size_t(i)] = ok && std::isfinite(v) ? v : 0.0;
    }
    return margins;
}

bool ConvertMarginUnit(tPrintSettings &settings, bool toInches)
{
    if (settings.Inches == toInches)
        return false;
    const double factor = toInches ? kCmToInch : kInchToCm;
    for (double &m : settings.Margins)
        m *= factor;
    settings.Inches = toInches;
    return true;
}

std::array<double, 4> MarginsInInches(const tPrintSettings &settings)
{
    std::array<double, 4> margins = settings.Margins;
    if (!settings.Inches)
        for (double &m : margins)
            m *= kCmToInch;
    return margins;
}

void LimitColHdgFont(tPrintSettings &settings)
{
    if (std::abs(settings.ColHdgFont.Size) > std::abs(settings.MainFont.Size))
        settings.ColHdgFont.Size = settings.MainFont.Size;
}

QFont MakeFont(const tFontRec &font, int dpiY)
{
    QFont f(font.Name);
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    const int points = std::clamp(std::abs(font.Size == 0 ? 9 : font.Size), 1, int(kMaxFontPoints));
    if (font.Size >= 0) {
        f.setPointSize(points);
        return f;
    }
    // A cell height: scale the em size so that one line of text is that tall.
    QFont probe = f;
    probe.setPixelSize(1000);
    const double lineRatio = QFontMetricsF(probe).height() / 1000.0;
    const double cellPixels = points * double(std::max(dpiY, 1)) / 72.0;
    f.setPixelSize(std::max(1, int(std::lround(cellPixels / (lineRatio > 0.5 ? lineRatio : 1.0)))));
    return f;
}

tFontRec FontRecFromQFont(const QFont &font, tColorValue color)
{
    tFontRec rec;
    rec.Name = font.family();
    rec.Size = font.pointSize() > 0 ? font.pointSize() : int32_t(std::lround(font.pointSizeF()));
    if (rec.Size <= 0)
        rec.Size = 9;
    rec.Style = uint8_t((font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0)
                        | (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0));
    rec.Color = color;
    return rec;
}

// ---------------------------------------------------------------------------------------------

QString PrintSettingsSection()
{
    return QStringLiteral("Printer");
}

namespace {
const QString kKeyPrinterID = QStringLiteral("PrinterID");
const QString kKeyInches = QStringLiteral("Inches");
const QString kKeyMargins = QStringLiteral("Margins");
const QString kKeyForceBW = QStringLiteral("ForceBW");
const QString kKeyPortrait = QStringLiteral("Portrait");
const QString kKeyLinesAround = QStringLiteral("LinesAround");
const QString kKeyVertLines = QStringLiteral("VertLines");
const QString kKeyHorzLines = QStringLiteral("HorzLines");
const QString kKeyHdgLines = QStringLiteral("HdgLines");
const QString kKeyMainFont = QStringLiteral("MainFont");
const QString kKeyColHdgFont = QStringLiteral("ColHdgFont");
const QString kKeyColHdgBack = QStringLiteral("ColHdgBack");
} // namespace

bool ReadColorSetting(const QString &text, tColorValue &color)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1Char('$')) || t.startsWith(QLatin1Char('#')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (ok) {
        if (v < INT32_MIN || v > qlonglong(UINT32_MAX))
            return false;
        color = tColorValue(uint32_t(v));
        return true;
    }
    for (const auto &named : NamedPrintColors()) {
        if (t.compare(QLatin1String(named.Name), Qt::CaseInsensitive) == 0) {
            color = named.Value;
            return true;
        }
    }
    return false;
}

void LoadPrintSettings(const tConfig &config, tPrintSettings &settings, const QString &currentPrinter)
{
    settings = DefaultPrintSettings();
    settings.PrinterID = currentPrinter;
    const QString sec = PrintSettingsSection();
    if (!config.SectionExists(sec))
        return;
    const tPrintSettings def = settings;
    settings.PrinterID = config.ReadText(sec, kKeyPrinterID, def.PrinterID);
    settings.Inches = config.ReadBool(sec, kKeyInches, def.Inches);
    if (config.ValueExists(sec, kKeyMargins))
        settings.Margins = MarginsFromSetting(config.ReadText(sec, kKeyMargins, QString()));
    settings.ForceBW = config.ReadBool(sec, kKeyForceBW, def.ForceBW);
    settings.Portrait = config.ReadBool(sec, kKeyPortrait, def.Portrait);
    settings.LinesAround = config.ReadBool(sec, kKeyLinesAround, def.LinesAround);
    settings.VertLines = config.ReadBool(sec, kKeyVertLines, def.VertLines);
    settings.HorzLines = config.ReadInteger(sec, kKeyHorzLines, def.HorzLines);
    settings.HdgLines = config.ReadBool(sec, kKeyHdgLines, def.HdgLines);
    if (config.ValueExists(sec, kKeyMainFont))
        settings.MainFont = FontFromSetting(config.ReadText(sec, kKeyMainFont, QString()), def.MainFont);
    if (config.ValueExists(sec, kKeyColHdgFont))
        settings.ColHdgFont = FontFromSetting(config.ReadText(sec, kKeyColHdgFont, QString()), def.ColHdgFont);
    if (!ReadColorSetting(config.ReadText(sec, kKeyColHdgBack, QString()), settings.ColHdgBack))
        settings.ColHdgBack = def.ColHdgBack;
}

void SavePrintSettings(tConfig &config, const tPrintSettings &settings, const QString &currentPrinter)
{
    const tPrintSettings def = DefaultPrintSettings();
    const QString sec = PrintSettingsSection();
    config.WriteText(sec, kKeyPrinterID, currentPrinter, settings.PrinterID);
    config.WriteBool(sec, kKeyInches, def.Inches, settings.Inches);
    config.WriteText(sec, kKeyMargins, MarginsToSetting(def.Margins), MarginsToSetting(settings.Margins));
    config.WriteBool(sec, kKeyForceBW, def.ForceBW, settings.ForceBW);
    config.WriteBool(sec, kKeyPortrait, def.Portrait, settings.Portrait);
    config.WriteBool(sec, kKeyLinesAround, def.LinesAround, settings.LinesAround);
    config.WriteBool(sec, kKeyVertLines, def.VertLines, settings.VertLines);
    config.WriteInteger(sec, kKeyHorzLines, def.HorzLines, settings.HorzLines);
    config.WriteBool(sec, kKeyHdgLines, def.HdgLines, settings.HdgLines);
    config.WriteText(sec, kKeyMainFont, FontToSetting(def.MainFont), FontToSetting(settings.MainFont));
    config.WriteText(sec, kKeyColHdgFont, FontToSetting(def.ColHdgFont), FontToSetting(settings.ColHdgFont));
    config.WriteInteger(sec, kKeyColHdgBack, int32_t(def.ColHdgBack), int32_t(settings.ColHdgBack));
}
