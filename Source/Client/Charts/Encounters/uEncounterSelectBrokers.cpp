/*
 * Lets the user tick parts of an encounter's note in a tree that shows an in-memory table. The
 * table holds the truth: a tree item carries its record number, and a change is written to the
 * table first and the tree rebuilt from it. LoadSets reads the stored selection sets into a list
 * and a menu, and has to run before Init, which fills the table and applies the default set or
 * ticks every row. Changes end in Changed, which redraws the tree and tells the callback;
 * GetSelection yields the ids of the ticked rows.
 */
#include "uEncounterSelectBrokers.h"
#include "uChartsSvcClients.h"
#include "uEncounterMMCriteriaInclude.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "DB/MemDataSet.h"
#include "UI/Guard.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QStringList>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString EsbField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

KV_DEFINE_CLASS(TfraEncounterSelectBrokers, TZOLTFrame)

TSelectionSet *TSelectionSetList::FindByItemID(const QString &CriteriaID) const {
    // The list keeps ownership, so the pointer holds until LoadSets clears the list; an unknown id
    // gives null.
    for (const auto &Set : Items)
        if (Set->CriteriaID == CriteriaID)
            return Set.get();
    return nullptr;
}

TfraEncounterSelectBrokers::TfraEncounterSelectBrokers(TComponent *AOwner)
    : TZOLTFrame(AOwner)
    , FItems(std::make_unique<TMemDataSet>())
    , FClient(std::make_unique<TMailMergeChartsSvcClient>()) {
    // Init appends its rows by position, so the order of these fields must match the values there.
    FItems->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftString, 32);
    FItems->FieldDefs().Add(QStringLiteral("ParentID"), TFieldType::ftString, 32);
    FItems->FieldDefs().Add(QStringLiteral("TemplateBrokerName"), TFieldType::ftString, 50);
    FItems->FieldDefs().Add(QStringLiteral("TemplateBrokerID"), TFieldType::ftString, 32);
    FItems->FieldDefs().Add(QStringLiteral("Selected"), TFieldType::ftBoolean);
    FItems->CreateDataSet();
    auto *Layout = new QVBoxLayout(this);
    btnDetails = new QToolButton(this);
    btnDetails->setText(QStringLiteral("Encounter Details"));
    btnDetails->setPopupMode(QToolButton::InstantPopup);
    auto *Menu = new QMenu(btnDetails);
    pmSelectionSet = Menu->addMenu(QStringLiteral("Selection Set"));
    const auto Add = [this](QMenu *To, const char *Caption,
                            void (TfraEncounterSelectBrokers::*Fn)()) {
        QObject::connect(To->addAction(QLatin1String(Caption)), &QAction::triggered, this,
                         [this, Fn] { Guarded([&] { (this->*Fn)(); }); });
    };
    Add(Menu, "Select All", &TfraEncounterSelectBrokers::SelectAll);
    Add(Menu, "Unselect All", &TfraEncounterSelectBrokers::UnselectAll);
    Add(Menu, "Invert", &TfraEncounterSelectBrokers::InvertSelection);
    btnDetails->setMenu(Menu);
    Layout->addWidget(btnDetails);
    tvItems = new QTreeWidget(this);
    tvItems->setHeaderLabels({QStringLiteral("Item")});
    tvItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The tree's context menu shares these actions. The entry with a submenu is left out, so
    // selection sets are offered on the button alone.
    for (QAction *Action : Menu->actions())
        if (!Action->menu())
            tvItems->addAction(Action);
    Layout->addWidget(tvItems);
    // A click anywhere on a row flips its tick, not just one on the check box. What the box did by
    // itself does not count, as the tree is redrawn from the table.
    QObject::connect(tvItems, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *Item, int) {
        Guarded([&] { Toggle(Item->data(0, Qt::UserRole).toInt()); });
    });
}

TfraEncounterSelectBrokers::~TfraEncounterSelectBrokers() = default;

void TfraEncounterSelectBrokers::AfterConstruction() {
    TZOLTFrame::AfterConstruction();
    LoadSets();
}

