// What the report tests share: a login whose user-action log is noted, message boxes
// answered and noted with their titles, and clicks on side-bar buttons.

#pragma once

#include "ZOLTEditorTestSupport.h"

#include "uZOLTMessageBox.h"

#include "KelButton.h"

#include <QGroupBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Notes each user-action log line as "action|user|patient|text".
class TOptionsTestLogging : public TZOLTLogging {
public:
    using TZOLTLogging::TZOLTLogging;
    void AddLogEntry(int Action, const QString &UserName, int PatientID,
                     const QString &Details) override {
        Entries
            << QStringLiteral("%1|%2|%3|%4").arg(Action).arg(UserName).arg(PatientID).arg(Details);
    }
    QStringList Entries;
};

class TOptionsTestLogin : public TTestPermissionsLogin {
protected:
    std::unique_ptr<TZOLTLogging> OnNeedLoggingObject() override {
        return std::make_unique<TOptionsTestLogging>(this);
    }
};

class TOptionsTestGlobals : public TNotingGlobals {
public:
    using TNotingGlobals::TNotingGlobals;

protected:
    TZOLTLogin *OnNeedLogin() override { return new TOptionsTestLogin; }
};

// Answers each message box with OK and notes "caption|title|text".
class TBoxNotes {
public:
    TBoxNotes() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            for (const QPointer<TForm> &Form : Screen().FormList()) {
                auto *Box = dynamic_cast<TfrmMessageBox *>(Form.data());
                if (!Box || !Box->isVisible() || Box == FLast)
                    continue;
                FLast = Box;
                Shown << Box->Caption() + QLatin1Char('|') + Box->boxMessage1->title() +
                             QLatin1Char('|') + Box->lblMessage1->text();
                Box->SetModalResult(mrOk);
            }
        });
        FTimer.start(10);
    }
    QStringList Shown;

private:
    QTimer FTimer;
    QPointer<TForm> FLast;
};

inline void Click(TKelButton *Button) {
    ASSERT_TRUE(Button->isVisible());
    QTest::mouseClick(Button, Qt::LeftButton);
}
