/*
 * Shows an encounter's plan as a tree of groups and items, with buttons and actions to add, edit,
 * delete and reorder them. Init reads the plan and builds every group; later, HandMessage and
 * HandMessageEx read again just the groups a change message concerns. All Build methods go through
 * RebuildGroup, which creates, refills or removes a group's node, so FGroupNodes has an entry only
 * while its group has rows. Most editors are reached through Run, which looks up an opener that
 * other code has registered for the routine.
 */
#include "uEncounterPlan.h"
#include "uChartsGlobals.h"
#include "uChartsNeighbourWindows.h"
#include "uChartsSvcClients.h"
#include "uOrdersEditor.h"

#include "uFollowUpInclude.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLT.DB.Lib.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEventDirector.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTUIHelper.h"

#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <map>

namespace {

namespace EpMsg = EncounterPlanMessages;
using G = TEncounterPlanGroup;
using R = TEncounterPlanRoutine;

// A group's caption and the name of its picture; a null Image leaves the group and its rows
// without one.
struct TEpGroupInfo {
    G Group;
    const char *Caption;
    const char *Image;
};

// In the order of the groups on screen; radiology and vaccinations have no picture.
const TEpGroupInfo EpGroups[] = {
    {G::pgAssessments, "Assessments", "AssessmentSmall"},
    {G::pgProcedures, "Procedures", "ProcedureSmall"},
    {G::pgMedications, "Medications", "DrugsSmall"},
    {G::pgLabOrders, "Lab Orders", "LabsSmall"},
    {G::pgRadiologyOrders, "Radiology Orders", nullptr},
    {G::pgReferrals, "Referrals", "ReferralSmall"},
    {G::pgEducation, "Education", "PatientEducationSmall"},
    {G::pgFollowUps, "Follow Ups", "FollowUpSmall"},
    {G::pgVaccinations, "Vaccinations", nullptr},
};

// The "Add New" buttons and what each opens.
const std::pair<const char *, R> EpAddButtons[] = {
    {"Assessment", R::prAddAssessment},
    {"Procedure", R::prAddProcedure},
    {"Medication", R::prAddMedication},
    {"Lab Order", R::prAddLabOrder},
    {"Referral", R::prAddReferral},
    {"Patient Education", R::prEditEducation},
    {"Follow-Up", R::prAddFollowUp},
    {"Vaccination Order", R::prEditVaccinationOrder},
    {"Vaccination Admin", R::prAddVaccination},
    {"Radiology Order", R::prAddRadiologyOrder},
};

// Which subsystem brings a routine's window, and the window's title for the stand-in.
struct TEpRoutineInfo {
    // Used only to word the message Run shows when no opener is registered.
    TChartsNeighbourKind Kind;
    const char *Title;
};

// The switch has no default, which lets a compiler warn when a new routine lacks a case; the
// return behind it serves values no case names.
TEpRoutineInfo EpRoutineInfo(R Routine) {
    using K = TChartsNeighbourKind;
    switch (Routine) {
    case R::prAddAssessment:
    case R::prEditProblem:
        return {K::nkMedications, "Problem Editor"};
    case R::prAddMedication:
    case R::prEditMedication:
    case R::prRemoveMedication:
        return {K::nkMedications, "Medication Editor"};
    case R::prDrugInteractions:
        return {K::nkMedications, "Drug Interactions"};
    case R::prProcessPrescriptions:
        return {K::nkMedications, "Process Prescriptions"};
    case R::prAddProcedure:
        return {K::nkOwn, "Orders Editor"};
    case R::prAddReferral:
    case R::prEditReferral:
    case R::prDeleteReferral:
        return {K::nkOwn, "Referral Editor"};
    case R::prAddFollowUp:
    case R::prEditFollowUp:
    case R::prDeleteFollowUp:
        return {K::nkOwn, "Follow-Up Editor"};
    case R::prEditEducation:
    case R::prRemoveEducation:
        return {K::nkOrders, "Patient Education"};
    case R::prEditVaccinationOrder:
        return {K::nkOrders, "Vaccination Order Editor"};
    case R::prAddVaccination:
    case R::prEditVaccination:
    case R::prDeleteVaccination:
        return {K::nkOrders, "Vaccination Editor"};
    case R::prAddRadiologyOrder:
    case R::prEditRadiologyOrder:
    case R::prDeleteRadiologyOrder:
        return {K::nkOrders, "Radiology Order Editor"};
    case R::prAddLabOrder:
    case R::prEditLabOrder:
    case R::prDeleteLabOrder:
        return {K::nkOrders, "Lab Order Editor"};
    }
    return {K::nkOwn, "Editor"};
}

// A function-local static is created at its first use, so other modules can register openers
// during their own static initialisation, whatever the order. The one map serves every plan
// window.
std::map<R, TEncounterPlanOpener> &EpOpeners() {
    static std::map<R, TEncounterPlanOpener> Openers;
    return Openers;
}

// "00" to "09", then plain decimal.
QString EpOrderText(int OrderID) {
    // The leading zero makes text order agree with number order up to 99: "02" stands before "10",
    // while "2" would stand after it.
    return OrderID >= 0 && OrderID < 10 ? QStringLiteral("0%1").arg(OrderID)
                                        : QString::number(OrderID);
}

// These indexes follow the order in which the constructor creates the columns; change both
// together.
constexpr int EpDescriptionColumn = 0;
constexpr int EpIDColumn = 1;
constexpr int EpOrderIDColumn = 2;
// For item rows this column holds the order as an integer, while the order column holds it as
// text.
constexpr int EpSortColumn = 3;

// The encounter a message's notifier names; empty when it carries none.
QString EpNotifiedEncounter(TZOLTMessageParam Param1) {
    // The cast is unchecked, so call this only for messages known to carry a TGUIDNotifier's
    // address or nothing. The ID is returned as a copy because the notifier may be a local of the
    // sender.
    const auto *Notifier = reinterpret_cast<const TGUIDNotifier *>(Param1);
    return Notifier ? Notifier->ID : QString();
}

} // namespace

