#pragma once

// Driving a note view's panels as a person does, the regeneration timer fired by the test, and
// the suite of the note windows' tests.

#include "ChartsSuite.h"
#include "NoteTestObjMan.h"

#include "uChartSectionActions.h"
#include "uEncounterNotePanels.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateItemTextEditor.h"

#include "uZOLTMessageBox.h"
#include "uZOLTServiceList.h"

#include "KelButton.h"

#include "RTL/SysUtils.h"
#include "UI/Guard.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Fired by the test, never by the clock.
class TManualNoteTimer final : public TEncounterNoteTimer {
public:
    void Start() override { FActive = true; }
    void Stop() override { FActive = false; }
    bool Active() const override { return FActive; }
    void Fire() {
        if (FActive && OnTimer)
            OnTimer();
    }

private:
    bool FActive = false;
};

// Clicks a button of the PanelIndex-th panel of the view with a real mouse event.
inline void ClickPanel(QTextEdit *View, int PanelIndex, int ButtonTag) {
    View->show();
    View->resize(600, 2000);
    QApplication::processEvents();
    // The panels know their places once drawn.
    View->viewport()->grab();
    const QList<TNotePanelPlace> Panels = NotePanels(*View->document());
    ASSERT_LT(PanelIndex, Panels.size());
    const TNotePanelPlace &Panel = Panels[PanelIndex];
    int Left = -1;
    for (const TNotePanelButton &Button : Panel.Buttons)
        if (Button.Tag == ButtonTag)
            Left = Button.Left;
    ASSERT_GE(Left, 0);
    const QPointF At = Panel.Rect.topLeft() + QPointF(Left + 6, 6);
    const QPoint OnViewport =
        (At - QPointF(View->horizontalScrollBar()->value(), View->verticalScrollBar()->value()))
            .toPoint();
    QTest::mouseClick(View->viewport(), Qt::LeftButton, Qt::NoModifier, OnViewport);
}

// Runs Run, answering each message box it shows: Yes or No, Ok where there is no Yes. The
// boxes' messages, in order.
inline QStringList Answer(bool Yes, const std::function<void()> &Run) {
    QStringList Boxes;
    QTimer Answerer;
    QObject::connect(&Answerer, &QTimer::timeout, [&] {
        if (auto *Box = qobject_cast<TfrmMessageBox *>(QApplication::activeModalWidget())) {
            Boxes << Box->lblMessage1->text();
            QTest::mouseClick(Box->bbnYes->isVisible() ? (Yes ? Box->bbnYes : Box->bbnNo)
                                                       : Box->bbnOk,
                              Qt::LeftButton);
        }
    });
    Answerer.start(20);
    Run();
    return Boxes;
}

// Runs Run; the messages of the errors that reached the event loop's handler meanwhile.
inline QStringList Raised(const std::function<void()> &Run) {
    QStringList Errors;
    TExceptionHandler Previous =
        SetApplicationExceptionHandler([&](const Exception &E) { Errors << E.Message(); });
    Run();
    SetApplicationExceptionHandler(std::move(Previous));
    return Errors;
}

// The demo practice, the administrator's session with the patients' and encounters' rights as
// user 501, this program's plug-ins and an object manager of the test's; openers and free-text
// editors go again after each test.
class TNoteWindowSuite : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        for (const char *Key : {"Patients", "Encounters"})
            Login().Values[QLatin1String(Key)] = 0xF;
        Login().UserID = 501;
        LoadProgramPlugIns();
        ObjMan = NewInterfaced<TNoteTestObjMan>();
        KeepObjMan = TInterfacePtr<IZOLTObjMan>(ObjMan);
    }
    void TearDown() override {
        SetUserTemplateOpener(nullptr);
        SetTemplateBrokerSearchOpener(nullptr);
        while (auto *Editor = Last<TfrmTemplateItemTextEditor>()) {
            Editor->close();
            FreeReleased();
        }
        TLocalServerSuite::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    TNoteTestObjMan *ObjMan = nullptr;
    TInterfacePtr<IZOLTObjMan> KeepObjMan;
    TManualNoteTimer *FTimer = nullptr;
};
