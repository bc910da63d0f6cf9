#pragma once
// The help window: the pages of the help folder with their contents, a search and the page
// shown; F1 anywhere opens the page of the window in front (its "helpContext" property).

#include "base/helpindex.h"
#include "ui/basedata.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QTabWidget;

class THelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit THelpWindow(const QString &folder, QWidget *parent = nullptr);

    // Shows the page of the context (0: the contents page) and brings the window to the front.
    void ShowContext(int context);
    void ShowPage(const QString &fileName);
    // Lists the pages that hold every word of the query.
    void Search(const QString &query);

    const tHelpIndex &Index() const { return fIndex; }
    QTextBrowser *Browser() const { return fBrowser; }
    QListWidget *Contents() const { return fContents; }
    QListWidget *Results() const { return fResults; }
    QLineEdit *SearchBox() const { return fSearchBox; }
    QString CurrentPage() const { return fCurrentPage; }

private:
    void FollowLink(const QUrl &url);

    tHelpIndex fIndex;
    QString fCurrentPage;
    QTabWidget *fTabs = nullptr;
    QListWidget *fContents = nullptr;
    QLineEdit *fSearchBox = nullptr;
    QListWidget *fResults = nullptr;
    QTextBrowser *fBrowser = nullptr;
};

// The help context of a widget: its own "helpContext" property or its nearest parent's.
int HelpContextOf(const QWidget *widget);

// The help hook of the settings object: one help window for the program, and F1.
std::unique_ptr<tHelpHook> MakeHelpHook(const QString &helpFolder);
