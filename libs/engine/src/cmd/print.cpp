#include "orlith_engine/cmd/print.h"

#include <nlohmann/json.hpp>

namespace orlith_engine::cmd::print {

std::vector<CommandSpec> specs() { return {}; }

// Until the page renderer lands every PDF request fails plainly.
orlith_core::Result<nlohmann::json, EngineError> export_pdf(Session&, const nlohmann::json&) {
    return EngineError{EngineError::Message{"PDF export is not built yet"}};
}

}  // namespace orlith_engine::cmd::print
