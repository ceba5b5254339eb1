/*
 * Tells a file's kind from its name alone: the extension of the path's last component is looked up
 * in a table, ignoring ASCII case. The contents are not read.
 */
#include "orlith_engine/io/file_kind.h"

#include <array>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_engine/io/path_name.h"
#include "orlith_xlsx/xml/raw_text.h"

namespace orlith_engine::io {
namespace {

// Several extensions may share a kind; txt counts as tab-separated. The array size has to grow
// with each new entry.
constexpr std::array<std::pair<std::string_view, FileKind>, 16> EXTENSIONS{{
    {"xlsx", FileKind::Xlsx}, {"xlsm", FileKind::Xlsx}, {"xltx", FileKind::Xlsx}, {"xltm", FileKind::Xlsx},
    {"xls", FileKind::Xls},   {"xlt", FileKind::Xls},   {"xlsb", FileKind::Xlsb}, {"ods", FileKind::Ods},
    {"csv", FileKind::Csv},   {"tsv", FileKind::Tsv},   {"tab", FileKind::Tsv},   {"txt", FileKind::Tsv},
    {"json", FileKind::Json}, {"vqjson", FileKind::Json}, {"html", FileKind::Html}, {"htm", FileKind::Html},
}};

}  // namespace

std::optional<FileKind> from_path(std::string_view path) {
    const auto name = last_component(path);
    if (!name) return std::nullopt;
    const auto ext = extension(*name);
    // A missing, empty or badly encoded extension gives no kind, just like an unknown one.
    if (!ext || ext->empty() || orlith_xlsx::xml::first_invalid_utf8(*ext)) return std::nullopt;
    for (const auto& [text, kind] : EXTENSIONS) {
        if (orlith_core::utf8::eq_ignore_ascii_case(*ext, text)) return kind;
    }
    return std::nullopt;
}

}  // namespace orlith_engine::io
