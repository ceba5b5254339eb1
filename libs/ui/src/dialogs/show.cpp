/*
 * Draws the open dialog as an ImGui window and acts on what the user did there. Each frame,
 * before_frame drops the pointer presses that fall on the dialog, then show moves the dialog out
 * of the app, reads the keys, draws the contents and hands copies and links to the host. Only
 * after the window has ended does show run the resulting command and pass the dialog to finish.
 * The window rectangle stored by one frame serves the next, both for filtering presses and for the
 * accessibility bounds.
 */
#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/item_nodes.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_ui/controller/acting_on.h"
#include "bodies.h"
#include "dialogs/text_box.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/response.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs {

namespace {

// Raises the window's centre above the viewport's centre: at a centre of y = 400 the dialog is
// centred on 360.
constexpr float LIFT = 40;
constexpr float PICTURE_HEIGHT = 240;
constexpr ImGuiWindowFlags WINDOW_FLAGS = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                          ImGuiWindowFlags_NoMove;

// Serves twice: as the window's first width in show and, less 20, as the least content width in
// contents. A kind that is not named here gets 380.
float default_width(std::string_view kind) {
    if (kind == "about") return 660;
    if (kind == "recommendedCharts" || kind == "fileChooser") return 600;
    // Sort's rows name their columns by header, with the list beside.
    if (kind == "formatCells" || kind == "sort") return 560;
    for (std::string_view wide : {"agents", "macros", "journal", "nameManager", "manageRules", "commandSearch",
                                  "insertFunction"})
        if (kind == wide) return 520;
    if (kind == "solver") return 460;
    if (kind == "analysisToolPak") return 420;
    return 380;
}

struct Keys {
    bool enter = false;
    bool escape = false;
};

// Whether the field holding the keyboard has several lines, where Enter breaks the line.
bool enter_breaks_line(const Dialog& dialog, const gui::Context& ctx) {
    // Only a multi-line text field whose own focus id holds the keyboard counts. With none focused
    // the answer is false, and a plain Enter may confirm the dialog.
    return std::ranges::any_of(dialog.fields, [&](const Field& field) {
        const auto* text = std::get_if<field::Text>(&field);
        return text != nullptr && text->lines && ctx.has_focus(field_focus_id(dialog.kind, text->key));
    });
}

// Read before anything draws: a focused text box takes its Enter and Escape out of the events.
Keys keys_of(const gui::FrameInput& input, bool enter_breaks_line) {
    Keys keys;
    for (const gui::Event& e : input.events) {
        const auto* key = std::get_if<gui::event::KeyEvent>(&e);
        if (key == nullptr || !key->pressed) continue;
        const bool command = key->modifiers.ctrl || key->modifiers.command || key->modifiers.mac_cmd;
        // With a command modifier Enter counts even in a multi-line box, where a plain Enter is
        // left for the line break. The flags accumulate, so one press among the frame's events is
        // enough.
        keys.enter = keys.enter || (key->key == gui::Key::Enter && (command || !enter_breaks_line));
        keys.escape = keys.escape || key->key == gui::Key::Escape;
    }
    return keys;
}

// Copies made while the window draws go to the host's clipboard service.
class CopyCatcher {
public:
    // Notes how many viewport commands are already queued, then points ImGui's clipboard writer at
    // copies_. When the host has no set_clipboard service, nothing is replaced and hand_over does
    // nothing either.
    explicit CopyCatcher(SheetApp& app, gui::Context& ctx)
        : app_(app), ctx_(ctx), commands_before_(ctx.viewport_commands.size()) {
        if (!app_.services.set_clipboard) return;
        ImGuiIO& io = ImGui::GetIO();
        saved_fn_ = io.SetClipboardTextFn;
        saved_data_ = io.ClipboardUserData;
        // ImGui takes a plain function pointer, so the lambda captures nothing and reaches the
        // list through the user data. Null text is kept as an empty string.
        io.SetClipboardTextFn = [](void* copies, const char* text) {
            static_cast<std::vector<std::string>*>(copies)->emplace_back(text != nullptr ? text : "");
        };
        io.ClipboardUserData = &copies_;
    }
    // ImGui holds the address of this object's copies_ until hand_over, so the object must stay
    // where it was built.
    CopyCatcher(const CopyCatcher&) = delete;
    CopyCatcher& operator=(const CopyCatcher&) = delete;

