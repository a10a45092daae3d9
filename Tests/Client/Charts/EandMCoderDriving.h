// The E&M coder driven as a person does: for its own tests and for the windows that open it.
#pragma once

#include "uEandMCoder.h"
#include "uEandMExamFrames.h"
#include "uEandMItems.h"

#include "UI/Inspector.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

// Drives the coder with simulated mouse and key events, so a test passes through the same focus
// changes, page switches and signals as a user. Small helpers click a button, switch a page or
// type a number; the exam helper and the visit recipe are built on them. The recipe fills the
// history boxes, then the exam page, then the decision page, and shows a page before it touches
// that page's controls.
inline void EandMClick(QAbstractButton *Button) {
    ASSERT_TRUE(Button->isVisible()) << Button->text().toStdString();
    // A check box reacts only over its indicator and label, so the click lands near the left edge:
    // the centre of a widely stretched box may be empty.
    QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(8, Button->height() / 2));
}

inline void EandMShowPage(TfrmEandMCoder &Coder, QWidget *Page) {
    QTabBar *Bar = Coder.pgcMain->tabBar();
    const int Index = Coder.pgcMain->indexOf(Page);
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(Index).center());
}

inline void EandMTypeInto(QSpinBox *Spin, const QString &Text) {
    Spin->setFocus();
    // Selecting first makes the typed digits replace the old value; the Tab afterwards leaves the
    // box and so finishes the edit.
    Spin->selectAll();
    QTest::keyClicks(Spin, Text);
    QTest::keyClick(Spin, Qt::Key_Tab);
}

// The exam frame's first Count elements of that group, clicked, its groups opened first.
inline void EandMCheckExam(TfrmEandMCoder &Coder, const QString &Group, int Count) {
    EandMShowPage(Coder, Coder.tabHistoryExam);
    auto *Frame = dynamic_cast<TfraEandMExamBase *>(Coder.Exam()->ExposeObject());
    TInspector *Ins = Frame->insExam;
    auto ClickCell = [Ins](TInspectorRow *Row, int Column) {
        Ins->SetFocusedRow(Row);
        QTest::mouseClick(Ins->viewport(), Qt::LeftButton, {}, Ins->RowRect(Row, Column).center());
    };
    TEandMItemList *List = Frame->GetItemList();
    for (int I = 0; I < List->Count() && Count > 0; ++I)
        if (List->Items(I)->Group == Group) {
            TInspectorRow *Row = static_cast<TEandMItemWithNode *>(List->Items(I))->Node;
            QList<TInspectorRow *> Groups;
            // Ancestors are collected outermost first, because an inner row has no place on screen
            // until its parent is open.
            for (TInspectorRow *Up = Row->ParentRow(); Up; Up = Up->ParentRow())
                Groups.prepend(Up);
            for (TInspectorRow *Up : Groups)
                if (!Up->Expanded())
                    ClickCell(Up, 0);
            ClickCell(Row, 1);
            --Count;
        }
}

// What makes "99213" for an established outpatient.
inline void EandMCoderDocumentLowVisit(TfrmEandMCoder &Coder) {
    EandMClick(Coder.chkLocation);
    EandMClick(Coder.chkConstitutional);
    EandMCheckExam(Coder, QStringLiteral("ENT"), 6);
    EandMShowPage(Coder, Coder.tabMDM);
    EandMTypeInto(Coder.spnEstProbStable, QStringLiteral("2"));
    EandMClick(Coder.chkReviewRecords);
    EandMClick(Coder.rdoLow);
}
