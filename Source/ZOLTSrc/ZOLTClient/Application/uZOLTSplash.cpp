/*
 * Builds a frameless splash window in code and moves a highlight through four fixed steps.
 * FSelectedItem counts from 0 and is the only progress state; once it equals the number of steps,
 * nothing is highlighted. IncSplashList advances it, and ShowSelected carries it over to the step
 * list.
 */
#include "uZOLTSplash.h"

#include "KelLabelList.h"

#include "RTL/Strings.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

TfrmZOLTSplash::TfrmZOLTSplash(QWidget *Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmZOLTSplash"));
    auto *Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    pnlMain = new QFrame(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setFrameShape(QFrame::Panel);
    pnlMain->setFrameShadow(QFrame::Raised);
    Outer->addWidget(pnlMain);

    auto *Layout = new QVBoxLayout(pnlMain);
    lblNotice = new QLabel(pnlMain);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);
    imgLogo = new QLabel(pnlMain);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    lblAppName = new QLabel(pnlMain);
    lblAppName->setObjectName(QStringLiteral("lblAppName"));
    QFont NameFont = lblAppName->font();
    NameFont.setBold(true);
    NameFont.setPointSize(NameFont.pointSize() + 6);
    lblAppName->setFont(NameFont);

    lstSteps = new TKelLabelList();
    lstSteps->SetParent(pnlMain);
    lstSteps->SetName(QStringLiteral("lstSteps"));
    lstSteps->SetSelectedStyles(SelectedStyle(TSelectedStyle::ssMakeBold) |
                                SelectedStyle(TSelectedStyle::ssChangeColor));
    lstSteps->SetAutoSizeHeight(true);
    lstSteps->SetAutoSizeWidth(true);
    lstSteps->SetItemSpacing(21);
    TStringList Steps;
    Steps.Add(QStringLiteral("Initializing Plug-Ins"));
    Steps.Add(QStringLiteral("Initializing Database"));
    Steps.Add(QStringLiteral("Preparing Workspace"));
    Steps.Add(QStringLiteral("Logging In"));
    lstSteps->SetItems(Steps);

    Layout->addWidget(lblNotice);
    Layout->addWidget(imgLogo);
    Layout->addWidget(lblAppName);
    Layout->addWidget(lstSteps);
    // Has to follow SetItems: with the list still empty the count would be 0 and no step would be
    // highlighted.
    ShowSelected();
}

// The panel and the labels belong to their Qt parents, so none of them is deleted by hand.
TfrmZOLTSplash::~TfrmZOLTSplash() = default;

void TfrmZOLTSplash::IncSplashList() {
    // Past the last step nothing is highlighted, however often it is advanced.
    FSelectedItem = std::min(FSelectedItem + 1, lstSteps->Items().Count());
    ShowSelected();
    // Paints without waiting for the event loop, which start-up work may not return to until much
    // later.
    repaint();
}

// After the fourth advance the index is 4, equal to the count, so the check avoids reading past
// the end.
QString TfrmZOLTSplash::SelectedCaption() const {
    const TStrings &Items = lstSteps->Items();
    return FSelectedItem < Items.Count() ? Items.Strings(FSelectedItem) : QString();
}

void TfrmZOLTSplash::ShowSelected() {
    // The step list counts its steps from 1 and takes 0 for none.
    const int Count = lstSteps->Items().Count();
    // With four steps, index 0 selects 1, index 3 selects 4, and index 4 selects 0.
    lstSteps->SetSelectedItem(FSelectedItem < Count ? FSelectedItem + 1 : 0);
}
