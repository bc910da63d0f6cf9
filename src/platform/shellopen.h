#pragma once
// Opening documents, folders and web addresses with the desktop's default handler. Everything
// goes through ShellOpen, whose handler tests replace so that no test starts another program.

#include <QString>
#include <functional>

namespace platform {

enum class ShellVerb {
    Open,    // the default action for the file, folder or web address
    Explore, // show the folder (for a file: the folder that holds it) in the file manager
};

// Returns true when the handler accepted the request.
bool ShellOpen(const QString &target, ShellVerb verb = ShellVerb::Open);

// Replaces the handler; an empty one restores the desktop's. Returns the one replaced.
using ShellOpenHandler = std::function<bool(const QString &target, ShellVerb verb)>;
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);

} // namespace platform
