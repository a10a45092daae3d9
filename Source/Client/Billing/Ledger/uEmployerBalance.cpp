/*
 * Shows the open transactions of one employer in a grid and can open the patient of the current
 * row in Central. The button edit starts the employer search, whose answer comes back to
 * ZOLTSearchSelectResult and goes on to SetEmployer. That closes the table, sets its EmployerID
 * parameter and opens it again through the remote adapter. ShowEmptyState follows each such load,
 * and also the constructor, to keep the message and the patient action in step with the rows. A
 * static object registers the window's opener for as long as the module is loaded.
 */
#include "uEmployerBalance.h"

#include "uBillingNeighbourWindows.h"

#include "uCentral.h"
#include "uEmployerLocationEditors.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTROSvcClientDataModule.h"

#include "uZOLTFormatSettings.h"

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

KV_DEFINE_CLASS(TfrmEmployerBalance, TfrmZOLTChoice)

namespace {

QString EbText(const char *Source) {
    return QCoreApplication::translate("uEmployerBalance", Source);
}

// The key under which the opener is registered and later cleared; both calls have to use the same
// one.
const char EmployerBalanceItemID[] = "4B004DF9146C43AAADCBAAC6715EA07F";

// The grid columns, the calculated names and SetEmployer look fields up by these names, so a
// renaming has to be made there too. Only the string fields carry a size.
const struct {
    const char *Name;
    TFieldType Type;
    int Size;
} EmployerBalanceFields[] = {
    {"TRANSACTIONID", TFieldType::ftInteger, 0},
    {"TRANSACTIONDATE", TFieldType::ftDateTime, 0},
    {"TRANSACTIONAMOUNT", TFieldType::ftCurrency, 0},
    {"EMPLOYEROWES", TFieldType::ftCurrency, 0},
    {"PATIENTID", TFieldType::ftInteger, 0},
    {"FIRSTNAME", TFieldType::ftString, 15},
    {"MIDDLENAME", TFieldType::ftString, 15},
    {"LASTNAME", TFieldType::ftString, 20},
    {"DOCTORFIRSTNAME", TFieldType::ftString, 15},
    {"DOCTORMIDDLENAME", TFieldType::ftString, 15},
    {"DOCTORLASTNAME", TFieldType::ftString, 20},
};

// Last name, comma, first and middle names.
QString LastCommaFirst(const QString &First, const QString &Middle, const QString &Last) {
    // The outer trim removes the space left over when one part is blank. "Ann", "" and "Lee" give
    // "Ann" here and "Lee, Ann" at the end. Without a last name the result is "Ann", without given
    // names "Lee", and with all three blank it is empty, so a comma never stands alone.
    const QString Given = (First.trimmed() + u' ' + Middle.trimmed()).trimmed();
    if (Last.trimmed().isEmpty())
        return Given;
    return Given.isEmpty() ? Last.trimmed() : Last.trimmed() + QStringLiteral(", ") + Given;
}

} // namespace

