/*
 * Lets the user pick one of a patient's encounters and passes the choice on to the mail merge's
 * parameters. RegisterParams comes first: it finds or creates the parameters, loads the patient's
 * encounters and applies an encounter that is already set. After that a click or Enter in the
 * drop-down goes through AcceptRow to ChooseEncounter, which fills the encounter, location,
 * provider and referral parameters and notifies the wizard. A change of patient arrives through
 * ParamsChanged and reloads the rows. Changes in the sections frame are gathered by a timer before
 * they are written to the encounter parameter.
 */
#include "uMailMergeCriteriaEncounter.h"

#include "uEncounterMMCriteriaInclude.h"
#include "uMailMergeCharts.h"
#include "uPlugInIntfCharts.h"

#include "uMailMergeKVLib.h"
#include "uReferData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTTimerPool.h"

#include "DB/DB.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmMailMergeCriteriaEncounter, TfrmZOLTMailMergeCriterialPanel)

namespace {

// Gives the free functions and the class one translation context. Qt returns the source text
// itself when it finds no translation.
QString MceText(const char *Source) {
    return QCoreApplication::translate("uMailMergeCriteriaEncounter", Source);
}

// Every further change starts this delay again, so a burst of changes in the sections ends in one
// notification.
constexpr int SectionsDelay = 750;

// Returns the parameter already registered under ParamID if it has type T, so that panels share
// one object. If there is none, or it has another type, a new T is registered and returned. The
// result is never null.
template <class T> T *MceParam(IZOLTMailMergeExecuteFormIntf *Wizard, const QString &ParamID) {
    TZOLTMailMergeParam *Existing = nullptr;
    if (Wizard->DoesParamExist(ParamID, Existing))
        if (auto *Typed = dynamic_cast<T *>(Existing))
            return Typed;
    auto *Param = new T;
    Wizard->RegisterParam(Param);
    return Param;
}

// A null date gives an empty string, which leaves the grid cell blank. 5 March 2024 becomes
// "03/05/2024".
QString MceDate(const TField &Field) {
    return Field.IsNull() ? QString()
                          : FormatDateTime(QStringLiteral("mm/dd/yyyy"), Field.AsDateTime());
}

// In this format "nn" stands for minutes, since "mm" means months, and AM/PM selects the 12-hour
// clock: 14:05 becomes "02:05 PM".
QString MceTime(const TField &Field) {
    return Field.IsNull() ? QString()
                          : FormatDateTime(QStringLiteral("hh:nn AM/PM"), Field.AsDateTime());
}

} // namespace

TfrmMailMergeCriteriaEncounter::TfrmMailMergeCriteriaEncounter(TComponent *AOwner)
    : TfrmZOLTMailMergeCriterialPanel(AOwner) {
    SetTitle(MceText("Encounter Criteria"));
    lblEncounter = new QLabel(MceText("Encounter"), pnlContent);
    lblEncounter->setGeometry(8, 4, 260, 16);
    edtEncounter = new QLineEdit(pnlContent);
    edtEncounter->setObjectName(QStringLiteral("edtEncounter"));
    // The text merely displays the choice held in FEncounterID, so typing is blocked; a mouse
    // press on it opens the list through eventFilter.
    edtEncounter->setReadOnly(true);
    edtEncounter->setGeometry(8, 22, 236, 22);
    edtEncounter->installEventFilter(this);
    lblEncounter->setBuddy(edtEncounter);
    btnDropDown = new QToolButton(pnlContent);
    btnDropDown->setObjectName(QStringLiteral("btnDropDown"));
    btnDropDown->setArrowType(Qt::DownArrow);
    btnDropDown->setGeometry(244, 22, 24, 22);
    connect(btnDropDown, &QToolButton::clicked, this, [this] { ShowDropDown(); });

    // A popup is a window of its own that Qt closes on a click outside it. It still belongs to
    // this panel and is destroyed with it.
    pnlDropDown = new QFrame(this, Qt::Popup);
    pnlDropDown->setObjectName(QStringLiteral("pnlDropDown"));
    pnlDropDown->setFrameShape(QFrame::Box);
    auto *Layout = new QVBoxLayout(pnlDropDown);
    Layout->setContentsMargins(1, 1, 1, 1);
    grdEncounters = new QTreeWidget(pnlDropDown);
    grdEncounters->setObjectName(QStringLiteral("grdEncounters"));
    grdEncounters->setRootIsDecorated(false);
    grdEncounters->setHeaderLabels({MceText("Date"), MceText("Time"), MceText("Description"),
                                    MceText("Provider"), MceText("Location")});
    grdEncounters->header()->resizeSection(0, 80);
    grdEncounters->header()->resizeSection(1, 70);
    grdEncounters->header()->resizeSection(2, 160);
    grdEncounters->header()->resizeSection(3, 120);
    grdEncounters->installEventFilter(this);
    Layout->addWidget(grdEncounters);
    pnlDropDown->resize(560, 200);
    connect(grdEncounters, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *Item) { AcceptRow(grdEncounters->indexOfTopLevelItem(Item)); });

    // Built with the panel as owner, then moved under pnlContent so that the geometry below counts
    // from there.
    fraSections = new TfraEncounterSelectBrokers(this);
    fraSections->setParent(pnlContent);
    fraSections->setGeometry(8, 50, 260, 220);
    fraSections->hide();
    // The edit box ends at 22 + 22 = 44, so 50 leaves a margin of 6 with the sections hidden. With
    // them shown the frame ends at 50 + 220 = 270, and the same margin gives the 276 used in
    // ChooseEncounter.
    SetContentHeight(50);
    edtEncounter->setText(MceText("< None >"));
}

