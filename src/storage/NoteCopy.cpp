/*
 * Copies attributes and attachments from one note to another existing note, reading and writing
 * through the database object. The kind of copy selects a fixed list of attribute names, and
 * attachments are a separate call. The from argument applies to reads of the source note only;
 * writes to the target pass no such choice.
 */
#include "storage/NoteCopy.h"

#include "storage/RecordNames.h"

namespace zarpine {

namespace {

using namespace attr::note;

// Title, look, alarm schedule and expiry: what every copy takes.
std::vector<std::string_view> Common() {
    // The lists hold views, not copies, and two of them become statics, so each name must be a
    // constant that lives as long as the program.
    return {kTitle,
            kTime,
            kTitleFontType,
            kTitleFontColor,
            kTitleBackColor,
            kBodyFontType,
            kBodyFontColor,
            kBodyBackColor,
            kAlpha,
            kPriority,
            kIsBody,
            kIsEdit,
            kIsTrans,
            kIsAttachPanel,
            kIsReminder,
            kRemindTime,
            kRemindTime1,
            kRemindTime2,
            kRemindRepeat,
            kRemindRepeatTimes,
            kRemindRepeatInterval,
            kRemindRepeatInterval2,
            kRemindFlashTimes,
            kRemindFlashInterval,
            kSchedule,
            kRepeatEach,
            kExpireTime};
}

std::vector<std::string_view> With(std::vector<std::string_view> list,
                                   std::initializer_list<std::string_view> more) {
    list.insert(list.end(), more);
    return list;
}

} // namespace

const std::vector<std::string_view>& NoteCopy::Attributes(Kind kind) {
    // A received note's place, border and alarm actions are mapped by the
    // receiver; its sound and program paths name files of the sender's computer.
    static const std::vector<std::string_view> duplicate =
        With(Common(),
             {kXPos, kYPos, kWidth, kHeight, kBorder, kRemindAction, kRemindWav, kRemindExe, kImagePath});
    // kIsPassNote is in this list only; a duplicate takes neither the flag nor the login fields.
    static const std::vector<std::string_view> received = With(Common(), {kIsPassNote});
    return kind == Kind::Duplicate ? duplicate : received;
}

void NoteCopy::CopyAttributes(CNotesDatabase& db, int source, DbSource from, int target, Kind kind) {
    for (const std::string_view name : Attributes(kind))
        db.SetNoteAttribute(target, name, db.GetNoteAttribute(source, name, from));
    // The flag is read from the source note. When it is 0, the target keeps whatever it has in
    // these three fields.
    if (kind == Kind::Received && db.GetNoteAttributeInt(source, kIsPassNote, from) != 0)
        for (const std::string_view name : {kLogin, kPassword, kIsPassLocked})
            db.SetNoteAttribute(target, name, db.GetNoteAttribute(source, name, from));
}

void NoteCopy::CopyAttachments(CNotesDatabase& db, int source, DbSource from, int target) {
    // The source's fid serves only to look up type and file name; it is not handed on to the
    // target.
    for (const int fid : db.GetNoteAttachedFiles(source, CNotesDatabase::kAllAttachments, from))
        db.AttachFileToNote(target, db.GetNoteAttachedFiletype(source, fid, from),
                            db.GetNoteAttachedFilename(source, fid, from));
}

} // namespace zarpine
