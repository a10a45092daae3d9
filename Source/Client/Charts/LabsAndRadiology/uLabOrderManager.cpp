/*
 * Runs the lab order search window: a column of search criteria, a grid of orders, and four
 * actions on the focused row. Fields, captions and service names come from one shared record
 * description, which the requisition form also uses to shape its own table. A search copies the
 * criteria rows into a fresh search structure in BuildWhere, and the rows that come back drive
 * which actions are enabled, through UpdateButtons. Printing, patient editing and order editing
 * are passed on to other forms, while toggling the printed mark and releasing go straight to the
 * lab order service. Opening through ManageLabOrders brings an open window to the front or creates
 * one and sets its first criteria.
 */
#include "uLabOrderManager.h"

#include "Lab.Include.Shared.h"
#include "uChartsSvcClients.h"
#include "uLabOrderRequisitionOptions.h"

#include "uKelvaRecordKind.h"
#include "uPatientEditor.h"
#include "uPatientLib.h"
#include "uPatientManager.h"

#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSharedResourceStrings.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QCoreApplication>
#include <QSplitter>
#include <QToolBar>

#include <cmath>

KV_DEFINE_CLASS(TfrmLabOrderManager, TfrmKelvaRecordKindManager)

namespace {

QString LomText(const char *Source) {
    return QCoreApplication::translate("uLabOrderManager", Source);
}

// The order is a contract: ChoiceOf decodes by position, ClearParams picks entry 0, and Manage
// picks entries 1 and 2. Reordering the list would silently change what is searched.
QStringList AnyYesNo() {
    return {LomText("Any"), LomText("Yes"), LomText("No")};
}

// "Any" (or nothing chosen) 0, "Yes" 1, "No" 2, as the search counts them.
TZOLTBoolean ChoiceOf(const TInspectorPickRow *Row) {
    // Comparing positions instead of words keeps this working with translated captions. A text
    // that is not in the list gives -1 and so counts as "Any".
    const int At = Row->Items().indexOf(Row->Text());
    return At == 1   ? TZOLTBoolean::boolTrue
           : At == 2 ? TZOLTBoolean::boolFalse
                     : TZOLTBoolean::boolNull;
}

// The holder is built on first use, so another unit can register an opener during static
// initialization, whatever order the units are initialized in.
uLabOrderManager::TLabOrderOpener &Opener() {
    static uLabOrderManager::TLabOrderOpener Value;
    return Value;
}

} // namespace

