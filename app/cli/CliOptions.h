#pragma once

#include "storage/KeyRoles.h"

#include <string>
#include <vector>

namespace zarpine::cli {

// Exit codes of zarpine-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // bad file, wrong key, failed check
inline constexpr int kExitUsage = 2;  // wrong command line

// The parsed command line: a command, its files and the key to use.
struct CliOptions {
    std::string command;
    std::vector<std::string> files;
    KeyRole role = KeyRole::Database;
    std::string keyHex; // both set: explicit key texts instead of a role
    std::string ivHex;
    bool help = false;

    // False with a message in error when the line cannot be used.
    static bool Parse(const std::vector<std::string>& args, CliOptions& options, std::string& error);
    static std::string Usage();
    // 64 hexadecimal digits.
    static bool IsKeyText(const std::string& text);
};

} // namespace zarpine::cli
