/*
 * Shows one remittance in two linked grids, claims above and service lines below. The constructor
 * builds three in-memory tables on one remote adapter, adds calculated fields for currency and
 * provider name, and binds the grids. Nothing is loaded until Open gives the tables the same
 * REMITID and opens them. The line table is opened by remittance, not by claim, so moving to
 * another claim just changes its filter, through the claims table's AfterScroll and
 * FilterLineItems.
 */
#include "uRemitViewer.h"
#include "uRemitInclude.h"

#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTLib.h"
#include "uZOLTSearchInclude.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"

#include <QCoreApplication>
#include <QSplitter>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmRemitViewer, TfrmZOLTForm)

namespace {

QString RvText(const char *Source) {
    return QCoreApplication::translate("uRemitViewer", Source);
}

// One column of a remote table. Size is the length of a string field and 0 for the other types.
struct TRvField {
    const char *Name;
    TFieldType Type;
    int Size;
};

// The amounts are integers in cents. INTERESTPAID and LATEFILINGCHARGE are defined here but are
// not in ClaimMoney, so they get no currency field.
constexpr TRvField ClaimFields[] = {{"REMITCLAIMID", TFieldType::ftString, 32},
                                    {"REMITID", TFieldType::ftString, 32},
                                    {"DOCTORID", TFieldType::ftInteger, 0},
                                    {"PATIENTID", TFieldType::ftInteger, 0},
                                    {"PATIENTNAME", TFieldType::ftString, 50},
                                    {"CLAIMIDNUMBER", TFieldType::ftString, 20},
                                    {"TRANSACTIONID", TFieldType::ftInteger, 0},
                                    {"CLAIMDATE", TFieldType::ftDateTime, 0},
                                    {"CLAIMAMOUNT", TFieldType::ftInteger, 0},
                                    {"PAYMENTAMOUNT", TFieldType::ftInteger, 0},
                                    {"PATIENTRESPAMOUNT", TFieldType::ftInteger, 0},
                                    {"WRITEOFFAMOUNT", TFieldType::ftInteger, 0},
                                    {"REMITCLAIMSTATUS", TFieldType::ftString, 1},
                                    {"DETAILID", TFieldType::ftInteger, 0},
                                    {"TRANSFERREDTO", TFieldType::ftString, 50},
                                    {"IDCODEQUALIFIER", TFieldType::ftString, 2},
                                    {"IDCODE", TFieldType::ftString, 100},
                                    {"HICQUALIFIER", TFieldType::ftString, 2},
                                    {"HIC", TFieldType::ftString, 100},
                                    {"CLAIMSTATUSCODE", TFieldType::ftString, 2},
                                    {"CLAIMCONTROLNUMBER", TFieldType::ftString, 30},
                                    {"INTERESTPAID", TFieldType::ftInteger, 0},
                                    {"LATEFILINGCHARGE", TFieldType::ftInteger, 0},
                                    {"DOCFIRSTNAME", TFieldType::ftString, 15},
                                    {"DOCMIDDLENAME", TFieldType::ftString, 15},
                                    {"DOCLASTNAME", TFieldType::ftString, 20},
                                    {"DOCNAMEALIAS", TFieldType::ftString, 15}};

// REMITCLAIMID ties a line to its claim; FilterLineItems compares it with the key of the current
// claim.
constexpr TRvField LineFields[] = {{"REMITLINEITEMID", TFieldType::ftString, 32},
                                   {"REMITCLAIMID", TFieldType::ftString, 32},
                                   {"LINEITEMCONTROLNUMBER", TFieldType::ftInteger, 0},
                                   {"SERVICEFROMDATE", TFieldType::ftDateTime, 0},
                                   {"SERVICETODATE", TFieldType::ftDateTime, 0},
                                   {"SUBTRANSACTIONID", TFieldType::ftInteger, 0},
                                   {"SUBMITTEDAMOUNT", TFieldType::ftInteger, 0},
                                   {"PAYMENTAMOUNT", TFieldType::ftInteger, 0},
                                   {"PATIENTRESPAMOUNT", TFieldType::ftInteger, 0},
                                   {"WRITEOFFAMOUNT", TFieldType::ftInteger, 0},
                                   {"PROCEDURECODE", TFieldType::ftString, 15},
                                   {"PROCEDURECODEMODIFIER1", TFieldType::ftString, 2},
                                   {"PROCEDURECODEMODIFIER2", TFieldType::ftString, 2},
                                   {"PROCEDURECODEMODIFIER3", TFieldType::ftString, 2},
                                   {"PROCEDURECODEMODIFIER4", TFieldType::ftString, 2},
                                   {"POSCODE", TFieldType::ftString, 2},
                                   {"QUANTITY", TFieldType::ftFloat, 0},
                                   {"REMITID", TFieldType::ftString, 32}};

// Each name must also be an integer field of ClaimFields, because the calculation looks it up by
// name and reads it as cents. A name added here gets its calculated field and display format
// without further code, but a grid column has to be added separately.
constexpr const char *ClaimMoney[] = {"CLAIMAMOUNT", "PAYMENTAMOUNT", "PATIENTRESPAMOUNT",
                                      "WRITEOFFAMOUNT"};
constexpr const char *LineMoney[] = {"SUBMITTEDAMOUNT", "PAYMENTAMOUNT", "PATIENTRESPAMOUNT",
                                     "WRITEOFFAMOUNT"};

// Builds a closed table: field definitions from the array, with the array's length deduced as N,
// and an unset REMITID parameter that Open fills later. Key has to be spelled exactly like one of
// the names; if none matches, no field is marked as key and nothing reports it.
template <std::size_t N>
TDAMemDataTable *RvTable(TComponent *Owner, TDARemoteDataAdapter *Adapter, const char *Name,
                         const TRvField (&Fields)[N], const char *Key) {
    auto *Table = new TDAMemDataTable(Owner);
    Table->SetName(QStringLiteral("dt") + QLatin1String(Name));
    Table->SetRemoteDataAdapter(Adapter);
    Table->SetLogicalName(QLatin1String(Name));
    for (const TRvField &F : Fields) {
        TFieldDef &Def = Table->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
        // qstrcmp gives 0 for equal strings. The flag is added to those the definition already
        // has.
        if (qstrcmp(F.Name, Key) == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    Table->Params().Add(QStringLiteral("REMITID"));
    return Table;
}

// The cents fields' currency twins, "<FIELD>CURR".
template <std::size_t N> void RvAddCurrency(TDAMemDataTable *Table, const char *const (&Money)[N]) {
    // The fields are added as calculated ones, apart from the definitions of the columns the
    // service delivers.
    for (const char *Name : Money)
        Table->AddField(QLatin1String(Name) + QStringLiteral("CURR"), TFieldType::ftCurrency, 0,
                        TFieldKind::fkCalculated);
    // The handler refers to the array and does not copy it, so Money must outlive the table; both
    // callers pass arrays at namespace scope. A CLAIMAMOUNT of 12345 gives 123.45 in
    // CLAIMAMOUNTCURR. This assignment replaces any earlier handler, so further calculations have
    // to be chained on afterwards, as the constructor does for DOCTORNAME.
    Table->OnCalcFields = [&Money](TDataSet *Row) {
        for (const char *Name : Money)
            Row->FieldByName(QLatin1String(Name) + QStringLiteral("CURR"))
                ->SetAsCurrency(
                    RemitCentsToCurrency(Row->FieldByName(QLatin1String(Name))->AsLargeInt()));
    };
}

// Applies the session's currency format to the calculated money fields and its date format to the
// fields named in Days. A field that is missing or of another type is passed over, since the cast
// then gives null.
template <std::size_t N>
void RvFormat(TDataSet *Table, const char *const (&Money)[N],
              std::initializer_list<const char *> Days) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    // Without format settings the fields keep the formats they have.
    if (!Globals || !Globals->FormatSettings)
        return;
    for (const char *Name : Money)
        if (auto *Field = dynamic_cast<TNumericField *>(
                Table->FindField(QLatin1String(Name) + QStringLiteral("CURR"))))
            Field->SetDisplayFormat(Globals->FormatSettings->CurrencyFormat);
    for (const char *Day : Days)
        if (auto *Field = dynamic_cast<TDateTimeField *>(Table->FindField(QLatin1String(Day))))
            Field->SetDisplayFormat(Globals->FormatSettings->DateFormat);
}

// Owner is the component that owns the grid, Parent the widget it is shown in; here these are the
// form and the splitter. Key names the field by which the grid identifies its rows.
TdxDBGrid *RvGrid(QWidget *Parent, TComponent *Owner, const char *Name, TDataSource *Source,
                  const char *Key) {
    auto *Grid = new TdxDBGrid(Owner);
    Grid->SetName(QLatin1String(Name));
    Grid->setParent(Parent);
    Grid->SetDataSource(Source);
    Grid->SetKeyFieldName(QLatin1String(Key));
    Grid->SetOptions(DBGridOption(TDBGridOption::gopRowSelect) |
                     DBGridOption(TDBGridOption::gopColumnSizing) |
                     DBGridOption(TDBGridOption::gopColumnSorting));
    Grid->SetShowFooter(true);
    return Grid;
}

// Caption is the untranslated source text and is translated here. Field may be a calculated field,
// as with DOCTORNAME and the CURR columns.
TDBGridColumn *RvColumn(TdxDBGrid *Grid, const char *Field, const char *Caption, int Width,
                        TDBGridSummaryKind Summary = TDBGridSummaryKind::gskNone) {
    TDBGridColumn *Column = Grid->CreateColumn(QLatin1String(Field));
    Column->SetCaption(RvText(Caption));
    Column->SetWidth(Width);
    if (Summary != TDBGridSummaryKind::gskNone) {
        Column->SetSummaryFooterType(Summary);
        // A count is shown as a whole number, any other summary with two decimals: 3 rows give
        // "3", a sum of 1234.5 gives "1,234.50".
        Column->SetSummaryFooterFormat(Summary == TDBGridSummaryKind::gskCount
                                           ? QStringLiteral("0")
                                           : QStringLiteral("#,##0.00"));
    }
    return Column;
}

} // namespace

QString RemitDoctorName(const QString &First, const QString &Middle, const QString &Last,
                        const QString &Alias) {
    // Each part is trimmed before joining, so that padding blanks do not end up inside the name.
    return ZOLTLib::BuildName(First.trimmed(), Middle.trimmed(), Last.trimmed(), Alias.trimmed());
}

TfrmRemitViewer::TfrmRemitViewer(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetName(QStringLiteral("frmRemitViewer"));
    SetCaption(RvText("Remit Viewer"));
    SetClientWidth(860);
    SetClientHeight(560);
    // In the session's service list while the window lives, so that it follows connection
    // changes; taken out again with the window.
    auto *Service = new TZOLTROSvcClientDataModule(this, QStringLiteral("RemitSvc"));
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(Service->RemoteSvc());
    // The streamer belongs to the globals and is shared; when there is none, the adapter stays as
    // it was constructed.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());

    // No grid is bound to this table; Open reads the payor from it for the caption. It needs
    // neither a key nor currency fields, so it is set up by hand and not through RvTable.
    dtRemit = new TDAMemDataTable(this);
    dtRemit->SetName(QStringLiteral("dtRemitViewer"));
    dtRemit->SetRemoteDataAdapter(FAdapter);
    dtRemit->SetLogicalName(QStringLiteral("RemitViewer"));
    for (const char *Name : {"REMITID", "PAYOR", "REMITCHECKNUMBER", "REMITSTATUS"})
        dtRemit->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 100);
    dtRemit->FieldDefs().Add(QStringLiteral("REMITDATE"), TFieldType::ftDateTime);
    dtRemit->FieldDefs().Add(QStringLiteral("REMITAMOUNT"), TFieldType::ftInteger);
    dtRemit->Params().Add(QStringLiteral("REMITID"));

