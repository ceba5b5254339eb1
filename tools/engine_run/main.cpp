// engine_run [--no-auto-new] [--word-list FILE]...: reads requests, one JSON
// object a line, on standard input and writes one reply a line on standard
// output, as the control channel does. A workbook is opened at start and
// whenever none is open after a request, unless --no-auto-new is given. The
// spelling commands read the given word lists in place of the system's, so
// scripts do not depend on the machine's list.

#include <cstdio>
#include <exception>
#include <utility>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/exit_without_freeing.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/spelling/dictionary.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/request_line.h"
#include "orlith_engine/session.h"
#include "requests.h"

int main(int argc, char** argv) {
    bool auto_new = true;
    std::vector<std::string> word_lists;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--no-auto-new") {
            auto_new = false;
        } else if (arg == "--word-list" && i + 1 < argc) {
            word_lists.emplace_back(argv[++i]);
        } else {
            std::fputs("usage: engine_run [--no-auto-new] [--word-list FILE]... < requests.jsonl\n", stderr);
            return 2;
        }
    }
    if (!word_lists.empty()) orlith_engine::cmd::spelling::use_word_lists(std::move(word_lists));

    orlith_engine::Session session;
    if (auto_new) session.new_workbook();
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.ends_with('\r')) line.pop_back();
        if (orlith_core::utf8::trim(line).empty()) continue;
        std::string reply;
        try {
            reply = orlith_engine::json_text(engine_run::reply_to(session, line)) + "\n";
        } catch (const std::exception& error) {
            // Whatever a line makes fail is answered; the next line is still read.
            reply = orlith_engine::json_text(orlith_engine::request_failure(error)) + "\n";
        }
        if (std::fwrite(reply.data(), 1, reply.size(), stdout) != reply.size() || std::fflush(stdout) != 0)
            orlith_core::exit_without_freeing(1);
        if (auto_new && session.docs.empty()) session.new_workbook();
    }
    orlith_core::exit_without_freeing(0);
}
