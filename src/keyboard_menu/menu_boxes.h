#pragma once

#include "rules/view.h"

namespace kvarlin {

// The menu "?": "о игре" (F1) and "горячие клавиши". Neither changes anything.
void ShowAboutBox(View& view);
void ShowKeysBox(View& view);

} // namespace kvarlin
