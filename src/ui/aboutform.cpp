#include "ui/aboutform.h"
#include "base/datetext.h"

#include "base/davutils_files.h"
#include "output/printengine.h"
#include "base/settingspath.h"
#include "platform/shellopen.h"
#include "ui/desktopopen.h"
#include "ui/basedata.h"
#include "ui/internetchecks.h"
#include "version.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QApplication>

namespace {

QPointer<TAboutForm> gAboutForm;


// The title in large white bold letters over a black copy a few pixels down and right.
class tShadowTitle : public QWidget
{
public:
    tShadowTitle(const QString &text, QWidget *parent) : QWidget(parent), fText(text)
    {
        QFont font(QStringLiteral("Tahoma"), 30, QFont::Bold);
        setFont(font);
        setMinimumHeight(QFontMetrics(font).height() + 8);
        setMinimumWidth(QFontMetrics(font).horizontalAdvance(text) + 12);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        const QRect area = rect().adjusted(0, 0, -4, -4);
        painter.setPen(Qt::black);
        painter.drawText(area.translated(4, 4), Qt::AlignCenter, fText);
        painter.setPen(Qt::white);
        painter.drawText(area, Qt::AlignCenter, fText);
    }

private:
    QString fText;
};

class tClickableImage : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && onClick)
            onClick();
    }
};

} // namespace

tFolderLabel::tFolderLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    setPalette(palette);
    SetHot(false);
}

void tFolderLabel::SetHot(bool hot)
{
    QFont f = font();
    f.setBold(true);
    f.setUnderline(hot);
    setFont(f);
}

void tFolderLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    SetHot(true);
}

void tFolderLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    SetHot(false);
}

void tFolderLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

QString TAboutForm::WebSiteAddress(const TBaseData *config)
{
    // The one site address of the program: the online services fetch from it too.
    return config ? tOnlineServices::SettingsOf(*config).SiteAddress : tOnlineSettings().SiteAddress;
}

