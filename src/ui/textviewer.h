#pragma once
// The plain-text viewer: release notes and notices, paragraphs reflowed to the window's width
// with hanging indents, white on blue in a fixed-pitch font.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class Tviewform : public QDialog
{
    Q_OBJECT
public:
    Tviewform(QWidget *owner, const QString &caption, const QString &text);

    QPlainTextEdit *Memo() const { return fMemo; }
    QPushButton *OkButton() const { return fOk; }
    // Characters that fit in one line of the memo.
    int WidthInCharacters() const;
    // Lays the paragraphs out again for the memo's width (done on show and on every resize).
    void Reflow();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QStringList fParagraphs;
    QPlainTextEdit *fMemo = nullptr;
    QPushButton *fOk = nullptr;
    int fFlowedWidth = -1;
};

// Shows text modally; with an owner the viewer takes the owner's place and size, without one
// half the screen, centred.
void ShowText(QWidget *owner, const QString &caption, const QString &text);
// Reads the file whole (UTF-8) and shows it; a file that cannot be read gets a message naming
// it. Returns whether the text was shown.
bool ShowTextFile(QWidget *owner, const QString &caption, const QString &fileName);
