#pragma once

// Driving a note view's panels as a person does, and the regeneration timer fired by the test.

#include "uChartSectionActions.h"
#include "uEncounterNotePanels.h"

#include "uZOLTMessageBox.h"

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
