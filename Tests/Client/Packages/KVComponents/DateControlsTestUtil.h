#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <cstdlib>
#include <ctime>

// Answers every message box that opens while it lives with OK, keeping what each said.
class TMessageBoxAnswerer {
public:
    TMessageBoxAnswerer() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            ++Count;
            Caption = box->windowTitle();
            Text = box->text();
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
        });
        FTimer.start(5);
    }
    int Count = 0;
    QString Caption;
    QString Text;

private:
    QTimer FTimer;
};

// Dates and times here do not depend on the machine.
inline void UseUsEasternTime() {
    qputenv("TZ", "America/New_York");
    tzset();
}
