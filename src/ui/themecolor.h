#pragma once
// The program's own colours under the desktop's palette. Under a light palette every role is
// the colour the windows were drawn with from the start; under a dark one (the palette's window
// colour is dark) each role has a dark counterpart taken from the palette's base and text
// colours, and every text colour keeps a contrast of at least 4.5:1 with the background it is
// drawn on. Printed pages never ask: paper stays white.

#include <QColor>
#include <QPalette>
#include <QString>

enum class tThemeRole {
    GridBase,      // a grid's or list's cells (white)
    GridText,      // their text (black)
    GridBand,      // every other row of a grid (cream)
    GridDim,       // text of a cell out of reach: a wheel too big or wider than the game (grey)
    GridFace,      // the face below a list's rows and around its cells (silver)
    Selection,     // a selected index cell (light blue)
    SelectionText, // its text (black)
    SelectionDim,  // text of a selected cell out of reach (navy)
    Link,          // links and blue hints on the window
    Warning,       // a warning line on the window (dark red)
};

// A palette is dark when its window colour is.
bool IsDarkPalette(const QPalette &palette);

// The colour of a role under a palette; without one, under the application's palette.
QColor ThemeColor(tThemeRole role, const QPalette &palette);
QColor ThemeColor(tThemeRole role);

// WCAG 2 relative luminance (0 black … 1 white) and contrast ratio (1 … 21).
double RelativeLuminance(const QColor &colour);
double ContrastRatio(const QColor &a, const QColor &b);

// preferred when it reads on background (contrast at least minimum), else preferred moved
// toward black or white, whichever the background leaves more room for, just far enough.
QColor ReadableOn(const QColor &background, const QColor &preferred, double minimum = 4.5);

// A colour as rich text and style sheets want it ("#rrggbb").
QString HtmlColor(const QColor &colour);

// A page's style sheet under the palette: unchanged under a light one; under a dark one every
// background colour becomes the grid band and every text colour its counterpart of inverted
// lightness, readable on the palette's base and on the band.
QString ThemedStyleSheet(const QString &css, const QPalette &palette);
