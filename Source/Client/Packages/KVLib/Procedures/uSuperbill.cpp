/*
 * Prints superbills: Superbill gathers one cdsMain row per page, from one patient or from
 * appointments, or none for a sample, and then starts the report. While it runs, the page header's
 * BeforePrint drives the rest: it settles which definition the page uses, has SetUpSuperbill load
 * it into flags, Groups and cdsGroups if another one is loaded, and fills the labels, which
 * FLabels finds by name. The group band then lays out one framed list per cdsGroups row, whose
 * number is an index into Groups. All pages share these labels, flags and groups, so at any moment
 * they describe one page only. FPrinting decides whether a page takes a superbill number and a row
 * in SBTrack.
 */
#include "uSuperbill.h"

#include "uAccountingAging.h"
#include "uAppointmentDataKVLib.h"
#include "uDoctorsData.h"
#include "uOfficeData.h"
#include "uPatientData.h"
#include "uPatientInclude.h"
#include "uPatientLib.h"
#include "uPatientProcedures.h"
#include "uReferData.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "UI/Forms.h"
#include "RTL/Currency.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

KV_DEFINE_CLASS(TfrmSuperbill, TfrmZOLTReport)

namespace {

QString SbText(const char *Source) {
    return QCoreApplication::translate("uSuperbill", Source);
}

// The layout's lengths are in 1/96 inch.
constexpr double Px(double Value) {
    return Value / 96.0;
}
// Two kinds of length meet in this code: labels, shapes and bands take inches from Px, while the
// items laid out in a group take report units from RptPx. A width of 720 is 7.5 inches through Px.
TRptUnit RptPx(double Value) {
    return RptFromInches(Px(Value));
}

// The part after the semicolon is for negative amounts: -12.5 prints as ($12.50).
const char MoneyFormat[] = "$#,##0.00;($#,##0.00)";
const char LongDate[] = "dddd, mmm d, yyyy";
const char ShortTime[] = "h:nn AMPM";

// The status codes of an appointment canceled by the office and by the patient.
const char CanceledByOffice[] = "O";
const char CanceledByPatient[] = "C";

// One name per TAging bucket, in the same order. The names are also part of the label keys, such
// as "Patient0 - 30", which BuildLayout registers and FillPatientHeader looks up.
const char *const BucketNames[] = {"0 - 30", "31 - 60", "61 - 90", "91 - 120", "121+"};

QString Money(Currency Value) {
    return FormatCurr(QLatin1String(MoneyFormat), Value);
}

// With a null Owner the query belongs to the caller; the callers here pass null and keep it in a
// unique_ptr.
TZOLTAbstractQuery *SbQuery(TComponent *Owner, const QString &Sql) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SQL()->SetText(Sql);
    return Query;
}

// A missing column reads as empty text instead of raising, so the caller cannot tell it from an
// empty value.
QString FieldText(TDataSet &Data, const char *Name) {
    TField *F = Data.FindField(QLatin1String(Name));
    return F ? F->AsString() : QString();
}

// Null and a missing column both give 0, which for a key means none: a page row without a
// ResponsiblePatientID reads 0 and prints as "Self".
int FieldInt(TDataSet &Data, const char *Name) {
    TField *F = Data.FindField(QLatin1String(Name));
    return F && !F->IsNull() ? F->AsInteger() : 0;
}

// The comma list of appointment type keys as whole numbers; a key that is none is refused,
// so no text from the caller reaches the statement.
std::vector<int> TypeKeys(const QString &List) {
    std::vector<int> Keys;
    // Empty parts are dropped before trimming: "3, 7," gives 3 and 7, but "3, ,7" holds a part of
    // one blank, which trims to nothing and is refused.
    for (const QString &Part : List.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool Ok = false;
        const int Key = Part.trimmed().toInt(&Ok);
        if (!Ok)
            throw Exception(
                SbText("The appointment type key '%1' is not a whole number.").arg(Part.trimmed()));
        Keys.push_back(Key);
    }
    return Keys;
}

} // namespace

TfrmSuperbill::TfrmSuperbill(TComponent *AOwner)
    : TfrmZOLTReport(AOwner)
    , Aging(std::make_unique<TAging>())
    , FOwnedOptions(std::make_unique<TSuperbillOptionSet>()) {
    SetCaption(QStringLiteral("frmSuperbill"));
    LoggingName = SbText("Superbill");
    // The code reads its options through FOptions, which starts on the set that FOwnedOptions owns
    // and frees.
    FOptions = FOwnedOptions.get();
    datPatientData = new TdatPatientData(this);
    datDoctorsData = new TdatDoctorsData(this);
    datOfficeData = new TdatOfficeData(this);
    datAppointmentData = new TdatAppointmentData(this);
    datReferData = new TdatReferData(this);

    cdsMain = new TMemDataSet(this);
    cdsMain->SetName(QStringLiteral("cdsMain"));
    // The sizes limit what the fill methods may store, which is why they cut some texts first:
    // names to 50, the patient's city line to 30, a new patient's social security number to 9 and
    // phone to 20.
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } Fields[] = {{"PatientID", TFieldType::ftInteger, 0},
                  {"PatientName", TFieldType::ftString, 50},
                  {"Sex", TFieldType::ftString, 1},
                  {"BirthDate", TFieldType::ftDateTime, 0},
                  {"PhoneNumber", TFieldType::ftString, 20},
                  {"SSN", TFieldType::ftString, 9},
                  {"AppointmentDate", TFieldType::ftDateTime, 0},
                  {"StartTime", TFieldType::ftDateTime, 0},
                  {"Street", TFieldType::ftString, 30},
                  {"Street2", TFieldType::ftString, 30},
                  {"CSZ", TFieldType::ftString, 30},
                  {"AppointmentID", TFieldType::ftInteger, 0},
                  {"ResponsiblePatientID", TFieldType::ftInteger, 0},
                  {"DoctorID", TFieldType::ftInteger, 0},
                  {"ChartNumber", TFieldType::ftString, 10},
                  {"ReferringDoctorID", TFieldType::ftInteger, 0},
                  {"ResourceName", TFieldType::ftString, 30}};
    for (const auto &F : Fields)
        cdsMain->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    // Defined along with the fields but chosen only at the end of GatherAppointments; a single
    // superbill does without it.
    cdsMain->AddIndex(QStringLiteral("Appointments"),
                      QStringLiteral("ResourceName;AppointmentDate;StartTime"));
    cdsMain->CreateDataSet();

    cdsGroups = new TMemDataSet(this);
    cdsGroups->FieldDefs().Add(QStringLiteral("GroupIndex"), TFieldType::ftInteger, 0);
    cdsGroups->CreateDataSet();

    // On paper 8.5 inches wide these margins leave 7.5 inches, the 720 of the header and footer
    // frames. Four columns with three gaps of 0.05 get (7.5 - 0.15) / 4 = 1.8375 inches each,
    // about 176 of the layout's units, which is the width given to the group items.
    TQRPage *Page = qrpReport->Page();
    Page->TopMargin = Page->LeftMargin = Page->RightMargin = 0.5;
    Page->BottomMargin = 0.75;
    Page->Columns = 4;
    Page->ColumnSpace = 0.05;
    qrpReport->Options = FirstPageHeader | LastPageFooter;
    // Comes last, because the handlers and the group band refer to cdsMain and cdsGroups, which
    // must exist by then.
    BuildLayout();
}

TfrmSuperbill::~TfrmSuperbill() = default;

