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
// KVLocalServer's new databases are copies of one it made first in this process.
// What the server writes goes to files in that folder, so a test that never reads it (or runs
// no event loop) can never stall the server on a full pipe.
//     LocalServerFixture server;
//     auto svc = CoFooSvc::Create(server.CreateMessage(), server.CreateChannel());
class LocalServerFixture {
public:
    // The passwords a new database's users get must be changed at their first login, and until
    // then the server serves those sessions nothing else. Tests of anything but that start with
    // them marked as changed; for a test of that, the server makes the database itself.
    enum class TFirstPasswords { Changed, MustChange };

    // Raises std::runtime_error, with what the server wrote, when it does not come up.
    explicit LocalServerFixture(const QString &program = DefaultProgram(),
                                const QStringList &extraArguments = {},
                                TFirstPasswords firstPasswords = TFirstPasswords::Changed);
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

    // What TFirstPasswords::Changed does, for a test that runs the server program itself.
    static void MarkFirstPasswordsChanged(const QString &databaseFile);

private:
    // The files of a new database of KVLocalServer's, made once in this process.
    static QString NewDatabaseFolder();
    QString OutputFile() const;
    QString ErrorFile() const;

    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<QProcess> FProcess;
    QString FErrorOutput;
    qint64 FErrorRead = 0;
    quint16 FPort = 0;
    quint16 FDiscoveryPort = 0;
};
