/*
 * Lets a user choose the patient education of one encounter from recommendations drawn from its
 * diagnoses, drugs and lab tests, or from the manager's search. OpenDatasets loads the encounter's
 * rows into a memory dataset and builds the recommendation tree; the actions then change only that
 * dataset and two lists of stored and removed rows. SaveChanges writes the difference in one
 * transaction, keeps the encounter's task in step and then tells the rest of the application. The
 * two free functions at the end open this window for an encounter and remove a single row through
 * the service without it.
 */
#include "uSelectPatientEducation.h"

#include "Infobutton.Viewer.h"
#include "PatientEducation.Include.Shared.h"
#include "uPatientEducationData.h"
#include "uPatientEducationEditor.h"

#include "uMedicationSvcClients.h"

#include "uTaskData.h"
#include "uTaskInclude.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLT.DB.Lib.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmSelectPatientEducation, TfrmZOLTEditor)

namespace {

QString SeText(const char *Source) {
    return QCoreApplication::translate("uSelectPatientEducation", Source);
}

// The lookup, the new task and the change message in SaveChanges all use this type; if they
// differed, an existing task would not be found and a second one would be added.
const QString SeTaskType = QStringLiteral("CPE");

// The data of a recommendation row.
enum TSeRole {
    // Starting at Qt::UserRole keeps these roles clear of the ones Qt uses itself. The three
    // Infobutton roles are filled by AddInfobutton alone and are empty on other rows.
    SeID = Qt::UserRole,
    SeKind,
    SeInfobuttonType,
    SeInfobuttonCodeType,
    SeInfobuttonCode,
    SeLanguage
};

QString SeQueryText(TZOLTAbstractQuery &Query, const char *Field) {
    return Query.FieldByName(QLatin1String(Field))->AsString();
}

} // namespace

// The message carries the address of a local variable, which is valid only until this method
// returns, so a receiver must copy the ID and not keep the pointer.
void PatientEducationMessages::Send(int Msg, const QString &EncounterID) {
    TGUIDNotifier Encounter;
    Encounter.ID = EncounterID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Encounter), 0);
}

