#include "storage/FileCipher.h"

#include "platform/DurableFile.h"
#include "platform/FileReader.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/HexDigits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace zarpine {

namespace {

using u8 = std::uint8_t;

constexpr std::size_t kBlock = Rijndael256::kBlockBytes;
// Blocks per read or write: large enough for the disk, small enough to stay
// in the cache while it is encrypted.
constexpr std::size_t kChunkBlocks = 2048;
constexpr std::size_t kChunkBytes = kChunkBlocks * kBlock;

const QString kErrorTitle = QStringLiteral("Error");
const QString kCipherFrame = QStringLiteral("AES");

// Cause numbers of the file errors as the program has always shown them
// (the numbering of its original framework's file exception):
constexpr int kCauseGeneric = 1;
constexpr int kCauseFileNotFound = 2;
constexpr int kCauseBadPath = 3;
constexpr int kCauseTooManyOpenFiles = 4;
constexpr int kCauseAccessDenied = 5;
constexpr int kCauseHardIo = 10;
constexpr int kCauseSharingViolation = 11;
constexpr int kCauseDiskFull = 13;

// errno -> cause number. ENOENT is "not found" when the file's folder exists
// and "bad path" when it does not. A folder given as the file is "access
// denied", as on the system the numbers come from.
int CauseOf(int error, const QString& path) {
    switch (error) {
    case ENOENT:
        return !path.isEmpty() && QFileInfo(path).absoluteDir().exists() ? kCauseFileNotFound : kCauseBadPath;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kCauseBadPath;
    case EMFILE:
    case ENFILE:
        return kCauseTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return kCauseAccessDenied;
    case EIO:
        return kCauseHardIo;
    case ETXTBSY:
    case EBUSY:
        return kCauseSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kCauseDiskFull;
    default:
        return kCauseGeneric;
    }
}

void ShowFileError(const char* format, int cause) {
    UserMessages::ShowMessage(nullptr, kErrorTitle, QString(), QString::fromLatin1(format).arg(cause),
                              picture::kExclamation);
}

void ShowCipherError(const char* text) {
    UserMessages::ShowMessage(nullptr, kErrorTitle, kCipherFrame, QString::fromLatin1(text),
                              picture::kExclamation);
}

void ShowNotRegularRead(const QString& path) {
    UserMessages::ShowMessage(nullptr, kErrorTitle, QString(),
                              QStringLiteral("%1 is not a regular file; it was not read.").arg(path),
                              picture::kExclamation);
}

void ShowTooLarge() {
    UserMessages::ShowMessage(nullptr, kErrorTitle, QString(),
                              QStringLiteral("The file is too large to be read."), picture::kExclamation);
}

void ShowDamaged() {
    UserMessages::ShowMessage(
        nullptr, kErrorTitle, QString(),
        QStringLiteral("The file is damaged: its length is not a multiple of 32 bytes."),
        picture::kExclamation);
}

enum class Setup { Ok, BadKey, BadIv };

// The key set-up and the cipher set-up of one operation.
Setup MakeCipher(const std::string& keyText, const std::string& ivText, Rijndael256::Engine engine,
                 std::optional<Rijndael256>& cipher, u8* iv) {
    u8 key[Rijndael256::kKeyBytes];
    if (!FileCipher::ParseHex256(keyText, key))
        return Setup::BadKey;
    if (!FileCipher::ParseHex256(ivText, iv))
        return Setup::BadIv;
    cipher.emplace(key, engine);
    return Setup::Ok;
}

bool ReportSetup(Setup setup) {
    if (setup == Setup::BadKey)
        ShowCipherError("makeKey error!");
    else if (setup == Setup::BadIv)
        ShowCipherError("cipherInit error!");
    return setup == Setup::Ok;
}

// Decrypts `count` blocks onto the end of text, keeping of each block the
// bytes before its first NUL. Decrypts in place in the text and closes the
// gaps afterwards, so a text without NULs is never copied again.
void DecryptAppend(const Rijndael256& cipher, const u8* iv, const u8* blocks, std::size_t count,
                   std::string& text) {
    const std::size_t start = text.size();
    text.resize(start + count * kBlock);
    auto* plain = reinterpret_cast<u8*>(text.data()) + start;
    cipher.DecryptEach(blocks, plain, count, iv);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const u8* block = plain + i * kBlock;
        const void* nul = std::memchr(block, 0, kBlock);
        const std::size_t length =
            nul ? static_cast<std::size_t>(static_cast<const u8*>(nul) - block) : kBlock;
        if (plain + kept != block)
            std::memmove(plain + kept, block, length);
        kept += length;
    }
    text.resize(start + kept);
}

