#pragma once

// The document forms of sheet protection and editable ranges: object or array
// on read; SheetProtection leaves out absent passwords, EditRange an absent
// security descriptor.

#include "orlith_core/json/record.h"
#include "orlith_model/doc/password.h"
#include "orlith_model/features/protection.h"

namespace orlith_core::json {

template <>
struct Codec<orlith_model::features::SheetProtection> {
    static void write(Sink& sink, const orlith_model::features::SheetProtection& protection);
    static void read(Source& source, orlith_model::features::SheetProtection& protection);
};

template <>
struct Codec<orlith_model::features::EditRange> {
    static void write(Sink& sink, const orlith_model::features::EditRange& range);
    static void read(Source& source, orlith_model::features::EditRange& range);
};

}  // namespace orlith_core::json
