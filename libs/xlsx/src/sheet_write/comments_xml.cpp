/*
 * Writes a sheet's cell comments as a comments part, a threaded comments part when some comment is
 * threaded, and a VML drawing with one note box per comment. comments_xml runs it all: it draws
 * one number from the package for the part names, gives the threaded comments their ids, then
 * hands those ids to both comment parts so that they agree. The package also carries state from
 * sheet to sheet: the person list, the last part number and the last block of shape ids.
 */
#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "../write/run_xml.h"
#include "append.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/sheet_write/thread_ids.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"
#include "tail.h"

namespace orlith_xlsx::sheet_write {

namespace {

using orlith_core::addr::CellRef;
using orlith_model::features::Comment;

// A block b owns the shape ids from b * 1024 up to the start of block b + 1.
constexpr std::uint64_t SHAPES_PER_BLOCK = 1024;

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// "2024-01-31T12:00:00" and any digits or "+-.:Z" after it.
bool is_date_time(std::string_view t) noexcept {
    // The lower limit is the pattern's length, so the loop below can index t without going past
    // its end. "2024-01-31T12:00:00.50Z" passes, since its tail holds only digits and allowed
    // marks.
    if (t.size() < 19 || t.size() > 40) return false;
    constexpr std::string_view PATTERN = "dddd-dd-ddTdd:dd:dd";
    for (std::size_t i = 0; i < PATTERN.size(); ++i) {
        if (PATTERN[i] == 'd' ? !is_digit(t[i]) : t[i] != PATTERN[i]) return false;
    }
    for (std::size_t i = PATTERN.size(); i < t.size(); ++i) {
        if (!is_digit(t[i]) && std::string_view("+-.:Z").find(t[i]) == std::string_view::npos) return false;
    }
    return true;
}

// Builds the id from the position in the package's person list, in hex, so position 10 ends in
// 00000000000A. The id holds only while that list is appended to and never reordered.
std::string person_id(std::size_t position) {
    char id[48];
    std::snprintf(id, sizeof id, "{00000000-0000-4000-8002-%012llX}", static_cast<unsigned long long>(position));
    return id;
}

// Returns the name's position in the package-wide list. A new name is mapped to the list's size
// before it is appended, which is the slot it then takes; a known name keeps its first position,
// so one author has one id across sheets.
std::size_t person(write::Out& out, const std::string& name) {
    const auto [it, added] = out.person_index.try_emplace(name, out.persons.size());
    if (added) out.persons.push_back(name);
    return it->second;
}

using ThreadIds = std::map<CellRef, std::vector<std::string>>;

// The runs a note was read with, while it still has the author and text they were read with.
const orlith_model::preserved::KeptNoteRuns* runs_as_read(const Comment& note) {
    const auto* kept = note.kept_runs.get();
    if (kept == nullptr || !note.replies.empty()) return nullptr;
    return kept->author == note.author && kept->text == note.text ? kept : nullptr;
}

// Builds the comments part. A threaded comment is listed under the author "tc=" plus its first
// thread id instead of a person's name, and its replies are flattened into the text, so a reply
// "ok" by Ann adds the line "Ann: ok".
std::string comments_part(const orlith_model::features::CommentMap& comments, const ThreadIds& ids) {
    std::vector<std::string> authors;
    std::unordered_map<std::string, std::size_t> author_index;
    std::string list;
    for (const auto& [cell, comment] : comments) {
        const auto thread = ids.find(cell);
        // Taking element 0 is fine because thread_ids returns at least one id, the one for the
        // comment itself.
        const std::string author = thread != ids.end() ? "tc=" + thread->second[0] : comment.author;
        // The authorId attribute is a position in the authors list, so equal authors must share
        // one entry and the list must keep the order of first use.
        const auto [it, added] = author_index.try_emplace(author, authors.size());
        if (added) authors.push_back(author);
        std::string text = comment.text;
        for (const auto& [who, body] : comment.replies) text += "\n" + who + ": " + body;
        list += "<comment ref=\"";
        append_cell(list, cell.row, cell.col);
        list += '"';
        append_attr(list, "authorId", it->second);
        if (thread != ids.end()) list += " shapeId=\"0\" xr:uid=\"" + thread->second[0] + "\"";
        // Threaded comments skip the kept runs, as their text element has to hold the flattened
        // replies too.
        const auto* kept = thread == ids.end() ? runs_as_read(comment) : nullptr;
        list += "><text>" + (kept != nullptr ? write::runs_xml(kept->whole, kept->runs) : "<r>" + xml::t_el(text) + "</r>");
        list += "</text></comment>";
    }
    std::string out(xml::DECLARATION);
    out += "<comments xmlns=\"";
    out += write::uri::SPREADSHEET_MAIN;
    // The xr prefix appears only on threaded comments, so it is declared only when there are some.
    // Ignorable lets readers that don't know the prefix pass over it.
    if (!ids.empty()) {
        out += "\" xmlns:mc=\"";
        out += write::uri::MARKUP_COMPATIBILITY;
        out += "\" mc:Ignorable=\"xr\" xmlns:xr=\"";
        out += write::uri::REVISION_2014;
    }
    out += "\"><authors>";
    for (const auto& a : authors) out += "<author>" + xml::esc(a) + "</author>";
    return out + "</authors><commentList>" + list + "</commentList></comments>";
}

// Writes entry k of a thread: 0 is the comment itself and k > 0 is replies[k - 1]. The dates and
// ids use k directly, so dates[0] belongs to the comment. Replies name ids[0] as their parent,
// which keeps the thread one level deep.
void thread_entry(std::string& out, CellRef cell, const Comment& comment, std::size_t k,
                  const std::vector<std::string>& ids, write::Out& package) {
    out += "<threadedComment ref=\"";
    append_cell(out, cell.row, cell.col);
    out += '"';
    // The date is optional: a missing or malformed one leaves the attribute out and the entry is
    // still written.
    if (k < comment.dates.size() && is_date_time(comment.dates[k]))
        out += " dT=\"" + xml::esc_attr(comment.dates[k]) + "\"";
    const std::string& author = k == 0 ? comment.author : comment.replies[k - 1].first;
    out += " personId=\"" + person_id(person(package, author)) + "\" id=\"" + ids[k] + "\"";
    if (k > 0) out += " parentId=\"" + ids[0] + "\"";
    if (k == 0 && comment.resolved) out += " done=\"1\"";
    const std::string& text = k == 0 ? comment.text : comment.replies[k - 1].second;
    out += "><text>" + xml::esc(text) + "</text></threadedComment>";
}

std::string threads_part(const orlith_model::features::CommentMap& comments, const ThreadIds& ids,
                         write::Out& package) {
    std::string out(xml::DECLARATION);
    out += "<ThreadedComments xmlns=\"";
    out += write::uri::THREADED_COMMENTS;
    out += "\" xmlns:x=\"";
    out += write::uri::SPREADSHEET_MAIN;
    out += "\">";
    for (const auto& [cell, thread] : ids) {
        // The ids were built from this same map, so the lookup finds its cell, and each thread
        // holds one id more than the comment has replies, which keeps thread_entry's k - 1 in
        // range.
        const Comment& comment = comments.at(cell);
        for (std::size_t k = 0; k < thread.size(); ++k) thread_entry(out, cell, comment, k, thread, package);
    }
    return out + "</ThreadedComments>";
}

std::string note_shape(std::uint64_t id, std::uint64_t k, CellRef cell, bool visible) {
    std::string out = "<v:shape id=\"_x0000_s";
    append_uint(out, id);
    out +=
        "\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:59.25pt;margin-top:1.5pt;width:108pt;"
        "height:59.25pt;z-index:";
    append_uint(out, k + 1);
    out += visible ? ";visibility:visible" : ";visibility:hidden";
    out +=
        "\" fillcolor=\"#ffffe1\" o:insetmode=\"auto\"><v:fill color2=\"#ffffe1\"/><v:shadow on=\"t\" color=\"black\" "
        "obscured=\"t\"/><v:path o:connecttype=\"none\"/><v:textbox style=\"mso-direction-alt:auto\"><div "
        "style=\"text-align:left\"></div></v:textbox><x:ClientData ObjectType=\"Note\"><x:MoveWithCells/>"
        "<x:SizeWithCells/><x:Anchor>";
    // Widened first so that the additions below can't wrap in a narrower type. The anchor lists
    // left column, offset, top row, offset, right column, offset, bottom row, offset: row 4,
    // column 2 gives 3, 15, 4, 2, 5, 15, 8, 16, a box starting one column to the right of the
    // cell.
    const std::uint64_t row = cell.row;
    const std::uint64_t col = cell.col;
    append_uint(out, col + 1);
    out += ", 15, ";
    append_uint(out, row);
    out += ", 2, ";
    append_uint(out, col + 3);
    out += ", 15, ";
    append_uint(out, row + 4);
    out += ", 16</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>";
    append_uint(out, row);
    out += "</x:Row><x:Column>";
    append_uint(out, col);
    out += "</x:Column>";
    if (visible) out += "<x:Visible/>";
    return out + "</x:ClientData></v:shape>";
}

std::string notes_drawing(const orlith_model::features::CommentMap& comments, write::Out& package) {
    // Enough blocks that ids stay below the next sheet's first block.
    const std::uint64_t blocks = (comments.size() + 1 + SHAPES_PER_BLOCK - 1) / SHAPES_PER_BLOCK;
    // Widened before adding one so that a counter at its limit doesn't wrap to 0; the stored
    // counter stops at UINT32_MAX.
    const std::uint64_t first = std::uint64_t(package.last_vml_block) + 1;
    package.last_vml_block = std::uint32_t(std::min<std::uint64_t>(first + blocks - 1, UINT32_MAX));
    std::string out =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" "
        "data=\"";
    for (std::uint64_t b = first; b < first + blocks; ++b) {
        if (b != first) out += ',';
        append_uint(out, b);
    }
    out +=
        "\"/></o:shapelayout><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
        "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" "
        "o:connecttype=\"rect\"/></v:shapetype>";
    std::uint64_t k = 0;
    for (const auto& [cell, comment] : comments) {
        // With first = 1 the shapes get the ids 1025, 1026 and so on, inside the blocks listed in
        // the idmap above.
        out += note_shape(first * SHAPES_PER_BLOCK + k + 1, k, cell, comment.visible);
        ++k;
    }
    return out + "</xml>";
}

}  // namespace

// Returns replies + 1 ids, the comment's first. The caller's running count goes on from thread to
// thread and the sheet fills the first field, so ids don't repeat within a sheet or between
// sheets: sheet 2 with one reply starts with ids ending in 1 and 2.
std::vector<std::string> thread_ids(std::size_t replies, std::size_t sheet, std::uint64_t& running) {
    std::vector<std::string> ids;
    ids.reserve(replies + 1);
    for (std::size_t k = 0; k <= replies; ++k) {
        char id[64];
        std::snprintf(id, sizeof id, "{%08llX-0000-4000-8001-%012llX}", static_cast<unsigned long long>(sheet),
                      static_cast<unsigned long long>(++running));
        ids.emplace_back(id);
    }
    return ids;
}

void comments_xml(std::string& out, const orlith_model::sheet::Sheet& sheet, std::size_t sheet_index,
                  const passthrough::SheetKept& kept, write::Rels& rels, write::Out& package) {
    const auto& comments = *sheet.comments;
    if (comments.empty()) {
        // With no comments left, a kept VML drawing may still need its element, which is written
        // only when lone_vml yields a relationship id.
        if (const auto id = kept.lone_vml(rels, package)) out += "<legacyDrawing r:id=\"" + *id + "\"/>";
        return;
    }
    const std::string n = std::to_string(++package.last_comments);
    ThreadIds ids;
    // Declared outside the loop so that the threads of this sheet share one count.
    std::uint64_t running = 0;
    for (const auto& [cell, comment] : comments) {
        if (comment.threaded) ids.emplace(cell, thread_ids(comment.replies.size(), sheet_index, running));
    }
    package.part("xl/comments" + n + ".xml", comments_part(comments, ids),
                 "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml");
    if (!ids.empty()) {
        // Writing the threads also adds their authors to package.persons, so that list is complete
        // only after the last sheet with threads.
        const std::string name = "threadedComments/threadedComment" + n + ".xml";
        package.part("xl/" + name, threads_part(comments, ids, package),
                     "application/vnd.ms-excel.threadedcomments+xml");
        rels.add_uri(write::uri::THREADED_COMMENT_REL, "../" + name);
    }
    package.default_type("vml", "application/vnd.openxmlformats-officedocument.vmlDrawing");
    // The new drawing is built before notes_vml is entered, so the package's block counter has
    // already moved past this sheet's shapes by then.
    const std::string vml_name = "xl/drawings/vmlDrawing" + n + ".vml";
    package.part(vml_name, kept.notes_vml(notes_drawing(comments, package), vml_name, package));
    rels.add("comments", "../comments" + n + ".xml");
    // Only the VML drawing gets an element in the sheet; the comments and threads are tied to it
    // by their relationships alone.
    out += "<legacyDrawing r:id=\"" + rels.add("vmlDrawing", "../drawings/vmlDrawing" + n + ".vml") + "\"/>";
}

}  // namespace orlith_xlsx::sheet_write
