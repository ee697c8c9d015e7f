/*
 * Builds each modal box on the stack, runs it with exec() and returns once the player has
 * answered. The message and yes/no boxes share Prepare for title, icon and line ends; the input
 * box takes its texts unconverted.
 */
#include "ui/qt/boxes.h"

#include "rules/texts.h"

#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace kvarlin {
namespace {

const QString kTitle = QString::fromStdU32String(kBoxTitle);

// Texts hold CR LF where a new line starts.
QString BoxText(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines;
}

void Prepare(QMessageBox& box, const QString& text) {
    box.setWindowTitle(kTitle);
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(BoxText(text));
}

class YesNoBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // Esc is accepted here, before QMessageBox can take it as an answer; other keys keep their
    // usual effect.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

void ShowMessageBox(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    Prepare(box, text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool AskYesNo(QWidget* parent, const QString& text) {
    YesNoBox box(parent);
    Prepare(box, text);
    // CustomizeWindowHint lets the cleared close button take effect; closeEvent still refuses a
    // close that comes another way.
    box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    // Enter answers Yes unless the focus has moved to No.
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() != no;
}

QString AskText(QWidget* parent, const QString& prompt, const QString& title) {
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(QString());
    // The caller cannot tell a cancelled box from an empty text accepted with OK.
    if (box.exec() != QDialog::Accepted) {
        return {};
    }
    return box.textValue();
}

} // namespace kvarlin
