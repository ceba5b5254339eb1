#include "orlith_ui/gui/rect.h"
#include "orlith_ui/widgets/text_field.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "field_text.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_core/bidi.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/gui/pointer_route.h"
#include "orlith_ui/gui/response.h"
#include "orlith_ui/gui/text_layout.h"

namespace orlith_ui::widgets {

namespace {

using detail::byte_at;
using detail::char_count;
using detail::LineSpan;
using gui::Key;

constexpr std::size_t UNDO_DEPTH = 100;
constexpr float CARET_WIDTH = 1;

struct Snapshot {
    std::string text;
    std::uint32_t caret = 0, anchor = 0;
};

// What the field keeps between frames; dropped with the first frame it is not drawn.
struct FieldState {
    std::uint32_t caret = 0, anchor = 0;
    bool placed = false;  // a field whose caret was never placed starts at the end
    bool owner_placed = false;  // `place_caret` since the field's last frame
    std::optional<gui::Vec2> caret_point;  // `place_caret_at` since the field's last frame
    bool selecting = false;  // a primary press that began in the field is held
    bool had_focus = false;
    float scroll = 0;
    std::string seen;  // the text as the field left it, to tell the owner's changes apart
    std::vector<Snapshot> undo, redo;
    std::vector<LineSpan> lines;  // the last layout's, kept for its room
};

// The key of a field's state; one buffer serves every frame's lookups.
const std::string& memory_key(std::string_view id) {
    thread_local std::string key;
    key.assign("text_field:").append(id);
    return key;
}

class Metrics {
public:
    explicit Metrics(const gui::FontId& font)
        : font_(gui::layout_font(font)), size_(std::max(font.size, 0.0f)), line_height_(full_extent()) {}

    // As drawn: right-to-left text joined and reordered.
    float width(std::string_view text) const {
        if (font_ == nullptr || size_ <= 0 || text.empty()) return 0;
        thread_local std::string buffer;
        const std::string_view drawn = gui::drawn_line(text, buffer);
        return font_->CalcTextSizeA(size_, FLT_MAX, 0, drawn.data(), drawn.data() + drawn.size()).x;
    }
    float line_height() const noexcept { return line_height_; }

private:
    // The baked font's ascent to descent, which holds the underscore and the
    // other glyphs below the baseline; its size alone can stop short of them.
    float full_extent() const noexcept {
        if (font_ == nullptr || font_->FontSize <= 0) return size_;
        return std::max(size_, (font_->Ascent - font_->Descent) * size_ / font_->FontSize);
    }

    const ImFont* font_;
    float size_;
    float line_height_;
};

// Where the text lies on screen in this frame: lines at line feeds from `origin`.
struct Layout {
    std::string_view text;
    std::vector<LineSpan> lines;
    gui::Vec2 origin;  // the first line's top-left, scrolled
    const Metrics* metrics;
    float align = 0;  // the share of a short line's free room left of it: 0, ½ or 1
    float width = 0;

