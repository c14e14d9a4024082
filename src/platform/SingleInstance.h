#pragma once

#include "platform/MessageTarget.h"

#include <QLockFile>
#include <QObject>

#include <memory>

class QLocalServer;

namespace zarpine {

// One running copy per user: a lock file plus a local socket in the user's
// runtime folder. The first copy holds the lock and listens; a later copy
// delivers one message to it over the socket and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Refused: the runtime folder cannot be trusted (ErrorText says why).
    enum class Result { First, Delivered, Unreachable, Refused };

    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the first copy, or hands (msg, wParam, lParam) to the running one.
    Result Acquire(unsigned msg, WParam wParam, LParam lParam);

    QString SocketPath() const;
    // Why Acquire refused.
    QString ErrorText() const { return errorText; }

Q_SIGNALS:
    // A later copy's message, delivered on the GUI thread.
    void MessageReceived(unsigned msg, zarpine::WParam wParam, zarpine::LParam lParam);

private:
    void OnNewConnection();

    QString name;
    QString runtimeFolder;
    QString errorText;
    std::unique_ptr<QLockFile> lock;
    QLocalServer* server = nullptr;
};

} // namespace zarpine
