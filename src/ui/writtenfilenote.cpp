#include "ui/writtenfilenote.h"

#include "platform/shellopen.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolButton>

tWrittenFileNote::tWrittenFileNote(const QString &path, QWidget *parent) : QWidget(parent), fPath(path)
{
    setObjectName(QStringLiteral("WrittenFileNote"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    const QString shown = QDir::toNativeSeparators(path);
    fText = new QLabel(tr("Written to %1").arg(QFileInfo(path).fileName()), this);
    fText->setToolTip(shown);
    auto button = [this](const QString &text, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        return b;
    };
    fOpen = button(tr("Open"), tr("Open %1").arg(shown));
    fFolder = button(tr("Show in Folder"), tr("Show the folder that holds %1").arg(shown));
    fClose = button(QStringLiteral("\u00d7"), tr("Hide this note"));
    fOpen->setObjectName(QStringLiteral("btnOpenWritten"));
    fFolder->setObjectName(QStringLiteral("btnShowWrittenInFolder"));
    layout->addWidget(fText);
    layout->addWidget(fOpen);
    layout->addWidget(fFolder);
    layout->addWidget(fClose);
    layout->addStretch(1);
    connect(fOpen, &QToolButton::clicked, this, [this] {
        if (!platform::ShellOpen(fPath))
            fText->setText(tr("No program opened %1").arg(QFileInfo(fPath).fileName()));
    });
    connect(fFolder, &QToolButton::clicked, this, [this] {
        if (!platform::ShellOpen(fPath, platform::ShellVerb::Explore))
            fText->setText(tr("No file manager opened the folder of %1").arg(QFileInfo(fPath).fileName()));
    });
    connect(fClose, &QToolButton::clicked, this, &QObject::deleteLater);
}

tWrittenFileNote *ShowWrittenFile(const QString &path, QWidget *from)
{
    QMainWindow *main = nullptr;
    for (QWidget *w = from; w && !main; w = w->parentWidget())
        main = qobject_cast<QMainWindow *>(w);
    if (!main)
        for (QWidget *top : QApplication::topLevelWidgets())
            if ((main = qobject_cast<QMainWindow *>(top)))
                break;
    if (!main)
        return nullptr;
    QStatusBar *bar = main->statusBar();
    for (tWrittenFileNote *old : bar->findChildren<tWrittenFileNote *>()) {
        bar->removeWidget(old);
        old->deleteLater();
    }
    auto *note = new tWrittenFileNote(path, bar);
    bar->addWidget(note, 1);
    note->show();
    bar->show();
    return note;
}
