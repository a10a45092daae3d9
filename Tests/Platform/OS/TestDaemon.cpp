// A stand-in daemon for the service tests: serves the local socket named by its first argument
// until it is told to end. With a second argument "exit" it ends at once without serving.
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.value(2) == QLatin1String("exit"))
        return 2;
    QLocalServer::removeServer(args.at(1));
    QLocalServer server;
    if (!server.listen(args.at(1)))
        return 3;
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        while (QLocalSocket *client = server.nextPendingConnection())
            client->deleteLater();
    });
    return app.exec();
}
