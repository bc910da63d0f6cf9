#pragma once
// The message viewer: the stored messages of the maker (".rtf" files in the messages folder),
// oldest first, with previous, next, delete to the trash, and links that open in the desktop's
// browser or mail program.

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTextBrowser;
class QUrl;

struct tStoredMessage {
    QString Name; // base name, lower case
    QString Path;
    QDate Day;
};

// The ".rtf" files of folder, oldest first (by modification day, then name).
QList<tStoredMessage> ListStoredMessages(const QString &folder);

// The displayed part and the parameters part ("|Parameters|…") of a stored file.
void SplitMessageParameters(const QByteArray &file, QByteArray &text, QString &parameters);

// Only web and mail addresses are opened.
bool IsOpenableLink(const QUrl &url);

class TViewAlertForm : public QDialog
{
    Q_OBJECT
public:
    // startName: the message to show first (empty: the newest).
    TViewAlertForm(const QString &folder, const QString &startName, QWidget *parent = nullptr);

    int Current() const { return fCurrent; }
    int Count() const { return int(fMessages.size()); }
    void ShowMessage(int i);
    void Previous();
    void Next();
    void DeleteCurrent();
    // A click on an address in the text.
    void OpenLink(const QUrl &url);

    QTextBrowser *View() const { return rtfEdit; }
    QPushButton *PrevButton() const { return btnPrev; }
    QPushButton *NextButton() const { return BtnNext; }
    QPushButton *DeleteButton() const { return btnDelete; }
    QLabel *LinkLabel() const { return lbHyperLink; }

private:
    void MarkAddresses();

    QString fFolder;
    QList<tStoredMessage> fMessages;
    int fCurrent = -1;
    QTextBrowser *rtfEdit = nullptr;
    QPushButton *btnPrev = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *BtnClose = nullptr;
    QLabel *lbHyperLink = nullptr;
};

// Stores a non-empty content as name + ".rtf" (a name that is not a plain file name is refused)
// and opens the viewer at that message, or at the newest one without a name.
void ShowMessages(const QString &folder, const QString &name, const QByteArray &content, QWidget *parent = nullptr);

// When set, called with each viewer in place of running it (tests look at it); returns the one replaced.
using tViewAlertHook = std::function<void(TViewAlertForm &form)>;
tViewAlertHook SetViewAlertHook(tViewAlertHook hook);