KV_DEFINE_CLASS(TfrmEncounterPlan, TfrmZOLTDBForm)

TEncounterPlanArrays::TEncounterPlanArrays() = default;
TEncounterPlanArrays::~TEncounterPlanArrays() = default;

// Fills eight arrays with one service call. Referrals are not among them: the form reads those
// with its own query. An array that stays null makes its Build method ask the service again for
// that group alone.
void TEncounterPlanArrays::Read(IEncounterSvc &Svc, const QString &EncounterID) {
    Svc.GetPlan(EncounterID, Assessments, LabOrders, Orders, Medications, Education, FollowUps,
                Vaccinations, RadiologyOrders);
}

// A second registration replaces the first. An empty opener removes the entry, after which Run
// falls back to the orders editor for adding a procedure and to a message for the rest.
void SetEncounterPlanOpener(TEncounterPlanRoutine Routine, TEncounterPlanOpener Opener) {
    if (Opener)
        EpOpeners()[Routine] = std::move(Opener);
    else
        EpOpeners().erase(Routine);
}

TfrmEncounterPlan::TfrmEncounterPlan(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FClient(std::make_unique<TEncounterSvcClient>()) {
    FImages = new TImageList(this);
    for (const TEpGroupInfo &Info : EpGroups) {
        int &Index = FImageIndexes[size_t(Info.Group)];
        // Stays -1, no picture, when the group names none, when there are no charts globals or
        // when the image comes back null.
        Index = -1;
        if (Info.Image && ChartsGlobals()) {
            const QImage Image = ChartsGlobals()->Image(QLatin1String(Info.Image));
            if (!Image.isNull())
                Index = FImages->Add(Image);
        }
    }

    auto *Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto *AddPanel = new QWidget(this);
    AddPanel->setObjectName(QStringLiteral("pnlAddNew"));
    auto *AddLayout = new QVBoxLayout(AddPanel);
    AddLayout->addWidget(new QLabel(QStringLiteral("Add New"), AddPanel));
    mnuAdd = new QMenu(QStringLiteral("Add"), this);
    for (const auto &[Caption, Routine] : EpAddButtons) {
        auto *Button = new QPushButton(QLatin1String(Caption), AddPanel);
        AddLayout->addWidget(Button);
        AddButtons << Button;
        // The caption doubles as the key AddNew searches for, so the button and its menu entry
        // need no routine of their own. It is captured by value because the handlers outlive the
        // loop.
        const QString Text = QLatin1String(Caption);
        QObject::connect(Button, &QPushButton::clicked, this,
                         [this, Text] { Guarded([&] { AddNew(Text); }); });
        QObject::connect(mnuAdd->addAction(Text), &QAction::triggered, this,
                         [this, Text] { Guarded([&] { AddNew(Text); }); });
    }
    AddLayout->addStretch(1);
    Layout->addWidget(AddPanel);

    auto *Split = new QSplitter(Qt::Horizontal, this);
    Layout->addWidget(Split, 1);
    auto *Items = new QWidget(Split);
    auto *ItemsLayout = new QVBoxLayout(Items);
    ItemsLayout->setContentsMargins(0, 0, 0, 0);
    barMain = new QToolBar(Items);
    barMain->setObjectName(QStringLiteral("barMain"));
    ItemsLayout->addWidget(barMain);
    pmnMain = new QMenu(this);
    // Makes one action and puts it in both the toolbar and the context menu, so enabling or
    // disabling it in SetToolbarState takes effect in both. The action is taken by reference
    // because the member pointer is assigned here.
    const auto NewAction = [this](QAction *&Action, const char *Caption,
                                  void (TfrmEncounterPlan::*Run)()) {
        Action = barMain->addAction(QLatin1String(Caption));
        pmnMain->addAction(Action);
        QObject::connect(Action, &QAction::triggered, this,
                         [this, Run] { Guarded([&] { (this->*Run)(); }); });
    };
    NewAction(actEdit, "Edit", &TfrmEncounterPlan::EditItem);
    NewAction(actDelete, "Delete", &TfrmEncounterPlan::DeleteItem);
    NewAction(actMoveUp, "Move Up", &TfrmEncounterPlan::MoveUp);
    NewAction(actMoveDown, "Move Down", &TfrmEncounterPlan::MoveDown);
    NewAction(actCheckWarnings, "Check Warnings", &TfrmEncounterPlan::CheckWarnings);
    NewAction(actProcessPrescriptions, "Process Prescriptions",
              &TfrmEncounterPlan::ProcessPrescriptions);
    // Kept for its shortcuts; the buttons are the way in.
    pmnMain->addMenu(mnuAdd)->setVisible(false);

    tlsMain = new TdxTreeList(this);
    tlsMain->SetName(QStringLiteral("tlsMain"));
    tlsMain->setParent(Items);
    tlsMain->SetOption(TTreeListOption::aoRowSelect, true);
    tlsMain->SetShowHeader(false);
    tlsMain->SetImages(FImages);
    // The columns are read-only, as changes go through the editors. The hidden ones carry what the
    // form reads back from a row or sorts by: the item's ID and its place.
    const auto NewColumn = [this](const char *Name, const char *Caption, bool Visible) {
        TTreeListColumn *Column = tlsMain->CreateColumn();
        Column->SetName(QLatin1String(Name));
        Column->SetCaption(QLatin1String(Caption));
        Column->SetReadOnly(true);
        Column->SetVisible(Visible);
        return Column;
    };
    tlsMainDescription = NewColumn("tlsMainDescription", "Description", true);
    tlsMainDescription->SetWidth(400);
    tlsMainID = NewColumn("tlsMainID", "ID", false);
    tlsMainOrderID = NewColumn("tlsMainOrderID", "OrderID", false);
    tlsMainSortOrder = NewColumn("tlsMainSortOrder", "SortOrder", false);
    tlsMainSortOrder->SetSorted(TTreeListColumnSort::csUp);
    tlsMain->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tlsMain, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        Guarded([&] { pmnMain->popup(tlsMain->viewport()->mapToGlobal(At)); });
    });
    // A double click on a group heading opens nothing, since EditItem ignores rows without a
    // parent.
    tlsMain->OnDblClick = [this](TObject *) { EditItem(); };
    // What the actions may do depends on the focused row, so they are worked out again at each
    // change of focus.
    tlsMain->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        SetToolbarState();
    };
    ItemsLayout->addWidget(tlsMain, 1);
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(tlsMain);
        } catch (const Exception &) {
            // Without the user's preferences the tree keeps the system's colours.
        }
    }

    auto *Notes = new QWidget(Split);
    auto *NotesLayout = new QVBoxLayout(Notes);
    NotesLayout->setContentsMargins(0, 0, 0, 0);
    NotesLayout->addWidget(new QLabel(QStringLiteral("  Notes"), Notes));
    rvNotes = new QTextEdit(Notes);
    rvNotes->setObjectName(QStringLiteral("rvwNotes"));
    rvNotes->setReadOnly(true);
    rvNotes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont NotesFont(QStringLiteral("Arial"));
    NotesFont.setPointSize(8);
    rvNotes->document()->setDefaultFont(NotesFont);
    NotesLayout->addWidget(rvNotes, 1);
    Split->setStretchFactor(0, 1);

    // Only defined here: BuildReferrals sets the parameter and opens it.
    cdsReferrals = ZOLTAdminNewClientData(
        this, QStringLiteral("cdsReferrals"),
        QStringLiteral("SELECT * FROM ChOrdRef WHERE EncounterID = :EncounterID"),
        {QStringLiteral("REFERRALID")});

    // The radiology and vaccination changes are heard too: their rows live in this tree.
    if (TZOLTEventDirector *Director = ZOLTEventDirector()) {
        for (const char *DataID : {"Lab Orders", "RADIOLOGYORDER", "Vaccinations"})
            Director->AddDataTypeID(QLatin1String(DataID));
        // Remembered so that the destructor takes back the subscriptions only if they were made.
        FSubscribed = true;
    }
    SetToolbarState();
}

