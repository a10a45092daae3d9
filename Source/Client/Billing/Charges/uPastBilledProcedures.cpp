/*
 * Shows a patient's billed procedures and diagnosis codes within a date range, in two grids that
 * cannot be edited. Open keeps the patient, shows the window and calls Load; the Update button
 * calls Load again with the dates then selected. Load gives both tables the same parameters, fills
 * them in one request and passes each to ShowRows, which sorts the rows into the grid or shows a
 * text in its place.
 */
#include "uPastBilledProcedures.h"
#include "uChargeControls.h"

#include "uZOLTChoiceInclude.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTLib.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"
#include "KelDatePicker.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>
#include <functional>

KV_DEFINE_CLASS(TfrmPastBilledProcedures, TfrmZOLTChoice)

namespace {

QString Text(const char *Source) {
    return QCoreApplication::translate("uPastBilledProcedures", Source);
}

// The parameters have to be created here, because Load looks them up by name before each fill. A
// parameter added to this list needs its value set there too.
TDAMemDataTable *NewTable(TComponent *Owner, TDARemoteDataAdapter *Adapter, const char *Name) {
    auto *Table = new TDAMemDataTable(Owner);
    Table->SetLogicalName(QLatin1String(Name));
    Table->SetRemoteDataAdapter(Adapter);
    for (const char *Param : {"PATIENTID", "VISITTRANSACTIONTYPE", "STARTDATE", "ENDDATE"})
        Table->Params().Add(QLatin1String(Param));
    return Table;
}

// The number of columns comes from the headers, so the cells that Load builds for a row have to
// follow the headers in number and order.
QTableWidget *NewGrid(QWidget *Parent, const char *Name, const QStringList &Headers,
                      const QRect &At) {
    auto *Grid = new QTableWidget(0, int(Headers.size()), Parent);
    Grid->setObjectName(QLatin1String(Name));
    Grid->setGeometry(At);
    Grid->setHorizontalHeaderLabels(Headers);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->verticalHeader()->hide();
    return Grid;
}

// Lies over the upper part of its grid; ShowRows makes one of the two visible.
QLabel *EmptyText(QWidget *Parent, const QString &Title, const QRect &At) {
    auto *Label = new QLabel(Title, Parent);
    Label->setGeometry(At);
    Label->setAlignment(Qt::AlignCenter);
    Label->setWordWrap(true);
    return Label;
}

// A null date gives an empty cell. The pattern is fixed and does not follow the system's settings:
// 7 March shows as 03/07 and the year.
QString DayText(const TField *Field) {
    return Field->IsNull()
               ? QString()
               : DateTimeToQDate(Field->AsDateTime()).toString(QStringLiteral("MM/dd/yyyy"));
}

// The rows by date, oldest first, as the grid shows them; an empty list hides the grid for its
// text.
void ShowRows(TDAMemDataTable &Table, QTableWidget &Grid, QLabel &Empty,
              const std::function<QStringList(TDataSet &)> &Row) {
    // The rows are collected with the date as a number, because the text in the cells begins with
    // the month and would sort December of one year after January of the next.
    std::vector<std::pair<double, QStringList>> Rows;
    for (Table.First(); !Table.Eof(); Table.Next())
        Rows.emplace_back(Table.FieldByName(QStringLiteral("TRANSACTIONDATE"))->AsFloat(),
                          Row(Table));
    // Rows with equal dates keep the order in which the table delivered them, which a plain sort
    // would not promise.
    std::stable_sort(Rows.begin(), Rows.end(),
                     [](const auto &A, const auto &B) { return A.first < B.first; });
    // Removes the rows of the previous load; without this an update would add to them.
    Grid.setRowCount(0);
    for (const auto &[Day, Cells] : Rows) {
        const int R = Grid.rowCount();
        Grid.insertRow(R);
        // The grid takes ownership of each item and deletes it when the rows are removed.
        for (int C = 0; C < Cells.size(); ++C)
            Grid.setItem(R, C, new QTableWidgetItem(Cells[C]));
    }
    if (Grid.rowCount() > 0)
        Grid.setCurrentCell(0, 0);
    // Grid and text are switched together, both ways, so a later load that finds rows brings the
    // grid back.
    Grid.setVisible(Grid.rowCount() > 0);
    Empty.setVisible(Grid.rowCount() == 0);
}

// The name parts come from the same row as the procedure or diagnoses, so both tables have to
// deliver these three columns.
QString DoctorName(TDataSet &Row) {
    const auto Name = [&](const char *Field) {
        return Row.FieldByName(QLatin1String(Field))->AsString();
    };
    return ZOLTLib::BuildName(Name("FIRSTNAME"), Name("MIDDLENAME"), Name("LASTNAME"), QString());
}

} // namespace

