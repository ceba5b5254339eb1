/*
 * Registers the spelling commands in a table that ties each id to its handler, its parameter text
 * and the flags the engine needs. Handlers share one signature of session and JSON parameters, so
 * two thin wrappers add the shared dictionary for the functions that take it as an argument. Only
 * the two commands that write are journaled, and only the cell change is undoable.
 */
#include "orlith_engine/cmd/spelling.h"

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/spelling/dictionary.h"

namespace orlith_engine::cmd::spelling {

namespace {

// The first use of the dictionary loads the word list, so that call can take longer than later
// ones.
CommandResult check_spelling(Session& session, const nlohmann::json& params) {
    return spelling(session, params, dictionary());
}

CommandResult look_up_related(Session&, const nlohmann::json& params) { return thesaurus(params, dictionary()); }

}  // namespace

std::vector<CommandSpec> specs() {
    return {
        {.id = "review.spelling", .label = "Spelling", .menu = {"Review", "Proofing"}, .shortcut = "F7",
         .params = "{range?, sheet?} \u2192 misspelled words with cells and suggestions", .enabled = has_doc,
         .run = check_spelling},
        {.id = "review.addToDictionary", .label = "Add to Dictionary", .params = "{word}", .enabled = has_doc,
         .run = add_word, .journaled = true},
        {.id = "review.changeSpelling", .label = "Change", .params = "{cell, word, to, all?: bool}",
         .enabled = has_doc, .run = change, .journaled = true, .undoable = true},
        {.id = "review.thesaurus", .label = "Thesaurus", .menu = {"Review", "Proofing"},
         .params = "{word} \u2192 related words (words sharing the stem in the dictionary)", .enabled = has_doc,
         .run = look_up_related},
    };
}

}  // namespace orlith_engine::cmd::spelling