    dtClaims = RvTable(this, FAdapter, "RemitViewerClaims", ClaimFields, "REMITCLAIMID");
    RvAddCurrency(dtClaims, ClaimMoney);
    dtClaims->AddField(QStringLiteral("DOCTORNAME"), TFieldType::ftString, 50,
                       TFieldKind::fkCalculated);
    // RvAddCurrency has already set a handler, and assigning a new one replaces it. The old one is
    // therefore copied first and called from the new one; without that the CURR fields of the
    // claims would stay uncalculated. For the same reason this has to come after RvAddCurrency.
    const auto MoneyCalc = dtClaims->OnCalcFields;
    dtClaims->OnCalcFields = [MoneyCalc](TDataSet *Row) {
        MoneyCalc(Row);
        const auto Text = [Row](const char *Name) {
            return Row->FieldByName(QLatin1String(Name))->AsString();
        };
        Row->FieldByName(QStringLiteral("DOCTORNAME"))
            ->SetAsString(RemitDoctorName(Text("DOCFIRSTNAME"), Text("DOCMIDDLENAME"),
                                          Text("DOCLASTNAME"), Text("DOCNAMEALIAS")));
    };
    dtLineItems = RvTable(this, FAdapter, "RemitViewerLineItems", LineFields, "REMITLINEITEMID");
    RvAddCurrency(dtLineItems, LineMoney);
    dsrClaims = new TDataSource(this);
    dsrClaims->SetDataSet(dtClaims);
    dsrLineItems = new TDataSource(this);
    dsrLineItems->SetDataSet(dtLineItems);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    auto *Split = new QSplitter(Qt::Vertical, Client);
    Split->setObjectName(QStringLiteral("splMain"));
    Layout->addWidget(Split, 1);

