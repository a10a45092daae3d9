// What the E&M frame and coder tests share: the globals frames need, a callback that notes what
// it is told, and answers to the next message box.
#pragma once

#include "ZOLTClientTestGlobals.h"

#include "uEandMExamFrames.h"
#include "uZOLTMessageBox.h"
#include "uZOLTTimerPool.h"

#include "UiTestSupport.h"

#include "KelButton.h"

#include <QGroupBox>
#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

// Notes every call: headers as "H " + text, other paragraphs as "  " + text.
class TRecordingExamCallback : public TZOLTInterfacedObjectNoRef, public IEMExamCallback {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IEMExamCallback)

public:
    void Recalc() override { ++Recalcs; }
    void GenDocAddText(const QString &SomeText, bool IsHeader) override {
        Lines << (IsHeader ? QStringLiteral("H ") : QStringLiteral("  ")) + SomeText;
    }
    TZOLTFormHandler *GetFormHandler() override { return nullptr; }

    int Recalcs = 0;
    QStringList Lines;
};

class EandMCoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TZ", "America/New_York");
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Globals.reset(CreateZOLTGlobals<TNotingGlobals>(nullptr, nullptr));
        Globals->TimerPool = std::make_unique<TZOLTTimerPool>();
        SetZOLTGlobals(Globals.get());
    }
    void TearDown() override { SetZOLTGlobals(nullptr); }

    // The next message box is answered Yes (or OK) or No; its title is noted.
    static void AnswerNextBox(QStringList &Titles, bool Yes) {
        WhenShown<TfrmMessageBox>([&Titles, Yes](TfrmMessageBox &Box) {
            Titles << Box.boxMessage1->title();
            TKelButton *Button =
                Yes ? (Box.bbnYes->isVisible() ? Box.bbnYes : Box.bbnOk) : Box.bbnNo;
            Button->Click();
        });
    }

    std::unique_ptr<TNotingGlobals> Globals;
};