    // Where a line starts across from `origin`, its alignment applied.
    float line_left(std::size_t line) const {
        if (align == 0) return 0;
        const float room = width - metrics->width(text.substr(lines[line].start, lines[line].end - lines[line].start));
        return room > 0 ? room * align : 0;
    }
    std::size_t line_of(std::size_t byte) const {
        std::size_t i = 0;
        while (i + 1 < lines.size() && byte > lines[i].end) ++i;
        return i;
    }
    float x_of(std::size_t line, std::size_t byte) const {
        const std::string_view whole = text.substr(lines[line].start, lines[line].end - lines[line].start);
        if (orlith_core::bidi::has_rtl(whole)) return line_left(line) + visual_x(whole, byte - lines[line].start);
        return line_left(line) + metrics->width(text.substr(lines[line].start, byte - lines[line].start));
    }
    // Where the caret before logical byte `at` of a line with right-to-left
    // text shows: in a right-to-left run the characters after it lie to its left.
    float visual_x(std::string_view line, std::size_t at) const {
        float x = 0;
        for (const orlith_core::bidi::VisualRun& run : orlith_core::bidi::visual_runs(line)) {
            const auto begin = static_cast<std::size_t>(run.text.data() - line.data());
            const std::size_t end = begin + run.text.size();
            const bool rtl = run.direction == orlith_core::bidi::Direction::Rtl;
            if ((begin <= at && at < end) || (at == end && end == line.size()))
                return x + metrics->width(rtl ? line.substr(at, end - at) : line.substr(begin, at - begin));
            x += metrics->width(run.text);
        }
        return x;
    }
    // The character boundary nearest to `x` on the line.
    std::size_t byte_near(std::size_t line, float x) const {
        const LineSpan span = lines[line];
        if (orlith_core::bidi::has_rtl(text.substr(span.start, span.end - span.start))) {
            std::size_t best = span.start;
            for (std::size_t pos = span.start;;) {
                if (std::abs(x_of(line, pos) - x) < std::abs(x_of(line, best) - x)) best = pos;
                if (pos >= span.end) return best;
                orlith_core::utf8::decode(text, pos);
            }
        }
        float left = line_left(line);
        for (std::size_t pos = span.start; pos < span.end;) {
            const std::size_t start = pos;
            orlith_core::utf8::decode(text, pos);
            const float right = left + metrics->width(text.substr(start, pos - start));
            if (x < (left + right) / 2) return start;
            left = right;
        }
        return span.end;
    }
    std::size_t byte_at_point(gui::Vec2 p) const {
        const double row = (p.y - origin.y) / std::max(metrics->line_height(), 1.0f);
        return byte_near(std::min(orlith_core::num::saturating_cast<std::size_t>(row), lines.size() - 1), p.x - origin.x);
    }
};

// The lines broken again where they pass `width`: after the last space that
// fits, else before the first character that does not; a line keeps at least
// one character.
std::vector<LineSpan> wrap_lines(std::string_view text, const std::vector<LineSpan>& lines, float width,
                                 const Metrics& metrics) {
    std::vector<LineSpan> out;
    out.reserve(lines.size());
    for (const LineSpan line : lines) {
        std::size_t start = line.start, after_space = line.start;
        float x = 0;
        for (std::size_t pos = line.start; pos < line.end;) {
            const std::size_t at = pos;
            const char32_t c = orlith_core::utf8::decode(text, pos);
            const float w = metrics.width(text.substr(at, pos - at));
            if (x + w > width && at > start) {
                const std::size_t cut = after_space > start ? after_space : at;
                out.push_back({start, cut});
                start = after_space = cut;
                x = metrics.width(text.substr(cut, pos - cut));
            } else {
                x += w;
            }
            if (c == ' ') after_space = pos;
        }
        out.push_back({start, line.end});
    }
    return out;
}

// One frame's typing on the bound text.
class Typing {
public:
    Typing(std::string& text, FieldState& state, const TextFieldOptions& options)
        : text_(text), s_(state), options_(options) {}

    bool changed() const noexcept { return edits_ > 0; }
    std::uint32_t edits() const noexcept { return edits_; }
    bool has_selection() const noexcept { return s_.caret != s_.anchor; }
    std::string selected() const {
        const auto [from, to] = selection_bytes();
        return text_.substr(from, to - from);
    }

