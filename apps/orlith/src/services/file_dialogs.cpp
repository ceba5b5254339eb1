#include "services/file_dialogs.h"

#include "orlith_core/utf8.h"

namespace orlith::services {

namespace {

// GTK's patterns are case-sensitive: each extension also in capitals.
std::string filter_arg(const FileFilter& filter) {
    std::string arg = "--file-filter=" + filter.name + " |";
    for (const auto& extension : filter.extensions) arg += " *." + extension;
    for (const auto& extension : filter.extensions) arg += " *." + orlith_core::utf8::ascii_uppercase(extension);
    return arg;
}

}  // namespace

std::vector<std::string> zenity_open_args(const std::vector<FileFilter>& filters) {
    std::vector<std::string> args = {"--file-selection"};
    for (const auto& filter : filters) args.push_back(filter_arg(filter));
    return args;
}

std::vector<std::string> zenity_save_args(const SaveProposal& proposal) {
    auto args = zenity_open_args(proposal.filters);
    args.insert(args.end(), {"--save", "--confirm-overwrite", "--filename=" + proposal.file_name});
    return args;
}

}  // namespace orlith::services
