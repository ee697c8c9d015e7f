/*
 * Both boxes are fixed texts handed to the view, whose Message call shows them.
 */
#include "ui/menu_boxes.h"

namespace kvarlin {

void ShowAboutBox(View& view) {
    view.Message(U"Угадывайте слова, копите буксы и становитесь кварлином!");
}

void ShowKeysBox(View& view) {
    view.Message(U"f2- ход\r\nf3- буксы\r\nf5- уровень\r\nctrl- переход к текстовому окну");
}

} // namespace kvarlin
