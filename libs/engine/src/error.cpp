/*
 * Turns an EngineError into a readable message by visiting the variant it derives from.
 */
#include "orlith_engine/error.h"

namespace orlith_engine {
namespace {

// std::visit needs a match for each alternative, so a new kind of error does not compile until it
// has an overload here or converts to one.
struct MessageOf {
    std::string operator()(const EngineError::UnknownCommand& e) const { return "unknown command `" + e.id + "`"; }
    std::string operator()(const EngineError::Unavailable& e) const {
        return "command `" + e.id + "` is not available right now: " + e.reason;
    }
    std::string operator()(const EngineError::InvalidParams& e) const {
        return "invalid parameters for `" + e.name + "`: " + e.message;
    }
    std::string operator()(const EngineError::NoWorkbook&) const { return "no workbook open"; }
    std::string operator()(const EngineError::Message& e) const { return e.text; }
    std::string operator()(const EngineError::Internal& e) const {
        return "internal error in `" + e.id + "` (the workbook was kept as it was): " + e.text;
    }
};

}  // namespace

EngineError::EngineError(const EngineError&) = default;
EngineError::EngineError(EngineError&&) noexcept = default;
EngineError& EngineError::operator=(const EngineError&) = default;
// Being noexcept lets containers such as std::vector move errors when they grow instead of copying
// them.
EngineError& EngineError::operator=(EngineError&&) noexcept = default;
EngineError::~EngineError() = default;

// The cast passes the variant base itself, so the visit does not depend on support for derived
// types.
std::string EngineError::message() const { return std::visit(MessageOf{}, static_cast<const variant&>(*this)); }

}  // namespace orlith_engine