// Rebuilds the list and the menu together, because a menu entry finds its set by position in the
// list. The current ticks stay as they are until a set is applied.
void TfraEncounterSelectBrokers::LoadSets() {
    FDefID = FClient->GetDefaultEncounterMailMergeCriteriaID();
    FSelectionSetList.Items.clear();
    pmSelectionSet->clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT ENCMMCRITERIAID, ENCMMCRITERIANAME, DEFAULTTYPE FROM CHENCMMCRITERIA WHERE USERID "
        "= :UserID OR USERID = -1 ORDER BY ENCMMCRITERIANAME"));
    // Sets stored under user -1 are read for every user, next to the user's own; without a login
    // the parameter is 0.
    Query.ParamByName(QStringLiteral("UserID"))
        ->SetAsInteger(ZOLTGlobals() && ZOLTGlobals()->Login ? ZOLTGlobals()->Login->UserID : 0);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        auto Set = std::make_unique<TSelectionSet>();
        Set->CriteriaID = EsbField(Query, "ENCMMCRITERIAID");
        Set->CriteriaName = EsbField(Query, "ENCMMCRITERIANAME");
        Set->DefaultAction = EsbField(Query, "DEFAULTTYPE");
        // The test for an empty default id keeps a set from becoming the default when none is
        // chosen.
        Set->IsDefault = !FDefID.isEmpty() && Set->CriteriaID == FDefID;
        // Taken before the set is appended, so it is the set's own position: the third set gets 2.
        const int Index = int(FSelectionSetList.Items.size());
        QAction *Item = pmSelectionSet->addAction(
            Set->IsDefault ? Set->CriteriaName + QStringLiteral(" (default)") : Set->CriteriaName);
        Item->setData(Index);
        if (Set->IsDefault) {
            QFont Bold = Item->font();
            Bold.setBold(true);
            Item->setFont(Bold);
        }
        QObject::connect(Item, &QAction::triggered, this, [this, Index] {
            Guarded([&] { ApplySet(*FSelectionSetList.Items.at(size_t(Index))); });
        });
        FSelectionSetList.Items.push_back(std::move(Set));
    }
    pmSelectionSet->addSeparator();
    QAction *Manage = pmSelectionSet->addAction(QStringLiteral("Manage Items"));
    // Not a position in the list, which tells this entry from the sets.
    Manage->setData(-1);
    QObject::connect(Manage, &QAction::triggered, this, [this] {
        Guarded([this] { ManageEncounterMMCriteria(parentWidget(), true); });
    });
}

// Starts over for another encounter: the old rows go, and the new ones are added ticked. Either
// way out ends in Changed, so a callback that is given gets its first call before Init returns.
// Callback may be null.
void TfraEncounterSelectBrokers::Init(const QString &EncouterID, std::int32_t PatientID,
                                      IEncounterSelectBrokersCallback *Callback) {
    FEncID = EncouterID;
    FPatID = PatientID;
    FCallback = Callback;
    FItems->EmptyDataSet();
    const auto Row = [this](const QString &ID, const QString &Parent, const QString &Caption,
                            const QString &Broker) {
        FItems->AppendRecord(
            {Variant(ID), Variant(Parent), Variant(Caption), Variant(Broker), Variant(true)});
    };
    // These two rows exist for every encounter. They have no broker id, so a selection set reaches
    // them only through its default action.
    Row(QStringLiteral("HEADER"), QString(), QStringLiteral("Note Header"), QString());
    Row(QStringLiteral("CC"), QString(), QStringLiteral("Chief Complaint"), QString());
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT BRIDGEID, TEMPLATEBROKERLABEL, TEMPLATEBROKERID, TEMPLATEBROKERTYPE FROM ChBridge "
        "WHERE OwnerID = :EncounterID AND PatientID = :PatientID AND BridgeType = '' ORDER BY "
        "OrderID"));
    Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(EncouterID);
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        const QString BridgeID = EsbField(Query, "BRIDGEID");
        Row(BridgeID, QString(), EsbField(Query, "TEMPLATEBROKERLABEL"),
            EsbField(Query, "TEMPLATEBROKERID"));
        // A plan item brings five child rows, six with its own. They must follow it directly,
        // since ShowRows hangs a child under the last top row it met.
        if (EsbField(Query, "TEMPLATEBROKERTYPE") != QLatin1String("PLN"))
            continue;
        // Lab orders, vaccinations and radiology orders are not offered.
        for (const auto &[ID, Caption] :
             {std::pair{"PLANORDERS", "Orders"}, std::pair{"PLANMEDS", "Medications"},
              std::pair{"PLANFOLLOWUPS", "Follow Ups"}, std::pair{"PLANREFERRALS", "Referrals"},
              std::pair{"PLANEDUCATION", "Education"}})
            Row(QLatin1String(ID), BridgeID, QLatin1String(Caption), QString());
    }
    for (const auto &Set : FSelectionSetList.Items)
        if (Set->IsDefault) {
            ApplySet(*Set);
            return;
        }
    // The rows are ticked already; this call is what draws the tree and tells the callback.
    SelectAll();
}

