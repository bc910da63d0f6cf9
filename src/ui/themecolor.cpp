#include "ui/themecolor.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <cmath>

namespace {

double Channel(double c)
{
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QColor Mix(const QColor &a, const QColor &b, double share)
{
    auto m = [share](int x, int y) { return int(std::lround(x + (y - x) * share)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// The design's colours.
QColor LightColor(tThemeRole role)
{
    switch (role) {
    case tThemeRole::GridBase:
        return QColor(0xFF, 0xFF, 0xFF);
    case tThemeRole::GridText:
        return QColor(0x00, 0x00, 0x00);
    case tThemeRole::GridBand:
        return QColor(0xFF, 0xFF, 0xC1);
    case tThemeRole::GridDim:
        return QColor(0x80, 0x80, 0x80);
    case tThemeRole::GridFace:
        return QColor(0xC0, 0xC0, 0xC0);
    case tThemeRole::Selection:
        return QColor(176, 206, 244);
    case tThemeRole::SelectionText:
        return QColor(0x00, 0x00, 0x00);
    case tThemeRole::SelectionDim:
        return QColor(0x00, 0x00, 0x80);
    case tThemeRole::Link:
        return QColor(0x00, 0x00, 0xEE);
    case tThemeRole::Warning:
        return QColor(0xB0, 0x00, 0x00);
    }
    return {};
}

QColor DarkColor(tThemeRole role, const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor text = ReadableOn(base, palette.color(QPalette::Active, QPalette::Text));
    const QColor band = Mix(base, QColor(0xFF, 0xFF, 0x80), 0.12);
    const QColor selection(0x2D, 0x5A, 0x8C);
    switch (role) {
    case tThemeRole::GridBase:
        return base;
    case tThemeRole::GridText:
        return ReadableOn(band, text);
    case tThemeRole::GridBand:
        return band;
    case tThemeRole::GridDim:
        return ReadableOn(band, ReadableOn(base, Mix(base, text, 0.55)));
    case tThemeRole::GridFace:
        return Mix(window, text, 0.2);
    case tThemeRole::Selection:
        return selection;
    case tThemeRole::SelectionText:
        return ReadableOn(selection, text);
    case tThemeRole::SelectionDim:
        return ReadableOn(selection, QColor(0xA9, 0xC7, 0xFF));
    case tThemeRole::Link:
        return ReadableOn(window, ReadableOn(base, QColor(0x8A, 0xB4, 0xF8)));
    case tThemeRole::Warning:
        return ReadableOn(window, ReadableOn(base, QColor(0xFF, 0x8A, 0x80)));
    }
    return {};
}

} // namespace

bool IsDarkPalette(const QPalette &palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

QColor ThemeColor(tThemeRole role, const QPalette &palette)
{
    return IsDarkPalette(palette) ? DarkColor(role, palette) : LightColor(role);
}

QColor ThemeColor(tThemeRole role)
{
    return ThemeColor(role, QGuiApplication::palette());
}

double RelativeLuminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * Channel(c.red()) + 0.7152 * Channel(c.green()) + 0.0722 * Channel(c.blue());
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &background, const QColor &preferred, double minimum)
{
    if (ContrastRatio(background, preferred) >= minimum)
        return preferred;
    // The side with more room: white on a dark background, black on a light one.
    const QColor end = ContrastRatio(background, Qt::white) >= ContrastRatio(background, Qt::black) ? QColor(Qt::white)
                                                                                                    : QColor(Qt::black);
    for (int step = 1; step <= 20; ++step) {
        const QColor moved = Mix(preferred, end, step / 20.0);
        if (ContrastRatio(background, moved) >= minimum)
            return moved;
    }
    return end;
}

QString HtmlColor(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

QString ThemedStyleSheet(const QString &css, const QPalette &palette)
{
    if (!IsDarkPalette(palette))
        return css;
    const QColor base = ThemeColor(tThemeRole::GridBase, palette);
    const QColor band = ThemeColor(tThemeRole::GridBand, palette);
    static const QRegularExpression colour(
        QStringLiteral("(background-color|background|color)(\\s*:\\s*)(#[0-9a-fA-F]{3,6})"));
    QString out;
    qsizetype from = 0;
    for (auto it = colour.globalMatch(css); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QColor c = QColor::fromString(m.captured(3));
        if (m.captured(1) == QLatin1String("color")) {
            const QColor hsl = c.toHsl();
            c = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), 255 - hsl.lightness());
            c = ReadableOn(band, ReadableOn(base, c));
        } else {
            c = band;
        }
        out += css.mid(from, m.capturedStart(3) - from) + HtmlColor(c);
        from = m.capturedEnd(3);
    }
    return out + css.mid(from);
}
