/*
 * Shows one patient's authorizations in a grid, with actions to add, edit and delete them, and
 * registers an opener for the billing authorizations window. LoadAuthorizations stores the patient
 * in FPatientID and calls Reload, which fetches the rows from the server and sets the note and
 * actions to match. Reload also runs after a delete and when HandMessageEx gets a data change that
 * may concern this patient. Adding and editing go to TfrmAuthorizationEditor, which works apart
 * from the grid's own table.
 */
#include "uAuthorizationSubform.h"
#include "uAuthorizationEditor.h"

#include "uZOLTFormPlugInWrappers.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTROSvcClientDataModule.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmAuthorizationSubform, TfrmZOLTDBForm)

namespace {

QString AsText(const char *Source) {
    return QCoreApplication::translate("uAuthorizationSubform", Source);
}

const QString AuthorizationsDataID = QStringLiteral("Patient Authorizations");

// The fields declared for the fetched rows; the size counts for text. FIRSTNAME, MIDDLENAME,
// LASTNAME and NAMEALIAS feed the calculated REFERDOCTORNAME, while the prefix and suffix are left
// out of it.
const struct {
    const char *Name;
    TFieldType Type;
    int Size;
} ListFields[] = {
    {"PATAUTHID", TFieldType::ftString, 32},          {"PATIENTID", TFieldType::ftInteger, 0},
    {"STARTDATE", TFieldType::ftDateTime, 0},         {"ENDDATE", TFieldType::ftDateTime, 0},
    {"REFERDOCTORID", TFieldType::ftInteger, 0},      {"AUTHCODE", TFieldType::ftString, 50},
    {"PATAUTHDESCRIPTION", TFieldType::ftString, 50}, {"VISITSALLOWED", TFieldType::ftInteger, 0},
    {"VISITSUSED", TFieldType::ftInteger, 0},         {"AMOUNTALLOWED", TFieldType::ftCurrency, 0},
    {"AMOUNTUSED", TFieldType::ftCurrency, 0},        {"DATELASTSEEN", TFieldType::ftDateTime, 0},
    {"DISCHARGEDATE", TFieldType::ftDateTime, 0},     {"NAMEPREFIX", TFieldType::ftString, 10},
    {"FIRSTNAME", TFieldType::ftString, 15},          {"MIDDLENAME", TFieldType::ftString, 15},
    {"LASTNAME", TFieldType::ftString, 20},           {"NAMESUFFIX", TFieldType::ftString, 10},
    {"NAMEALIAS", TFieldType::ftString, 15},
};

} // namespace