TfrmEncounterPlan::~TfrmEncounterPlan() {
    // The director is asked for again because it may be gone by now. The names must match those
    // the constructor added.
    if (FSubscribed)
        if (TZOLTEventDirector *Director = ZOLTEventDirector())
            for (const char *DataID : {"Lab Orders", "RADIOLOGYORDER", "Vaccinations"})
                Director->RemoveDataTypeID(QLatin1String(DataID));
}

void TfrmEncounterPlan::SetEncounterSvc(TInterfacePtr<IEncounterSvc> Svc) {
    FSvc = std::move(Svc);
}

// A service set through SetEncounterSvc goes before the form's own client; setting a null one
// returns to the client.
TInterfacePtr<IEncounterSvc> TfrmEncounterPlan::Svc() const {
    return FSvc ? FSvc : FClient->EncounterSvc();
}

// Null while the group has no rows.
TTreeListNode *TfrmEncounterPlan::GroupNode(TEncounterPlanGroup Group) const {
    return FGroupNodes[size_t(Group)];
}

int TfrmEncounterPlan::ImageOf(TEncounterPlanGroup Group) const {
    return FImageIndexes[size_t(Group)];
}

// Stores the encounter's keys first, since the Build methods use FEncounterID for their own reads.
// The unnamed widget parameter is not used.
void TfrmEncounterPlan::Init(const QString &EncounterID, std::int32_t PatientID, QWidget *,
                             int LocationID, int DoctorID, const QString &PatientName,
                             TDateTime EncounterDate) {
    FEncounterID = EncounterID;
    FPatientID = PatientID;
    FLocationID = LocationID;
    FDoctorID = DoctorID;
    FPatientName = PatientName;
    FEncounterDate = EncounterDate;
    TEncounterPlanArrays Plan;
    // Read before the tree is touched, so a failing service call leaves no half-built rows.
    Plan.Read(*Svc(), FEncounterID);
    // Tells RebuildGroup that an update is already open, so the nine groups share one BeginUpdate
    // and one sort at the end instead of doing both each time.
    FUpdating = true;
    tlsMain->BeginUpdate();
    try {
        BuildMedications(std::move(Plan.Medications));
        BuildLabOrders(std::move(Plan.LabOrders));
        BuildProcedures(std::move(Plan.Orders));
        BuildEducation(std::move(Plan.Education));
        BuildReferrals();
        BuildFollowUps(std::move(Plan.FollowUps));
        BuildAssessments(std::move(Plan.Assessments));
        BuildVaccinations(std::move(Plan.Vaccinations));
        BuildRadiologyOrders(std::move(Plan.RadiologyOrders));
    } catch (...) {
        // Both have to be undone on failure: otherwise the tree would stay locked, and later
        // rebuilds, taking the update for someone else's, would neither unlock nor sort it.
        tlsMain->EndUpdate();
        FUpdating = false;
        throw;
    }
    tlsMain->EndUpdate();
    FUpdating = false;
    Resort();
    SetToolbarState();
}

// Sets the ascending order again after rows have changed. Group nodes carry their enum value as
// sort key, item rows their order number.
void TfrmEncounterPlan::Resort() {
    tlsMainSortOrder->SetSorted(TTreeListColumnSort::csUp);
}