TfrmPastBilledProcedures::TfrmPastBilledProcedures(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetName(QStringLiteral("frmPastBilledProcedures"));
    SetCaption(Text("Past Billed Procedures"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));
    SetClientWidth(760);
    SetClientHeight(520);
    // In the session's service list while the window lives: it follows connection changes.
    auto *Service = new TZOLTROSvcClientDataModule(this, QStringLiteral("VisitSvc"));
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(Service->RemoteSvc());
    // The globals or their streamer may be missing; the adapter is then left with what it has.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    tblProcedures = NewTable(this, FAdapter, "PastProcedures");
    tblDiagnoses = NewTable(this, FAdapter, "PastDiagCodes");

    TFrame *Client = ZOLTNewClientPanel(this);
    ChargeCaption(Client, Text("Date Range"), 8, 10, 70);
    fdpStartDate = new TKelDatePicker(this);
    fdpStartDate->setObjectName(QStringLiteral("fdpStartDate"));
    fdpStartDate->setParent(Client);
    fdpStartDate->setGeometry(82, 8, 120, 22);
    ChargeCaption(Client, Text("to"), 210, 10, 20);
    fdpEndDate = new TKelDatePicker(this);
    fdpEndDate->setObjectName(QStringLiteral("fdpEndDate"));
    fdpEndDate->setParent(Client);
    fdpEndDate->setGeometry(232, 8, 120, 22);
    const TDateTime Today = Date();
    // The range starts as the last three calendar months up to today, and Open loads with it at
    // once. A day that the earlier month lacks becomes its last day: from 31 May the start is the
    // end of February.
    fdpStartDate->SetSelectedDate(QDateToDateTime(DateTimeToQDate(Today).addMonths(-3)));
    fdpEndDate->SetSelectedDate(Today);
    bbnUpdate = new TKelButton(this);
    bbnUpdate->SetName(QStringLiteral("bbnUpdate"));
    bbnUpdate->setParent(Client);
    bbnUpdate->SetCaption(Text("Update"));
    bbnUpdate->setGeometry(362, 7, 80, 24);
    connect(bbnUpdate, &QPushButton::clicked, this, [this] { Guarded([&] { Load(); }); });

    ChargeCaption(Client, Text("Procedures"), 8, 40, 200);
    grdProcedures =
        NewGrid(Client, "grdProcedures",
                {Text("Date"), Text("Code"), Text("Procedure"), Text("Provider"), Text("Location")},
                QRect(8, 60, 640, 200));
    for (const auto &[Column, Width] :
         std::initializer_list<std::pair<int, int>>{{0, 80}, {1, 70}, {2, 230}, {3, 140}, {4, 110}})
        grdProcedures->setColumnWidth(Column, Width);
    lblNoProcedures = EmptyText(
        Client,
        Text("There were no billed procedures in the date range specified for this patient."),
        QRect(8, 60, 640, 60));
    ChargeCaption(Client, Text("Diagnoses"), 8, 270, 200);
    QStringList Headers{Text("Date")};
    // Gives Diag A to Diag L, as 'A' + 11 is 'L'. The date takes column 0, so slots 1 to 12 are
    // also the column numbers, which the widths below rely on.
    for (int Slot = 0; Slot < 12; ++Slot)
        Headers << Text("Diag ") + QChar(u'A' + Slot);
    Headers << Text("Provider") << Text("Location");
    grdDiagnoses = NewGrid(Client, "grdDiagnoses", Headers, QRect(8, 290, 640, 200));
    grdDiagnoses->setColumnWidth(0, 80);
    for (int Slot = 1; Slot <= 12; ++Slot)
        grdDiagnoses->setColumnWidth(Slot, 60);
    lblNoDiagnoses = EmptyText(
        Client, Text("There were no diagnosis codes in the date range specified for this patient."),
        QRect(8, 290, 640, 60));
}