TfrmAuthorizationSubform::TfrmAuthorizationSubform(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetName(QStringLiteral("frmAuthorizationSubform"));
    SetCaption(AsText("Authorizations"));
    // In the session's service list while the subform lives, so that it follows connection
    // changes.
    auto *Service = new TZOLTROSvcClientDataModule(this, QStringLiteral("AuthorizationSvc"));
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(Service->RemoteSvc());
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    dtAuthorizationsByPatient = new TDAMemDataTable(this);
    dtAuthorizationsByPatient->SetName(QStringLiteral("dtAuthorizationsByPatient"));
    dtAuthorizationsByPatient->SetRemoteDataAdapter(FAdapter);
    dtAuthorizationsByPatient->SetLogicalName(QStringLiteral("AuthorizationsByPatient"));
    for (const auto &F : ListFields)
        dtAuthorizationsByPatient->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    dtAuthorizationsByPatient->Params().Add(QStringLiteral("PATIENTID"));
    // Made on the client from the name parts. Its 75 characters hold the longest result: 15 + 1 +
    // 15 + 1 + 20 is 52 for the names, and a 15-character alias with its space and brackets adds
    // 18, which makes 70.
    dtAuthorizationsByPatient->AddField(QStringLiteral("REFERDOCTORNAME"), TFieldType::ftString, 75,
                                        TFieldKind::fkCalculated);
    dtAuthorizationsByPatient->OnCalcFields = [](TDataSet *Row) {
        const auto Text = [Row](const char *Name) {
            return Row->FieldByName(QLatin1String(Name))->AsString().trimmed();
        };
        // simplified() drops the extra space that an empty part leaves: "Ann" without a middle
        // name gives "Ann ", then "Ann", and with "Lee" it becomes "Ann Lee". An alias "Annie"
        // makes it "Ann Lee (Annie)".
        QString Name = (Text("FIRSTNAME") + u' ' + Text("MIDDLENAME")).simplified();
        Name = (Name + u' ' + Text("LASTNAME")).simplified();
        if (!Text("NAMEALIAS").isEmpty())
            Name += QStringLiteral(" (") + Text("NAMEALIAS") + u')';
        Row->FieldByName(QStringLiteral("REFERDOCTORNAME"))->SetAsString(Name);
    };
    dsrAuthorizations = new TDataSource(this);
    dsrAuthorizations->SetDataSet(dtAuthorizationsByPatient);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(2, 2, 2, 2);
    lblTitle = new QLabel(AsText("  Authorizations"), Client);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    Layout->addWidget(lblTitle);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    const auto Item = [this](const char *Name, const char *Caption,
                             void (TfrmAuthorizationSubform::*Click)()) {
        auto *Action = new QAction(AsText(Caption), this);
        Action->setObjectName(QLatin1String(Name));
        QObject::connect(Action, &QAction::triggered, this,
                         [this, Click] { Guarded([this, Click] { (this->*Click)(); }); });
        tbrMain->addAction(Action);
        return Action;
    };
    itmAdd = Item("itmAdd", "Add", &TfrmAuthorizationSubform::itmAddClick);
    itmEdit = Item("itmEdit", "Edit", &TfrmAuthorizationSubform::itmEditClick);
    itmDelete = Item("itmDelete", "Delete", &TfrmAuthorizationSubform::itmDeleteClick);
    Layout->addWidget(tbrMain);
    lblNoAuthorizations = new QLabel(AsText("There are no authorizations to show."), Client);
    lblNoAuthorizations->setObjectName(QStringLiteral("lblNoAuthorizations"));
    lblNoAuthorizations->setAlignment(Qt::AlignCenter);
    lblNoAuthorizations->setWordWrap(true);
    Layout->addWidget(lblNoAuthorizations);

    grdAuthorizations = new TdxDBGrid(this);
    grdAuthorizations->SetName(QStringLiteral("grdAuthorizations"));
    grdAuthorizations->setParent(Client);
    grdAuthorizations->SetDataSource(dsrAuthorizations);
    grdAuthorizations->SetKeyFieldName(QStringLiteral("PATAUTHID"));
    grdAuthorizations->SetOptions(DBGridOption(TDBGridOption::gopRowSelect) |
                                  DBGridOption(TDBGridOption::gopColumnSizing));
    const struct {
        const char *Field;
        const char *Title;
        bool Visible;
    } Columns[] = {{"STARTDATE", "Start", true},
                   {"ENDDATE", "End", true},
                   {"REFERDOCTORNAME", "Referred By", true},
                   {"PATAUTHDESCRIPTION", "Description", false},
                   {"VISITSALLOWED", "Visits Allowed", false},
                   {"VISITSUSED", "Visits Used", false},
                   {"AMOUNTALLOWED", "Amount Allowed", false},
                   {"AMOUNTUSED", "Amount Used", false}};
    for (const auto &C : Columns) {
        TDBGridColumn *Column = grdAuthorizations->CreateColumn(QLatin1String(C.Field));
        Column->SetName(QStringLiteral("col") + QLatin1String(C.Field));
        Column->SetCaption(AsText(C.Title));
        // qstrcmp compares the text; == on these pointers would compare addresses. The joined name
        // gets 180, the other columns 85.
        Column->SetWidth(qstrcmp(C.Field, "REFERDOCTORNAME") == 0 ? 180 : 85);
        Column->SetVisible(C.Visible);
        if (qstrcmp(C.Field, "STARTDATE") == 0)
            Column->SetSortOrder(TDBGridSortOrder::gsoAscending);
    }
    // A double click goes round the Edit action, so itmEditClick checks for itself whether the
    // action is enabled.
    grdAuthorizations->OnDblClick = [this](TObject *) { Guarded([this] { itmEditClick(); }); };
    Layout->addWidget(grdAuthorizations, 1);
    // Room for the title, the note and a few rows beside the account's lists.
    setMinimumSize(280, 170);
    // No patient has been loaded yet; this call brings the note and the Edit and Delete actions
    // into line with the empty list.
    Reload();
}

TfrmAuthorizationSubform::~TfrmAuthorizationSubform() = default;

void TfrmAuthorizationSubform::LoadAuthorizations(std::int32_t PatientID) {
    FPatientID = PatientID;
    Reload();
}

