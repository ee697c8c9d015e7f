#include "ui/reader/result_teller.h"

#include <QAccessibleWidget>

namespace kvarlin {
namespace {

// The notification: nothing to see, a text to hear.
class Notice final : public QWidget {
public:
    explicit Notice(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("resultNotice"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
    }
    QString text;
};

class NoticeInterface final : public QAccessibleWidget {
public:
    explicit NoticeInterface(Notice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<const Notice*>(widget())->text;
        }
        return QAccessibleWidget::text(t);
    }
};

} // namespace

ResultTeller::~ResultTeller() {
    delete notice_;
}

void ResultTeller::Tell(QWidget* anchor, const QString& text) {
    if (anchor == nullptr || text.isEmpty()) {
        return;
    }
    QWidget* window = anchor->window();
    if (notice_ == nullptr || notice_->window() != window) {
        delete notice_;
        notice_ = new Notice(window);
    }
    // The name is read when the notification shows: no change of it is sent, which a
    // screen reader could not speak.
    notice_->hide();
    static_cast<Notice*>(notice_.data())->text = text;
    notice_->show();
}

QString ResultTeller::Told() const {
    return notice_ != nullptr ? static_cast<const Notice*>(notice_.data())->text : QString();
}

QAccessibleInterface* NoticeReading(QObject* object) {
    auto* notice = dynamic_cast<Notice*>(object);
    return notice != nullptr ? new NoticeInterface(notice) : nullptr;
}

} // namespace kvarlin
