#pragma once

#include <string>
#include <variant>

namespace orlith_engine {

namespace engine_error {

struct UnknownCommand {
    std::string id;
};
struct Unavailable {
    std::string id;
    std::string reason;
};
// `name` is the command's identifier or the parameter's name.
struct InvalidParams {
    std::string name;
    std::string message;
};
struct NoWorkbook {};
// A sentence for the user, shown as it is.
struct Message {
    std::string text;
};
// A handler that aborted; the workbook was kept.
struct Internal {
    std::string id;
    std::string text;
};

}  // namespace engine_error

// Why a command failed.
struct EngineError : std::variant<engine_error::UnknownCommand, engine_error::Unavailable,
                                  engine_error::InvalidParams, engine_error::NoWorkbook, engine_error::Message,
                                  engine_error::Internal> {
    using UnknownCommand = engine_error::UnknownCommand;
    using Unavailable = engine_error::Unavailable;
    using InvalidParams = engine_error::InvalidParams;
    using NoWorkbook = engine_error::NoWorkbook;
    using Message = engine_error::Message;
    using Internal = engine_error::Internal;
    using variant::variant;
    // Out of line: g++ 12 with sanitizers takes a moved error's inactive texts
    // for uninitialized when it inlines the variant's copy at the caller.
    EngineError(const EngineError&);
    EngineError(EngineError&&) noexcept;
    EngineError& operator=(const EngineError&);
    EngineError& operator=(EngineError&&) noexcept;
    ~EngineError();

    // The text shown to the user.
    std::string message() const;
};

}  // namespace orlith_engine