    // The money columns below use the CURR fields, so that cells and footer sums are in currency
    // and not in cents.
    grdClaims = RvGrid(Split, this, "grdClaims", dsrClaims, "REMITCLAIMID");
    // Sorting by the calculated name brings a provider's claims together.
    RvColumn(grdClaims, "DOCTORNAME", "Provider", 160)
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    RvColumn(grdClaims, "PATIENTID", "ID", 60);
    RvColumn(grdClaims, "PATIENTNAME", "Patient", 170, TDBGridSummaryKind::gskCount);
    RvColumn(grdClaims, "CLAIMDATE", "Claim Date", 85);
    RvColumn(grdClaims, "CLAIMAMOUNTCURR", "Claim Amount", 95, TDBGridSummaryKind::gskSum);
    RvColumn(grdClaims, "PAYMENTAMOUNTCURR", "Payment", 90, TDBGridSummaryKind::gskSum);
    RvColumn(grdClaims, "PATIENTRESPAMOUNTCURR", "Patient Resp.", 95, TDBGridSummaryKind::gskSum);
    RvColumn(grdClaims, "WRITEOFFAMOUNTCURR", "Write Off", 90, TDBGridSummaryKind::gskSum);
    Split->addWidget(grdClaims);

    grdLineItems = RvGrid(Split, this, "grdLineItems", dsrLineItems, "REMITLINEITEMID");
    RvColumn(grdLineItems, "PROCEDURECODE", "Procedure Code", 110, TDBGridSummaryKind::gskCount);
    RvColumn(grdLineItems, "SERVICEFROMDATE", "From", 85);
    RvColumn(grdLineItems, "SERVICETODATE", "To", 85);
    RvColumn(grdLineItems, "SUBMITTEDAMOUNTCURR", "Submitted", 95, TDBGridSummaryKind::gskSum);
    RvColumn(grdLineItems, "PAYMENTAMOUNTCURR", "Payment", 90, TDBGridSummaryKind::gskSum);
    RvColumn(grdLineItems, "PATIENTRESPAMOUNTCURR", "Patient Resp.", 95,
             TDBGridSummaryKind::gskSum);
    RvColumn(grdLineItems, "WRITEOFFAMOUNTCURR", "Write Off", 90, TDBGridSummaryKind::gskSum);
    Split->addWidget(grdLineItems);

