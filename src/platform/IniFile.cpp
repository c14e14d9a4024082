/*
 * Reads, edits and writes INI text held as an ordered list of sections, each with an ordered list
 * of entries. Load and LoadOrEmpty fetch the bytes through FileReader and hand them to Parse; Save
 * writes what Serialize gives. Lookups scan linearly through SameName, so Parse and SetValue keep
 * one section and one entry per name. Comments and skipped lines are not stored, so saving a
 * loaded document drops them.
 */
#include "platform/IniFile.h"

#include "platform/FileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace zarpine {

namespace {

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Values keep their text; line breaks cannot be stored and are written as spaces.
QString OneLine(const QString& value) {
    QString line = value;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

IniFile IniFile::Parse(const QByteArray& text) {
    IniFile ini;
    // The section that value lines go to, or null while there is none. It points into the sections
    // vector, which may move when it grows, so each header sets it afresh.
    Section* current = nullptr;
    for (const QByteArray& raw : text.split('\n')) {
        // The limit counts raw bytes, before decoding and trimming. The trim below also removes
        // the '\r' of CRLF files.
        if (raw.size() > kMaxLineLength || raw.contains('\0'))
            continue;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // A header needs at least one character between its brackets, so "[]" is refused here;
            // "[ ]" passes and is caught by the empty-name test after trimming.
            if (!line.endsWith(QLatin1Char(']')) || line.size() < 3) {
                current = nullptr; // a broken header: its values belong nowhere
                continue;
            }
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (name.isEmpty()) {
                current = nullptr;
                continue;
            }
            // A repeated header continues the earlier section, so its values are merged there.
            current = ini.FindSection(name);
            if (!current) {
                ini.sections.push_back({name, {}});
                current = &ini.sections.back();
            }
            continue;
        }
        // The first '=' splits the line: "a=b=c" gives name "a" and value "b=c". The index is -1
        // without a '=' and 0 without a name; both lines are skipped, as are values before the
        // first header.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (name.isEmpty())
            continue;
        // Of duplicate names the last value wins, but it keeps the position of the first.
        bool replaced = false;
        for (Entry& e : current->entries) {
            if (SameName(e.name, name)) {
                e.value = value;
                replaced = true;
            }
        }
        if (!replaced)
            current->entries.push_back({name, value});
    }
    return ini;
}

std::optional<IniFile> IniFile::Load(const QString& path) {
    QByteArray text;
    if (FileReader::ReadWholeFile(path, kMaxFileSize, text) != FileReader::Whole::Read)
        return std::nullopt;
    return Parse(text);
}

std::optional<IniFile> IniFile::LoadOrEmpty(const QString& path) {
    // Only ENOENT counts as an empty document. Other failures, such as a denied permission, give
    // std::nullopt, so a caller can tell a file it must not overwrite from one that does not exist
    // yet.
    FileReader file(path);
    if (!file.IsOpen() && file.Error() == ENOENT)
        return IniFile();
    QByteArray text;
    if (file.ReadAll(kMaxFileSize, text) != FileReader::Whole::Read)
        return std::nullopt;
    return Parse(text);
}

IniFile::Section* IniFile::FindSection(const QString& name) {
    for (Section& s : sections) {
        if (SameName(s.name, name))
            return &s;
    }
    return nullptr;
}

const IniFile::Section* IniFile::FindSection(const QString& name) const {
    // The cast only shares the search; the result is const again for the caller.
    return const_cast<IniFile*>(this)->FindSection(name);
}

std::optional<QString> IniFile::Value(const QString& section, const QString& name) const {
    if (const Section* s = FindSection(section)) {
        for (const Entry& e : s->entries) {
            if (SameName(e.name, name))
                return e.value;
        }
    }
    return std::nullopt;
}

void IniFile::SetValue(const QString& section, const QString& name, const QString& value) {
    Section* s = FindSection(section);
    if (!s) {
        sections.push_back({section, {}});
        s = &sections.back();
    }
    for (Entry& e : s->entries) {
        if (SameName(e.name, name)) {
            e.value = OneLine(value);
            return;
        }
    }
    s->entries.push_back({name, OneLine(value)});
}

bool IniFile::Remove(const QString& section, const QString& name) {
    Section* s = FindSection(section);
    if (!s)
        return false;
    // The sizes before and after tell whether an entry was removed. A section left empty stays in
    // the document.
    const auto before = s->entries.size();
    std::erase_if(s->entries, [&](const Entry& e) { return SameName(e.name, name); });
    return s->entries.size() != before;
}

QByteArray IniFile::Serialize() const {
    QByteArray out;
    for (const Section& s : sections) {
        out += '[' + s.name.toUtf8() + "]\n";
        for (const Entry& e : s.entries)
            out += e.name.toUtf8() + '=' + e.value.toUtf8() + '\n';
        out += '\n';
    }
    return out;
}

bool IniFile::Save(const QString& path) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The write's result needs no check: QSaveFile remembers a write error, and commit then
    // returns false and leaves the old file in place.
    file.write(Serialize());
    return file.commit();
}

} // namespace zarpine
