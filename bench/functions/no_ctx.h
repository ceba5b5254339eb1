#pragma once

#include "orlith_core/date.h"
#include "orlith_functions/registry.h"

// A call context with a fixed clock and no randomness, so runs compare.
struct NoCtx : orlith_functions::Ctx {
    orlith_core::date::DateSystem date_system() override { return orlith_core::date::DateSystem::D1900; }
    double now_serial() override { return 0; }
    double random() override { return 0; }
};
