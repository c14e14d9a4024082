#pragma once

#include "storage/CNotesDatabase.h"

#include <string_view>
#include <vector>

namespace zarpine {

// What a copy of a note takes from its source. Duplicating a note and taking
// in a note from another computer copy different sets, kept here side by side
// so that a new attribute is given to both or to one on purpose.
class NoteCopy {
public:
    enum class Kind {
        Duplicate, // the same note again: place, sounds and programs included
        Received,  // from another computer: placed and filtered by the receiver
    };

    // The attributes copied as they stand.
    static const std::vector<std::string_view>& Attributes(Kind kind);
    // Copies them from source (in the database `from`) to target; a received
    // password note also brings its login texts.
    static void CopyAttributes(CNotesDatabase& db, int source, DbSource from, int target, Kind kind);
    static void CopyAttachments(CNotesDatabase& db, int source, DbSource from, int target);
};

} // namespace zarpine
