#pragma once

#include <QtGlobal>
#include <optional>

namespace mainwindow {

// Whether Caps Lock and Num Lock are on.
struct LockKeys {
    bool caps = false;
    bool num = false;
};

// The lock keys as the X server holds them now; none where the program does not run on X (offscreen,
// Wayland). A key event's own state is from before that key, one key late when a lock is turned off.
std::optional<LockKeys> currentLockKeys();

// The lock keys in an X key state (Lock is Caps Lock, Mod2 is Num Lock).
LockKeys lockKeysOfX11State(quint32 state);

} // namespace mainwindow
