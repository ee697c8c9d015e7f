#include "ui/input/box_modality.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace kvarlin {
namespace {

// The box comes back to the front, also from a minimise that the window manager allowed it
// anyway, and takes the keyboard.
void BringBoxBack(QWidget& box) {
    QTimer::singleShot(0, &box, [&box] {
        if (box.isMinimized()) {
            box.setWindowState(box.windowState() & ~Qt::WindowMinimized);
        }
        if (!box.isVisible()) {
            box.show();
        }
        box.raise();
        box.activateWindow();
    });
}

// A key that reached another window while the box is open was typed for the box: under
// Wayland a click on the window takes the keyboard from the box, and a client cannot take
// it back.
void ForwardToBox(QWidget& box, const QKeyEvent& key) {
    QWidget* target = box.focusWidget() != nullptr ? box.focusWidget() : &box;
    QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                   key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                   static_cast<quint16>(key.count()), key.device());
    QCoreApplication::sendEvent(target, &copy);
}

} // namespace

BoxModality::BoxModality(QWidget& box) : box_(box) {
    qApp->installEventFilter(this);
}

BoxModality::~BoxModality() {
    qApp->removeEventFilter(this);
}

bool BoxModality::eventFilter(QObject* watched, QEvent* filtered) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() == &box_) {
        return false;
    }
    QEvent& event = *filtered;
    switch (event.type()) {
    case QEvent::Close:
        if (!widget->isWindow()) {
            return false;
        }
        event.ignore();
        BringBoxBack(box_);
        return true;
    case QEvent::WindowActivate:
        BringBoxBack(box_);
        return false;
    case QEvent::MouseButtonPress:
        if (event.spontaneous()) {
            BringBoxBack(box_);
            return true;
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (event.spontaneous()) {
            ForwardToBox(box_, static_cast<const QKeyEvent&>(event));
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return event.spontaneous();
    default:
        return false;
    }
}

} // namespace kvarlin
