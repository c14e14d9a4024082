/*
 * Stands in for stored registry values with one hash, in which Slot folds scope, key and name into
 * a single lookup text.
 */
#include "platform/MemoryRegistry.h"

namespace zarpine {

// User scope, key "Software\A" and name "Path" give "U|software\a|path", so lookups ignore case
// and the scopes stay apart.
QString MemoryRegistry::Slot(RegistryScope scope, const QString& key, const QString& name) {
    return (scope == RegistryScope::Machine ? QStringLiteral("M|") : QStringLiteral("U|")) + key.toLower() +
           QLatin1Char('|') + name.toLower();
}

std::optional<QString> MemoryRegistry::ReadString(RegistryScope scope, const QString& key,
                                                  const QString& name) const {
    const auto it = values.constFind(Slot(scope, key, name));
    if (it == values.constEnd() || it->toUtf8().size() > kMaxRegistryValueBytes)
        return std::nullopt;
    return *it;
}

bool MemoryRegistry::WriteString(RegistryScope scope, const QString& key, const QString& name,
                                 const QString& value) {
    // Stored at any length; the limit applies in ReadString, so an overlong value reads as absent
    // but can still be deleted.
    values.insert(Slot(scope, key, name), value);
    return true;
}

bool MemoryRegistry::DeleteValue(RegistryScope scope, const QString& key, const QString& name) {
    return values.remove(Slot(scope, key, name)) > 0;
}

} // namespace zarpine
