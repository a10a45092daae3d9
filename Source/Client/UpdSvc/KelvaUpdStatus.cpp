#include "uMain.h"

#include "UI/Guard.h"

#include <QApplication>

int main(int argc, char **argv) {
    TGuardedApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvaro Update"));
    // Everything on the command line is the client's.
    TfrmMain window(QApplication::arguments().mid(1));
    window.show();
    return QApplication::exec();
}