    void replace_selection(std::string_view typed) {
        const auto [from, to] = selection_bytes();
        std::string_view inserted = typed;
        if (options_.max_chars) {
            const std::uint32_t kept = char_count(text_) - char_count(std::string_view(text_).substr(from, to - from));
            const std::uint32_t room = *options_.max_chars > kept ? *options_.max_chars - kept : 0;
            inserted = orlith_core::utf8::first_chars(inserted, room);
        }
        if (inserted.empty() && from == to) return;
        remember();
        text_.replace(from, to - from, inserted);
        const std::uint32_t caret = char_count(std::string_view(text_).substr(0, from + inserted.size()));
        s_.caret = s_.anchor = caret;
        ++edits_;
    }
    // Backspace and Delete: the selection, else the character before or after the caret.
    void erase(bool forward) {
        if (!has_selection()) {
            if (forward ? s_.caret >= char_count(text_) : s_.caret == 0) return;
            s_.anchor = forward ? s_.caret + 1 : s_.caret - 1;
        }
        replace_selection({});
    }
    void move_to(std::uint32_t caret, bool extend) {
        s_.caret = caret;
        if (!extend) s_.anchor = caret;
    }
    void select_all() {
        s_.anchor = 0;
        s_.caret = char_count(text_);
    }
    void undo() { step(s_.undo, s_.redo); }
    void redo() { step(s_.redo, s_.undo); }

private:
    std::pair<std::size_t, std::size_t> selection_bytes() const {
        const std::size_t a = byte_at(text_, s_.caret), b = byte_at(text_, s_.anchor);
        return {std::min(a, b), std::max(a, b)};
    }
    // One undo step for each frame's typing.
    void remember() {
        if (remembered_) return;
        remembered_ = true;
        s_.undo.push_back({text_, s_.caret, s_.anchor});
        if (s_.undo.size() > UNDO_DEPTH) s_.undo.erase(s_.undo.begin());
        s_.redo.clear();
    }
    void step(std::vector<Snapshot>& from, std::vector<Snapshot>& to) {
        if (from.empty()) return;
        to.push_back({text_, s_.caret, s_.anchor});
        text_ = std::move(from.back().text);
        s_.caret = from.back().caret;
        s_.anchor = from.back().anchor;
        from.pop_back();
        remembered_ = true;
        ++edits_;
    }