void TrimWhiteSpace(std::string& text) {
    static constexpr char kWhite[] = " \t\n\v\f\r";
    const std::size_t last = text.find_last_not_of(kWhite);
    if (last == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(kWhite));
}

// Copies up to kChunkBytes of text from `offset` into chunk, fills the last
// block with spaces and encrypts it in place; returns the bytes to write.
std::size_t EncryptChunk(const Rijndael256& cipher, const u8* iv, const std::string& text, std::size_t offset,
                         u8* chunk) {
    const std::size_t take = std::min(kChunkBytes, text.size() - offset);
    const std::size_t padded = (take + kBlock - 1) / kBlock * kBlock;
    std::memcpy(chunk, text.data() + offset, take);
    std::memset(chunk + take, ' ', padded - take);
    cipher.EncryptEach(chunk, chunk, padded / kBlock, iv);
    return padded;
}

} // namespace

FileCipher::FileCipher() {
    SelectRole(KeyRole::Database);
}

void FileCipher::SelectRole(KeyRole role) {
    KeyPair pair = KeyRoles::Get(role);
    keyText = std::move(pair.keyHex);
    ivText = std::move(pair.ivHex);
}

void FileCipher::SetKeyTexts(const std::string& keyHex, const std::string& ivHex) {
    keyText = keyHex;
    ivText = ivHex;
}

bool FileCipher::ParseHex256(const std::string& text, std::uint8_t* bytes) {
    constexpr std::size_t digits = 2 * Rijndael256::kKeyBytes;
    if (text.size() < digits)
        return false;
    for (std::size_t i = 0; i < digits; i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i / 2] = static_cast<u8>(high << 4 | low);
    }
    return true;
}

bool FileCipher::EncryptTextToFile(const QString& path, const std::string& text) {
    // The key and the IV are checked before the file is touched, so a wrong
    // key setting never empties an existing file.
    std::optional<Rijndael256> cipher;
    u8 iv[kBlock];
    if (!ReportSetup(MakeCipher(keyText, ivText, engine, cipher, iv)))
        return false;

    // A new file beside the target, renamed over it once complete: a failure
    // leaves the old file, and a link or device at the name is never written through.
    DurableFile file(path);
    auto failed = [&file, &path](const char* format) {
        if (file.LastFailure() == DurableFile::Failure::NotRegularFile)
            ShowNotRegularFile(path);
        else
            ShowFileError(format, CauseOf(file.Error(), path));
        return false;
    };
    if (!file.Open())
        return failed("File open error %1");
    std::vector<u8> chunk(std::min(kChunkBytes, text.size() + kBlock));
    for (std::size_t offset = 0; offset < text.size(); offset += kChunkBytes) {
        const std::size_t size = EncryptChunk(*cipher, iv, text, offset, chunk.data());
        if (!file.Write(chunk.data(), size))
            return failed("File write error %1");
    }
    if (!file.Commit())
        return failed("File write error %1");
    return true;
}

void FileCipher::ShowNotRegularFile(const QString& path) {
    UserMessages::ShowMessage(nullptr, kErrorTitle, QString(),
                              QStringLiteral("%1 is not a regular file; it was not written.").arg(path),
                              picture::kExclamation);
}

