/*
 * Turns the argument list into a command, its files and a choice of key, and supplies the usage
 * text. A loop first sorts the arguments into options, command and files, so options may stand
 * before or after the command; the checks behind it then judge the combination. The first problem
 * found ends the parse with a message. The commands rely on these checks and do not repeat them.
 */
#include "CliOptions.h"

#include <algorithm>
#include <cctype>

namespace zarpine::cli {

namespace {

// Zero marks an unknown command, so a command that takes no files could not be added without
// another way to tell the two apart.
std::size_t FilesOf(const std::string& command) {
    if (command == "encrypt")
        return 2;
    if (command == "check" || command == "decrypt" || command == "notes")
        return 1;
    return 0;
}

} // namespace

bool CliOptions::IsKeyText(const std::string& text) {
    // The cast matters where char is signed: a byte such as 0xE9 would reach isxdigit as a
    // negative number, for which its behaviour is undefined.
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

std::string CliOptions::Usage() {
    return "Usage: zarpine-cli COMMAND [OPTIONS] FILE...\n"
           "\n"
           "Maintenance of Zarpine's encrypted data files.\n"
           "\n"
           "Commands:\n"
           "  check FILE          run the load checks of the notes database or the address book\n"
           "  decrypt FILE        write the file's markup text to standard output\n"
           "  encrypt IN OUT      encrypt the markup text IN into the data file OUT\n"
           "  notes FILE          one line per note: nid, owner login, group name, deleted flag,\n"
           "                      title, separated by tabs (tabs and line breaks inside a value\n"
           "                      are shown as spaces)\n"
           "\n"
           "Key options (check, decrypt, encrypt, notes):\n"
           "  --role database|exchange|transfer   the installation's key of that role (default: database)\n"
           "  --key HEX --iv HEX                  explicit key and IV texts, 64 hexadecimal digits each\n"
           "  --help                              show this text\n"
           "\n"
           "Exit status:\n"
           "  0  success\n"
           "  1  the file cannot be read, is damaged, was written with another key, or fails the checks\n"
           "  2  wrong command line\n";
}

bool CliOptions::Parse(const std::vector<std::string>& args, CliOptions& options, std::string& error) {
    options = CliOptions();
    bool roleGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value, whatever it looks like, and moves i past it so
        // that the loop does not see it again. An option that comes last has no value and fails.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value after " + arg;
                return false;
            }
            out = args[++i];
            return true;
        };
        // Ends the parse before the checks below, so "check --help" succeeds without a file. A
        // mistake that stands before --help is still reported first.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        if (arg == "--role") {
            std::string name;
            if (!value(name))
                return false;
            if (!KeyRoles::Parse(name, options.role)) {
                error = "unknown key role: " + name;
                return false;
            }
            roleGiven = true;
        } else if (arg == "--key") {
            if (!value(options.keyHex))
                return false;
        } else if (arg == "--iv") {
            if (!value(options.ivHex))
                return false;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            error = "unknown option: " + arg;
            return false;
        } else if (options.command.empty()) {
            options.command = arg;
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.command.empty()) {
        error = "no command given";
        return false;
    }
    const std::size_t files = FilesOf(options.command);
    if (files == 0) {
        error = "unknown command: " + options.command;
        return false;
    }
    if (options.files.size() != files) {
        error = options.command + " needs " + (files == 1 ? "one file" : "two files");
        return false;
    }
    // Either text alone makes the key explicit, so --key without --iv gets as far as the last
    // check and fails there, the empty IV not having 64 digits. roleGiven is needed because role
    // holds Database by default, which does not show whether the user asked for it.
    const bool explicitKey = !options.keyHex.empty() || !options.ivHex.empty();
    if (explicitKey && roleGiven) {
        error = "give either --role or --key and --iv";
        return false;
    }
    if (explicitKey && (!IsKeyText(options.keyHex) || !IsKeyText(options.ivHex))) {
        error = "--key and --iv need 64 hexadecimal digits each";
        return false;
    }
    return true;
}

} // namespace zarpine::cli