    std::string& text_;
    FieldState& s_;
    const TextFieldOptions& options_;
    std::uint32_t edits_ = 0;
    bool remembered_ = false;
};

bool command_held(gui::Modifiers m) noexcept { return m.ctrl || m.command || m.mac_cmd; }

std::uint32_t chars_to(std::string_view text, std::size_t byte) { return char_count(text.substr(0, byte)); }

// A caret move by a navigation key; false for other keys.
bool navigate(Typing& typing, FieldState& s, std::string_view text, const Layout& layout, const gui::event::KeyEvent& k) {
    const bool shift = k.modifiers.shift, command = command_held(k.modifiers);
    const std::uint32_t end = char_count(text);
    const std::size_t byte = byte_at(text, s.caret);
    const std::size_t line = layout.line_of(byte);
    switch (k.key) {
        case Key::Left:
            if (s.caret != s.anchor && !shift) typing.move_to(std::min(s.caret, s.anchor), false);
            else typing.move_to(s.caret > 0 ? s.caret - 1 : 0, shift);
            return true;
        case Key::Right:
            if (s.caret != s.anchor && !shift) typing.move_to(std::max(s.caret, s.anchor), false);
            else typing.move_to(std::min(s.caret + 1, end), shift);
            return true;
        case Key::Home:
            typing.move_to(command ? 0 : chars_to(text, layout.lines[line].start), shift);
            return true;
        case Key::End:
            typing.move_to(command ? end : chars_to(text, layout.lines[line].end), shift);
            return true;
        case Key::Up:
        case Key::Down: {
            const bool up = k.key == Key::Up;
            if (up ? line == 0 : line + 1 >= layout.lines.size()) {
                typing.move_to(up ? 0 : end, shift);
            } else {
                const std::size_t target = layout.byte_near(up ? line - 1 : line + 1, layout.x_of(line, byte));
                typing.move_to(chars_to(text, target), shift);
            }
            return true;
        }
        default: return false;
    }
}

enum class Handled { No, Yes, Ended };

// A key press while the field holds the focus.
Handled key_press(Typing& typing, FieldState& s, const Layout& layout,
                  const gui::event::KeyEvent& k, const TextFieldOptions& options) {
    const bool command = command_held(k.modifiers) && !k.modifiers.alt;
    if (navigate(typing, s, layout.text, layout, k)) return Handled::Yes;
    switch (k.key) {
        case Key::Backspace:
        case Key::Delete: typing.erase(k.key == Key::Delete); return Handled::Yes;
        case Key::A:
            if (!command) return Handled::No;
            typing.select_all();
            return Handled::Yes;
        case Key::Z:
            if (!command) return Handled::No;
            if (k.modifiers.shift) typing.redo();
            else typing.undo();
            return Handled::Yes;
        case Key::Y:
            if (!command) return Handled::No;
            typing.redo();
            return Handled::Yes;
        case Key::Enter:
            if (options.single_line) return command ? Handled::No : Handled::Ended;
            if (command && options.ctrl_enter_ends) return Handled::Ended;
            typing.replace_selection("\n");
            return Handled::Yes;
        case Key::Tab:
        case Key::Escape: return options.single_line && !command ? Handled::Ended : Handled::No;
        default: return Handled::No;
    }
}

// An event that only the focused field reads: typing, the clipboard's events and keys.
Handled typing_event(Typing& typing, FieldState& s, const Layout& layout, const gui::Event& e,
                     const TextFieldOptions& options, gui::Context& ctx) {
    if (const auto* typed = std::get_if<gui::event::Text>(&e)) {
        typing.replace_selection(detail::typeable(typed->text, false));
    } else if (const auto* paste = std::get_if<gui::event::Paste>(&e)) {
        typing.replace_selection(detail::typeable(paste->text, !options.single_line));
    } else if (std::holds_alternative<gui::event::Copy>(e) || std::holds_alternative<gui::event::Cut>(e)) {
        if (!typing.has_selection() || options.masked) return Handled::Yes;
        ctx.send_viewport_cmd(gui::viewport::CopyText{typing.selected()});
        if (std::holds_alternative<gui::event::Cut>(e)) typing.replace_selection({});
    } else if (const auto* k = std::get_if<gui::event::KeyEvent>(&e); k && k->pressed) {
        return key_press(typing, s, layout, *k, options);
    } else {
        return Handled::No;
    }
    return Handled::Yes;
}

void draw_text(gui::Painter& painter, const Layout& layout, const TextFieldOptions& options) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const LineSpan line = layout.lines[i];
        float x = layout.origin.x + layout.line_left(i);
        const float y = layout.origin.y + static_cast<float>(i) * layout.metrics->line_height();
        for (std::size_t at = line.start; at < line.end;) {
            while (run < options.runs.size() && options.runs[run].end <= at) ++run;
            const bool in_run = run < options.runs.size() && options.runs[run].start <= at;
            const std::size_t until =
                std::min(line.end, in_run ? options.runs[run].end
                                          : (run < options.runs.size() ? options.runs[run].start : line.end));
            const std::string_view piece = layout.text.substr(at, until - at);
            painter.text(gui::shape::Text{{x, y}, painter.copy_text(piece), options.font,
                                          in_run ? options.runs[run].color : options.color});
            x += layout.metrics->width(piece);
            at = until;
        }
    }
}

void draw_selection(gui::Painter& painter, const Layout& layout, const FieldState& s, const TextFieldOptions& options) {
    const std::size_t a = byte_at(layout.text, s.caret), b = byte_at(layout.text, s.anchor);
    const std::size_t from = std::min(a, b), to = std::max(a, b);
    const float height = layout.metrics->line_height();
    for (std::size_t i = layout.line_of(from); i < layout.lines.size() && layout.lines[i].start <= to; ++i) {
        const LineSpan line = layout.lines[i];
        // Right-to-left text puts a selection's end left of its start.
        const float start = layout.x_of(i, std::max(from, line.start));
        // A selected line feed shows as a little room after its line.
        const float end = to > line.end ? layout.x_of(i, line.end) + height / 3 : layout.x_of(i, std::min(to, line.end));
        const float left = std::min(start, end), right = std::max(start, end);
        const float top = layout.origin.y + static_cast<float>(i) * height;
        painter.rect({{layout.origin.x + left, top}, {layout.origin.x + right, top + height}}, options.selection_color);
    }
}

float align_share(gui::TextAlign align) noexcept {
    return align == gui::TextAlign::Center ? 0.5f : align == gui::TextAlign::Right ? 1.0f : 0.0f;
}