bool FileCipher::Admit(const FileReader& file, const QString& path, FileReader::Links links,
                       std::int64_t maxBytes) {
    if (!file.IsOpen() && links == FileReader::Links::Refuse && file.Error() == ELOOP) {
        ShowNotRegularRead(path);
        return false;
    }
    if (!file.IsOpen()) {
        ShowFileError("File open error %1", CauseOf(file.Error(), path));
        return false;
    }
    // A pipe or a device would be waited on, or read without end.
    if (!file.IsRegular()) {
        ShowNotRegularRead(path);
        return false;
    }
    if (file.Size() > maxBytes) {
        ShowTooLarge();
        return false;
    }
    return true;
}

bool FileCipher::CheckDataFile(const QString& path) {
    const FileReader file(path);
    return Admit(file, path, FileReader::Links::Follow, kMaxDataFileBytes);
}

bool FileCipher::DecryptFileToText(const QString& path, std::string& text, FileReader::Links links,
                                   std::int64_t maxBytes) {
    text.clear();
    FileReader file(path, links);
    if (!Admit(file, path, links, maxBytes))
        return false;

    std::optional<Rijndael256> cipher;
    u8 iv[kBlock];
    if (!ReportSetup(MakeCipher(keyText, ivText, engine, cipher, iv)))
        return false;

    // A short last piece would be decrypted with stale bytes: refuse the file.
    if (file.Size() % static_cast<std::int64_t>(kBlock) != 0) {
        ShowDamaged();
        return false;
    }

    try {
        text.reserve(static_cast<std::size_t>(file.Size()));
        std::vector<u8> chunk(kChunkBytes);
        std::int64_t total = 0;
        for (;;) {
            const std::int64_t got = file.Read(chunk.data(), kChunkBytes);
            if (got < 0) {
                const int cause = CauseOf(file.Error(), path);
                text.clear();
                ShowFileError("File read error %1", cause);
                return false;
            }
            total += got;
            if (total > maxBytes) {
                // It grew while it was read.
                text.clear();
                ShowTooLarge();
                return false;
            }
            const std::size_t size = static_cast<std::size_t>(got);
            if (size % kBlock != 0) {
                // The file changed length while it was read.
                text.clear();
                ShowDamaged();
                return false;
            }
            DecryptAppend(*cipher, iv, chunk.data(), size / kBlock, text);
            if (size < kChunkBytes)
                break;
        }
    } catch (const std::bad_alloc&) {
        text.clear();
        text.shrink_to_fit();
        ShowTooLarge();
        return false;
    }
    TrimWhiteSpace(text);
    return true;
}

bool FileCipher::Encrypt(const std::string& text, std::string& blocks) const {
    std::optional<Rijndael256> cipher;
    u8 iv[kBlock];
    if (MakeCipher(keyText, ivText, engine, cipher, iv) != Setup::Ok)
        return false;
    const std::size_t padded = (text.size() + kBlock - 1) / kBlock * kBlock;
    try {
        blocks.assign(padded, ' ');
    } catch (const std::bad_alloc&) {
        blocks.clear();
        return false;
    }
    std::memcpy(blocks.data(), text.data(), text.size());
    auto* bytes = reinterpret_cast<u8*>(blocks.data());
    cipher->EncryptEach(bytes, bytes, padded / kBlock, iv);
    return true;
}

bool FileCipher::Decrypt(const std::string& blocks, std::string& text) const {
    text.clear();
    if (blocks.size() % kBlock != 0)
        return false;
    std::optional<Rijndael256> cipher;
    u8 iv[kBlock];
    if (MakeCipher(keyText, ivText, engine, cipher, iv) != Setup::Ok)
        return false;
    try {
        DecryptAppend(*cipher, iv, reinterpret_cast<const u8*>(blocks.data()), blocks.size() / kBlock, text);
    } catch (const std::bad_alloc&) {
        text.clear();
        return false;
    }
    TrimWhiteSpace(text);
    return true;
}

} // namespace zarpine
