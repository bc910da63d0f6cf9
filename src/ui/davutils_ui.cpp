// Message boxes: the one door every box goes through, and the task message with its
// verification check box.

#include "ui/davutils_ui.h"

#include "base/config.h"
#include "output/printsettings.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTextDocument>
#include <QCoreApplication>
#include <QThread>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>

namespace {

int RunBoxModally(QMessageBox &box)
{
    box.exec();
    return int(box.standardButton(box.clickedButton()));
}

MessageBoxRunner &CurrentRunner()
{
    static MessageBoxRunner runner;
    return runner;
}


struct ButtonMapping {
    uint32_t bit;
    int32_t id;
    QMessageBox::StandardButton button;
};

// In the order the buttons are offered.
constexpr ButtonMapping kButtons[] = {
    {TaskButton::Ok, TaskResult::Ok, QMessageBox::Ok},
    {TaskButton::Yes, TaskResult::Yes, QMessageBox::Yes},
    {TaskButton::No, TaskResult::No, QMessageBox::No},
    {TaskButton::Retry, TaskResult::Retry, QMessageBox::Retry},
    {TaskButton::Cancel, TaskResult::Cancel, QMessageBox::Cancel},
};

QMessageBox::Icon BoxIcon(TaskIcon icon)
{
    switch (icon) {
    case TaskIcon::Information:
        return QMessageBox::Information;
    case TaskIcon::Warning:
        return QMessageBox::Warning;
    case TaskIcon::Error:
        return QMessageBox::Critical;
    case TaskIcon::Question:
        return QMessageBox::Question;
    case TaskIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageBoxRunner SetMessageBoxRunner(MessageBoxRunner runner)
{
    MessageBoxRunner previous = std::move(CurrentRunner());
    CurrentRunner() = std::move(runner);
    return previous;
}

int RunMessageBox(QMessageBox &box)
{
    const MessageBoxRunner &runner = CurrentRunner();
    return runner ? runner(box) : RunBoxModally(box);
}

namespace {

int32_t ShowAsBox(const tUserMessage &message)
{
    // Boxes belong to the window thread; from a worker the message is only logged.
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return LogUserMessage(message);
    QMessageBox box;
    box.setWindowTitle(message.Title.isEmpty() ? ApplicationTitleText() : message.Title);
    box.setIcon(BoxIcon(message.Icon));
    box.setText(message.Instruction);
    box.setInformativeText(message.Content);

    QCheckBox *check = nullptr;
    if (message.ShowCheckBox || !message.VerificationText.isEmpty()) {
        check = new QCheckBox(message.VerificationText.isEmpty()
                                  ? QCoreApplication::translate("DavutilsUi", "Don't show this message again\n ")
                                  : message.VerificationText);
        box.setCheckBox(check);
    }

    QMessageBox::StandardButtons offered;
    for (const ButtonMapping &m : kButtons)
        if (message.Buttons & m.bit)
            offered |= m.button;
    if (offered == QMessageBox::NoButton)
        offered = QMessageBox::Ok;
    box.setStandardButtons(offered);
    for (const ButtonMapping &m : kButtons)
        if (m.id == message.DefaultButton && (offered & m.button))
            box.setDefaultButton(m.button);

    const int pressed = RunMessageBox(box);
    // A box closed without a button counts as cancelled, as the dialog offers no other way out.
    int32_t result = TaskResult::Cancel;
    for (const ButtonMapping &m : kButtons)
        if (pressed == int(m.button))
            result = m.id;
    if (!message.VerificationText.isEmpty() && check && check->isChecked())
        result = -result;
    return result;
}

} // namespace

void InstallMessageBoxes()
{
    SetUserMessageHandler(ShowAsBox);
}

void CenterInParent(QWidget *control)
{
    if (control == nullptr || control->parentWidget() == nullptr)
        return;
    control->move((control->parentWidget()->width() - control->width()) / 2, control->y());
}

QFrame *MakeBanner(QWidget *parent)
{
    auto *banner = new QFrame(parent);
    banner->setAutoFillBackground(true);
    QPalette pal = banner->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    pal.setColor(QPalette::WindowText, Qt::white);
    banner->setPalette(pal);
    return banner;
}

// The print engine's conversions, under the names the windows know.
QColor ColorRefToQColor(uint32_t color)
{
    return ToQColor(color);
}

uint32_t QColorToColorRef(const QColor &color)
{
    return FromQColor(color);
}

bool ReadWindow(const tConfig &settings, const QString &section, const QString &key, QWidget *window)
{
    if (!window || !settings.ValueExists(section, key))
        return false;
    const tWindowPlacement placement = WindowPlacementFromText(settings.ReadText(section, key, QString()));
    window->move(placement.left, placement.top);
    window->resize(placement.width, placement.height);
    if (placement.maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

void WriteWindow(tConfig &settings, const QString &section, const QString &key, const QWidget *window)
{
    if (!window)
        return;
    tWindowPlacement placement;
    placement.maximized = window->isMaximized();
    placement.left = window->x();
    placement.top = window->y();
    placement.width = window->width();
    placement.height = window->height();
    settings.WritePlacement(section, key, placement);
}

QString HintTextWithin(const QString &text, const QFont &font, int maxWidth)
{
    if (maxWidth <= 0)
        return text;
    const bool rich = Qt::mightBeRichText(text);
    QString plain = text;
    if (rich) {
        QTextDocument document;
        document.setHtml(text);
        plain = document.toPlainText();
    }
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &line : plain.split(QRegularExpression(QStringLiteral("[\\r\\n\\x{2029}]")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest <= maxWidth)
        return text;
    const QString body = rich ? text : text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(maxWidth).arg(body);
}

void ResizeWithinScreen(QWidget *window, const QSize &size)
{
    if (!window)
        return;
    QSize fitted = size;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize room = screen->availableGeometry().size() - QSize(kWindowFrameAllowance / 2, kWindowFrameAllowance);
        fitted = fitted.boundedTo(room).expandedTo(window->minimumSizeHint().boundedTo(room));
    }
    window->resize(fitted);
}

QString WrappingNumberList(const QStringList &numbers)
{
    // A zero-width space after each dash is a break opportunity that draws nothing.
    return numbers.join(QStringLiteral("-\u200B"));
}