// An activation from the accessibility tree gives the field the focus, as a press does.
void report_field(gui::Context& ctx, std::string_view id, const std::string& text, const TextFieldOptions& options,
                  gui::Rect rect) {
    if (!ctx.a11y) return;
    const bool focused = ctx.has_focus(id);
    a11y::Node node{.role = a11y::Role::Entry,
                    .states = a11y::Focusable | a11y::Editable | (focused ? a11y::Focused : 0u),
                    .actions = a11y::Click,
                    .name = std::string(options.label.empty() ? options.hint : options.label),
                    .text = options.masked ? std::string() : text,
                    .bounds = a11y::bounds(ctx, rect)};
    const a11y::NodeId node_id = ctx.a11y->tree.add(std::move(node), id);
    if (focused) a11y::focus(ctx, node_id);
    if (a11y::asked(ctx, node_id)) ctx.request_focus(id);
}

}  // namespace

bool field_drawn(gui::Context& ctx, std::string_view id) { return ctx.memory.touched(memory_key(id)); }

void place_caret(gui::Context& ctx, std::string_view id, std::uint32_t caret) {
    FieldState& s = ctx.memory.temp<FieldState>(memory_key(id));
    s.caret = s.anchor = caret;
    s.placed = s.owner_placed = true;
    // The owner took the text over: a new entry may begin with the same text as the last.
    s.undo.clear();
    s.redo.clear();
}

void place_caret_at(gui::Context& ctx, std::string_view id, gui::Vec2 point) {
    place_caret(ctx, id, 0);
    ctx.memory.temp<FieldState>(memory_key(id)).caret_point = point;
}

