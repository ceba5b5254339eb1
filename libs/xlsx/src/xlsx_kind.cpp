#include "orlith_xlsx/xlsx_kind.h"

#include "orlith_core/utf8.h"

namespace orlith_xlsx {
namespace {

// The last component of a path; empty for a root, an empty path or one ending in "..".
std::string_view file_name(std::string_view path) noexcept {
    for (;;) {
        while (!path.empty() && path.back() == '/') path.remove_suffix(1);
        const std::size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        // "dir/." names dir itself.
        if (last != "." || slash == std::string_view::npos) return last == ".." || last == "." ? std::string_view() : last;
        path = path.substr(0, slash);
    }
}

}  // namespace

XlsxKind XlsxKind::from_path(std::string_view path) noexcept {
    const std::string_view name = file_name(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return Xlsx;
    // An extension that is not UTF-8 matches none of the ASCII words.
    const std::string_view ext = name.substr(dot + 1);
    using orlith_core::utf8::eq_ignore_ascii_case;
    if (eq_ignore_ascii_case(ext, "xlsm")) return Xlsm;
    if (eq_ignore_ascii_case(ext, "xltx")) return Xltx;
    if (eq_ignore_ascii_case(ext, "xltm")) return Xltm;
    return Xlsx;
}

}  // namespace orlith_xlsx
