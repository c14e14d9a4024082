#pragma once

#include <QString>

namespace zarpine {

// A dialog's control known by its number: tests and the end-to-end scripts
// find it by that name.
template <class Control> Control* Numbered(Control* control, int id) {
    control->setObjectName(QString::number(id));
    return control;
}

} // namespace zarpine
