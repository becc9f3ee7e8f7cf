/*
 * Asks the X server for its current modifier mask in one round trip and decodes two bits of it
 * into the lock flags.
 */
#include "mainwindow/LockKeys.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace mainwindow {

std::optional<LockKeys> currentLockKeys() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    // The pointer query answers with the modifier state the server has after every key it has seen.
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr),
        &std::free);
    // A failed query leaves the pointer null, and the caller gets the same empty result as without
    // X.
    if (!reply)
        return std::nullopt;
    return lockKeysOfX11State(reply->mask);
}

LockKeys lockKeysOfX11State(quint32 state) {
    // State 0x12 has both Lock (0x02) and Mod2 (0x10) set, so both flags are true; 0x01, Shift
    // alone, gives neither.
    return {.caps = (state & XCB_MOD_MASK_LOCK) != 0, .num = (state & XCB_MOD_MASK_2) != 0};
}

} // namespace mainwindow
