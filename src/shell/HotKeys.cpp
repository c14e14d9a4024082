/*
 * Ties the tray's actions to global key combinations through the platform's hot key service. One
 * table links each id to the database property holding its combination and to the text given to
 * the desktop. Registration reads the stored values through that table, and a press comes back as
 * an id that is passed to the action handler. The service is held by a guarded pointer, so the
 * methods that use it first check that it still exists.
 */
#include "shell/HotKeys.h"

#include "notes/TrayMessages.h"
#include "platform/HotKeyValue.h"
#include "platform/IHotKeys.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"

#include <cstdio>
#include <utility>

namespace zarpine {

namespace {

struct Entry {
    int id;
    std::string_view property;
    const char* action; // as the desktop may show it
};
// The row order is the order in which combinations are registered. Ids() lists the rows by index,
// so a new row also needs an entry there and a larger array size.
constexpr Entry kProperties[] = {
    {tray::kHotKeyNewNote, attr::prop::kHkNewNote, "New Note"},
    {tray::kHotKeyNewNoteGr, attr::prop::kHkNewNoteGr, "New Note in selected Group"},
    {tray::kHotKeyShowAttach, attr::prop::kHkShowAttach, "Show the attach panel of the note in front"},
    {tray::kHotKeyShowAll, attr::prop::kHkShowAll, "Show All Notes"},
    {tray::kHotKeyHideAll, attr::prop::kHkHideAll, "Hide All Notes"},
    {tray::kHotKeyHelp, attr::prop::kHkHelp, "Help"},
    {tray::kHotKeyExit, attr::prop::kHkExit, "Exit"},
};

void Say(const QString& line) {
    std::fprintf(stderr, "zarpine: %s\n", line.toLocal8Bit().constData());
}

} // namespace

HotKeys::HotKeys(CNotesDatabase& database, IHotKeys& hotKeys, Action action, QObject* parent)
    : QObject(parent), db(database), platform(&hotKeys) {
    // With this as the context object, Qt drops the connection when the HotKeys object is
    // destroyed, so the handler is not called after that.
    connect(platform, &IHotKeys::Activated, this, [action = std::move(action)](int id) { action(id); });
    for (const Entry& entry : kProperties)
        platform->Describe(entry.id, QString::fromLatin1(entry.action));
}

HotKeys::~HotKeys() {
    UnregisterAllHotKeys();
}

const std::array<int, 7>& HotKeys::Ids() {
    static constexpr std::array<int, 7> kIds = {kProperties[0].id, kProperties[1].id, kProperties[2].id,
                                                kProperties[3].id, kProperties[4].id, kProperties[5].id,
                                                kProperties[6].id};
    return kIds;
}

std::string_view HotKeys::PropertyOf(int id) {
    for (const Entry& entry : kProperties) {
        if (entry.id == id)
            return entry.property;
    }
    return {};
}

void HotKeys::RegisterAllHotKeys() {
    if (!platform)
        return;
    if (!platform->Available()) {
        // The flag keeps repeated calls from printing the same line again. Nothing is registered
        // in this case, and the stored combinations stay as they are.
        if (!toldUnavailable)
            Say(QStringLiteral("global hot keys are not available on this desktop; "
                               "use the tray menu instead"));
        toldUnavailable = true;
        return;
    }
    for (int id : Ids())
        Register(id, db.GetPropertyInt(PropertyOf(id)));
}

void HotKeys::UnregisterAllHotKeys() {
    if (!platform)
        return;
    for (int id : Ids())
        platform->Unregister(id);
}

int HotKeys::ChangeHotKey(int id, int keyCode, int modifiers) {
    const int value = HotKeyValue::Encode(keyCode, modifiers);
    if (!platform)
        return value;
    // The old combination is released first, even when no new one follows. Key code 65 with
    // modifiers 2 gives 65 x 65536 + 2 = 4259842; that value is returned whether or not the
    // registration succeeds, and storing it is left to the caller.
    platform->Unregister(id);
    if (keyCode != 0 && platform->Available())
        Register(id, value);
    return value;
}

void HotKeys::Register(int id, int value) {
    if (!HotKeyValue::IsSet(value))
        return;
    const IHotKeys::Result result =
        platform->Register(id, HotKeyValue::KeyCode(value), HotKeyValue::Modifiers(value));
    // The length is passed along because a string_view does not promise a terminating zero.
    const QString name =
        QString::fromUtf8(PropertyOf(id).data(), static_cast<qsizetype>(PropertyOf(id).size()));
    const QString keys = HotKeyValue::HotKeyText(value);
    if (result == IHotKeys::Result::Taken)
        Say(QStringLiteral("the hot key %1 (%2) is taken, by another program or by another of its own "
                           "actions; it does not work")
                .arg(keys, name));
    else if (result == IHotKeys::Result::UnknownKey)
        Say(QStringLiteral("the hot key %1 (%2, value %3) names no key of this keyboard; it does not work")
                .arg(keys, name)
                .arg(value));
}

} // namespace zarpine
