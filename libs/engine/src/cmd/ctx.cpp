/*
 * Looks up a writable sheet, turning a null pointer into an EngineError that handlers can return
 * directly.
 */
#include "orlith_engine/cmd/ctx.h"

namespace orlith_engine::cmd {

orlith_core::Result<orlith_model::sheet::Sheet*, EngineError> Ctx::sheet_mut(std::size_t index) {
    orlith_model::sheet::Sheet* sheet = wb.sheet_mut(index);
    if (!sheet) return EngineError(EngineError::Message{"no such sheet"});
    return sheet;
}

}  // namespace orlith_engine::cmd
