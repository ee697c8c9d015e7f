/*
 * Lends one control at a time to a result text, keeping its own description until GiveBack
 * restores it.
 */
#include "ui/qt/result_teller.h"

#include <QApplication>

namespace kvarlin {

ResultTeller::ResultTeller() {
    focusWatch_ =
        QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget* old, QWidget*) {
            if (old != nullptr && old == told_) {
                GiveBack();
            }
        });
}

ResultTeller::~ResultTeller() {
    // The lambda captures this and has no context object, so Qt would not drop the connection by
    // itself.
    QObject::disconnect(focusWatch_);
}

void ResultTeller::Tell(QWidget* focused, const QString& text) {
    if (focused != told_) {
        GiveBack();
    }
    if (focused == nullptr || text.isEmpty()) {
        return;
    }
    // A second text for the same control must not overwrite the saved description with the first.
    if (told_ == nullptr) {
        told_ = focused;
        ownDescription_ = focused->accessibleDescription();
    }
    focused->setAccessibleDescription(text);
}

void ResultTeller::GiveBack() {
    if (told_ != nullptr) {
        told_->setAccessibleDescription(ownDescription_);
    }
    told_ = nullptr;
    ownDescription_.clear();
}

} // namespace kvarlin
