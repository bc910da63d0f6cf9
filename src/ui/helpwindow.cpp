#include "ui/helpwindow.h"

#include "platform/shellopen.h"
#include "ui/desktopopen.h"
#include "ui/themecolor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kPageRole = Qt::UserRole;

// The pages' style sheet follows the palette, so a dark desktop gets light text on dark pages.
class tHelpBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl &name) override
    {
        QVariant loaded = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::StyleSheetResource || !loaded.isValid())
            return loaded;
        const QString css =
            loaded.typeId() == QMetaType::QByteArray ? QString::fromUtf8(loaded.toByteArray()) : loaded.toString();
        return ThemedStyleSheet(css, palette());
    }
};

void FillList(QListWidget *list, const tHelpIndex &index, const QStringList &names)
{
    list->clear();
    for (const QString &name : names)
        for (const tHelpPage &page : index.Pages())
            if (page.fileName == name) {
                auto *item = new QListWidgetItem(page.title, list);
                item->setData(kPageRole, page.fileName);
            }
}

} // namespace

THelpWindow::THelpWindow(const QString &folder, QWidget *parent) : QWidget(parent, Qt::Window), fIndex(folder)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Tessaro Help"));

    fContents = new QListWidget;
    fContents->setObjectName(QStringLiteral("HelpContents"));
    QStringList all;
    for (const tHelpPage &page : fIndex.Pages())
        all.append(page.fileName);
    FillList(fContents, fIndex, all);

    auto *searchPage = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    fSearchBox = new QLineEdit;
    fSearchBox->setObjectName(QStringLiteral("HelpSearch"));
    fSearchBox->setPlaceholderText(tr("Words to find"));
    fSearchBox->setClearButtonEnabled(true);
    fResults = new QListWidget;
    fResults->setObjectName(QStringLiteral("HelpResults"));
    searchLayout->addWidget(fSearchBox);
    searchLayout->addWidget(fResults, 1);
    connect(fSearchBox, &QLineEdit::textChanged, this, &THelpWindow::Search);
    connect(fSearchBox, &QLineEdit::returnPressed, this, [this] {
        if (fResults->count() > 0)
            ShowPage(fResults->item(0)->data(kPageRole).toString());
    });

    fTabs = new QTabWidget;
    fTabs->addTab(fContents, tr("&Contents"));
    fTabs->addTab(searchPage, tr("&Search"));

    fBrowser = new tHelpBrowser;
    fBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    fBrowser->setSearchPaths({folder});
    fBrowser->setOpenLinks(false);
    connect(fBrowser, &QTextBrowser::anchorClicked, this, &THelpWindow::FollowLink);

    for (QListWidget *list : {fContents, fResults}) {
        connect(list, &QListWidget::itemActivated, this,
                [this](QListWidgetItem *item) { ShowPage(item->data(kPageRole).toString()); });
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { ShowPage(item->data(kPageRole).toString()); });
    }

    auto *splitter = new QSplitter;
    splitter->addWidget(fTabs);
    splitter->addWidget(fBrowser);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 800);
    resize(std::min(1000, screen.width() * 3 / 4), std::min(720, screen.height() * 3 / 4));
    splitter->setSizes({width() / 4, width() * 3 / 4});
}

void THelpWindow::ShowContext(int context)
{
    const QString page = fIndex.PageFor(context);
    if (!page.isEmpty())
        ShowPage(page);
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void THelpWindow::ShowPage(const QString &fileName)
{
    fCurrentPage = fileName;
    fBrowser->setSource(QUrl::fromLocalFile(QDir(fIndex.Folder()).filePath(fileName)));
    for (int i = 0; i < fContents->count(); ++i)
        if (fContents->item(i)->data(kPageRole).toString() == fileName)
            fContents->setCurrentRow(i);
}

void THelpWindow::Search(const QString &query)
{
    FillList(fResults, fIndex, fIndex.Search(query));
    if (fTabs->currentIndex() != 1)
        fTabs->setCurrentIndex(1);
}

void THelpWindow::FollowLink(const QUrl &url)
{
    // Pages of the help folder open here; web and mail addresses go to the desktop.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        OpenOrTell(url.toString(), this);
        return;
    }
    const QUrl resolved = fBrowser->source().resolved(url);
    if (!resolved.isLocalFile())
        return;
    const QFileInfo target(resolved.toLocalFile());
    if (QDir::cleanPath(target.absolutePath()) != QDir::cleanPath(QFileInfo(fIndex.Folder()).absoluteFilePath()))
        return;
    ShowPage(target.fileName());
    if (resolved.hasFragment())
        fBrowser->scrollToAnchor(resolved.fragment());
}

int HelpContextOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant context = w->property("helpContext");
        if (context.isValid() && context.toInt() != 0)
            return context.toInt();
    }
    return 0;
}

namespace {

class tHelpWindowHook : public QObject, public tHelpHook
{
public:
    explicit tHelpWindowHook(const QString &folder) : fFolder(folder)
    {
        if (qApp)
            qApp->installEventFilter(this);
    }
    ~tHelpWindowHook() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
        delete fWindow.data();
    }

    void Show(int context) override
    {
        if (!fWindow)
            fWindow = new THelpWindow(fFolder);
        fWindow->ShowContext(context);
        KeepUsableBeside(QApplication::activeModalWidget());
    }
    void CloseAll() override
    {
        if (fWindow)
            fWindow->close();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1
            || static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier)
            return false;
        // Key presses pass the filter once per widget they reach; answer the first.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() == fWindow.data())
            return false;
        Show(HelpContextOf(QApplication::focusWidget() ? QApplication::focusWidget() : widget));
        return true;
    }

private:
    // A modal dialog blocks every window but its own (transient) children: the help window
    // becomes one, so it takes keys and clicks beside the dialog; it outlives the dialog.
    void KeepUsableBeside(QWidget *modal)
    {
        QWindow *help = fWindow ? fWindow->windowHandle() : nullptr;
        if (!help || !modal || modal->window() == fWindow.data())
            return;
        QWindow *dialog = modal->window()->windowHandle();
        if (dialog && help->transientParent() != dialog)
            help->setTransientParent(dialog);
        fWindow->raise();
        fWindow->activateWindow();
    }

    QString fFolder;
    QPointer<THelpWindow> fWindow;
};

} // namespace

std::unique_ptr<tHelpHook> MakeHelpHook(const QString &helpFolder)
{
    return std::make_unique<tHelpWindowHook>(helpFolder);
}
