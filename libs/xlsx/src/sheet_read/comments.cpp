#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "../read/text_runs.h"
#include "orlith_core/addr.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/sheet_read/note_visibility.h"
#include "orlith_xlsx/xml/xstring.h"
#include "pass.h"

// Notes, threaded comments and which notes are shown.
namespace orlith_xlsx::sheet_read {
namespace {

using orlith_model::features::Comment;
using orlith_model::features::TextRun;
using orlith_model::preserved::KeptNoteRuns;

inline constexpr std::uint32_t MAX_VML_DEPTH = 256;

// The note text without the "Author:" line that notes begin with.
std::string note_text(std::string text, const std::string& author) {
    if (!author.empty() && text.starts_with(author + ":")) {
        text.erase(0, author.size() + 1);
        if (text.starts_with('\n')) text.erase(0, 1);
    }
    return text;
}

// The note's runs when any sets a look and together they cover the whole text.
std::shared_ptr<const KeptNoteRuns> note_runs(const Pass& pass, const xml::El& text_el, const Comment& note,
                                              std::string whole) {
    auto runs = read::text_runs(text_el, pass.ctx.indexed_colors);
    if (std::ranges::all_of(runs, [](const TextRun& run) { return run.properties.empty(); })) return nullptr;
    std::uint64_t covered = 0;
    for (const TextRun& run : runs) covered += run.length;
    if (covered != whole.size()) return nullptr;
    return std::make_shared<const KeptNoteRuns>(
        KeptNoteRuns{note.author, note.text, std::move(whole), std::move(runs)});
}

void read_notes(Pass& pass, const xml::El& root) {
    std::vector<std::string> authors;
    if (const xml::El* list = root.child("authors")) {
        for (const xml::El& author : list->kids("author")) authors.push_back(author.text);
    }
    const xml::El* list = root.child("commentList");
    if (list == nullptr) return;
    auto& comments = pass.sheet.comments.make_mut();
    for (const xml::El& comment : list->kids("comment")) {
        const auto cell = orlith_core::addr::CellRef::parse(comment.attr("ref").value_or(""));
        if (!cell) continue;
        const auto index = comment.attr_u32("authorId");
        std::string author = index && *index < authors.size() ? authors[*index] : std::string();
        const xml::El* text_el = comment.child("text");
        std::string whole = text_el != nullptr ? xml::rich_text(*text_el) : std::string();
        Comment note;
        note.text = note_text(whole, author);
        note.author = std::move(author);
        if (text_el != nullptr) note.kept_runs = note_runs(pass, *text_el, note, std::move(whole));
        comments.insert_or_assign(*cell, std::move(note));
    }
}

struct Reply {
    std::string_view parent;
    std::string author;
    std::string text;
    std::string date;
};

// Replies are attached once the whole part is read, so one may precede its parent.
void read_threads(Pass& pass, const xml::El& root) {
    std::unordered_map<std::string_view, orlith_core::addr::CellRef> cell_of;
    std::vector<Reply> replies;
    auto& comments = pass.sheet.comments.make_mut();
    for (const xml::El& thread : root.kids("threadedComment")) {
        const auto cell = orlith_core::addr::CellRef::parse(thread.attr("ref").value_or(""));
        if (!cell) continue;
        std::string author;
        if (const auto person = thread.attr("personId")) {
            const auto found = pass.ctx.persons.find(std::string(*person));
            if (found != pass.ctx.persons.end()) author = found->second;
        }
        const xml::El* text_el = thread.child("text");
        std::string text = text_el != nullptr ? text_el->text : std::string();
        std::string date(thread.attr("dT").value_or(""));
        if (const auto parent = thread.attr("parentId")) {
            replies.push_back({*parent, std::move(author), std::move(text), std::move(date)});
            continue;
        }
        if (const auto id = thread.attr("id")) cell_of.try_emplace(*id, *cell);
        Comment comment;
        comment.author = std::move(author);
        comment.text = std::move(text);
        comment.threaded = true;
        comment.resolved = thread.attr_bool("done") == true;
        if (!date.empty()) comment.dates.push_back(std::move(date));
        comments.insert_or_assign(*cell, std::move(comment));
    }
    for (Reply& reply : replies) {
        const auto cell = cell_of.find(reply.parent);
        if (cell == cell_of.end()) continue;
        const auto comment = comments.find(cell->second);
        if (comment == comments.end()) continue;
        Comment& parent = comment->second;
        if (!reply.date.empty()) {
            // The date of reply i stands at entry i + 1.
            if (parent.dates.size() < parent.replies.size() + 1) parent.dates.resize(parent.replies.size() + 1);
            parent.dates.push_back(std::move(reply.date));
        }
        parent.replies.emplace_back(std::move(reply.author), std::move(reply.text));
    }
}

// False when the part is over the size limit; the pass then holds the error.
bool read_related(Pass& pass, std::string_view kind, void (*read)(Pass&, const xml::El&)) {
    for (const package::Rel& rel : pass.rels) {
        if (rel.kind != kind) continue;
        auto tree = pass.ctx.optional_xml(rel.target);
        if (!tree) {
            pass.failure = tree.error();
            return false;
        }
        if (*tree) read(pass, **tree);
    }
    return true;
}

}  // namespace

void read_note_visibility(const xml::El& el, orlith_model::sheet::Sheet& sheet, std::uint32_t depth) {
    if (depth > MAX_VML_DEPTH) return;
    for (const xml::El& child : el.children) {
        if (child.name != "shape") {
            read_note_visibility(child, sheet, depth + 1);
            continue;
        }
        const xml::El* data = child.child("ClientData");
        if (data == nullptr || data->attr("ObjectType") != "Note" || data->child("Visible") == nullptr) continue;
        const xml::El* row = data->child("Row");
        const xml::El* col = data->child("Column");
        const auto r = row != nullptr ? xml::read_u32(row->text) : std::nullopt;
        const auto c = col != nullptr ? xml::read_u32(col->text) : std::nullopt;
        if (!r || !c) continue;
        const auto found = sheet.comments->find(orlith_core::addr::CellRef{*r, *c});
        if (found == sheet.comments->end() || found->second.threaded) continue;
        const orlith_core::addr::CellRef cell = found->first;
        sheet.comments.make_mut().at(cell).visible = true;
    }
}

void read_comments(Pass& pass) {
    if (!read_related(pass, "comments", read_notes)) return;
    if (!read_related(pass, "threadedComment", read_threads)) return;
    if (pass.sheet.comments->empty()) return;
    for (const package::Rel& rel : pass.rels) {
        if (rel.kind != "vmlDrawing") continue;
        auto tree = pass.ctx.pkg.read_xml(rel.target);
        if (tree && *tree) read_note_visibility(**tree, pass.sheet, 0);
    }
}

}  // namespace orlith_xlsx::sheet_read