// Gives a label of height 16 and font size 8; a caller that needs another look, such as the title,
// changes it afterwards. Names must differ, as FLabels is the way back to a label. An empty name
// leaves the label out of it, so its caption stays fixed, as with the captions of the two balance
// rows.
TQRLabel *TfrmSuperbill::AddLabel(TQRCustomBand *Band, const QString &Name, double Left, double Top,
                                  double Width, const QString &Caption) {
    auto *Label = new TQRLabel(Band);
    Label->Left = Px(Left);
    Label->Top = Px(Top);
    Label->Width = Px(Width);
    Label->Height = Px(16);
    Label->Caption = Caption;
    Label->Font()->SetSize(8);
    if (!Name.isEmpty())
        FLabels.insert(Name, Label);
    return Label;
}

// An unknown name is ignored. Setting a text also shows the label, so a caller that wants it
// hidden must clear Enabled after this call, not before.
void TfrmSuperbill::SetText(const QString &Name, const QString &Text) {
    if (TQRLabel *Label = FLabels.value(Name)) {
        Label->Caption = Text;
        Label->Enabled = true;
    }
}

// Makes the bands once, from the constructor; a change of definition later only moves, resizes,
// shows or refills what is made here. The handlers capture this and read the members when the
// report runs, so no definition has to be loaded yet.
void TfrmSuperbill::BuildLayout() {
    bndPageHeader = new TQRBand(qrpReport);
    bndPageHeader->BandType = TQRBandType::rbPageHeader;
    bndPageHeader->Height = Px(265);
    // Office block on the left, title and printed line on the right.
    for (const auto &[Name, Top] :
         {std::pair{"OfficeName", 0}, std::pair{"OfficeStreet", 16}, std::pair{"OfficeStreet2", 32},
          std::pair{"OfficeCSZ", 48}, std::pair{"OfficePhone", 64}})
        AddLabel(bndPageHeader, QLatin1String(Name), 0, Top, 260);
    AddLabel(bndPageHeader, QStringLiteral("OfficeFax"), 130, 64, 130);
    lblTitle = AddLabel(bndPageHeader, QStringLiteral("Title"), 280, 0, 200);
    lblTitle->Font()->SetSize(14);
    lblTitle->Height = Px(24);
    AddLabel(bndPageHeader, QStringLiteral("Printed"), 280, 28, 250);
    AddLabel(bndPageHeader, QStringLiteral("SuperbillNumber"), 560, 0, 160, SbText("SAMPLE"));
    // This line and the next stay hidden until a patient header sets their text; the sample header
    // sets neither.
    AddLabel(bndPageHeader, QStringLiteral("DateLine"), 280, 44, 300)->Enabled = false;
    AddLabel(bndPageHeader, QStringLiteral("ResourceLine"), 280, 60, 300)->Enabled = false;
    // The patient's block, placeholders as the layout shows them.
    const struct {
        const char *Name;
        double Left, Top, Width;
        const char *Placeholder;
    } Patient[] = {{"PatientID", 0, 86, 60, "Pat ID"},
                   {"PatientName", 64, 86, 250, "Patient Name"},
                   {"ResponsibleID", 0, 102, 60, "Res ID"},
                   {"ResponsibleName", 64, 102, 250, "Responsible Party Name"},
                   {"Street", 0, 126, 250, "Street Line 1"},
                   {"Street2", 0, 142, 250, "Street Line 2"},
                   {"CSZ", 0, 158, 250, "City, State, Zipcode"},
                   {"PhoneNumber", 0, 174, 250, "Phone Number"},
                   {"Provider", 330, 86, 200, "Provider"},
                   {"ReferredBy", 330, 102, 200, "Referred By"},
                   {"BirthDate", 330, 126, 100, "Birth Date"},
                   {"Age", 440, 126, 80, "Age"},
                   {"Sex", 530, 126, 80, "Sex"},
                   {"LastVisit", 330, 142, 100, "Last Visit"},
                   {"Chart", 440, 142, 100, "Chart"},
                   {"PatientSince", 550, 142, 100, ""}};
    for (const auto &P : Patient)
        AddLabel(bndPageHeader, QLatin1String(P.Name), P.Left, P.Top, P.Width,
                 SbText(P.Placeholder));
    // Balances: a row each for the patient and the family.
    for (int Row = 0; Row < 2; ++Row) {
        const QString Prefix = Row == 0 ? QStringLiteral("Patient") : QStringLiteral("Family");
        AddLabel(bndPageHeader, QString(), 330, 166 + Row * 16, 50, Prefix);
        // With five buckets the columns start at 380, 428, 476, 524 and 572, and the last ends at
        // 620, where the insurance column begins. The family's row lies 16 lower than the
        // patient's.
        for (int B = 0; B < TAging::BucketCount; ++B)
            AddLabel(bndPageHeader, Prefix + QLatin1String(BucketNames[B]), 380 + B * 48,
                     166 + Row * 16, 48, QStringLiteral("0.00"));
        AddLabel(bndPageHeader, Prefix + QStringLiteral("InsOwes"), 620, 166 + Row * 16, 50,
                 QStringLiteral("0.00"));
        AddLabel(bndPageHeader, Prefix + QStringLiteral("Total"), 670, 166 + Row * 16, 50,
                 QStringLiteral("0.00"));
    }
    for (int I = 1; I <= 3; ++I) {
        // Gives the tops 200, 220 and 240. The number in each label's name is the insurance
        // position that FillPatientHeader looks up.
        const double Top = 200 + (I - 1) * 20;
        AddLabel(bndPageHeader, QStringLiteral("Insurance%1").arg(I), 0, Top, 250,
                 SbText("Insurance #%1").arg(I));
        AddLabel(bndPageHeader, QStringLiteral("ClaimID%1").arg(I), 260, Top, 150,
                 SbText("Claim ID"));
        AddLabel(bndPageHeader, QStringLiteral("GroupNumber%1").arg(I), 420, Top, 150,
                 SbText("Grp Num"));
    }
    AddLabel(bndPageHeader, QStringLiteral("Copay"), 600, 200, 100, QStringLiteral("$20.00"));
    auto *Grid = new TQRShape(bndPageHeader);
    Grid->Shape = TQRShapeType::qrsRectangle;
    Grid->Left = 0;
    Grid->Top = Px(196);
    Grid->Width = Px(720);
    Grid->Height = Px(21);
    // FRuled must hold this rectangle first and the footer's frame last: SetUpSuperbill resizes
    // first(), ApplyFooterForm resizes last(), and the pen width goes to every shape in it. A
    // further ruled shape belongs between the two.
    FRuled << Grid;
    bndPageHeader->BeforePrint = [this](TQRCustomBand *, bool &) {
        // A sample has no page row to choose a definition from, so it uses PassedSuperbillID
        // directly and loads it only when another one is loaded.
        if (FOptions->SuperbillType == TSuperbillType::stSample) {
            if (PassedSuperbillID != RealSuperbillID) {
                RealSuperbillID = PassedSuperbillID;
                SetUpSuperbill();
            }
            FillSampleHeader();
        } else {
            // Must come before the header is filled: the definition sets ShowInsuranceDetails, by
            // which FillPatientHeader shows or hides the claim and group numbers.
            ChooseDefinition();
            FillPatientHeader();
        }
    };

    // Each page record starts a page of its own.
    grpPage = new TQRGroup(qrpReport);
    grpPage->Height = 0;
    grpPage->ForceNewPage = true;
    // The record number differs for each row, so two appointments of the same patient still get
    // separate pages. The sample has no data set and keeps one constant value.
    grpPage->OnGetValue = [this](TQRGroup *) {
        return qrpReport->DataSet ? QString::number(cdsMain->RecNo()) : QString();
    };

    // One band per group of the definition: its framed name, its items and a spacer.
    bndGroup = new TQRSubDetail(qrpReport);
    bndGroup->DataSet = cdsGroups;
    bndGroup->Stretch = true;
    bndGroup->Height = 0;
    // Gives the band the breaks of the group it is about to print. A page break wins: with both
    // flags set only ForceNewPage goes on, since a new page starts a new column anyway. With no
    // group rows the index is -1 and both breaks go off.
    cdsGroups->AfterScroll = [this](TDataSet *) {
        const int I = cdsGroups->IsEmpty() ? -1 : cdsGroups->Fields().Fields(0)->AsInteger();
        const bool Page = I >= 0 && Groups[I].PageBreak;
        bndGroup->ForceNewPage = Page;
        bndGroup->ForceNewColumn = !Page && I >= 0 && Groups[I].ColumnBreak;
    };
    auto *Rows = new TQRItemsPrintable(bndGroup);
    Rows->AutoStretch = true;
    Rows->Width = Px(176);
    Rows->Height = 0;
    // Measures and places a whole group in one pass: the framed heading first, then a row per
    // item, with Y as the running top. The Width passed in shapes the heading, while the items
    // stand at fixed positions.
    Rows->OnLayOut = [this](TRptUnit Width) {
        QList<TRptItem> Items;
        const int I = cdsGroups->Fields().Fields(0)->AsInteger();
        const TSuperbillLayoutGroup &G = Groups[std::size_t(I)];
        TRptFont Head;
        Head.Size = HeaderSize * 100;
        Head.Style = fsBold;
        // The heading keeps 2 free on either side inside its box, hence 4 less to wrap in.
        const QStringList HeadLines = TRptTextMeasure::WrapLines(Head, G.Name, Width - RptPx(4));
        const TRptUnit HeadLine = TRptUnit(TRptTextMeasure::LineHeight(Head));
        // The box is at least 18 high and otherwise as high as its lines and 2 more. If a line
        // measures 12, one line gives max(18, 14) = 18 and two lines give 26.
        const TRptUnit BoxHeight =
            std::max(RptPx(18), TRptUnit(HeadLines.size()) * HeadLine + RptPx(2));
        TRptItem Box;
        Box.Kind = TRptItemKind::Shape;
        Box.Width = Width;
        Box.Height = BoxHeight;
        // The same scale as for the shapes in FRuled, so group boxes and ruled frames print
        // equally thick: a LineThickness of 2 gives 20.
        Box.PenWidth = LineThickness * 10;
        Items << Box;
        for (int L = 0; L < HeadLines.size(); ++L) {
            TRptItem T;
            T.Left = RptPx(2);
            T.Top = RptPx(1) + L * HeadLine;
            T.Width = Width - RptPx(4);
            T.Height = HeadLine;
            T.Text = HeadLines[L];
            T.Font = Head;
            Items << T;
        }
        TRptUnit Y = BoxHeight;
        TRptFont ItemFont;
        ItemFont.Size = ItemSize * 100;
        // This is in report units, so the row height below turns it back into 1/96 inch and rounds
        // up. A line of about 11.3 with an ItemSpacing of 3 gives a row of 3 + 2 + 12 = 17.
        const TRptUnit ItemLine = TRptUnit(TRptTextMeasure::LineHeight(ItemFont));
        // The font's pixel height and 2 more, and the spacing asked for.
        const TRptUnit RowHeight =
            RptPx(ItemSpacing + 2) + RptPx(std::ceil(double(ItemLine) * 96 / RptPerInch));
        for (const auto &[Code, Name] : G.Items) {
            // The name starts at 52 and wraps at 117, so it ends at 169, inside the 176 of the
            // column. A wrapped name makes its row higher: two lines of about 11.3 and 2 more need
            // 24.6, which beats a row height of 17.
            const QStringList NameLines = TRptTextMeasure::WrapLines(ItemFont, Name, RptPx(117));
            const TRptUnit Height =
                std::max(RowHeight, TRptUnit(NameLines.size()) * ItemLine + RptPx(2));
            TRptItem C;
            // The code is set flush right in the first 36, which puts it next to the check box at
            // 40 to 48 however short it is.
            C.Top = Y;
            C.Width = RptPx(36);
            C.Height = ItemLine;
            C.Text = Code;
            C.Font = ItemFont;
            C.HAlign = TRptHAlign::Right;
            Items << C;
            TRptItem Check;
            Check.Kind = TRptItemKind::Shape;
            Check.Left = RptPx(40);
            Check.Top = Y + RptPx(2);
            Check.Width = Check.Height = RptPx(8);
            Check.PenWidth = 10;
            Items << Check;
            for (int L = 0; L < NameLines.size(); ++L) {
                TRptItem N;
                N.Left = RptPx(52);
                N.Top = Y + L * ItemLine;
                N.Width = RptPx(117);
                N.Height = ItemLine;
                N.Text = NameLines[L];
                N.Font = ItemFont;
                Items << N;
            }
            Y += Height;
        }
        // The spacer after the group: an empty item marks where the band ends.
        TRptItem Spacer;
        Spacer.Top = Y;
        Spacer.Height = RptPx(10);
        Items << Spacer;
        return Items;
    };

    bndPageFooter = new TQRBand(qrpReport);
    bndPageFooter->BandType = TQRBandType::rbPageFooter;
    bndPageFooter->Height = Px(181);
    auto *Frame = new TQRShape(bndPageFooter);
    Frame->SetName(QStringLiteral("shpFooterFrame"));
    Frame->Width = Px(720);
    Frame->Height = Px(173);
    FRuled << Frame;
    const struct {
        const char *Name;
        const char *Caption;
    } Footer[] = {{"DiagnosisExplain", "Diagnosis Explanation"},
                  {"Referral", "Referral"},
                  {"WorkExcuse", "Work Excuse"},
                  {"SchoolExcuse", "School Excuse"},
                  {"DaysUntil", "Days until returning to work/school"},
                  {"ReturnAppointment", "RETURN APPOINTMENT"},
                  {"Signature", "Physician's Signature"},
                  {"Days", "Days"},
                  {"Weeks", "Weeks"},
                  {"Months", "Months"},
                  {"PRN", "PRN"}};
    // The labels all start on the same spot. ApplyFooterForm finds them by these names and gives
    // each its place, so a name has to be changed in both.
    for (const auto &F : Footer)
        FFooterLabels << AddLabel(bndPageFooter, QLatin1String(F.Name), 8, 8, 200,
                                  SbText(F.Caption));
    bndPageFooter->BeforePrint = [this](TQRCustomBand *, bool &) { ApplyFooterForm(); };

    qrpReport->OnNeedData = [this](TObject *, bool &MoreData) {
        // Feeds the report when it has no data set, as for a sample: the first call finds Count at
        // 0 and allows one round of bands, the second finds 1 and ends it.
        MoreData = Count <= 0;
        ++Count;
    };
    qrpReport->BeforePrint = [this](TCustomQuickRep *Sender, bool &Print) {
        qrpReportBeforePrint(Sender, Print);
        // Without this reset a second run of the same report would find Count above 0 and get no
        // data from OnNeedData.
        Count = 0;
        FillOfficeBlock();
        SetText(QStringLiteral("Printed"),
                SbText("Printed: ") + FormatDateTime(QLatin1String(LongDate), ::Now()) +
                    SbText(" at ") + FormatDateTime(QLatin1String(ShortTime), ::Now()));
    };
}

