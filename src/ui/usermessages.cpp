// The one door for messages to the player; the program installs the handler that shows boxes.

#include "ui/usermessages.h"
#include "base/runlog.h"

#include <cstdio>

namespace {

tUserMessageHandler &CurrentHandler()
{
    static tUserMessageHandler handler;
    return handler;
}

} // namespace

QString ApplicationTitleText()
{
    return QStringLiteral("Tessaro\u2122");
}

tUserMessageHandler SetUserMessageHandler(tUserMessageHandler handler)
{
    tUserMessageHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

int32_t ShowUserMessage(const tUserMessage &message)
{
    if (const tUserMessageHandler &handler = CurrentHandler())
        return handler(message);
    return LogUserMessage(message);
}

int32_t LogUserMessage(const tUserMessage &message)
{
    // Nobody to show it to: keep it where a person will find it, and take the default answer.
    QString text = message.Instruction;
    if (!message.Content.isEmpty())
        text += u'\n' + message.Content;
    const QString title = message.Title.isEmpty() ? ApplicationTitleText() : message.Title;
    LogFormat("Message: %s: %s", qUtf8Printable(title), qUtf8Printable(text));
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    return message.DefaultButton;
}

void InfoBox(const QString &text, const QString &title)
{
    tUserMessage message;
    message.Title = title;
    message.Instruction = text;
    ShowUserMessage(message);
}

int32_t TaskMessage(const QString &title, const QString &instruction, const QString &content,
                    const QString &verificationText, uint32_t buttons, int32_t defaultButton, TaskIcon icon)
{
    tUserMessage message;
    message.Title = title;
    message.Instruction = instruction;
    message.Content = content;
    message.VerificationText = verificationText;
    message.ShowCheckBox = true;
    message.Buttons = buttons == 0 ? TaskButton::Ok : buttons;
    message.DefaultButton = defaultButton;
    message.Icon = icon;
    return ShowUserMessage(message);
}
