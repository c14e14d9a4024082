/*
 * Offers the registry interface without touching any file, so values last only as long as the
 * object.
 */
#pragma once

#include "platform/IRegistry.h"

#include <QHash>

namespace zarpine {

// Test double: registry values held in memory.
class MemoryRegistry final : public IRegistry {
public:
    std::optional<QString> ReadString(RegistryScope scope, const QString& key,
                                      const QString& name) const override;
    bool WriteString(RegistryScope scope, const QString& key, const QString& name,
                     const QString& value) override;
    bool DeleteValue(RegistryScope scope, const QString& key, const QString& name) override;

private:
    static QString Slot(RegistryScope scope, const QString& key, const QString& name);
    // Values of both scopes, keyed by Slot; each access must build its key there to find the same
    // entry.
    QHash<QString, QString> values;
};

} // namespace zarpine