TfrmSelectPatientEducation::TfrmSelectPatientEducation(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    using B = TZOLTEditorButton;
    SetButtons(
        EditorButtons({B::oebSaveAndClose, B::oebSave, B::oebCancel, B::oebClose, B::oebHelp}));
    FData = new TdatPatientEducationData(this);
    // SelectClick hands this forwarder to the manager, and the choices come back through
    // ZOLTSearchSelectResult.
    FReceiver = NewSearchSelectForwarder(this, this);
    memSelected = new TMemDataSet(this);
    memSelected->SetName(QStringLiteral("memSelected"));
    memSelected->AddField(QStringLiteral("PatientEducationID"), TFieldType::ftString, 32);
    memSelected->AddField(QStringLiteral("PatientEducationName"), TFieldType::ftString, 150);
    memSelected->AddField(QStringLiteral("Language"), TFieldType::ftString, 50);
    memSelected->CreateDataSet();
    dsrSelected = new TDataSource(this);
    dsrSelected->SetDataSet(memSelected);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    barRecommendations = new QToolBar(Client);
    barRecommendations->setObjectName(QStringLiteral("barRecommendations"));
    const auto Action = [this](const char *Name, const char *Caption,
                               void (TfrmSelectPatientEducation::*Run)()) {
        QAction *Made = barRecommendations->addAction(SeText(Caption));
        Made->setObjectName(QLatin1String(Name));
        connect(Made, &QAction::triggered, this, [this, Run] { Guarded([&] { (this->*Run)(); }); });
        return Made;
    };
    actSelect = Action("actSelect", "Select", &TfrmSelectPatientEducation::SelectClick);
    actAdd = Action("actAdd", "Add", &TfrmSelectPatientEducation::AddClick);
    actAddAll = Action("actAddAll", "Add All", &TfrmSelectPatientEducation::AddAllClick);
    actRemove = Action("actRemove", "Remove", &TfrmSelectPatientEducation::RemoveClick);
    actView = Action("actView", "View", &TfrmSelectPatientEducation::ViewClick);
    Layout->addWidget(barRecommendations);

    auto *Split = new QSplitter(Qt::Horizontal, Client);
    Layout->addWidget(Split, 1);
    auto *Left = new QWidget(Split);
    auto *LeftLayout = new QVBoxLayout(Left);
    LeftLayout->setContentsMargins(0, 0, 0, 0);
    LeftLayout->addWidget(new QLabel(SeText("  Recommendations"), Left));
    tlsRecommendations = new QTreeWidget(Left);
    tlsRecommendations->setObjectName(QStringLiteral("tlsRecommendations"));
    tlsRecommendations->setHeaderLabels({SeText("Description"), SeText("Language")});
    tlsRecommendations->header()->setStretchLastSection(false);
    tlsRecommendations->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tlsRecommendations->setColumnWidth(1, 90);
    connect(tlsRecommendations, &QTreeWidget::currentItemChanged, this,
            [this] { Guarded([&] { UpdateActions(); }); });
    // A double click reaches AddClick on any row; its check of actAdd makes it do nothing on a
    // heading or an Infobutton row.
    connect(tlsRecommendations, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guarded([&] { AddClick(); }); });
    LeftLayout->addWidget(tlsRecommendations, 1);
    auto *Right = new QWidget(Split);
    auto *RightLayout = new QVBoxLayout(Right);
    RightLayout->setContentsMargins(0, 0, 0, 0);
    RightLayout->addWidget(new QLabel(SeText("  Selected Patient Education"), Right));
    grdSelected = new TdxDBGrid(this);
    grdSelected->SetName(QStringLiteral("grdSelected"));
    grdSelected->setParent(Right);
    grdSelected->SetKeyFieldName(QStringLiteral("PatientEducationID"));
    // The grid only shows the list. Rows enter through AppendSelected and leave through
    // RemoveClick, which keeps the duplicate check and FStored in step with it.
    grdSelected->SetOption(TDBGridOption::gopEditing, false);
    grdSelected->SetOption(TDBGridOption::gopRowSelect, true);
    grdSelected->CreateColumn(QStringLiteral("PatientEducationName"))
        ->SetCaption(SeText("Education Description"));
    grdSelected->CreateColumn(QStringLiteral("Language"))->SetCaption(SeText("Language"));
    grdSelected->ColumnByFieldName(QStringLiteral("PatientEducationName"))->SetWidth(260);
    grdSelected->SetDataSource(dsrSelected);
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors({grdSelected, tlsRecommendations});
        } catch (const Exception &) {
            // Without the user's preferences the lists keep the system's colours.
        }
    }
    RightLayout->addWidget(grdSelected, 1);
    Split->setStretchFactor(0, 3);
    Split->setStretchFactor(1, 2);
    // Set only now because UpdateActions uses the actions and the tree, which must exist before
    // the first data change arrives.
    dsrSelected->OnDataChange = [this](TObject *, TField *) { UpdateActions(); };
    resize(860, 520);
    UpdateActions();
}

TfrmSelectPatientEducation::~TfrmSelectPatientEducation() {
    // The handler captures this window, so it is taken off before the members it uses are torn
    // down.
    dsrSelected->OnDataChange = nullptr;
}

void TfrmSelectPatientEducation::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    // The base class answers first, and just these two kinds of text are replaced.
    if (Kind == 3)
        Text = SeText("Patient Education");
    else if (Kind == 4)
        Text = SeText("patient education");
}

void TfrmSelectPatientEducation::CheckDatasetDataSource() {
    TfrmZOLTEditor::CheckDatasetDataSource();
    // The chosen list is the window's record; the encounter's rows are read and written here.
    UseDataSet(memSelected);
}

bool TfrmSelectPatientEducation::Edit(const QString &EncounterID, const QString &BridgeID,
                                      std::int32_t PatientID, QWidget *ParentForm) {
    // The encounter is stored before the base call because OpenDatasets selects by it. The base
    // class gets 0 as its key: the window is opened by encounter, not by a record number.
    FEncounterID = EncounterID;
    FBridgeID = BridgeID;
    FPatientID = PatientID;
    return TfrmZOLTEditor::Edit(0, ParentForm);
}

