/*
 * Builds and runs the appointment sheet of one referral. PrintReferralDirections creates the
 * report, posts the ReferralID as a row of cdsMain and starts it; by then the constructor has laid
 * out the bands and filled the office block. The detail band's BeforePrint handler looks the
 * referral up and fills the rest as the row comes to print. The map, directions and notes bands
 * start disabled and are chained under one another as content is found, so the place has to be
 * filled before the notes. FDirections and FDirectionsStyle carry the directions from that handler
 * to the layout callback of rtfDirections.
 */
#include "uReferralDirections.h"

#include "uDoctorsData.h"
#include "uEncounterData.h"
#include "uKelvaAppGlobals.h"
#include "uOfficeData.h"
#include "uPatientProcedures.h"
#include "uReferData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "Report/frxRichView.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RichText/RVRtf.h"
#include "RichText/RVStyle.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QImageReader>
#include <QLocale>
#include <QTextDocument>

KV_DEFINE_CLASS(TfrmReferralDirections, TfrmZOLTReportGeneric)

namespace {

QString RdText(const char *Source) {
    return QCoreApplication::translate("uReferralDirections", Source);
}

// Band heights follow the map's pixels at the screen's 96 per inch.
constexpr double RdPx(double Pixels) {
    // Pixels to inches: a map 480 pixels high takes 480 / 96 = 5 inches, whatever resolution its
    // file states.
    return Pixels / 96;
}
// Room under the map.
constexpr int RdMapMargin = 15;
// The layout is in inches. Line n of a block, counted from 0, starts at the block's first line
// plus n * RdLine.
constexpr double RdWidth = 7.5;
constexpr double RdLine = 0.18;

// A column the query does not have reads as empty text, so it leaves a blank label instead of
// stopping the sheet.
QString RdField(TDataSet &Data, const char *Name) {
    TField *F = Data.FindField(QLatin1String(Name));
    return F ? F->AsString() : QString();
}

// A missing or null key becomes 0, which the provider and location steps take as "none" and do not
// look up.
int RdKey(TDataSet &Data, const char *Name) {
    TField *F = Data.FindField(QLatin1String(Name));
    return F && !F->IsNull() ? F->AsInteger() : 0;
}

// A section's box, in the application's band colour.
void RdBox(TQRCustomBand *Band, const char *Name, double Top, double Width, double Height) {
    auto *Box = new TQRShape(Band);
    Box->SetName(QLatin1String(Name));
    Box->Top = Top;
    Box->Width = Width;
    Box->Height = Height;
    Box->Filled = true;
    Box->PenWidth = 0;
    const TKelvaAppGlobals *Globals = KelvaAppGlobals();
    constexpr std::int32_t RdDefaultBandColor = 13816530;
    Box->BrushColor = Globals ? Globals->BandColor : RdDefaultBandColor;
}

// Parent may be null: such a band hangs under nothing until a fill step sets its ParentBand.
TQRChildBand *RdChild(TQuickRep *Report, const char *Name, TQRCustomBand *Parent, double Height) {
    auto *Band = new TQRChildBand(Report);
    Band->SetName(QLatin1String(Name));
    Band->ParentBand = Parent;
    Band->Height = Height;
    Band->Width = RdWidth;
    return Band;
}

// A map the sheet can show: a picture whose size can be read; else none.
int RdMapHeight(const QByteArray &Map) {
    // -1 means no map, so the caller tests for >= 0 and not for a non-zero height.
    if (Map.isEmpty())
        return -1;
    // QBuffer wants a pointer to a non-const array; the copy shares its data with Map, so no
    // picture bytes are duplicated.
    QByteArray Bytes = Map;
    QBuffer Buffer(&Bytes);
    // Asks for the size alone, without decoding the picture; bytes of no known image format give
    // an invalid size.
    const QSize Size = QImageReader(&Buffer).size();
    return Size.isValid() ? Size.height() : -1;
}

} // namespace