const TKelvaRecordKind &LabOrderRecordKind() {
    // Built once, on the first call, and shared by reference from then on. The captions keep the
    // language that was active at that first call.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QLatin1String(LabDataIDs::LabOrders);
        K.DisplayName = LomText("Lab Order");
        K.ServiceName = QStringLiteral("LabOrderSvc");
        K.KeyField = QStringLiteral("LABORDERID");
        K.ManagerCaption = LomText("Lab Order Manager");
        K.ManagerTable = QStringLiteral("LabOrderManager");
        // Columns in the order the manager shows them; the others are there for the callers.
        K.ManagerFields = {
            {QStringLiteral("LABORDERID"), F::ftString, 32},
            {QStringLiteral("PATIENTID"), F::ftInteger, 0, LomText("Patient ID")},
            {QStringLiteral("PATIENTFULLNAME"), F::ftString, 100, LomText("Patient Name")},
            {QStringLiteral("DOCTORFULLNAME"), F::ftString, 100, LomText("Provider")},
            {QStringLiteral("LOCATIONNAME"), F::ftString, 50, LomText("Location")},
            {QStringLiteral("SPECIMENID"), F::ftInteger, 0, LomText("Specimen ID")},
            {QStringLiteral("LABNAME"), F::ftString, 50, LomText("Lab")},
            {QStringLiteral("SERVICEDATE"), F::ftDateTime, 0, LomText("Service Date")},
            {QStringLiteral("BEENPRINTED"), F::ftString, 1, LomText("Been Printed"), false, true},
            {QStringLiteral("FINALIZED"), F::ftBoolean, 0, LomText("Finalized"), false, true},
            {QStringLiteral("RELEASED"), F::ftBoolean, 0, LomText("Released"), false, true},
            {QStringLiteral("LABID"), F::ftString, 32},
            {QStringLiteral("DOCTORID"), F::ftInteger, 0},
            {QStringLiteral("LOCATIONID"), F::ftInteger, 0},
            {QStringLiteral("SIGNEDUSERID"), F::ftInteger, 0},
            {QStringLiteral("RELEASEDUSERID"), F::ftInteger, 0},
            {QStringLiteral("DOCTORNAMEPREFIX"), F::ftString, 10},
            {QStringLiteral("DOCTORFIRSTNAME"), F::ftString, 15},
            {QStringLiteral("DOCTORMIDDLENAME"), F::ftString, 15},
            {QStringLiteral("DOCTORLASTNAME"), F::ftString, 20},
            {QStringLiteral("DOCTORNAMESUFFIX"), F::ftString, 10},
            {QStringLiteral("DOCTORNAMEALIAS"), F::ftString, 15},
            {QStringLiteral("PATIENTFIRSTNAME"), F::ftString, 15},
            {QStringLiteral("PATIENTMIDDLENAME"), F::ftString, 15},
            {QStringLiteral("PATIENTLASTNAME"), F::ftString, 20},
            {QStringLiteral("PATIENTGOBYNAME"), F::ftString, 15}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// The order in here matters: the criteria rows and the actions have to exist before ClearParams
// and UpdateButtons run at the end, as both work on them through plain pointers.
TfrmLabOrderManager::TfrmLabOrderManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, LabOrderRecordKind())
    , FLabOrderSvc(std::make_unique<TLabOrderSvcClient>()) {
    SetCaption(LabOrderRecordKind().ManagerCaption);
    TZOLTFormatSettings Defaults;
    // Defaults is declared outside the expression because the reference may bind to it; it stands
    // in when the globals or their format settings are not there.
    const TZOLTFormatSettings &Format =
        ZOLTGlobals() && ZOLTGlobals()->FormatSettings ? *ZOLTGlobals()->FormatSettings : Defaults;
    // The cast also yields null for a field that is missing or of another type, and the date
    // format is then left alone.
    if (auto *Date =
            dynamic_cast<TDateTimeField *>(dtSearch->FindField(QStringLiteral("SERVICEDATE"))))
        Date->SetDisplayFormat(Format.DateFormat);
    if (TDBGridColumn *Name = grdSearch->ColumnByFieldName(QStringLiteral("PATIENTFULLNAME")))
        Name->SetSortOrder(TDBGridSortOrder::gsoAscending);
    const struct {
        const char *Field;
        int Width;
    } Widths[] = {{"PATIENTID", 52},    {"PATIENTFULLNAME", 116}, {"DOCTORFULLNAME", 112},
                  {"LOCATIONNAME", 72}, {"SPECIMENID", 64},       {"LABNAME", 70},
                  {"SERVICEDATE", 66},  {"BEENPRINTED", 66},      {"FINALIZED", 46},
                  {"RELEASED", 46}};
    // Columns are looked up by field name, so a field that has no column is skipped and the order
    // of this table does not matter. The ten widths add up to 710.
    for (const auto &W : Widths)
        if (TDBGridColumn *Column = grdSearch->ColumnByFieldName(QLatin1String(W.Field)))
            Column->SetWidth(W.Width);
    // The criteria are short: the room goes to the ten columns.
    insSearch->SetDividerPos(84);
    splMain->setSizes({210, 790});

    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    rowStartDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowStartDate->SetCaption(LomText("Start Date"));
    rowEndDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowEndDate->SetCaption(LomText("End Date"));
    // The three choice rows share one list and a drop-down style. ChoiceOf depends on their text
    // being one of the list's entries.
    const auto Choice = [this](const char *Caption) {
        auto *Row = insSearch->AddRow<TInspectorPickRow>(catStandard);
        Row->SetCaption(LomText(Caption));
        Row->SetItems(AnyYesNo());
        Row->SetDropDownListStyle(true);
        return Row;
    };
    rowBeenPrinted = Choice("Been Printed");
    rowPatient = insSearch->AddRow<TInspectorButtonRow>(catStandard);
    rowPatient->SetCaption(LomText("Patient"));
    // The text is set through SetPatientCriterion alone, which keeps the shown name and FPatientID
    // in step; typing here would change one without the other.
    rowPatient->SetReadOnly(true);
    // The form passes itself as the receiver of the choice, which comes back through
    // ZOLTSearchSelectResult.
    rowPatient->OnButtonClick = [this](TObject *) { SelectPatient(this, this); };
    rowPatient->OnClearClick = [this](TObject *) { SetPatientCriterion(-1, QString()); };
    rowSpecimenID = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowSpecimenID->SetCaption(LomText("Specimen ID"));
    rowFinalized = Choice("Finalized");
    rowReleased = Choice("Released");
    // Specimen IDs are numbers: other characters typed there are dropped.
    insSearch->OnKeyDown = [this](TObject *, int &Key, Qt::KeyboardModifiers Modifiers) {
        // Shortcuts with Ctrl, Alt or Meta pass untouched, so copy and paste keep working. Pasted
        // text is therefore not filtered here, and BuildWhere has to check the number again.
        if (insSearch->FocusedRow() != rowSpecimenID ||
            (Modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return;
        // A character without a key of its own comes as Key_unknown.
        const bool Printable = (Key >= Qt::Key_Space && Key < 0x01000000) || Key == Qt::Key_unknown;
        // Qt gives keys such as Escape, Backspace and the arrows codes from 0x01000000 up, so they
        // are not taken for characters. For example, "A" (0x41) is printable and no digit, so it
        // becomes 0; "7" (0x37) is kept, and Backspace (0x01000003) passes.
        if (Printable && !(Key >= Qt::Key_0 && Key <= Qt::Key_9))
            Key = 0;
    };

    // Makes one action, names it, sends its click through Guarded and adds it to the grid. As the
    // grid shows its own actions as the context menu, the order of these calls is the order of the
    // menu.
    const auto Action = [this](const char *Name, const char *Caption,
                               void (TfrmLabOrderManager::*Click)()) {
        auto *Item = new QAction(LomText(Caption), this);
        Item->setObjectName(QLatin1String(Name));
        connect(Item, &QAction::triggered, this,
                [this, Click] { Guarded([&] { (this->*Click)(); }); });
        grdSearch->addAction(Item);
        return Item;
    };
    itmToggleBeenPrinted = Action("itmToggleBeenPrinted", "Toggle Been Printed",
                                  &TfrmLabOrderManager::ToggleBeenPrintedClick);
    itmReleaseOrder =
        Action("itmReleaseOrder", "Release Order", &TfrmLabOrderManager::ReleaseOrderClick);
    itmEditPatient =
        Action("itmEditPatient", "Edit Patient", &TfrmLabOrderManager::EditPatientClick);
    itmPrintReqs = Action("itmPrintReqs", "Print Reqs", &TfrmLabOrderManager::PrintReqsClick);
    grdSearch->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each move to another row evaluates the actions again, since releasing and patient editing
    // depend on that row's values.
    dtSearch->AfterScroll = [this](TDataSet *) { UpdateButtons(); };
    itmAdd->setVisible(false);
    ClearParams();
    UpdateButtons();
}

// Defined here and not in the header, because the unique_ptr members need the complete service and
// search types to delete them, and the header only declares those types.
TfrmLabOrderManager::~TfrmLabOrderManager() = default;

// The base class goes first; the separator and the four actions are then appended to its toolbar.
// They are the same QAction objects as in the context menu, so one enabled state serves both
// places.
void TfrmLabOrderManager::FormCreate(TObject *Sender) {
    TfrmKelvaRecordKindManager::FormCreate(Sender);
    barManage->addSeparator();
    barManage->addActions({itmToggleBeenPrinted, itmReleaseOrder, itmEditPatient, itmPrintReqs});
}

// The starting criteria are written after the base class has done its part and before StartSearch,
// so that the first search already uses them. The remaining rows keep what they held.
bool TfrmLabOrderManager::Manage(QWidget *ParentForm) {
    const bool Shown = TfrmKelvaRecordKindManager::Manage(ParentForm);
    // A date value counts whole days with the time as the fraction, so floor leaves midnight:
    // 45000.75 would become 45000.
    rowStartDate->SetDate(TDateTime(std::floor(Date().Value())));
    // Entry 1 is "Yes" for finalized, and entry 2 below is "No" for released: together, the orders
    // that are ready to go to the lab but have not gone yet.
    rowFinalized->SetText(rowFinalized->Items().value(1));
    rowReleased->SetText(rowReleased->Items().value(2));
    StartSearch();
    return Shown;
}

void TfrmLabOrderManager::UpdateFormInfo(bool Requery) {
    TfrmKelvaRecordKindManager::UpdateFormInfo(Requery);
    UpdateButtons();
}

void TfrmLabOrderManager::UpdateButtons() {
    // The four actions are created together in the constructor, so testing the first covers a call
    // that comes before they exist.
    if (!itmToggleBeenPrinted)
        return;
    // Hidden again on each pass, because UpdateFormInfo runs this after the base class has updated
    // its own state.
    itmAdd->setVisible(false);
    itmDelete->setVisible(false);
    const bool Row = HasRow();
    itmToggleBeenPrinted->setEnabled(Row);
    // Row is tested first, so the field is not read from a closed or empty dataset.
    // ReleaseOrderClick relies on this enabled state as its own check.
    itmReleaseOrder->setEnabled(Row &&
                                dtSearch->FieldByName(QStringLiteral("FINALIZED"))->AsBoolean());
    itmEditPatient->setEnabled(Row && PatientID() > 0);
    itmPrintReqs->setEnabled(Row);
}

// The shared test behind the focused-row getters: a closed or empty dataset gives their neutral
// values instead of a field access.
bool TfrmLabOrderManager::HasRow() const {
    return dtSearch->Active() && !dtSearch->IsEmpty();
}

// An empty result means that no row is focused; the edit, toggle and print handlers test for it
// before they act.
QString TfrmLabOrderManager::FocusedOrderID() const {
    return HasRow() ? dtSearch->FieldByName(QStringLiteral("LABORDERID"))->AsString() : QString();
}

// The 0 returned without a row fails the "greater than 0" tests of the callers, so no row and no
// patient are handled alike.
std::int32_t TfrmLabOrderManager::PatientID() const {
    return HasRow() ? dtSearch->FieldByName(QStringLiteral("PATIENTID"))->AsInteger() : 0;
}

QString TfrmLabOrderManager::PatientFullName() const {
    return HasRow() ? dtSearch->FieldByName(QStringLiteral("PATIENTFULLNAME"))->AsString()
                    : QString();
}

TDateTime TfrmLabOrderManager::ServiceDate() const {
    return HasRow() ? dtSearch->FieldByName(QStringLiteral("SERVICEDATE"))->AsDateTime()
                    : TDateTime(0);
}

void TfrmLabOrderManager::SetPatientCriterion(std::int32_t PatientID,
                                              const QString &PatientFullName) {
    // Every value of 0 or less is stored as -1, which is also what BuildWhere sends when all
    // orders are asked for. Thus 0 and -5 both become -1, while 17 stays 17.
    FPatientID = PatientID > 0 ? PatientID : -1;
    rowPatient->SetText(FPatientID > 0 ? PatientLib()->IDAndName(FPatientID, PatientFullName)
                                       : sZOLTAnyEdit());
}

// Takes the patient picked in the search window. The name is built from that window's name parts
// when it is a patient manager; from another form just the ID is taken, with an empty name.
void TfrmLabOrderManager::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                 TZOLTSearchCancel &) {
    auto *Manager = dynamic_cast<TfrmPatientManager *>(SearchForm);
    // A cleared ID stands for no patient, and the criterion goes back to any patient.
    const std::int32_t Chosen = VarIsClear(ID) ? -1 : ID.AsInteger();
    SetPatientCriterion(Chosen,
                        Manager ? ZOLTLib::BuildName(Manager->FirstName(), Manager->MiddleName(),
                                                     Manager->LastName(), Manager->GoByName())
                                : QString());
}

// Puts the criteria back to "no restriction": empty dates and specimen, "Any" in the three
// choices, and no patient. The constructor calls it too, so a new form starts from the same state.
void TfrmLabOrderManager::ClearParams() {
    rowStartDate->SetText(QString());
    rowEndDate->SetText(QString());
    for (TInspectorPickRow *Row : {rowBeenPrinted, rowFinalized, rowReleased})
        Row->SetText(Row->Items().value(0));
    rowSpecimenID->SetText(QString());
    SetPatientCriterion(-1, QString());
    insSearch->SetFocusedRow(rowStartDate);
}

// Carries the criteria to the server as a structure handed to the search call. With ShowAll the
// rows on screen are ignored but not cleared, so they still apply to the next ordinary search.
void TfrmLabOrderManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                     TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TLabOrderManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    if (!ShowAll) {
        FSearch->SetPatientID(FPatientID);
        // An empty date row is sent as a value marked null, which keeps "no limit" apart from a
        // real date.
        const auto Day = [](const TInspectorDateRow *Row) {
            auto *Value = new TZOLTDateNullable;
            Value->SetIsNull(Row->IsNull());
            if (!Row->IsNull())
                Value->SetValue(Row->Date());
            return Value;
        };
        FSearch->SetStartDate(Day(rowStartDate));
        FSearch->SetEndDate(Day(rowEndDate));
        FSearch->SetBeenPrinted(ChoiceOf(rowBeenPrinted));
        FSearch->SetFinalized(ChoiceOf(rowFinalized));
        FSearch->SetReleased(ChoiceOf(rowReleased));
        bool IsNumber = false;
        // Parsed again because pasted text can hold anything. " 1234 " gives 1234 and "0" gives 0,
        // while empty text, "12a", "-5" or a number too large for an int gives -1, as in a search
        // for all.
        const int Specimen = rowSpecimenID->Text().trimmed().toInt(&IsNumber);
        FSearch->SetSpecimenID(IsNumber && Specimen >= 0 ? Specimen : -1);
    } else {
        FSearch->SetPatientID(-1);
        FSearch->SetSpecimenID(-1);
    }
    // The call gets a plain pointer and FSearch keeps the ownership, so the structure lives until
    // the next BuildWhere or the end of the form. LastSearch reads the same object.
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

// Tries three ways in turn: the registered opener, then an editor class registered under the same
// data ID, and last a message that no editor is available. Without a focused order nothing
// happens.
void TfrmLabOrderManager::Edit() {
    const QString ID = FocusedOrderID();
    if (ID.isEmpty())
        return;
    // An empty std::function tests as false, so without a registered opener this falls through to
    // the next way.
    if (const uLabOrderManager::TLabOrderOpener &Open = uLabOrderManager::LabOrderOpener()) {
        Open(ID, this);
        return;
    }
    if (ZOLTEditors()->FindEditorClass(Kind().DataID)) {
        TfrmKelvaRecordKindManager::Edit();
        return;
    }
    KelMsgBox(LomText("Information"), LomText("Information"),
              LomText("The lab order editor is not available yet."), QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 0, 0, false);
}

void TfrmLabOrderManager::ToggleBeenPrintedClick() {
    const QString ID = FocusedOrderID();
    if (ID.isEmpty())
        return;
    // The call goes to the service alone; the row in the grid is not changed here.
    FLabOrderSvc->Svc()->ToggleBeenPrinted(ID);
}

// The enabled state set in UpdateButtons already means a focused, finalized order, so the ID needs
// no further test.
void TfrmLabOrderManager::ReleaseOrderClick() {
    if (!itmReleaseOrder->isEnabled())
        return;
    // Read before the question is asked, so the order released is the one that was focused at the
    // click, even if the list changes while the box is open.
    const QString ID = FocusedOrderID();
    if (KelMsgBox(LomText("Confirm"), LomText("Question"),
                  LomText("Once released, this order will be electronically submitted to the "
                          "lab. Are you sure you wish to release this Lab Order?"),
                  LomText("Warning!"), LomText("This operation CANNOT be undone!"),
                  TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 0, 0,
                  false) != TZOLTMessageBoxResult::frYes)
        return;
    FLabOrderSvc->Svc()->Release(ID);
}

void TfrmLabOrderManager::EditPatientClick() {
    if (PatientID() > 0)
        EditPatientMDI(PatientID(), this);
}

void TfrmLabOrderManager::PrintReqsClick() {
    const QString ID = FocusedOrderID();
    if (!ID.isEmpty())
        TfrmLabOrderRequisitionOptions::OpenWithID(ID, this);
}

// Replaces the opener registered before. Passing an empty function removes it, and Edit then goes
// back to the registered editor class.
void uLabOrderManager::SetLabOrderOpener(TLabOrderOpener Value) {
    Opener() = std::move(Value);
}

const uLabOrderManager::TLabOrderOpener &uLabOrderManager::LabOrderOpener() {
    return Opener();
}

// A window that is already open is brought to the front with its criteria as they are, because
// Manage, which sets the starting criteria and searches, runs for a new window alone.
void uLabOrderManager::ManageLabOrders(QWidget *ParentForm) {
    if (ShowExistingWindow(SearchExClassOf<TfrmLabOrderManager>().ClassName()))
        return;
    TfrmZOLTForm::CreateMDISizeable<TfrmLabOrderManager>(&Application())->Manage(ParentForm);
}

TZOLTPlugInFactoryProc uLabOrderManager::CreatePlugInItem() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
            SearchExClassOf<TfrmLabOrderManager>(), true, false));
    };
}

namespace {
// The constructor of this constant registers the manager class under the lab order data ID during
// static initialization, so no explicit call is needed.
const TZOLTManagerRegistrar LabOrderManagerRegistrar(QLatin1String(LabDataIDs::LabOrders),
                                                     SearchExClassOf<TfrmLabOrderManager>());
} // namespace
