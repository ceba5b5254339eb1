/*
 * Checks the parts of printing that work on plain values: parsing lpstat's text, building lp's
 * arguments and shaping the receipt. No program is started, so the results do not depend on the
 * machine's spooler. Most checks are tables of cases run through one loop, and a new case is
 * usually just one more row.
 */
#include <gtest/gtest.h>

#include "orlith_print/job.h"
#include "orlith_print/printers.h"
#include "orlith_print/submit.h"

namespace {

using orlith_print::Duplex;
using orlith_print::Job;
using orlith_print::Printer;
using Printers = std::vector<Printer>;

// Goes through printers_parsed, so both parsers and the search for the default are checked
// together.
TEST(PrintersParsed, ReadsListingAndDestinations) {
    struct Case {
        const char* name;
        std::string listing;
        // None stands for a second lpstat run that could not be started, which differs from one
        // that listed nothing.
        std::optional<std::string> destinations;
        Printers expected;
    };
    // Among the less obvious rows, the default line comes last in the CRLF case and still marks B.
    // Duplicates within the first listing stay, while "Remote", padded once and plain once, is
    // appended a single time.
    const Case cases[] = {
        {"default marked", "system default destination: Office\nprinter Office is idle.  enabled since Mon\n",
         std::nullopt, {{"Office", true}}},
        {"prefix and blanks only", "printer    \nprinter \n\n", std::nullopt, {}},
        {"crlf line ends", "printer A is idle.\r\nprinter B disabled\r\nsystem default destination: B\r\n",
         std::nullopt, {{"A", false}, {"B", true}}},
        {"no default line", "printer A is idle.\nscheduler is running\n", std::nullopt, {{"A", false}}},
        {"bare default prefix is no default", "system default destination:\nprinter A idle\n", std::nullopt,
         {{"A", false}}},
        {"duplicates kept", "printer A idle\nprinter A idle\n", std::nullopt, {{"A", false}, {"A", false}}},
        {"remote destination appended once", "printer A idle\n", "A\n  Remote \r\n\nRemote\n",
         {{"A", false}, {"Remote", false}}},
        {"appended destination may be the default", "system default destination: R\n", "R\n", {{"R", true}}},
        {"only destinations", "", "X\nY\n", {{"X", false}, {"Y", false}}},
    };
    // The case's name is printed on failure, as the loop gives every row the same source line.
    for (const auto& c : cases)
        EXPECT_EQ(orlith_print::printers_parsed(c.listing, c.destinations), c.expected) << c.name;
}

// Sets every field that adds an argument of its own, apart from the extra options.
Job office_job() {
    Job job;
    job.title = "Plenara Zarara document";
    job.printer = "Office";
    job.copies = 1;
    job.collate = true;
    job.duplex = Duplex::LongEdge;
    job.grayscale = true;
    job.fit_to_page = true;
    return job;
}

TEST(LpArgs, FixedOrderAndChecks) {
    using Args = std::vector<std::string>;
    // Compares the whole list, so a change of order fails as well as a missing argument.
    EXPECT_EQ(orlith_print::lp_args(office_job()),
              (Args{"-d", "Office", "-n", "1", "-t", "Plenara Zarara document", "-o", "collate=true", "-o",
                    "sides=two-sided-long-edge", "-o", "print-color-mode=monochrome", "-o",
                    "print-scaling=auto-fit"}));

    // With no printer, duplex or grayscale, their switches must be absent rather than sent with a
    // default value.
    Job plain;
    plain.title = "t";
    plain.collate = false;
    plain.fit_to_page = false;
    EXPECT_EQ(orlith_print::lp_args(plain),
              (Args{"-n", "1", "-t", "t", "-o", "collate=false", "-o", "fit-to-page=false"}));

    struct Case {
        std::uint32_t copies;
        std::optional<Duplex> duplex;
        const char* copies_arg;
        std::optional<std::string> sides;
    };
    // Copies below, above and exactly at the limits: 0 gives "1", while 5000 and 999 both give
    // "999".
    const Case cases[] = {
        {0, std::nullopt, "1", std::nullopt},
        {5000, Duplex::Off, "999", "sides=one-sided"},
        {999, Duplex::ShortEdge, "999", "sides=two-sided-short-edge"},
    };
    for (const auto& c : cases) {
        Job job = plain;
        job.copies = c.copies;
        job.duplex = c.duplex;
        const auto args = orlith_print::lp_args(job);
        // The job names no printer, so "-n" is at index 0 and the number at 1.
        EXPECT_EQ(args[1], c.copies_arg);
        // Counting finds a sides option that should not be there, and also one that is sent twice.
        EXPECT_EQ(std::count_if(args.begin(), args.end(), [](const auto& a) { return a.starts_with("sides="); }),
                  c.sides ? 1 : 0);
        if (c.sides) {
            EXPECT_NE(std::find(args.begin(), args.end(), *c.sides), args.end());
        }
    }
}

TEST(LpArgs, ExtraOptionsPassOnlyAsPlainTokens) {
    Job job;
    job.title = "t";
    job.fit_to_page = false;
    // Three of these pass. The others fail on a blank, a 65-byte key, "=", an empty side, a quote,
    // "/", a reserved key, or a byte above 0x7E. The last key has 64 bytes, the longest allowed.
    job.options = {{"PageSize", "A4"},  {"media", "A5 x"},           {std::string(65, 'k'), "v"},
                   {"k", "a=b"},        {"", "v"},                   {"k", ""},
                   {"-d", "x"},         {"key", "\"quoted\""},      {"path", "a/b"},
                   {"Duplex", "None"},  {"media", "A4"},             {"note", "caf\xC3\xA9"},
                   {std::string(64, 'k'), "v"}};
    const auto args = orlith_print::lp_args(job);
    // The fixed part is 8 arguments here: "-n", "1", "-t", "t", and two "-o" pairs for collate and
    // scaling.
    const std::vector<std::string> extras(args.begin() + 8, args.end());
    // The key "-d" gets through, but only as "-d=x" behind its own "-o", not as a destination
    // switch.
    EXPECT_EQ(extras, (std::vector<std::string>{"-o", "-d=x", "-o", "media=A4", "-o", std::string(64, 'k') + "=v"}));
}

TEST(JobMessage, KeepsTheRequestSentence) {
    // The suffix is cut only for 0 files, so "(1 file(s))" stays. Output that is nothing but the
    // suffix becomes empty, and the invalid byte 0xFF comes back as the three bytes of U+FFFD.
    const std::pair<const char*, const char*> cases[] = {
        {"request id is Office-12 (0 file(s))\n", "request id is Office-12"},
        {"", ""},
        {"  \n", ""},
        {"(0 file(s))", ""},
        {"x (0 file(s))", "x"},
        {"request id is A-1 (1 file(s))", "request id is A-1 (1 file(s))"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
    };
    for (const auto& [output, expected] : cases) EXPECT_EQ(orlith_print::job_message(output), expected) << output;
}

}  // namespace
