/*
 * A 10 ms timer keeps firing inside a modal box's own event loop, so the code waiting on that box
 * is released.
 */
#pragma once

#include "uZOLTMessageBox.h"

#include "KelButton.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>

// Answers the framework's message boxes shown while it lives, keeping their messages.
class TMessageBoxes {
public:
    TMessageBoxes() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto *Box = qobject_cast<TfrmMessageBox *>(QApplication::activeModalWidget());
            // A box already answered can still be the active one; its set result keeps its text
            // from being added twice.
            if (!Box || Box->ModalResult() != mrNone)
                return;
            Texts << Box->lblMessage1->text();
            Box->bbnOk->click();
        });
        FTimer.start(10);
    }
    QStringList Texts;

private:
    QTimer FTimer;
};