TfrmEmployerBalance::TfrmEmployerBalance(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetName(QStringLiteral("frmEmployerBalance"));
    SetCaption(EbText("Employer Balance"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));
    SetClientWidth(760);
    SetClientHeight(420);

    // In the session's service list while the window lives, so that it follows connection
    // changes.
    auto *Service = new TZOLTROSvcClientDataModule(this, QStringLiteral("EmployersBalanceSvc"));
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(Service->RemoteSvc());
    // The streamer is shared through the middleware globals; when they or it are absent, the
    // adapter keeps whatever it has by default.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    tblEmployerBalance = new TDAMemDataTable(this);
    tblEmployerBalance->SetName(QStringLiteral("tblEmployerBalance"));
    tblEmployerBalance->SetRemoteDataAdapter(FAdapter);
    tblEmployerBalance->SetLogicalName(QStringLiteral("EmployerBalance"));
    for (const auto &F : EmployerBalanceFields)
        tblEmployerBalance->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    tblEmployerBalance->Params().Add(QStringLiteral("EmployerID"));
    // Calculated fields are filled on the client by OnCalcFields below and are not among the
    // fields listed for the server. They let the grid show, sort and group by a whole name as one
    // column.
    tblEmployerBalance->AddField(QStringLiteral("PatientName"), TFieldType::ftString, 50,
                                 TFieldKind::fkCalculated);
    tblEmployerBalance->AddField(QStringLiteral("DoctorName"), TFieldType::ftString, 50,
                                 TFieldKind::fkCalculated);
    // Works only on the row it is given and captures nothing from the form, so it does not depend
    // on the selected employer.
    tblEmployerBalance->OnCalcFields = [](TDataSet *Row) {
        const auto Text = [Row](const char *Name) {
            return Row->FieldByName(QLatin1String(Name))->AsString();
        };
        Row->FieldByName(QStringLiteral("PatientName"))
            ->SetAsString(LastCommaFirst(Text("FIRSTNAME"), Text("MIDDLENAME"), Text("LASTNAME")));
        Row->FieldByName(QStringLiteral("DoctorName"))
            ->SetAsString(LastCommaFirst(Text("DOCTORFIRSTNAME"), Text("DOCTORMIDDLENAME"),
                                         Text("DOCTORLASTNAME")));
    };
    dsrEmployerBalance = new TDataSource(this);
    dsrEmployerBalance->SetDataSet(tblEmployerBalance);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    bedEmployer = new TZOLTButtonEdit(this);
    bedEmployer->SetName(QStringLiteral("bedEmployer"));
    bedEmployer->setParent(tbrMain);
    bedEmployer->SetText(EbText("< No Employer Selected >"));
    bedEmployer->setMinimumWidth(280);
    // Made once and kept in a member, so that it is there for every search started from the
    // button.
    FReceiver = NewSearchSelectForwarder(this, this);
    bedEmployer->OnButtonClick = [this] { bedEmployerButtonClick(); };
    tbrMain->addWidget(bedEmployer);
    tbrMain->addSeparator();
    actOpenPatient = new QAction(EbText("Open Patient In Central"), this);
    actOpenPatient->setObjectName(QStringLiteral("actOpenPatient"));
    QObject::connect(actOpenPatient, &QAction::triggered, this,
                     [this] { Guarded([this] { actOpenPatientExecute(); }); });
    tbrMain->addAction(actOpenPatient);
    Layout->addWidget(tbrMain);

    lblEmpty = new QLabel(EbText("There are no open transactions for this employer"), Client);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setAlignment(Qt::AlignCenter);
    Layout->addWidget(lblEmpty);

    grdEmployerBalance = new TdxDBGrid(this);
    grdEmployerBalance->SetName(QStringLiteral("grdEmployerBalance"));
    grdEmployerBalance->setParent(Client);
    grdEmployerBalance->SetDataSource(dsrEmployerBalance);
    grdEmployerBalance->SetKeyFieldName(QStringLiteral("TRANSACTIONID"));
    grdEmployerBalance->SetOptions(DBGridOption(TDBGridOption::gopRowSelect) |
                                   DBGridOption(TDBGridOption::gopColumnSizing));
    grdEmployerBalance->SetShowGroupPanel(true);
    grdEmployerBalance->SetShowFooter(true);
    // Sum marks the money columns, which get a total in the footer with two decimals. The names
    // refer to table fields, including the two calculated ones.
    const struct {
        const char *Field;
        const char *Title;
        int Width;
        bool Sum;
    } Columns[] = {{"TRANSACTIONDATE", "Date", 90, false},
                   {"DoctorName", "Provider", 170, false},
                   {"PATIENTID", "ID", 60, false},
                   {"PatientName", "Patient Name", 190, false},
                   {"TRANSACTIONAMOUNT", "Amount", 95, true},
                   {"EMPLOYEROWES", "Employer Owes", 110, true}};
    for (const auto &C : Columns) {
        TDBGridColumn *Column = grdEmployerBalance->CreateColumn(QLatin1String(C.Field));
        Column->SetName(QStringLiteral("col") + QLatin1String(C.Field));
        Column->SetCaption(EbText(C.Title));
        Column->SetWidth(C.Width);
        if (C.Sum) {
            Column->SetSummaryFooterType(TDBGridSummaryKind::gskSum);
            Column->SetSummaryFooterFormat(QStringLiteral("0.00"));
        }
        // The oldest transaction comes first.
        if (qstrcmp(C.Field, "TRANSACTIONDATE") == 0)
            Column->SetSortOrder(TDBGridSortOrder::gsoAscending);
    }
    Layout->addWidget(grdEmployerBalance, 1);
    // The table has not been opened yet, so this shows the message and disables the patient action
    // until an employer with rows is loaded.
    ShowEmptyState();
}