TfrmMailMergeCriteriaEncounter::~TfrmMailMergeCriteriaEncounter() {
    // The timer's callback captures this, so a pending one must not outlive the panel. A handle of
    // -1 means none is pending, and the globals or their pool may already be gone.
    if (FTimerHandle != -1 && ZOLTGlobals() && ZOLTGlobals()->TimerPool)
        ZOLTGlobals()->TimerPool->Remove(FTimerHandle);
}

// Valid is set in either mode; Silent just suppresses the message at the edit box. LoadEncounters
// clears FEncounterID, so the panel is invalid after a reload until an encounter is chosen.
void TfrmMailMergeCriteriaEncounter::CheckValidity(bool Silent, bool &Valid) {
    Valid = !FEncounterID.isEmpty();
    if (!Valid && !Silent)
        IssueAtControl(edtEncounter, MceText("Problem"), MceText("No encounter selected."),
                       TZOLTFormUserNotificationType::untError);
}

void TfrmMailMergeCriteriaEncounter::ParamsChanged(TZOLTMailMergeParamList &Params) {
    TfrmZOLTMailMergeCriterialPanel::ParamsChanged(Params);
    // Compares with the patient loaded last, so changes to other parameters, including those this
    // panel reports itself, neither repeat the query nor drop the choice.
    if (FPatParam && FPatParam->PatientID != FLastPatientID) {
        LoadEncounters(FPatParam->PatientID);
        // Back to no encounter until the user picks one for this patient.
        edtEncounter->setText(MceText("< None >"));
        fraSections->hide();
        SetContentHeight(50);
        SetTitle(MceText("Encounter: ") + edtEncounter->text());
        UpdateState();
    }
}

