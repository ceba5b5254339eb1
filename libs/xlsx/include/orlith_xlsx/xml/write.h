#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The only ways text and numbers enter written XML.
namespace orlith_xlsx::xml {

// The first line of every written part.
inline constexpr std::string_view DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Text as element content: &, <, > escaped, CR as "&#13;" (a raw CR reads back as
// LF); characters XML 1.0 cannot carry dropped.
std::string esc(std::string_view text);

// Text for a double-quoted attribute value: also ", tab, LF and CR escaped, the last
// three as character references so a reader's normalisation keeps them.
std::string esc_attr(std::string_view text);

// Writes characters XML 1.0 cannot carry, and U+007F to U+009F, as "_xHHHH_", and an
// underscore that would read as the start of such an escape as "_x005F_". Markup
// characters are left for esc.
std::string encode_xstring(std::string_view text);

// A text of the workbook as element content: encode_xstring, then esc. Every text
// that reads back through decode_xstring (cells, shared strings, notes, headers and
// footers) is written this way, so it reads back unchanged.
std::string esc_xstring(std::string_view text);

// A float as number text: integers below 1e15 plainly, otherwise the shortest digits
// that read back exactly, plain from 1e-4 up to 1e16 and "1.5E300" outside.
// Infinities, NaN and -0 give "0".
std::string num(double x);
// num(x) appended, for writers that build a large part in one buffer.
void append_num(std::string& out, double x);

// The low 24 bits of a colour as six upper-case hexadecimal digits, "RRGGBB".
std::string hex_rgb(std::uint32_t rgb);

// A complete t element with the text encoded and escaped; xml:space="preserve" when
// the text begins or ends with white space or holds a line feed.
std::string t_el(std::string_view text);

}  // namespace orlith_xlsx::xml
