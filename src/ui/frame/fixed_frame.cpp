/*
 * Writes window manager properties through xcb, on the connection that Qt already holds. Both
 * entry points stop early when there is no X11 connection, then replace the Motif hints and flush.
 * FrameBox also sets the window type, when the running window manager's name calls for it, and
 * adds two window states. Atoms are looked up afresh by name on each call, and a property whose
 * atoms cannot be had is left as it was.
 */
#include "ui/frame/fixed_frame.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kvarlin {
namespace {

// The Motif window manager hints: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHasFunctions = 1;
constexpr std::uint32_t kHasDecorations = 2;
// Bits of the functions word, which lists what the player may do; an operation left out, such as
// resizing, is withheld.
constexpr std::uint32_t kMove = 4;
constexpr std::uint32_t kMinimise = 8;
constexpr std::uint32_t kClose = 32;
// Bits of the decorations word, numbered separately: 8 is minimise among the functions but the
// title here.
constexpr std::uint32_t kBorder = 2;
constexpr std::uint32_t kTitle = 8;
constexpr std::uint32_t kMenu = 16;
constexpr std::uint32_t kMinimiseButton = 32;

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The connection stays Qt's: callers must not close it.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr) {
        return nullptr;
    }
    return x11->connection();
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    // Waits for the server's answer. The 0 asks it to create an atom it does not know yet, so
    // XCB_ATOM_NONE means that the request failed.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

void SetMotifHints(xcb_connection_t* connection, QWidget& window, std::uint32_t functions,
                   std::uint32_t decorations) {
    const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE) {
        return;
    }
    // The flags, 1 | 2 = 3, declare the next two words valid; input mode and status stay
    // unflagged.
    const std::array<std::uint32_t, 5> hints = {kHasFunctions | kHasDecorations, functions,
                                                decorations, 0, 0};
    // The hints' atom serves as both the property's name and its type.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom, atom, 32, hints.size(),
                        hints.data());
}

// The name the running window manager gives itself (_NET_SUPPORTING_WM_CHECK), or "".
std::string WindowManagerName(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t name = Atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    if (check == XCB_ATOM_NONE || name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) {
        return {};
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (reply == nullptr) {
        return {};
    }
    xcb_window_t manager = XCB_WINDOW_NONE;
    // A property that is not set still yields a reply, with format 0 and no value, so both are
    // checked before four bytes are copied.
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        std::memcpy(&manager, xcb_get_property_value(reply), sizeof manager);
    }
    std::free(reply);
    if (manager == XCB_WINDOW_NONE) {
        return {};
    }
    // The name is kept on the manager's own window, not on the root. The length counts four-byte
    // units, so 64 reads at most 256 bytes.
    reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, manager, name, utf8, 0, 64), nullptr);
    if (reply == nullptr) {
        return {};
    }
    // The value has no terminating zero, so its length is passed; it must be copied before the
    // reply is freed.
    std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

} // namespace

void ForbidResizing(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    // Functions 4 | 8 | 32 = 44, decorations 2 | 8 | 16 | 32 = 58.
    SetMotifHints(connection, window, kMove | kMinimise | kClose,
                  kBorder | kTitle | kMenu | kMinimiseButton);
    // xcb queues requests, and this sends them off.
    xcb_flush(connection);
}

void FrameBox(QWidget& box, bool closable) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    SetMotifHints(connection, box, closable ? kMove | kClose : kMove, kBorder | kTitle | kMenu);
    // Openbox takes neither minimise nor maximise away for the Motif hints or the utility
    // type; it does for a toolbar window, which keeps only its close button there. Other
    // window managers may treat a toolbar otherwise, so the box is a toolbar to openbox
    // only, and a utility window to the rest.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // An unknown name comes back empty and fails this test, so the box then keeps the type it had.
    if (WindowManagerName(connection, root) == "Openbox") {
        const xcb_atom_t type = Atom(connection, "_NET_WM_WINDOW_TYPE");
        // In order of preference: a window manager takes the first type it knows.
        const std::array<xcb_atom_t, 2> types = {Atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                                 Atom(connection, "_NET_WM_WINDOW_TYPE_UTILITY")};
        if (type != XCB_ATOM_NONE && types[0] != XCB_ATOM_NONE && types[1] != XCB_ATOM_NONE) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                                static_cast<xcb_window_t>(box.winId()), type, XCB_ATOM_ATOM, 32,
                                types.size(), types.data());
        }
    }
    // A window that is not mapped yet takes its state from its own property.
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skipped = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                               Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state != XCB_ATOM_NONE && skipped[0] != XCB_ATOM_NONE && skipped[1] != XCB_ATOM_NONE) {
        // Appending keeps the states already in the property, which a replace would drop.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND,
                            static_cast<xcb_window_t>(box.winId()), state, XCB_ATOM_ATOM, 32,
                            skipped.size(), skipped.data());
    }
    xcb_flush(connection);
}

} // namespace kvarlin
