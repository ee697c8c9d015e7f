#include "app/first_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kvarlin {
namespace {

// Qt paints the first frame while it handles the window's first expose, but may send it to
// the display server only when its event loop next waits; a zero timer started before then
// runs once that handling is done, and a sync then makes sure that the server has the
// frame. A compositor shows it at its next refresh, well within this:
constexpr int kPresentMs = 50;

// Watches the window for its first expose.
class FirstExpose final : public QObject {
public:
    FirstExpose(QWindow& window, std::function<void()> then)
        : QObject(&window), then_(std::move(then)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
            window->removeEventFilter(this);
            QTimer::singleShot(0, window, [this, window] {
                QGuiApplication::sync();
                QTimer::singleShot(kPresentMs, window, [this] {
                    const std::function<void()> then = std::move(then_);
                    deleteLater();
                    then();
                });
            });
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

void AfterFirstFrame(QWidget& window, std::function<void()> then) {
    window.winId(); // makes the native window, so that its QWindow exists before the show
    if (QWindow* handle = window.windowHandle()) {
        new FirstExpose(*handle, std::move(then));
    }
}

} // namespace kvarlin
