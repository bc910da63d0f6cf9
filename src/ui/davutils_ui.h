#pragma once
// The window side of the utility routines: the one door through which every message box is
// shown, centring and colour conversions.

#include "base/davutils.h"
#include "ui/usermessages.h"

#include <QColor>
#include <QStringList>
#include <functional>

class QMessageBox;
class QWidget;

// Shows a fully built message box and returns the standard button pressed (QMessageBox::exec by
// default). Tests install their own to answer boxes without a modal loop; an empty runner
// restores the default. Returns the runner it replaces.
using MessageBoxRunner = std::function<int(QMessageBox &box)>;
MessageBoxRunner SetMessageBoxRunner(MessageBoxRunner runner);

// Every box of the program is shown here, through the runner.
int RunMessageBox(QMessageBox &box);

// Makes ShowUserMessage (and so InfoBox and TaskMessage, whatever layer calls them) show message
// boxes through RunMessageBox.
void InstallMessageBoxes();

// Moves control horizontally to the middle of its parent (its top stays).
void CenterInParent(QWidget *control);

class QFrame;

// The heading band of the result windows: navy, with white text.
QFrame *MakeBanner(QWidget *parent);

class tConfig;

// When the key exists and window is given: restores left, top, width, height and the maximised
// state from the stored text. Returns whether a placement was applied.
bool ReadWindow(const tConfig &settings, const QString &section, const QString &key, QWidget *window);
// Stores the window's placement (tConfig::WritePlacement's rules).
void WriteWindow(tConfig &settings, const QString &section, const QString &key, const QWidget *window);

// Colours are 0x00BBGGRR (red in the low byte), the layout the settings files store.
QColor ColorRefToQColor(uint32_t color);
uint32_t QColorToColorRef(const QColor &color);

class QFont;
// The hint text to show so that it is at most maxWidth pixels wide in font: unchanged when it
// fits (or maxWidth ≤ 0), else set in a table of that width, in which it wraps.
QString HintTextWithin(const QString &text, const QFont &font, int maxWidth);

class QSize;
// Resizes a window to its default size, made smaller where the screen's work area (less room for
// the frame) has less: a default meant for a large screen must not run off a small or scaled one.
void ResizeWithinScreen(QWidget *window, const QSize &size);
// The room a window's frame takes around it, allowed for by ResizeWithinScreen.
inline constexpr int kWindowFrameAllowance = 40;

// Numbers joined by "-" so that a label may wrap the list after any dash (line breaking keeps a
// dash and the digits after it together otherwise, and a long list would widen its window).
QString WrappingNumberList(const QStringList &numbers);
