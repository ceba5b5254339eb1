/*
 * Loads FreeType and HarfBuzz at run time and looks up their functions by name into one table. The
 * table is handed out only when complete, so callers test a single pointer instead of each
 * function.
 */
#include "text_libs.h"

#include <dlfcn.h>

#include <optional>
#include <string>

#include "orlith_core/log.h"

namespace orlith_pdf::detail {
namespace {

constexpr std::string_view LOAD_TARGET = "orlith_pdf::text_libs";

void warn_unloaded(std::string message) {
    orlith_core::log::emit(orlith_core::log::Level::Warn, LOAD_TARGET, [&] { return message; });
}

template <typename F>
bool find_function(void* library, const char* name, F& into) {
    into = reinterpret_cast<F>(dlsym(library, name));
    if (into == nullptr) warn_unloaded(std::string("no ") + name + " in its library");
    return into != nullptr;
}

void* open_library(const char* soname) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    // dlerror() describes the latest failure, so it is read before another dl call.
    if (library == nullptr) warn_unloaded(std::string("cannot load ") + soname + ": " + dlerror());
    return library;
}

std::optional<TextLibs> load_text_libs() {
    void* freetype = open_library("libfreetype.so.6");
    void* harfbuzz = open_library("libharfbuzz-subset.so.0");  // and through it libharfbuzz
    // Tested after both attempts, so each missing library is logged.
    if (freetype == nullptr || harfbuzz == nullptr) return std::nullopt;
    TextLibs libs;
    bool all = true;
// The lookup stands left of && so that it still runs after a miss, and each missing function is
// logged.
#define ORLITH_PDF_FREETYPE(name) all = find_function(freetype, #name, libs.name) && all;
#define ORLITH_PDF_HARFBUZZ(name) all = find_function(harfbuzz, #name, libs.name) && all;
    ORLITH_PDF_FREETYPE_FUNCTIONS(ORLITH_PDF_FREETYPE)
    ORLITH_PDF_HARFBUZZ_FUNCTIONS(ORLITH_PDF_HARFBUZZ)
#undef ORLITH_PDF_FREETYPE
#undef ORLITH_PDF_HARFBUZZ
    if (!all) return std::nullopt;
    return libs;  // the libraries stay loaded until the process ends
}

}  // namespace

const TextLibs* text_libs() {
    // Initialised once, even with several threads calling; a failure is kept too and not retried.
    static const std::optional<TextLibs> libs = load_text_libs();
    return libs ? &*libs : nullptr;
}

}  // namespace orlith_pdf::detail
