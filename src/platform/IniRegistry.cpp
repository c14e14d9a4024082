/*
 * Maps registry reads, writes and deletions onto files below the configuration folders. Each call
 * picks its file anew and loads it, so no state is kept between calls and changes made by others
 * are seen. The user's autostart key takes a separate path: each value is a desktop entry of its
 * own, with the command quoted in its Exec line. Other keys become INI sections, and their value
 * names the entries.
 */
#include "platform/IniRegistry.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zarpine {

namespace {

// Only the user scope has autostart entries; the same key in the machine scope is an ordinary
// section.
bool IsRunKey(RegistryScope scope, const QString& key) {
    return scope == RegistryScope::User && key.compare(kRunKey, Qt::CaseInsensitive) == 0;
}

// The limit counts UTF-8 bytes, not characters: 128 letters "é" take 256 bytes and read as no
// value.
std::optional<QString> Bounded(std::optional<QString> value) {
    if (value && value->toUtf8().size() > kMaxRegistryValueBytes)
        return std::nullopt;
    return value;
}

// Desktop entries quote arguments with double quotes; backslash escapes '"', '`', '$' and '\'.
QString QuoteExec(const QString& command) {
    QString quoted;
    for (const QChar c : command) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Undoes QuoteExec and stops at the first unescaped quote, so "/opt/a b" -x in an Exec line gives
// /opt/a b. Text that does not begin with a quote is returned whole, arguments included.
QString UnquoteExec(const QString& exec) {
    if (!exec.startsWith(QLatin1Char('"')))
        return exec;
    QString plain;
    for (qsizetype i = 1; i < exec.size(); ++i) {
        // The character after a backslash is taken as it is, so an escaped quote does not end the
        // text.
        if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size()) {
            plain += exec[++i];
        } else if (exec[i] == QLatin1Char('"')) {
            break;
        } else {
            plain += exec[i];
        }
    }
    return plain;
}

const QString kDesktopGroup = QStringLiteral("Desktop Entry");

} // namespace

IniRegistry::IniRegistry() = default;

QString IniRegistry::PerUserMachineFile() {
    return Paths::Join(Paths::ConfigHome(), QStringLiteral("Kestrane/Zarpine.ini"));
}

// The per-user file hides any system one. When neither exists its path is returned all the same,
// so a first write creates it there.
QString IniRegistry::MachineFile() {
    const QString perUser = PerUserMachineFile();
    if (QFileInfo::exists(perUser))
        return perUser;
    for (const QString& dir : Paths::ConfigDirs()) {
        const QString system = Paths::Join(dir, QStringLiteral("Kestrane/Zarpine.ini"));
        if (QFileInfo::exists(system))
            return system;
    }
    return perUser;
}

QString IniRegistry::UserFile() {
    return Paths::Join(Paths::ConfigHome(), QStringLiteral("Kestrane/ZarpineUser.ini"));
}

QString IniRegistry::AutostartFile(const QString& name) {
    // Lower case makes value names match without regard to case, as they do in the INI files:
    // "Zarpine" gives autostart/zarpine.desktop. With both slashes replaced, the name stays a
    // single file name inside the autostart folder.
    QString file = name.toLower();
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    file.replace(QLatin1Char('\\'), QLatin1Char('_'));
    // The prefix avoids a file without a base name and a hidden one.
    if (file.isEmpty() || file.startsWith(QLatin1Char('.')))
        file.prepend(QLatin1Char('_'));
    return Paths::Join(Paths::ConfigHome(), QStringLiteral("autostart/") + file + QStringLiteral(".desktop"));
}

QString IniRegistry::FileFor(RegistryScope scope) {
    return scope == RegistryScope::Machine ? MachineFile() : UserFile();
}

std::optional<QString> IniRegistry::ReadString(RegistryScope scope, const QString& key,
                                               const QString& name) const {
    if (IsRunKey(scope, key)) {
        const auto entry = IniFile::Load(AutostartFile(name));
        if (!entry)
            return std::nullopt;
        const auto exec = entry->Value(kDesktopGroup, QStringLiteral("Exec"));
        return exec ? Bounded(UnquoteExec(*exec)) : std::nullopt;
    }
    const auto ini = IniFile::Load(FileFor(scope));
    return ini ? Bounded(ini->Value(key, name)) : std::nullopt;
}

bool IniRegistry::WriteString(RegistryScope scope, const QString& key, const QString& name,
                              const QString& value) {
    // Measured before quoting, as ReadString measures after unquoting, so escapes do not count
    // against the limit.
    if (value.toUtf8().size() > kMaxRegistryValueBytes)
        return false;
    if (IsRunKey(scope, key)) {
        // The entry is built from nothing, so an existing file for this name is replaced whole,
        // along with any keys added to it.
        IniFile entry;
        entry.SetValue(kDesktopGroup, QStringLiteral("Type"), QStringLiteral("Application"));
        entry.SetValue(kDesktopGroup, QStringLiteral("Name"), name);
        entry.SetValue(kDesktopGroup, QStringLiteral("Exec"), QuoteExec(value));
        entry.SetValue(kDesktopGroup, QStringLiteral("X-GNOME-Autostart-enabled"), QStringLiteral("true"));
        return entry.Save(AutostartFile(name));
    }
    const QString path = FileFor(scope);
    // A file that cannot be read is not replaced by one holding this value alone.
    std::optional<IniFile> ini = IniFile::LoadOrEmpty(path);
    if (!ini)
        return false;
    ini->SetValue(key, name, value);
    return ini->Save(path);
}

bool IniRegistry::DeleteValue(RegistryScope scope, const QString& key, const QString& name) {
    if (IsRunKey(scope, key))
        return QFile::remove(AutostartFile(name));
    const QString path = FileFor(scope);
    // Load rather than LoadOrEmpty: a missing file has nothing to delete, and none is created.
    // When the value is absent the result is false and the file is not rewritten.
    auto ini = IniFile::Load(path);
    if (!ini || !ini->Remove(key, name))
        return false;
    return ini->Save(path);
}

} // namespace zarpine
