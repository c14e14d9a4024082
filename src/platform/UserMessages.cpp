/*
 * Keeps one atomic pointer to the presenter in use and falls back to a console presenter built
 * when first needed.
 */
#include "platform/UserMessages.h"

#include "platform/ConsolePresenter.h"

#include <atomic>

namespace zarpine {

namespace {

ConsolePresenter& Console() {
    static ConsolePresenter console;
    return console;
}

std::atomic<IMessagePresenter*> installed{nullptr};

} // namespace

IMessagePresenter& UserMessages::Presenter() {
    IMessagePresenter* p = installed.load();
    return p ? *p : Console();
}

// The old presenter is returned, not deleted, so the caller can reinstall it.
IMessagePresenter* UserMessages::SetPresenter(IMessagePresenter* presenter) {
    return installed.exchange(presenter);
}

} // namespace zarpine
