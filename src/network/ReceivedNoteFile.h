#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace zarpine {

// The receiver's temporary copy of a received note file: "temp" + receive
// number + ".dat" in the data folder, where the receive number is the local
// time's 14 digits ("%Y%m%d%H%M%S") kept in 32 bits and taken as signed.
class ReceivedNoteFile {
public:
    static std::int32_t ReceiveNumber(const QDateTime& localTime);
    static QString FileName(std::int32_t number);
    static QString PathOf(const QString& folder, std::int32_t number);

    // While it is written the file's name begins with this (a unique ending follows).
    static QString UnfinishedPathOf(const QString& folder, std::int32_t number);

    // Writes the note file in whole 32-byte pieces into a new file readable
    // by its owner only, syncs it and only then gives it its name, so a file
    // under that name is always complete and means the note was taken. A name
    // already taken (a second note in the same second, a leftover) moves on to
    // the next number, so no two notes ever share a file; number is the one
    // used. False when no file could be written; nothing is left behind then.
    static bool Write(const QString& folder, std::int32_t& number, std::string_view noteFile);

    // After a crash: the numbers of the complete files still waiting in the
    // folder, oldest first. Unfinished ones were never answered and are removed.
    static std::vector<std::int32_t> CollectWaiting(const QString& folder);

    static constexpr const char* kUnfinishedSuffix = ".part";

    // How many following numbers are tried before giving up.
    static constexpr int kNameAttempts = 1000;
};

} // namespace zarpine
