/*
 * Runs the working view of one encounter note and the MDI window around it. An encounter is either
 * made of sections, whose rows in cdsBrokers are rendered into the history, exam and plan views,
 * or a free document kept in the object manager; template type "T" selects the document. Clicks in
 * the rendered views arrive as a button tag and a panel tag, change section rows, and lead through
 * StartGenNote() and a short timer to a new rendering. FLastClass and FInsOrd carry the place of
 * insertion from the click to a later menu choice or search result. Init() has to run before the
 * form is used, since it sets the patient before the encounter is loaded.
 */
#include "uChartTabCurrentEncounter.h"
#include "uChartsNeighbourWindows.h"
#include "uEncounterActions.h"
#include "uEncounterEditor.h"
#include "uEncounterMMCriteriaInclude.h"
#include "uMailMergeCharts.h"
#include "uEncounterNoteEngine.h"
#include "uEncounterNotePanels.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateInclude.h"
#include "uTemplateItemTextEditor.h"
#include "uTemplateManager.h"

#include "uMailMergeExecute.h"
#include "uMailMergeKVLib.h"
#include "uMailMergeManager.h"

#include "uObjectManagerInclude.h"
#include "uPatientProcedures.h"
#include "uPatientSvcClient.h"
#include "uTaskInclude.h"

#include "ZOLT.DB.Lib.h"
#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTUIHelper.h"

#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "Log/CodeSite.h"
#include "RTL/Streams.h"
#include "RichText/RVBuilder.h"
#include "RichText/RVNative.h"
#include "RichText/RVStyle.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Class codes as stored in TEMPLATEBROKERCLASS. History has class HPI but the anchor type HIS in
// GenerateNote(), so the two must not be mixed up; exam and plan use one code for both.
const QString CteHistory = QStringLiteral("HPI");
const QString CteExam = QStringLiteral("EXM");
const QString CtePlan = QStringLiteral("PLN");
const QString CtePermission = QStringLiteral("Encounters");

// The template brokers changed.
constexpr int CteBrokersAdded = 88;
constexpr int CteBrokersChanged = 89;

// The form owns the records in its item lists. Freeing and emptying go together, so that a panel
// tag cannot reach a deleted record.
void CteClearItems(QList<TTemplateBrokerInfo *> &Items) {
    qDeleteAll(Items);
    Items.clear();
}

QTextEdit *CteNewView(QWidget *Parent, bool Editable) {
    auto *View = new QTextEdit(Parent);
    View->setReadOnly(!Editable);
    // Set after setReadOnly(), which replaces the interaction flags; otherwise selection by
    // keyboard would be lost.
    if (!Editable)
        View->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return View;
}

QString CteField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

// A panel under a caption button; a click on the caption shows or hides Body.
QWidget *CteNewCollapsible(QWidget *Parent, const QString &Caption, QToolButton *&Button,
                           QWidget *&Body) {
    auto *Panel = new QWidget(Parent);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Button = new QToolButton(Panel);
    Button->setText(Caption);
    Button->setAutoRaise(true);
    Button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Layout->addWidget(Button);
    Body = new QWidget(Panel);
    // A layout built with a widget as parent installs itself on it, so Body->layout() is valid on
    // the next line and for the callers that add their content.
    new QVBoxLayout(Body);
    Body->layout()->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Body, 1);
    // isHidden() tells whether Body itself was hidden, whatever its parents show, so each click
    // reverses the last one.
    QObject::connect(Button, &QToolButton::clicked, Body,
                     [Body] { Body->setVisible(Body->isHidden()); });
    return Panel;
}

} // namespace

KV_DEFINE_CLASS(TfrmChartTabCurrentEncounter, TfrmZOLTDBForm)
KV_DEFINE_CLASS(TfrmEncounterNoteEditor, TfrmZOLTDBForm)

// -- the current encounter form

