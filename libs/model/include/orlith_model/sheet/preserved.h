#pragma once

#include <memory>

namespace orlith_model::preserved {

// Package content the model does not represent, kept by the workbook-package
// reader so its writer can put it back. The model never looks inside, so the
// type stays incomplete here; the reader's library defines it.
struct Preserved;

// Copies of workbooks and sheets share it; empty when nothing was kept.
using PreservedRef = std::shared_ptr<const Preserved>;

}  // namespace orlith_model::preserved
