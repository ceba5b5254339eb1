#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/byte_sink.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/file.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/print.h"
#include "orlith_engine/io/base64.h"
#include "orlith_engine/io/file_kind.h"
#include "orlith_engine/io/path_name.h"
#include "orlith_engine/io/save.h"
#include "orlith_engine/io/source_dir.h"
#include "orlith_engine/io/write_file.h"
#include "orlith_engine/session.h"
#include "orlith_model/doc/workbook.h"
#include "orlith_xlsx/passthrough/rebase.h"
#include "orlith_xlsx/pivot/cache.h"
#include "orlith_xlsx/xml/raw_text.h"

namespace orlith_engine::cmd::file {
namespace {

using nlohmann::json;
using orlith_model::workbook::Workbook;

EngineError message(std::string text) { return EngineError::Message{std::move(text)}; }

bool names_pdf(std::string_view target) {
    const auto name = io::last_component(target);
    const auto ext = name ? io::extension(*name) : std::nullopt;
    return ext && orlith_core::utf8::eq_ignore_ascii_case(*ext, "pdf");
}

// Passes the bytes on and counts them.
class CountingSink final : public orlith_core::ByteSink {
public:
    explicit CountingSink(orlith_core::ByteSink& out) : out_(out) {}
    void write(std::string_view bytes) override {
        count_ += bytes.size();
        out_.write(bytes);
    }
    std::uint64_t count() const { return count_; }

private:
    orlith_core::ByteSink& out_;
    std::uint64_t count_ = 0;
};

// Writes the workbook as `kind` (or as the target's extension names); gives the byte count.
orlith_core::Result<std::uint64_t> write_as(const Workbook& wb, std::string_view target,
                                            std::optional<io::FileKind> kind, bool values_left) {
    if (kind == io::FileKind::Json) {
        // A large native document is streamed rather than held whole in memory.
        std::uint64_t count = 0;
        auto written = io::write_file(target, [&](orlith_core::ByteSink& sink) -> orlith_core::Result<void> {
            CountingSink counting(sink);
            auto done = orlith_model::doc::write(wb, counting);
            count = counting.count();
            return done;
        });
        if (!written) return orlith_core::fail(written.error());
        return count;
    }
    auto bytes = kind ? io::save_bytes_as(wb, target, *kind, values_left) : io::save_bytes(wb, target, values_left);
    if (!bytes) return orlith_core::fail(bytes.error());
    if (auto written = io::write_file(target, *bytes); !written) return orlith_core::fail(written.error());
    return std::uint64_t{bytes->size()};
}

std::string stem_of_title(const std::string& title) {
    const std::string_view s = io::stem(title);
    return s.empty() || orlith_xlsx::xml::first_invalid_utf8(s) ? "Book" : std::string(s);
}

}  // namespace

Reply save(Session& session, const json& params) {
    std::string target;
    if (const auto path = str_param(params, "path")) {
        target = std::string(*path);
    } else if (const DocState* doc = session.active_doc(); doc && doc->path) {
        target = doc->path->native();
    } else {
        session.requests.emplace_back(UiRequest::OpenDialog{"saveAs", json::object()});
        return json(nullptr);
    }
    if (names_pdf(target)) return print::export_pdf(session, json{{"path", target}});

    auto found = session.doc_mut();
    if (!found) return found.error();
    DocState& doc = **found;
    std::optional<io::FileKind> kind = io::from_path(target);
    if (!kind && doc.path && doc.path->native() == target) kind = doc.kind;

    const WorkbookHandle current = doc.wb;
    std::optional<Workbook> rebased;
    if (const auto folder = io::source_dir(target))
        rebased = orlith_xlsx::passthrough::rebase_links(*current, folder->native());
    // Cells left by a stop, in a workbook that calculates automatically, are calculated where it opens next.
    const bool values_left =
        !doc.calc.unfinished.empty() && current->calc.mode != orlith_model::workbook::CalcMode::Manual;
    auto count = write_as(rebased ? *rebased : *current, target, kind, values_left);
    if (!count) return message(count.error());

    if (kind == io::FileKind::Xlsx || kind == io::FileKind::Json) {
        doc.saved = current;
        doc.path = std::filesystem::path(target);
    }
    json reply{{"bytes", *count}, {"path", target}};
    if (kind == io::FileKind::Xlsx) {
        // What the file lost is said, not left for the next open to find missing.
        if (auto lost = orlith_xlsx::pivot::unsaved_pivots(*current); !lost.empty()) {
            std::string text;
            for (const std::string& line : lost) text += (text.empty() ? "" : "\n\n") + line;
            session.requests.emplace_back(UiRequest::ShowMessage{std::move(text)});
            reply["warnings"] = std::move(lost);
        }
    }
    return reply;
}

Reply save_as(Session& session, const json& params) {
    if (str_param(params, "path")) return save(session, params);
    session.requests.emplace_back(UiRequest::OpenDialog{"saveAs", json::object()});
    return json(nullptr);
}

Reply save_bytes(Session& session, const json& params) {
    const std::string format(str_param(params, "format").value_or("xlsx"));
    auto doc = session.doc();
    if (!doc) return doc.error();
    auto bytes = io::save_bytes(*(*doc)->wb, "x." + format);
    if (!bytes) return message(bytes.error());
    return json{{"base64", io::base64_encode(*bytes)},
                {"bytes", bytes->size()},
                {"name", stem_of_title((*doc)->display_title()) + "." + format}};
}

Reply export_sheet(Session& session, const json& params, std::string_view ext) {
    const auto path = str_param(params, "path");
    if (!path) return bad("file.export", "missing `path`");
    auto doc = session.doc();
    if (!doc) return doc.error();
    Workbook copy = *(*doc)->wb;
    if (params.is_object() && params.contains("sheet")) {
        auto sheet = target_sheet(session, params);
        if (!sheet) return sheet.error();
        copy.active_sheet = *sheet;
    }
    std::string target(*path);
    if (!(target.size() > ext.size() && target.ends_with(ext) && target[target.size() - ext.size() - 1] == '.'))
        target = target + "." + std::string(ext);
    auto bytes = io::save_bytes(copy, target);
    if (!bytes) return message(bytes.error());
    if (auto written = io::write_file(target, *bytes); !written) return message(written.error());
    return json{{"bytes", bytes->size()}, {"path", target}};
}

}  // namespace orlith_engine::cmd::file