TfrmEmployerBalance::~TfrmEmployerBalance() = default;

void TfrmEmployerBalance::bedEmployerButtonClick() {
    SelectEmployer(this, FReceiver.get());
}

void TfrmEmployerBalance::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                 TZOLTSearchCancel &) {
    // The name can only be read from the employer manager. If another form delivers the result,
    // the cast gives null and the ID itself is shown in the edit.
    const auto *Manager = dynamic_cast<TfrmEmployerManager *>(SearchForm);
    SetEmployer(ID.AsString(), Manager ? Manager->EmployerName() : ID.AsString());
}

void TfrmEmployerBalance::SetEmployer(const QString &EmployerID, const QString &EmployerName) {
    FEmployerID = EmployerID;
    bedEmployer->SetText(EmployerName);
    // Closed before the parameter changes, because rows already loaded belong to the old employer;
    // Open then fetches with the new value. On the first call the table is already closed.
    tblEmployerBalance->Close();
    tblEmployerBalance->Params()
        .FindParam(QStringLiteral("EmployerID"))
        ->SetValue(Variant(EmployerID));
    tblEmployerBalance->Open();
    // The date and money as the application shows them.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings) {
        if (auto *Date = dynamic_cast<TDateTimeField *>(
                tblEmployerBalance->FindField(QStringLiteral("TRANSACTIONDATE"))))
            Date->SetDisplayFormat(Globals->FormatSettings->DateFormat);
        for (const char *Money : {"TRANSACTIONAMOUNT", "EMPLOYEROWES"})
            if (auto *Field = dynamic_cast<TNumericField *>(
                    tblEmployerBalance->FindField(QLatin1String(Money))))
                Field->SetDisplayFormat(Globals->FormatSettings->CurrencyFormat);
    }
    ShowEmptyState();
}

void TfrmEmployerBalance::ShowEmptyState() {
    // Active is tested first, so a closed table counts as empty without being asked for its rows.
    const bool Empty = !tblEmployerBalance->Active() || tblEmployerBalance->IsEmpty();
    lblEmpty->setVisible(Empty);
    actOpenPatient->setEnabled(!Empty);
}

void TfrmEmployerBalance::actOpenPatientExecute() {
    // The same test as in ShowEmptyState, repeated because the method can also be called without
    // going through the action. Below it there is a current row to take the patient from.
    if (!tblEmployerBalance->Active() || tblEmployerBalance->IsEmpty())
        return;
    OpenCentral(tblEmployerBalance->FieldByName(QStringLiteral("PATIENTID"))->AsInteger(), this);
}

// The text argument is ignored. Each call asks for the window as an MDI child owned by the
// application, with no employer chosen in advance.
void TEmployerBalanceWrapper::Execute(const QString &) {
    TfrmZOLTForm::CreateMDI<TfrmEmployerBalance>(&Application())->ClassFormShow();
}

namespace {

// Constructed when the module loads and destroyed when it unloads. The destructor puts an empty
// opener in place, so that no call can lead into code that is gone.
const struct TEmployerBalanceRegistrar {
    TEmployerBalanceRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(EmployerBalanceItemID),
                                            BillingOpener<TEmployerBalanceWrapper>());
    }
    ~TEmployerBalanceRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(EmployerBalanceItemID), {});
    }
} EmployerBalanceRegistrar;

} // namespace