TfrmChartTabCurrentEncounter::TfrmChartTabCurrentEncounter(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FBrokerList(std::make_unique<TMemDataSet>())
    , FTimer(NewEncounterNoteTimer(200)) {
    FEngine = new TfrmEncounterNoteEngine(this);
    // The timer belongs to the form, so this cannot dangle in the callback. Changes that follow
    // each other within 200 ms end in one regeneration.
    FTimer->OnTimer = [this] { GenNoteTimerFired(); };
    if (ZOLTGlobals())
        ZOLTGlobals()->NeedLegacyObjManIntf(FObjMan);
    // The dataset is opened later by OpenSections(), which supplies EncounterID. The ORDER BY
    // gives the row order in which sections are rendered and renumbered.
    cdsBrokers = ZOLTAdminNewClientData(
        this, QStringLiteral("cdsBrokers"),
        QStringLiteral("SELECT * FROM ChBridge WHERE OwnerID = :EncounterID AND BridgeType = '' "
                       "ORDER BY OrderID"),
        {QStringLiteral("BRIDGEID")});

    auto *Layout = new QVBoxLayout(this);
    auto *Bar = new QToolBar(this);
    Layout->addWidget(Bar);
    for (const char *Caption : {"Find", "Manage Templates", "Manage Vitals", "Billing Report",
                                "Merge", "Read Graphs", "Close"})
        ToolbarActions << Bar->addAction(QLatin1String(Caption));
    // ToolbarClicked() tells the buttons apart by caption, so a text changed in the list above has
    // to be changed there too.
    for (QAction *Action : ToolbarActions)
        QObject::connect(Action, &QAction::triggered, this, [this, Caption = Action->text()] {
            Guarded([&] { ToolbarClicked(Caption); });
        });
    // Hides "Find", which must stay first in the list: PageChanged() reaches it by position and
    // shows it only on the preview tab.
    ToolbarActions.first()->setVisible(false);
    pgcMain = new QTabWidget(this);
    Layout->addWidget(pgcMain);
    pnlWork = new QWidget;
    pgcMain->addTab(pnlWork, QStringLiteral("Generate"));
    rvPreview = CteNewView(nullptr, false);
    pgcMain->addTab(rvPreview, QStringLiteral("Preview"));
    auto *Work = new QVBoxLayout(pnlWork);
    edtChiefComplaint = new TZOLTButtonEdit(this);
    edtChiefComplaint->setParent(pnlWork);
    edtChiefComplaint->setObjectName(QStringLiteral("edtChiefComplaint"));
    edtChiefComplaint->OnButtonClick = [this] {
        if (!FEncounterID.isEmpty())
            EditEncounter(FEncounterID);
    };
    Work->addWidget(edtChiefComplaint);
    auto *Split = new QSplitter(Qt::Vertical, pnlWork);
    Work->addWidget(Split);
    CteNewCollapsible(Split, QStringLiteral("History and Exam"), capHistoryExam, pnlHistoryExam);
    splHistoryExam = new QSplitter(Qt::Horizontal, pnlHistoryExam);
    pnlHistoryExam->layout()->addWidget(splHistoryExam);
    // Resizes of this panel go to eventFilter(), which divides the width between the history and
    // exam views.
    pnlHistoryExam->installEventFilter(this);
    rvHistory = CteNewView(splHistoryExam, true);
    rvExam = CteNewView(splHistoryExam, true);
    CteNewCollapsible(Split, QStringLiteral("Assessment and Plan"), capPlan, pnlPlan);
    FNewPlan = TfrmZOLTForm::CreateEmbedded<TfrmEncounterPlan>(pnlPlan);
    pnlPlan->layout()->addWidget(FNewPlan);
    FNewPlan->ClassFormShow();
    FNewPlan->setWindowTitle(QStringLiteral("Assessment and Plan"));
    CteNewCollapsible(Split, QStringLiteral("Encounter Actions"), capActions, pnlActions);
    FActions = TfrmZOLTForm::CreateEmbedded<TfrmEncounterActions>(pnlActions);
    pnlActions->layout()->addWidget(FActions);
    FActions->ClassFormShow();
    FSelectReceiver = NewSearchSelectForwarder(this, this);
    for (QTextEdit *View : {rvHistory, rvExam, FNewPlan->rvNotes})
        HandleNotePanelClicks(*View);
    pmTemplates = new QMenu(this);
    // Stays hidden until LoadEncounter() has an encounter to show.
    pnlWork->setVisible(false);
    // Connected after the tabs were added, because adding the first tab already emits
    // currentChanged.
    QObject::connect(pgcMain, &QTabWidget::currentChanged, this,
                     [this](int Index) { Guarded([&] { PageChanged(Index); }); });
    pgcMain->setCurrentIndex(0);
}

TfrmChartTabCurrentEncounter::~TfrmChartTabCurrentEncounter() {
    CteClearItems(FHistoryItems);
    CteClearItems(FExamItems);
    CteClearItems(FPlanItems);
}

// The callback is stored in the timer object, so a replacement must be wired again. A start still
// pending in the old timer is lost with it; the collected classes stay until the next start.
void TfrmChartTabCurrentEncounter::SetGenNoteTimer(std::unique_ptr<TEncounterNoteTimer> Timer) {
    FTimer = std::move(Timer);
    FTimer->OnTimer = [this] { GenNoteTimerFired(); };
}

void TfrmChartTabCurrentEncounter::SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan) {
    FObjMan = ObjMan;
    // The engine keeps its own reference, so both are set together; otherwise the engine would go
    // on with the earlier manager.
    FEngine->SetObjMan(ObjMan);
}

void TfrmChartTabCurrentEncounter::Init(const PatientPassRec &Patient, const QString &EncounterID,
                                        TZOLTFormHandler *AFormHandler, QWidget *ParentForm) {
    FCentralFormHandler = AFormHandler;
    // Must precede LoadEncounter(), which passes the patient to the engine, the plan and the
    // actions.
    FPatient = Patient;
    LoadTemplateBrokers();
    // A blank identifier leaves the form without an encounter; a later LoadEncounter() can still
    // supply one.
    if (!EncounterID.trimmed().isEmpty())
        LoadEncounter(EncounterID);
    FParentForm = ParentForm;
}

void TfrmChartTabCurrentEncounter::LoadTemplateBrokers() {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT TemplateBrokerID, TemplateBrokerName, TemplateBrokerType FROM ChTmpBrk"));
    Query.Open();
    // Replaced only after the query has opened, so a failing query leaves the earlier list in
    // place.
    FBrokerList = std::make_unique<TMemDataSet>();
    for (const char *Name : {"TemplateBrokerID", "TemplateBrokerName", "TemplateBrokerType"})
        FBrokerList->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 50);
    FBrokerList->CreateDataSet();
    // AppendRecord() takes values by position, in the order of the field definitions above.
    for (; !Query.Eof(); Query.Next())
        FBrokerList->AppendRecord({Variant(CteField(Query, "TemplateBrokerID")),
                                   Variant(CteField(Query, "TemplateBrokerName")),
                                   Variant(CteField(Query, "TemplateBrokerType"))});
}

int TfrmChartTabCurrentEncounter::TemplateBrokerCount() const {
    return FBrokerList->RecordCount();
}

