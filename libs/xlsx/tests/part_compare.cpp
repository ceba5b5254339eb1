#include "part_compare.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <map>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/xml/namespaces.h"
#include "orlith_xlsx/xml/raw_text.h"
#include "orlith_xlsx/xml/tokenizer.h"

namespace orlith_xlsx::testing {
namespace {

using xml::EventKind;

constexpr std::string_view RELATIONSHIP_NAMESPACES[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships",
};

struct Node {
    std::string key;    // "{uri}local"
    std::string local;  // as the path shows it
    std::map<std::string, std::pair<std::string, std::string>> attrs;  // key → (shown name, value)
    std::vector<Node> children;
    std::string text;
};

std::string qualified(std::optional<std::string_view> uri, std::string_view local) {
    return "{" + std::string(uri.value_or("")) + "}" + std::string(local);
}

bool listed(const std::vector<std::string>& names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

bool blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::optional<Node> tree(std::string_view text) {
    xml::Tokenizer tokens(text);
    xml::Namespaces spaces;
    std::vector<Node> open;
    std::optional<Node> root;
    const auto close = [&] {
        Node done = std::move(open.back());
        open.pop_back();
        spaces.pop();
        if (!done.children.empty() && blank(done.text)) done.text.clear();
        if (open.empty()) {
            if (!root) root = std::move(done);
        } else {
            open.back().children.push_back(std::move(done));
        }
    };
    xml::Event ev;
    for (;;) {
        if (!tokens.next(ev)) return std::nullopt;
        switch (ev.kind) {
            case EventKind::Start:
            case EventKind::Empty: {
                spaces.push(ev);
                Node node;
                node.local = std::string(xml::local_name(ev.name));
                node.key = qualified(spaces.element_uri(ev.name), node.local);
                auto raw = ev.attrs();
                xml::RawAttr attr;
                while (raw.next(attr)) {
                    if (attr.malformed || attr.key == "xmlns" || attr.key.starts_with("xmlns:")) continue;
                    const auto uri = spaces.attribute_uri(attr.key);
                    if (uri && std::ranges::find(RELATIONSHIP_NAMESPACES, *uri) != std::end(RELATIONSHIP_NAMESPACES))
                        continue;
                    const std::string local(xml::local_name(attr.key));
                    std::string value;
                    xml::append_attr_value(attr.value, value);
                    node.attrs[qualified(uri, local)] = {"@" + local, std::move(value)};
                }
                open.push_back(std::move(node));
                if (ev.kind == EventKind::Empty) close();
                break;
            }
            case EventKind::End:
                if (!open.empty()) close();
                break;
            case EventKind::Text:
                if (!open.empty() && xml::append_text(ev.body, open.back().text)) return std::nullopt;
                break;
            case EventKind::CData:
                if (!open.empty()) open.back().text.append(ev.body);
                break;
            case EventKind::Reference:
                if (open.empty()) break;
                if (const auto ch = xml::reference_char(ev.name)) {
                    orlith_core::utf8::encode(*ch, open.back().text);
                } else {
                    open.back().text.append("&").append(ev.name).append(";");
                }
                break;
            case EventKind::Eof:
                while (!open.empty()) close();
                return root;
            case EventKind::Declaration:
            case EventKind::Instruction:
            case EventKind::Comment:
            case EventKind::Doctype: break;
        }
    }
}

// Two spellings of one value: the boolean words and their digits, numbers that are
// equal as numbers ("15" and "15.0"), hexadecimal digits in either case.
bool same_value(const std::string& a, const std::string& b) {
    if (a == b) return true;
    const auto word = [](const std::string& v) { return v == "true" ? "1" : v == "false" ? "0" : v; };
    if (word(a) == word(b)) return true;
    // Hexadecimal colours and password hashes in either case.
    const auto hex = [](const std::string& v) {
        return (v.size() == 4 || v.size() == 6 || v.size() == 8) && std::ranges::all_of(v, [](unsigned char c) { return std::isxdigit(c); });
    };
    if (hex(a) && hex(b) &&
        std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); }))
        return true;
    double x = 0, y = 0;
    const auto [end_a, error_a] = std::from_chars(a.data(), a.data() + a.size(), x);
    const auto [end_b, error_b] = std::from_chars(b.data(), b.data() + b.size(), y);
    return error_a == std::errc() && error_b == std::errc() && end_a == a.data() + a.size() &&
           end_b == b.data() + b.size() && x == y;
}

