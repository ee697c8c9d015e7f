/*
 * Supplies the game's own accessibility objects through a factory that Qt calls when it needs a
 * reading of an object. NameForScreenReaders installs the factory and records the menu bar and the
 * help action in two file-wide pointers, which the factory later compares with the object it is
 * asked about. Qt caches a reading once it is made, so a word field that was read before the
 * factory existed has to have its old reading removed.
 */
#include "ui/reader/reader_names.h"

#include "rules/texts.h"
#include "ui/field/word_field.h"
#include "ui/reader/field_reading.h"
#include "ui/reader/result_teller.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace kvarlin {
namespace {

class GameApplication final : public QAccessibleApplication {
public:
    // Only the name is replaced; other texts still come from Qt.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return QString::fromStdU32String(kAppTitle);
        }
        return QAccessibleApplication::text(t);
    }
};

// The menu bar's item «?», as Qt's own menu item reads it, under the name «Справка».
class HelpMenuItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    HelpMenuItem(QMenuBar* bar, QAction* action) : bar_(bar), action_(action) {}

    // Both pointers become null when their objects are destroyed. Methods such as rect() and
    // state() use them unchecked, so this has to be true before they are called.
    bool isValid() const override { return bar_ != nullptr && action_ != nullptr; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return bar_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(bar_);
    }
    // The drop-down menu is the item's single child, at index 0; without a menu there is none, in
    // step with childCount().
    QAccessibleInterface* child(int index) const override {
        return index == 0 && action_->menu() != nullptr
                   ? QAccessible::queryAccessibleInterface(action_->menu())
                   : nullptr;
    }
    int childCount() const override { return action_->menu() != nullptr ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Compares the underlying objects, not the interface pointers, so it does not matter which
        // interface stands for the menu.
        return child != nullptr && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString::fromStdU32String(kHelpMenuName) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        // actionGeometry() is relative to the menu bar, while accessibility rectangles are in
        // screen coordinates.
        const QRect place = bar_->actionGeometry(action_);
        return {bar_->mapToGlobal(place.topLeft()), place.size()};
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        // A menu bar item is no widget and has no focus of its own, so the bar's highlighted
        // action stands for it.
        s.focused = bar_->activeAction() == action_;
        s.expanded = action_->menu() != nullptr && action_->menu()->isVisible();
        s.collapsed = !s.expanded;
        s.expandable = true;
        s.hasPopup = true;
        s.disabled = !action_->isEnabled();
        s.invisible = !bar_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& name) override {
        // The press action is accepted too, although actionNames() lists only the show-menu one.
        if (name == showMenuAction() || name == pressAction()) {
            bar_->setActiveAction(action_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenuBar> bar_;
    QPointer<QAction> action_;
};

// Guarded pointers: after the window is destroyed they are null, and the factory stops matching
// the menu.
QPointer<QMenuBar> namedBar;
QPointer<QAction> namedMenu;

// The factory Qt asks first for the reading of each object: the game's own readings of the
// application, the menu «?», the word field and the notices; nullptr leaves an object to
// Qt's own.
QAccessibleInterface* GameReadingFactory(const QString&, QObject* object) {
    if (object != nullptr && object == qApp) {
        return new GameApplication;
    }
    // The null check on `object` matters: before a menu is named, namedMenu is null and would
    // equal a null object.
    if (object != nullptr && object == namedMenu && namedBar != nullptr) {
        return new HelpMenuItem(namedBar, namedMenu);
    }
    // Goes by the object's C++ type; the class name that Qt passes as the first argument is not
    // used.
    if (auto* field = dynamic_cast<WordField*>(object)) {
        return ReadFieldWhole(field);
    }
    if (QAccessibleInterface* notice = NoticeReading(object)) {
        return notice;
    }
    return nullptr;
}

} // namespace

void NameForScreenReaders(QMenuBar& menuBar, QAction& helpMenu) {
    // The static's initialiser runs on the first call only, so later calls leave the factory alone
    // but still replace the two pointers below.
    static const bool installed = [] {
        QAccessible::installFactory(GameReadingFactory);
        return true;
    }();
    static_cast<void>(installed);
    namedBar = &menuBar;
    namedMenu = &helpMenu;
    // A word field that a screen reader was told of before (its name was set) already has
    // Qt's own reading: it goes, and the next question makes the whole one.
    for (WordField* field : menuBar.window()->findChildren<WordField*>()) {
        // This returns the cached reading or makes one. A new one comes from the factory installed
        // above, passes the check below and stays.
        QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(field);
        if (reading != nullptr && !ReadsFieldWhole(reading)) {
            // Removes the reading from Qt's cache and destroys it, so `reading` must not be used
            // after this.
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(reading));
        }
    }
}

} // namespace kvarlin
