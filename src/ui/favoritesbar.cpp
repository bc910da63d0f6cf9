#include "ui/favoritesbar.h"
#include "ui/usermessages.h"

#include "ui/usermessages.h"
#include "base/runlog.h"
#include "history/stateabbrev.h"

#include <QAction>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

namespace {

tInputTextRunner &InputRunner()
{
    static tInputTextRunner runner;
    return runner;
}

} // namespace

tInputTextRunner SetInputTextRunner(tInputTextRunner runner)
{
    tInputTextRunner previous = std::move(InputRunner());
    InputRunner() = std::move(runner);
    return previous;
}

bool RunInputText(QWidget *parent, const QString &caption, const QString &prompt, QString &text)
{
    if (InputRunner())
        return InputRunner()(parent, caption, prompt, text);
    QInputDialog dialog(parent);
    PrepareInputDialog(dialog, caption, prompt, text);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok)
        text = dialog.textValue();
    return ok;
}

void PrepareInputDialog(QInputDialog &dialog, const QString &caption, const QString &prompt, const QString &text)
{
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    // Title bars commonly use a bold face; the frame's icon and buttons take about 140 pixels.
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const QFontMetrics body(dialog.font());
    const int room = std::max({360, title.horizontalAdvance(caption) + 140, body.horizontalAdvance(prompt) + 40,
                               std::min(body.horizontalAdvance(text) + 60, 600)});
    // The box keeps its layout's size, so the width goes to the line edit.
    if (auto *edit = dialog.findChild<QLineEdit *>())
        edit->setMinimumWidth(room - 24);
    dialog.setMinimumWidth(room);
}

tFavorites::tFavorites(const QString &folder, tStateAbbrev &abbrev, QWidget *toolBar)
    : QObject(toolBar), fList(abbrev, folder), fToolBar(toolBar)
{
    LogLine(QStringLiteral("tFavorites.create"));
    fMenu = new QMenu(toolBar);
    fMenu->setObjectName(QStringLiteral("FavoriteMenu"));
    QAction *remove = fMenu->addAction(tr("Remove Favorite"));
    connect(remove, &QAction::triggered, this, [this] { RemoveFavorite(fMenuTag); });
    QAction *rename = fMenu->addAction(tr("Change Name on Button"));
    connect(rename, &QAction::triggered, this, [this] { ChangeNameOnButton(fMenuTag); });
    BuildButtons();
}

tFavorites::~tFavorites()
{
    LogLine(QStringLiteral("tFavorites.Destroy"));
}

QString tFavorites::ButtonHint(const QString &displayName)
{
    return tr("Select ") + displayName + tr(" Lottery. Right click to remove this favorite or to change the label.");
}

void tFavorites::BuildButtons()
{
    fList.DropMissing();
    if (!fToolBar)
        return;
    tStateAbbrev &abbrev = fList.Abbrev();
    const int count = abbrev.FavoriteCount();
    while (int(fButtons.size()) > count) {
        delete fButtons.back();
        fButtons.pop_back();
    }
    int x = 10;
    for (int j = 0; j < count; ++j) {
        if (j >= int(fButtons.size())) {
            auto *button = new QToolButton(fToolBar);
            button->setObjectName(QStringLiteral("FavoriteButton%1").arg(j));
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(button, &QToolButton::clicked, this, [this, button] { Clicked(button->property("tag").toInt()); });
            connect(button, &QWidget::customContextMenuRequested, this, [this, button](const QPoint &pos) {
                fMenuTag = button->property("tag").toInt();
                fMenu->popup(button->mapToGlobal(pos));
            });
            fButtons.push_back(button);
        }
        QToolButton *button = fButtons[size_t(j)];
        const QString caption = abbrev.FavoriteCaption(j);
        button->setText(caption);
        button->setProperty("tag", j);
        button->setToolTip(ButtonHint(abbrev.FavoriteDisplayName(j)));
        const int width = button->fontMetrics().horizontalAdvance(caption) + 10;
        button->setGeometry(x, 0, width, fToolBar->height());
        button->show();
        x += width;
    }
}

void tFavorites::AddFavorite(const QString &fileName, const QString &displayName, const QString &shortCode,
                             const QString &stateCode)
{
    const QString refusal = fList.AddFavorite(fileName, displayName, shortCode, stateCode);
    if (refusal.isEmpty())
        BuildButtons();
    else if (!fSilent)
        InfoBox(refusal);
}

void tFavorites::RemoveFavoriteByName(const QString &name)
{
    fList.Abbrev().DeleteFavoriteByName(name);
    BuildButtons();
}

void tFavorites::RemoveFavorite(int tag)
{
    fList.Abbrev().DeleteFavorite(tag);
    BuildButtons();
}

void tFavorites::ChangeNameOnButton(int tag)
{
    tStateAbbrev &abbrev = fList.Abbrev();
    if (tag < 0 || tag >= abbrev.FavoriteCount())
        return;
    QString caption = abbrev.FavoriteCaption(tag);
    if (!RunInputText(fToolBar, tr("Change Favorite Caption"), tr("New Favorite Caption"), caption)
        || caption.trimmed().isEmpty())
        return;
    abbrev.SetFavoriteCaption(tag, caption.trimmed());
    BuildButtons();
}

void tFavorites::Clicked(int tag)
{
    const QString result = fList.ChoiceFor(tag);
    if (!result.isEmpty())
        emit chosen(result);
}
