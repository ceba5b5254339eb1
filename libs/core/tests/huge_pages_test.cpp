#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orlith_core/huge_pages.h"

namespace {

using orlith_core::process::tunables_asking_for_huge_pages;

// The restart happens only where the kernel waits to be asked, keeps what the
// user set, and never happens twice.
TEST(HugePages, RestartsOnlyWhereAskingHelpsAndOnce) {
    const struct {
        const char* current;
        const char* mode;
        std::optional<std::string> wanted;
    } cases[] = {
        {nullptr, "always [madvise] never", "glibc.malloc.hugetlb=1"},
        {"", "always [madvise] never", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "always [madvise] never", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=1", "always [madvise] never", std::nullopt},
        {"glibc.malloc.hugetlb=0", "always [madvise] never", std::nullopt},
        {nullptr, "[always] madvise never", std::nullopt},
        {nullptr, "always madvise [never]", std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tunables_asking_for_huge_pages(c.current, c.mode), c.wanted)
            << (c.current ? c.current : "(unset)") << " under " << c.mode;
}

}  // namespace
