#include "ui/input/key_map.h"

#include "keyboard_menu/keys.h"

#include <Qt>

namespace kvarlin {

std::uint16_t VirtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Control:
        return kKeyCtrl;
    case Qt::Key_Escape:
        return kKeyEsc;
    case Qt::Key_F2:
        return kKeyF2;
    case Qt::Key_F3:
        return kKeyF3;
    case Qt::Key_F5:
        return kKeyF5;
    case Qt::Key_Left:
        return kKeyLeft;
    case Qt::Key_Right:
        return kKeyRight;
    default:
        return 0; // a key that no handler of the game's reads
    }
}

} // namespace kvarlin
