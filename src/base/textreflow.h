#pragma once
// Plain-text paragraphs for the text viewer: lines that continue a paragraph are joined, and
// paragraphs are broken to a width in characters with a hanging indent, so release notes read
// well at any window width.

#include <QString>
#include <QStringList>

// Cuts text into lines (at CR, CR LF or LF) and joins continuation lines: a line that starts
// with blanks followed by anything but "#", "*" or "=" (its blanks dropped), or a line that
// starts with a letter while the paragraph does too, joins the paragraph with one blank.
// Every other line, an empty one included, starts a paragraph of its own.
QStringList JoinParagraphs(const QString &text);

// Where a paragraph's continuation lines start: the position of its first letter, digit,
// CR or LF within its first 13 characters, 0 when there is none.
int HangingIndent(const QString &paragraph);

// Breaks one paragraph into lines of at most width characters: at the last blank at or before
// the width (the blank dropped), or, without a blank after the first character, after exactly
// width characters. Lines after the first hold width − indent characters behind indent blanks.
QStringList ReflowParagraph(const QString &paragraph, int width);

// All paragraphs reflowed to width, joined by line feeds.
QString ReflowText(const QStringList &paragraphs, int width);