    // Set after the tables and grids exist, since FilterLineItems uses both tables. From here on a
    // move to another claim refilters the lines.
    dtClaims->AfterScroll = [this](TDataSet *) { Guarded([&] { FilterLineItems(); }); };
}

TfrmRemitViewer::~TfrmRemitViewer() = default;

void TfrmRemitViewer::Open(const QString &RemitID, QWidget *ParentForm) {
    FRemitID = RemitID;
    Center(ParentForm);
    // Closing first lets the same window be opened again for another remittance: the parameter is
    // changed while the table is closed, and Open then loads with the new value. FindParam's
    // result is used without a test because the constructor added REMITID to all three tables.
    for (TDAMemDataTable *Table : {dtRemit, dtClaims, dtLineItems}) {
        Table->Close();
        Table->Params().FindParam(QStringLiteral("REMITID"))->SetValue(Variant(RemitID));
        Table->Open();
    }
    // Done on each Open and not once in the constructor, so that the formats in force at loading
    // time are used.
    RvFormat(dtClaims, ClaimMoney, {"CLAIMDATE"});
    RvFormat(dtLineItems, LineMoney, {"SERVICEFROMDATE", "SERVICETODATE"});
    // If the ID brings no remit row, the caption is left unchanged.
    if (!dtRemit->IsEmpty())
        SetCaption(RvText("Remit Viewer - %1")
                       .arg(dtRemit->FieldByName(QStringLiteral("PAYOR"))->AsString()));
    // Called directly, so that the filter matches the current claim before the window is shown,
    // without relying on a scroll event during loading.
    FilterLineItems();
    ClassFormShow();
}

void TfrmRemitViewer::FilterLineItems() {
    TZOLTSearchWaitCursor Wait;
    // With the claims table closed or empty the key is an empty string. The filter then matches no
    // line that has a claim key, so the lower grid shows none instead of the lines of every claim.
    const QString Claim = dtClaims->Active() && !dtClaims->IsEmpty()
                              ? dtClaims->FieldByName(QStringLiteral("REMITCLAIMID"))->AsString()
                              : QString();
    // The claim's key is 32 hexadecimal digits: quoted, it is the whole filter.
    dtLineItems->SetFilter(QStringLiteral("REMITCLAIMID = '%1'").arg(Claim));
    // The first call switches filtering on; later calls find it on already, and the new filter
    // text alone changes the rows.
    dtLineItems->SetFiltered(true);
}
