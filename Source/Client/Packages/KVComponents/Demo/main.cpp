/*
 * Starts the demo: it reads the command line, builds the gallery in two columns, shows the window
 * and runs the event loop. With the screenshot option a timer grabs the window, saves it as a PNG
 * and ends the loop with 0, or with 1 when saving fails.
 */
#include "Gallery.h"

#include "UI/Guard.h"

#include <QCommandLineParser>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv) {
    TGuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KVControlsDemo"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Saves the window as a PNG and quits."),
                                        QStringLiteral("file"));
    parser.addOption(screenshot);
    parser.process(app);

    // Built after the application object, which Qt requires for widgets, and therefore destroyed
    // before it.
    TGallery gallery(2);
    AddBasicControls(gallery);
    AddProgressAndPanels(gallery);
    AddDateControls(gallery);
    QWidget *window = gallery.Window();
    window->setWindowTitle(QStringLiteral("Kelva controls"));
    window->show();

    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        int result = 0;
        // The delay lets the running loop show and paint the window first. The lambda captures
        // file and result by reference, which holds because exec() below returns before they leave
        // scope.
        QTimer::singleShot(300, window, [&] {
            if (!window->grab().save(file, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                result = 1;
            }
            QCoreApplication::exit(result);
        });
        return app.exec();
    }
    return app.exec();
}