void TfrmChartTabCurrentEncounter::OpenSections() {
    // The parameter belongs to the query behind the provider, and a new value takes effect only
    // when the dataset is opened again. The cast relies on the provider's dataset being a
    // TZOLTAbstractQuery.
    cdsBrokers->Close();
    auto *Query = static_cast<TZOLTAbstractQuery *>(cdsBrokers->Provider()->DataSet());
    Query->ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
    cdsBrokers->Open();
}

void TfrmChartTabCurrentEncounter::LoadEncounter(const QString &EncounterID) {
    // Loading the encounter already shown does nothing, so text being edited in its document is
    // kept.
    if (EncounterID == FEncounterID)
        return;
    // The empty FEncounterID is what switches the rest off: GenerateNote(), StoreDocument(), the
    // preview and the message handling test it.
    if (EncounterID.isEmpty()) {
        FEncounterID.clear();
        pnlWork->setVisible(false);
        return;
    }
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT TEMPLATETYPE, DOCTORID, LOCATIONID, REFERDOCTORID, ENCOUNTERDATE, ENCOUNTERTIME, "
        "CHIEFCOMPLAINT, ENCOUNTERID, ENCOUNTERSTATUS, DOCUMENTOBJMANID FROM ChEncntr WHERE "
        "EncounterID = :EncounterID"));
    Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(EncounterID);
    Query.Open();
    // Thrown before any member has changed, so the encounter shown until now stays usable.
    if (Query.Eof())
        throw Exception(QStringLiteral("Could not find encounter!"));
    FEncounterID = EncounterID;
    FDoctorID = Query.FieldByName(QStringLiteral("DOCTORID"))->AsInteger();
    FLocationID = Query.FieldByName(QStringLiteral("LOCATIONID"))->AsInteger();
    FRefDocID = Query.FieldByName(QStringLiteral("REFERDOCTORID"))->AsInteger();
    FEncounterDate = Query.FieldByName(QStringLiteral("ENCOUNTERDATE"))->AsDateTime();
    FTemplateType = CteField(Query, "TEMPLATETYPE");
    FDocumentID = CteField(Query, "DOCUMENTOBJMANID");
    const QString Status = CteField(Query, "ENCOUNTERSTATUS");
    // Whatever route opened it, a signed or discarded note is not to be changed.
    FNoteReadOnly = Status == QLatin1String("S") || Status == QLatin1String("P") ||
                    Status == QLatin1String("D");
    SetReadOnly(FNoteReadOnly);
    if (FTemplateType != QLatin1String("T")) {
        // The rows must be open before GenerateNote() below, which refreshes and searches them.
        OpenSections();
        pnlWork->setVisible(true);
        edtChiefComplaint->setText(CteField(Query, "CHIEFCOMPLAINT"));
        // The same view edits the free document of a "T" encounter. Here it shows rendered
        // sections, which are changed through their panels and not by typing.
        rvHistory->setReadOnly(true);
        GenerateNote(QString());
        FNewPlan->SetReadOnly(EncounterIsFrozen(Status));
        FNewPlan->Init(FEncounterID, FPatient.PatientID, this, FLocationID, FDoctorID,
                       FPatient.PatientName, FEncounterDate);
        FActions->Init(FEncounterID, FPatient.PatientID, FDoctorID);
        return;
    }
    // Emptied first, so that nothing of the previous encounter remains if no stored document is
    // found.
    rvHistory->clear();
    rvHistory->setVisible(true);
    pnlWork->setVisible(true);
    rvHistory->setReadOnly(FNoteReadOnly);
    // The document is kept under its own object manager key, apart from the signed note.
    const QString Key = FDocumentID.isEmpty() ? FEncounterID : FDocumentID;
    TMemoryStream Stream;
    int DataType = 0, Compression = 0;
    if (FObjMan && FObjMan->GetObject(Key, &Stream, nullptr, DataType, Compression)) {
        // A copy, so that whatever LoadRVF() does to the style cannot reach the sheet shared by
        // all note views.
        TRVStyle Style = NoteViewStyle();
        LoadRVF(*rvHistory->document(), Style, Stream.Bytes());
    }
    // Loading counts as a change to the document. Resetting the flag makes StoreDocument() react
    // to the user's edits alone.
    rvHistory->document()->setModified(false);
}

void TfrmChartTabCurrentEncounter::StoreDocument() {
    // For a sectioned encounter the view holds rendered text, which must not be written over a
    // document; hence the test for "T". The modified flag saves a write when nothing was typed.
    if (FEncounterID.isEmpty() || FTemplateType != QLatin1String("T") || FNoteReadOnly ||
        !rvHistory->document()->isModified() || !FObjMan)
        return;
    TMemoryStream Stream;
    const QByteArray Data = SaveRVF(*rvHistory->document(), NoteViewStyle());
    Stream.Write(Data.constData(), Data.size());
    // Writing leaves the position at the end; the stream has to be read from its start.
    Stream.SetPosition(0);
    // The key follows the same rule as in LoadEncounter(), so the document goes back to where it
    // was read from.
    FObjMan->EditObject(FDocumentID.isEmpty() ? FEncounterID : FDocumentID, &Stream, nullptr,
                        TObjectManagerConstsDataType::RichView,
                        TObjectManagerConstsCompression::Pkzip);
    // Cleared only after EditObject() has returned. If it throws, the document still counts as
    // modified and a later call tries again.
    rvHistory->document()->setModified(false);
}

