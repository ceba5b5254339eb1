// html_check: the clipboard fragment of A1:E7 of the HTML test sheet on the
// first line, its web page on the second.
#include <iostream>

#include "html_fixture.h"
#include "orlith_engine/io/html.h"

int main() {
    const auto wb = orlith_engine::testing::html_fixture();
    const auto fragment = orlith_engine::io::range_html(wb, 0, *orlith_core::addr::RangeRef::parse("A1:E7"), 0);
    const auto page = orlith_engine::io::to_html(wb, 0);
    if (!fragment || !page.ok()) {
        std::cerr << "html_check: a writer refused the test sheet\n";
        return 1;
    }
    std::cout << *fragment << '\n' << *page << '\n';
    return 0;
}
