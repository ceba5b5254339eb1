#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_CID_H
#include FT_TRUETYPE_TABLES_H
#include <hb-subset.h>
#include <hb.h>

namespace orlith_pdf::detail {

// Every FreeType and HarfBuzz function the writer calls.
#define ORLITH_PDF_FREETYPE_FUNCTIONS(X)                                                                      \
    X(FT_Done_Face) X(FT_Done_FreeType) X(FT_Get_Advances) X(FT_Get_CID_From_Glyph_Index)                     \
    X(FT_Get_CID_Is_Internally_CID_Keyed) X(FT_Get_First_Char) X(FT_Get_Next_Char) X(FT_Get_Postscript_Name) \
    X(FT_Get_Sfnt_Table) X(FT_Init_FreeType) X(FT_Load_Sfnt_Table) X(FT_New_Memory_Face) X(FT_Select_Charmap)
#define ORLITH_PDF_HARFBUZZ_FUNCTIONS(X)                                                                       \
    X(hb_blob_create) X(hb_blob_create_or_fail) X(hb_blob_destroy) X(hb_blob_get_data) X(hb_buffer_add_utf8)  \
    X(hb_buffer_allocation_successful) X(hb_buffer_clear_contents) X(hb_buffer_create) X(hb_buffer_destroy)   \
    X(hb_buffer_get_glyph_infos) X(hb_buffer_guess_segment_properties) X(hb_buffer_set_direction)             \
    X(hb_face_create) X(hb_face_destroy) X(hb_face_reference_blob) X(hb_face_reference_table)                 \
    X(hb_font_create) X(hb_font_destroy) X(hb_font_get_empty) X(hb_font_make_immutable) X(hb_map_get)         \
    X(hb_set_add) X(hb_shape) X(hb_subset_input_create_or_fail) X(hb_subset_input_destroy)                    \
    X(hb_subset_input_glyph_set) X(hb_subset_input_set) X(hb_subset_input_set_flags)                          \
    X(hb_subset_plan_create_or_fail) X(hb_subset_plan_destroy) X(hb_subset_plan_execute_or_fail)              \
    X(hb_subset_plan_old_to_new_glyph_mapping)

// FreeType and HarfBuzz, loaded the first time text needs a system font: a
// program that never does (most headless runs) never maps them and the
// libraries they pull in.
struct TextLibs {
#define ORLITH_PDF_MEMBER(name) decltype(&::name) name = nullptr;
    ORLITH_PDF_FREETYPE_FUNCTIONS(ORLITH_PDF_MEMBER)
    ORLITH_PDF_HARFBUZZ_FUNCTIONS(ORLITH_PDF_MEMBER)
#undef ORLITH_PDF_MEMBER
};

// Loads them once; none when a library or a function is missing (logged once),
// and the text then prints as if no system font could show it.
const TextLibs* text_libs();

// For code reached only through a face or font text_libs already made.
inline const TextLibs& lib() { return *text_libs(); }

}  // namespace orlith_pdf::detail