// Renders one area, or all three when Class is empty, directly and without the timer. A document
// encounter has no sections and is left alone.
void TfrmChartTabCurrentEncounter::GenerateNote(const QString &Class) {
    if (FEncounterID.isEmpty() || FTemplateType == QLatin1String("T"))
        return;
    // Editors add and change sections on the server, so the rows are fetched again before
    // rendering.
    cdsBrokers->Refresh();
    // Ties each area to its class, view, anchor type, item list and click handlers, so that one
    // loop serves all three.
    struct TArea {
        QString Class;
        QTextEdit *View;
        const char *Anchor;
        const char *Error;
        QList<TTemplateBrokerInfo *> *Items;
        void (TfrmChartTabCurrentEncounter::*Nav)(int, int);
        void (TfrmChartTabCurrentEncounter::*New)(int, int);
    };
    const TArea Areas[] = {
        {CteHistory, rvHistory, "HIS", ".GenerateNote: could not find History Class",
         &FHistoryItems, &TfrmChartTabCurrentEncounter::HistoryNavAction,
         &TfrmChartTabCurrentEncounter::HistoryNewAction},
        {CteExam, rvExam, "EXM", ".GenerateNote: could not find Exam Class", &FExamItems,
         &TfrmChartTabCurrentEncounter::ExamNavAction,
         &TfrmChartTabCurrentEncounter::ExamNewAction},
        {CtePlan, FNewPlan->rvNotes, "PLN", ".GenerateNote: could not find Plan Class", &FPlanItems,
         &TfrmChartTabCurrentEncounter::PlanNavAction,
         &TfrmChartTabCurrentEncounter::PlanNewAction},
    };
    for (const TArea &Area : Areas) {
        if (!Class.isEmpty() && Class != Area.Class)
            continue;
        Area.View->clear();
        // The old records describe panels that were just cleared from the view; RenderBrokers() is
        // given the list to fill again.
        CteClearItems(*Area.Items);
        // Searched while no filter is set. Each area needs its anchor row; a missing one ends the
        // loop with an exception, and the areas after it are not rendered.
        if (!cdsBrokers->Locate(QStringLiteral("TEMPLATEBROKERTYPE"),
                                Variant(QLatin1String(Area.Anchor))))
            throw Exception(ClassName() + QLatin1String(Area.Error));
        // Read while the cursor is still on the anchor row, since First() below moves it.
        const int SeedOrdID = cdsBrokers->FieldByName(QStringLiteral("ORDERID"))->AsInteger();
        cdsBrokers->SetFilter(QStringLiteral("TEMPLATEBROKERCLASS = '%1'").arg(Area.Class));
        cdsBrokers->SetFiltered(true);
        cdsBrokers->First();
        const auto Nav = [this, Fn = Area.Nav](int B, int P) { (this->*Fn)(B, P); };
        const auto New = [this, Fn = Area.New](int B, int P) { (this->*Fn)(B, P); };
        TRVDocumentBuilder Builder(*Area.View->document(), NoteViewStyle());
        try {
            // A read-only note is rendered with empty actions, so its panels lead to no handler.
            // AllNavAction() and AllNewAction() test the flag again themselves.
            FEngine->RenderBrokers(FEncounterID, FPatient.PatientID, FDoctorID, FEncounterDate,
                                   *cdsBrokers, Builder, FNoteReadOnly, Area.Items,
                                   FNoteReadOnly ? TEncNoteNavAction() : TEncNoteNavAction(Nav),
                                   FNoteReadOnly ? TEncNoteNavAction() : TEncNoteNavAction(New),
                                   SeedOrdID, nullptr);
        } catch (...) {
            // A filter left on would hide the rows of the other areas from the next anchor search.
            cdsBrokers->SetFiltered(false);
            throw;
        }
        cdsBrokers->SetFiltered(false);
        FGenerated << Area.Class;
    }
}

// Numbers the sections of a class consecutively within the block of a thousand that holds Base,
// and leaves position Insert free. With Base 2005, Insert 2002 and three sections they get 2001,
// 2003 and 2004. An Insert of -1 matches no position, so only gaps and duplicates disappear.
void TfrmChartTabCurrentEncounter::RenumberBrokers(const QString &Class, int Base, int Insert) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("RenumberBrokers"));
    // A filter already set by the caller is used as it is and left on, as MoveSection() needs;
    // Class is required only when this method has to set the filter.
    const bool Filtering = !cdsBrokers->Filtered();
    if (Filtering && Class.isEmpty())
        throw EAssertionFailed(
            QStringLiteral("Assertion failure (uChartTabCurrentEncounter, line 546)"));
    if (Filtering) {
        cdsBrokers->SetFilter(QStringLiteral("TEMPLATEBROKERCLASS = '%1'").arg(Class));
        cdsBrokers->SetFiltered(true);
    }
    // The identifiers are collected before any edit, so that writing new positions cannot disturb
    // the walk through the rows.
    QStringList IDs;
    for (cdsBrokers->First(); !cdsBrokers->Eof(); cdsBrokers->Next())
        IDs << CteField(*cdsBrokers, "BRIDGEID");
    // Integer division drops the place within the block: 2005 / 1000 is 2, so numbering starts at
    // 2001.
    int Next = (Base / 1000) * 1000 + 1;
    for (const QString &ID : IDs) {
        if (Next == Insert) {
            CodeSite().Send(QStringLiteral("Inserting at"), Next);
            ++Next;
        }
        cdsBrokers->Locate(QStringLiteral("BRIDGEID"), Variant(ID));
        // Rows already in place are not touched, which keeps them out of the update sent to the
        // server.
        if (cdsBrokers->FieldByName(QStringLiteral("ORDERID"))->AsInteger() != Next) {
            cdsBrokers->Edit();
            cdsBrokers->FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(Next);
            cdsBrokers->Post();
        }
        ++Next;
    }
    // When called from DeleteSection(), this runs inside the transaction opened by
    // DeleteSectionWithValues().
    ZOLTAdminApplyInTransaction({cdsBrokers});
    if (Filtering)
        cdsBrokers->SetFiltered(false);
}