// -- gathering the pages

void TfrmSuperbill::Superbill() {
    // Has to come first, since it chooses the report's data set, the passed definition and the
    // print mode that the printing relies on.
    GatherPages();
    PrintReport(FOptions->Preview);
}

void TfrmSuperbill::GatherPages() {
    // Forgets the doctor of an earlier run. Only a single superbill with a doctor in its options
    // sets one again, and PageProvider then prefers it to the DoctorID of the page row.
    DoctorID = -1;
    cdsMain->EmptyDataSet();
    cdsMain->SetIndexName(QString());
    switch (FOptions->SuperbillType) {
    case TSuperbillType::stSingle: {
        qrpReport->DataSet = cdsMain;
        PassedSuperbillID = FOptions->SuperbillID;
        if (FOptions->DoctorID > 0)
            DoctorID = FOptions->DoctorID;
        // Asking Patients first means that an unknown PatientID leaves cdsMain empty, which
        // OpenDatasets reports, instead of giving a page with nothing but a number.
        std::unique_ptr<TZOLTAbstractQuery> Query(SbQuery(
            nullptr, QStringLiteral(
                         "SELECT Patients.PatientID FROM Patients WHERE PatientID = :PatientID")));
        Query->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FOptions->PatientID);
        Query->Open();
        for (; !Query->Eof(); Query->Next()) {
            AddPatientPage(*Query, false);
            cdsMain->Post();
        }
        break;
    }
    case TSuperbillType::stAppointment:
        qrpReport->DataSet = cdsMain;
        // A negative value imposes no definition: PrintMode becomes pmDefault below, and a page
        // whose provider is found takes that provider's own definition.
        PassedSuperbillID = -1;
        GatherAppointments();
        break;
    case TSuperbillType::stSample:
        qrpReport->DataSet = nullptr;
        PassedSuperbillID = FOptions->SuperbillID;
        break;
    }
    // ChooseDefinition settles on 1 or more, so -1 makes the first patient page load its
    // definition even when the last run ended on the same one.
    RealSuperbillID = -1;
    PrintMode =
        PassedSuperbillID >= 0 ? TSuperbillPrintMode::pmOverride : TSuperbillPrintMode::pmDefault;
    cdsMain->First();
}