// Makes every band and label once, with the values empty. The office block is the same for each
// row and is filled at the end; everything about the referral waits for DetailBand1BeforePrint.
TfrmReferralDirections::TfrmReferralDirections(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner)
    , FOptions(std::make_unique<TReferralDirectionsOptionSet>())
    , FDirections(std::make_unique<QTextDocument>())
    , FDirectionsStyle(std::make_unique<TRVStyle>()) {
    qrpReport->ReportTitle = RdText("Referral Appointment Sheet");
    // The report's own data is just the key; the handler fetches all the rest through the data
    // modules below.
    cdsMain = new TMemDataSet(this);
    cdsMain->SetName(QStringLiteral("cdsMain"));
    cdsMain->AddField(QStringLiteral("ReferralID"), TFieldType::ftString, 32);
    cdsMain->CreateDataSet();
    qrpReport->DataSet = cdsMain;
    datOfficeData = new TdatOfficeData(this);
    datEncounterData = new TdatEncounterData(this);
    datDoctorsData = new TdatDoctorsData(this);
    datReferData = new TdatReferData(this);

    // Caption makes a fixed, translated, bold label; Value below makes an empty one that a fill
    // step writes later.
    const auto Caption = [this](TQRCustomBand *Band, const char *Name, const char *Text,
                                double Left, double Top, double Width = 1.1) {
        TQRLabel *Label = AddLabel(Band, QLatin1String(Name), RdText(Text), Left, Top, Width);
        Label->Font()->SetStyle(fsBold);
        return Label;
    };
    const auto Value = [this](TQRCustomBand *Band, const char *Name, double Left, double Top,
                              double Width) {
        return AddLabel(Band, QLatin1String(Name), QString(), Left, Top, Width);
    };

    // The office, under the title.
    bndOffice = RdChild(qrpReport, "bndOffice", TitleBand1, 1.3);
    // The box runs from 0.05 to 1.25 and the fax line starts at 0.34 + 4 * 0.18 = 1.06, so one
    // more line needs a higher box and band.
    RdBox(bndOffice, "shpOffice", 0.05, 3.6, 1.2);
    txtOfficeName = Value(bndOffice, "txtOfficeName", 0.1, 0.1, 3.4);
    txtOfficeName->Font()->SetSize(12);
    txtOfficeName->Font()->SetStyle(fsBold);
    txtOfficeStreet = Value(bndOffice, "txtOfficeStreet", 0.1, 0.34, 3.4);
    txtOfficeStreet2 = Value(bndOffice, "txtOfficeStreet2", 0.1, 0.34 + RdLine, 3.4);
    txtOfficeCSZ = Value(bndOffice, "txtOfficeCSZ", 0.1, 0.34 + 2 * RdLine, 3.4);
    Caption(bndOffice, "lblOfficePhone", "Phone", 0.1, 0.34 + 3 * RdLine, 0.5);
    txtOfficePhone = Value(bndOffice, "txtOfficePhone", 0.65, 0.34 + 3 * RdLine, 2.8);
    Caption(bndOffice, "lblOfficeFax", "Fax", 0.1, 0.34 + 4 * RdLine, 0.5);
    txtOfficeFax = Value(bndOffice, "txtOfficeFax", 0.65, 0.34 + 4 * RdLine, 2.8);
    Caption(bndOffice, "lblDate", "Date", 4.0, 0.1, 0.5);
    txtDate = Value(bndOffice, "txtDate", 4.55, 0.1, 1.5);

    // The patient, the referred-to place and the appointment.
    TQRCustomBand *D = DetailBand1;
    // Holds the three boxes at 0.05 to 0.80, 0.90 to 2.25 and 2.35 to 3.00. Tops are absolute, so
    // a box made higher means moving all that follows it.
    D->Height = 3.1;
    RdBox(D, "shpPatient", 0.05, RdWidth, 0.75);
    Caption(D, "lblPatient", "Patient", 0.1, 0.1);
    txtPatient = Value(D, "txtPatient", 1.3, 0.1, 6.1);
    Caption(D, "lblReferredBy", "Referred By", 0.1, 0.1 + RdLine);
    txtReferredBy = Value(D, "txtReferredBy", 1.3, 0.1 + RdLine, 6.1);
    Caption(D, "lblPIN", "PIN", 0.1, 0.1 + 2 * RdLine);
    txtPIN = Value(D, "txtPIN", 1.3, 0.1 + 2 * RdLine, 6.1);

    RdBox(D, "shpReferredTo", 0.9, RdWidth, 1.35);
    Caption(D, "lblReferredTo", "Referred To", 0.1, 0.95);
    txtProvider = Value(D, "txtProvider", 1.3, 0.95, 6.1);
    txtLocationName = Value(D, "txtLocationName", 1.3, 0.95 + RdLine, 6.1);
    txtLocationStreet = Value(D, "txtLocationStreet", 1.3, 0.95 + 2 * RdLine, 6.1);
    txtLocationStreet2 = Value(D, "txtLocationStreet2", 1.3, 0.95 + 3 * RdLine, 6.1);
    txtLocationCSZ = Value(D, "txtLocationCSZ", 1.3, 0.95 + 4 * RdLine, 6.1);
    Caption(D, "lblLocationPhone", "Phone", 1.3, 0.95 + 5 * RdLine, 0.5);
    txtLocationPhone = Value(D, "txtLocationPhone", 1.85, 0.95 + 5 * RdLine, 5.5);
    Caption(D, "lblLocationFax", "Fax", 1.3, 0.95 + 6 * RdLine, 0.5);
    txtLocationFax = Value(D, "txtLocationFax", 1.85, 0.95 + 6 * RdLine, 5.5);

    RdBox(D, "shpAppointment", 2.35, RdWidth, 0.65);
    txtAppointment = Value(D, "txtAppointment", 0.1, 2.42, 7.3);
    lblApptDate = Caption(D, "lblApptDate", "Date", 0.1, 2.42 + RdLine + 0.04, 0.5);
    txtApptDate = Value(D, "txtApptDate", 0.65, 2.42 + RdLine + 0.04, 1.2);
    lblApptTime = Caption(D, "lblApptTime", "Time", 2.0, 2.42 + RdLine + 0.04, 0.5);
    txtApptTime = Value(D, "txtApptTime", 2.55, 2.42 + RdLine + 0.04, 1.2);
    // The lookups cannot be done here, as cdsMain has no row until PrintReferralDirections posts
    // one.
    D->BeforePrint = [this](TQRCustomBand *S, bool &P) { DetailBand1BeforePrint(S, P); };

    // This band's parent is fixed, unlike that of the next two; its height is a placeholder until
    // FillLocation knows the map.
    bndMap = RdChild(qrpReport, "bndMap", DetailBand1, 0.5);
    bndMap->Enabled = false;
    imgMap = new TQRImage(bndMap);
    imgMap->SetName(QStringLiteral("imgMap"));
    imgMap->Width = RdWidth;

    // No parent yet: the directions go under the map if there is one, else under the detail band.
    // Stretch lets the band grow with the text.
    bndDirections = RdChild(qrpReport, "bndDirections", nullptr, 0.5);
    bndDirections->Enabled = false;
    bndDirections->Stretch = true;
    Caption(bndDirections, "lblDirections", "Directions", 0, 0.05);
    rtfDirections = new TQRItemsPrintable(bndDirections);
    rtfDirections->SetName(QStringLiteral("rtfDirections"));
    rtfDirections->Top = 0.28;
    rtfDirections->Width = RdWidth;
    rtfDirections->AutoStretch = true;
    // Runs at layout time and reads the two members as they are then. FillLocation refills these
    // objects in place, so the callback sees the current row's directions.
    rtfDirections->OnLayOut = [this](TRptUnit Width) {
        return RichTextToReportItems(*FDirections, *FDirectionsStyle, Width);
    };

    bndNotes = RdChild(qrpReport, "bndNotes", nullptr, 0.5);
    bndNotes->Enabled = false;
    bndNotes->Stretch = true;
    Caption(bndNotes, "lblNotes", "Notes", 0, 0.05);
    mmoNotes = new TQRMemo(bndNotes);
    mmoNotes->SetName(QStringLiteral("mmoNotes"));
    mmoNotes->Top = 0.28;
    mmoNotes->Width = RdWidth;
    mmoNotes->WordWrap = true;
    mmoNotes->AutoStretch = true;

    FillOffice();
}