void TfrmMailMergeCriteriaEncounter::RegisterParams() {
    IZOLTMailMergeExecuteFormIntf *Wizard = ExecuteFormIntf;
    const TMailMergeSharedParams &Shared = MailMergeSharedConsts().Params;
    TZOLTMailMergeParam *Existing = nullptr;
    // The cast is tested as well as the ID, because a parameter of another type under this ID
    // couldn't be used as a patient.
    if (Wizard->DoesParamExist(Shared.PatientID, Existing) &&
        dynamic_cast<TMailMergeParamSinglePatient *>(Existing)) {
        FPatParam = static_cast<TMailMergeParamSinglePatient *>(Existing);
        LoadEncounters(FPatParam->PatientID);
    } else {
        FPatParam = new TMailMergeParamSinglePatient;
        // With no patient yet, -1 is also what LoadEncounters stores in FLastPatientID, so the
        // first real patient counts as a change in ParamsChanged.
        FPatParam->PatientID = -1;
        LoadEncounters(-1);
        Wizard->RegisterParam(FPatParam);
    }
    // These four have to be set before ChooseEncounter runs below, since it skips whichever of
    // them is still null.
    FLocParam = MceParam<TMailMergeParamLocation>(Wizard, Shared.LocationID);
    FRefFromParam = MceParam<TMailMergeParamReferFromDoc>(Wizard, Shared.ReferFromID);
    FRefToParam = MceParam<TMailMergeParamReferToDoc>(Wizard, Shared.ReferToID);
    FRendProvParam = MceParam<TMailMergeParamRenderingProv>(Wizard, Shared.RenderingProviderID);
    const QString EncounterParamID = MailMergeChartsConsts().Params.EncounterID;
    Existing = nullptr;
    if (Wizard->DoesParamExist(EncounterParamID, Existing) &&
        dynamic_cast<TMailMergeParamEncounter *>(Existing)) {
        FParam = static_cast<TMailMergeParamEncounter *>(Existing);
        // Needs the rows loaded above, because an ID that isn't among them throws. Silent, as this
        // is setup and not a choice by the user.
        ChooseEncounter(FParam->EncounterID, true);
    } else {
        FParam = new TMailMergeParamEncounter;
        ChooseEncounter(QString(), true);
        Wizard->RegisterParam(FParam);
    }
    UpdateState();
}

// Replaces the rows with those of PatientID and forgets the current choice. FRows and the grid are
// filled in the same order and the grid isn't sorted, so a grid index is also an index into FRows;
// AcceptRow relies on this.
void TfrmMailMergeCriteriaEncounter::LoadEncounters(std::int32_t PatientID) {
    FLastPatientID = PatientID;
    FEncounterID.clear();
    FRows.clear();
    TZOLTAbstractQuery Query;
    // The NULL test is needed because in SQL NULL <> 'D' isn't true, so encounters without a
    // status would otherwise drop out. Sorting in descending order puts the newest encounter in
    // row 0.
    Query.SQL()->SetText(QStringLiteral(
        "SELECT ENCOUNTERDATE, ENCOUNTERTIME, ENCOUNTERNAME, ENCOUNTERID, LOCATIONID, "
        "LOCATIONNAME, DOCTORID, DOCTORNAME, REFERDOCTORID FROM CHENCNTR WHERE PATIENTID = "
        ":PatientID AND (ENCOUNTERSTATUS IS NULL OR ENCOUNTERSTATUS <> 'D') ORDER BY "
        "ENCOUNTERDATE DESC, ENCOUNTERTIME DESC"));
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        const auto Text = [&](const char *Name) {
            return Query.FieldByName(QLatin1String(Name))->AsString();
        };
        const auto Number = [&](const char *Name) {
            return Query.FieldByName(QLatin1String(Name))->AsInteger();
        };
        // The values go in by position, so their order must match the members of TRow.
        FRows.push_back({Text("ENCOUNTERID"),
                         MceDate(*Query.FieldByName(QStringLiteral("ENCOUNTERDATE"))),
                         MceTime(*Query.FieldByName(QStringLiteral("ENCOUNTERTIME"))),
                         Text("ENCOUNTERNAME"), Text("DOCTORNAME"), Text("LOCATIONNAME"),
                         Number("LOCATIONID"), Number("DOCTORID"), Number("REFERDOCTORID")});
    }
    // Holds back repainting while the grid is emptied and refilled.
    grdEncounters->setUpdatesEnabled(false);
    grdEncounters->clear();
    for (const TRow &Row : FRows)
        new QTreeWidgetItem(grdEncounters,
                            {Row.DateText, Row.TimeText, Row.Name, Row.Doctor, Row.Location});
    // Just highlights the newest row, so that Enter has something to accept. It doesn't emit
    // itemClicked, so no encounter is chosen by loading.
    if (!FRows.empty())
        grdEncounters->setCurrentItem(grdEncounters->topLevelItem(0));
    grdEncounters->setUpdatesEnabled(true);
}