// Two reads fill the stack: appointments that join to a Patients row, and those with PatientID 0,
// whose person is not on file yet. An AppointmentID of 1 or more replaces the whole filter of the
// first read, so dates, types, resource and canceled status no longer count, and the second read
// is skipped.
void TfrmSuperbill::GatherAppointments() {
    const std::vector<int> Types = TypeKeys(FOptions->ApptTypeIDs);
    QString Filter =
        QStringLiteral("Appt.AppointmentDate >= :StartDate AND Appt.AppointmentDate <= :EndDate");
    // The keys 3 and 7 give "IN (:Type0, :Type1)": the numbers in the markers are positions in
    // Types, and Bind supplies the values. With no keys the type is not filtered at all.
    if (!Types.empty()) {
        QStringList Marks;
        for (std::size_t I = 0; I < Types.size(); ++I)
            Marks << QStringLiteral(":Type%1").arg(I);
        Filter += QStringLiteral(" AND Appt.AppointmentTypeID IN (%1)").arg(Marks.join(", "));
    }
    if (FOptions->ResourceID > 0)
        Filter += QStringLiteral(" AND Appt.ResourceID = :ResourceID");
    if (!FOptions->IncludeCancelledAppointments)
        Filter += QStringLiteral(" AND Appt.AppointmentStatus <> '%1' AND Appt.AppointmentStatus "
                                 "<> '%2'")
                      .arg(QLatin1String(CanceledByOffice), QLatin1String(CanceledByPatient));
    // Sets the parameters that Filter names, under the same conditions, so a condition added to
    // one must be added to the other. Both reads share it; the first uses it only when it uses
    // Filter.
    const auto Bind = [&](TZOLTAbstractQuery &Query) {
        Query.ParamByName(QStringLiteral("StartDate"))->SetAsDateTime(FOptions->StartDate);
        Query.ParamByName(QStringLiteral("EndDate"))->SetAsDateTime(FOptions->EndDate);
        for (std::size_t I = 0; I < Types.size(); ++I)
            Query.ParamByName(QStringLiteral("Type%1").arg(I))->SetAsInteger(Types[I]);
        if (FOptions->ResourceID > 0)
            Query.ParamByName(QStringLiteral("ResourceID"))->SetAsInteger(FOptions->ResourceID);
    };
    if (FOptions->IncludeExistingPatients) {
        const bool One = FOptions->AppointmentID >= 1;
        std::unique_ptr<TZOLTAbstractQuery> Query(SbQuery(
            nullptr,
            QStringLiteral("SELECT Patients.PatientID, Appt.AppointmentID, Appt.AppointmentDate, "
                           "Appt.StartTime, Appt.ReferringDoctorID, Appt.ResourceID, "
                           "ApptRsrc.ResourceName FROM Patients INNER JOIN Appt ON "
                           "Appt.PatientID = Patients.PatientID INNER JOIN ApptRsrc ON "
                           "ApptRsrc.ResourceID = Appt.ResourceID WHERE %1 ORDER BY "
                           "Appt.AppointmentDate, Appt.StartTime")
                .arg(One ? QStringLiteral("Appt.AppointmentID = :AppointmentID") : Filter)));
        if (One)
            Query->ParamByName(QStringLiteral("AppointmentID"))
                ->SetAsInteger(FOptions->AppointmentID);
        else
            Bind(*Query);
        Query->Open();
        for (; !Query->Eof(); Query->Next()) {
            AddPatientPage(*Query, true);
            CopyAppointment(*Query);
            cdsMain->Post();
        }
    }
    if (FOptions->AppointmentID == 0 && FOptions->IncludeNewPatients) {
        std::unique_ptr<TZOLTAbstractQuery> Query(SbQuery(
            nullptr,
            QStringLiteral("SELECT Appt.AppointmentID, Appt.AppointmentDate, Appt.StartTime, "
                           "Appt.ResourceID, ApptRsrc.ResourceName, Appt.ReferringDoctorID FROM "
                           "Appt INNER JOIN ApptRsrc ON ApptRsrc.ResourceID = Appt.ResourceID "
                           "WHERE %1 AND Appt.PatientID = 0 ORDER BY Appt.AppointmentDate, "
                           "Appt.StartTime")
                .arg(Filter)));
        Bind(*Query);
        Query->Open();
        for (; !Query->Eof(); Query->Next()) {
            AddNewPatientPage(*Query);
            CopyAppointment(*Query);
            cdsMain->Post();
        }
    }
    // The stack comes out by resource, then in time order.
    cdsMain->SetIndexName(QStringLiteral("Appointments"));
}

// Works on the row that AddPatientPage or AddNewPatientPage has just appended and that is not
// posted yet. The loop relies on the four columns having the same names in both queries and in
// cdsMain.
void TfrmSuperbill::CopyAppointment(TZOLTAbstractQuery &Query) {
    for (const char *Name : {"AppointmentDate", "StartTime", "ResourceName", "ReferringDoctorID"})
        cdsMain->FieldByName(QLatin1String(Name))
            ->SetValue(Query.FieldByName(QLatin1String(Name))->Value());
}

