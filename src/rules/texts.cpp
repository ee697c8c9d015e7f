#include "rules/texts.h"

namespace kvarlin {

std::u32string Decimal(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

std::u32string BucksLineText(std::int32_t bucks) {
    return U"у вас " + Decimal(bucks) + U" буксов";
}

std::u32string MovesLineText(std::int16_t moves) {
    return U"ход: " + Decimal(moves);
}

std::u32string RankLineText(std::u32string_view rank) {
    return U"играет: " + std::u32string(rank);
}

std::u32string LowerCase(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out) {
        if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я')) {
            c += 0x20;
        } else if (c >= U'Ѐ' && c <= U'Џ') { // Ё, Ђ, Є, І, Ў ... lie 0x50 below their small forms
            c += 0x50;
        } else if (c == U'Ґ') {
            c = U'ґ';
        }
    }
    return out;
}

} // namespace kvarlin

namespace kvarlin {

std::u32string WordListHelpText(std::u32string_view folder) {
    return U"Игра ищет список слов words.dat в своей папке:\r\n" + std::u32string(folder) +
           U"\r\n\r\nПереустановите игру, чтобы вернуть её список слов,\r\n"
           U"или положите свой список в копию папки игры (как — в «man kvarlin»).";
}

} // namespace kvarlin
