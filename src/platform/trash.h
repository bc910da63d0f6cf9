#pragma once
// The desktop trash, standing in for the recycle bin.

#include <QString>

namespace platform {

// Moves a file or folder (a symbolic link itself, not its target) to the user's trash. Returns
// false when the item does not exist or cannot be moved; pathInTrash receives its new place.
bool MoveToTrash(const QString &path, QString *pathInTrash = nullptr);

} // namespace platform
