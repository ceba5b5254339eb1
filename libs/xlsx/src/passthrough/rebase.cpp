#include "orlith_xlsx/passthrough/rebase.h"

#include <memory>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/xml/raw_text.h"

namespace orlith_xlsx::passthrough {

namespace {

using orlith_model::preserved::Preserved;

struct Segment {
    std::string decoded;  // as compared with folder names
    std::string encoded;  // as written in the target
};

bool ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

std::optional<unsigned> hex_digit(char c) {
    if (ascii_digit(c)) return unsigned(c - '0');
    const char lower = orlith_core::utf8::ascii_lower(c);
    if (lower >= 'a' && lower <= 'f') return unsigned(lower - 'a' + 10);
    return std::nullopt;
}

// The byte that two characters after a "%" stand for; a leading "+" sign is accepted.
std::optional<char> escaped_byte(char a, char b) {
    const auto low = hex_digit(b);
    if (!low) return std::nullopt;
    if (a == '+') return char(*low);
    const auto high = hex_digit(a);
    if (!high) return std::nullopt;
    return char(*high * 16 + *low);
}

std::string decode_piece(std::string_view piece) {
    std::string out;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] == '%' && i + 2 < piece.size()) {
            if (const auto byte = escaped_byte(piece[i + 1], piece[i + 2])) {
                out.push_back(*byte);
                i += 2;
                continue;
            }
        }
        out.push_back(piece[i]);
    }
    if (xml::first_invalid_utf8(out)) return std::string(piece);
    return out;
}

bool has_scheme(std::string_view target) {
    const auto colon = target.find(':');
    if (colon == std::string_view::npos || colon == 0 || !ascii_alpha(target[0])) return false;
    for (const char c : target.substr(0, colon)) {
        if (!ascii_alpha(c) && !ascii_digit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool relative(std::string_view target) {
    return !target.empty() && target[0] != '/' && target[0] != '\\' && !has_scheme(target);
}

bool links_workbook(const orlith_model::preserved::PreservedRel& rel) {
    constexpr std::string_view KIND = "externalLinkPath";
    return rel.external && orlith_core::utf8::eq_ignore_ascii_case(rel_kind(rel), KIND) && relative(rel.target);
}

// The target as seen from `to`, for a target relative to `from`.
std::optional<std::string> rebased(std::string_view target, const Folder& from, const Folder& to) {
    std::vector<Segment> path;
    for (const auto& segment : from.segments) path.push_back({segment, encode_name(segment)});
    std::size_t start = 0;
    while (start <= target.size()) {
        auto end = target.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = target.size();
        const std::string_view piece = target.substr(start, end - start);
        start = end + 1;
        if (piece.empty() || piece == ".") continue;
        if (piece == "..") {
            if (path.empty()) return std::nullopt;
            path.pop_back();
            continue;
        }
        path.push_back({decode_piece(piece), std::string(piece)});
    }
    if (path.empty()) return std::nullopt;

    std::size_t common = 0;
    while (common + 1 < path.size() && common < to.segments.size() &&
           to.segments[common] == path[common].decoded) {
        ++common;
    }
    std::string out;
    for (std::size_t i = common; i < to.segments.size(); ++i) out += "../";
    for (std::size_t i = common; i < path.size(); ++i) {
        if (i > common) out += '/';
        out += path[i].encoded;
    }
    return out;
}

}  // namespace

std::optional<Folder> Folder::of(std::string_view path) {
    if (path.empty() || path[0] != '/') return std::nullopt;
    Folder folder{"/", {}};
    std::size_t start = 1;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view piece = path.substr(start, end - start);
        start = end + 1;
        if (piece.empty() || piece == ".") continue;
        if (piece == "..") {
            if (!folder.segments.empty()) folder.segments.pop_back();
            continue;
        }
        folder.segments.emplace_back(piece);
    }
    return folder;
}

std::string encode_name(std::string_view name) {
    constexpr std::string_view SAFE = "!$&'()+,-.;=@_~";
    constexpr std::string_view HEX = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || ascii_alpha(c) || ascii_digit(c) || SAFE.find(c) != std::string_view::npos) {
            out.push_back(c);
            continue;
        }
        out.push_back('%');
        out.push_back(HEX[byte >> 4]);
        out.push_back(HEX[byte & 0x0F]);
    }
    return out;
}

std::optional<orlith_model::workbook::Workbook> rebase_links(const orlith_model::workbook::Workbook& book,
                                                             std::string_view folder) {
    if (!book.preserved || !book.source_dir) return std::nullopt;
    const auto from = Folder::of(book.source_dir->string());
    const auto to = Folder::of(folder);
    if (!from || !to || *from == *to) return std::nullopt;

    auto parts = book.preserved->parts;
    bool changed = false;
    for (auto& part : parts) {
        for (auto& rel : part.rels) {
            if (!links_workbook(rel)) continue;
            if (auto target = rebased(rel.target, *from, *to)) {
                rel.target = std::move(*target);
                changed = true;
            }
        }
    }
    if (!changed) return std::nullopt;
    auto kept = std::make_shared<Preserved>(*book.preserved);
    kept->parts = std::move(parts);
    orlith_model::workbook::Workbook copy = book;
    copy.preserved = std::move(kept);
    return copy;
}

}  // namespace orlith_xlsx::passthrough