// Brings a group's node into line with Count: an existing node is emptied and refilled, a missing
// one is created, and with no rows the node is deleted. AddRows runs only for a Count above 0 and
// before this method returns, so callers may capture their locals by reference.
void TfrmEncounterPlan::RebuildGroup(TEncounterPlanGroup Group, int Count,
                                     const std::function<void(TTreeListNode &)> &AddRows) {
    const bool OwnUpdate = !FUpdating;
    if (OwnUpdate)
        tlsMain->BeginUpdate();
    try {
        // A reference into the array: assigning Node also updates the entry that GroupOf and
        // IsGroup compare with.
        TTreeListNode *&Node = FGroupNodes[size_t(Group)];
        if (Count > 0) {
            if (Node) {
                // Only the children go, so pointers to the group node stay valid across a rebuild.
                Node->DeleteChildren();
            } else {
                Node = tlsMain->Add();
                for (const TEpGroupInfo &Info : EpGroups)
                    if (Info.Group == Group)
                        Node->SetStrings(EpDescriptionColumn, QLatin1String(Info.Caption));
                Node->SetValues(EpOrderIDColumn, Variant(int(Group)));
                // The enum value as sort key puts the groups in a fixed order, however they were
                // built; Init, for one, starts with the medications.
                Node->SetValues(EpSortColumn, Variant(int(Group)));
                Node->SetImageIndex(ImageOf(Group));
                Node->SetSelectedIndex(ImageOf(Group));
            }
            AddRows(*Node);
            // A rebuild opens the group again even if the user had collapsed it.
            if (!Node->Expanded())
                Node->SetExpanded(true);
        } else if (Node) {
            TTreeListNode *Gone = Node;
            // The entry is cleared before the node is deleted, so that a focus change during the
            // deletion, which runs SetToolbarState, cannot find a dangling pointer.
            Node = nullptr;
            Gone->Delete();
        }
    } catch (...) {
        if (OwnUpdate)
            tlsMain->EndUpdate();
        throw;
    }
    // Inside Init's update this is skipped, because Init ends the update and sorts itself.
    if (OwnUpdate) {
        tlsMain->EndUpdate();
        Resort();
    }
}

// Adds a row and fills the columns that editing, moving and sorting rely on. An OrderID of 3 gives
// the text "03" and the sort key 3; a negative one leaves the order column empty and gives the key
// 0, so such rows tie with each other.
TTreeListNode *TfrmEncounterPlan::AddRow(TTreeListNode &Parent, const QString &Text,
                                         const QString &ID, int Image, int OrderID) {
    TTreeListNode *Row = Parent.AddChild();
    Row->SetStrings(EpDescriptionColumn, Text);
    Row->SetStrings(EpIDColumn, ID);
    if (OrderID >= 0) {
        Row->SetStrings(EpOrderIDColumn, EpOrderText(OrderID));
        Row->SetValues(EpSortColumn, Variant(OrderID));
    } else {
        Row->SetValues(EpSortColumn, Variant(0));
    }
    Row->SetImageIndex(Image);
    Row->SetSelectedIndex(Image);
    return Row;
}

// Init passes the array it has already read; the message handlers pass none, and the group is then
// read from the service. A null answer counts as no rows and removes the group. The other Build
// methods that take an array work the same way.
void TfrmEncounterPlan::BuildAssessments(std::unique_ptr<TEncounterAssessments> Items) {
    if (!Items)
        Items = Svc()->GetAssessments(FEncounterID);
    const int Count = Items ? Items->Count() : 0;
    RebuildGroup(G::pgAssessments, Count, [&](TTreeListNode &Group) {
        for (int I = 0; I < Count; ++I) {
            const TEncounterAssessment *Item = (*Items)[I];
            // An assessment without a diagnosis still gets a row, reading just " - ", and so can
            // still be edited or deleted.
            const TDiagnosis *Diagnosis = Item->Diagnosis();
            AddRow(Group,
                   (Diagnosis ? Diagnosis->DiagnosisCode() : QString()) + QStringLiteral(" - ") +
                       (Diagnosis ? Diagnosis->DiagnosisName() : QString()),
                   Item->ProblemID(), ImageOf(G::pgAssessments), Item->OrderID());
        }
    });
}

void TfrmEncounterPlan::BuildProcedures(std::unique_ptr<TEncounterOrders> Items) {
    if (!Items)
        Items = Svc()->GetOrders(FEncounterID);
    const int Count = Items ? Items->Count() : 0;
    // The next order number is the highest plus one, not the row count: with orders 0, 1 and 3
    // left after a deletion the count, 3, is already taken, while this gives 4. An empty group
    // starts at 1.
    int Highest = 0;
    RebuildGroup(G::pgProcedures, Count, [&](TTreeListNode &Group) {
        for (int I = 0; I < Count; ++I) {
            const TEncounterOrder *Item = (*Items)[I];
            AddRow(Group, Item->ProcedureCode() + QStringLiteral(" - ") + Item->ProcedureCodeName(),
                   Item->EncOrderID(), ImageOf(G::pgProcedures), Item->OrderID());
            Highest = std::max(Highest, Item->OrderID());
        }
    });
    FNextProcOrderID = Count > 0 ? Highest + 1 : 1;
}

void TfrmEncounterPlan::BuildMedications(std::unique_ptr<TEncounterMedications> Items) {
    if (!Items)
        Items = Svc()->GetMedications(FEncounterID);
    if (!Items)
        Items = std::make_unique<TEncounterMedications>();
    // The rows are built from the array, so the form keeps it.
    FMedications = std::move(Items);
    const TEncounterMedications &Meds = *FMedications;
    RebuildGroup(G::pgMedications, Meds.Count(), [&](TTreeListNode &Group) {
        for (int I = 0; I < Meds.Count(); ++I) {
            const TEncounterMedication *Item = Meds[I];
            // The row reads like "Amoxicillin 500 mg, one capsule daily Qty: 30 Refills: 2".
            AddRow(Group,
                   Item->TradeName() + u' ' + Item->Dosage() + QStringLiteral(", ") +
                       Item->DrugInstructions() + QStringLiteral(" Qty: ") +
                       Item->Quantity().ToString() + QStringLiteral(" Refills: ") +
                       QString::number(Item->Refills()),
                   Item->MedicationID(), ImageOf(G::pgMedications));
        }
    });
    // Process Prescriptions is enabled by the presence of medication rows, which may just have
    // changed.
    SetToolbarState();
}

