#pragma once
// The one door through which the windows tell and ask the player: ShowUserMessage. The layers
// below never call it; they return what happened (base/result.h) and the window decides. The
// program installs the handler that shows a message as a box (InstallMessageBoxes,
// ui/davutils_ui.h); without one the text goes to the run log and standard error and the default
// button is taken as the answer.

#include <QString>
#include <cstdint>
#include <functional>

// The title of message boxes that are given none.
QString ApplicationTitleText();

// Button bits for TaskMessage.
namespace TaskButton {
constexpr uint32_t Yes = 1;
constexpr uint32_t No = 2;
constexpr uint32_t Ok = 4;
constexpr uint32_t Cancel = 8;
constexpr uint32_t Retry = 32;
} // namespace TaskButton

// Ids of the button pressed, as TaskMessage returns them and takes its default button.
namespace TaskResult {
constexpr int32_t Ok = 1;
constexpr int32_t Cancel = 2;
constexpr int32_t Retry = 4;
constexpr int32_t Yes = 6;
constexpr int32_t No = 7;
} // namespace TaskResult

enum class TaskIcon { None, Information, Warning, Error, Question };

struct tUserMessage {
    QString Title;             // empty: the application title
    QString Instruction;       // the main text
    QString Content;           // more text below it; may be empty
    QString VerificationText;  // empty: no check box is offered
    bool ShowCheckBox = false; // a check box even without a verification text
    uint32_t Buttons = TaskButton::Ok;
    int32_t DefaultButton = TaskResult::Ok;
    TaskIcon Icon = TaskIcon::Information;
};

// Returns the TaskResult id of the button pressed, negated when the check box was ticked.
using tUserMessageHandler = std::function<int32_t(const tUserMessage &message)>;
// Installs the handler (empty: none); returns the one it replaces.
tUserMessageHandler SetUserMessageHandler(tUserMessageHandler handler);
int32_t ShowUserMessage(const tUserMessage &message);
// What happens without a handler: the run log and standard error, and the default answer.
int32_t LogUserMessage(const tUserMessage &message);

// A message with the information icon and an OK button.
void InfoBox(const QString &text, const QString &title = QString());

// A dialog with a title (the application title when empty), a main instruction, content, a
// verification check box and the buttons given as TaskButton bits (OK when none). Returns the
// TaskResult id of the button pressed, negated when a verification text was given and the box
// was ticked. With an empty verification text the box reads "Don't show this message again"
// and its state is not reported.
int32_t TaskMessage(const QString &title, const QString &instruction, const QString &content,
                    const QString &verificationText, uint32_t buttons, int32_t defaultButton, TaskIcon icon);
