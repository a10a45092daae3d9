/*
 * Fills the antepartum record's first form with the patient's details, menstrual history, earlier
 * pregnancies and medical history. PageBeforePrint rewinds the shared queries where needed, opens
 * the page's own two queries, and runs FillForm, which copies the plain columns and then sets
 * everything that needs a mark, a format or a lookup. Several of these pages may print in one run;
 * they share the job's cursor over the earlier pregnancies, each continuing where the previous one
 * stopped. The visit query is rewound here too, although only later pages read it.
 */
#include "uACOGv5FormA.h"

#include "uACOGv5Data.h"
#include "uPregnancyInclude.h"

#include "uOfficeData.h"
#include "uPatientData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "Report/QuickRpt.h"
#include "RTL/FormatUtils.h"

#include <QDate>

KV_DEFINE_CLASS(TfrmACOGv5FormA, TfrmPregnancyRecordPage)

namespace {

// Must equal the number per page by which the job counts its Form A pages. A smaller value here
// would leave pregnancies without a page, a larger one would leave later pages empty.
constexpr int FormAPastRows = 7;

// Items 1 to 13 and 17 to 29: a mark each. Items 14 to 16 are amounts, shown as stored.
const char *const MedicalHistoryFlags[] = {"DHDIABETES",
                                           "DHHYPERTENSION",
                                           "DHHEARTDISEASE",
                                           "DHAUTOIMMUNEDISORDER",
                                           "DHUTI",
                                           "DHNEUROLOGIC",
                                           "DHPSYCHIATRIC",
                                           "DHDEPRESSION",
                                           "DHHEPATITIS",
                                           "DHVARICOSITIES",
                                           "DHTHYROIDDYSFUNCTION",
                                           "DHTRAUMA",
                                           "DHBLOODTRANSFUSION",
                                           "DHDRH",
                                           "DHPULMONARY",
                                           "DHSEASONALALLERGIES",
                                           "DHDRUGALLERGIES",
                                           "DHBREAST",
                                           "DHGYNSURGERY",
                                           "DHOPERATIONS",
                                           "DHANESTHETICCOMP",
                                           "DHHISABNPAP",
                                           "DHUTERINEANOMALY",
                                           "DHINFERTILITY",
                                           "DHFAMILYHISTORY",
                                           "DHOTHER"};

// The patient's marital-status codes and the letters they frame ("L", legally separated,
// frames SEP).
const char *const MaritalStatusCodes[] = {"S", "M", "W", "D", "L"};

// Names the label of one table row: SEX in row 3 is SEX_3.
QString RowField(const char *Column, int Row) {
    return QStringLiteral("%1_%2").arg(QLatin1String(Column)).arg(Row);
}

} // namespace

TfrmACOGv5FormA::TfrmACOGv5FormA(TComponent *AOwner, TdatACOGv5 *AData)
    : TfrmPregnancyRecordPage(AOwner, AData, QStringLiteral("ACOGv5FormA")) {
    SetCaption(QStringLiteral("frmACOGv5FormA"));
    // Looked up already in the constructor, because the job measures and fills this box right
    // after adding the page, well before printing.
    boxGeneralComments = Label(QStringLiteral("GENCOMMENTS"));
    qryChPrgncy1 = NewPregnancyQuery(QStringLiteral("ChPrgncy1"));
    qryChPrgncy = NewPregnancyQuery(QStringLiteral("ChPrgncy"));
    datPat = new TdatPatientData(this);
}

TfrmACOGv5FormA::~TfrmACOGv5FormA() = default;

TdatACOGv5 &TfrmACOGv5FormA::Job() const {
    // Made by the antepartum job only (its constructor takes no other).
    return static_cast<TdatACOGv5 &>(*FData);
}

void TfrmACOGv5FormA::ClearFields() {
    // The marital status is marked by a frame around a letter, not by a caption or a tick, so it
    // is taken off here. Otherwise the frame of an earlier fill would stay next to the new one.
    TfrmPregnancyRecordPage::ClearFields();
    for (const char *Code : MaritalStatusCodes)
        Label(QStringLiteral("MARITALSTATUS_") + QLatin1String(Code))->Frame()->SetAll(false);
}

void TfrmACOGv5FormA::PageBeforePrint() {
    TfrmPregnancyRecordPage::PageBeforePrint();
    // The Form C pages print after every Form A page and start at the first visit; a new run
    // starts again at the newest earlier pregnancy.
    Job().qryChPrgncyDtail->Close();
    Job().qryChPrgncyDtail->Open();
    // Reopened only at the end, so a second page goes on from the first one's stopping point. With
    // nine earlier pregnancies page one takes 1 to 7 and page two 8 and 9; the cursor is then at
    // the end, and the next run, such as a print after a preview, starts over.
    if (Job().qryChPrgncyPast->Eof()) {
        Job().qryChPrgncyPast->Close();
        Job().qryChPrgncyPast->Open();
    }
    for (TZOLTAbstractQuery *Query : {qryChPrgncy, qryChPrgncy1}) {
        Query->Close();
        Query->ParamByName(QStringLiteral("PregnancyID"))->SetAsString(FData->PregnancyID);
        Query->Open();
    }
    // Closes both queries on every way out of the function, also when FillForm raises.
    struct TCloseAfter {
        TfrmACOGv5FormA *Page;
        ~TCloseAfter() {
            Page->qryChPrgncy->Close();
            Page->qryChPrgncy1->Close();
        }
    } CloseAfter{this};
    // Without a history row FillForm does not run, and the cursor over the earlier pregnancies
    // does not move.
    if (!qryChPrgncy1->Eof())
        FillForm();
}