TextFieldResponse text_field(gui::Surface ui, std::string_view id, std::string& text, const TextFieldOptions& options) {
    gui::Context& ctx = ui.ctx;
    FieldState& s = ctx.memory.temp<FieldState>(memory_key(id));
    if (text != s.seen) {
        // The owner changed the text: the field's history and selection no longer apply to it.
        s.undo.clear();
        s.redo.clear();
        s.anchor = s.caret;
        s.seen = text;
    }
    const std::uint32_t length = char_count(text);
    if (!s.placed) s.caret = s.anchor = length;
    s.placed = true;
    s.caret = std::min(s.caret, length);
    s.anchor = std::min(s.anchor, length);
    // Selects the whole text when the focus arrives, unless the owner placed the caret.
    const bool owner_placed = std::exchange(s.owner_placed, false);
    const bool select_on_focus = options.select_on_focus && !owner_placed;
    if (select_on_focus && ctx.has_focus(id) && !s.had_focus) {
        s.anchor = 0;
        s.caret = length;
    }

    const Metrics metrics(options.font);
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    const gui::Vec2 top_left{cursor.x, cursor.y};
    TextFieldResponse response;
    Typing typing(text, s, options);
    // A masked field lays out one mark per character, so positions in characters hold for both.
    std::string mask;
    // Each layout fills the line list of the one before it.
    const auto layout_now = [&](std::vector<LineSpan> lines) {
        if (options.masked) mask.assign(char_count(text), '*');
        const std::string_view shown = options.masked ? std::string_view(mask) : std::string_view(text);
        detail::line_spans(shown, lines);
        if (options.wrap && !options.single_line) lines = wrap_lines(shown, lines, options.width, metrics);
        return Layout{shown, std::move(lines), {top_left.x - s.scroll, top_left.y}, &metrics, align_share(options.align),
                      options.width};
    };
    Layout layout = layout_now(std::move(s.lines));
    if (const auto point = std::exchange(s.caret_point, std::nullopt))
        s.caret = s.anchor = chars_to(layout.text, layout.byte_at_point(*point));
    const auto height_of = [&](const Layout& l) {
        const std::size_t rows = options.rows > 0 ? options.rows : options.single_line ? 1 : l.lines.size();
        return std::max(metrics.line_height() * static_cast<float>(rows), options.min_height);
    };
    gui::Rect rect{top_left, {top_left.x + options.width, top_left.y + height_of(layout)}};

    std::vector<gui::Event> kept;
    kept.reserve(ctx.input.events.size());
    bool ended = false;
    std::uint32_t edits = 0;
    const bool reaches = gui::press_reaches_current_window();
    for (gui::Event& e : ctx.input.events) {
        bool taken = false;
        const bool focused = !ended && ctx.has_focus(id);
        if (const auto* b = std::get_if<gui::event::Button>(&e); b && b->button == gui::PointerButton::Primary) {
            if (b->pressed && reaches && gui::contains(rect, {b->x, b->y})) {
                response.pressed = true;
                taken = true;
                if (select_on_focus && !focused && !options.click_places_caret) {
                    typing.select_all();
                } else {
                    s.selecting = true;
                    typing.move_to(chars_to(layout.text, layout.byte_at_point({b->x, b->y})), b->modifiers.shift);
                }
                ctx.request_focus(id);
            } else if (!b->pressed) {
                s.selecting = false;
            }
        } else if (const auto* move = std::get_if<gui::event::PointerMoved>(&e); move && s.selecting) {
            typing.move_to(chars_to(layout.text, layout.byte_at_point({move->x, move->y})), true);
        } else if (focused) {
            const Handled handled = typing_event(typing, s, layout, e, options, ctx);
            taken = handled != Handled::No;
            if (handled == Handled::Ended) {
                const auto& key = std::get<gui::event::KeyEvent>(e);
                response.ended = key.key;
                response.ended_modifiers = key.modifiers;
                ctx.focus.clear();
                ended = true;
            }
        }
        if (typing.edits() != edits) {
            edits = typing.edits();
            layout = layout_now(std::move(layout.lines));
        }
        if (!taken) kept.push_back(std::move(e));
    }
    ctx.input.events = std::move(kept);

    const bool focused = ctx.has_focus(id);
    response.changed = typing.changed();
    response.gained_focus = focused && !s.had_focus;
    s.had_focus = focused;
    if (response.changed) s.seen = text;
    if (focused) response.caret = s.caret;

    // Keep the caret in view across the width, the caret's own width included.
    layout = layout_now(std::move(layout.lines));
    const std::size_t caret_byte = byte_at(layout.text, s.caret);
    const std::size_t caret_line = layout.line_of(caret_byte);
    const float caret_x = layout.x_of(caret_line, caret_byte);
    const float room = std::max(options.width - CARET_WIDTH, 0.0f);
    if (caret_x - s.scroll > room) s.scroll = caret_x - room;
    if (caret_x < s.scroll) s.scroll = caret_x;
    layout.origin.x = top_left.x - s.scroll;

    rect.max.y = top_left.y + height_of(layout);
    if (ImGui::IsMousePosValid() && gui::contains(rect, {ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y}))
        ctx.cursor = gui::Cursor::Text;
    gui::Painter& painter = ui.painter;
    const gui::Rect outer = painter.clip();
    painter.set_clip(gui::intersect(outer, rect));
    if (s.caret != s.anchor) draw_selection(painter, layout, s, options);
    if (text.empty() && !options.hint.empty()) {
        painter.text(gui::shape::Text{top_left, painter.copy_text(options.hint), options.font, options.hint_color});
    } else {
        draw_text(painter, layout, options);
    }
    if (focused) {
        const float x = layout.origin.x + caret_x;
        const float y = layout.origin.y + static_cast<float>(caret_line) * metrics.line_height();
        painter.line({x + 0.5f, y}, {x + 0.5f, y + metrics.line_height()}, options.color, CARET_WIDTH);
    }
    painter.set_clip(outer);

    const std::size_t last = layout.lines.size() - 1;
    response.text_end = {layout.origin.x + layout.x_of(last, layout.lines[last].end),
                         layout.origin.y + static_cast<float>(last) * metrics.line_height()};
    response.rect = rect;
    s.lines = std::move(layout.lines);
    ImGui::Dummy({rect.width(), rect.height()});
    report_field(ctx, id, text, options, rect);
    return response;
}

}  // namespace orlith_ui::widgets