// Makes EncounterID the current choice, or clears it if the ID is empty. The ID must belong to a
// row from the last LoadEncounters. Silent leaves out the notification to the wizard but still
// updates the parameters and controls.
void TfrmMailMergeCriteriaEncounter::ChooseEncounter(const QString &EncounterID, bool Silent) {
    FEncounterID = EncounterID;
    if (FParam)
        FParam->EncounterID = EncounterID;
    if (!EncounterID.isEmpty()) {
        const auto It = std::find_if(FRows.begin(), FRows.end(), [&](const TRow &Row) {
            return Row.EncounterID == EncounterID;
        });
        if (It == FRows.end())
            throw Exception(MceText("Encounter not found!"));
        // Gives, for example, "03/05/2024 - Office Visit", which the title below repeats after its
        // own prefix.
        edtEncounter->setText(It->DateText + QStringLiteral(" - ") + It->Name);
        // Init must come before GetSelection, so that ExtraInfo receives the selection for this
        // encounter and not for the previous one.
        fraSections->Init(EncounterID, FLastPatientID, this);
        if (FParam)
            fraSections->GetSelection(&FParam->ExtraInfo);
        fraSections->show();
        SetContentHeight(276);
        if (FLocParam)
            FLocParam->LocationID = It->LocationID;
        if (FRendProvParam)
            FRendProvParam->RenderingProvID = It->DoctorID;
        if (FRefFromParam)
            FRefFromParam->ReferFromDocID = It->ReferDoctorID;
        FillReferredTo(EncounterID);
    } else {
        edtEncounter->setText(MceText("< None >"));
        fraSections->hide();
        SetContentHeight(50);
    }
    SetTitle(MceText("Encounter: ") + edtEncounter->text());
    UpdateState();
    // Comes last, so that whoever reacts finds the location, provider and referral values already
    // in place.
    if (!Silent && ExecuteFormIntf && FParam)
        ExecuteFormIntf->ParamChanged(FParam);
}

// Offers the doctors this encounter was referred to as quick choices. The inner join leaves out
// referrals whose doctor has no REFERDOC record.
void TfrmMailMergeCriteriaEncounter::FillReferredTo(const QString &EncounterID) {
    if (!FRefToParam)
        return;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT ChOrdRef.ReferID, ChOrdRef.ReferReason, REFERDOC.NAMEPREFIX, REFERDOC.FIRSTNAME, "
        "REFERDOC.MIDDLENAME, REFERDOC.LASTNAME, REFERDOC.NAMESUFFIX, REFERDOC.NAMEALIAS, "
        "REFERDOC.REFERDOCTORINACTIVE, REFERDOC.REFERLOCATIONID FROM ChOrdRef INNER JOIN REFERDOC "
        "ON ChOrdRef.REFERID = REFERDOC.REFERDOCTORID WHERE ChOrdRef.EncounterID = :EncounterID "
        "AND ChOrdRef.ReferType = :ReferType"));
    Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(EncounterID);
    Query.ParamByName(QStringLiteral("ReferType"))->SetAsString(QStringLiteral("P"));
    Query.Open();
    FRefToParam->QuickIDsChanged = true;
    // The list holds plain pointers to objects created below, so they are deleted before the list
    // is cleared; clear() alone would leak them.
    qDeleteAll(FRefToParam->QuickIDs);
    FRefToParam->QuickIDs.clear();
    for (; !Query.Eof(); Query.Next()) {
        const auto Text = [&](const char *Name) {
            return Query.FieldByName(QLatin1String(Name))->AsString();
        };
        auto *Doc = new uReferData::TReferDoc;
        Doc->ReferDocID = Query.FieldByName(QStringLiteral("ReferID"))->AsInteger();
        Doc->ReferLocID = Query.FieldByName(QStringLiteral("REFERLOCATIONID"))->AsInteger();
        Doc->NamePrefix = Text("NAMEPREFIX");
        Doc->FirstName = Text("FIRSTNAME");
        Doc->MiddleName = Text("MIDDLENAME");
        Doc->LastName = Text("LASTNAME");
        Doc->NameSuffix = Text("NAMESUFFIX");
        Doc->NameAlias = Text("NAMEALIAS");
        // Tests just the first letter, in upper case: "T" or "TRUE" means inactive, while an empty
        // text counts as active.
        Doc->Inactive = Text("REFERDOCTORINACTIVE").startsWith(QLatin1Char('T'));
        FRefToParam->QuickIDs.append(Doc);
    }
    // Preselects a doctor if there is exactly one entry, and otherwise sets -1. Entries are
    // counted, not doctors, so two referrals to the same doctor also give -1.
    FRefToParam->ReferToDocID =
        FRefToParam->QuickIDs.size() == 1 ? FRefToParam->QuickIDs.first()->ReferDocID : -1;
}