QString TfrmACOGv5FormA::AgeText(const Variant &BirthDate, TDateTime Today) {
    // An unknown birth date gives an empty age, so callers need no check of their own.
    if (VarIsClear(BirthDate) || VarIsNull(BirthDate))
        return QString();
    const QDate Born = DateTimeToQDate(TDateTime(BirthDate.AsDouble()));
    const QDate Now = DateTimeToQDate(Today);
    // A birth date after today would give a negative age; it is left blank instead.
    if (!Born.isValid() || Born > Now)
        return QString();
    // The year difference is one too high until the birthday has come round: 34 calendar years
    // apart with the birthday still a day ahead gives 33, and on the day itself 34.
    int Years = Now.year() - Born.year();
    // Born on 29 February: the birthday of a common year is 1 March.
    if (Now.month() < Born.month() || (Now.month() == Born.month() && Now.day() < Born.day()))
        --Years;
    return QString::number(Years);
}

QString TfrmACOGv5FormA::MedicalHistoryMark(const QString &Flag) {
    // Three outcomes: blank for no answer, + for yes and O for any other answer, so an item that
    // was not asked about cannot be taken for a negative.
    if (Flag.isEmpty())
        return QString();
    return FlagIsTrue(Flag) ? QStringLiteral("+") : QStringLiteral("O");
}

QString TfrmACOGv5FormA::PretermText(const QString &Flag) {
    // As with the history marks, no answer stays blank and does not become No.
    if (Flag.isEmpty())
        return QString();
    return FlagIsTrue(Flag) ? QStringLiteral("Yes") : QStringLiteral("No");
}

void TfrmACOGv5FormA::FillForm() {
    const TDataSet &History = *qryChPrgncy1;
    // Comes first because the calls below replace some of the same labels, such as the medical
    // history flags, with their printed form.
    FillFromRow(History);

    FillPatientName();
    SetLabel(QStringLiteral("PATIENTID"), QString::number(FData->PatientID));
    // This query is needed only for the place of delivery, and a missing row skips just that
    // label.
    if (!qryChPrgncy->Eof())
        SetLabel(QStringLiteral("PLACEOFDELIVERY"), Text(*qryChPrgncy, "PLACEOFDELIVERY"));
    if (!VarIsNull(FData->PatientBirthDate) && !VarIsClear(FData->PatientBirthDate))
        SetLabel(QStringLiteral("BIRTHDATE"),
                 FormatDateTime(QStringLiteral("mm/dd/yyyy"),
                                TDateTime(FData->PatientBirthDate.AsDouble())));
    SetLabel(QStringLiteral("AGE"), AgeText(FData->PatientBirthDate, Date()));
    FillPatient();

    const TPregnancyLMP &LMP = *PregnancyConsts().LMP;
    // The boxes are compared with the one stored code, so an empty or unknown code ticks none of
    // the three.
    const QString Lmp = Text(History, "MHLMP");
    SetCheck(QStringLiteral("MHLMP_D"), Lmp == LMP.Definite->ID);
    SetCheck(QStringLiteral("MHLMP_A"), Lmp == LMP.Approx->ID);
    SetCheck(QStringLiteral("MHLMP_U"), Lmp == LMP.Unknown->ID);
    // Ticked by the presence of a final date; there is no separate flag for it.
    SetCheck(QStringLiteral("MHLMPFINAL"), !History.FieldByName("MHLMPFINALDATE")->IsNull());
    SetCheck(QStringLiteral("MHLMPNORMALAMOUNT_T"), Text(History, "MHLMPNORMALAMOUNT") == "T");
    // Each question has a box for T and one for F. Any other value, including none, leaves both
    // unticked.
    for (const char *Column : {"MHMENSESMONTHLY", "MHONBCPATCONCEPT"}) {
        const QString Answer = Text(History, Column);
        SetCheck(QLatin1String(Column) + QStringLiteral("_T"), Answer == "T");
        SetCheck(QLatin1String(Column) + QStringLiteral("_F"), Answer == "F");
    }

    // Call this once per page: it moves the job's shared cursor, so a second call would overwrite
    // the rows with the next pregnancies.
    FillPastPregnancies();
    for (const char *Column : MedicalHistoryFlags)
        SetLabel(QLatin1String(Column), MedicalHistoryMark(Text(History, Column)));
    FillRemarks();
}

