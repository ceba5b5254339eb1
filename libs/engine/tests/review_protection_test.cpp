/*
 * Tests protecting and unprotecting sheets and the workbook's structure, and the password hashes
 * behind both. Tables of steps run the commands on fresh sessions and compare the answers with the
 * state left behind, which `protection_text` gives as one line for a sheet. Other tests put stored
 * hashes straight into a workbook or load them from a file, so that checking a password is tested
 * apart from creating its hash. The last test saves a document and recomputes its hashes in
 * Python, outside the engine's own code.
 */
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_core/b64.h"
#include "orlith_engine/cmd/review.h"
#include "review_fixture.h"
#include "command_output.h"

namespace {

namespace fs = std::filesystem;
namespace review = orlith_engine::cmd::review;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::protection_text;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::password::Iterated;
using orlith_model::password::PasswordHash;

constexpr const char* WRONG = "error: The password you supplied is not correct.";
constexpr const char* HAS_PASSWORD =
    "error: The sheet is protected with a password. Unprotect it first (Review \u203a Unprotect Sheet).";
// Both selection options are on in every protection these tests create by command. The leading
// space lets the text follow "open" or "password" directly, as `protection_text` writes it.
constexpr const char* ALL = " selectLocked selectUnlocked";

using Steps = std::vector<std::pair<const char*, json>>;

// Options count only as JSON booleans, so "yes" and 1 leave theirs off. Protecting a sheet again
// replaces the options instead of adding to them: sort is gone once formatRows is set. That works
// only while there is no password; with one, the second attempt is refused and the first
// protection stays. An empty or numeric password means none, and a sheet protected without a
// password opens whatever password is given.
TEST(ProtectSheet, StepsLeaveTheSheetProtectedAsListed) {
    const struct {
        const char* what;
        Steps steps;       // all but the last succeed
        std::string last;  // the last step's answer
        std::string after;
    } cases[] = {
        {"no options", {{"review.protectSheet", json::object()}}, "null", std::string("open") + ALL},
        {"only booleans count",
         {{"review.protectSheet", {{"formatCells", "yes"}, {"sort", 1}, {"insertRows", true}, {"autofilter", true}}}},
         "null", std::string("open") + ALL + " insertRows autofilter"},
        {"every option", {{"review.protectSheet", {{"formatCells", true}, {"formatColumns", true}, {"formatRows", true},
                                                   {"insertColumns", true}, {"insertRows", true},
                                                   {"deleteColumns", true}, {"deleteRows", true}, {"sort", true},
                                                   {"autofilter", true}}}},
         "null",
         std::string("open") + ALL +
             " formatCells formatColumns formatRows insertColumns insertRows deleteColumns deleteRows sort autofilter"},
        {"a sheet without password is protected anew",
         {{"review.protectSheet", {{"sort", true}}}, {"review.protectSheet", {{"formatRows", true}}}}, "null",
         std::string("open") + ALL + " formatRows"},
        {"a password", {{"review.protectSheet", {{"password", "pw"}}}}, "null", std::string("password") + ALL},
        {"a password must be taken off first",
         {{"review.protectSheet", {{"password", "pw"}}}, {"review.protectSheet", json::object()}}, HAS_PASSWORD,
         std::string("password") + ALL},
        {"an empty or non-text password is none", {{"review.protectSheet", {{"password", ""}}}}, "null",
         std::string("open") + ALL},
        {"a number is no password", {{"review.protectSheet", {{"password", 5}}}}, "null", std::string("open") + ALL},
        {"no password opens with anything",
         {{"review.protectSheet", {{"password", ""}}}, {"review.unprotectSheet", {{"password", "x"}}}}, "null",
         "none"},
        {"unprotecting an open sheet", {{"review.unprotectSheet", json::object()}}, "null", "none"},
        {"the right password",
         {{"review.protectSheet", {{"password", "pw"}}}, {"review.unprotectSheet", {{"password", "pw"}}}}, "null",
         "none"},
        {"a wrong password",
         {{"review.protectSheet", {{"password", "pw"}}}, {"review.unprotectSheet", {{"password", "px"}}}}, WRONG,
         std::string("password") + ALL},
        {"no password given",
         {{"review.protectSheet", {{"password", "pw"}}}, {"review.unprotectSheet", json::object()}}, WRONG,
         std::string("password") + ALL},
        {"an unknown sheet", {{"review.protectSheet", {{"sheet", "Nope"}}}},
         "error: invalid parameters for `sheet`: no sheet named `Nope`", "none"},
        {"a sheet past the end", {{"review.unprotectSheet", {{"sheet", 4}}}},
         "error: invalid parameters for `sheet`: no such sheet", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session session = session_with(book_of({"Sheet1", "Sheet2"}));
        std::string last;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            last = exec(session, c.steps[i].first, c.steps[i].second);
            if (i + 1 < c.steps.size()) {
                ASSERT_EQ(last, "null") << i;
            }
        }
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(protection_text(sheet_at(session)), c.after);
        // The second sheet is checked in every case, so a command that reached beyond its own
        // sheet would show here.
        EXPECT_EQ(protection_text(sheet_at(session, 1)), "none");
    }
}

// Builds a stored hash as a document might carry it, with the algorithm spelled "SHA_256" and both
// the hash and its salt in base64. The count given to `iterated` and the one stored must be the
// same 1000, or the right password would not verify.
Iterated sha256_of(const char* password) {
    const std::vector<std::uint8_t> salt(16, 7);
    return Iterated{"SHA_256",
                    orlith_core::b64::encode(orlith_model::password::iterated(
                        orlith_model::password::Digest::Sha256, password, salt, 1000)),
                    orlith_core::b64::encode(salt), 1000};
}

// Hashes read from documents: every form unprotects with its password, and one
// that cannot be used says why and leaves the sheet protected.
TEST(UnprotectSheet, StoredHashesOfEveryFormVerifyOrSayWhyNot) {
    // The three unusable hashes are copies of one good hash with a single field changed, so the
    // message each one gives can only come from that field.
    const Iterated good = std::get<Iterated>(PasswordHash::new_sha512("pw", std::vector<std::uint8_t>(16, 1)));
    Iterated huge = good;
    huge.spin_count = 20'000'000;
    Iterated md5 = good;
    md5.algorithm = "MD5";
    Iterated broken = good;
    broken.salt = "@@not base64";
    const struct {
        const char* what;
        std::optional<PasswordHash> password;
        std::optional<std::uint64_t> hash64;
        std::string right;  // the answer to "pw"
        std::string wrong;  // the answer to "px"
    } cases[] = {
        {"legacy 16 bits", PasswordHash(orlith_model::password::legacy_hash("pw")), {}, "null", WRONG},
        {"SHA-256 with underscores", PasswordHash(sha256_of("pw")), {}, "null", WRONG},
        {"too many spins", PasswordHash(huge), {},
         "error: the password uses a spin count of 20000000, more than the 10000000 allowed",
         "error: the password uses a spin count of 20000000, more than the 10000000 allowed"},
        {"MD5", PasswordHash(md5), {}, "error: passwords hashed with MD5 aren't supported",
         "error: passwords hashed with MD5 aren't supported"},
        {"broken base64", PasswordHash(broken), {}, "error: the stored password hash is damaged",
         "error: the stored password hash is damaged"},
        {"the 64-bit form", {}, review::password_hash64("pw"), "null", WRONG},
        {"a 64-bit form from another start", {}, 0xCBF29CE484222325ULL, WRONG, WRONG},
    };
    // A hash that cannot be used gives the same message for the right and the wrong password,
    // because the trouble is found before any comparison. With 20000000 spins against a limit of
    // 10000000 the check is refused, not run. The last case holds a 64-bit value that does not
    // belong to "pw", so even "pw" is answered as a wrong password.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto book = book_of({"Sheet1"});
        book.sheet_mut(0)->protection = orlith_model::features::SheetProtection{.password = c.password,
                                                                                .password_hash = c.hash64};
        Session session = session_with(std::move(book));
        // The wrong password goes first, because the right one takes the protection away and would
        // leave nothing to test. In between, the sheet must still be protected.
        EXPECT_EQ(exec(session, "review.unprotectSheet", {{"password", "px"}}), c.wrong);
        EXPECT_TRUE(sheet_at(session).protection);
        EXPECT_EQ(exec(session, "review.unprotectSheet", {{"password", "pw"}}), c.right);
        // The protection is gone exactly when the right password was answered with "null"; after
        // any other answer it must still be there.
        EXPECT_EQ(sheet_at(session).protection.has_value(), c.right != "null");
    }
}

