/*
 * Replaces the window's Motif hints property over Qt's own xcb connection. The property's name
 * must become an atom first, because that atom serves as both the property and its type. On
 * another platform, or when the atom cannot be had, the window is left untouched.
 */
#include "ui/qt/fixed_frame.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kvarlin {
namespace {

// The Motif window manager hints: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHasFunctions = 1;
constexpr std::uint32_t kHasDecorations = 2;
constexpr std::uint32_t kMove = 4;
constexpr std::uint32_t kMinimise = 8;
constexpr std::uint32_t kClose = 32;
constexpr std::uint32_t kBorder = 2;
constexpr std::uint32_t kTitle = 8;
constexpr std::uint32_t kMenu = 16;
constexpr std::uint32_t kMinimiseButton = 32;

} // namespace

void ForbidResizing(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
        x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (atom == nullptr) {
        return;
    }
    // Flags 1 + 2 = 3 make both masks count. The functions, 4 + 8 + 32 = 44, omit resize (2) and
    // maximise (16).
    const std::array<std::uint32_t, 5> hints = {kHasFunctions | kHasDecorations,
                                                kMove | kMinimise | kClose,
                                                kBorder | kTitle | kMenu | kMinimiseButton, 0, 0};
    // The format is 32 bits, so the length counts the five items, not bytes.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom->atom, atom->atom, 32,
                        hints.size(), hints.data());
    xcb_flush(connection);
    // The caller owns an xcb reply and must free it.
    std::free(atom);
}

} // namespace kvarlin
