#pragma once

namespace orlith_xlsx::sheet_write {

// A width in pixels as the file's character width, for a maximum digit width of 7
// pixels and 5 pixels of margin; chosen so that reading it back gives the same pixels.
double file_width(float pixels) noexcept;

}  // namespace orlith_xlsx::sheet_write
