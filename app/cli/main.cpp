// zarpine-cli: checks, decrypts, encrypts and lists Zarpine's data files.
#include "CliCommands.h"
#include "CliOptions.h"

#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The program's own name is left out, as Parse would take it for the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    zarpine::cli::CliOptions options;
    std::string error;
    if (!zarpine::cli::CliOptions::Parse(args, options, error)) {
        // Here the usage text goes to standard error, whereas --help prints it to standard output
        // as a result.
        std::cerr << "zarpine-cli: " << error << "\n\n" << zarpine::cli::CliOptions::Usage();
        return zarpine::cli::kExitUsage;
    }
    const int code = zarpine::cli::CliCommands::Run(options, std::cout, std::cerr);
    std::cout.flush();
    return code;
}