// Leaves the new row open: the caller posts it, after CopyAppointment if there is an appointment.
// Appointment says that Query also carries AppointmentID and ResourceID. When a lookup fails, the
// fields it would have filled stay unset and the row is kept.
void TfrmSuperbill::AddPatientPage(TZOLTAbstractQuery &Query, bool Appointment) {
    cdsMain->Append();
    const int PatientID = FieldInt(Query, "PatientID");
    cdsMain->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    if (Appointment)
        cdsMain->FieldByName(QStringLiteral("AppointmentID"))
            ->SetAsInteger(FieldInt(Query, "AppointmentID"));
    if (datPatientData->LookupPatient(PatientID)) {
        TDataSet &P = *datPatientData->qryPatients;
        cdsMain->FieldByName(QStringLiteral("ResponsiblePatientID"))
            ->SetAsInteger(FieldInt(P, "ResponsiblePatientID"));
        cdsMain->FieldByName(QStringLiteral("PatientName"))
            ->SetAsString(datPatientData->qryPatientsFullName().left(50));
        cdsMain->FieldByName(QStringLiteral("Sex"))->SetAsString(FieldText(P, "Sex"));
        cdsMain->FieldByName(QStringLiteral("BirthDate"))
            ->SetValue(P.FieldByName(QStringLiteral("BirthDate"))->Value());
        cdsMain->FieldByName(QStringLiteral("SSN"))->SetAsString(FieldText(P, "SocialSecurity"));
        // Only a first value: if the appointment's resource is of type "D", the end of this method
        // puts its ResourceDetailID here instead, so that step has to stay after this one.
        cdsMain->FieldByName(QStringLiteral("DoctorID"))->SetAsInteger(FieldInt(P, "DoctorID"));
        cdsMain->FieldByName(QStringLiteral("ChartNumber"))
            ->SetAsString(FieldText(P, "ChartNumber"));
        // The patient's row holds only the keys of the address and the phone. Each has its own
        // lookup, so a missing address does not cost the page its phone number.
        const int AddressID = FieldInt(P, "MailingAddressID");
        const int PhoneID = FieldInt(P, "MainPhoneID");
        if (datPatientData->LookupPatientAddress(AddressID)) {
            TDataSet &A = *datPatientData->qryPatAddr;
            cdsMain->FieldByName(QStringLiteral("Street"))->SetAsString(FieldText(A, "Street"));
            cdsMain->FieldByName(QStringLiteral("Street2"))->SetAsString(FieldText(A, "Street2"));
            cdsMain->FieldByName(QStringLiteral("CSZ"))
                ->SetAsString(datPatientData->qryPatAddrCSZ().left(30));
        }
        if (datPatientData->LookupPatientPhoneNumber(PhoneID))
            cdsMain->FieldByName(QStringLiteral("PhoneNumber"))
                ->SetAsString(FieldText(*datPatientData->qryPatFone, "PhoneNumber"));
    }
    // The provider booked, when the appointment's resource is one.
    if (Appointment &&
        datAppointmentData->LookupAppointmentResource(FieldInt(Query, "ResourceID")) &&
        FieldText(*datAppointmentData->qryResource, "ResourceType") == QLatin1String("D"))
        cdsMain->FieldByName(QStringLiteral("DoctorID"))
            ->SetAsInteger(FieldInt(*datAppointmentData->qryResource, "ResourceDetailID"));
}

void TfrmSuperbill::AddNewPatientPage(TZOLTAbstractQuery &Query) {
    cdsMain->Append();
    // FillPatientHeader tests for a key above 0, so -1 keeps the patient number blank, the
    // balances at zero and the insurance lines at "None". A printed page still gets its SBTrack
    // row, with PatientID -1.
    cdsMain->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(-1);
    const int AppointmentID = FieldInt(Query, "AppointmentID");
    cdsMain->FieldByName(QStringLiteral("AppointmentID"))->SetAsInteger(AppointmentID);
    // The person's details stand in the NewPatient columns of the appointment itself.
    // ResponsiblePatientID is left unset, which the header prints as "Self".
    if (datAppointmentData->LookupAppointment(AppointmentID)) {
        TDataSet &A = *datAppointmentData->qryAppointment;
        cdsMain->FieldByName(QStringLiteral("PatientName"))
            ->SetAsString(BuildPatientName(FieldText(A, "NewPatientFirstName"),
                                           FieldText(A, "NewPatientMiddleName"),
                                           FieldText(A, "NewPatientLastName"), QString())
                              .left(50));
        cdsMain->FieldByName(QStringLiteral("Sex"))->SetAsString(FieldText(A, "NewPatientSex"));
        if (TField *Birth = A.FindField(QStringLiteral("NewPatientBirthDate")))
            cdsMain->FieldByName(QStringLiteral("BirthDate"))->SetValue(Birth->Value());
        cdsMain->FieldByName(QStringLiteral("SSN"))
            ->SetAsString(FieldText(A, "NewPatientSocialSecurity").left(9));
        cdsMain->FieldByName(QStringLiteral("PhoneNumber"))
            ->SetAsString(FieldText(A, "NewPatientPhoneNumber").left(20));
    }
    if (datAppointmentData->LookupAppointmentResource(FieldInt(Query, "ResourceID")) &&
        FieldText(*datAppointmentData->qryResource, "ResourceType") == QLatin1String("D"))
        cdsMain->FieldByName(QStringLiteral("DoctorID"))
            ->SetAsInteger(FieldInt(*datAppointmentData->qryResource, "ResourceDetailID"));
}

// -- printing

void TfrmSuperbill::OpenDatasets() {
    TfrmZOLTReport::OpenDatasets();
    // The sample has no page rows by design, so an empty cdsMain stops only the other types.
    if (FOptions->SuperbillType != TSuperbillType::stSample && cdsMain->IsEmpty()) {
        const QString Info = SbText("Information");
        KelMsgBox(Info, Info,
                  SbText("There are no superbills to print for the criteria you specified."),
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 0, 0, false);
        // Leaves by exception, so the lines below and whatever the caller would do next do not
        // run.
        Abort();
    }
    // Set before any header prints, because it tells FillPatientHeader whether to take numbers.
    FPrinting = !Preview;
    cdsMain->First();
}

// Prepares the pages without sending them anywhere, yet with APreview false the headers take
// superbill numbers and add SBTrack rows just as a print does. Resetting RealSuperbillID makes the
// first patient page read its definition afresh.
void TfrmSuperbill::PreparePages(bool APreview) {
    FPrinting = !APreview;
    RealSuperbillID = -1;
    cdsMain->First();
    qrpReport->Prepare();
    FPrinting = false;
}

std::function<void()> TfrmSuperbill::PreviewPrintRequest() {
    // The returned function holds this copy, so later changes to the form's options do not reach
    // the print. It prints from a new form that gathers its pages again, so it shows data changed
    // since the preview and takes the numbers only then.
    TSuperbillOptionSet Options = *FOptions;
    Options.Preview = false;
    return [Options] {
        auto *Report = TfrmZOLTForm::Create<TfrmSuperbill>(&Application());
        *Report->FOptions = Options;
        Report->Superbill();
    };
}

// A doctor chosen in the options goes before the one in the page row. A result of 0 means that the
// page has no provider.
int TfrmSuperbill::PageProvider() const {
    return DoctorID >= 1 ? DoctorID : cdsMain->FieldByName(QStringLiteral("DoctorID"))->AsInteger();
}

int TfrmSuperbill::ChooseDefinition() {
    const int Provider = PageProvider();
    int Definition = FOptions->DefaultSuperbillID;
    // A provider key that resolves to no provider is treated as no provider.
    if (Provider >= 1 && datDoctorsData->LookupDoctor(Provider))
        Definition = PrintMode == TSuperbillPrintMode::pmOverride
                         ? PassedSuperbillID
                         : FieldInt(*datDoctorsData->qryDoctors, "SUPERBILLID");
    // A null or missing definition key reads as 0, so anything below 1 stops the run, and the
    // message names the patient of the page concerned.
    if (Definition < 1)
        throw Exception(SbText("The superbill of %1 has no definition to print: neither its "
                               "provider nor the options name one.")
                            .arg(cdsMain->FieldByName(QStringLiteral("PatientName"))->AsString()));
    // Neighboring pages with the same definition share one loaded layout: pages using 4, 4, 7 and
    // 4 run SetUpSuperbill three times.
    if (Definition != RealSuperbillID) {
        RealSuperbillID = Definition;
        SetUpSuperbill();
    }
    return Definition;
}

