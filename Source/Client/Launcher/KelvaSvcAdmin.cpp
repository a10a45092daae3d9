/*
 * Runs the service administration window: the application object comes first, then the window,
 * then the event loop. An Exception raised while the window is built is shown in a message box and
 * ends the program with exit code 1.
 */
#include "uMain.h"

#include "uClientConsts.h"

#include "RTL/SysUtils.h"
#include "UI/Guard.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <memory>

int main(int argc, char **argv) {
    TGuardedApplication app(argc, argv);
    QApplication::setApplicationDisplayName(
        QStringLiteral("Kelvaro Client Services Administrator"));
    // A help file that does not exist is passed on as an empty string, which hides the Help
    // button.
    const QString help = ClientProgramFolder() + QLatin1String(ClientConsts.HelpFile);
    std::unique_ptr<TfrmMain> window;
    try {
        window = std::make_unique<TfrmMain>(ClientInstanceID(),
                                            QFileInfo::exists(help) ? help : QString());
    } catch (const Exception &e) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), e.Message());
        return 1;
    }
    window->show();
    return QApplication::exec();
}
