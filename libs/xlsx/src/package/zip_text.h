#pragma once

#include <zip.h>

#include <string>

namespace orlith_xlsx::package {

// libzip's text for an error it reported through `error`, which is then released.
inline std::string take_text(zip_error_t& error) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace orlith_xlsx::package