TEST(UnprotectSheet, TheLegacyHashOpenpyxlWroteOpensWithItsPassword) {
    Session session;
    const std::string path = ORLITH_TESTS_DIR "/../../xlsx/tests/fixtures/openpyxl_features.xlsx";
    // Opening answers with a JSON object, so a first character other than "{" means that the file
    // could not be read.
    ASSERT_EQ(exec(session, "file.open", {{"path", path}}).substr(0, 1), "{");
    EXPECT_EQ(exec(session, "review.unprotectSheet", {{"sheet", "Rules"}, {"password", "abd"}}), WRONG);
    EXPECT_EQ(exec(session, "review.unprotectSheet", {{"sheet", "Rules"}, {"password", "abc"}}), "null");
    EXPECT_FALSE(sheet_at(session).protection);
}

// Salts are random: one password on two sheets at one instant hashes apart.
TEST(ProtectSheet, OnePasswordOnTwoSheetsGivesTwoSaltsAndBothOpen) {
    Session session = session_with(book_of({"Sheet1", "Sheet2"}));
    ASSERT_EQ(exec(session, "review.protectSheet", {{"sheet", 0}, {"password", "pw"}}), "null");
    ASSERT_EQ(exec(session, "review.protectSheet", {{"sheet", 1}, {"password", "pw"}}), "null");
    // Both names refer into the stored protections, so everything is read from them before the
    // sheets are unprotected below.
    const auto& a = std::get<Iterated>(*sheet_at(session, 0).protection->password);
    const auto& b = std::get<Iterated>(*sheet_at(session, 1).protection->password);
    EXPECT_EQ(a.algorithm, "SHA-512");
    EXPECT_EQ(a.spin_count, 100'000u);
    EXPECT_EQ(orlith_core::b64::decode(a.salt)->size(), 16u);
    EXPECT_NE(a.salt, b.salt);
    EXPECT_NE(a.hash, b.hash);
    // Each sheet has to open with the same password although salts and hashes differ, which works
    // only if the stored salt is used for the check.
    EXPECT_EQ(exec(session, "review.unprotectSheet", {{"sheet", 0}, {"password", "pw"}}), "null");
    EXPECT_EQ(exec(session, "review.unprotectSheet", {{"sheet", 1}, {"password", "pw"}}), "null");
}

// Without a boolean `on` the command toggles, so the text "no" turns protection on. Asking for the
// state already there succeeds: a second `on` with another password is answered with true, and
// `off` on an open workbook with false. Turning it off needs the password: none and "px" are
// refused, then "pw" succeeds and the stored password is gone too.
TEST(ProtectWorkbook, StepsToggleAndGuardTheStructure) {
    const struct {
        const char* what;
        Steps steps;
        std::vector<std::string> answers;
        bool has_password;  // afterwards
    } cases[] = {
        {"toggles", {{"review.protectWorkbook", json::object()}, {"review.protectWorkbook", json::object()}},
         {R"({"on":true})", R"({"on":false})"}, false},
        {"the state asked for is kept",
         {{"review.protectWorkbook", {{"on", true}, {"password", "pw"}}},
          {"review.protectWorkbook", {{"on", true}, {"password", "other"}}}},
         {R"({"on":true})", R"({"on":true})"}, true},
        {"a non-boolean toggles", {{"review.protectWorkbook", {{"on", "no"}}}}, {R"({"on":true})"}, false},
        {"unprotecting needs the password",
         {{"review.protectWorkbook", {{"password", "pw"}}},
          {"review.protectWorkbook", {{"on", false}}},
          {"review.protectWorkbook", {{"on", false}, {"password", "px"}}},
          {"review.protectWorkbook", {{"on", false}, {"password", "pw"}}}},
         {R"({"on":true})", WRONG, WRONG, R"({"on":false})"}, false},
        {"unprotected already", {{"review.protectWorkbook", {{"on", false}}}}, {R"({"on":false})"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session session = session_with(book_of({"Sheet1"}));
        // Answers are matched to steps by position, so both lists in a case need the same length.
        // Refusals may come in the middle, unlike in the sheet table above, where every step but
        // the last must succeed.
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(exec(session, c.steps[i].first, c.steps[i].second), c.answers[i]) << i;
        EXPECT_EQ(session.active_doc()->wb->structure_password.has_value(), c.has_password);
    }
}

// Inserting, renaming, moving, hiding and colouring a sheet all count as changes to the structure.
// Activating one does not, and stays possible.
TEST(ProtectWorkbook, AProtectedStructureRefusesSheetChangesButActivation) {
    Session session = session_with(book_of({"A", "B"}));
    ASSERT_EQ(exec(session, "review.protectWorkbook", json::object()), R"({"on":true})");
    const std::pair<const char*, json> refused[] = {
        {"home.insertSheet", json::object()},        {"sheet.rename", {{"sheet", 1}, {"name", "C"}}},
        {"sheet.move", {{"sheet", 0}, {"to", 2}}},   {"sheet.hide", {{"sheet", 1}}},
        {"sheet.tabColor", {{"color", "#FF0000"}}},
    };
    for (const auto& [id, params] : refused)
        EXPECT_EQ(exec(session, id, params), "error: The workbook is protected and cannot be changed.") << id;
    EXPECT_EQ(exec(session, "sheet.activate", {{"sheet", 1}}), R"({"name":"B","sheet":1})");
    // The newest undo step is still the protection itself, so neither the refused commands nor the
    // activation left one behind. Undoing it opens the structure again.
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Protect Workbook"})");
    EXPECT_FALSE(session.active_doc()->wb->protected_structure);
}

// Recomputes every stored hash of the saved document from its salt and "pw".
constexpr const char* RECOMPUTE = R"PY(
import base64, hashlib, json, sys
def hashes(node):
    if isinstance(node, dict):
        if {"hash", "salt", "spin_count"} <= node.keys():
            yield node
        for value in node.values():
            yield from hashes(value)
    elif isinstance(node, list):
        for value in node:
            yield from hashes(value)
for h in hashes(json.load(open(sys.argv[1]))):
    salt = base64.b64decode(h["salt"])
    digest = hashlib.sha512(salt + "pw".encode("utf-16-le")).digest()
    for i in range(h["spin_count"]):
        digest = hashlib.sha512(digest + i.to_bytes(4, "little")).digest()
    print(h["algorithm"], len(salt), h["spin_count"], base64.b64encode(digest).decode() == h["hash"])
)PY";

// The script looks for any object with a hash, a salt and a spin count, wherever it sits in the
// saved JSON. It hashes the salt followed by the password in UTF-16LE, then hashes the digest
// again with the round number as four little-endian bytes, starting from 0. A mistake made alike
// in creating and in checking a hash would go unnoticed by the engine's own commands, but not
// here.
TEST(ProtectSheet, TheSavedHashIsSha512OverASaltAndTheJournalHoldsNoPassword) {
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("orlith_review_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path book = dir / "book.json";
    const fs::path script = dir / "recompute.py";
    std::FILE* out = std::fopen(script.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs(RECOMPUTE, out);
    // Closing writes out what is still buffered, so it has to happen before Python reads the
    // script.
    std::fclose(out);

    Session session = session_with(book_of({"Sheet1", "Sheet2"}));
    ASSERT_EQ(exec(session, "review.protectSheet", {{"password", "pw"}}), "null");
    ASSERT_EQ(exec(session, "review.protectWorkbook", {{"password", "pw"}}), R"({"on":true})");
    // The range goes on the second sheet because the first is protected by now and would refuse
    // it. It brings the third kind of stored password into the document.
    ASSERT_EQ(exec(session, "review.allowEditRanges",
                   {{"sheet", 1}, {"action", "add"}, {"range", "A1"}, {"password", "pw"}})
                  .substr(0, 1),
              "[");
    // The file's content is judged below; here it is enough that the answer does not start with
    // "error".
    ASSERT_EQ(exec(session, "file.saveAs", {{"path", book.string()}}).substr(0, 6).find("error"), std::string::npos);
    // One line is expected for the sheet, one for the workbook and one for the edit range, each
    // with the algorithm, 16 salt bytes, 100000 rounds and a matching hash. Error output is joined
    // in, so a failing script shows its message in the comparison.
    EXPECT_EQ(orlith_test::command_output("/usr/bin/python3 '" + script.string() + "' '" + book.string() + "' 2>&1"),
              "SHA-512 16 100000 True\nSHA-512 16 100000 True\nSHA-512 16 100000 True\n");
    // Searching the whole dump is possible because the key "password" does not itself contain
    // "pw".
    for (const auto& [id, params] : session.journal) EXPECT_EQ(params->dump().find("pw"), std::string::npos) << id;
    // The three entries are protecting the sheet, protecting the workbook and saving.
    EXPECT_EQ(session.journal.size(), 3u);  // the edit range is never journaled
    fs::remove_all(dir);
}

}  // namespace
