#pragma once

#include "CliOptions.h"

#include <ostream>

namespace zarpine::cli {

// Runs one maintenance command. Results go to out, explanations to err; the
// engine's own messages reach the user through UserMessages.
class CliCommands {
public:
    static int Run(const CliOptions& options, std::ostream& out, std::ostream& err);

private:
    static int Check(const CliOptions& options, std::ostream& out, std::ostream& err);
    static int Decrypt(const CliOptions& options, std::ostream& out, std::ostream& err);
    static int Encrypt(const CliOptions& options, std::ostream& out, std::ostream& err);
    static int Notes(const CliOptions& options, std::ostream& out, std::ostream& err);
};

} // namespace zarpine::cli