void TfrmACOGv5FormA::FillPatient() {
    // When the patient is not found, the contact, address and phone labels get nothing from here
    // and the rest of the form is still filled.
    if (!datPat->LookupPatient(FData->PatientID))
        return;
    const TDataSet &Patient = *datPat->qryPatients;
    const QString Marital = Text(Patient, "MaritalStatus");
    for (const char *Code : MaritalStatusCodes)
        if (Marital == QLatin1String(Code))
            Label(QStringLiteral("MARITALSTATUS_") + QLatin1String(Code))->Frame()->SetAll(true);
    SetLabel(QStringLiteral("EMERGENCYCONTACTNAME"), Text(Patient, "EmergencyContactName"));
    // DisplayText gives the number in the field's display format, where Text would give it as
    // stored.
    SetLabel(QStringLiteral("EMERGENCYCONTACTPHONE"),
             Patient.FieldByName(QStringLiteral("EmergencyContactPhone"))->DisplayText());
    const int AddressID = Patient.FieldByName(QStringLiteral("MailingAddressID"))->AsInteger();
    const int PhoneID = Patient.FieldByName(QStringLiteral("MainPhoneID"))->AsInteger();
    // Address and phone are looked up independently, so a missing address does not keep the phone
    // number off the page.
    if (datPat->LookupPatientAddress(AddressID)) {
        const TDataSet &Address = *datPat->qryPatAddr;
        SetLabel(QStringLiteral("STREET"), Text(Address, "Street"));
        SetLabel(QStringLiteral("STREET2"), Text(Address, "Street2"));
        SetLabel(QStringLiteral("CITY"),
                 Text(Address, "City") + QLatin1Char(' ') + Text(Address, "State"));
        SetLabel(QStringLiteral("ZIPCODE"),
                 TdatOfficeData::FormatZipcode(Text(Address, "Zipcode")));
    }
    if (datPat->LookupPatientPhoneNumber(PhoneID))
        SetLabel(QStringLiteral("PHONENUMBER"),
                 datPat->qryPatFone->FieldByName(QStringLiteral("PhoneNumber"))->DisplayText());
}

void TfrmACOGv5FormA::FillPastPregnancies() {
    // A reference to the job's own query, not a copy, so that Next below also advances it for the
    // following page.
    TZOLTAbstractQuery &Past = *Job().qryChPrgncyPast;
    const TPregnancyConsts &Consts = PregnancyConsts();
    // Next runs after each filled row, the seventh included, which leaves the cursor on the first
    // pregnancy this page has not shown.
    for (int Row = 1; Row <= FormAPastRows && !Past.Eof(); ++Row, Past.Next()) {
        const auto Set = [&](const char *Column, const QString &Value) {
            SetLabel(RowField(Column, Row), Value);
        };
        // Null prints as blank, not 0. The format drops needless decimals: with 0.# a value of 39
        // prints as 39 and 38.5 as 38.5.
        const auto Number = [&](const char *Column, const char *Format) {
            const TField *Field = Past.FieldByName(QLatin1String(Column));
            Set(Column,
                Field->IsNull() ? QString() : FormatFloat(QLatin1String(Format), Field->AsFloat()));
        };
        // Not checked for null, because the job's query returns only pregnancies that have this
        // date.
        const TField *Delivered = Past.FieldByName(QStringLiteral("ACTUALDELIVERYDATE"));
        Set("ACTUALDELIVERYDATE",
            FormatDateTime(QStringLiteral("mm/yyyy"), Delivered->AsDateTime()));
        Number("GAWEEKS", "0.#");
        Set("LENGTHOFLABOR", NumberText(Past, "LENGTHOFLABOR"));
        Number("BIRTHWEIGHT", "0.##");
        Set("SEX", Text(Past, "SEX"));
        // Delivery type and anesthesia are stored as codes and printed by name.
        Set("DELIVERYTYPE", Consts.DeliveryTypes->GetItemName(Text(Past, "DELIVERYTYPE")));
        Set("ANESTHESIA", Consts.AnesthesiaTypes->GetItemName(Text(Past, "ANESTHESIA")));
        Set("PLACEOFDELIVERY", Text(Past, "PLACEOFDELIVERY"));
        Set("PRETERMLABOR", PretermText(Text(Past, "PRETERMLABOR")));
        Set("PREGNANCYCOMMENTS", Text(Past, "PREGNANCYCOMMENTS"));
    }
}

void TfrmACOGv5FormA::FillRemarks() {
    TQRCustomLabel *Left = Label(QStringLiteral("DHCOMMENTS1"));
    const QStringList Lines = ACOGv5SplitLines(Text(*qryChPrgncy1, "DHCOMMENTS1"));
    const int Fitting = ACOGv5LinesThatFit(Lines, *Left);
    Left->Caption = Lines.mid(0, Fitting).join(QStringLiteral("\r\n"));
    // The right-hand area is not measured: what it cannot hold is cut at its lower edge.
    Label(QStringLiteral("memoDetails2"))->Caption =
        Lines.mid(Fitting).join(QStringLiteral("\r\n"));
}
