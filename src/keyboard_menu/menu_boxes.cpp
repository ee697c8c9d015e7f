/*
 * Hands a fixed text to the view's Message for each box.
 */
#include "keyboard_menu/menu_boxes.h"

#include "rules/texts.h"

namespace kvarlin {

void ShowAboutBox(View& view) {
    view.Message(kAboutText);
}

void ShowKeysBox(View& view) {
    view.Message(kKeysText);
}

} // namespace kvarlin
