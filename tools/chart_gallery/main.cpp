// chart_gallery OUT_DIR: the reference charts of the chart tests and one chart of each kind as SVG files.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "char_measure.h"
#include "every_kind.h"
#include "orlith_chart/chart.h"
#include "reference_charts.h"
#include "svg.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: chart_gallery OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "cannot create " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    auto charts = orlith_chart::testing::reference_charts();
    for (auto& r : every_kind()) charts.push_back(std::move(r));
    for (const auto& r : charts) {
        orlith_chart::testing::CharMeasure measure;
        const auto list = orlith_chart::render::render(r.chart, r.data, measure, r.width, r.height);
        const auto path = dir / (r.name + ".svg");
        std::ofstream out(path, std::ios::binary);
        out << to_svg(list, r.width, r.height);
        if (!out) {
            std::cerr << "cannot write " << path.string() << "\n";
            return 1;
        }
        std::cout << path.string() << "\n";
    }
    return 0;
}
