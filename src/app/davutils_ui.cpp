// Message boxes: the information box and the task message with its verification check box.

#include "app/davutils.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QWidget>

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

int RunBox(QMessageBox &box)
{
    const MessageBoxRunner &runner = CurrentRunner();
    return runner ? runner(box) : RunBoxModally(box);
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

QString ApplicationTitleText()
{
    return QStringLiteral("Tessaro\u2122");
}

void InfoBox(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Information, title.isEmpty() ? ApplicationTitleText() : title, text,
                    QMessageBox::Ok);
    RunBox(box);
}

int32_t TaskMessage(const QString &title, const QString &instruction, const QString &content,
                    const QString &verificationText, uint32_t buttons, int32_t defaultButton,
                    TaskIcon icon)
{
    QMessageBox box;
    box.setWindowTitle(title.isEmpty() ? ApplicationTitleText() : title);
    box.setIcon(BoxIcon(icon));
    box.setText(instruction);
    box.setInformativeText(content);

    auto *check = new QCheckBox(verificationText.isEmpty()
                                    ? QStringLiteral("Don't show this message again\n ")
                                    : verificationText);
    box.setCheckBox(check);

    QMessageBox::StandardButtons offered;
    for (const ButtonMapping &m : kButtons)
        if (buttons & m.bit)
            offered |= m.button;
    if (offered == QMessageBox::NoButton)
        offered = QMessageBox::Ok;
    box.setStandardButtons(offered);
    for (const ButtonMapping &m : kButtons)
        if (m.id == defaultButton && (offered & m.button))
            box.setDefaultButton(m.button);

    const int pressed = RunBox(box);
    // A box closed without a button counts as cancelled, as the dialog offers no other way out.
    int32_t result = TaskResult::Cancel;
    for (const ButtonMapping &m : kButtons)
        if (pressed == int(m.button))
            result = m.id;
    if (!verificationText.isEmpty() && check->isChecked())
        result = -result;
    return result;
}

void CenterInParent(QWidget *control)
{
    if (control == nullptr || control->parentWidget() == nullptr)
        return;
    control->move((control->parentWidget()->width() - control->width()) / 2, control->y());
}
