#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/mapped_file.h"
#include "orlith_engine/cmd/file.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/io/base64.h"
#include "orlith_engine/io/file_kind.h"
#include "orlith_engine/io/open.h"
#include "orlith_engine/io/path_name.h"
#include "orlith_engine/io/read_file.h"
#include "orlith_engine/io/source_dir.h"
#include "orlith_engine/sample.h"
#include "orlith_engine/session.h"
#include "orlith_model/doc/file.h"
#include "orlith_xlsx/sniff/sniff.h"
#include "orlith_xlsx/xml/raw_text.h"
#include "cmd/automate/script_trust.h"

namespace orlith_engine::cmd::file {
namespace {

using nlohmann::json;
namespace sniff = orlith_xlsx::sniff;

constexpr std::size_t SHOWN_WARNINGS = 5;

bool is_utf8(std::string_view text) { return !orlith_xlsx::xml::first_invalid_utf8(text); }

// Right after start the blank Book1 gives way to the first file opened.
bool untouched_blank(const Session& session) {
    if (session.docs.size() != 1 || session.active != 0) return false;
    const DocState& doc = session.docs[0];
    return !doc.path && doc.wb.ptr_eq(doc.saved) && doc.undo.empty() &&
           std::all_of(doc.wb->sheets.begin(), doc.wb->sheets.end(),
                       [](const auto& sheet) { return sheet->cells.empty(); });
}

std::string imported_title(std::string_view file) {
    const auto name = io::last_component(file);
    const std::string_view s = name ? io::stem(*name) : std::string_view{};
    return std::string(s.empty() || !is_utf8(s) ? "Book" : s) + " (imported).xlsx";
}

std::string plain_title(std::string_view file) {
    const auto name = io::last_component(file);
    return name && is_utf8(*name) ? std::string(*name) : "Book";
}

bool import_only(std::string_view file, std::uint8_t content) {
    const auto kind = io::from_path(file);
    return kind == io::FileKind::Xls || kind == io::FileKind::Xlsb || kind == io::FileKind::Ods ||
           content == sniff::XLS || content == sniff::XLSB || content == sniff::ODS;
}

// The warnings worth a message box; empty when there are none.
std::string warning_text(const std::vector<std::string>& warnings) {
    std::vector<std::string_view> shown;
    for (const std::string& w : warnings)
        if (w != io::PROTECTED_WARNING) shown.push_back(w);
    std::string text;
    for (std::size_t i = 0; i < shown.size() && i < SHOWN_WARNINGS; ++i) {
        if (i > 0) text += "\n\n";
        text += shown[i];
    }
    if (shown.size() > SHOWN_WARNINGS)
        text += "\n\n" + std::to_string(shown.size() - SHOWN_WARNINGS) + " additional import warnings.";
    return text;
}

// A native document mapped and read in place, its pages let go behind the reader,
// instead of a copy of a text a hundred times the size of its package. None when
// the path names no regular file within the size limit: read_file then reads it
// or gives the message.
std::optional<orlith_core::MappedFile> mapped_document(std::string_view path) {
    if (io::from_path(path) != io::FileKind::Json) return std::nullopt;
    auto mapped = orlith_core::MappedFile::open(std::filesystem::path(std::string(path)));
    if (!mapped || mapped->text().size() > io::MAX_FILE_SIZE) return std::nullopt;
    return std::move(*mapped);
}

}  // namespace

Reply new_workbook(Session& session, const json& params) {
    if (const auto name = str_param(params, "sample")) {
        auto book = sample::build(*name);
        if (!book) return bad("file.new", "unknown sample `" + std::string(*name) + "`");
        session.docs.push_back(DocState::make(std::move(*book), std::nullopt, sample::title(*name)));
        session.active = session.docs.size() - 1;
    } else {
        session.new_workbook();
    }
    return json{{"index", session.active}, {"title", session.docs[session.active].display_title()}};
}

Reply open(Session& session, const json& params) { return open_with(session, params, io::Readers::standard()); }

Reply open_with(Session& session, const json& params, const io::Readers& readers) {
    const auto path = str_param(params, "path");
    std::vector<std::uint8_t> read_bytes;
    std::optional<orlith_core::MappedFile> mapped;
    io::Bytes bytes;
    std::string file;
    if (const auto text = str_param(params, "base64")) {
        auto decoded = io::base64_decode(*text);
        if (!decoded) return bad("file.open", "invalid base64");
        read_bytes = std::move(*decoded);
        bytes = read_bytes;
        file = std::string(str_param(params, "name").value_or("Book.xlsx"));
    } else if (path) {
        const auto open_doc = std::find_if(session.docs.begin(), session.docs.end(),
                                           [&](const DocState& doc) { return doc.path && doc.path->native() == *path; });
        if (open_doc != session.docs.end()) {
            session.active = static_cast<std::size_t>(open_doc - session.docs.begin());
            return json{{"alreadyOpen", true}, {"index", session.active}};
        }
        mapped = mapped_document(*path);
        if (mapped) {
            bytes = io::Bytes(reinterpret_cast<const std::uint8_t*>(mapped->text().data()), mapped->text().size());
        } else {
            auto read = io::read_file(*path);
            if (!read) return EngineError{EngineError::Message{read.error()}};
            read_bytes = std::move(*read);
            bytes = read_bytes;
        }
        file = std::string(*path);
    } else {
        session.requests.emplace_back(UiRequest::OpenDialog{"open", json::object()});
        return json(nullptr);
    }

    const std::uint8_t content = readers.sniff(bytes);
    const bool encrypted = content == sniff::ENCRYPTED;
    const orlith_core::json::Progress progress =
        mapped ? orlith_model::doc::releasing(*mapped) : orlith_core::json::Progress{};
    auto opened = io::open_bytes_with_password(file, bytes, str_param(params, "password"), readers, progress);
    if (!opened) return EngineError{EngineError::Message{opened.error()}};
    opened->workbook.source_dir = path ? io::source_dir(*path) : std::nullopt;

    std::optional<std::filesystem::path> doc_path;
    std::string title;
    if (import_only(file, content)) {
        title = imported_title(file);
    } else {
        title = plain_title(file);
        if (path && !encrypted) doc_path = std::filesystem::path(std::string(*path));
    }

    if (untouched_blank(session)) session.close_document(0);
    DocState doc =
        DocState::make(std::move(opened->workbook), std::move(doc_path), std::move(title), session.calc_moment);
    if (!io::from_path(file) && content == sniff::PACKAGE) doc.kind = io::FileKind::Xlsx;
    cmd::automate::distrust_stored_scripts(doc);
    session.docs.push_back(std::move(doc));
    session.active = session.docs.size() - 1;

    if (std::string text = warning_text(opened->warnings); !text.empty())
        session.requests.emplace_back(UiRequest::ShowMessage{std::move(text)});

    const DocState& added = session.docs.back();
    json sheets = json::array();
    for (const auto& sheet : added.wb->sheets) sheets.push_back(sheet->name);
    return json{{"index", session.active},
                {"title", added.display_title()},
                {"sheets", std::move(sheets)},
                {"warnings", opened->warnings}};
}

Reply close(Session& session, const json& params) {
    const bool force = bool_param(params, "force").value_or(false);
    auto doc = session.doc_mut();
    if (!doc) return doc.error();
    if (!force && !(*doc)->wb.ptr_eq((*doc)->saved)) {
        session.requests.emplace_back(UiRequest::OpenDialog{"saveChanges", json{{"title", (*doc)->display_title()}}});
        return json{{"closed", false}, {"dirty", true}};
    }
    session.close_document(session.active);
    return json{{"closed", true}};
}

Reply activate_window(Session& session, const json& params) {
    const auto index = u32_param(params, "index");
    if (!index) return bad("window.activate", "missing `index`");
    if (*index >= session.docs.size()) return bad("window.activate", "no such window");
    session.active = *index;
    return json(nullptr);
}

}  // namespace orlith_engine::cmd::file
