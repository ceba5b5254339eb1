/*
 * Turns a page's content stream back into lists of what it draws, so that a test can compare texts
 * and positions directly. The stream is taken line by line, and an operator is recognised by how
 * its line ends; lines with other endings are skipped. Font, text matrix, colour and line width
 * stay in force from one line to the next, and a run, fill or rule takes the values in force at
 * the moment it is drawn.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "print_fixture.h"

// A page's operators read back as what they drew, in top-down page points.
namespace orlith_engine::testing::printing {

// A number rounded to three decimals is up to 0.0005 off, so an edge worked out from both y and h
// can be 0.001 off and must still compare as equal.
inline constexpr float NEAR = 0.002f;  // operators carry three decimals

struct Run {
    std::string text;
    std::string font;  // its resource name, "/F1"
    float x = 0, baseline = 0, size = 0;
    float turn = 0;  // the matrix's second number: the sine of the counter-clockwise angle
    std::string color;
};
struct Rule {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
};
struct Clip {
    float x = 0, y = 0, w = 0, h = 0;
};
struct Fill {
    Clip rect;
    std::string color;
};

// What a page's operators drew, in top-down page points.
struct Printed {
    std::vector<Clip> clips;
    std::vector<Run> runs;
    std::vector<Rule> rules;
    std::vector<Fill> fills;
    bool filled = false;

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Run& r : runs) out.push_back(r.text);
        return out;
    }
};

inline Printed read(const std::string& content, float page_height = PAGE_HEIGHT) {
    Printed out;
    std::istringstream lines(content);
    std::string line, color;
    Run run;
    float width = 0;
    while (std::getline(lines, line)) {
        std::istringstream numbers(line);
        if (line.ends_with(" re W n")) {
            Clip c;
            numbers >> c.x >> c.y >> c.w >> c.h;
            // PDF counts y upwards to the rectangle's lower edge, so the height comes off too: on
            // a page 800 high, y 700 and h 20 give a top of 80.
            c.y = page_height - c.y - c.h;
            out.clips.push_back(c);
        } else if (line.ends_with(" re f")) {
            out.filled = true;
            Fill f{{}, color};
            numbers >> f.rect.x >> f.rect.y >> f.rect.w >> f.rect.h;
            f.rect.y = page_height - f.rect.y - f.rect.h;
            out.fills.push_back(f);
        } else if (line.ends_with(" rg")) {
            color = line.substr(0, line.size() - 3);
        } else if (line.ends_with(" Tf")) {
            numbers >> run.font >> run.size;
        } else if (line.ends_with(" Tm")) {
            float cosine = 0, sine = 0, f = 0;
            // The first and fourth numbers both land in `cosine` and are dropped with the third;
            // only the second, fifth and sixth are used.
            numbers >> cosine >> run.turn >> sine >> cosine >> run.x >> f;
            run.baseline = page_height - f;
        } else if (line.ends_with(" Tj")) {
            run.text.clear();
            // Glyphs of an embedded face ("<0001…> Tj") stay as their hexadecimal codes.
            const std::size_t close = line.starts_with('(') ? line.rfind(')') : 0;
            if (close == 0) run.text = line.substr(0, line.size() - 3);
            for (std::size_t i = 1; i < close; ++i) {
                // The backslash goes and the character after it stays, so `(a\)b)` reads as `a)b`.
                if (line[i] == '\\') ++i;
                run.text += line[i];
            }
            run.color = color;
            out.runs.push_back(run);
        } else if (line.ends_with(" 0 d")) {
            numbers >> width;
        } else if (line.ends_with(" l S")) {
            Rule r;
            std::string op;
            // `op` swallows the "m" between the two points, as in "10 20 m 30 20 l S".
            numbers >> r.x1 >> r.y1 >> op >> r.x2 >> r.y2;
            r.y1 = page_height - r.y1;
            r.y2 = page_height - r.y2;
            r.width = width;
            out.rules.push_back(r);
        }
    }
    return out;
}

}  // namespace orlith_engine::testing::printing