// The languages are read at the first call and kept under their codes in capitals. With a stored
// code EN, " en " is trimmed and raised to EN and gives its name; a code that is not in the table
// comes back just as it was passed.
QString TfrmSelectPatientEducation::LanguageName(const QString &Code) {
    if (FLanguages.isEmpty()) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral("SELECT LanguageID, LanguageName FROM Language"));
        Query.Open();
        for (; !Query.Eof(); Query.Next())
            FLanguages.insert(SeQueryText(Query, "LanguageID").toUpper(),
                              SeQueryText(Query, "LanguageName"));
        Query.Close();
    }
    return FLanguages.value(Code.trimmed().toUpper(), Code);
}

void TfrmSelectPatientEducation::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    memSelected->DisableControls();
    memSelected->EmptyDataSet();
    // FStored maps an education's ID to the key of its row in ChOrdEdu; FRemoved collects the keys
    // of rows to delete at the next save. Both start afresh, so opening again drops changes that
    // were not saved.
    FStored.clear();
    FRemoved.clear();
    TZOLTAbstractQuery Rows;
    Rows.SQL()->SetText(QStringLiteral("SELECT * FROM ChOrdEdu\nWHERE EncounterID = :EncounterID"));
    Rows.ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
    Rows.Open();
    // FStored does not keep the order of the query, so the IDs are also listed here. This also
    // lets the query close before the lookups below begin.
    QStringList Order;
    for (; !Rows.Eof(); Rows.Next()) {
        const QString ID = SeQueryText(Rows, "PATIENTEDUCATIONID");
        FStored.insert(ID, SeQueryText(Rows, "ORDEREDUCATIONID"));
        Order << ID;
    }
    Rows.Close();
    BuildRecommendations();
    for (const QString &ID : Order) {
        // An education no longer in the library keeps its ID with an empty name.
        const bool Found = FData->LookupPatientEducation(ID);
        AppendSelected(ID, Found ? FData->PatientEducationName() : QString(),
                       Found ? LanguageName(FData->PatientEducationLang()) : QString());
    }
    memSelected->First();
    memSelected->EnableControls();
    // Filling the list is not a change by the user, so the mark is cleared after the rows are in.
    SetModified(false);
    UpdateActions();
}

// Without a parent the row becomes a heading at the top level; UpdateActions and AddAllClick rely
// on that difference. Either constructor hands the row to the tree, which deletes it in clear().
QTreeWidgetItem *TfrmSelectPatientEducation::AddRow(QTreeWidgetItem *Parent, const QString &ID,
                                                    const QString &Text, const QString &Language,
                                                    TRowKind Kind) {
    auto *Row = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(tlsRecommendations);
    Row->setText(0, Text);
    Row->setText(1, Language);
    Row->setData(0, SeID, ID);
    Row->setData(0, SeKind, int(Kind));
    Row->setData(0, SeLanguage, Language);
    return Row;
}

// Number is shared by all headings and rises with each row made, so the IDs run Infobutton1,
// Infobutton2 and so on through the whole tree. ViewClick works from the type, code type and code,
// not from that ID.
void TfrmSelectPatientEducation::AddInfobutton(QTreeWidgetItem *Parent, int &Number,
                                               const QString &Type, const QString &CodeType,
                                               const QString &Code) {
    QTreeWidgetItem *Row = AddRow(Parent, QStringLiteral("Infobutton") + QString::number(Number),
                                  SeText("Infobutton"), SeText("English"), rkInfobutton);
    Row->setData(0, SeInfobuttonType, Type);
    Row->setData(0, SeInfobuttonCodeType, CodeType);
    Row->setData(0, SeInfobuttonCode, Code);
    ++Number;
}

void TfrmSelectPatientEducation::AddEducationRows(QTreeWidgetItem *Parent, const QString &LinkType,
                                                  const QString &RefCode) {
    if (!FData->LookupPatientEducationByType(LinkType, RefCode))
        return;
    // The lookup leaves its rows in a query owned by FData, so they must be read before the next
    // lookup by type replaces them.
    TZOLTAbstractQuery &Found = *FData->qryPatientEducationByType;
    for (Found.First(); !Found.Eof(); Found.Next())
        AddRow(Parent, SeQueryText(Found, "PatientEducationID"),
               SeQueryText(Found, "PatientEducationName"),
               LanguageName(SeQueryText(Found, "PatientEducationLang")), rkEducation);
}

