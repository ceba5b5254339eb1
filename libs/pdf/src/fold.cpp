/*
 * Picks, for an accented letter or symbol outside ASCII, an ASCII character of similar width, so
 * that char_width can measure it with tables covering only codes 32 to 126.
 */
#include "orlith_pdf/font.h"

namespace orlith_pdf::metrics {

// The result is for measuring, not for display: Æ gives W and the euro sign gives 0. A new case
// must return printable ASCII, because char_width subtracts 32 and indexes its table without a
// check.
std::optional<char> fold(char32_t c) noexcept {
    switch (c) {
        case U'\u00A0': return ' ';
        case U'¡': return '!';
        // Currency signs and the en dash are measured as a digit.
        case U'¢': case U'£': case U'¤': case U'¥': case U'\u2013': case U'€': return '0';
        case U'¦': return '|';
        case U'ª': case U'°': case U'²': case U'³': case U'¹': case U'º': return '*';
        case U'«': case U'»': case U'‹': case U'›': return '<';
        case U'·': case U'•': return '.';
        case U'¿': return '?';
        case U'À': case U'Á': case U'Â': case U'Ã': case U'Ä': case U'Å': return 'A';
        case U'Æ': case U'Œ': return 'W';
        case U'Ç': return 'C';
        case U'È': case U'É': case U'Ê': case U'Ë': return 'E';
        case U'Ì': case U'Í': case U'Î': case U'Ï': return 'I';
        case U'Ð': return 'D';
        case U'Ñ': return 'N';
        case U'Ò': case U'Ó': case U'Ô': case U'Õ': case U'Ö': case U'Ø': return 'O';
        case U'×': case U'÷': return '+';
        case U'Ù': case U'Ú': case U'Û': case U'Ü': return 'U';
        case U'Ý': case U'Ÿ': return 'Y';
        case U'Þ': return 'P';
        case U'ß': return 'b';
        case U'à': case U'á': case U'â': case U'ã': case U'ä': case U'å': return 'a';
        case U'æ': case U'œ': return 'm';
        case U'ç': return 'c';
        case U'è': case U'é': case U'ê': case U'ë': return 'e';
        case U'ì': case U'í': case U'î': case U'ï': return 'i';
        case U'ð': case U'ò': case U'ó': case U'ô': case U'õ': case U'ö': case U'ø': return 'o';
        case U'ñ': return 'n';
        case U'ù': case U'ú': case U'û': case U'ü': return 'u';
        case U'ý': case U'ÿ': return 'y';
        case U'þ': return 'p';
        case U'Š': return 'S';
        case U'š': return 's';
        case U'Ž': return 'Z';
        case U'ž': return 'z';
        case U'‘': case U'’': case U'‚': return '\'';
        case U'“': case U'”': case U'„': return '"';
        // Nothing here is an error: char_width handles ASCII and a few wide signs before asking,
        // and uses a default width for the rest.
        default: return std::nullopt;
    }
}

}  // namespace orlith_pdf::metrics
