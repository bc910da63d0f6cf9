#pragma once
// A reader for the rich text the maker's messages are written in, into a QTextDocument.
//
// It knows paragraphs (\par, \pard and the alignments \ql \qc \qr \qj), bold, italic and
// underline (with their "0" forms and \ulnone), \plain, font sizes (\fs), the colour table with
// \cf, \tab, \line, \u with its \uc replacement count, \'hh in the Windows Latin code page, the
// escaped characters \\ \{ \} \~ \_ \-, \bin, and hyperlink fields (the result text becomes a
// link). Destinations it does not show (font table, style sheet, information, pictures, objects,
// headers and footers, anything marked \*) are skipped whole. Anything else is ignored.
//
// Input is untrusted: nesting, numbers, counts and the amount of text are bounded, and damaged
// input gives whatever text was readable, never a crash.

#include <QByteArrayView>

class QTextDocument;

// Replaces the document's content. False, with the document left empty, when the bytes do not
// begin with "{\rtf". baseFontSize (points) is used where the text names no size.
bool ReadRtf(QByteArrayView rtf, QTextDocument &document, double baseFontSize = 11.0);
