#pragma once

#include "RO/Channel.h"
#include "RO/Message.h"
#include "RTL/Interfaces.h"

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class QTemporaryDir;

// Runs a local server program (KVLocalServer unless another is named) for a test: on a free
// loopback port, with a new database in a temporary folder, stopped and removed at the end.
//     LocalServerFixture server;
//     auto svc = CoFooSvc::Create(server.CreateMessage(), server.CreateChannel());
class LocalServerFixture {
public:
    // Raises std::runtime_error, with what the server wrote, when it does not come up.
    explicit LocalServerFixture(const QString &program = DefaultProgram(),
                                const QStringList &extraArguments = {});
    LocalServerFixture(const LocalServerFixture &) = delete;
    LocalServerFixture &operator=(const LocalServerFixture &) = delete;
    ~LocalServerFixture();

    static QString DefaultProgram();

    quint16 Port() const { return FPort; }
    // The UDP port it answers discovery on (a free one unless the test names its own); 0 for
    // none.
    quint16 DiscoveryPort() const { return FDiscoveryPort; }
    QString Folder() const;
    QString DatabaseFile() const;
    bool IsRunning() const;
    // Everything the server wrote on standard error so far (one line per call).
    QString ErrorOutput();

    // A TCP channel to the server, and a binary message.
    TInterfacePtr<IROTransportChannel> CreateChannel(int timeOut = 30000) const;
    TInterfacePtr<IROMessage> CreateMessage() const;

    void Stop();

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<QProcess> FProcess;
    QString FErrorOutput;
    quint16 FPort = 0;
    quint16 FDiscoveryPort = 0;
};
