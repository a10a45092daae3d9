/*
 * Shows the results of a load in a tool window that stays on top: four counted groups under a
 * Results root, with messages, warnings and errors as top-level lines beside it. Clear builds the
 * root and the groups that the add methods hang their lines on, and the constructor calls it
 * first. Adding a line changes no count; EndUpdate refreshes the counts and moves the root to the
 * end, so it belongs after each batch.
 */
#include "uLoadResultsToolWindow.h"

#include "uZOLTGlobals.h"

#include "UI/Guard.h"

#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmLoadResultsToolWindow, TfrmZOLTForm)

namespace {

QString LoadResText(const char *Source) {
    return QCoreApplication::translate("uLoadResultsToolWindow", Source);
}

// The window's pictures by index.
const char *const LoadResImages[] = {"ZOLTBalloonInfo", "ZOLTBalloonError", "ZOLTBalloonWarning",
                                     "ZOLTDeleteSmall", "ZOLTAddSmall",     "ZOLTOkSmall",
                                     "ZOLTSearchSmall"};
// The group's own caption, kept apart from the count shown after it.
constexpr int CaptionRole = Qt::UserRole + 1;

} // namespace

TfrmLoadResultsToolWindow::TfrmLoadResultsToolWindow(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetCaption(LoadResText("Compendium Load Results"));
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    resize(420, 360);
    auto *Layout = new QVBoxLayout(this);
    barMain = new QToolBar(this);
    itmExpandAll = barMain->addAction(LoadResText("Expand All"));
    itmCollapseAll = barMain->addAction(LoadResText("Collapse All"));
    Layout->addWidget(barMain);
    tvwResults = new QTreeWidget(this);
    tvwResults->setObjectName(QStringLiteral("tvwResults"));
    tvwResults->setHeaderHidden(true);
    // With this policy a right click lists the tree's own actions, so the toolbar and the menu
    // share the same two.
    tvwResults->setContextMenuPolicy(Qt::ActionsContextMenu);
    tvwResults->addAction(itmExpandAll);
    tvwResults->addAction(itmCollapseAll);
    Layout->addWidget(tvwResults);
    connect(itmExpandAll, &QAction::triggered, tvwResults, &QTreeWidget::expandAll);
    connect(itmCollapseAll, &QAction::triggered, tvwResults, &QTreeWidget::collapseAll);
    Clear();
}

TfrmLoadResultsToolWindow::~TfrmLoadResultsToolWindow() = default;

void TfrmLoadResultsToolWindow::DoClose(TCloseAction &Action) {
    TfrmZOLTForm::DoClose(Action);
    // Set after the base call so that it has the last word: closing only hides the window and its
    // results are kept.
    Action = TCloseAction::caHide;
}

// A null Parent makes a top-level line. Image is an index into LoadResImages and must be 0 to 6.
QTreeWidgetItem *TfrmLoadResultsToolWindow::Line(QTreeWidgetItem *Parent, const QString &Text,
                                                 int Image) {
    auto *Item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(tvwResults);
    Item->setText(0, Text);
    Item->setData(0, CaptionRole, Text);
    Item->setIcon(0, QIcon(QPixmap::fromImage(ZOLTResImage(QLatin1String(LoadResImages[Image])))));
    return Item;
}

void TfrmLoadResultsToolWindow::Clear() {
    // This deletes all items, the root and groups included, so the five pointers must all be set
    // again before anything else uses them.
    tvwResults->clear();
    FResults = Line(nullptr, LoadResText("Results"), 5);
    FAlreadyExisted = Line(FResults, LoadResText("Already Existed"), 5);
    FMatched = Line(FResults, LoadResText("Matched"), 6);
    FAdded = Line(FResults, LoadResText("Added"), 4);
    FNotMatched = Line(FResults, LoadResText("Not Matched"), 3);
}

void TfrmLoadResultsToolWindow::AddAlreadyExists(const QString &Message) {
    Line(FAlreadyExisted, Message, 5);
}

void TfrmLoadResultsToolWindow::AddMatched(const QString &Message) {
    Line(FMatched, Message, 6);
}

void TfrmLoadResultsToolWindow::AddAdded(const QString &Message) {
    Line(FAdded, Message, 4);
}

void TfrmLoadResultsToolWindow::AddNotMatched(const QString &Message) {
    Line(FNotMatched, Message, 3);
}

void TfrmLoadResultsToolWindow::AddMessage(const QString &Message) {
    Line(nullptr, Message, 0);
}

void TfrmLoadResultsToolWindow::AddWarning(const QString &Message) {
    Line(nullptr, Message, 2);
}

void TfrmLoadResultsToolWindow::AddError(const QString &Message, bool AbortAfter) {
    Line(nullptr, Message, 1);
    // Abort leaves by an exception, after the line is in the tree. A caller inside BeginUpdate
    // must still reach EndUpdate on that path, or painting stays off.
    if (AbortAfter)
        Abort();
}

// Calls may nest: of two, the first (0 to 1) turns painting off, and only the second EndUpdate (1
// to 0) turns it on again.
void TfrmLoadResultsToolWindow::BeginUpdate() {
    if (FUpdating++ == 0)
        tvwResults->setUpdatesEnabled(false);
}

void TfrmLoadResultsToolWindow::EndUpdate() {
    const int Index = tvwResults->indexOfTopLevelItem(FResults);
    // Top-level lines added since Clear stand after the root. With two of them the root is at 0
    // and the last index is 2, so it is taken out, which doesn't delete it, and appended.
    if (Index >= 0 && Index != tvwResults->topLevelItemCount() - 1) {
        tvwResults->takeTopLevelItem(Index);
        tvwResults->addTopLevelItem(FResults);
    }
    // An item taken out of the tree loses its expanded state, so this comes after it is back.
    FResults->setExpanded(true);
    // Built from the stored caption, not the shown text, or "Matched (3)" would grow into "Matched
    // (3) (5)".
    for (QTreeWidgetItem *Group : {FAlreadyExisted, FMatched, FAdded, FNotMatched})
        Group->setText(0, QStringLiteral("%1 (%2)")
                              .arg(Group->data(0, CaptionRole).toString())
                              .arg(Group->childCount()));
    // The test keeps an EndUpdate without a BeginUpdate from taking the counter below zero; such a
    // call still refreshes the counts.
    if (FUpdating > 0 && --FUpdating == 0)
        tvwResults->setUpdatesEnabled(true);
}