// Each diagnosis, drug and lab test of the encounter becomes a heading, with its Infobutton row
// first and then the linked education. The same education can appear under several headings;
// duplicates are refused only when it is added to the chosen list.
void TfrmSelectPatientEducation::BuildRecommendations() {
    const TPatientEducationLinkType &Types = *PatientEducationConsts()->LinkType;
    tlsRecommendations->setUpdatesEnabled(false);
    tlsRecommendations->clear();
    int Number = 1;
    // Runs one query and calls Row for each record. The statement must contain the parameter
    // :EncounterID, as it is always set.
    const auto Rows = [this](const char *Sql,
                             const std::function<void(TZOLTAbstractQuery &)> &Row) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QLatin1String(Sql));
        Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
        Query.Open();
        for (; !Query.Eof(); Query.Next())
            Row(Query);
        Query.Close();
    };
    Rows("SELECT DIAGCODE.DIAGNOSISCODEID, DIAGCODE.DIAGNOSISCODE, DIAGCODE.DIAGNOSISCODENAME, "
         "DIAGCODE.CODETYPE FROM CHPROB\n"
         "INNER JOIN DIAGCODE ON CHPROB.DIAGNOSISCODEID = DIAGCODE.DIAGNOSISCODEID\n"
         "WHERE CHPROB.EncounterID = :EncounterID",
         [&](TZOLTAbstractQuery &Q) {
             const QString Code = SeQueryText(Q, "DIAGNOSISCODE");
             QTreeWidgetItem *Top =
                 AddRow(nullptr, ZOLTEditorNewStringID(),
                        Code + QStringLiteral(" - ") + SeQueryText(Q, "DIAGNOSISCODENAME"),
                        QString(), rkDiagnosis);
             AddInfobutton(Top, Number, QStringLiteral("P"), SeQueryText(Q, "CODETYPE"), Code);
             // Diagnosis links are matched by the code itself, while drugs and lab tests below are
             // matched by their IDs.
             AddEducationRows(Top, Types.Diagnosis->ID(), Code);
         });
    TDrugSvcClient Drugs;
    Rows("SELECT CHMED.DRUGID, CHMED.DRUGFORMID, CHDRUGS.TRADENAME FROM CHMED\n"
         "INNER JOIN CHDRUGS ON CHDRUGS.DRUGID = CHMED.DRUGID\n"
         "WHERE EncounterID = :EncounterID",
         [&](TZOLTAbstractQuery &Q) {
             QTreeWidgetItem *Top = AddRow(nullptr, ZOLTEditorNewStringID(),
                                           SeQueryText(Q, "TRADENAME"), QString(), rkDrug);
             // M and N are the pair that ViewClick reads as a medication with an NDC. The service
             // is asked for the NDC once for each drug while the tree is built.
             AddInfobutton(Top, Number, QStringLiteral("M"), QStringLiteral("N"),
                           Drugs.Svc->GetNDCByDrugFormID(SeQueryText(Q, "DRUGFORMID")));
             AddEducationRows(Top, Types.Drug->ID(), SeQueryText(Q, "DRUGID"));
         });
    Rows("SELECT CHLBTEST.LABTESTID, CHLBTEST.LABTESTNAME, CHLBTEST.LOINC FROM CHORDLABTEST\n"
         "INNER JOIN CHLBTEST ON CHLBTEST.LABTESTID = CHORDLABTEST.LABTESTID\n"
         "INNER JOIN CHORDLAB ON CHORDLABTEST.LABORDERID = CHORDLAB.LABORDERID\n"
         "WHERE CHORDLAB.ENCOUNTERID = :EncounterID",
         [&](TZOLTAbstractQuery &Q) {
             QTreeWidgetItem *Top = AddRow(nullptr, ZOLTEditorNewStringID(),
                                           SeQueryText(Q, "LABTESTNAME"), QString(), rkLabTest);
             const QString LOINC = SeQueryText(Q, "LOINC").trimmed();
             // A test without a LOINC code has nothing to ask the Infobutton for, so that row is
             // left out; its linked education is still listed.
             if (!LOINC.isEmpty())
                 AddInfobutton(Top, Number, QStringLiteral("L"), QString(), LOINC);
             AddEducationRows(Top, Types.LabTest->ID(), SeQueryText(Q, "LABTESTID"));
         });
    tlsRecommendations->expandAll();
    // With no recommendations there is no first item and nothing becomes current, which
    // UpdateActions allows for.
    if (QTreeWidgetItem *First = tlsRecommendations->topLevelItem(0))
        tlsRecommendations->setCurrentItem(First);
    tlsRecommendations->setUpdatesEnabled(true);
}