// This and the five methods below exist so that GenerateNote() can hold handlers of one signature
// per area; each adds its class and, for navigation, its item list.
void TfrmChartTabCurrentEncounter::HistoryNavAction(int ButtonTag, int PanelTag) {
    AllNavAction(CteHistory, FHistoryItems, ButtonTag, PanelTag);
}
void TfrmChartTabCurrentEncounter::HistoryNewAction(int ButtonTag, int PanelTag) {
    AllNewAction(CteHistory, ButtonTag, PanelTag);
}
void TfrmChartTabCurrentEncounter::ExamNavAction(int ButtonTag, int PanelTag) {
    AllNavAction(CteExam, FExamItems, ButtonTag, PanelTag);
}
void TfrmChartTabCurrentEncounter::ExamNewAction(int ButtonTag, int PanelTag) {
    AllNewAction(CteExam, ButtonTag, PanelTag);
}
void TfrmChartTabCurrentEncounter::PlanNavAction(int ButtonTag, int PanelTag) {
    AllNavAction(CtePlan, FPlanItems, ButtonTag, PanelTag);
}
void TfrmChartTabCurrentEncounter::PlanNewAction(int ButtonTag, int PanelTag) {
    AllNewAction(CtePlan, ButtonTag, PanelTag);
}

// Handles the buttons of a rendered section. PanelTag is the index into Items; ButtonTag 1 and 2
// move the section up and down, 3 deletes it, 4 edits it, 5 offers the template menu and 6 opens
// the free-text editor.
void TfrmChartTabCurrentEncounter::AllNavAction(const QString &Class,
                                                QList<TTemplateBrokerInfo *> &Items, int ButtonTag,
                                                int PanelTag) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("AllNavAction"));
    if (FNoteReadOnly || PanelTag < 0 || PanelTag >= Items.size())
        return;
    const QString BridgeID = Items[PanelTag]->BridgeID;
    // A section that is no longer in the dataset is ignored. Otherwise the cursor now stands on
    // its row, which the cases below and DeleteSection() rely on.
    if (!cdsBrokers->Locate(QStringLiteral("BRIDGEID"), Variant(BridgeID)))
        return;
    const int OrderID = cdsBrokers->FieldByName(QStringLiteral("ORDERID"))->AsInteger();
    switch (ButtonTag) {
    case 1:
    case 2:
        MoveSection(Class, BridgeID, ButtonTag == 1);
        break;
    case 3:
        DeleteSection(Class, BridgeID);
        break;
    case 4:
        EditTemplate(CteField(*cdsBrokers, "TEMPLATEBROKERID"), FPatient.PatientID, FEncounterID,
                     this, CteField(*cdsBrokers, "TEMPLATEBROKERTYPE"), BridgeID);
        break;
    case 5:
    case 6:
        // The place of insertion is the clicked section's own position. If that is 2003, choosing
        // a template keeps 2003 free and the clicked section moves to 2004, so the new one lands
        // in front of it.
        FInsOrd = OrderID;
        CodeSite().Send(QStringLiteral("FInsOrd"), FInsOrd);
        FLastClass = Class;
        if (ButtonTag == 5) {
            BuildTemplatePopup(Class);
            pmTemplates->popup(QCursor::pos());
        } else {
            OpenFreeTextEditor();
        }
        break;
    default:
        break;
    }
}

void TfrmChartTabCurrentEncounter::MoveSection(const QString &Class, const QString &BridgeID,
                                               bool Up) {
    // Set before RenumberBrokers(), which then works under this filter and leaves it on.
    cdsBrokers->SetFilter(QStringLiteral("TEMPLATEBROKERCLASS = '%1'").arg(Class));
    cdsBrokers->SetFiltered(true);
    try {
        cdsBrokers->Locate(QStringLiteral("BRIDGEID"), Variant(BridgeID));
        // Renumbering first makes the positions distinct and consecutive. SwapSectionOrder() looks
        // for a strictly lower or higher position and would pass over a section that shares this
        // one's number.
        RenumberBrokers(Class, cdsBrokers->FieldByName(QStringLiteral("ORDERID"))->AsInteger(), -1);
    } catch (...) {
        cdsBrokers->SetFiltered(false);
        throw;
    }
    // Removed before the swap, because SwapSectionOrder() sets and clears a filter of its own.
    cdsBrokers->SetFiltered(false);
    // At either end of the class nothing is swapped, and no new rendering is started.
    if (SwapSectionOrder(*cdsBrokers, Class, BridgeID, Up))
        StartGenNote(QString());
}

