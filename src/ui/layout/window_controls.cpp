/*
 * Applies layout rows and colours to widgets that already exist. Placement goes by the widget's
 * real class, colouring by the element the caller names, and neither function keeps state of its
 * own.
 */
#include "ui/layout/window_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace kvarlin {

void PlaceControl(QWidget& control, const ControlLayout& row) {
    control.setGeometry(Pixels(row.place));
    if (!row.accessibleName.empty()) {
        control.setAccessibleName(ToQt(row.accessibleName));
    }
    if (!row.accessibleDescription.empty()) {
        control.setAccessibleDescription(ToQt(row.accessibleDescription));
    }
    if (auto* line = qobject_cast<QLabel*>(&control)) {
        line->setAlignment(Qt::AlignCenter);
        // Without this a plain label paints no ground, and the Window colour that ColourControl
        // sets would not show.
        line->setAutoFillBackground(true);
    } else if (auto* field = qobject_cast<QLineEdit*>(&control)) {
        field->setAlignment(Qt::AlignCenter);
    }
}

void ColourControl(QWidget& control, Element element, ColourPart part, Rgb colour) {
    // A changed copy of the current palette, so colouring the text keeps a ground set earlier, and
    // the reverse.
    QPalette palette = control.palette();
    const QColor qColour(colour.red, colour.green, colour.blue);
    if (element == Element::Field) {
        palette.setColor(part == ColourPart::Background ? QPalette::Base : QPalette::Text, qColour);
    } else {
        palette.setColor(part == ColourPart::Background ? QPalette::Window : QPalette::WindowText,
                         qColour);
    }
    control.setPalette(palette);
}

} // namespace kvarlin
