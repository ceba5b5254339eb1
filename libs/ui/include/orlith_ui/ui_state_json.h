#pragma once

// ui.json: the interface state as pretty JSON text, and as a JSON value with
// sorted keys for the control channel.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/json/record.h"
#include "orlith_core/result.h"
#include "orlith_ui/ui_state.h"

namespace orlith_core::json {

template <>
struct Codec<orlith_ui::UiState> {
    static void write(Sink& sink, const orlith_ui::UiState& state);
    static void read(Source& source, orlith_ui::UiState& state);
};

}  // namespace orlith_core::json

namespace orlith_ui {

// Reads any JSON value: a finite number rounds half away from zero and is held
// to 75..200; every other value gives 100.
std::uint16_t lenient_interface_scale(orlith_core::json::Source& source);

struct UiFile {
    UiState state;
    // The file's "language" when it is a text naming a language; start-up takes
    // the language from this, not from the leniently read state.
    std::optional<i18n::Language> named_language;
};

// A text that is not one interface state (with trailing white space at most) is a failure.
orlith_core::Result<UiFile> read_ui_state(std::string_view text);

std::string ui_state_text(const UiState& state);
nlohmann::json ui_state_value(const UiState& state);

}  // namespace orlith_ui
