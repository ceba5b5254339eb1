/*
 * Gives libdeflate's compressor and decompressor single owners that release them through the
 * library's own calls; unique_ptr skips the deleter for a null handle.
 */
#pragma once

#include <libdeflate.h>

#include <memory>

namespace orlith_xlsx::package {

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, FreeCompressor>;
using Decompressor = std::unique_ptr<libdeflate_decompressor, FreeDecompressor>;

}  // namespace orlith_xlsx::package
