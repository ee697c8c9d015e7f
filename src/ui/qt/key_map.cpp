/*
 * Translates one Qt key code into a virtual-key number and keeps no state. Function keys, letters
 * and digits are caught by range checks, and the switch picks out single keys from the rest.
 */
#include "ui/qt/key_map.h"

#include "ui/keys.h"

#include <Qt>

namespace kvarlin {

std::uint16_t VirtualKeyOf(int qtKey) {
    // The distance from F1 is carried over, not the Qt code, which does not fit in 16 bits:
    // Qt::Key_F3 gives kKeyF1 + 2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return static_cast<std::uint16_t>(kKeyF1 + (qtKey - Qt::Key_F1));
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<std::uint16_t>(qtKey); // the same codes as the letters and digits
    }
    switch (qtKey) {
    case Qt::Key_Control:
        return kKeyCtrl;
    case Qt::Key_Escape:
        return kKeyEsc;
    case Qt::Key_Left:
        return kKeyLeft;
    case Qt::Key_Up:
        return kKeyUp;
    case Qt::Key_Right:
        return kKeyRight;
    case Qt::Key_Down:
        return kKeyDown;
    case Qt::Key_Home:
        return kKeyHome;
    case Qt::Key_End:
        return kKeyEnd;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    // Qt tells the main Enter key from the keypad's; both give 13.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

} // namespace kvarlin