// Walks the whole chosen list at each call, and so moves the dataset's cursor and puts it back.
bool TfrmSelectPatientEducation::IsSelected(const QString &ID) const {
    return SelectedIDs().contains(ID);
}

QStringList TfrmSelectPatientEducation::SelectedIDs() const {
    QStringList IDs;
    // A dataset that is not open counts as an empty list, so callers need no check of their own.
    if (!memSelected->Active())
        return IDs;
    // The walk uses the dataset's own cursor, so the user's row is remembered and restored;
    // otherwise reading the IDs would move the grid's selection to the end.
    const TBookmark Here = memSelected->GetBookmark();
    for (memSelected->First(); !memSelected->Eof(); memSelected->Next())
        IDs << memSelected->FieldByName(QStringLiteral("PatientEducationID"))->AsString();
    if (!Here.isEmpty())
        memSelected->GotoBookmark(Here);
    return IDs;
}

// The one way into the chosen list, which keeps its IDs distinct and not empty. Callers that act
// for the user mark the window as modified only when the result is true.
bool TfrmSelectPatientEducation::AppendSelected(const QString &ID, const QString &Name,
                                                const QString &Language) {
    // The duplicate check has to come before Append, because it moves through the dataset and
    // would leave the row being added.
    if (ID.isEmpty() || IsSelected(ID))
        return false;
    memSelected->Append();
    memSelected->FieldByName(QStringLiteral("PatientEducationID"))->SetAsString(ID);
    memSelected->FieldByName(QStringLiteral("PatientEducationName"))->SetAsString(Name);
    memSelected->FieldByName(QStringLiteral("Language"))->SetAsString(Language);
    memSelected->Post();
    return true;
}

void TfrmSelectPatientEducation::UpdateActions() {
    QTreeWidgetItem *Current = tlsRecommendations->currentItem();
    // Only Infobutton and education rows have a parent. Both can be viewed, but only education can
    // be added, so a current Infobutton row enables View and leaves Add disabled.
    const bool Child = Current && Current->parent();
    const bool Education = Child && Current->data(0, SeKind).toInt() == rkEducation;
    const bool Editable = !ReadOnly();
    actRemove->setEnabled(Editable && memSelected->Active() && !memSelected->IsEmpty());
    actAdd->setEnabled(Editable && Education);
    actView->setEnabled(Child);
    actSelect->setEnabled(Editable);
    actAddAll->setEnabled(Editable);
}

void TfrmSelectPatientEducation::SelectClick() {
    if (!ReadOnly())
        uPatientEducationManager::SelectPatientEducation(this, FReceiver.get());
}

void TfrmSelectPatientEducation::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                        TZOLTSearchCancel &) {
    // A cleared or null choice becomes an empty key, which the next check ignores.
    const QString Key = VarIsClear(ID) || VarIsNull(ID) ? QString() : ID.AsString();
    // The lookup stands last on purpose: it is skipped for a key already chosen, and when it
    // succeeds it leaves FData on the record whose name and language are read below.
    if (Key.isEmpty() || IsSelected(Key) || !FData->LookupPatientEducation(Key))
        return;
    if (AppendSelected(Key, FData->PatientEducationName(),
                       LanguageName(FData->PatientEducationLang())))
        SetModified(true);
}

void TfrmSelectPatientEducation::AddClick() {
    QTreeWidgetItem *Current = tlsRecommendations->currentItem();
    // The state of the action stands for the checks on read-only and row kind. It is needed here
    // because a double click calls this method without going through the action.
    if (!actAdd->isEnabled() || !Current)
        return;
    if (AppendSelected(Current->data(0, SeID).toString(), Current->text(0),
                       Current->data(0, SeLanguage).toString()))
        SetModified(true);
}

void TfrmSelectPatientEducation::AddAllClick() {
    if (ReadOnly())
        return;
    QTreeWidgetItem *Was = tlsRecommendations->currentItem();
    // Goes through every row of the tree, passing over headings and Infobutton rows. Education
    // listed under both a diagnosis and a drug is added at the first and refused at the second.
    for (QTreeWidgetItemIterator It(tlsRecommendations); *It; ++It) {
        QTreeWidgetItem *Row = *It;
        if (Row->parent() && Row->data(0, SeKind).toInt() == rkEducation &&
            AppendSelected(Row->data(0, SeID).toString(), Row->text(0),
                           Row->data(0, SeLanguage).toString()))
            SetModified(true);
    }
    tlsRecommendations->setCurrentItem(Was);
}