// Defined here because the header only forward declares QTextDocument and TRVStyle, and unique_ptr
// needs the complete types to delete them.
TfrmReferralDirections::~TfrmReferralDirections() = default;

void TfrmReferralDirections::ReferralDirections() {
    cdsMain->First();
    PrintReport(FOptions->Preview);
}

// Without an open query that stands on a row, the address, phone and fax lines stay blank; the
// office name is asked for in either case.
void TfrmReferralDirections::FillOffice() {
    TDataSet &Office = *datOfficeData->qryOffice;
    const bool Found = Office.Active() && !Office.Eof();
    const auto Text = [&](const char *Name) { return Found ? RdField(Office, Name) : QString(); };
    txtOfficeName->Caption = datOfficeData->GetOfficeName();
    txtOfficeStreet->Caption = Text("Street");
    txtOfficeStreet2->Caption = Text("Street2");
    txtOfficeCSZ->Caption = Found ? datOfficeData->OfficeCSZ() : QString();
    txtOfficePhone->Caption = ZOLTPhoneNumberText(Text("PhoneNumber"));
    txtOfficeFax->Caption = ZOLTPhoneNumberText(Text("FaxNumber"));
    // The C locale keeps the date in this form whatever language the user's system is set to.
    txtDate->Caption = QLocale::c().toString(QDate::currentDate(), QStringLiteral("MM/dd/yyyy"));
}

