// The note file of a request comes from any computer on the network: any
// bytes must be checked without harm. The input is tried as it came and, so
// that the parser behind the cipher is reached, as the text of an encrypted
// document.
#include "network/TransferDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    zarpine::TransferDocument::Check(input);
    std::string file;
    if (zarpine::TransferDocument::Encrypt(input, file))
        zarpine::TransferDocument::Check(file);
    return 0;
}