void TfrmSelectPatientEducation::RemoveClick() {
    if (!actRemove->isEnabled())
        return;
    // The ID is read before the deletion, after which the dataset no longer stands on this row.
    const QString ID = memSelected->FieldByName(QStringLiteral("PatientEducationID"))->AsString();
    memSelected->Delete();
    // Only a stored row needs a DELETE at saving. If E1 is stored under O1, removing it drops E1
    // from FStored and puts O1 into FRemoved; adding E1 again then makes the save delete O1 and
    // insert E1 under a new key.
    if (FStored.contains(ID))
        FRemoved << FStored.take(ID);
    SetModified(true);
    UpdateActions();
}

void TfrmSelectPatientEducation::ViewClick() {
    QTreeWidgetItem *Current = tlsRecommendations->currentItem();
    if (!actView->isEnabled() || !Current)
        return;
    TZOLTSearchWaitCursor Hourglass;
    // Education opens in its own editor. What remains is an Infobutton row, since headings leave
    // actView disabled.
    if (Current->data(0, SeKind).toInt() == rkEducation) {
        uPatientEducationManager::EditPatientEducation(Current->data(0, SeID).toString(), this);
        return;
    }
    const QString Type = Current->data(0, SeInfobuttonType).toString();
    const QString CodeType = Current->data(0, SeInfobuttonCodeType).toString();
    const QString Code = Current->data(0, SeInfobuttonCode).toString();
    TPatientEducationSvcClient Client;
    QString XML;
    if (Type == QLatin1String("P"))
        XML = Client.Svc()->GetInfoButtonXMLByProblem(
            CodeType == QLatin1String("9")    ? TInfoButtonProblemCodeType::ropctICD9
            : CodeType == QLatin1String("10") ? TInfoButtonProblemCodeType::ropctICD10
                                              : TInfoButtonProblemCodeType::ropctSNOMEDCT,
            Code);
    else if (Type == QLatin1String("M"))
        XML = Client.Svc()->GetInfoButtonXMLByMedication(
            CodeType == QLatin1String("R") ? TInfoButtonMedicationCodeType::romctRXCUI
                                           : TInfoButtonMedicationCodeType::romctNDC,
            Code);
    else
        XML = Client.Svc()->GetInfoButtonXMLByLabTest(Code);
    TfrmInfobuttonViewer::CreateMDISizeableAndOpen(XML, this);
}

