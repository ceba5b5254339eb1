#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/ctx.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

// The one way a command changes a document: its body edits a cheap copy of
// the active document's workbook and selection, and only a copy that keeps its
// table headers in step, passes the protection and array checks, is
// recalculated and has its touched rows refitted replaces the document's.
// A failure anywhere leaves the document as it was.
namespace orlith_engine::cmd {

// More changed cells than this refit only the rows the body listed.
inline constexpr std::size_t REFIT_LIMIT = 200'000;

enum class HeaderSync { Run, Skip };

using TxnBody = std::function<orlith_core::Result<void, EngineError>(Ctx&)>;

// The transaction once for every body type.
orlith_core::Result<void, EngineError> run_txn(Session& session, HeaderSync headers, const TxnBody& body);

namespace detail {

template <typename Body>
using BodyResult = std::invoke_result_t<Body&, Ctx&>;

template <typename Body>
BodyResult<Body> txn(Session& session, HeaderSync headers, Body& body) {
    using R = BodyResult<Body>;
    if constexpr (std::is_same_v<R, orlith_core::Result<void, EngineError>>) {
        return run_txn(session, headers, TxnBody(std::ref(body)));
    } else {
        using T = std::remove_cvref_t<decltype(std::declval<R&>().value())>;
        std::optional<T> out;
        auto done = run_txn(session, headers, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
            R result = body(ctx);
            if (!result) return result.error();
            out.emplace(std::move(result).value());
            return {};
        });
        if (!done) return done.error();
        return std::move(*out);
    }
}

}  // namespace detail

// Runs the body in a transaction on the active document; gives the body's
// value (JSON, a count or nothing) or the failure.
template <typename Body>
detail::BodyResult<Body> edit_txn(Session& session, Body&& body) {
    return detail::txn(session, HeaderSync::Run, body);
}

// The same without keeping table headers in step, for adding and removing sheets.
template <typename Body>
detail::BodyResult<Body> commit(Session& session, Body&& body) {
    return detail::txn(session, HeaderSync::Skip, body);
}

// An interval as the profile lines write it: "1.5ms", "250µs", "2.000301s";
// zero or less is "0ns".
std::string elapsed_text(std::chrono::nanoseconds elapsed);

}  // namespace orlith_engine::cmd