// Loads the definition numbered RealSuperbillID, which the caller must have set, and renews
// everything that hangs on it: flags, sizes, groups, title, pen widths and band heights. It runs
// within the page header's BeforePrint, so all this is in place before the page's groups are laid
// out.
void TfrmSuperbill::SetUpSuperbill() {
    ++LayoutCount;
    std::unique_ptr<TZOLTAbstractQuery> Definition(SbQuery(
        nullptr, QStringLiteral("SELECT * FROM Suprbill WHERE SuperbillID = :SuperbillID")));
    Definition->ParamByName(QStringLiteral("SuperbillID"))->SetAsInteger(RealSuperbillID);
    Definition->Open();
    if (Definition->Eof())
        throw Exception(SbText("The superbill definition %1 does not exist.").arg(RealSuperbillID));
    // Only the text "T" switches a flag on; any other text, null and a missing column leave it
    // off.
    const auto Flag = [&](const char *Name) {
        return FieldText(*Definition, Name) == QLatin1String("T");
    };
    SuperbillTitle = FieldText(*Definition, "SUPERBILLTITLE");
    ShowDiagnosisExplain = Flag("SHOWDIAGNOSISEXPLAIN");
    ShowReferral = Flag("SHOWREFERRAL");
    ShowExcuse = Flag("SHOWEXCUSE");
    ShowSignature = Flag("SHOWSIGNATURE");
    ShowRecall = Flag("SHOWRECALL");
    CompactFooter = Flag("COMPACTFOOTER");
    ShowInsuranceDetails = Flag("SHOWINSURANCEDETAILS");
    // Null reads as 0, so these limits also serve as defaults: a thickness of 0 becomes 1 and one
    // of 5 becomes 3, the two font sizes are at least 1, and a negative spacing becomes 0.
    LineThickness = std::clamp(FieldInt(*Definition, "LINETHICKNESS"), 1, 3);
    HeaderSize = std::max(1, FieldInt(*Definition, "HEADERSIZE"));
    ItemSize = std::max(1, FieldInt(*Definition, "ITEMSIZE"));
    ItemSpacing = std::max(0, FieldInt(*Definition, "ITEMSPACING"));
    Definition->Close();

    // The groups in order, and every item of the definition in one read.
    Groups.clear();
    std::unique_ptr<TZOLTAbstractQuery> GroupRows(
        SbQuery(nullptr, QStringLiteral("SELECT SuperbillGroupID, SuperbillGroupName, ColumnBreak, "
                                        "PageBreak FROM SBGroups WHERE SuperbillID = :SuperbillID "
                                        "ORDER BY OrderID")));
    GroupRows->ParamByName(QStringLiteral("SuperbillID"))->SetAsInteger(RealSuperbillID);
    // Maps a group's key to its position and not to its address, because Groups may move its
    // elements while it grows.
    QHash<int, std::size_t> IndexOf;
    for (GroupRows->Open(); !GroupRows->Eof(); GroupRows->Next()) {
        TSuperbillLayoutGroup G;
        G.GroupID = FieldInt(*GroupRows, "SUPERBILLGROUPID");
        G.Name = FieldText(*GroupRows, "SUPERBILLGROUPNAME");
        G.ColumnBreak = FieldText(*GroupRows, "COLUMNBREAK") == QLatin1String("T");
        G.PageBreak = FieldText(*GroupRows, "PAGEBREAK") == QLatin1String("T");
        IndexOf.insert(G.GroupID, Groups.size());
        Groups.push_back(std::move(G));
    }
    std::unique_ptr<TZOLTAbstractQuery> ItemRows(SbQuery(
        nullptr, QStringLiteral("SELECT SBItems.SuperbillGroupID, SuperbillItemCode, "
                                "SuperbillItemName FROM SBItems INNER JOIN SBGroups ON "
                                "SBGroups.SuperbillGroupID = SBItems.SuperbillGroupID WHERE "
                                "SBGroups.SuperbillID = :SuperbillID ORDER BY SBItems.OrderID")));
    ItemRows->ParamByName(QStringLiteral("SuperbillID"))->SetAsInteger(RealSuperbillID);
    // The items arrive in one order over the whole definition and go to their groups by key, which
    // keeps that order within each group. An item whose group is not in the map is passed over.
    for (ItemRows->Open(); !ItemRows->Eof(); ItemRows->Next()) {
        const auto At = IndexOf.constFind(FieldInt(*ItemRows, "SUPERBILLGROUPID"));
        if (At != IndexOf.constEnd())
            Groups[*At].Items.emplace_back(FieldText(*ItemRows, "SUPERBILLITEMCODE"),
                                           FieldText(*ItemRows, "SUPERBILLITEMNAME"));
    }
    // Refilled only now that Groups is complete, because AfterScroll and the group layout use the
    // number in the row as an index into it.
    cdsGroups->EmptyDataSet();
    for (std::size_t I = 0; I < Groups.size(); ++I) {
        cdsGroups->Append();
        cdsGroups->Fields().Fields(0)->SetAsInteger(int(I));
        cdsGroups->Post();
    }

    lblTitle->Caption = SuperbillTitle;
    for (TQRShape *Shape : FRuled)
        Shape->PenWidth = LineThickness * 10;
    // The claim and group details take 16 more, given both to the band (265 to 281) and to the
    // rectangle in it (21 to 37).
    bndPageHeader->Height = Px(ShowInsuranceDetails ? 281 : 265);
    FRuled.first()->Height = Px(ShowInsuranceDetails ? 37 : 21);
    for (int I = 1; I <= 3; ++I)
        for (const QString &Name :
             {QStringLiteral("ClaimID%1").arg(I), QStringLiteral("GroupNumber%1").arg(I)})
            FLabels.value(Name)->Enabled = ShowInsuranceDetails;
    ApplyFooterForm();
}

// Places the footer from the flags alone, so it can run any number of times with the same outcome:
// once when a definition is loaded and again before the footer band prints.
void TfrmSuperbill::ApplyFooterForm() {
    const bool C = CompactFooter;
    // Each name must be one that BuildLayout registered, since the label is used without a null
    // test.
    const auto Place = [this](const char *Name, double Left, double Top, bool Shown) {
        TQRLabel *Label = FLabels.value(QLatin1String(Name));
        Label->Left = Px(Left);
        Label->Top = Px(Top);
        Label->Enabled = Shown;
    };
    Place("DiagnosisExplain", 8, 8, ShowDiagnosisExplain);
    Place("Referral", C ? 360 : 8, C ? 8 : 64, ShowReferral);
    // In the compact form the referral stands beside the diagnosis and not below it, so this row
    // moves up by 56, from 120 to 64. The recall choices keep 24 below it (144 or 88) and the
    // signature 32 (152 or 96), and the band shrinks by the same 56, from 181 to 125.
    const double Row = C ? 64 : 120;
    Place("WorkExcuse", 8, Row, ShowExcuse);
    Place("SchoolExcuse", 130, Row, ShowExcuse);
    Place("DaysUntil", 250, Row, ShowExcuse);
    Place("ReturnAppointment", 480, Row, ShowRecall);
    Place("Signature", 8, C ? 96 : 152, ShowSignature);
    const double Recall = C ? 88 : 144;
    Place("Days", 480, Recall, ShowRecall);
    Place("Weeks", 540, Recall, ShowRecall);
    Place("Months", 600, Recall, ShowRecall);
    Place("PRN", 660, Recall, ShowRecall);
    bndPageFooter->Height = Px(C ? 125 : 181);
    FRuled.last()->Height = Px(C ? 113 : 173);
}

