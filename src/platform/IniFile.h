#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace zarpine {

// A small INI document: "[section]" headers and "name=value" lines. Section
// and value names compare without regard to case, as registry names do.
// Anything that is not one of those forms (garbage, a NUL byte, an overlong
// line) is skipped, so a damaged file yields what can still be read.
class IniFile {
public:
    static constexpr qsizetype kMaxFileSize = 256 * 1024;
    static constexpr qsizetype kMaxLineLength = 4096;

    static IniFile Parse(const QByteArray& text);
    // Reads a file; a missing or unreadable file, one that is not a regular
    // file (a pipe, a device, a folder) or one above kMaxFileSize gives std::nullopt.
    static std::optional<IniFile> Load(const QString& path);
    // The same, but a missing file gives an empty document: the one to add values to.
    static std::optional<IniFile> LoadOrEmpty(const QString& path);

    std::optional<QString> Value(const QString& section, const QString& name) const;
    void SetValue(const QString& section, const QString& name, const QString& value);
    bool Remove(const QString& section, const QString& name);
    QByteArray Serialize() const;
    // Writes through a save file that is renamed over the old one.
    bool Save(const QString& path) const;

private:
    struct Entry {
        QString name;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    Section* FindSection(const QString& name);
    const Section* FindSection(const QString& name) const;

    std::vector<Section> sections;
};

} // namespace zarpine