// Labels and bands are reused for each row, so whatever the last row left is wiped first. An
// unknown referral then returns early with blank lines, and PrintBand is left as it came.
void TfrmReferralDirections::DetailBand1BeforePrint(TQRCustomBand *, bool &) {
    for (TQRLabel *Label : {txtPatient, txtReferredBy, txtPIN, txtProvider, txtLocationName,
                            txtLocationStreet, txtLocationStreet2, txtLocationCSZ, txtLocationPhone,
                            txtLocationFax, txtAppointment, txtApptDate, txtApptTime})
        Label->Caption.clear();
    // These four come back in FillAppointment, for status "H" alone.
    for (TQRLabel *Label : {lblApptDate, txtApptDate, lblApptTime, txtApptTime})
        Label->Enabled = false;
    bndMap->Enabled = false;
    bndDirections->Enabled = false;
    // Unhooked as well as disabled, so that a row without a map or directions does not inherit the
    // last row's chain.
    bndDirections->ParentBand = nullptr;
    bndNotes->Enabled = false;
    bndNotes->ParentBand = nullptr;
    if (!datEncounterData->LookupReferral(
            cdsMain->FieldByName(QStringLiteral("ReferralID"))->AsString()))
        return;
    TDataSet &Referral = *datEncounterData->qryReferral;
    txtPatient->Caption = LookupPatientName(RdKey(Referral, "PATIENTID"));
    // The name and the PIN come from the same doctor row; if it is not found both stay blank.
    if (datDoctorsData->LookupDoctor(RdKey(Referral, "DOCTORID"))) {
        txtReferredBy->Caption = datDoctorsData->qryDoctorsFullName();
        txtPIN->Caption = RdField(*datDoctorsData->qryDoctors, "PINNUMBER");
    }

    // A location referral names the place; a provider (the one actually seen when recorded)
    // brings the place of their practice. A generic referral has a provider only once the
    // office named one.
    const QString Type = RdField(Referral, "REFERTYPE");
    // The type decides what this key means: a location for "L", a provider for "P".
    const int ReferID = RdKey(Referral, "REFERID");
    const int ActualID = RdKey(Referral, "ACTUALREFERID");
    int LocationID = 0;
    if (Type == QLatin1String("L")) {
        LocationID = ReferID;
    } else if (Type == QLatin1String("P") || Type == QLatin1String("G")) {
        // With type "P", REFERID 12 and ACTUALREFERID 30 the sheet shows provider 30; with no
        // actual one it shows 12. Type "G" with no actual one gives 0, so no provider or place is
        // printed.
        const int ProviderID = ActualID > 0 ? ActualID : Type == QLatin1String("P") ? ReferID : 0;
        if (ProviderID > 0 && datReferData->LookupReferDoctor(ProviderID)) {
            txtProvider->Caption = datReferData->qryReferDocFullName();
            // A provider without a location leaves 0 here, and the sheet shows the name with no
            // address.
            LocationID = RdKey(*datReferData->qryReferDoctor, "REFERLOCATIONID");
        }
    }
    if (LocationID > 0)
        FillLocation(LocationID);
    // Has to follow FillLocation: it hangs the notes by looking at which bands that step enabled.
    HangNotes(RdField(Referral, "APPOINTMENTNOTES"));
    FillAppointment(Referral);
}

