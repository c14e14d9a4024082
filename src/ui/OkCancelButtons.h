#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;

namespace zarpine {

// The buttons under a small dialog: the accepting one (captioned "OK" unless
// the dialog names it otherwise) and "Cancel", which rejects.
class OkCancelButtons {
public:
    static QDialogButtonBox* Make(QDialog& dialog, const QString& ok = QStringLiteral("OK"));
};

} // namespace zarpine
