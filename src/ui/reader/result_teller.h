#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QAccessibleInterface;

namespace kvarlin {

// Tells a screen reader what an action changed. The status lines and the word field do not
// have the focus, and Orca speaks only a few changes of a control that lacks it; a changed
// name or description it does not speak at all, for Qt's accessibility bridge sends that
// change without its text. What it speaks is a notification that shows: so the result is
// the text of a notification of the window's own, an empty widget that has no place on the
// screen, shown once for each result. Orca speaks it whole, whichever window has the focus,
// and keeps it among its notifications, which the player can read again.
class ResultTeller {
public:
    ResultTeller() = default;
    ~ResultTeller();
    ResultTeller(const ResultTeller&) = delete;
    ResultTeller& operator=(const ResultTeller&) = delete;

    // Shows `text` as a notification in the window of `anchor` (nothing without one).
    void Tell(QWidget* anchor, const QString& text);
    // The text last told, for the tests.
    QString Told() const;

private:
    QPointer<QWidget> notice_;
};

// How a screen reader reads `object` when it is a teller's notification, or nullptr.
QAccessibleInterface* NoticeReading(QObject* object);

} // namespace kvarlin