// Works in two steps, the address and then the map and directions, so a place with no map record
// still prints its address.
void TfrmReferralDirections::FillLocation(int ReferLocationID) {
    if (!datReferData->LookupReferLocation(ReferLocationID))
        return;
    TDataSet &Location = *datReferData->qryReferLocation;
    txtLocationName->Caption = RdField(Location, "REFERLOCATIONNAME");
    txtLocationStreet->Caption = RdField(Location, "STREET");
    txtLocationStreet2->Caption = RdField(Location, "STREET2");
    txtLocationCSZ->Caption = datReferData->qryReferLocCSZ();
    txtLocationPhone->Caption = ZOLTPhoneNumberText(RdField(Location, "PHONENUMBER"));
    txtLocationFax->Caption = ZOLTPhoneNumberText(RdField(Location, "FAXNUMBER"));
    if (!datReferData->LookupReferLocationMapDir(ReferLocationID))
        return;
    TDataSet &MapDir = *datReferData->qryReferLocationMapDir;
    // A stored map that is no readable picture is left out rather than failing the sheet.
    TField *MapField = MapDir.FindField(QStringLiteral("OFFICEMAP"));
    const QByteArray Map = MapField && !MapField->IsNull() ? MapField->AsBytes() : QByteArray();
    const int MapHeight = RdMapHeight(Map);
    // Follows the lowest band shown so far; the directions are hung under it.
    TQRCustomBand *Above = DetailBand1;
    if (MapHeight >= 0) {
        imgMap->Picture()->SetData(Map);
        // The band is higher than the picture by the margin: for 480 pixels the image is 5 inches
        // and the band 495 / 96, about 5.16.
        imgMap->Height = RdPx(MapHeight);
        bndMap->Height = RdPx(MapHeight + RdMapMargin);
        bndMap->Enabled = true;
        Above = bndMap;
    }
    const QString Directions = RdField(MapDir, "OFFICEDIRECTIONS");
    // Directions of nothing but white space count as none, and the band stays off.
    if (Directions.trimmed().isEmpty())
        return;
    // Directions typed before they were rich text are plain.
    const QByteArray Bytes = Directions.toUtf8();
    // The plain branch also resets the style object, so styles loaded from an earlier row's rich
    // text do not carry over.
    if (IsRTF(Bytes)) {
        LoadRTF(*FDirections, *FDirectionsStyle, Bytes);
    } else {
        *FDirectionsStyle = TRVStyle();
        FDirections->setPlainText(Directions);
    }
    bndDirections->ParentBand = Above;
    bndDirections->Enabled = true;
}

// The memo is set even for empty notes, which removes the text of the row before.
void TfrmReferralDirections::HangNotes(const QString &Notes) {
    mmoNotes->Lines()->SetText(Notes);
    if (Notes.isEmpty())
        return;
    // Takes the lowest enabled band: directions, else map, else detail. The cast gives the
    // conditional one pointer type.
    bndNotes->ParentBand = bndDirections->Enabled ? bndDirections
                           : bndMap->Enabled      ? bndMap
                                                  : static_cast<TQRCustomBand *>(DetailBand1);
    bndNotes->Enabled = true;
}

// "C" leaves the call to the patient and "H" is a made appointment; any other status, the pending
// "P" among them, gets the last text.
void TfrmReferralDirections::FillAppointment(TDataSet &Referral) {
    const QString Status = RdField(Referral, "APPOINTMENTSTATUS");
    if (Status == QLatin1String("C")) {
        txtAppointment->Caption = RdText("An appointment has not been made.  Please contact the "
                                         "office above to schedule an appointment.");
    } else if (Status == QLatin1String("H")) {
        txtAppointment->Caption = RdText("Appointment has already been scheduled for:");
        // A null or missing value gives empty text. A time of 14:30 is shown as "02:30 PM".
        const auto Shown = [&](const char *Name, const char *Format) {
            TField *F = Referral.FindField(QLatin1String(Name));
            return F && !F->IsNull() ? QLocale::c().toString(DateTimeToQDateTime(F->AsDateTime()),
                                                             QLatin1String(Format))
                                     : QString();
        };
        txtApptDate->Caption = Shown("APPOINTMENTDATE", "MM/dd/yyyy");
        txtApptTime->Caption = Shown("APPOINTMENTTIME", "hh:mm AP");
        for (TQRLabel *Label : {lblApptDate, txtApptDate, lblApptTime, txtApptTime})
            Label->Enabled = true;
    } else {
        txtAppointment->Caption = RdText("There is no appointment information.");
    }
}

// Fills the option and the row before the run, since the report reads both once started.
void PrintReferralDirections(const QString &ReferralID, bool Preview) {
    auto *Report = TfrmZOLTForm::Create<TfrmReferralDirections>(&Application());
    try {
        Report->FOptions->Preview = Preview;
        Report->cdsMain->Append();
        Report->cdsMain->FieldByName(QStringLiteral("ReferralID"))->SetAsString(ReferralID);
        Report->cdsMain->Post();
        Report->ReferralDirections();
    } catch (...) {
        // A report that failed may never reach its own release, and its owner lives as long as the
        // application; so it is let go here and the error passed on.
        Report->Release();
        throw;
    }
}
