#pragma once
// The favourites bar of the history chooser: one button per favourite game on a tool bar. A
// click chooses that game; the button's menu removes the favourite or renames its button. What a
// favourite is, where it is stored and when it is refused is tFavoriteList's business.

#include "history/favorites.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QToolButton;
class QWidget;
class tStateAbbrev;

// The input box of "Change Name on Button"; tests install their own. Returns false when the
// player cancelled. An empty runner restores the real box; the previous runner is returned.
using tInputTextRunner =
    std::function<bool(QWidget *parent, const QString &caption, const QString &prompt, QString &text)>;
tInputTextRunner SetInputTextRunner(tInputTextRunner runner);
bool RunInputText(QWidget *parent, const QString &caption, const QString &prompt, QString &text);

class QInputDialog;
// Fills a one-line input box and makes it wide enough for its title (with the frame's buttons
// beside it), its prompt and its text: the style's default of 200 pixels cuts them off.
void PrepareInputDialog(QInputDialog &dialog, const QString &caption, const QString &prompt, const QString &text);

class tFavorites : public QObject
{
    Q_OBJECT
public:
    // toolBar holds the buttons; abbrev keeps the list (neither is owned).
    tFavorites(const QString &folder, tStateAbbrev &abbrev, QWidget *toolBar);
    ~tFavorites() override;

    tFavoriteList &List() { return fList; }
    const QString &Folder() const { return fList.Folder(); }
    void SetFolder(const QString &folder) { fList.SetFolder(folder); }
    QString FavoritePath(const QString &name) { return fList.FavoritePath(name); }

    // Drops favourites whose history file is missing, then makes one button per favourite.
    void BuildButtons();
    // Adds a favourite; a refusal is shown in a message box unless the bar is silent.
    void AddFavorite(const QString &fileName, const QString &displayName, const QString &shortCode,
                     const QString &stateCode);
    void RemoveFavoriteByName(const QString &name);
    // Menu commands on button tag.
    void RemoveFavorite(int tag);
    void ChangeNameOnButton(int tag);

    void SetSilent(bool silent) { fSilent = silent; }
    bool Silent() const { return fSilent; }

    const std::vector<QToolButton *> &Buttons() const { return fButtons; }
    QMenu *ButtonMenu() const { return fMenu; }

    static QString ButtonHint(const QString &displayName);

signals:
    // A favourite button was clicked: its history file, ";" and its state code.
    void chosen(const QString &result);

private:
    void Clicked(int tag);

    tFavoriteList fList;
    QPointer<QWidget> fToolBar;
    QMenu *fMenu = nullptr;
    std::vector<QToolButton *> fButtons;
    int fMenuTag = -1;
    bool fSilent = false;
};