    // Must run while the object is alive and after the contents are drawn. It first puts the saved
    // clipboard writer back, then sends ImGui's own copies, followed by the queued CopyText
    // commands, in that order.
    void hand_over() {
        if (!app_.services.set_clipboard) return;
        ImGuiIO& io = ImGui::GetIO();
        io.SetClipboardTextFn = saved_fn_;
        io.ClipboardUserData = saved_data_;
        auto& commands = ctx_.viewport_commands;
        // Found by count, since the vector may have reallocated while drawing. With two commands
        // queued before and five now, only the last three are looked at.
        const auto first = commands.begin() + static_cast<std::ptrdiff_t>(commands_before_);
        for (auto it = first; it != commands.end(); ++it)
            if (const auto* copy = std::get_if<gui::viewport::CopyText>(&*it)) copies_.push_back(copy->text);
        // The copies leave the queue once collected, so a text given to the host does not also
        // remain as a viewport command.
        commands.erase(std::remove_if(first, commands.end(),
                                      [](const gui::ViewportCommand& c) {
                                          return std::holds_alternative<gui::viewport::CopyText>(c);
                                      }),
                       commands.end());
        for (const std::string& text : copies_) (void)app_.services.set_clipboard("", text);
    }

private:
    SheetApp& app_;
    gui::Context& ctx_;
    std::size_t commands_before_;
    std::vector<std::string> copies_;
    void (*saved_fn_)(void*, const char*) = nullptr;
    void* saved_data_ = nullptr;
};

void contents(SheetApp& app, gui::Context& ctx, Dialog& dialog, Flags& flags, bool enter) {
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    gui::Painter painter({{pos.x, pos.y}, {pos.x + size.x, pos.y + size.y}});
    gui::Surface ui{ctx, painter};
    // An item without height that holds the content at its least width: 540 for Sort, whose
    // default is 560. This matters for the windows that resize themselves to their contents.
    ImGui::Dummy(ImVec2(default_width(dialog.kind) - 20, 0));
    // Bodies append to the items as they draw, so without clearing, each frame would add the same
    // items again.
    dialog.items.clear();
    // A kind with a body of its own draws everything itself, buttons included. Any other gets its
    // fields as a form with OK and Cancel below.
    if (const Body body = body_of(dialog.kind)) {
        body(app, ui, dialog, flags, enter);
    } else {
        form_fields(ui, dialog);
        ok_cancel(ui, flags, enter, dialog.items);
    }
    // The shapes gathered by the painter go into the current window's draw list, so this has to
    // happen before show calls ImGui::End.
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
}

}  // namespace

// Opens the links requested since the list had the given length, and removes them. Without an
// open_link service they stay in the list for someone else to take.
void hand_over_links(SheetApp& app, gui::Context& ctx, std::size_t before) {
    if (!app.services.open_link) return;
    auto& links = ctx.link_requests;
    // The clamp covers a list that shrank in the meantime: with before = 3 and one link left,
    // first is the end and nothing is opened.
    const auto first = links.begin() + static_cast<std::ptrdiff_t>(std::min(before, links.size()));
    for (auto it = first; it != links.end(); ++it) app.services.open_link(*it);
    links.erase(first, links.end());
}

void before_frame(SheetApp& app, gui::Context& ctx) {
    if (app.dialog && app.dialog->kind == "pasteSpecial") paste_special_shortcuts(ctx, app.dialog->values);
    // A dialog that has not been drawn yet has no rectangle, so in that frame no press is dropped.
    if (!app.dialog || !app.dialog->window) return;
    const gui::Rect window = *app.dialog->window;
    // Presses and releases over the dialog are taken out, so that code reading these events later
    // in the frame does not act on them as well. Other kinds of event pass through.
    std::erase_if(ctx.input.events, [&](const gui::Event& e) {
        const auto* button = std::get_if<gui::event::Button>(&e);
        return button != nullptr && gui::contains(window, {button->x, button->y});
    });
}

