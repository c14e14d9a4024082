#pragma once

#include "platform/FileReader.h"
#include "storage/KeyRoles.h"
#include "storage/Rijndael256.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>

namespace zarpine {

// The file container of every data file: the markup text cut into 32-byte
// pieces (the last one filled with spaces), each piece encrypted on its own
// with Rijndael-256 as C = E(K, P xor IV). Messages go to the user through
// UserMessages; the in-memory forms show none.
class FileCipher {
public:
    // Starts with the database role, the one of every load and save.
    FileCipher();

    // Loads the role's key text and IV text.
    void SelectRole(KeyRole role);
    // Uses explicit texts (64 hex digits each), for the maintenance command.
    void SetKeyTexts(const std::string& keyHex, const std::string& ivHex);

    // Writes the blocks to a new owner-only file beside path, syncs it and
    // renames it over path (DurableFile): a failure leaves the old file, and
    // a path that holds a link, a device, a pipe or a read-only file is refused. False after
    // its message was shown. The key and IV texts are checked first.
    bool EncryptTextToFile(const QString& path, const std::string& text);
    // The message of a refused target (a link, a device, a pipe).
    static void ShowNotRegularFile(const QString& path);
    // Decrypts the file into text (NUL stop per piece, white space trimmed at
    // both ends). A file whose length is not a multiple of 32 is refused, and
    // so is one that is not a regular file (a pipe, a device; a link where
    // links is Refuse) or is larger than maxBytes: nothing is waited on.
    bool DecryptFileToText(const QString& path, std::string& text,
                           FileReader::Links links = FileReader::Links::Follow,
                           std::int64_t maxBytes = kMaxDataFileBytes);

    // Whether DecryptFileToText would read the file (links followed), with
    // its message when not; nothing is read.
    static bool CheckDataFile(const QString& path);

    // The largest data file read (a notes database, an address book, an
    // exported database), far above what the program writes.
    static constexpr std::int64_t kMaxDataFileBytes = 512LL * 1024 * 1024;

    // In-memory forms; false when a key text is not 64 hex digits or the
    // length is not a multiple of 32.
    bool Encrypt(const std::string& text, std::string& blocks) const;
    bool Decrypt(const std::string& blocks, std::string& text) const;

    // Which Rijndael engine to use; Auto takes the AES instructions when the
    // processor has them. Both give the same bytes.
    void SetEngine(Rijndael256::Engine wanted) { engine = wanted; }
    // Reads the first 64 hex digits of text into 32 bytes, the first digit of
    // a pair being the high half; false when one of them is not 0-9, a-f, A-F.
    static bool ParseHex256(const std::string& text, std::uint8_t* bytes);

private:
    static bool Admit(const FileReader& file, const QString& path, FileReader::Links links,
                      std::int64_t maxBytes);

    std::string keyText;
    std::string ivText;
    Rijndael256::Engine engine = Rijndael256::Engine::Auto;
};

} // namespace zarpine
