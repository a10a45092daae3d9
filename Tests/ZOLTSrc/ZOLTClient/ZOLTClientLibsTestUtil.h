/*
 * Polls every 10 ms for an open modal message box, notes its text and confirms it, so a test is
 * not stuck waiting for a user; it works only while an event loop runs.
 */
#pragma once

#include "uZOLTMessageBox.h"

#include "KelButton.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Answers the message boxes shown while it lives, keeping their texts.
class TMessageBoxAnswerer {
public:
    TMessageBoxAnswerer() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                Texts << box->text();
                box->accept();
            } else if (auto *framework = qobject_cast<TfrmMessageBox *>(modal);
                       framework && framework->ModalResult() == mrNone) {
                // Reached only while the box has no result, so one already answered is not noted
                // twice.
                Texts << framework->lblMessage1->text();
                framework->bbnOk->click();
            }
        });
        FTimer.start(10);
    }
    QStringList Texts;

private:
    QTimer FTimer;
};