void TfrmEncounterPlan::BuildLabOrders(std::unique_ptr<TEncounterLabOrders> Items) {
    if (!Items)
        Items = Svc()->GetLabOrders(FEncounterID);
    const int Count = Items ? Items->Count() : 0;
    const int Image = ImageOf(G::pgLabOrders);
    RebuildGroup(G::pgLabOrders, Count, [&](TTreeListNode &Group) {
        for (int I = 0; I < Count; ++I) {
            const TEncounterLabOrder *Item = (*Items)[I];
            QString Text = Item->LabName();
            if (Item->Fasting())
                Text += QStringLiteral(", Fasting");
            // The trimmed text is only tested: comments made of blanks add nothing, others are
            // appended as stored.
            if (!Item->Comments().trimmed().isEmpty())
                Text += QStringLiteral(", ") + Item->Comments();
            TTreeListNode *Row = AddRow(Group, Text, Item->LabOrderID(), Image);
            if (const TEncounterLabOrderTests *Tests = Item->Tests())
                for (int T = 0; T < Tests->Count(); ++T) {
                    const TEncounterLabOrderTest *Test = (*Tests)[T];
                    // A test carries its order's ID, so editing from a test row opens the order.
                    // Its depth in the tree is what tells it from the order, as in DeleteItem.
                    AddRow(*Row,
                           Test->LabTestName() +
                               (Test->STAT() ? QStringLiteral(", STAT") : QString()),
                           Item->LabOrderID(), Image);
                }
        }
    });
}

void TfrmEncounterPlan::BuildRadiologyOrders(std::unique_ptr<TEncounterRadiologyOrders> Items) {
    if (!Items)
        Items = Svc()->GetRadiologyOrders(FEncounterID);
    const int Count = Items ? Items->Count() : 0;
    RebuildGroup(G::pgRadiologyOrders, Count, [&](TTreeListNode &Group) {
        for (int I = 0; I < Count; ++I) {
            const TEncounterRadiologyOrder *Item = (*Items)[I];
            // Two levels as for lab orders, the tests again under their order's ID; -1 because the
            // group has no picture.
            TTreeListNode *Row = AddRow(Group,
                                        Item->RadiologyFacilityName() +
                                            (Item->STAT() ? QStringLiteral(", STAT") : QString()),
                                        Item->RadiologyOrderID(), -1);
            if (const TEncounterRadiologyOrderTests *Tests = Item->Tests())
                for (int T = 0; T < Tests->Count(); ++T)
                    AddRow(*Row, (*Tests)[T]->RadiologyTestName(), Item->RadiologyOrderID(), -1);
        }
    });
}

void TfrmEncounterPlan::BuildReferrals() {
    if (cdsReferrals->Active()) {
        cdsReferrals->Refresh();
    } else {
        // The parameter belongs to the query behind the provider, not to the client data set, and
        // has to be set before Open runs the statement.
        auto *Query = static_cast<TZOLTAbstractQuery *>(cdsReferrals->Provider()->DataSet());
        Query->ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
        cdsReferrals->Open();
    }
    RebuildGroup(G::pgReferrals, cdsReferrals->RecordCount(), [&](TTreeListNode &Group) {
        // The loop moves the data set's own cursor, so First is needed to start at the top
        // wherever the cursor was left.
        for (cdsReferrals->First(); !cdsReferrals->Eof(); cdsReferrals->Next())
            AddRow(Group, cdsReferrals->FieldByName(QStringLiteral("REFERDESCRIPTION"))->AsString(),
                   cdsReferrals->FieldByName(QStringLiteral("REFERRALID"))->AsString(),
                   ImageOf(G::pgReferrals));
    });
}

void TfrmEncounterPlan::BuildEducation(std::unique_ptr<TEncounterEducationItems> Items) {
    if (!Items)
        Items = Svc()->GetEducation(FEncounterID);
    const int Count = Items ? Items->Count() : 0;
    RebuildGroup(G::pgEducation, Count, [&](TTreeListNode &Group) {
        for (int I = 0; I < Count; ++I)
            AddRow(Group, (*Items)[I]->PatientEducationName(), (*Items)[I]->OrderEducationID(),
                   ImageOf(G::pgEducation));
    });
}

void TfrmEncounterPlan::BuildFollowUps(std::unique_ptr<TEncounterFollowUps> Items) {
    if (!Items)
        Items = Svc()->GetFollowUps(FEncounterID);
    const int Count = Items ? Items->Count() : 0;
    RebuildGroup(G::pgFollowUps, Count, [&](TTreeListNode &Group) {
        for (int I = 0; I < Count; ++I) {
            const TEncounterFollowUp *Item = (*Items)[I];
            AddRow(Group,
                   GetFollowUpType(Item->FollowUpType(), Item->UnitType(), Item->Units1(),
                                   Item->Units2()),
                   Item->FollowUpID(), ImageOf(G::pgFollowUps));
        }
    });
}

void TfrmEncounterPlan::BuildVaccinations(std::unique_ptr<TEncounterVaccinations> Items) {
    if (!Items)
        Items = Svc()->GetVaccinations(FEncounterID);
    const int Count = Items ? Items->Count() : 0;
    RebuildGroup(G::pgVaccinations, Count, [&](TTreeListNode &Group) {
        for (int I = 0; I < Count; ++I)
            AddRow(Group, (*Items)[I]->VaccineName(), (*Items)[I]->VaccinationID(), -1);
    });
}

// Climbs from the node's parent, so a test two levels below its group is found as well as an order
// one level below. A group heading or a null node gives 0, which stands for no group; that is why
// the search starts at index 1.
TEncounterPlanGroup TfrmEncounterPlan::GroupOf(const TTreeListNode *Node) const {
    for (const TTreeListNode *At = Node ? Node->Parent() : nullptr; At; At = At->Parent())
        for (size_t I = 1; I < FGroupNodes.size(); ++I)
            if (FGroupNodes[I] == At)
                return TEncounterPlanGroup(I);
    return TEncounterPlanGroup(0);
}