void TfrmChartTabCurrentEncounter::DeleteSection(const QString &Class, const QString &BridgeID) {
    // Removing a section changes the note as much as editing it does.
    if (!ZOLTCheckPermission(ClassName(), CtePermission, TZOLTPermissionFlag::perEdit, false))
        return;
    if (AppMsgBox(QStringLiteral("Confirm"), QStringLiteral("Confirm"),
                  QStringLiteral("Removing this chart item will remove ALL information "
                                 "associated with it.  There is NO undo for this "
                                 "operation.\n\nARE YOU SURE YOU WANT TO DELETE THIS?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                  nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    // Read before the row is deleted. RenumberBrokers() needs it only to find the block of a
    // thousand.
    const int Position = cdsBrokers->FieldByName(QStringLiteral("ORDERID"))->AsInteger();
    // The renumbering runs inside the delete's transaction, so a failure there also takes back the
    // deletion.
    DeleteSectionWithValues(*cdsBrokers, BridgeID, [&] { RenumberBrokers(Class, Position, -1); });
    StartGenNote(QString());
}

// Handles the buttons for a new section. Unlike in AllNavAction(), PanelTag is here the position
// to insert at and not an index into an item list.
void TfrmChartTabCurrentEncounter::AllNewAction(const QString &Class, int ButtonTag, int PanelTag) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("AllNewAction"));
    if (FNoteReadOnly)
        return;
    FLastClass = Class;
    FInsOrd = PanelTag;
    CodeSite().Send(QStringLiteral("FInsOrd"), FInsOrd);
    // The template menu changes no rows by itself. Renumbering waits for the user's choice, so a
    // menu that is dismissed leaves the sections as they were.
    if (ButtonTag == 1) {
        BuildTemplatePopup(Class);
        pmTemplates->popup(QCursor::pos());
    } else if (ButtonTag == 2) {
        RenumberBrokers(Class, FInsOrd, -1);
        OpenFreeTextEditor();
    }
}

void TfrmChartTabCurrentEncounter::BuildTemplatePopup(const QString &Class) {
    TSectionTemplatePopup Actions;
    Actions.OnBroker = [this](int Index) { TemplateBrokerClicked(Index); };
    // The forwarder and not this form is handed out, because the search window may still be open
    // when the form is destroyed.
    Actions.SearchReceiver = FSelectReceiver.get();
    Actions.OnFreeText = [this] { AddFreeText(); };
    // Fills FTempSelList together with the menu; the index given to TemplateBrokerClicked() holds
    // until the next call.
    FillSectionTemplatePopup(*pmTemplates, this, Class, FTempSelList, Actions);
}

void TfrmChartTabCurrentEncounter::TemplateBrokerClicked(int Index) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("itmTemplateSelectionClick"));
    if (Index < 0 || Index >= int(FTempSelList.size()))
        return;
    // A copy, so that refilling the list for another menu cannot change the broker while its
    // template is being added.
    const TTemplateBroker Broker = FTempSelList[size_t(Index)];
    // FInsOrd serves as base and as insertion point: the sections from there on move up by one,
    // and AddTemplate() gets the free position.
    RenumberBrokers(FLastClass, FInsOrd, FInsOrd);
    AddTemplate(Broker.TBID, FEncounterID, FPatient.PatientID, this, FInsOrd, Broker.TBLabel,
                FLastClass, Broker.TBType, QString(), FEncounterDate);
}

void TfrmChartTabCurrentEncounter::SearchAllElementsSelected(const QString &TemplateBrokerID) {
    // The search window also offers brokers a note cannot take, such as drop-in types. Such a
    // choice is dropped without a message.
    if (!SearchAllElementsBrokerUsable(TemplateBrokerID))
        return;
    AddUserTemplate(TemplateBrokerID, FEncounterID, FPatient.PatientID, this, FInsOrd, FLastClass,
                    QString());
}

void TfrmChartTabCurrentEncounter::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID,
                                                          bool, TZOLTSearchCancel &) {
    if (!SearchForm || ID.IsNull() || ID.IsEmpty())
        return;
    // The element search and the mail merge answer through the same receiver, so the class name of
    // the search window tells them apart. It also makes the cast to TfrmMailMergeManager below
    // valid; results from other windows are ignored.
    if (SearchForm->inherits("TfrmTemplateBrokerManager"))
        SearchAllElementsSelected(VarToStr(ID));
    else if (SearchForm->inherits("TfrmMailMergeManager"))
        MergeSelected(VarToStr(ID),
                      static_cast<TfrmMailMergeManager *>(SearchForm)->MailMergeName());
}

void TfrmChartTabCurrentEncounter::MergeSelected(const QString &MailMergeID,
                                                 const QString &MailMergeName) {
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmMailMergeExecuteForm>(&Application());
    auto *Patient = new TMailMergeParamSinglePatient;
    Patient->PatientID = FPatient.PatientID;
    Form->Params->Add(Patient);
    Form->Params->Add(NewMailMergeParamEncounter(FEncounterID, FPatient.PatientID));
    // The parameter for the referring doctor is added only when the encounter has a positive ID
    // for one.
    if (FRefDocID > 0) {
        auto *ReferFrom = new TMailMergeParamReferFromDoc;
        ReferFrom->ReferFromDocID = FRefDocID;
        Form->Params->Add(ReferFrom);
    }
    // Comes after the last Add(), so that the panels are told once about the full set of
    // parameters, before the merge starts.
    Form->NotifyPanelsOfParamsChanged();
    Form->ExecuteMailMerge(MailMergeID, MailMergeName, this);
}

QAction *TfrmChartTabCurrentEncounter::ToolbarAction(const QString &Caption) const {
    for (QAction *Action : ToolbarActions)
        if (Action->text() == Caption)
            return Action;
    return nullptr;
}