void TfrmMailMergeCriteriaEncounter::ShowDropDown() {
    // The popup is a top-level window, so it needs screen coordinates; the edit box's height as y
    // puts it directly below the box.
    pnlDropDown->move(edtEncounter->mapToGlobal(QPoint(0, edtEncounter->height())));
    pnlDropDown->show();
    // Lets the arrow keys and Enter work in the grid at once.
    grdEncounters->setFocus();
}

// Closes the list in every case. Row is -1 if the grid has no current item, and then nothing is
// chosen. Picking the current encounter again is ignored, which keeps the sections and the
// dependent parameters as they are.
void TfrmMailMergeCriteriaEncounter::AcceptRow(int Row) {
    pnlDropDown->hide();
    if (Row < 0 || Row >= int(FRows.size()))
        return;
    if (FRows[size_t(Row)].EncounterID != FEncounterID)
        ChooseEncounter(FRows[size_t(Row)].EncounterID, false);
}

bool TfrmMailMergeCriteriaEncounter::eventFilter(QObject *Watched, QEvent *Event) {
    // Enter accepts the highlighted row here, while mouse clicks arrive through itemClicked.
    // Returning true keeps the key from being handled a second time.
    if (Watched == grdEncounters && Event->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent *>(Event)->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            AcceptRow(grdEncounters->indexOfTopLevelItem(grdEncounters->currentItem()));
            return true;
        }
    }
    if (Watched == edtEncounter && Event->type() == QEvent::MouseButtonPress) {
        ShowDropDown();
        return true;
    }
    return TfrmZOLTMailMergeCriterialPanel::eventFilter(Watched, Event);
}

void TfrmMailMergeCriteriaEncounter::EncounterSelectBrokersModified() {
    // Without a timer pool the change is applied at once instead of being lost.
    TZOLTTimerPool *Pool = ZOLTGlobals() ? ZOLTGlobals()->TimerPool.get() : nullptr;
    if (!Pool) {
        SectionsTimerFired();
        return;
    }
    // Removes the pending timer before adding a new one, so at most one is waiting and the delay
    // counts from the latest change.
    if (FTimerHandle != -1)
        Pool->Remove(FTimerHandle);
    FTimerHandle = Pool->AddOneTime(SectionsDelay, [this](int) { SectionsTimerFired(); });
}

void TfrmMailMergeCriteriaEncounter::SectionsTimerFired() {
    // The one-time timer is spent, so its handle is dropped first; otherwise the next change or
    // the destructor would try to remove it again.
    FTimerHandle = -1;
    if (!FParam)
        return;
    fraSections->GetSelection(&FParam->ExtraInfo);
    if (ExecuteFormIntf)
        ExecuteFormIntf->ParamChanged(FParam);
}

void MailMergeCriteriaEncounterRegistrations::Register() {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    // The type and the Encounter collection's ID tie this panel to that value collection. The
    // factory creates the panel, so nothing is built here, but the charts plug-in must already
    // exist.
    Item->ItemTypeID = ZOLTMailMergeConsts().PlugInTypeIDs().ValueCollectionUISingle;
    Item->Index = MailMergeChartsConsts().ValColls->Encounter->ID;
    Item->Title = MceText("Encounter Criteria");
    Item->OrderID = 2000;
    ChartsPlugIn()->AddPlugInItem(
        std::move(Item), ZOLTMailMergeCriteriaPanelFactory<TfrmMailMergeCriteriaEncounter>());
}
