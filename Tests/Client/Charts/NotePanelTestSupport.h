#pragma once

// Driving a note view's panels as a person does, the regeneration timer fired by the test, and
// the suite of the note windows' tests.

#include "ChartsSuite.h"
#include "ManualNoteTimer.h"
#include "NoteTestObjMan.h"

#include "uChartSectionActions.h"
#include "uEncounterNotePanels.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateItemTextEditor.h"
#include "uTemplateBrokerManager.h"
#include "uTemplateManager.h"

#include "uZOLTMessageBox.h"
#include "uZOLTServiceList.h"

#include "KelButton.h"

#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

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
        while (auto *Manager = Last<TfrmTemplateBrokerManager>()) {
            Manager->close();
            FreeReleased();
        }
        while (auto *Editor = Last<TfrmTemplateItemTextEditor>()) {
            Editor->close();
            FreeReleased();
        }
        TLocalServerSuite::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // In the broker manager "Search All Elements" opened: Show All, then a click and a double
    // click on the broker's row, as a person chooses; the manager closes once it has chosen.
    static void ChooseInBrokerManager(const char *TemplateBrokerID) {
        auto *Manager = Last<TfrmTemplateBrokerManager>();
        ASSERT_NE(Manager, nullptr);
        EXPECT_TRUE(Manager->itmSelect->isVisible()) << "select mode";
        QTest::mouseClick(Manager->barSearch->widgetForAction(Manager->itmShowAll), Qt::LeftButton);
        ASSERT_TRUE(Manager->cdsSearch->Locate(QStringLiteral("TEMPLATEBROKERID"),
                                               Variant(QLatin1String(TemplateBrokerID))));
        TdxDBGrid *Grid = Manager->grdSearch;
        const QRect Row = Grid->visualRect(Grid->currentIndex());
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Row.center());
        QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Row.center());
        FreeReleased();
        EXPECT_EQ(Last<TfrmTemplateBrokerManager>(), nullptr) << "closed once it has chosen";
    }

    TNoteTestObjMan *ObjMan = nullptr;
    TInterfacePtr<IZOLTObjMan> KeepObjMan;
    TManualNoteTimer *FTimer = nullptr;
};
