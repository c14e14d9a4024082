/*
 * Prints each message to standard error as "title: text" and answers questions with false at once,
 * without waiting for input. Owner, frame and icon mean nothing on a terminal and are dropped.
 */
#include "platform/ConsolePresenter.h"

#include <cstdio>

namespace zarpine {

namespace {

void Print(const QString& title, const QString& text) {
    // The converted strings live until the fprintf call has returned.
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
}

} // namespace

void ConsolePresenter::ShowMessage(QObject*, const QString& title, const QString&, const QString& text, int) {
    Print(title, text);
}

bool ConsolePresenter::AskYesNo(QObject*, const QString& title, const QString&, const QString& text, int) {
    Print(title, text);
    return false;
}

void ConsolePresenter::SystemMessage(const QString& caption, const QString& text, SystemIcon) {
    Print(caption, text);
}

bool ConsolePresenter::SystemYesNo(const QString& caption, const QString& text, SystemIcon) {
    Print(caption, text);
    return false;
}

} // namespace zarpine
