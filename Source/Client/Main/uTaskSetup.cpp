/*
 * Lets the logged-in user choose task types by moving entries between two lists. Prepare embeds
 * the panel and calls Load, which fills the available list from the registered task-action items
 * and then moves the types stored in TASKSUSR to the selected list. The buttons move one entry at
 * a time, in memory; the database changes when Save replaces the user's rows with the selected
 * list. Entries are moved and not copied, so an entry is in one list at a time.
 */
#include "uTaskSetup.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchInclude.h"

#include "UI/Controls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmTaskSetup, TfrmZOLTDBForm)

namespace {

QString TaskSetupTr(const char *Text) {
    return QCoreApplication::translate("uTaskSetup", Text);
}

// Gives 0 when there is no globals object or no login, so the callers need no test of their own.
int TaskSetupUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : 0;
}

QTreeWidget *NewTaskTypeList(QWidget *Parent, const char *Name) {
    auto *List = new QTreeWidget(Parent);
    List->setObjectName(QLatin1String(Name));
    List->setHeaderLabels({TaskSetupTr("Type"), TaskSetupTr("Name")});
    List->setRootIsDecorated(false);
    List->setSortingEnabled(true);
    // Column 1 is the name. Sorting stays on, so an entry moved in later takes its place by name
    // without a further call.
    List->sortByColumn(1, Qt::AscendingOrder);
    // The type is the program's code for the task: a person chooses by the name, which wraps
    // when the list is narrower.
    List->setColumnHidden(0, true);
    List->setHeaderHidden(true);
    KeepRowsWrapped(List);
    return List;
}

void MoveCurrentTaskType(QTreeWidget *From, QTreeWidget *To) {
    QTreeWidgetItem *Item = From->currentItem();
    if (!Item)
        return;
    // takeTopLevelItem detaches the item without deleting it and hands over its ownership, so Item
    // is still valid for the target list. An item belongs to one tree at a time, hence the take
    // before the add.
    To->addTopLevelItem(From->takeTopLevelItem(From->indexOfTopLevelItem(Item)));
    // The moved entry becomes the current one, so the opposite button would move the same entry
    // straight back.
    To->setCurrentItem(Item);
}

} // namespace

TConfigTaskSetupWrapper::TConfigTaskSetupWrapper()
    : TZOLTConfigurePanelPlugInWrapper([](QWidget *AParent) {
        // Made without an owner component; the parent widget set on the next line is what ties the
        // panel to the configuration window.
        TfrmZOLTForm *Panel = TfrmZOLTForm::Create<TfrmTaskSetup>(nullptr);
        Panel->setParent(AParent);
        return Panel;
    }) {}

TfrmTaskSetup::TfrmTaskSetup(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(TaskSetupTr("Task Setup"));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    grpTasks = new QGroupBox(TaskSetupTr("Tasks"), Client);
    grpTasks->setObjectName(QStringLiteral("grpTasks"));
    Layout->addWidget(grpTasks);
    auto *Grid = new QGridLayout(grpTasks);
    Grid->addWidget(new QLabel(TaskSetupTr("Selected"), grpTasks), 0, 0);
    Grid->addWidget(new QLabel(TaskSetupTr("Available"), grpTasks), 0, 2);
    lstSelected = NewTaskTypeList(grpTasks, "lstSelected");
    lstAvailable = NewTaskTypeList(grpTasks, "lstAvailable");
    Grid->addWidget(lstSelected, 1, 0);
    Grid->addWidget(lstAvailable, 1, 2);
    auto *Buttons = new QVBoxLayout;
    btnSelect = new QPushButton(QStringLiteral("<<"), grpTasks);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnUnselect = new QPushButton(QStringLiteral(">>"), grpTasks);
    btnUnselect->setObjectName(QStringLiteral("btnUnselect"));
    for (QPushButton *Button : {btnSelect, btnUnselect})
        Button->setFixedWidth(40);
    // The stretches above and below hold the two buttons at mid-height between the lists.
    Buttons->addStretch();
    Buttons->addWidget(btnSelect);
    Buttons->addWidget(btnUnselect);
    Buttons->addStretch();
    Grid->addLayout(Buttons, 1, 1);
    // The two lists share the room.
    Grid->setColumnStretch(0, 1);
    Grid->setColumnStretch(2, 1);
    QObject::connect(btnSelect, &QPushButton::clicked, this,
                     [this] { Guarded([&] { SelectType(); }); });
    QObject::connect(btnUnselect, &QPushButton::clicked, this,
                     [this] { Guarded([&] { UnselectType(); }); });
}