std::string in_quotes(std::string_view text) {
    constexpr std::size_t SHOWN = 60;
    std::string out = "\"" + std::string(text.substr(0, SHOWN)) + (text.size() > SHOWN ? "...\"" : "\"");
    return out;
}

class Walk {
public:
    Walk(std::vector<XmlDifference>& out, const std::vector<std::string>& ignored_elements)
        : out_(out), ignored_(ignored_elements) {}

    void compare(const Node& a, const Node& b, std::vector<std::string>& path) {
        for (const auto& [key, shown] : a.attrs) {
            const auto other = b.attrs.find(key);
            if (other == b.attrs.end()) {
                add(path, shown.first, in_quotes(shown.second) + " is gone");
            } else if (!same_value(shown.second, other->second.second)) {
                add(path, shown.first, in_quotes(shown.second) + " became " + in_quotes(other->second.second));
            }
        }
        for (const auto& [key, shown] : b.attrs) {
            if (!a.attrs.contains(key)) add(path, shown.first, "added as " + in_quotes(shown.second));
        }
        if (a.text != b.text) add(path, "#text", in_quotes(a.text) + " became " + in_quotes(b.text));
        children(a, b, path);
    }

private:
    void add(const std::vector<std::string>& path, std::string step, std::string what) {
        XmlDifference d{path, std::move(what)};
        if (!step.empty()) d.path.push_back(std::move(step));
        out_.push_back(std::move(d));
    }

    // Pairs the children by name along their longest common order, so that one missing
    // element does not make every later sibling differ.
    void children(const Node& a, const Node& b, std::vector<std::string>& path) {
        std::vector<const Node*> left, right;
        for (const Node& n : a.children) if (!listed(ignored_, n.local)) left.push_back(&n);
        for (const Node& n : b.children) if (!listed(ignored_, n.local)) right.push_back(&n);
        const std::size_t n = left.size(), m = right.size();
        // Past this size the children pair up by position alone.
        const bool aligned = n * m <= 4'000'000;
        std::vector<std::vector<std::size_t>> common(aligned ? n + 1 : 0, std::vector<std::size_t>(m + 1, 0));
        for (std::size_t i = aligned ? n : 0; i-- > 0;) {
            for (std::size_t j = m; j-- > 0;) {
                common[i][j] = left[i]->key == right[j]->key ? common[i + 1][j + 1] + 1
                                                             : std::max(common[i + 1][j], common[i][j + 1]);
            }
        }
        std::map<std::string, std::size_t> seen_left, seen_right;
        const auto step = [](std::map<std::string, std::size_t>& seen, const Node& node) {
            return node.local + "[" + std::to_string(++seen[node.key]) + "]";
        };
        std::size_t i = 0, j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && left[i]->key == right[j]->key) {
                path.push_back(step(seen_left, *left[i]));
                step(seen_right, *right[j]);
                compare(*left[i], *right[j], path);
                path.pop_back();
                ++i;
                ++j;
            } else if (j == m || (i < n && (!aligned || common[i + 1][j] >= common[i][j + 1]))) {
                add(path, step(seen_left, *left[i]), "is gone");
                ++i;
            } else {
                add(path, step(seen_right, *right[j]), "was added");
                ++j;
            }
        }
    }

    std::vector<XmlDifference>& out_;
    const std::vector<std::string>& ignored_;
};

}  // namespace

std::string show_path(const std::vector<std::string>& path) {
    std::string out;
    for (const auto& step : path) {
        if (!out.empty() && step.front() != '@' && step.front() != '#') out += '/';
        out += step;
    }
    return out;
}

std::optional<std::vector<XmlDifference>> xml_differences(std::string_view before, std::string_view after,
                                                          const std::vector<std::string>& ignored_elements) {
    const auto a = tree(before), b = tree(after);
    if (!a || !b) return std::nullopt;
    std::vector<XmlDifference> out;
    std::vector<std::string> path;
    if (a->key != b->key) {
        out.push_back({{a->local}, "the root became " + b->local});
        return out;
    }
    path.push_back(a->local);
    Walk(out, ignored_elements).compare(*a, *b, path);
    return out;
}

}  // namespace orlith_xlsx::testing