// The null test matters: a group without rows has a null entry, which a null node would otherwise
// equal.
bool TfrmEncounterPlan::IsGroup(const TTreeListNode *Node, TEncounterPlanGroup Group) const {
    return Node && Node == FGroupNodes[size_t(Group)];
}

// Buttons and menu entries depend on this state alone and are switched here; the item actions also
// depend on the focused row, so SetToolbarState decides about them.
void TfrmEncounterPlan::SetReadOnly(bool Value) {
    TfrmZOLTDBForm::SetReadOnly(Value);
    for (QPushButton *Button : AddButtons)
        Button->setEnabled(!Value);
    for (QAction *Action : mnuAdd->actions())
        Action->setEnabled(!Value);
    SetToolbarState();
}

void TfrmEncounterPlan::SetToolbarState() {
    TTreeListNode *Node = tlsMain->FocusedNode();
    // Top-level nodes are group headings, so only a row with a parent counts as an item.
    const bool Item = tlsMain->Count() > 0 && Node && Node->Parent();
    // Edit still opens the item's editor, which shows a signed encounter's item unchanged.
    actEdit->setEnabled(Item);
    actDelete->setEnabled(Item && !ReadOnly());
    // Only assessments and procedures have an order the user can change, and comparing the direct
    // parent admits just the rows immediately below them.
    const bool Movable = Item && !ReadOnly() &&
                         (IsGroup(Node->Parent(), G::pgAssessments) ||
                          IsGroup(Node->Parent(), G::pgProcedures));
    // Movable is true only with a focused node, so Node is not null when its siblings are asked
    // for.
    actMoveUp->setEnabled(Movable && Node->GetPrevSibling());
    actMoveDown->setEnabled(Movable && Node->GetNextSibling());
    const TTreeListNode *Meds = GroupNode(G::pgMedications);
    // Depends on the medications group as a whole, neither on the focused row nor on the read-only
    // state.
    actProcessPrescriptions->setEnabled(Meds && Meds->Count() > 0);
}

// Calls the opener registered for the routine. Without one, adding a procedure goes to the orders
// editor and any other routine shows a message worded from EpRoutineInfo; a registered opener
// therefore also replaces the built-in way of adding a procedure.
void TfrmEncounterPlan::Run(TEncounterPlanRoutine Routine, const QString &ID, int OrderID,
                            std::int32_t ProcedureCodeID) {
    const auto Found = EpOpeners().find(Routine);
    if (Found == EpOpeners().end() && Routine == R::prAddProcedure) {
        // The orders editor is this module's own.
        uOrdersEditor::AddOrder(FEncounterID, FPatientID, OrderID, ProcedureCodeID, this);
        return;
    }
    if (Found == EpOpeners().end()) {
        const TEpRoutineInfo Info = EpRoutineInfo(Routine);
        ZOLTShowMessage(ChartsNeighbourText(Info.Kind, QLatin1String(Info.Title)));
        return;
    }
    // The call record is a local, so an opener whose window stays open has to take over the values
    // it needs.
    TEncounterPlanCall Call;
    Call.Plan = this;
    Call.ID = ID;
    Call.OrderID = OrderID;
    Call.ProcedureCodeID = ProcedureCodeID;
    // A copy: the opener may replace itself.
    const TEncounterPlanOpener Opener = Found->second;
    Opener(Call);
}

// Finds the routine by its caption, which must match EpAddButtons exactly; an unknown caption does
// nothing. The read-only test is repeated here, so it holds for callers other than the disabled
// buttons too.
void TfrmEncounterPlan::AddNew(const QString &Caption) {
    if (ReadOnly())
        return;
    for (const auto &[Text, Routine] : EpAddButtons) {
        if (Caption != QLatin1String(Text))
            continue;
        if (Routine == R::prAddAssessment) {
            const TTreeListNode *Group = GroupNode(G::pgAssessments);
            // Places count from 0, so the row count is the place behind the last row: three
            // assessments numbered 0 to 2 give 3 for the new one, and a missing group gives 0.
            Run(Routine, QString(), Group ? Group->Count() : 0);
        } else if (Routine == R::prAddProcedure) {
            // Kept up to date by BuildProcedures, which runs again after each saved or deleted
            // order of this encounter.
            Run(Routine, QString(), FNextProcOrderID);
        } else {
            Run(Routine);
        }
        return;
    }
}

// Does what the Procedure button does, but with the procedure code already chosen.
void TfrmEncounterPlan::AddOrder(std::int32_t ProcedureCodeID) {
    if (ReadOnly())
        return;
    Run(R::prAddProcedure, QString(), FNextProcOrderID, ProcedureCodeID);
}

void TfrmEncounterPlan::EditItem() {
    TTreeListNode *Node = tlsMain->FocusedNode();
    // A group heading has no parent and nothing to edit.
    if (!Node || !Node->Parent())
        return;
    const QString ID = Node->Strings(EpIDColumn);
    // A row for which GroupOf finds no group matches no case, and nothing is opened.
    switch (GroupOf(Node)) {
    case G::pgFollowUps:
        return Run(R::prEditFollowUp, ID);
    case G::pgEducation:
        // The same routine as the Patient Education button and, as there, called without an ID.
        return Run(R::prEditEducation);
    case G::pgAssessments:
        return Run(R::prEditProblem, ID);
    case G::pgMedications:
        return Run(R::prEditMedication, ID);
    case G::pgReferrals:
        return Run(R::prEditReferral, ID);
    case G::pgProcedures:
        // Procedures go straight to the orders editor, without a look among the openers.
        return uOrdersEditor::EditOrder(ID, this);
    case G::pgVaccinations:
        return Run(R::prEditVaccination, ID);
    case G::pgRadiologyOrders:
        return Run(R::prEditRadiologyOrder, ID);
    case G::pgLabOrders:
        return Run(R::prEditLabOrder, ID);
    }
}

