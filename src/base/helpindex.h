#pragma once
// The help pages: HTML files in one folder, each naming in a
// <meta name="help-context" content="10001 10400"> tag the windows it explains. The index reads
// their titles, contexts and plain text once, and answers which page belongs to a window and
// which pages mention every word of a search.

#include <QString>
#include <QStringList>
#include <vector>

struct tHelpPage {
    QString fileName; // within the help folder
    QString title;
    QList<int> contexts;
    int order = 0; // position in the contents (meta "help-order"), then by title
    QString text;  // the page as plain text, for searching
};

class tHelpIndex
{
public:
    // Reads every *.html file of the folder; unreadable or oversized files are left out.
    explicit tHelpIndex(const QString &folder);

    const QString &Folder() const { return fFolder; }
    // In contents order.
    const std::vector<tHelpPage> &Pages() const { return fPages; }
    // The page of a help context; the contents page ("index.html") for 0 or an unknown context,
    // empty when the folder has neither.
    QString PageFor(int context) const;
    // Pages holding every word of the query (case ignored), most mentions first.
    QStringList Search(const QString &query) const;

    // The parts of one page (exposed for tests).
    static tHelpPage ParsePage(const QString &fileName, const QString &html);

private:
    QString fFolder;
    std::vector<tHelpPage> fPages;
};