// Ticks each row by the action the set lists for its broker, or by the set's default action. With
// a default other than Include and a detail row that includes broker A, the rows of A end up
// ticked and all others unticked, the header and the plan's children among them.
void TfraEncounterSelectBrokers::ApplySet(const TSelectionSet &Set) {
    TZOLTAbstractQuery Details;
    Details.SQL()->SetText(QStringLiteral("SELECT TEMPLATEBROKERID, CRITERIAACTION FROM "
                                          "CHENCMMCRITERIADETAILS WHERE ENCMMCRITERIAID = :ID"));
    Details.ParamByName(QStringLiteral("ID"))->SetAsString(Set.CriteriaID);
    Details.Open();
    QHash<QString, QString> Actions;
    for (; !Details.Eof(); Details.Next()) {
        const QString Broker = EsbField(Details, "TEMPLATEBROKERID");
        // A broker listed twice keeps the action read first.
        if (!Actions.contains(Broker))
            Actions.insert(Broker, EsbField(Details, "CRITERIAACTION"));
    }
    const QString Include = EncounterMMCriteriaConsts()->CriteriaActions->Include->ID();
    for (FItems->First(); !FItems->Eof(); FItems->Next()) {
        const QString Broker = EsbField(*FItems, "TemplateBrokerID");
        const QString Action = !Broker.isEmpty() && Actions.contains(Broker) ? Actions.value(Broker)
                                                                             : Set.DefaultAction;
        FItems->Edit();
        // Every action but Include unticks the row, an empty one too.
        FItems->FieldByName(QStringLiteral("Selected"))->SetAsBoolean(Action == Include);
        FItems->Post();
    }
    // Called once after the loop, so a whole set costs one redraw and one notification.
    Changed();
}

// 0 untick, 1 tick, 2 invert.
void TfraEncounterSelectBrokers::SetAll(int How) {
    for (FItems->First(); !FItems->Eof(); FItems->Next()) {
        TField *Selected = FItems->FieldByName(QStringLiteral("Selected"));
        FItems->Edit();
        // Each row is treated on its own, parent or child: ticked, unticked, ticked becomes
        // unticked, ticked, unticked when inverted.
        Selected->SetAsBoolean(How == 2 ? !Selected->AsBoolean() : How == 1);
        FItems->Post();
    }
    Changed();
}

void TfraEncounterSelectBrokers::SelectAll() {
    SetAll(1);
}
void TfraEncounterSelectBrokers::UnselectAll() {
    SetAll(0);
}
void TfraEncounterSelectBrokers::InvertSelection() {
    SetAll(2);
}

// Row is the record number ShowRows stored in the tree item. Only this record changes; the
// children of a plan item keep their ticks.
void TfraEncounterSelectBrokers::Toggle(int Row) {
    FItems->SetRecNo(Row);
    TField *Selected = FItems->FieldByName(QStringLiteral("Selected"));
    FItems->Edit();
    Selected->SetAsBoolean(!Selected->AsBoolean());
    FItems->Post();
    Changed();
}

// The tree is redrawn before the callback runs, so the callback finds the table and the view in
// step.
void TfraEncounterSelectBrokers::Changed() {
    ShowRows();
    if (FCallback)
        FCallback->EncounterSelectBrokersModified();
}

void TfraEncounterSelectBrokers::ShowRows() {
    tvItems->clear();
    QTreeWidgetItem *LastTop = nullptr;
    for (FItems->First(); !FItems->Eof(); FItems->Next()) {
        const bool Child = !EsbField(*FItems, "ParentID").isEmpty();
        // A child row with no top row before it is shown at the top level instead of being lost.
        auto *Item = Child && LastTop ? new QTreeWidgetItem(LastTop) : new QTreeWidgetItem(tvItems);
        if (!Child)
            LastTop = Item;
        Item->setText(0, EsbField(*FItems, "TemplateBrokerName"));
        // Toggle goes back to the record by this number, so the tree has to be rebuilt whenever
        // the rows change.
        Item->setData(0, Qt::UserRole, FItems->RecNo());
        const bool On = FItems->FieldByName(QStringLiteral("Selected"))->AsBoolean();
        Item->setCheckState(0, On ? Qt::Checked : Qt::Unchecked);
    }
    // Clearing the tree loses which branches were open, so all are opened again, even those the
    // user had closed.
    tvItems->expandAll();
}

// Replaces the list's contents with the ids of the ticked rows in table order: HEADER ticked, CC
// unticked and an item 12 ticked give HEADER, 12. A null list raises an exception.
void TfraEncounterSelectBrokers::GetSelection(QStringList *StrList) {
    if (!StrList)
        throw Exception(ClassName() + QStringLiteral(": StrList is not defined!"));
    StrList->clear();
    // The loop moves the table's cursor, so the current record is noted here and restored below; 0
    // stands for an empty table with nothing to restore.
    const int Current = FItems->IsEmpty() ? 0 : FItems->RecNo();
    for (FItems->First(); !FItems->Eof(); FItems->Next())
        if (FItems->FieldByName(QStringLiteral("Selected"))->AsBoolean())
            StrList->append(EsbField(*FItems, "ID"));
    if (Current > 0)
        FItems->SetRecNo(Current);
}

void TfraEncounterSelectBrokers::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                             TZOLTMessageParam Param2) {
    TZOLTFrame::HandMessage(Sender, Msg, Param1, Param2);
    // An added or changed set refreshes the menu and the default, but it is not applied to the
    // rows already shown.
    if (Msg == EncounterMMCriteriaMessages::Added || Msg == EncounterMMCriteriaMessages::Changed)
        LoadSets();
}
