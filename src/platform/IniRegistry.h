#pragma once

#include "platform/IRegistry.h"

namespace zarpine {

// Registry values in INI files. The machine scope is
// $XDG_CONFIG_HOME/Kestrane/Zarpine.ini for a per-user installation, else the
// first Kestrane/Zarpine.ini of $XDG_CONFIG_DIRS (a system installation).
// The user scope is $XDG_CONFIG_HOME/Kestrane/ZarpineUser.ini, except the
// autostart key, whose values are XDG autostart entries.
class IniRegistry final : public IRegistry {
public:
    IniRegistry();

    std::optional<QString> ReadString(RegistryScope scope, const QString& key,
                                      const QString& name) const override;
    bool WriteString(RegistryScope scope, const QString& key, const QString& name,
                     const QString& value) override;
    bool DeleteValue(RegistryScope scope, const QString& key, const QString& name) override;

    // The file the machine scope is read from (and written to).
    static QString MachineFile();
    static QString PerUserMachineFile();
    static QString UserFile();
    // The autostart entry of a value name under the autostart key.
    static QString AutostartFile(const QString& name);

private:
    static QString FileFor(RegistryScope scope);
};

} // namespace zarpine
