#pragma once

#include <QString>

#include <optional>

namespace zarpine {

// The two scopes the program keeps installation values in: the machine's
// (the installation's database path) and the current user's (autostart).
enum class RegistryScope { Machine, User };

inline const QString kZarpineKey = QStringLiteral("Software\\Kestrane\\Zarpine");
inline const QString kZarpineVersionKey = QStringLiteral("Software\\Kestrane\\Zarpine\\Version");
inline const QString kRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
inline const QString kDatPathValue = QStringLiteral("Dat Path");
inline const QString kDatabaseValue = QStringLiteral("Database");
// Under kRunKey: the program starts with the session while this value exists.
inline const QString kAutostartValue = QStringLiteral("Zarpine");
// The local address the note server listens on; every address when absent.
inline const QString kListenAddressValue = QStringLiteral("Listen Address");
// The autosave period in seconds, overriding the database's autoSave minutes.
inline const QString kAutoSaveSecondsValue = QStringLiteral("AutoSave Seconds");

// String values of at most this many bytes; a longer one cannot be read.
inline constexpr qsizetype kMaxRegistryValueBytes = 255;

class IRegistry {
public:
    IRegistry() = default;
    IRegistry(const IRegistry&) = delete;
    IRegistry& operator=(const IRegistry&) = delete;
    virtual ~IRegistry() = default;

    virtual std::optional<QString> ReadString(RegistryScope scope, const QString& key,
                                              const QString& name) const = 0;
    virtual bool WriteString(RegistryScope scope, const QString& key, const QString& name,
                             const QString& value) = 0;
    virtual bool DeleteValue(RegistryScope scope, const QString& key, const QString& name) = 0;
};

} // namespace zarpine
