#pragma once

#include "notes/CNoteMenu.h"
#include "platform/MessageTarget.h"

class QWidget;

namespace zarpine {

// What the title bar needs from the note window that hosts it: the window
// its dialogs belong to, the note's commands (its buttons and menu entries
// are commands of the note) and the state its menu shows.
class ITitleOwner {
public:
    ITitleOwner() = default;
    ITitleOwner(const ITitleOwner&) = delete;
    ITitleOwner& operator=(const ITitleOwner&) = delete;
    virtual ~ITitleOwner() = default;

    virtual QWidget* NoteWindow() = 0;
    // Receives the note commands the title bar sends.
    virtual MessageTarget* NoteCommands() = 0;
    // Around every dialog the title bar opens (note commands 750 and 751).
    virtual void BeginModal() = 0;
    virtual void EndModal() = 0;
    virtual CNoteMenu::State MenuState() const = 0;
    // The k-th attachment or link entry of the title menu.
    virtual void OpenAttachment(unsigned id) = 0;
    // A click on the title bar ends an alarm's flashing.
    virtual void StopAlarmFlash() {}
};

} // namespace zarpine
