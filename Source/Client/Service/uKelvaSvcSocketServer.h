#pragma once

#include <QString>

#include <functional>
#include <memory>

class TRODispatcher;

// Serves a dispatcher on the client service's local socket, on the event loop of the thread
// that makes it: length-framed messages, one call at a time per connection, as the clients'
// local socket channel speaks. Only processes of the user who runs the service are served
// (the peer's credentials are asked of the socket); the socket file is mode 0600.
class TKelvaSvcSocketServer {
public:
    explicit TKelvaSvcSocketServer(TRODispatcher &Dispatcher);
    TKelvaSvcSocketServer(const TKelvaSvcSocketServer &) = delete;
    TKelvaSvcSocketServer &operator=(const TKelvaSvcSocketServer &) = delete;
    ~TKelvaSvcSocketServer();

    // A socket file that nobody answers on is what a crashed service left and is replaced;
    // one that answers raises EROException, as does a path that cannot be listened on.
    void Listen(const QString &SocketPath);
    // Closes every connection and removes the socket file.
    void Close();
    bool Listening() const;
    QString SocketPath() const;
    int ConnectionCount() const;

    // One line per refused connection or broken frame.
    std::function<void(const QString &Line)> OnLog;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