void TfrmSuperbill::FillOfficeBlock() {
    Count = 0;
    // Cleared before the lookup, so a location that is not found leaves an empty block and not the
    // text of an earlier run.
    for (const char *Name :
         {"OfficeName", "OfficeStreet", "OfficeStreet2", "OfficeCSZ", "OfficePhone", "OfficeFax"})
        SetText(QLatin1String(Name), QString());
    if (!datOfficeData->LookupLocation(FOptions->LocationID))
        return;
    TDataSet &L = *datOfficeData->qryLocation;
    SetText(QStringLiteral("OfficeName"), FieldText(L, "LOCATIONNAME"));
    SetText(QStringLiteral("OfficeStreet"), FieldText(L, "STREET"));
    const QString Street2 = FieldText(L, "STREET2");
    SetText(QStringLiteral("OfficeStreet2"), Street2);
    const QString CSZ =
        ZOLTLib::BuildCSZ(FieldText(L, "CITY"), FieldText(L, "STATE"), FieldText(L, "ZIPCODE"));
    // Each line stands under the one before; an empty second street line gives its place up.
    TQRLabel *Second = FLabels.value(QStringLiteral("OfficeStreet2"));
    // Has to follow SetText, which shows the label even for an empty text.
    Second->Enabled = !Street2.isEmpty();
    TQRLabel *City = FLabels.value(QStringLiteral("OfficeCSZ"));
    // Without a second street line the city moves from 48 up to 32. Phone and fax are placed from
    // its top and its height of 16, so they follow from 64 to 48.
    City->Top = Px(Street2.isEmpty() ? 32 : 48);
    City->Caption = CSZ;
    for (const char *Name : {"OfficePhone", "OfficeFax"})
        FLabels.value(QLatin1String(Name))->Top = City->Top + City->Height;
    SetText(QStringLiteral("OfficePhone"),
            SbText("Phone: ") + ZOLTPhoneNumberText(FieldText(L, "PHONENUMBER")));
    // Without a fax number the whole line is empty, so no bare "Fax: " prints.
    const QString Fax = FieldText(L, "FAXNUMBER");
    SetText(QStringLiteral("OfficeFax"),
            Fax.isEmpty() ? QString() : SbText("Fax: ") + ZOLTPhoneNumberText(Fax));
}

