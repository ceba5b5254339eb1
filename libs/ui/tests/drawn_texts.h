#pragma once

#include <imgui.h>

#include <string>
#include <vector>

// The texts a rendered frame drew, read back from its draw lists: each glyph
// quad is matched to the atlas glyph whose texture square it shows, and glyphs
// that follow one another on a line, a space apart at most, make one text.
struct DrawnText {
    std::string text;
    ImVec4 box;  // the glyphs' extent: left, top, right, bottom
    // A glyph of it is cut at the left or right edge of its clip rectangle, as
    // the last letters of a caption too long for its box are.
    bool clipped = false;
};

std::vector<DrawnText> drawn_texts(const ImDrawData& data, const ImFontAtlas& atlas);