TfrmPastBilledProcedures::~TfrmPastBilledProcedures() = default;

// The patient has to be set before Load, which reads it. The window is shown first, so it is
// already on the screen while the rows are fetched.
void TfrmPastBilledProcedures::Open(std::int32_t PatientID, QWidget *ParentForm) {
    FPatientID = PatientID;
    Center(ParentForm);
    Show();
    Load();
}

void TfrmPastBilledProcedures::Load() {
    for (TDAMemDataTable *Table : {tblProcedures, tblDiagnoses}) {
        // Closed before the parameters change, so that the fill starts without the rows of the
        // earlier range.
        Table->Close();
        Table->Params().ParamByName(QStringLiteral("PATIENTID"))->SetValue(Variant(FPatientID));
        Table->Params()
            .ParamByName(QStringLiteral("VISITTRANSACTIONTYPE"))
            ->SetValue(Variant(QStringLiteral("V")));
        Table->Params()
            .ParamByName(QStringLiteral("STARTDATE"))
            ->SetValue(Variant(fdpStartDate->SelectedDate()));
        Table->Params()
            .ParamByName(QStringLiteral("ENDDATE"))
            ->SetValue(Variant(fdpEndDate->SelectedDate()));
    }
    // Both tables go into one request, after both have their parameters, so the two grids answer
    // for the same patient and dates.
    FAdapter->Fill({tblProcedures, tblDiagnoses});
    const auto Field = [](TDataSet &Row, const char *Name) {
        return Row.FieldByName(QLatin1String(Name))->AsString();
    };
    // The cells stand in the order of the headers given in the constructor.
    ShowRows(*tblProcedures, *grdProcedures, *lblNoProcedures, [&](TDataSet &Row) {
        return QStringList{DayText(Row.FieldByName(QStringLiteral("TRANSACTIONDATE"))),
                           Field(Row, "PROCEDURECODE"), Field(Row, "PROCEDURECODENAME"),
                           DoctorName(Row), Field(Row, "LOCATIONNAME")};
    });
    ShowRows(*tblDiagnoses, *grdDiagnoses, *lblNoDiagnoses, [&](TDataSet &Row) {
        QStringList Cells{DayText(Row.FieldByName(QStringLiteral("TRANSACTIONDATE")))};
        // The columns are numbered from 1, so DIAGNOSISCODE1 lands under Diag A and
        // DIAGNOSISCODE12 under Diag L. The converted name is a temporary that lasts until the
        // statement ends, which is long enough for the lookup.
        for (int Slot = 1; Slot <= 12; ++Slot)
            Cells << Field(Row, QStringLiteral("DIAGNOSISCODE%1").arg(Slot).toLatin1().constData());
        Cells << DoctorName(Row) << Field(Row, "LOCATIONNAME");
        return Cells;
    });
}

// The first load has already run when the window is returned.
TfrmPastBilledProcedures *ShowPastBilledProcedures(std::int32_t PatientID, QWidget *ParentForm) {
    auto *Window = TfrmZOLTForm::CreateMDI<TfrmPastBilledProcedures>(&Application());
    Window->Open(PatientID, ParentForm);
    return Window;
}