void TfrmChartTabCurrentEncounter::OpenNeighbour(const QString &ItemID, const QString &Title,
                                                 const QString &Data) const {
    TChartsNeighbourWindows &Windows = ChartsNeighbourWindows();
    // Adding keeps an entry the module registered, with its opener.
    Windows.Add(ItemID, Title, TChartsNeighbourKind::nkOrders, TChartsNeighbourHost::nhAction);
    // An item that cannot be created, or that does not support the execute interface, is passed
    // over silently.
    TInterfacePtr<IZOLTPlugInItemIntf> Item = Windows.Create(ItemID);
    TInterfacePtr<IZOLTPlugInItemExecuteIntf> Execute;
    if (Item && Supports(Item.get(), Execute))
        Execute->Execute(Data);
}

void TfrmChartTabCurrentEncounter::ToolbarClicked(const QString &Caption) {
    const QString Patient = QString::number(FPatient.PatientID);
    if (Caption == QLatin1String("Manage Templates")) {
        ManageTemplatesMDI(this);
    } else if (Caption == QLatin1String("Manage Vitals")) {
        OpenNeighbour(QLatin1String(CurrentEncounterNeighbours::VitalsManager),
                      QStringLiteral("Vitals Manager"), Patient);
    } else if (Caption == QLatin1String("Billing Report")) {
        OpenNeighbour(QLatin1String(CurrentEncounterNeighbours::BillingReport),
                      QStringLiteral("Encounter Billing Report"), FEncounterID);
    } else if (Caption == QLatin1String("Merge")) {
        TfrmZOLTForm::CreateSimModal<TfrmMailMergeManager>(&Application(), nullptr)
            ->Select(this, FSelectReceiver.get(), false, false, nullptr);
    } else if (Caption == QLatin1String("Read Graphs")) {
        // The graph item reads its custom data as name=value lines.
        OpenNeighbour(QLatin1String(CurrentEncounterNeighbours::ReadGraphs),
                      QStringLiteral("Reading Graphs"), QStringLiteral("PATIENTID=") + Patient);
    } else if (Caption == QLatin1String("Close")) {
        // The host sets this callback. Without one, for instance in a form embedded elsewhere, the
        // button does nothing.
        if (OnCloseHost)
            OnCloseHost();
    }
}

void TfrmChartTabCurrentEncounter::LayOutHistoryExam() {
    // The panel has its new size before its layout gives the splitter one.
    const int Width = pnlHistoryExam->contentsRect().width();
    // The right view takes what remains after the handle, so an odd width loses no pixel: 801 with
    // a handle of 5 gives 400 and 396.
    splHistoryExam->setSizes({Width / 2, Width - Width / 2 - splHistoryExam->handleWidth()});
}

// Only watches. The result of the base class is returned, so the panel still handles its own
// resize.
bool TfrmChartTabCurrentEncounter::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == pnlHistoryExam && Event->type() == QEvent::Resize)
        Guarded([this] { LayOutHistoryExam(); });
    return TfrmZOLTDBForm::eventFilter(Watched, Event);
}

void TfrmChartTabCurrentEncounter::AddFreeText() {
    // Makes room at FInsOrd before the editor opens, because the new section is created at that
    // position.
    RenumberBrokers(FLastClass, FInsOrd, FInsOrd);
    OpenFreeTextEditor();
}

void TfrmChartTabCurrentEncounter::OpenFreeTextEditor() {
    OpenSectionFreeTextEditor(FObjMan, FEncounterID, FPatient.PatientID, this, FLastClass,
                              QString(), FInsOrd);
}

void TfrmChartTabCurrentEncounter::PageChanged(int Index) {
    // The preview is emptied on each change of tab and built again when it is opened, so it shows
    // the sections as stored at that moment.
    rvPreview->clear();
    // Index 1 is the preview, as the second tab added in the constructor.
    ToolbarActions.first()->setVisible(Index == 1);
    if (Index != 1 || FEncounterID.isEmpty())
        return;
    TRVDocumentBuilder Builder(*rvPreview->document(), NoteViewStyle());
    // The empty action and null pointers give a rendering without item records or commands.
    FEngine->BuildEncounterNode(FEncounterID, Builder, true, nullptr, TEncNoteNavAction(), nullptr);
}

// Asked of the server: a section added since the last regeneration is not in the dataset yet.
bool TfrmChartTabCurrentEncounter::HasSection(const QString &BridgeID, QString *Class) const {
    TZOLTAbstractQuery Query;
    // The owner condition keeps out sections of other encounters, whose changes are announced to
    // this form as well. Class is written only when the result is true.
    Query.SQL()->SetText(QStringLiteral("SELECT TEMPLATEBROKERCLASS FROM ChBridge WHERE BRIDGEID = "
                                        ":BridgeID AND OWNERID = :EncounterID"));
    Query.ParamByName(QStringLiteral("BridgeID"))->SetAsString(BridgeID);
    Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
    Query.Open();
    if (Query.Eof())
        return false;
    *Class = CteField(Query, "TEMPLATEBROKERCLASS");
    return true;
}

void TfrmChartTabCurrentEncounter::StartGenNote(const QString &Class) {
    // Changes within one interval add up; an empty class is every area.
    if (Class.isEmpty())
        FGenNoteAll = true;
    else if (!FGenNoteLastClass.contains(Class))
        FGenNoteLastClass << Class;
    // Stopping first restarts the interval whatever Start() does on a running timer, so the
    // rendering waits until changes pause.
    FTimer->Stop();
    FTimer->Start();
}

