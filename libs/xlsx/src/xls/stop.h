#pragma once

#include <utility>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"

// Inside the .xls readers a failure unwinds to the public entry point, which returns it;
// the record handlers then read as the steps they are.
namespace orlith_xlsx::xls {

struct Stop {
    IoError error;
};

template <typename T>
T must(orlith_core::Result<T, IoError> result) {
    if (!result) throw Stop{result.error()};
    return std::move(result).value();
}

inline void must(const orlith_core::Result<void, IoError>& result) {
    if (!result) throw Stop{result.error()};
}

}  // namespace orlith_xlsx::xls