void show(SheetApp& app, gui::Context& ctx) {
    if (!app.dialog) {
        // Closed from outside the window (an agent's cancel): its boxes keep no hold on the keyboard.
        if (ctx.focus.starts_with(FIELD_FOCUS_PREFIX)) ctx.focus.clear();
        return;
    }
    // Drawn, previewed and run on the workbook it was opened in.
    const controller::ActingOn acting(app, app.dialog->workbook());
    Dialog dialog = std::move(*app.dialog);
    // Moving from an optional's value leaves the optional engaged, so it is emptied explicitly.
    // From here until finish, app.dialog can only hold a dialog that was opened meanwhile.
    app.dialog.reset();
    // Under a message box the keys are the box's: its Enter must not run the failing command again.
    const bool under_message = app.message.has_value();
    const Keys keys = under_message ? Keys{} : keys_of(ctx.input, enter_breaks_line(dialog, ctx));

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 centre = viewport->GetCenter();
    // The pivot of one half puts the window's centre on the point. Being set on every frame, it
    // keeps the dialog centred when its height or the viewport changes.
    ImGui::SetNextWindowPos(ImVec2(centre.x, centre.y - LIFT), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // A height of 0 lets ImGui fit the window to its contents; only insertPicture starts at a
    // fixed height.
    ImGui::SetNextWindowSize(ImVec2(default_width(dialog.kind), dialog.kind == "insertPicture" ? PICTURE_HEIGHT : 0),
                             ImGuiCond_FirstUseEver);
    // ImGui takes the window's identity from the part starting at ###, so a title in another
    // language still means the same window.
    const std::string title = std::string(i18n::current().tr(dialog.title)) + "###dialog" + dialog.kind;
    Flags flags;
    CopyCatcher copies(app, ctx);
    const std::size_t links_before = ctx.link_requests.size();
    // Format Cells changes height with its page; Sort widens to rows of longer captions.
    const ImGuiWindowFlags window_flags =
        WINDOW_FLAGS | (dialog.kind == "formatCells" || dialog.kind == "sort" ? ImGuiWindowFlags_AlwaysAutoResize : 0);
    const a11y::Container node(ctx,
                               {.role = a11y::Role::Dialog,
                                .states = a11y::Modal,
                                .name = ctx.a11y ? std::string(i18n::current().tr(dialog.title)) : std::string(),
                                .bounds = a11y::bounds(ctx, dialog.window.value_or(gui::Rect{}))},
                               "dialog:" + dialog.kind);
    // When Begin returns false the contents are skipped, and the keyboard is still to be given in
    // a later frame. End is called in either case, as ImGui requires.
    if (ImGui::Begin(title.c_str(), &flags.open, window_flags)) {
        std::optional<FirstFieldFocus> first;
        if (!dialog.keyboard_given) first.emplace(ctx, dialog.kind);
        contents(app, ctx, dialog, flags, keys.enter);
        report_items(ctx, dialog.items, SELF_REPORTED);
        dialog.keyboard_given = true;
    }
    // Read before End, while the dialog is still ImGui's current window.
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const gui::Rect window{{pos.x, pos.y}, {pos.x + size.x, pos.y + size.y}};
    // A new window fits itself to its contents over its first frames: draw again until it stands.
    if (dialog.window != window) ctx.request_repaint();
    dialog.window = window;
    ImGui::End();
    // The clipboard is restored before the command runs, so only copies made while drawing are
    // caught.
    copies.hand_over();
    hand_over_links(app, ctx, links_before);
    if (keys.escape) flags.open = false;
    // The keys were the dialog's: a message its command shows must not take the same Enter.
    if (!under_message) ctx.input.consume_presses({gui::Key::Enter, gui::Key::Escape});

    // Copied, because the dialog is moved into finish before the last check needs its kind.
    const std::string kind = dialog.kind;
    auto run = to_run(app, dialog, flags);
    // If the workbook was closed while the dialog stood open, the command is dropped and a message
    // takes its place, so it cannot run on another workbook.
    if (run && acting.closed()) {
        app.message = Message{dialog.title, controller::CLOSED_MEANWHILE};
        flags.open = false;
        run.reset();
    }
    if (run) {
        const auto outcome = app.run(run->first, std::move(run->second));
        finish(app, std::move(dialog), flags, &outcome);
    } else {
        // A null outcome tells finish that no command ran, as opposed to one that ran and failed.
        finish(app, std::move(dialog), flags, nullptr);
    }
    // A box of a dialog that went keeps no hold on the keyboard.
    if ((!app.dialog || app.dialog->kind != kind) && ctx.focus.starts_with(FIELD_FOCUS_PREFIX)) ctx.focus.clear();
}

}  // namespace orlith_ui::dialogs