void TfrmEncounterPlan::DeleteItem() {
    TTreeListNode *Node = tlsMain->FocusedNode();
    // The tests of a lab or radiology order go with their order.
    if (ReadOnly() || !Node || !Node->Parent() || Node->Parent()->Parent())
        return;
    const QString ID = Node->Strings(EpIDColumn);
    // No case removes the row itself: it goes when a later message makes the group be read again.
    // Assessments are deleted by this form and procedures by the orders editor; the other groups
    // hand the ID to an opener.
    switch (GroupOf(Node)) {
    case G::pgFollowUps:
        return Run(R::prDeleteFollowUp, ID);
    case G::pgEducation:
        return Run(R::prRemoveEducation, ID);
    case G::pgAssessments:
        return DeleteAssessment(ID);
    case G::pgMedications:
        return Run(R::prRemoveMedication, ID);
    case G::pgReferrals:
        return Run(R::prDeleteReferral, ID);
    case G::pgProcedures:
        uOrdersEditor::DeleteOrder(ID, FEncounterID, true, this);
        return;
    case G::pgVaccinations:
        return Run(R::prDeleteVaccination, ID);
    case G::pgRadiologyOrders:
        return Run(R::prDeleteRadiologyOrder, ID);
    case G::pgLabOrders:
        return Run(R::prDeleteLabOrder, ID);
    }
}

// The assessment's order links (the billing report's diagnoses of each order) go with it, and
// the windows hear of it as of any other assessment change.
void TfrmEncounterPlan::DeleteAssessment(const QString &ProblemID) {
    // Checked before the question, so a user without the permission is not asked to confirm.
    if (!ZOLTCheckPermission(ClassName(), QStringLiteral("PROBLEM"), TZOLTPermissionFlag::perDelete,
                             false))
        return;
    // Anything but an explicit yes leaves the assessment in place.
    if (AppMsgBox(QStringLiteral("Confirm Delete"), QStringLiteral("Confirm Delete"),
                  QStringLiteral("Are you sure you want to delete this assessment?"), QString(),
                  QString(), TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                  1, 0, ZOLTSoundOn(), nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    // One transaction for both statements: if the second fails, the assessment must not be left
    // without its order links.
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Query;
        // The links go before the assessment, so none points to a deleted one in between. Both
        // statements name their parameter alike, which lets one loop body serve them.
        for (const char *Sql : {"DELETE FROM ChOrd2Pr WHERE PROBLEMID = :PROBLEMID",
                                "DELETE FROM CHPROB WHERE PROBLEMID = :PROBLEMID"}) {
            Query.SQL()->SetText(QLatin1String(Sql));
            Query.ParamByName(QStringLiteral("PROBLEMID"))->SetAsString(ProblemID);
            Query.ExecSQL();
        }
    });
    // The plan hears this as every window does and reads its assessments again.
    TGUIDNotifier Notifier;
    // The notifier is a local whose address travels in the message, so receivers must read it
    // before AppMessage returns and must not keep the address.
    Notifier.ID = FEncounterID;
    // Reached only when the transaction has succeeded, as an exception leaves the method before
    // it. For assessments HandMessage compares the patient ID in the second parameter.
    AppMessage(this, QString(), EpMsg::AssessmentDeleted,
               reinterpret_cast<TZOLTMessageParam>(&Notifier), FPatientID);
}

void TfrmEncounterPlan::MoveUp() {
    Move(true);
}

void TfrmEncounterPlan::MoveDown() {
    Move(false);
}

// Moves the focused row one place among its siblings, then has Renumber store the new places. At
// either end of the group it returns without writing anything.
void TfrmEncounterPlan::Move(bool Up) {
    TTreeListNode *Node = tlsMain->FocusedNode();
    if (ReadOnly() || !Node || !Node->Parent())
        return;
    TTreeListNode *Group = Node->Parent();
    // Only these two groups have a stored order; a row deeper in the tree fails as well, because
    // its parent is not a group.
    if (!IsGroup(Group, G::pgAssessments) && !IsGroup(Group, G::pgProcedures))
        return;
    if (Up) {
        TTreeListNode *Previous = Node->GetPrevSibling();
        if (!Previous)
            return;
        Node->MoveTo(Previous, TNodeAttachMode::natlInsert);
    } else {
        // Inserting places a row in front of another, so moving down means inserting in front of
        // the row after next: B in A, B, C, D goes before D and gives A, C, B, D. If the next row
        // is the last there is no such row, and B is added at the end.
        TTreeListNode *Next = Node->GetNextSibling();
        if (!Next)
            return;
        if (TTreeListNode *After = Next->GetNextSibling())
            Node->MoveTo(After, TNodeAttachMode::natlInsert);
        else
            Node->MoveTo(Next, TNodeAttachMode::natlAdd);
    }
    // Comes after the move, since the numbers are taken from the rows' positions in the tree.
    Renumber(*Group);
    SetToolbarState();
}

