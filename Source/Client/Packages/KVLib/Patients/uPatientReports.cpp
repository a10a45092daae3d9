/*
 * Prints a list of patients, either as one line each or as a full block with demographics and, in
 * the generic report, insurance. cdsPatients holds the patients to print. For each of its rows the
 * detail band has CurrentRow gather the data into FRow, and the bands below it take their texts
 * from there. SetupPatientReport has to run before printing, since it chooses the bands and the
 * sort order. The generic report builds on the same bands and adds marital status, a group per
 * patient and a sub-detail band for the cover lines.
 */
#include "uPatientReports.h"

#include "uInsuranceData.h"
#include "uPatientData.h"
#include "uPatientInclude.h"
#include "uPatientProcedures.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "Report/QuickRpt.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Currency.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDate>

KV_DEFINE_CLASS(TfrmClassPatientReport, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmGenericPatientReport, TfrmClassPatientReport)

namespace {

// Translations are looked up under the fixed context "uPatientReports", so a translation file must
// use that name. Without a match, Qt returns the source text.
QString Text(const char *Source) {
    return QCoreApplication::translate("uPatientReports", Source);
}

QString FieldText(TDataSet *Data, const char *Name) {
    return Data->FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

// Today is taken once here, so every insurance lookup of a report uses the same date even if it
// runs past midnight.
TfrmClassPatientReport::TfrmClassPatientReport(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner)
    , Today(Date()) {
    // Only what is needed to identify and sort a patient is stored; CurrentRow looks up the rest.
    // The field definitions must be complete before CreateDataSet builds the columns from them.
    cdsPatients = new TMemDataSet(this);
    cdsPatients->SetName(QStringLiteral("cdsPatients"));
    cdsPatients->FieldDefs().Add(QStringLiteral("PatientID"), TFieldType::ftInteger);
    cdsPatients->FieldDefs().Add(QStringLiteral("PatientName"), TFieldType::ftString, 100);
    cdsPatients->FieldDefs().Add(QStringLiteral("ChartNumber"), TFieldType::ftString, 20);
    cdsPatients->CreateDataSet();
    datPatientData = new TdatPatientData(this);
    datInsuranceData = new TdatInsuranceData(this);
    qrpReport->DataSet = cdsPatients;

    // The detail band only moves the row on; its child bands print it.
    DetailBand1->Height = 0;
    // The row is gathered once per patient, ahead of the child bands that read it. Without this
    // step they would print the values of the patient before.
    DetailBand1->BeforePrint = [this](TQRCustomBand *, bool &) { FRow = CurrentRow(); };

    ColumnHeaderBand1 = new TQRBand(qrpReport);
    ColumnHeaderBand1->SetName(QStringLiteral("ColumnHeaderBand1"));
    ColumnHeaderBand1->BandType = TQRBandType::rbColumnHeader;
    ColumnHeaderBand1->Height = 0.22;
    // The left positions repeat those of the values in bndPartialRow (0, 0.8, 3.3, 4.5, 5.4, 6.7).
    // Change both together, or headings and columns drift apart.
    const std::pair<const char *, double> Headings[] = {
        {"Unique ID", 0},    {"Patient Name", 0.8}, {"Chart Number", 3.3},
        {"Birth Date", 4.5}, {"Phone", 5.4},        {"Sex", 6.7}};
    int N = 0;
    for (const auto &[Caption, Left] : Headings)
        AddLabel(ColumnHeaderBand1, QStringLiteral("lblColumn%1").arg(++N), Text(Caption), Left,
                 0.02, 1.2)
            ->Font()
            ->SetStyle(fsBold);

    // Makes a child band that refreshes its own labels from FRow just before it prints.
    const auto Child = [this](const QString &Name, TQRCustomBand *Parent, double Height) {
        auto *Band = new TQRChildBand(qrpReport);
        Band->SetName(Name);
        Band->ParentBand = Parent;
        Band->Height = Height;
        Band->BeforePrint = [this](TQRCustomBand *Sender, bool &) { FillValues(Sender); };
        return Band;
    };
    // This band and bndCompleteRow both hang below DetailBand1; SetupPatientReport enables one of
    // the two.
    bndPartialRow = Child(QStringLiteral("bndPartialRow"), DetailBand1, 0.2);
    // The function given to Value is only stored here and runs at print time. The value ends at
    // 0.75, just short of the name at 0.8.
    Value(bndPartialRow, QStringLiteral("txtPartialID"), 0, 0, 0.75,
          [](const TPatientReportRow &R) { return QString::number(R.PatientID); });
    Value(bndPartialRow, QStringLiteral("txtPartialName"), 0.8, 0, 2.45,
          [](const TPatientReportRow &R) { return R.PatientName; });
    Value(bndPartialRow, QStringLiteral("txtPartialChart"), 3.3, 0, 1.15,
          [](const TPatientReportRow &R) { return R.ChartNumber; });
    Value(bndPartialRow, QStringLiteral("txtPartialBirthDate"), 4.5, 0, 0.85,
          [](const TPatientReportRow &R) { return R.BirthDate; });
    Value(bndPartialRow, QStringLiteral("txtPartialPhone"), 5.4, 0, 1.25,
          [](const TPatientReportRow &R) {
              // Trimming drops the joining blank when the number or its type is missing, and
              // leaves an empty text when both are.
              return (R.Phone + QLatin1Char(' ') + R.PhoneType).trimmed();
          });
    Value(bndPartialRow, QStringLiteral("txtPartialSex"), 6.7, 0, 0.8,
          [](const TPatientReportRow &R) { return R.Sex; });

    bndCompleteRow = Child(QStringLiteral("bndCompleteRow"), DetailBand1, 0.22);
    const auto Bold = [this](TQRCustomBand *Band, const QString &Name, const char *Caption,
                             double Left, double Top) {
        AddLabel(Band, Name, Text(Caption), Left, Top, 0.8)->Font()->SetStyle(fsBold);
    };
    Bold(bndCompleteRow, QStringLiteral("lblID"), "ID", 0, 0.02);
    Value(bndCompleteRow, QStringLiteral("txtID"), 0.3, 0.02, 0.65,
          [](const TPatientReportRow &R) { return QString::number(R.PatientID); });
    Bold(bndCompleteRow, QStringLiteral("lblName"), "Name", 1.0, 0.02);
    Value(bndCompleteRow, QStringLiteral("txtName"), 1.5, 0.02, 2.4,
          [](const TPatientReportRow &R) { return R.PatientName; });
    Bold(bndCompleteRow, QStringLiteral("lblChart"), "Chart", 4.0, 0.02);
    Value(bndCompleteRow, QStringLiteral("txtChart"), 4.5, 0.02, 1.25,
          [](const TPatientReportRow &R) { return R.ChartNumber; });
    Bold(bndCompleteRow, QStringLiteral("lblSex"), "Sex", 5.8, 0.02);
    Value(bndCompleteRow, QStringLiteral("txtSex"), 6.2, 0.02, 1.3,
          [](const TPatientReportRow &R) { return R.Sex; });

    // Hangs below bndCompleteRow and not below DetailBand1, so it follows the line with ID and
    // name.
    bndDemographics = Child(QStringLiteral("bndDemographics"), bndCompleteRow, 0.95);
    const auto Caption = [this](const QString &Name, const char *Source, double Left, double Top) {
        AddCaption(Name, Source, Left, Top);
    };
    Caption(QStringLiteral("lblBirthDate"), "Birth Date", 0.2, 0);
    Value(bndDemographics, QStringLiteral("txtBirthDate"), 1.0, 0, 1.4,
          [](const TPatientReportRow &R) { return R.BirthDate; });
    Caption(QStringLiteral("lblSSN"), "SSN", 2.6, 0);
    Value(bndDemographics, QStringLiteral("txtSSN"), 3.2, 0, 1.3,
          [](const TPatientReportRow &R) { return R.SocialSecurity; });
    Caption(QStringLiteral("lblDriversLicense"), "Driver's Lic.", 4.6, 0);
    Value(bndDemographics, QStringLiteral("txtDriversLicense"), 5.5, 0, 2.0,
          [](const TPatientReportRow &R) { return R.DriversLicense; });
    Caption(QStringLiteral("lblPhone"), "Phone", 2.6, 0.18);
    Value(bndDemographics, QStringLiteral("txtPhone"), 3.2, 0.18, 1.3,
          [](const TPatientReportRow &R) { return R.Phone; });
    Value(bndDemographics, QStringLiteral("txtPhoneType"), 4.6, 0.18, 1.3,
          [](const TPatientReportRow &R) { return R.PhoneType; });
    Caption(QStringLiteral("lblAddress"), "Address", 0.2, 0.36);
    // Street, street 2, city line; an address of one street line has two lines.
    const auto Line = [](int Index) {
        return [Index](const TPatientReportRow &R) {
            // Index 2 means the last line, and index 1 exists only when there are three. With "1
            // Main St" and a city line, Line(0) gives the street, Line(1) gives -1 and so an empty
            // text, and Line(2) gives entry 1, the city. With no address, Line(2) also comes to -1
            // and Line(0) fails the size check, so all three are empty.
            const int At = Index == 2 ? int(R.AddressLines.size()) - 1
                           : Index == 1 && R.AddressLines.size() < 3 ? -1
                                                                     : Index;
            return At >= 0 && At < R.AddressLines.size() ? R.AddressLines[At] : QString();
        };
    };
    // These three labels are kept in members because PlaceAddress switches or moves them for each
    // patient.
    lblStreet = Value(bndDemographics, QStringLiteral("lblStreet"), 1.0, 0.36, 4.0, Line(0));
    lblStreet2 = Value(bndDemographics, QStringLiteral("lblStreet2"), 1.0, 0.54, 4.0, Line(1));
    lblCityLine = Value(bndDemographics, QStringLiteral("lblCityLine"), 1.0, 0.72, 4.0, Line(2));
    // Replaces the handler that Child installed, so it has to call FillValues itself; otherwise
    // the demographics would stay blank.
    bndDemographics->BeforePrint = [this](TQRCustomBand *Sender, bool &) {
        FillValues(Sender);
        PlaceAddress();
    };
    // A patient's rows start on a page only when they all fit there.
    DetailBand1->LinkBand = bndCompleteRow;
    // Continues the chain from the detail band, and TfrmGenericPatientReport extends it to the
    // first insurance line.
    bndCompleteRow->LinkBand = bndDemographics;
}

TfrmClassPatientReport::~TfrmClassPatientReport() = default;

// Puts the caption on bndDemographics, so that band must exist first. The derived constructor can
// call it because the base constructor has already run.
void TfrmClassPatientReport::AddCaption(const QString &Name, const char *Source, double Left,
                                        double Top) {
    AddLabel(bndDemographics, Name, Text(Source), Left, Top, 0.8);
}

// Creates an empty label and pairs it with the function that supplies its text. FillValues
// overwrites the caption at each print, so a caption set elsewhere on such a label does not last.
TQRLabel *TfrmClassPatientReport::Value(TQRCustomBand *Band, const QString &Name, double Left,
                                        double Top, double Width,
                                        std::function<QString(const TPatientReportRow &)> Text) {
    TQRLabel *Label = AddLabel(Band, Name, QString(), Left, Top, Width);
    FValues.emplace_back(Label, std::move(Text));
    return Label;
}

// FValues covers all bands, so the band check limits the work to the labels of the one about to
// print.
void TfrmClassPatientReport::FillValues(TQRCustomBand *Band) {
    for (const auto &[Label, Text] : FValues)
        if (Label->Band() == Band)
            Label->Caption = Text(FRow);
}

void TfrmClassPatientReport::PlaceAddress() {
    // An empty second street line gives its place to the city line.
    const bool TwoStreets = FRow.AddressLines.size() >= 3;
    // The second street label never moves, so the layout can be worked out afresh for each
    // patient. It starts at 0.54: with two streets the city line goes directly below it, otherwise
    // the city line takes 0.54 itself.
    lblStreet2->Enabled = TwoStreets;
    lblCityLine->Top = TwoStreets ? lblStreet2->Top + lblStreet2->Height : lblStreet2->Top;
    // When the report does not fit the band to the address, the height stays at the 0.95 set in
    // the constructor.
    if (FitsDemographicsToAddress())
        bndDemographics->Height = lblCityLine->Top + lblCityLine->Height;
}

bool TfrmClassPatientReport::ColumnHeaderEnabled() const {
    return ColumnHeaderBand1->Enabled;
}

bool TfrmClassPatientReport::PartialRowEnabled() const {
    return bndPartialRow->Enabled;
}

// The band's flag also serves as the record of the chosen report type: CurrentRow asks it whether
// to gather insurance.
bool TfrmClassPatientReport::CompleteRowEnabled() const {
    return bndCompleteRow->Enabled;
}

bool TfrmClassPatientReport::DemographicsEnabled() const {
    return bndDemographics->Enabled;
}

// A null option set raises before anything is changed. Any report type other than prtPartial is
// laid out as the complete report.
void TfrmClassPatientReport::SetupPatientReport(const TPatientReportOptionSet *Options) {
    if (!Options)
        throw Exception(QStringLiteral("PatientReport: Data is nil!"));
    const bool Partial = Options->ReportType == TPatientReportType::prtPartial;
    ColumnHeaderBand1->Enabled = Partial;
    bndPartialRow->Enabled = Partial;
    // Taken out from under the detail band for a complete report and put back for a partial one,
    // so setup can be called again with another type. bndCompleteRow keeps its parent and is only
    // disabled.
    bndPartialRow->ParentBand = Partial ? DetailBand1 : nullptr;
    bndCompleteRow->Enabled = !Partial;
    bndDemographics->Enabled = !Partial;
    // Sorting goes through the dataset's index fields. PatientID is an integer and sorts by
    // number, while ChartNumber is a string field, so "10" comes before "9".
    switch (Options->SortBy) {
    case TPatientReportSort::prsPatientID:
        cdsPatients->SetIndexFieldNames(QStringLiteral("PatientID"));
        break;
    case TPatientReportSort::prsPatientName:
        cdsPatients->SetIndexFieldNames(QStringLiteral("PatientName"));
        break;
    case TPatientReportSort::prsChartNumber:
        cdsPatients->SetIndexFieldNames(QStringLiteral("ChartNumber"));
        break;
    }
}

// Walks cdsPatients to its end and leaves it there, so it must not run while the report is
// printing from the same dataset. Call it after SetupPatientReport, because sort order and
// insurance depend on the options. FRow is not touched.
std::vector<TPatientReportRow> TfrmClassPatientReport::PrintedRows() {
    std::vector<TPatientReportRow> Rows;
    for (cdsPatients->First(); !cdsPatients->Eof(); cdsPatients->Next())
        Rows.push_back(CurrentRow());
    return Rows;
}

// Combines the current cdsPatients row with lookups in datPatientData, which moves that module's
// queries. A patient who is not found there still gets a row with ID, name and chart number.
TPatientReportRow TfrmClassPatientReport::CurrentRow() {
    TPatientReportRow Row;
    Row.PatientID = cdsPatients->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    Row.PatientName = FieldText(cdsPatients, "PatientName");
    Row.ChartNumber = FieldText(cdsPatients, "ChartNumber");
    if (datPatientData->LookupPatient(Row.PatientID)) {
        TDataSet *Patient = datPatientData->qryPatients;
        const TField *Birth = Patient->FieldByName(QStringLiteral("BirthDate"));
        // A null date is printed as an empty text; converting it would put a false birth date on
        // paper.
        Row.BirthDate =
            Birth->IsNull()
                ? QString()
                : DateTimeToQDate(Birth->AsDateTime()).toString(QStringLiteral("MM/dd/yyyy"));
        // DisplayText applies the field's own display format, where AsString would give the plain
        // value. The phone number below is read the same way.
        Row.SocialSecurity = Patient->FieldByName(QStringLiteral("SocialSecurity"))->DisplayText();
        Row.DriversLicense = FieldText(Patient, "DriversLicense");
        if (ShowsMaritalStatus())
            Row.MaritalStatus = GetMaritalStatusName(FieldText(Patient, "MaritalStatus"));
        Row.Sex = GetSexName(FieldText(Patient, "Sex"));
        const int PhoneID = Patient->FieldByName(QStringLiteral("MainPhoneID"))->AsInteger();
        const int AddressID = Patient->FieldByName(QStringLiteral("MailingAddressID"))->AsInteger();
        // Phone and address are filled only when their lookups succeed; otherwise they stay empty
        // and the labels print blank.
        if (datPatientData->LookupPatientPhoneNumber(PhoneID)) {
            Row.Phone = datPatientData->qryPatFone->FieldByName(QStringLiteral("PhoneNumber"))
                            ->DisplayText();
            Row.PhoneType = FieldText(datPatientData->qryPatFone, "PhoneType");
        }
        // The city line moves up into an empty second street line.
        if (datPatientData->LookupPatientAddress(AddressID)) {
            // The street is added even when empty, so a found address has two or three entries and
            // the city line is the last. Line and PlaceAddress rely on this count.
            Row.AddressLines << FieldText(datPatientData->qryPatAddr, "Street");
            const QString Street2 = FieldText(datPatientData->qryPatAddr, "Street2");
            if (!Street2.isEmpty())
                Row.AddressLines << Street2;
            Row.AddressLines << datPatientData->qryPatAddrCSZ();
        }
    } else {
        // Uses the name for an empty sex code, the same text a found patient without a recorded
        // sex gets.
        Row.Sex = GetSexName(QString());
    }
    // The partial layout has no place for cover lines, so their lookups are skipped there.
    if (CompleteRowEnabled())
        AddInsurance(Row);
    return Row;
}

// Runs after the base constructor, whose bands and datasets it extends. Group, footer and
// insurance band start disabled, and SetupPatientReport switches them on.
TfrmGenericPatientReport::TfrmGenericPatientReport(TComponent *AOwner)
    : TfrmClassPatientReport(AOwner) {
    AddCaption(QStringLiteral("lblMaritalStatus"), "Marital Sts", 0.2, 0.18);
    auto *Marital =
        AddLabel(bndDemographics, QStringLiteral("txtMaritalStatus"), QString(), 1.0, 0.18, 1.4);
    // This label is not registered through Value, so FillValues leaves it alone and its text is
    // set from FRow as it prints.
    Marital->OnPrint = [this](TQRCustomLabel *, QString &Value) { Value = FRow.MaritalStatus; };

    grpPatient = new TQRGroup(qrpReport);
    grpPatient->SetName(QStringLiteral("grpPatient"));
    // A new group begins when PatientID changes from one row to the next, and the footer leaves a
    // gap after each patient.
    grpPatient->Expression = QStringLiteral("PatientID");
    grpPatient->Height = 0.04;
    bndPatientFooter = new TQRBand(qrpReport);
    bndPatientFooter->SetName(QStringLiteral("bndPatientFooter"));
    bndPatientFooter->BandType = TQRBandType::rbGroupFooter;
    bndPatientFooter->Height = 0.12;
    grpPatient->FooterBand = bndPatientFooter;
    grpPatient->Enabled = bndPatientFooter->Enabled = false;

    cdsInsurance = new TMemDataSet(this);
    cdsInsurance->SetName(QStringLiteral("cdsInsurance"));
    // These names are used again for the printed fields below and in FillInsurance, so all three
    // places must agree. Copay is a string as well, because it arrives already formatted, as
    // "$5.00" or "20.00%".
    for (const char *Field : {"Order", "CompanyName", "GroupNumber", "ContractNumber", "Copay"})
        cdsInsurance->FieldDefs().Add(QLatin1String(Field), TFieldType::ftString, 100);
    cdsInsurance->CreateDataSet();
    bndInsurance = new TQRSubDetail(qrpReport);
    bndInsurance->SetName(QStringLiteral("bndInsurance"));
    bndInsurance->Height = 0.18;
    bndInsurance->DataSet = cdsInsurance;
    bndInsurance->Enabled = false;
    // FillInsurance reads FRow, so this has to fire after the detail band has gathered the
    // patient.
    bndInsurance->OnMasterRow = [this](TQRSubDetail *) { FillInsurance(); };
    // The first cover line stays with the demographics above it.
    bndDemographics->LinkBand = bndInsurance;
    // Creates a text bound to the cdsInsurance column of the same name, so it follows the
    // sub-detail's current line with no handler of its own.
    const auto Field = [this](const char *Name, double Left, double Width) {
        auto *Text = new TQRDBText(bndInsurance);
        Text->SetName(QStringLiteral("txt") + QLatin1String(Name));
        Text->DataSet = cdsInsurance;
        Text->DataField = QLatin1String(Name);
        Text->Left = Left;
        Text->Top = 0.02;
        Text->Width = Width;
        Text->Height = 0.15;
        Text->Font()->SetSize(8);
    };
    const auto Label = [this](const char *Source, double Left) {
        AddLabel(bndInsurance, QStringLiteral("lbl") + QLatin1String(Source), Text(Source), Left,
                 0.02, 0.5, 8);
    };
    // Each field ends 0.05 before the next item: Order at 0.2 + 0.75 = 0.95, with CompanyName at
    // 1.0. The last ends at 6.8 + 0.7 = 7.5, the right edge of the rows above too.
    Field("Order", 0.2, 0.75);
    Field("CompanyName", 1.0, 2.2);
    Label("Group", 3.25);
    Field("GroupNumber", 3.7, 1.0);
    Label("Contract", 4.75);
    Field("ContractNumber", 5.3, 1.0);
    Label("Copay", 6.35);
    Field("Copay", 6.8, 0.7);
}

TfrmGenericPatientReport::~TfrmGenericPatientReport() = default;

bool TfrmGenericPatientReport::PatientGroupEnabled() const {
    return grpPatient->Enabled;
}

void TfrmGenericPatientReport::SetupPatientReport(const TPatientReportOptionSet *Options) {
    // Must come first: it rejects null options before they are read below, and it sets the band
    // flag that DemographicsEnabled returns.
    TfrmClassPatientReport::SetupPatientReport(Options);
    grpPatient->Enabled = bndPatientFooter->Enabled = DemographicsEnabled();
    // ShowInsurance counts only in the complete report; a partial one never prints cover lines.
    // AddInsurance tests this flag before it queries.
    FPrintInsurance = DemographicsEnabled() && Options->ShowInsurance;
    bndInsurance->Enabled = FPrintInsurance;
}

void TfrmGenericPatientReport::FillInsurance() {
    // Emptied for each patient, or the cover lines of the one before would print again. A patient
    // without insurance leaves the dataset empty.
    cdsInsurance->EmptyDataSet();
    for (const TPatientReportInsuranceLine &Line : FRow.Insurance) {
        cdsInsurance->Append();
        // Holds pointers to the strings of Line, which stay valid for this pass of the loop, so
        // nothing is copied before SetAsString.
        const std::pair<const char *, const QString *> Values[] = {
            {"Order", &Line.Order},
            {"CompanyName", &Line.CompanyName},
            {"GroupNumber", &Line.GroupNumber},
            {"ContractNumber", &Line.ContractNumber},
            {"Copay", &Line.Copay}};
        for (const auto &[Name, Value] : Values)
            cdsInsurance->FieldByName(QLatin1String(Name))->SetAsString(*Value);
        cdsInsurance->Post();
    }
}

// Called from CurrentRow while the row is being built. The flag is tested first, so no insurance
// query runs when none will be printed.
void TfrmGenericPatientReport::AddInsurance(TPatientReportRow &Row) {
    if (!FPrintInsurance || !datPatientData->LookupPatientInsurance(Row.PatientID, Today, 1))
        return;
    // The loop moves only Links and reads Policy wherever it stands, so it relies on the data
    // module to keep Policy on the record of the current link.
    TDataSet *Links = datPatientData->qryPatInsLi;
    TDataSet *Policy = datPatientData->qryPatIns;
    // Lives outside the loop so that a caption can carry over: order IDs 1 and 4 both print
    // "Primary". If the first line's ID is outside 1 to 3, its caption stays empty.
    QString Order;
    for (; !Links->Eof(); Links->Next()) {
        // An order outside 1 to 3 keeps the caption of the line before.
        switch (Links->FieldByName(QStringLiteral("OrderID"))->AsInteger()) {
        case 1:
            Order = Text("Primary");
            break;
        case 2:
            Order = Text("Secondary");
            break;
        case 3:
            Order = Text("Tertiary");
            break;
        default:
            break;
        }
        TPatientReportInsuranceLine Line;
        Line.Order = Order;
        // A link without an open policy record still yields a line, with only its order caption
        // filled.
        if (Policy->Active() && !Policy->Eof()) {
            const int Company = Policy->FieldByName(QStringLiteral("InsuranceID"))->AsInteger();
            // An unknown company leaves just the name empty; the group, contract and copay below
            // come from the policy itself.
            if (datInsuranceData->LookupInsurance(Company))
                Line.CompanyName = FieldText(datInsuranceData->qryInsComp, "InsuranceName");
            Line.GroupNumber = FieldText(Policy, "GroupNumber");
            Line.ContractNumber = FieldText(Policy, "ClaimIDNumber");
            // The text "T" marks a percentage: a copay of 20 prints as "20.00%" with it and as
            // "$20.00" with any other value.
            Line.Copay =
                BuildPatientCopay(Policy->FieldByName(QStringLiteral("Copay"))->AsCurrency(),
                                  FieldText(Policy, "IsPercent") == QLatin1String("T"));
        }
        Row.Insurance.push_back(std::move(Line));
    }
}