// The table is closed first, so that Open fetches again with the new PATIENTID instead of finding
// the table open. Display formats are set after each open, on the fields that exist and have the
// expected type. Without a patient the fetch is skipped and just the note and actions are updated.
void TfrmAuthorizationSubform::Reload() {
    if (FPatientID > 0) {
        dtAuthorizationsByPatient->Close();
        dtAuthorizationsByPatient->Params()
            .FindParam(QStringLiteral("PATIENTID"))
            ->SetValue(Variant(FPatientID));
        dtAuthorizationsByPatient->Open();
        if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings) {
            for (const char *Date : {"STARTDATE", "ENDDATE", "DATELASTSEEN", "DISCHARGEDATE"})
                if (auto *Field = dynamic_cast<TDateTimeField *>(
                        dtAuthorizationsByPatient->FindField(QLatin1String(Date))))
                    Field->SetDisplayFormat(Globals->FormatSettings->DateFormat);
            for (const char *Money : {"AMOUNTALLOWED", "AMOUNTUSED"})
                if (auto *Field = dynamic_cast<TNumericField *>(
                        dtAuthorizationsByPatient->FindField(QLatin1String(Money))))
                    Field->SetDisplayFormat(Globals->FormatSettings->CurrencyFormat);
        }
    }
    // Active() is tested first, so a closed table counts as empty and IsEmpty() is not asked. Add
    // is left alone, so a patient without authorizations can get the first one.
    const bool Empty = !dtAuthorizationsByPatient->Active() || dtAuthorizationsByPatient->IsEmpty();
    lblNoAuthorizations->setVisible(Empty);
    itmEdit->setEnabled(!Empty);
    itmDelete->setEnabled(!Empty);
}

// Other kinds of message fail the cast and stop here, after the base class has seen them. Add and
// Edit do not reload the list themselves, so this is where it picks up a change reported by a
// message.
void TfrmAuthorizationSubform::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    if (!Change || !Change->IsType({AuthorizationsDataID}) || FPatientID <= 0)
        return;
    // A change that names its patients reloads only the shown one's list.
    const TZOLTDataChangeRelatedDataIDList &Related = Change->RelatedDataIDList();
    // With patient 412 shown, a change naming patient 87 is ignored and one naming 412 reloads. A
    // change that names no patient could concern the shown one, so it reloads too.
    if (Related.GetItemWithDataID(QStringLiteral("PATIENT")) &&
        !Related.Contains(QStringLiteral("PATIENT"), FPatientID))
        return;
    Reload();
}

// An empty string stands for no current row, whether the table is closed or has no rows; the edit
// and delete handlers test for it.
QString TfrmAuthorizationSubform::CurrentKey() const {
    if (!dtAuthorizationsByPatient->Active() || dtAuthorizationsByPatient->IsEmpty())
        return QString();
    return dtAuthorizationsByPatient->FieldByName(QStringLiteral("PATAUTHID"))->AsString();
}

// The application is given as the editor's owner, not the subform, so the editor's life is not
// tied to this list. The patient is passed by value: loading another one here later does not
// change the editor's.
void TfrmAuthorizationSubform::itmAddClick() {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmAuthorizationEditor>(&Application());
    Editor->Add(FPatientID, this);
}

void TfrmAuthorizationSubform::itmEditClick() {
    if (!itmEdit->isEnabled() || CurrentKey().isEmpty())
        return;
    EditorClassOf<TfrmAuthorizationEditor>().NewOrShowExisting(CurrentKey(), this);
}

// Delete returns nothing, so the list is reloaded whether or not a record was deleted; an
// exception skips the reload.
void TfrmAuthorizationSubform::itmDeleteClick() {
    if (!itmDelete->isEnabled() || CurrentKey().isEmpty())
        return;
    TfrmAuthorizationEditor::Delete(EditorClassOf<TfrmAuthorizationEditor>(), CurrentKey(), true,
                                    this);
    Reload();
}

namespace {

// Registers the opener at static initialisation. Each call of the opener makes a new subform
// without an owner and hands it to the wrapper that is returned.
const struct TAuthorizationSubformRegistrar {
    TAuthorizationSubformRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::Authorizations), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTEmbeddedFormWrapper>(
                TfrmZOLTForm::Create<TfrmAuthorizationSubform>(nullptr)));
        });
    }
    // Replaces the opener with an empty one when this object is destroyed, so the shared list does
    // not keep a function beyond the life of its registrar.
    ~TAuthorizationSubformRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::Authorizations), {});
    }
} AuthorizationSubformRegistrar;

} // namespace