// The rows take their places as numbers at once; the stored numbers all or none, so a failure
// leaves the stored order as it was.
void TfrmEncounterPlan::Renumber(TTreeListNode &Group) {
    // The two groups are stored in different tables under different keys, so this decides both the
    // statement and the parameter name.
    const bool Assessments = IsGroup(&Group, G::pgAssessments);
    const QString Key = Assessments ? QStringLiteral("PROBLEMID") : QStringLiteral("ENCORDERID");
    QList<QPair<QString, int>> Rows;
    for (int I = 0; I < Group.Count(); ++I) {
        TTreeListNode *Row = Group.Items(I);
        // The text column and the integer sort key have to change together, or the next sort would
        // bring back the old order.
        Row->SetStrings(EpOrderIDColumn, EpOrderText(I));
        Row->SetValues(EpSortColumn, Variant(I));
        // Collected first, so the transaction works from a fixed list and does not depend on the
        // tree.
        Rows.append({Row->Strings(EpIDColumn), I});
    }
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Query;
        // The key parameter in each statement must bear the name held in Key, because the loop
        // below sets it by that name.
        Query.SQL()->SetText(Assessments ? QStringLiteral("UPDATE CHPROB SET ORDERID = :ORDERID "
                                                          "WHERE PROBLEMID = :PROBLEMID")
                                         : QStringLiteral("UPDATE CHORDER  SET ORDERID = :ORDERID "
                                                          "WHERE ENCORDERID = :ENCORDERID"));
        // Prepared once and run for each row with new values. Every row is written, moved or not,
        // so after a move in a group of three the stored numbers are 0, 1 and 2 even if they had
        // gaps before.
        Query.Prepare();
        try {
            for (const auto &[ID, OrderID] : Rows) {
                Query.ParamByName(QStringLiteral("ORDERID"))->SetAsInteger(OrderID);
                Query.ParamByName(Key)->SetAsString(ID);
                Query.ExecSQL();
            }
        } catch (...) {
            // Unprepared on the failure path too; the exception then goes on so that the
            // transaction sees it.
            Query.UnPrepare();
            throw;
        }
        Query.UnPrepare();
    });
}

void TfrmEncounterPlan::CheckWarnings() {
    std::unique_ptr<TDrugCheckList> Warnings;
    {
        // The block ends the client's life before any window opens; the list belongs to Warnings
        // and outlives it.
        TDrugCheckSvcClient Client;
        Warnings = Client.Svc()->DrugCheckByPatient(FPatientID, QString());
    }
    // A null answer and an empty list both count as no warnings.
    if (!Warnings || Warnings->Count() == 0) {
        AppMsgBox(QStringLiteral("Information"), QStringLiteral("Information"),
                  QStringLiteral("There were no warnings for the patient's active medications."),
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
        return;
    }
    // Run cannot pass the warnings on, so a registered opener is called directly here; Run serves
    // only to show its message when there is none.
    const auto Found = EpOpeners().find(R::prDrugInteractions);
    if (Found == EpOpeners().end()) {
        Run(R::prDrugInteractions);
        return;
    }
    TEncounterPlanCall Call;
    Call.Plan = this;
    // Lent for the length of the call: Warnings still owns the list and frees it when this method
    // returns, so an opener must not keep the pointer.
    Call.Warnings = Warnings.get();
    // Copied for the same reason as in Run.
    const TEncounterPlanOpener Opener = Found->second;
    Opener(Call);
}

void TfrmEncounterPlan::ProcessPrescriptions() {
    Run(R::prProcessPrescriptions);
}

// Reads again the group a message concerns, provided the message names this encounter or, for some
// kinds, this patient.
void TfrmEncounterPlan::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                    TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    // Before Init there is no encounter and no group to refresh.
    if (FEncounterID.isEmpty())
        return;
    // A lambda, so that Param1 is read as a notifier only in the cases that expect one; other
    // messages may carry something else there.
    const auto ForThisEncounter = [&] { return EpNotifiedEncounter(Param1) == FEncounterID; };
    // Compared in 64 bits, so a wider value is not cut down to a matching patient ID.
    const bool ForThisPatient = qint64(Param2) == FPatientID;
    switch (Msg) {
    case EpMsg::AssessmentSaved:
    case EpMsg::AssessmentDeleted:
        // Matched by patient alone, so a change made from another encounter of the same patient
        // also leads to a fresh read.
        if (!ForThisPatient)
            return;
        BuildAssessments();
        break;
    case EpMsg::OrderSaved:
    case EpMsg::OrderDeleted:
        if (!ForThisEncounter())
            return;
        BuildProcedures();
        break;
    case EpMsg::FollowUpSaved:
    case EpMsg::FollowUpDeleted:
        if (!ForThisEncounter())
            return;
        BuildFollowUps();
        break;
    case EpMsg::MedicationSaved:
    case EpMsg::MedicationDeleted:
        // Either match is enough: the encounter named by the notifier or the patient in the second
        // parameter.
        if (!ForThisEncounter() && !ForThisPatient)
            return;
        BuildMedications();
        break;
    case EpMsg::EducationSaved:
    case EpMsg::EducationDeleted:
        if (!ForThisEncounter())
            return;
        BuildEducation();
        break;
    case EpMsg::ReferralSaved:
    case EpMsg::ReferralDeleted:
        if (!ForThisEncounter())
            return;
        BuildReferrals();
        break;
    case EpMsg::LabOrderSaved:
    case EpMsg::LabOrderDeleted:
        if (!ForThisEncounter())
            return;
        BuildLabOrders();
        break;
    case EpMsg::VaccinationsChanged:
        if (!ForThisEncounter())
            return;
        // This one message stands for both groups, so both are read again.
        BuildVaccinations();
        BuildRadiologyOrders();
        break;
    default:
        // Returns instead of breaking, so unrelated messages skip the toolbar update below.
        return;
    }
    SetToolbarState();
}

void TfrmEncounterPlan::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    // Null for messages of any other class. Of the data changes, only those that list this
    // encounter among their related data are followed.
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    if (!Change || FEncounterID.isEmpty() ||
        !Change->RelatedDataIDList().Contains(QStringLiteral("Encounter"), FEncounterID))
        return;
    // The names must match the types the constructor subscribed to; a change of any other type is
    // ignored.
    if (Change->IsType(QStringLiteral("Lab Orders")))
        BuildLabOrders();
    else if (Change->IsType(QStringLiteral("RADIOLOGYORDER")))
        BuildRadiologyOrders();
    else if (Change->IsType(QStringLiteral("Vaccinations")))
        BuildVaccinations();
    else
        return;
    SetToolbarState();
}
