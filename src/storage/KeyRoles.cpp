#include "storage/KeyRoles.h"

#include "platform/Services.h"

#include <QString>

namespace zarpine {

namespace {

// The installation keeps each role's texts under this key of the machine
// scope, as "<Role> Key" and "<Role> IV". A value that is present is used as
// it is: a wrong one shows "makeKey error!" or "cipherInit error!" when the
// role is used instead of quietly writing files with another key.
const QString kKeysKey = QStringLiteral("Software\\Kestrane\\Zarpine\\Keys");

struct RoleEntry {
    const char* name;    // for Parse
    const char* setting; // value-name prefix
    const char* keyHex;  // built-in key text
    const char* ivHex;   // built-in IV text
};

// Every copy of the program reads every other copy's files and transfers, so
// these defaults are fixed for good. Never change them.
constexpr RoleEntry kRoles[] = {
    {"database", "Database", "6C93D02A60F9B8CD415B8BE10C1FA355FDAC18BBD0169B59EB77EFABFE29B4A3",
     "6731D18909FAB5026A9D458BE7730E1E7360E7979F26F4E253D5E74E16E71D41"},
    {"exchange", "Exchange", "3A1DDA7F8B8727B868F98AC866B4F9B9044FDC1BCF15E2B4ADFC8D189E9250ED",
     "68C2D3F96A6DACB00C64600EEED6CCEF44A6B566F9B385CD8ECAB7DE2938F22B"},
    {"transfer", "Transfer", "256EB600A5669EFC960147B4E3AF47205AD534834A731B535FA05D4F05BC86E8",
     "20D49DE8C9791561C6F7809036E712808DB928F50B22410E760DB66222BB7B20"},
};

const RoleEntry& EntryOf(KeyRole role) {
    switch (role) {
    case KeyRole::Database:
        return kRoles[0];
    case KeyRole::Exchange:
        return kRoles[1];
    case KeyRole::Transfer:
        break;
    }
    return kRoles[2];
}

std::string ReadSetting(const RoleEntry& entry, const char* suffix, const char* fallback) {
    const QString name = QString::fromLatin1(entry.setting) + QLatin1String(suffix);
    const std::optional<QString> value =
        Services::Registry().ReadString(RegistryScope::Machine, kKeysKey, name);
    return value ? value->toStdString() : std::string(fallback);
}

} // namespace

KeyPair KeyRoles::Default(KeyRole role) {
    const RoleEntry& entry = EntryOf(role);
    return {entry.keyHex, entry.ivHex};
}

KeyPair KeyRoles::Get(KeyRole role) {
    const RoleEntry& entry = EntryOf(role);
    return {ReadSetting(entry, " Key", entry.keyHex), ReadSetting(entry, " IV", entry.ivHex)};
}

bool KeyRoles::Parse(const std::string& name, KeyRole& role) {
    const QString wanted = QString::fromStdString(name).toLower();
    for (KeyRole candidate : {KeyRole::Database, KeyRole::Exchange, KeyRole::Transfer}) {
        if (wanted == QLatin1String(EntryOf(candidate).name)) {
            role = candidate;
            return true;
        }
    }
    return false;
}

} // namespace zarpine