void TfrmSelectPatientEducation::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // A row still being edited is posted first, so that the list of IDs read next includes it.
    ZOLTDBLib::PostIfNeeded(memSelected);
    const QStringList Chosen = SelectedIDs();
    QString AddedTask, DeletedTask;
    // 0 stands for no logged-in user, both in the new task and in the message about it.
    const int UserID = ZOLTGlobals() && ZOLTGlobals()->Login ? ZOLTGlobals()->Login->UserID : 0;
    {
        // The block limits the transaction to the row changes and the new task; the service call
        // and the messages follow once it has ended.
        TZOLTTransaction Transaction;
        for (const QString &OrderEducationID : FRemoved) {
            TZOLTAbstractQuery Delete;
            Delete.SQL()->SetText(
                QStringLiteral("DELETE FROM ChOrdEdu WHERE ORDEREDUCATIONID = :OrderEducationID"));
            Delete.ParamByName(QStringLiteral("OrderEducationID"))->SetAsString(OrderEducationID);
            Delete.ExecSQL();
        }
        // New keys are held here until the commit. If a statement throws, FStored and FRemoved are
        // unchanged, and another save works out the same inserts and deletes again.
        QHash<QString, QString> Inserted;
        for (const QString &ID : Chosen) {
            // Rows already stored are left alone, so they keep their keys and saving twice inserts
            // nothing new.
            if (FStored.contains(ID))
                continue;
            const QString Key = ZOLTEditorNewStringID();
            TZOLTAbstractQuery Insert;
            Insert.SQL()->SetText(
                QStringLiteral("INSERT INTO ChOrdEdu (ORDEREDUCATIONID, PATIENTEDUCATIONID, "
                               "ENCOUNTERID, PATIENTID) VALUES (:OrderEducationID, "
                               ":PatientEducationID, :EncounterID, :PatientID)"));
            Insert.ParamByName(QStringLiteral("OrderEducationID"))->SetAsString(Key);
            Insert.ParamByName(QStringLiteral("PatientEducationID"))->SetAsString(ID);
            Insert.ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
            Insert.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
            Insert.ExecSQL();
            Inserted.insert(ID, Key);
        }
        TdatTaskData Tasks;
        // An encounter is meant to have one task of this type, found by using the encounter's ID
        // as the task's detail ID.
        const QString TaskID =
            Tasks.LookupTasksByTypeAndDetailID(SeTaskType, FEncounterID)
                ? Tasks.qryTasksByTypeAndDetail->FieldByName(QStringLiteral("TaskID"))->AsString()
                : QString();
        // With education chosen and no task, one is added; with education chosen and a task
        // present, neither branch runs and the task stays as it is. With nothing chosen the found
        // task is marked for deletion, and if none was found DeletedTask stays empty and the steps
        // below pass over it.
        if (!Chosen.isEmpty() && TaskID.isEmpty()) {
            TNewTask Task;
            Task.TaskID = ZOLTEditorNewStringID();
            Task.TaskType = SeTaskType;
            Task.DetailID = FEncounterID;
            Task.UserID = UserID;
            Task.TaskPriority = QStringLiteral("1");
            Task.PatientID = FPatientID;
            Task.DoctorID = 0;
            Task.TaskDate = Now();
            Task.TaskStatus = QStringLiteral("O");
            Task.FromUserID = -1;
            AddNewTask(Task);
            AddedTask = Task.TaskID;
        } else if (Chosen.isEmpty()) {
            DeletedTask = TaskID;
        }
        Transaction.Commit();
        // Only after the commit do the new rows count as stored, so that removing one later in the
        // same window deletes it by its key.
        for (auto It = Inserted.cbegin(); It != Inserted.cend(); ++It)
            FStored.insert(It.key(), It.value());
        FRemoved.clear();
    }
    // The task service is a call of its own: the task goes once the rows are stored.
    if (!DeletedTask.isEmpty())
        DeleteTask(DeletedTask);
    // Sent after the commit, so that a receiver that reads the encounter again finds the new rows.
    // It goes out at every save, even when no row changed.
    PatientEducationMessages::Send(PatientEducationMessages::Saved, FEncounterID);
    if (!AddedTask.isEmpty())
        TaskModified(AddedTask, SeTaskType, FEncounterID, UserID, FPatientID);
    if (!DeletedTask.isEmpty())
        TaskDeleted(DeletedTask);
}

void uSelectPatientEducation::EditEncounterEducation(const QString &EncounterID,
                                                     std::int32_t PatientID, QWidget *ParentForm) {
    // Each call creates a new window. The bridge ID is passed empty, as the encounter plan's
    // opener supplies only the encounter and the patient.
    auto *Window = TfrmZOLTForm::CreateMDISizeable<TfrmSelectPatientEducation>(&Application());
    Window->Edit(EncounterID, QString(), PatientID, ParentForm);
}

// Removes one stored row by its own key, not by the education's ID. The return value is false only
// when PrepareToDelete refuses, and then nothing has been called or announced.
bool uSelectPatientEducation::RemovePatientEducation(const QString &OrderEducationID,
                                                     const QString &EncounterID, bool Verify,
                                                     QWidget *ParentForm) {
    if (!PrepareToDelete(Verify,
                         SeText("Are you sure you wish to remove this patient education from the "
                                "encounter?"),
                         ParentForm, QString(), 8))
        return false;
    QString TaskID;
    {
        TPatientEducationSvcClient Client;
        // The service answers with a task ID, empty when there is no task to report; it is kept
        // outside the block because the client is gone before the messages are sent.
        TaskID = Client.Svc()->RemovePatientEducation(OrderEducationID, EncounterID);
    }
    PatientEducationMessages::Send(PatientEducationMessages::Removed, EncounterID);
    if (!TaskID.isEmpty())
        TaskDeleted(TaskID);
    return true;
}