TfrmTaskSetup::~TfrmTaskSetup() = default;

void TfrmTaskSetup::Prepare(QWidget *AParent) {
    ZOLTEmbedPanelForm(this, AParent);
    Load();
}

void TfrmTaskSetup::Show() {
    show();
}

void TfrmTaskSetup::FreePanel() {
    Release();
}

void TfrmTaskSetup::Load() {
    const TZOLTSearchWaitCursor Wait;
    // Both lists are emptied first, so a second Load does not double the entries.
    lstAvailable->clear();
    lstSelected->clear();
    FHelper = std::make_unique<TZOLTPlugInConsumerHelper>(
        QLatin1String(ZOLTPlugInItemTypes::TaskActions), QString());
    const TZOLTPlugInItemList &Items = FHelper->Items();
    for (int I = 0; I < Items.Count(); ++I)
        new QTreeWidgetItem(lstAvailable, {Items.Items(I)->Index, Items.Items(I)->Title});
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT TASKTYPE FROM TASKSUSR WHERE USERID = :USERID"));
    Query.ParamByName(QStringLiteral("USERID"))->SetAsInteger(TaskSetupUserID());
    Query.Open();
    // Column 0 is hidden but holds the type code that TASKTYPE is compared with. An entry that has
    // been taken is no longer in lstAvailable, so a second row with the same type finds nothing
    // and is skipped.
    for (; !Query.Eof(); Query.Next()) {
        const QList<QTreeWidgetItem *> Found = lstAvailable->findItems(
            Query.FieldByName(QStringLiteral("TASKTYPE"))->AsString(), Qt::MatchExactly, 0);
        if (!Found.isEmpty())
            lstSelected->addTopLevelItem(
                lstAvailable->takeTopLevelItem(lstAvailable->indexOfTopLevelItem(Found.first())));
    }
}

void TfrmTaskSetup::SelectType() {
    MoveCurrentTaskType(lstAvailable, lstSelected);
}

void TfrmTaskSetup::UnselectType() {
    MoveCurrentTaskType(lstSelected, lstAvailable);
}

void TfrmTaskSetup::Save() {
    // Read once before the batch, so the delete and the inserts are for the same user.
    const int UserID = TaskSetupUserID();
    // The old choice goes only with the new one: both in one batch.
    InDefaultTrans([&] {
        TZOLTAbstractQuery Delete;
        Delete.SQL()->SetText(QStringLiteral("DELETE FROM TASKSUSR WHERE USERID = :USERID"));
        Delete.ParamByName(QStringLiteral("USERID"))->SetAsInteger(UserID);
        Delete.ExecSQL();
        // With nothing selected the loop does not run, and the user is left with no rows.
        for (int I = 0; I < lstSelected->topLevelItemCount(); ++I) {
            TZOLTAbstractQuery Insert;
            Insert.SQL()->SetText(QStringLiteral(
                "INSERT INTO TASKSUSR (USERID, TASKTYPE) VALUES (:USERID, :TASKTYPE)"));
            Insert.ParamByName(QStringLiteral("USERID"))->SetAsInteger(UserID);
            // Column 0 again: the code is stored, not the translated title, which is what lets
            // Load find the entry later.
            Insert.ParamByName(QStringLiteral("TASKTYPE"))
                ->SetAsString(lstSelected->topLevelItem(I)->text(0));
            Insert.ExecSQL();
        }
    });
}