TAboutForm::TAboutForm(const QString &versionText, bool splash, TBaseData *config, QWidget *parent)
    // An ordinary window, never above the others: a dialog that opens later must show on top,
    // or the player sees About but cannot reach it or the dialog below.
    : QDialog(parent, Qt::Dialog | (splash ? Qt::FramelessWindowHint : Qt::WindowFlags()))
{
    setObjectName(QStringLiteral("TAboutForm"));
    setWindowTitle(tr("About Tessaro"));
    setAttribute(Qt::WA_DeleteOnClose);

    fProgramFolder = RemoveTrailingBackslashes(QFileInfo(ProgramFilePath()).absolutePath());
    fDataFolder = config ? RemoveTrailingBackslashes(config->SettingsFolder()) : QString();
    fHistoryFolder = config ? RemoveTrailingBackslashes(config->HistoryFolder()) : QString();
    fWebSite = WebSiteAddress(config);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(6);
    layout->addWidget(new tShadowTitle(tr("Tessaro\u2122"), this));

    auto whiteLabel = [this](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        return label;
    };
    fVersion = whiteLabel(tr("Version: ") + versionText);
    fVersion->setObjectName(QStringLiteral("lbVersion"));
    const QDate released = QDate::fromString(QStringLiteral(TESSARO_RELEASE_DATE), Qt::ISODate);
    fReleased = whiteLabel(tr("Released: ") + ShortDateText(released));
    fReleased->setObjectName(QStringLiteral("lbReleased"));
    layout->addWidget(fVersion);
    layout->addWidget(fReleased);

    auto *picture = new tClickableImage(this);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setAlignment(Qt::AlignCenter);
    // Scaled from 32-bit colour: the logo's palette format would be scaled through a painter that
    // hands the work to Qt's thread pool and waits for it, a wait that can hold up the start.
    picture->setPixmap(QPixmap::fromImage(LoadProgramLogo(true)
                                              .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                              .scaledToHeight(96, Qt::SmoothTransformation)));
    picture->setCursor(Qt::PointingHandCursor);
    picture->setToolTip(fWebSite);
    picture->setAccessibleName(tr("Web site"));
    picture->onClick = [this] { OpenOrTell(fWebSite, this); };
    layout->addWidget(picture);

    fProgramLabel = new tFolderLabel(tr("Program Folder"), this);
    fProgramLabel->setObjectName(QStringLiteral("lbProgramFolder"));
    fProgramLabel->setToolTip(tr("Program: %1\nClick to explore folder.").arg(fProgramFolder));
    connect(fProgramLabel, &tFolderLabel::clicked, this,
            [this] { OpenOrTell(fProgramFolder, this, platform::ShellVerb::Explore); });
    layout->addWidget(fProgramLabel);

    fDataLabel = new tFolderLabel(tr("Data Folder"), this);
    fDataLabel->setObjectName(QStringLiteral("lbDataFolder"));
    fDataLabel->setToolTip(
        tr("Data: %1\nClick to put this folder location on the clipboard and explore folder.").arg(fDataFolder));
    connect(fDataLabel, &tFolderLabel::clicked, this, [this] {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(fDataFolder);
        fDataLabel->setToolTip(tr("Data: ") + fDataFolder);
        OpenOrTell(fDataFolder, this, platform::ShellVerb::Explore);
    });
    layout->addWidget(fDataLabel);

    if (config) {
        fHistoryLabel = new tFolderLabel(tr("Qvh Files Folder"), this);
        fHistoryLabel->setObjectName(QStringLiteral("lbHistoryFolder"));
        fHistoryLabel->setToolTip(
            tr("Location of Quorvex History Files currently selected: %1. \nClick to Explore.").arg(fHistoryFolder));
        connect(fHistoryLabel, &tFolderLabel::clicked, this,
                [this] { OpenOrTell(fHistoryFolder, this, platform::ShellVerb::Explore); });
        layout->addWidget(fHistoryLabel);
    }

    fLink = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:#ffff80\">%2</a>")
                           .arg(fWebSite.toHtmlEscaped(), QUrl(fWebSite).host().toHtmlEscaped()),
                       this);
    fLink->setObjectName(QStringLiteral("lbLink"));
    fLink->setAlignment(Qt::AlignCenter);
    fLink->setTextFormat(Qt::RichText);
    fLink->setOpenExternalLinks(false);
    connect(fLink, &QLabel::linkActivated, this, [this](const QString &link) { OpenOrTell(link, this); });
    layout->addWidget(fLink);

    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    adjustSize();
    if (parent)
        move(parent->geometry().center() - rect().center());

    if (splash) {
        fFade = new QTimer(this);
        fFade->setInterval(1000);
        connect(fFade, &QTimer::timeout, this, &TAboutForm::FadeTick);
        fFade->start();
        // Any key or click in the program, or a dialog coming up, ends the splash.
        if (qApp)
            qApp->installEventFilter(this);
    }
}

TAboutForm::~TAboutForm()
{
    if (fFade && qApp)
        qApp->removeEventFilter(this);
}

bool TAboutForm::eventFilter(QObject *watched, QEvent *event)
{
    if (!fFade || fSplashEnded)
        return false;
    bool end = false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        end = true;
        break;
    case QEvent::Show:
        if (auto *widget = qobject_cast<QWidget *>(watched))
            end = widget != this && widget->isWindow() && widget->windowModality() != Qt::NonModal;
        break;
    default:
        break;
    }
    if (end) {
        fSplashEnded = true;
        fFade->stop();
        // Closed once the event is done with: the click or key goes on to its own widget.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
    }
    return false;
}

bool TAboutForm::Fading() const
{
    return fFade && fFade->isActive();
}

int TAboutForm::FadeInterval() const
{
    return fFade ? fFade->interval() : 0;
}

void TAboutForm::FadeTick()
{
    if (!fFade)
        return;
    if (fFirstTick) {
        fFirstTick = false;
        fFade->setInterval(85);
        fOpacity = 255;
    } else {
        fOpacity -= 5;
        if (fFade->interval() >= 11)
            fFade->setInterval(fFade->interval() - 2);
    }
    setWindowOpacity(fOpacity / 255.0);
    if (fOpacity < 5) {
        fFade->stop();
        close();
    }
}


void TAboutForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor(255, 0, 0));
    shade.setColorAt(1, QColor(128, 0, 0));
    painter.fillRect(rect(), shade);
}

TAboutForm *ShowAbout(const QString &versionText, bool splash, TBaseData *config, QWidget *parent)
{
    if (!gAboutForm)
        gAboutForm = new TAboutForm(versionText, splash, config, parent);
    gAboutForm->show();
    gAboutForm->raise();
    return gAboutForm;
}

TAboutForm *OpenAboutForm()
{
    return gAboutForm;
}