void TfrmSuperbill::FillPatientHeader() {
    TDataSet &Page = *cdsMain;
    // The labels still hold the texts of the previous page, and many steps below are skipped when
    // their data is missing, so each text is cleared before the first one is set. Otherwise one
    // patient's phone number or provider could appear on the next patient's page.
    for (const char *Name :
         {"PatientID", "PatientName", "ResponsibleID", "ResponsibleName", "Street", "Street2",
          "CSZ", "PhoneNumber", "Provider", "ReferredBy", "BirthDate", "Age", "Sex", "LastVisit",
          "Chart", "PatientSince", "DateLine", "ResourceLine", "SuperbillNumber"})
        SetText(QLatin1String(Name), QString());
    // The balances go back to a zero amount and not to blank, which is also what a person without
    // a patient record gets.
    for (const QString &Prefix : {QStringLiteral("Patient"), QStringLiteral("Family")}) {
        for (const char *Bucket : BucketNames)
            SetText(Prefix + QLatin1String(Bucket), Money(Currency()));
        SetText(Prefix + QStringLiteral("InsOwes"), Money(Currency()));
        SetText(Prefix + QStringLiteral("Total"), Money(Currency()));
    }
    const int PatientID = Page.FieldByName(QStringLiteral("PatientID"))->AsInteger();
    if (PatientID > 0)
        SetText(QStringLiteral("PatientID"), QString::number(PatientID));
    SetText(QStringLiteral("PatientName"), FieldText(Page, "PatientName"));
    const int Responsible = FieldInt(Page, "ResponsiblePatientID");
    if (Responsible != 0) {
        SetText(QStringLiteral("ResponsibleID"), QString::number(Responsible));
        SetText(QStringLiteral("ResponsibleName"), LookupPatientName(Responsible));
    } else {
        // Comes after the clearing above, which has shown the label again.
        FLabels.value(QStringLiteral("ResponsibleID"))->Enabled = false;
        SetText(QStringLiteral("ResponsibleName"), SbText("Self"));
    }
    SetText(QStringLiteral("Chart"), FieldText(Page, "ChartNumber"));
    if (PatientID > 0) {
        Aging->GetAging(PatientID, Responsible, true);
        Currency PatientIns, FamilyIns, PatientTotal, FamilyTotal;
        for (int B = 0; B < TAging::BucketCount; ++B) {
            SetText(QStringLiteral("Patient") + QLatin1String(BucketNames[B]),
                    Money(Aging->Patient()[B]));
            SetText(QStringLiteral("Family") + QLatin1String(BucketNames[B]),
                    Money(Aging->Family()[B]));
            // The bucket labels show the patient's or family's own part only, the insurance parts
            // are added up into one figure, and the total takes in both. Own parts of 10 and 5
            // with insurance parts of 20 and 0 print as 10, 5, insurance 20 and total 35.
            PatientIns += Aging->PatientIns()[B];
            FamilyIns += Aging->FamilyIns()[B];
            PatientTotal += Aging->Patient()[B] + Aging->PatientIns()[B];
            FamilyTotal += Aging->Family()[B] + Aging->FamilyIns()[B];
        }
        SetText(QStringLiteral("PatientInsOwes"), Money(PatientIns));
        SetText(QStringLiteral("FamilyInsOwes"), Money(FamilyIns));
        SetText(QStringLiteral("PatientTotal"), Money(PatientTotal));
        SetText(QStringLiteral("FamilyTotal"), Money(FamilyTotal));
        // "None" remains when there is no balance row, no date in it or a date of 0. A page
        // without a patient key never gets here and keeps the line blank.
        QString LastVisit = SbText("None");
        if (datPatientData->LookupPatientBalance(PatientID)) {
            TField *Visit = datPatientData->qryBalance->FindField(QStringLiteral("LastVisitDate"));
            if (Visit && !Visit->IsNull() && Visit->AsDateTime().Value() != 0)
                LastVisit = FormatDateTime(QStringLiteral("mm/dd/yyyy"), Visit->AsDateTime());
        }
        SetText(QStringLiteral("LastVisit"), LastVisit);
    }
    TField *Birth = Page.FieldByName(QStringLiteral("BirthDate"));
    // Without a birth date both labels stay blank. The age is counted up to the day of printing,
    // not to the appointment or visit date.
    if (!Birth->IsNull()) {
        SetText(QStringLiteral("Age"),
                PatientLib()->CalcAgeStrShort(Birth->AsDateTime(), ::Date()));
        SetText(QStringLiteral("BirthDate"),
                FormatDateTime(QStringLiteral("mm/dd/yyyy"), Birth->AsDateTime()));
    }
    const QString Sex = FieldText(Page, "Sex");
    if (!Sex.isEmpty())
        SetText(QStringLiteral("Sex"), GetSexName(Sex));
    if (datDoctorsData->LookupDoctor(PageProvider()))
        SetText(QStringLiteral("Provider"), datDoctorsData->qryDoctorsShortName());
    const int Referring = FieldInt(Page, "ReferringDoctorID");
    if (Referring > 0 && datReferData->LookupReferDoctor(Referring))
        SetText(QStringLiteral("ReferredBy"), datReferData->qryReferDocFullName());
    const QString Phone = FieldText(Page, "PhoneNumber");
    if (!Phone.isEmpty())
        SetText(QStringLiteral("PhoneNumber"), ZOLTPhoneNumberText(Phone));
    SetText(QStringLiteral("Street"), FieldText(Page, "Street"));
    const QString Street2 = FieldText(Page, "Street2");
    SetText(QStringLiteral("Street2"), Street2);
    FLabels.value(QStringLiteral("Street2"))->Enabled = !Street2.isEmpty();
    TQRLabel *City = FLabels.value(QStringLiteral("CSZ"));
    City->Top = Px(Street2.isEmpty() ? 94 + 32 : 110 + 32);
    SetText(QStringLiteral("CSZ"), FieldText(Page, "CSZ"));

    // Filling the header has a lasting effect here: each call while printing takes a new number
    // and writes a row, so filling it twice for one page would use up two. In a preview the number
    // stays blank, as cleared above.
    if (FPrinting) {
        const QString Number = TrackPage(PatientID);
        SetText(QStringLiteral("SuperbillNumber"), Number);
    }

    for (int I = 1; I <= 3; ++I) {
        // All three positions are reset before any lookup, so one without a policy reads "None".
        // SetText shows the labels it fills, so the details' Enabled has to be set again after it,
        // both here and in the loop below.
        SetText(QStringLiteral("Insurance%1").arg(I), SbText("None"));
        SetText(QStringLiteral("ClaimID%1").arg(I), QString());
        SetText(QStringLiteral("GroupNumber%1").arg(I), QString());
        FLabels.value(QStringLiteral("ClaimID%1").arg(I))->Enabled = ShowInsuranceDetails;
        FLabels.value(QStringLiteral("GroupNumber%1").arg(I))->Enabled = ShowInsuranceDetails;
    }
    SetText(QStringLiteral("Copay"), Money(Currency()));
    if (PatientID > 0)
        for (int I = 1; I <= 3; ++I) {
            // Policies are looked up as of the day of printing, whatever the date of the
            // appointment or visit. A gap does not end the loop: with nothing in position 1,
            // positions 2 and 3 are still tried.
            if (!datPatientData->LookupPatientInsurance(PatientID, ::Date(), I))
                continue;
            TDataSet &Policy = *datPatientData->qryPatIns;
            std::unique_ptr<TZOLTAbstractQuery> Company(SbQuery(
                nullptr, QStringLiteral("SELECT InsuranceName FROM InsComp WHERE InsuranceID = "
                                        ":InsuranceID")));
            Company->ParamByName(QStringLiteral("InsuranceID"))
                ->SetAsInteger(FieldInt(Policy, "InsuranceID"));
            Company->Open();
            // A policy whose company has no row counts as none: the line keeps "None" and its
            // claim and group numbers stay blank.
            if (Company->Eof())
                continue;
            SetText(QStringLiteral("Insurance%1").arg(I), FieldText(*Company, "InsuranceName"));
            SetText(QStringLiteral("ClaimID%1").arg(I), FieldText(Policy, "ClaimIDNumber"));
            SetText(QStringLiteral("GroupNumber%1").arg(I), FieldText(Policy, "GroupNumber"));
            FLabels.value(QStringLiteral("ClaimID%1").arg(I))->Enabled = ShowInsuranceDetails;
            FLabels.value(QStringLiteral("GroupNumber%1").arg(I))->Enabled = ShowInsuranceDetails;
            // The copay comes from position 1 alone. If that position is empty, the label keeps
            // the zero amount set above, even when position 2 has a policy.
            if (I == 1)
                SetText(QStringLiteral("Copay"),
                        BuildPatientCopay(Policy.FieldByName(QStringLiteral("Copay"))->AsCurrency(),
                                          FieldText(Policy, "IsPercent") == QLatin1String("T")));
        }

    // Each page of an appointment stack has its own date, time and resource in its row. A single
    // superbill has no appointment, so it prints the VisitDate of the options and hides the
    // resource line.
    if (FOptions->SuperbillType == TSuperbillType::stAppointment) {
        SetText(
            QStringLiteral("DateLine"),
            SbText("Appointment: ") +
                FormatDateTime(QLatin1String(LongDate),
                               Page.FieldByName(QStringLiteral("AppointmentDate"))->AsDateTime()) +
                SbText(" at ") +
                FormatDateTime(QLatin1String(ShortTime),
                               Page.FieldByName(QStringLiteral("StartTime"))->AsDateTime()));
        SetText(QStringLiteral("ResourceLine"),
                SbText("Resource: ") + FieldText(Page, "ResourceName"));
    } else {
        SetText(QStringLiteral("DateLine"),
                SbText("Visit Date: ") +
                    FormatDateTime(QLatin1String(LongDate), FOptions->VisitDate));
        FLabels.value(QStringLiteral("ResourceLine"))->Enabled = false;
    }
}

// Touches just these two labels, so the others keep the placeholders from BuildLayout, such as
// "Birth Date" and "Last Visit". No number is taken and nothing is written to SBTrack.
void TfrmSuperbill::FillSampleHeader() {
    SetText(QStringLiteral("PatientName"), SbText("Sample Superbill"));
    SetText(QStringLiteral("SuperbillNumber"), SbText("SAMPLE"));
}

// Takes the next superbill number, records it with the patient and the time, and returns it as
// text. Within a transaction that is already open it only joins in and leaves commit and rollback
// to whoever opened it; otherwise it starts and ends its own.
QString TfrmSuperbill::TrackPage(int PatientID) {
    TInterfacePtr<IZOLTTransControl> &Control = DefaultTrans();
    if (!Control)
        throw Exception(SbText("Superbill numbers need a database connection."));
    const bool Own = !Control->InTransaction();
    if (Own)
        Control->StartTransaction();
    try {
        const int Number = ZOLTGlobals()->NextAutonumberID(QStringLiteral("SUPERBILLNUMBER"),
                                                           QStringLiteral("SBTRACK"));
        std::unique_ptr<TZOLTAbstractQuery> Insert(SbQuery(
            nullptr, QStringLiteral("INSERT INTO SBTrack (SuperbillNumber, PatientID, "
                                    "DateTimePrinted) VALUES (:SuperbillNumber, :PatientID, "
                                    ":DateTimePrinted)")));
        Insert->ParamByName(QStringLiteral("SuperbillNumber"))->SetAsInteger(Number);
        Insert->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
        Insert->ParamByName(QStringLiteral("DateTimePrinted"))->SetAsDateTime(::Now());
        // A failure here or in the commit raises before the text is returned, so the header gets
        // no number whose row could not be written.
        Insert->ExecSQL();
        if (Own)
            Control->Commit();
        // Zeros fill the number up to ten digits: 1234 becomes "0000001234". PrintedNumbers gets
        // it only after the insert and, for a transaction started here, after the commit.
        const QString Text = QStringLiteral("%1").arg(Number, 10, 10, QLatin1Char('0'));
        PrintedNumbers << Text;
        return Text;
    } catch (...) {
        // InTransaction is asked again because the failure may have come from a commit that had
        // already ended the transaction. The exception then goes on to the caller, so the page is
        // not printed without its number.
        if (Own && Control->InTransaction())
            Control->Rollback();
        throw;
    }
}