void TfrmChartTabCurrentEncounter::GenNoteTimerFired() {
    FTimer->Stop();
    // The collected requests are copied and cleared before rendering. A request that arrives
    // meanwhile is kept for the next run, and an exception does not leave old ones behind.
    const bool All = FGenNoteAll;
    const QStringList Classes = FGenNoteLastClass;
    FGenNoteAll = false;
    FGenNoteLastClass.clear();
    if (All) {
        GenerateNote(QString());
        return;
    }
    // The areas are rendered in this fixed order, whatever order the requests came in; a class
    // other than these three renders nothing.
    for (const QString &Class : {CteHistory, CteExam, CtePlan})
        if (Classes.contains(Class))
            GenerateNote(Class);
}

void TfrmChartTabCurrentEncounter::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                               TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    // Broker changes only reload the broker list; the rendered note stays as it is.
    if (Msg == CteBrokersAdded || Msg == CteBrokersChanged) {
        LoadTemplateBrokers();
    } else if (Msg == EncounterMessages::SectionModified && Param1 && !FEncounterID.isEmpty()) {
        // Param1 carries the address of a record of the sender, so it is read here and not kept
        // for later.
        const auto *Modified = reinterpret_cast<const TEncounterModified *>(Param1);
        QString Class;
        // A message that names this encounter renders all areas again. One without an encounter
        // names a section, which is looked up on the server so that only its class is rendered.
        // One that names another encounter is ignored.
        if (Modified->EncounterID == FEncounterID)
            StartGenNote(QString());
        else if (Modified->EncounterID.isEmpty() && HasSection(Modified->BridgeID, &Class))
            StartGenNote(Class);
    } else if (Msg == TaskMessages::Complete && Param1 && !FEncounterID.isEmpty()) {
        const auto *Task = reinterpret_cast<const TTaskNotifier *>(Param1);
        // The close is put off to the event loop, so that the host does not go away while this
        // message is still being handled. With this as context, the call is dropped if the form is
        // destroyed first.
        if (Task->TaskType == QLatin1String("CSN") && Task->DetailID == FEncounterID && OnCloseHost)
            QTimer::singleShot(0, this, [this] { Guarded([this] { OnCloseHost(); }); });
    }
}

// -- the note editor window

TfrmEncounterNoteEditor::TfrmEncounterNoteEditor(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    setWindowTitle(QStringLiteral("Encounter Note Editor"));
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    lblPatientInfo = new QLabel(this);
    lblPatientInfo->setVisible(false);
    Layout->addWidget(lblPatientInfo);
    frmCurrentEnc = TfrmZOLTForm::CreateEmbedded<TfrmChartTabCurrentEncounter>(this);
    Layout->addWidget(frmCurrentEnc);
    // Both the Close button and a completed task of this encounter reach the window through this
    // callback.
    frmCurrentEnc->OnCloseHost = [this] { close(); };
    frmCurrentEnc->ClassFormShow();
    frmCurrentEnc->setFocus();
    resize(900, 700);
}

TfrmEncounterNoteEditor::~TfrmEncounterNoteEditor() = default;

void TfrmEncounterNoteEditor::FormNeedString(int Kind, QString &Text) {
    // Kind 2 is answered with the permission that Edit() also checks; other kinds go to the base
    // class.
    if (Kind == 2)
        Text = CtePermission;
    else
        TfrmZOLTDBForm::FormNeedString(Kind, Text);
}

void TfrmEncounterNoteEditor::FormClose(TObject *Sender, TCloseAction &Action) {
    // Runs while the views still exist and before the base class handles the close.
    // StoreDocument() itself skips sectioned, read-only and unchanged notes.
    frmCurrentEnc->StoreDocument();
    TfrmZOLTDBForm::FormClose(Sender, Action);
}

void TfrmEncounterNoteEditor::Edit(const QString &AEncounterID, const PatientPassRec &Patient,
                                   QWidget *ParentForm) {
    if (!ZOLTCheckPermission(ClassName(), CtePermission, TZOLTPermissionFlag::perEdit, false)) {
        close();
        // EAbort is the RTL's silent exception. It tells the caller that nothing was opened
        // without a further error message.
        throw EAbort(QString());
    }
    Center(ParentForm);
    FPatient = Patient;
    EncounterID = AEncounterID;
    QString Info = Patient.PatientName + QStringLiteral(" - ") +
                   LookupPatientAgeAndSex(Patient.BirthDate, Patient.Sex);
    // Declared outside the block because the result is used after the service client has been
    // destroyed.
    std::unique_ptr<TPatientNameInsurances> Insurances;
    {
        TPatientSvcClient Client;
        Insurances = Client.PatientSvc->GetPatientNameInsurances(Patient.PatientID, Date(), false);
    }
    // Without any insurance the caption ends after age and sex; otherwise the first entry is shown
    // as the primary one.
    if (Insurances && Insurances->Insurances()->Count() > 0)
        Info += QStringLiteral(" - Primary Ins: ") +
                (*Insurances->Insurances())[0]->Insurance()->InsuranceName();
    lblPatientInfo->setText(Info);
    setWindowTitle(Info);
    // Loads the encounter before show(), so that a missing encounter raises its exception while
    // the window is not yet shown.
    frmCurrentEnc->Init(Patient, AEncounterID, nullptr, this);
    show();
}

void OpenEncounterNoteEditor(const QString &EncounterID, const PatientPassRec &Patient,
                             QWidget *ParentForm) {
    // The window is created before the permission check inside Edit(), which is why a refusal also
    // has to close it below.
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmEncounterNoteEditor>(&Application());
    try {
        Editor->Edit(EncounterID, Patient, ParentForm);
    } catch (...) {
        // A note that cannot be shown leaves no empty window behind.
        Editor->close();
        throw;
    }
}
