#include "chart_part.h"

#include "orlith_core/utf8.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/xml/encoding.h"
#include "orlith_xlsx/xml/raw_text.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::drawing {
namespace {

// The text is UTF-8 now, whatever the declaration said.
std::string with_utf8_declaration(std::string text) {
    if (!text.starts_with("<?xml")) return text;
    const std::size_t close = text.find("?>");
    if (close == std::string::npos) return text;
    const std::string_view declaration = std::string_view(text).substr(0, close);
    const std::size_t encoding = declaration.find("encoding");
    if (encoding == std::string_view::npos) return text;
    const std::size_t open = declaration.find_first_of("\"'", encoding);
    if (open == std::string_view::npos) return text;
    const std::size_t end = declaration.find(declaration[open], open + 1);
    const std::string_view named = declaration.substr(open + 1, end == std::string_view::npos ? 0 : end - open - 1);
    if (orlith_core::utf8::eq_ignore_ascii_case(named, "UTF-8")) return text;
    std::string declared(xml::DECLARATION);
    declared.pop_back();  // the line end after it stays the part's own
    return declared + text.substr(close + 2);
}

}  // namespace

orlith_core::Result<std::optional<std::string>, IoError> chart_part_text(read::Ctx& ctx, std::string_view path) {
    auto bytes = ctx.pkg.read_limited(path, package::MAX_PART);
    if (!bytes) {
        if (bytes.error().kind == IoError::Kind::TooLarge) return bytes.error();
        ctx.report.warn("skipped " + std::string(path) + ": " + bytes.error().display());
        return std::optional<std::string>();
    }
    if (!*bytes) {
        ctx.report.warn("missing part " + std::string(path));
        return std::optional<std::string>();
    }
    const xml::Utf8Text utf8 = xml::to_utf8(**bytes);
    std::string text;
    xml::append_lossy(utf8.view(), text);
    return std::optional<std::string>(with_utf8_declaration(std::move(text)));
}

}  // namespace orlith_xlsx::drawing
