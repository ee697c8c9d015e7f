#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace kvarlin {

// Tells a screen reader what an action changed. The status lines and the word field do not
// have the focus, so a screen reader (Orca) does not speak their changes; it speaks a new
// description of the focused control. The result goes there, and the control gets its own
// description back as soon as the focus leaves it (a change that the screen reader no
// longer speaks, the control having lost the focus).
class ResultTeller {
public:
    ResultTeller();
    ~ResultTeller();
    ResultTeller(const ResultTeller&) = delete;
    ResultTeller& operator=(const ResultTeller&) = delete;

    // `text` becomes the description of `focused`.
    void Tell(QWidget* focused, const QString& text);

private:
    void GiveBack();

    QPointer<QWidget> told_;
    QString ownDescription_;
    QMetaObject::Connection focusWatch_;
};

} // namespace kvarlin
