#include "orlith_xlsx/xml/parse.h"

#include <algorithm>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/xml/encoding.h"
#include "orlith_xlsx/xml/raw_text.h"
#include "orlith_xlsx/xml/tokenizer.h"

namespace orlith_xlsx::xml {

using orlith_core::Result;

namespace {

constexpr std::size_t MAX_DEPTH = 256;

bool is_namespace_declaration(std::string_view key) noexcept {
    return key == "xmlns" || (key.size() > 5 && key.starts_with("xmlns:"));
}

// Elements and attributes of a subtree: what it costs against the element budget.
std::size_t weight(const El& el) noexcept {
    std::size_t n = 1 + el.attrs.size();
    for (const El& child : el.children) n += weight(child);
    return n;
}

// The event loop shared by both parsers. Each element is built in place, as the last
// built child of its parent (or in a top-level slot), so an open element never moves:
// only closed siblings sit before it. A handed-out element the handler did not keep
// stays behind its siblings as a spare slot, with its own children as spares, and the
// next sibling is built in it: a warm stream allocates nothing per element. Spares
// left over when an element ends are dropped.
class TreeBuilder {
public:
    TreeBuilder(std::initializer_list<std::string_view> names, const Handler* handler, const ParseOptions& options)
        : names_(names), handler_(handler), options_(options) {}

    Result<El, IoError> run(Tokenizer& tokens) {
        Event ev;
        for (;;) {
            if (auto read = tokens.next(ev); !read) return read.error();
            switch (ev.kind) {
                case EventKind::Start: {
                    if (open_.size() == MAX_DEPTH) return IoError::xml("XML nested too deeply");
                    El& el = open_element();
                    if (auto built = start_el(ev, el); !built) return built.error();
                    open_.push_back({&el, 0});
                    break;
                }
                case EventKind::Empty: {
                    El& el = open_element();
                    if (auto built = start_el(ev, el); !built) return built.error();
                    el.children.clear();
                    if (auto done = finish(el); !done) return done.error();
                    break;
                }
                case EventKind::End:
                    if (auto done = close_innermost(); !done) return done.error();
                    break;
                case EventKind::Text:
                    if (!open_.empty()) {
                        if (const auto bad = append_text(ev.body, open_.back().el->text)) {
                            return IoError::xml("cannot decode input using UTF-8: invalid byte sequence at byte " +
                                                std::to_string(ev.begin + *bad));
                        }
                    }
                    break;
                case EventKind::CData:
                    if (!open_.empty()) append_lossy(ev.body, open_.back().el->text);
                    break;
                case EventKind::Reference:
                    if (!open_.empty()) append_reference(ev.name, open_.back().el->text);
                    break;
                case EventKind::Eof:
                    while (!open_.empty()) {
                        if (auto done = close_innermost(); !done) return done.error();
                    }
                    if (!has_root_) return IoError::xml("no root element");
                    return std::move(root_);
                case EventKind::Declaration:
                case EventKind::Instruction:
                case EventKind::Comment:
                case EventKind::Doctype:
                    break;
            }
        }
    }

private:
    static void append_reference(std::string_view name, std::string& text) {
        if (const auto ch = reference_char(name)) {
            orlith_core::utf8::encode(*ch, text);
            return;
        }
        text.push_back('&');
        text.append(name);
        text.push_back(';');
    }

    // The place of a new element: the next slot among the innermost open element's
    // children, the root, or once the root is complete a slot for later top-level ones.
    El& open_element() {
        El* el = nullptr;
        if (open_.empty()) {
            el = has_root_ ? &extra_ : &root_;
        } else {
            Open& parent = open_.back();
            std::vector<El>& siblings = parent.el->children;
            el = parent.built < siblings.size() ? &siblings[parent.built] : &siblings.emplace_back();
            ++parent.built;
        }
        el->name.clear();
        el->attrs.clear();
        el->text.clear();  // the children stay, as spare slots
        return *el;
    }

    Result<void, IoError> start_el(const Event& ev, El& el) {
        append_lossy(local_name(ev.name), el.name);
        RawAttrs raw = ev.attrs();
        RawAttr attr;
        while (raw.next(attr)) {
            if (attr.malformed || is_namespace_declaration(attr.key)) continue;
            Attr& kept = el.attrs.emplace_back();
            append_lossy(local_name(attr.key), kept.name);
            append_attr_value(attr.value, kept.value);
        }
        held_ += 1 + el.attrs.size();
        if (held_ > options_.element_budget) {
            return IoError::too_large(std::string(options_.part_name) + " holds more than " +
                                      std::to_string(options_.element_budget) + " XML elements");
        }
        return {};
    }

    Result<void, IoError> close_innermost() {
        if (open_.empty()) return {};
        const Open innermost = open_.back();
        open_.pop_back();
        std::vector<El>& children = innermost.el->children;
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(innermost.built), children.end());
        return finish(*innermost.el);
    }

    Result<void, IoError> finish(El& el) {
        if (!open_.empty()) {
            if (std::find(names_.begin(), names_.end(), el.name) == names_.end()) return {};
            held_ -= weight(el);
            auto handled = (*handler_)(std::move(el));
            --open_.back().built;  // its slot is a spare again
            return handled;
        }
        if (!has_root_) {
            has_root_ = true;
        } else {
            held_ -= weight(el);  // a later top-level element is dropped
        }
        return {};
    }

    std::initializer_list<std::string_view> names_;
    const Handler* handler_;
    const ParseOptions& options_;
    struct Open {
        El* el;
        std::size_t built;  // children built so far; the slots past them are spares
    };
    std::vector<Open> open_;  // innermost last
    El root_;
    El extra_;
    bool has_root_ = false;
    std::size_t held_ = 0;  // elements and attributes in the tree, handed-out ones given back
};

Result<El, IoError> run(Tokenizer& tokens, std::initializer_list<std::string_view> names, const Handler* handler,
                        const ParseOptions& options) {
    TreeBuilder builder(names, handler, options);
    return builder.run(tokens);
}

}  // namespace

Result<El, IoError> parse(std::string_view bytes, const ParseOptions& options) {
    const Utf8Text text = to_utf8(bytes);
    Tokenizer tokens(text.view());
    return run(tokens, {}, nullptr, options);
}

Result<El, IoError> parse(Source& source, const ParseOptions& options) {
    Tokenizer tokens(source);
    return run(tokens, {}, nullptr, options);
}

Result<El, IoError> parse_streaming(std::string_view bytes, std::initializer_list<std::string_view> names,
                                    const Handler& handler, const ParseOptions& options) {
    const Utf8Text text = to_utf8(bytes);
    Tokenizer tokens(text.view());
    return run(tokens, names, &handler, options);
}

Result<El, IoError> parse_streaming(Source& source, std::initializer_list<std::string_view> names,
                                    const Handler& handler, const ParseOptions& options) {
    Tokenizer tokens(source);
    return run(tokens, names, &handler, options);
}

}  // namespace orlith_xlsx::xml
