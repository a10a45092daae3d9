/*
 * Describes each patient criterion of data mining as data: its dialog controls, the SQL that finds
 * the patients, and a sentence that sums up the choice. A control's Criteria name is the key under
 * which its value reaches Statement and DisplayText through TDMValues, so the key, and any Value
 * it stores, must be spelled alike in all three. Statement adds lines, conditions and bound
 * parameters to a TDMStatement; Restriction is a condition that narrows the search to the patients
 * of an existing run. DmmTypes gathers the descriptions once, and DataMiningCriteriaMainFactory
 * finds one by its item ID.
 */
#include "uDataMiningCriteriaMain.h"

#include "uDataMiningCriteriaType.h"
#include "uDoctorDataIncludeShared.h"
#include "uDoctorManager.h"
#include "uDoctorSvcClient.h"
#include "uInsuranceData.h"
#include "uInsuranceManager.h"
#include "uPatientData.h"
#include "uPatientInclude.h"
#include "uPatientIncludeShared.h"
#include "uPatientReferenceWindows.h"
#include "uReferData.h"
#include "uKelvaRecordKind.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

namespace {

using K = TDMControlKind;

QString DmmTr(const char *Text) {
    return QCoreApplication::translate("uDataMiningCriteriaMain", Text);
}

// Completes each Restriction: a patient column followed by IN and this subquery keeps the patients
// listed in DatMinRS for one run. The statements below do not bind :DataMiningID, so whoever adds
// a Restriction has to supply it.
const QString DmmRunRows =
    QStringLiteral("(SELECT PatientID FROM DatMinRS WHERE DataMiningID = :DataMiningID)");

// For display text only, for example 03/05/2024 for 5 March 2024; dates in SQL are passed as
// parameters instead.
QString DmmDate(const QDate &Date) {
    return Date.toString(QStringLiteral("MM/dd/yyyy"));
}

// Typed text is bound; its % and _ still act as wildcards.
QString DmmLike(const QString &Text) {
    // Typed ab1 becomes %AB1%, which fits the UPPER() put around the column in the statements, so
    // case does not matter. Empty text becomes %%, which matches any value except NULL.
    return QLatin1Char('%') + Text.toUpper() + QLatin1Char('%');
}

// The trailing space belongs to the phrase, as the caller appends the record's name straight after
// it.
QString DmmIs(const TDMValues &V, const char *NotValue) {
    return V.Text(QStringLiteral("MODE")) == QLatin1String(NotValue) ? DmmTr("is NOT ")
                                                                     : DmmTr("is ");
}

// Ticked, the box is read back as NOT under MODE. DmmInsurance swaps the value for ISNOT, so each
// statement has to compare with the word its own control stores.
TDMControl DmmMode() {
    return {.Kind = K::dckCheck,
            .Name = "chkMode",
            .Caption = DmmTr("Select patients who DO NOT match this criteria"),
            .Criteria = QStringLiteral("MODE"),
            .Value = QStringLiteral("NOT")};
}

// A lookup query's first field of the row found, else empty.
template <class TData>
QString DmmLookupName(bool (TData::*Lookup)(const QString &), TZOLTAbstractQuery *TData::*Query,
                      const char *Field, const QString &ID) {
    // Lookup and Query must belong together: the first runs the search, the second is the query
    // the row is then read from. The data object lives for this call alone, so the name is taken
    // out as a string before it goes.
    TData Data;
    if (!(Data.*Lookup)(ID))
        return QString();
    return (Data.*Query)->FieldByName(QLatin1String(Field))->AsString();
}

std::shared_ptr<TDMPick> DmmProviderPick() {
    auto Pick = std::make_shared<TDMPick>();
    Pick->NoneText = DmmTr("< None Selected >");
    // Makes DmmByRecord bind the ID as an integer rather than as text.
    Pick->IntegerID = true;
    Pick->Select = [](QWidget *Parent, IZOLTSearchSelectResult *Receiver) {
        ZOLTManagers()->Select(DoctorDataIncludeShared::DataID(), Parent, false, false, nullptr,
                               Receiver, nullptr);
    };
    Pick->Name = [](const QString &ID) {
        TDoctorSvcClient Client;
        return Client.DoctorSvc()->GetDoctorName(ID.toInt());
    };
    // Reads the name from the search window itself when it is a doctor manager; another form gives
    // an empty name.
    Pick->ChosenName = [](TForm *SearchForm) {
        auto *Manager = qobject_cast<TfrmDoctorManager *>(SearchForm);
        return Manager ? Manager->FullName() : QString();
    };
    return Pick;
}

std::shared_ptr<TDMPick> DmmInsurancePick() {
    auto Pick = std::make_shared<TDMPick>();
    Pick->NoneText = DmmTr("< Select Insurance >");
    Pick->IntegerID = true;
    Pick->SpaceOpens = false;
    Pick->Select = [](QWidget *Parent, IZOLTSearchSelectResult *Receiver) {
        SelectInsurance(Parent, Receiver);
    };
    // LookupInsurance is given an integer ID, so it does not go through DmmLookupName, which
    // passes a string, and the same steps are written out: look up, return empty if not found,
    // read the name.
    Pick->Name = [](const QString &ID) {
        TdatInsuranceData Data;
        if (!Data.LookupInsurance(ID.toInt()))
            return QString();
        return Data.qryInsComp->FieldByName(QStringLiteral("INSURANCENAME"))->AsString();
    };
    return Pick;
}

std::shared_ptr<TDMPick> DmmReferralSourcePick() {
    auto Pick = std::make_shared<TDMPick>();
    Pick->NoneText = DmmTr("< Select patient referral source >");
    Pick->Select = [](QWidget *Parent, IZOLTSearchSelectResult *Receiver) {
        SelectSearchEx<TfrmPatientReferralSourceManager>(Parent, Receiver, false);
    };
    Pick->Name = [](const QString &ID) {
        return DmmLookupName(&TdatReferData::LookupPatientReferralSource,
                             &TdatReferData::qryPatientReferralSource, "PATIENTREFERRALSOURCENAME",
                             ID);
    };
    return Pick;
}

std::shared_ptr<TDMPick> DmmPatientClassPick() {
    auto Pick = std::make_shared<TDMPick>();
    Pick->NoneText = DmmTr("< Select patient class >");
    Pick->Select = [](QWidget *Parent, IZOLTSearchSelectResult *Receiver) {
        ZOLTManagers()->Select(PatientClassRecordKind().DataID, Parent, false, false, nullptr,
                               Receiver, nullptr);
    };
    Pick->Name = [](const QString &ID) {
        return DmmLookupName(&TdatPatientData::LookupPatientClass, &TdatPatientData::qryPatClass,
                             "PATIENTCLASSNAME", ID);
    };
    return Pick;
}

// A type's item, class names and caption.
TDataMiningCriteriaDecl DmmDecl(const char *ItemID, const char *Title, const char *Dialog,
                                const char *Wrapper, const char *Caption) {
    // Title and Caption are translated; the item ID and the class names are not, since they
    // identify the criterion and DataMiningCriteriaMainFactory compares the item ID exactly.
    TDataMiningCriteriaDecl D;
    D.ItemID = ItemID;
    D.Title = DmmTr(Title);
    D.DialogClass = Dialog;
    D.WrapperClass = Wrapper;
    D.Caption = DmmTr(Caption);
    return D;
}

// Default provider, patient class and referral source: a record by ID, or any other (none
// included) when inverted.
TDataMiningCriteriaDecl DmmByRecord(const char *ItemID, const char *Title, const char *Dialog,
                                    const char *Wrapper, const char *Caption, const char *PickName,
                                    const char *PickCaption, const char *CriteriaName,
                                    const char *Column, const char *Param,
                                    std::shared_ptr<TDMPick> Pick, const char *Required,
                                    const char *Display) {
    // Three names are kept apart because they can differ: the referral source is stored under
    // PATREFSRCID, compared with column PATIENTREFERRALSOURCEID and bound as :PATREFSRCID. The
    // column and parameter names are written into the SQL itself, so they must be fixed names from
    // code, as in DmmTypes, while the chosen ID is bound.
    TDataMiningCriteriaDecl D = DmmDecl(ItemID, Title, Dialog, Wrapper, Caption);
    D.Controls = {DmmMode(),
                  {.Kind = K::dckPick,
                   .Name = PickName,
                   .Caption = DmmTr(PickCaption),
                   .Criteria = QLatin1String(CriteriaName),
                   .Required = DmmTr(Required),
                   .Pick = std::move(Pick)}};
    const QString Col = QLatin1String(Column);
    const QString Par = QLatin1String(Param);
    const QString Name = QLatin1String(CriteriaName);
    // Pick has been moved from and is null by now, so the flag is read through the control that
    // took it over. This counts on the pick control being the last one in the list.
    const bool IntegerID = D.Controls.back().Pick->IntegerID;
    D.Statement = [Col, Par, Name, IntegerID](const TDMValues &V, TDMStatement &S) {
        S.Line(QStringLiteral("SELECT PatientID FROM Patients"));
        // In SQL a comparison with NULL is not true, so the plain <> would drop patients who have
        // no record set; the extra IS NULL brings them in. Inverted, the provider criterion reads
        // ((DOCTORID <> :DoctorID) OR (DOCTORID IS NULL)); otherwise it reads (DOCTORID =
        // :DoctorID).
        if (V.Text(QStringLiteral("MODE")) == QLatin1String("NOT"))
            S.Where(QStringLiteral("((%1 <> :%2) OR (%1 IS NULL))").arg(Col, Par));
        else
            S.Where(QStringLiteral("(%1 = :%2)").arg(Col, Par));
        S.Param(Par, IntegerID ? Variant(V.Int(Name, -1)) : Variant(V.Text(Name)));
    };
    D.Restriction = QStringLiteral("PatientID IN ") + DmmRunRows;
    const QString Lead = DmmTr(Display);
    // Shown turns a criterion's stored value into readable text, here the record's name. The
    // result is Lead, then is or is NOT, then the name.
    D.DisplayText = [Lead, Name](const TDMValues &V, const auto &Shown) {
        return Lead + DmmIs(V, "NOT") + Shown(Name);
    };
    return D;
}

TDataMiningCriteriaDecl DmmInsurance() {
    TDataMiningCriteriaDecl D = DmmDecl(
        "410C982DD0324754B00F6295074EB78F", "Patient Insurance", "TfrmDataMiningPatientInsurance",
        "TDataMiningPatientInsuranceWrapper", "Criteria: Patient Insurance");
    TDMControl Mode = DmmMode();
    Mode.Value = QStringLiteral("ISNOT");
    // The three option boxes have no Criteria of their own, so Statement never learns whether they
    // are ticked. It goes by the values alone, which is why each dependent control has
    // ClearWhenDisabled: a value left behind by an unticked box would still filter.
    D.Controls = {
        Mode,
        {.Kind = K::dckList,
         .Name = "cbxPolicy",
         .Caption = DmmTr("Insurance Policy"),
         .Criteria = QStringLiteral("ORDERID"),
         .Items =
             [](TStrings &Codes, TStrings &Captions) {
                 // The position is the stored code: 1, 2 and 3 are compared with PATINSLI.ORDERID,
                 // and 0 for Any adds no condition. Reordering the captions would change what a
                 // code means.
                 const char *const Policies[] = {"Any", "Primary", "Secondary", "Tertiary"};
                 for (int I = 0; I < 4; ++I) {
                     Codes.Add(QString::number(I));
                     Captions.Add(DmmTr(Policies[I]));
                 }
             }},
        {.Kind = K::dckCheck,
         .Name = "chkInsurance",
         .Caption = DmmTr("Specific Insurance Company")},
        {.Kind = K::dckPick,
         .Name = "bedInsurance",
         .Caption = DmmTr("Insurance Company"),
         .Criteria = QStringLiteral("INSURANCEID"),
         .EnabledBy = "chkInsurance",
         .ClearWhenDisabled = true,
         .Required = DmmTr("An insurance company must be selected to continue."),
         .Pick = DmmInsurancePick()},
        {.Kind = K::dckCheck,
         .Name = "chkGroupNum",
         .Caption = DmmTr("Insurance Group Number like: ")},
        {.Kind = K::dckEdit,
         .Name = "edtGroupNum",
         .Criteria = QStringLiteral("GROUPNUM"),
         .EnabledBy = "chkGroupNum",
         .ClearWhenDisabled = true,
         .SameRow = true},
        {.Kind = K::dckCheck,
         .Name = "chkClaimIDNum",
         .Caption = DmmTr("Insurance Claim ID Number like: ")},
        {.Kind = K::dckEdit,
         .Name = "edtClaimIDNum",
         .Criteria = QStringLiteral("CLAIMIDNUM"),
         .EnabledBy = "chkClaimIDNum",
         .ClearWhenDisabled = true,
         .SameRow = true},
        {.Kind = K::dckLabel,
         .Name = "lblNote",
         .Caption = DmmTr("When applying criteria for Group Number or Claim ID Number  while there "
                          "is an insurance company selected, inverting the criteria will still "
                          "require the insurance company to match.")},
    };
    // Returns null when the input will do, else the name of a control and the message in Problem.
    // With none of the three options, Statement would filter by date and policy order alone.
    D.Validate = [](TfrmDataMiningCriteria &Dialog, QString &Problem) -> const char * {
        if (Dialog.Checked("chkInsurance") || Dialog.Checked("chkGroupNum") ||
            Dialog.Checked("chkClaimIDNum"))
            return nullptr;
        Problem = DmmTr("At least one of the 3 options must be selected to continue.");
        return "chkInsurance";
    };
    D.Statement = [](const TDMValues &V, TDMStatement &S) {
        const bool Not = V.Text(QStringLiteral("MODE")) == QLatin1String("ISNOT");
        const QString Group = V.Text(QStringLiteral("GROUPNUM"));
        const QString Claim = V.Text(QStringLiteral("CLAIMIDNUM"));
        // Goes from the patient's insurance history, through its lines, which carry the policy
        // order, to the insurance with its company, group and claim numbers.
        S.Line(QStringLiteral("SELECT PATINSHI.PATIENTID FROM PATINSHI"));
        S.Line(QStringLiteral("INNER JOIN PATINSLI ON (PATINSHI.PATIENTINSURANCEHISTORYID = "
                              "PATINSLI.PATIENTINSURANCEHISTORYID)"));
        S.Line(QStringLiteral("INNER JOIN PATINS ON (PATINSLI.PATIENTINSURANCEID = "
                              "PATINS.PATIENTINSURANCEID)"));
        // Only the histories current today count.
        S.Where(QStringLiteral("((StartDate <= :StartDate1 AND EndDate >= :EndDate) OR "
                               "(StartDate <= :StartDate2 AND EndDate IS NULL))"));
        // Today is bound three times, as each place in the condition has a parameter name of its
        // own. On 15 June 2024 a history that ends that day still counts, one that starts on 16
        // June does not, and one begun earlier without an end date does.
        const QDate Today = DataMiningToday();
        for (const char *Name : {"StartDate1", "EndDate", "StartDate2"})
            S.DateParam(QLatin1String(Name), Today);
        if (const int Order = V.Int(QStringLiteral("ORDERID"), 0); Order > 0) {
            S.Where(QStringLiteral("(PATINSLI.ORDERID = :OrderID)"));
            S.Param(QStringLiteral("OrderID"), Variant(Order));
        }
        // A missing company reads as -1, so 0 is still taken as a real ID.
        if (const int Company = V.Int(QStringLiteral("INSURANCEID"), -1); Company >= 0) {
            // With a text the inversion applies to the text: the company must still match.
            const bool Other = Not && Group.isEmpty() && Claim.isEmpty();
            // Inverted with company 7 alone this asks for any company but 7. Inverted with company
            // 7 and group AB it asks for company 7 and a group number NOT LIKE %AB%.
            S.Where(Other ? QStringLiteral("(PATINS.INSURANCEID <> :InsuranceID)")
                          : QStringLiteral("(PATINS.INSURANCEID = :InsuranceID)"));
            S.Param(QStringLiteral("InsuranceID"), Variant(Company));
        }
        const QString Like = Not ? QStringLiteral("NOT LIKE") : QStringLiteral("LIKE");
        if (!Claim.isEmpty()) {
            S.Where(QStringLiteral("(UPPER(PATINS.CLAIMIDNUMBER) %1 :ClaimIDNum)").arg(Like));
            S.Param(QStringLiteral("ClaimIDNum"), Variant(DmmLike(Claim)));
        }
        if (!Group.isEmpty()) {
            S.Where(QStringLiteral("(UPPER(PATINS.GROUPNUMBER) %1 :GroupNum)").arg(Like));
            S.Param(QStringLiteral("GroupNum"), Variant(DmmLike(Group)));
        }
    };
    D.Restriction = QStringLiteral("PATINSHI.PATIENTID IN ") + DmmRunRows;
    // Follows the same cases as Statement. The company's name is shown only when the company is
    // the sole test, as in Anyone matching specific insurance company: 'X' on Primary policy;
    // combined with a group or claim number the text just names the kinds of test, without their
    // values.
    D.DisplayText = [](const TDMValues &V, const auto &Shown) {
        const QString Group = V.Text(QStringLiteral("GROUPNUM"));
        const QString Claim = V.Text(QStringLiteral("CLAIMIDNUM"));
        const bool Both = !Group.isEmpty() && !Claim.isEmpty();
        QString Text = DmmTr("Anyone ") + (V.Text(QStringLiteral("MODE")) == QLatin1String("ISNOT")
                                               ? DmmTr("NOT matching ")
                                               : DmmTr("matching "));
        if (V.Int(QStringLiteral("INSURANCEID"), -1) < 0) {
            if (Both)
                Text += DmmTr("specific Claim ID Number and Group Number");
            else if (!Group.isEmpty())
                Text += DmmTr("specific Group Number: '") + Group + QLatin1Char('\'');
            else if (!Claim.isEmpty())
                Text += DmmTr("specific Claim ID Number: '") + Claim + QLatin1Char('\'');
        } else {
            Text += DmmTr("specific insurance company");
            if (Both)
                Text += DmmTr(", Claim ID Number and Group Number");
            else if (!Group.isEmpty())
                Text += DmmTr(" and Group Number");
            else if (!Claim.isEmpty())
                Text += DmmTr(" and Claim ID Number");
            else
                Text += QStringLiteral(": '") + Shown(QStringLiteral("INSURANCEID")) +
                        QLatin1Char('\'');
        }
        return Text + DmmTr(" on ") + Shown(QStringLiteral("ORDERID")) + DmmTr(" policy");
    };
    return D;
}

TDataMiningCriteriaDecl DmmCreated() {
    TDataMiningCriteriaDecl D = DmmDecl(
        "430C49098F8944CEAF43D0AB5E104CEB", "Date Created", "TfrmDataMiningPatientCreated",
        "TDataMiningPatientCreatedWrapper", "Criteria: Patient / Non-Patient Creation Date");
    D.Controls = {
        {.Kind = K::dckLabel,
         .Name = "lblCreated",
         .Caption = DmmTr("Include all patients / non-patients created between")},
        {.Kind = K::dckDate, .Name = "dtpStart", .Criteria = QStringLiteral("StartDate")},
        {.Kind = K::dckDate,
         .Name = "dtpEnd",
         .Caption = DmmTr("and"),
         .Criteria = QStringLiteral("EndDate"),
         .SameRow = true},
    };
    D.Statement = [](const TDMValues &V, TDMStatement &S) {
        S.Line(QStringLiteral("SELECT PatientID FROM Patients"));
        // Both ends belong to the range. A start later than the end matches no one.
        S.Where(QStringLiteral("(CreatedDate >= :StartDate AND CreatedDate <= :EndDate)"));
        S.DateParam(QStringLiteral("StartDate"), V.Date(QStringLiteral("StartDate")));
        S.DateParam(QStringLiteral("EndDate"), V.Date(QStringLiteral("EndDate")));
    };
    D.Restriction = QStringLiteral("PATIENTID IN ") + DmmRunRows;
    // The second parameter goes unused but has to stay, as DisplayText has one signature for all
    // criteria.
    D.DisplayText = [](const TDMValues &V, const auto &) {
        return DmmTr("Date patient / non-patient created between ") +
               DmmDate(V.Date(QStringLiteral("StartDate"))) + DmmTr(" and ") +
               DmmDate(V.Date(QStringLiteral("EndDate")));
    };
    return D;
}

TDataMiningCriteriaDecl DmmPatientOrNot() {
    TDataMiningCriteriaDecl D =
        DmmDecl("9FFA3A4AD2354C18AA958210C123EA62", "Patients or Non-patients",
                "TfrmDataMiningPatientNonPatient", "TDataMiningPatientNonpatientWrapper",
                "Criteria: Patient or Non-patient");
    // Both options share the key PATIENTTYPE and differ in Value, so one stored word tells which
    // was picked. The message for no choice stands on the first of them.
    D.Controls = {
        {.Kind = K::dckOption,
         .Name = "rdoPatients",
         .Caption = DmmTr("Patients only"),
         .Criteria = QStringLiteral("PATIENTTYPE"),
         .Value = QStringLiteral("PATIENT"),
         .Required = DmmTr("Patients only or Non-patients only must be selected to continue.")},
        {.Kind = K::dckOption,
         .Name = "rdoNonPatients",
         .Caption = DmmTr("Non-patients only"),
         .Criteria = QStringLiteral("PATIENTTYPE"),
         .Value = QStringLiteral("NONPATIENT")},
    };
    D.Statement = [](const TDMValues &V, TDMStatement &S) {
        // Qualified: both tables have the column.
        S.Line(QStringLiteral("SELECT Patients.PATIENTID FROM Patients"));
        S.Line(QStringLiteral("INNER JOIN BALANCE ON (BALANCE.PATIENTID = PATIENTS.PATIENTID)"));
        // A person counts as a patient here once the balance row of type P has a last visit date.
        // The inner join needs such a row, so someone without one is found by neither option.
        S.Where(QStringLiteral("BalanceType = :BalanceType"));
        S.Param(QStringLiteral("BalanceType"), Variant(QStringLiteral("P")));
        S.Where(V.Text(QStringLiteral("PATIENTTYPE")) == QLatin1String("PATIENT")
                    ? QStringLiteral("LastVisitDate IS NOT NULL")
                    : QStringLiteral("LastVisitDate IS NULL"));
    };
    // Qualified like the SELECT, since a bare PATIENTID would be ambiguous between the joined
    // tables.
    D.Restriction = QStringLiteral("Patients.PATIENTID IN ") + DmmRunRows;
    D.PatientIDField = QStringLiteral("PATIENTID");
    D.DisplayText = [](const TDMValues &, const auto &Shown) {
        return Shown(QStringLiteral("PATIENTTYPE"));
    };
    return D;
}

TDataMiningCriteriaDecl DmmBirthdate() {
    TDataMiningCriteriaDecl D =
        DmmDecl("7D6129780A2B4A91810FD921D6D137BC", "Birth Date", "TfrmDataMiningPatientBirthdate",
                "TDataMiningPatientBirthdateWrapper", "Criteria: Patient / Non-Patient Birth Date");
    // Each of the two ways has an option and a key of its own, UseDateRange and UseAge, with the
    // age way preset. The older and younger boxes name each other in Excludes, as Statement can
    // honour only one of them.
    D.Controls = {
        {.Kind = K::dckLabel,
         .Name = "lblInclude",
         .Caption = DmmTr("Include all patients / non-patients who...")},
        {.Kind = K::dckOption,
         .Name = "rdoDateRange",
         .Caption = DmmTr("were born between these dates..."),
         .Criteria = QStringLiteral("UseDateRange")},
        {.Kind = K::dckDate,
         .Name = "dtpStart",
         .Criteria = QStringLiteral("BirthdateStart"),
         .EnabledBy = "rdoDateRange"},
        {.Kind = K::dckDate,
         .Name = "dtpEnd",
         .Caption = DmmTr("to"),
         .Criteria = QStringLiteral("BirthdateEnd"),
         .EnabledBy = "rdoDateRange",
         .SameRow = true},
        {.Kind = K::dckOption,
         .Name = "rdoAge",
         .Caption = DmmTr("are this age..."),
         .Criteria = QStringLiteral("UseAge"),
         .Default = true},
        {.Kind = K::dckEdit,
         .Name = "edtAge",
         .Criteria = QStringLiteral("AgeValue"),
         .EnabledBy = "rdoAge",
         .SameRow = true,
         .IntegerOnly = true},
        {.Kind = K::dckLabel, .Name = "lblYears", .Caption = DmmTr("years"), .SameRow = true},
        {.Kind = K::dckCheck,
         .Name = "chkOlder",
         .Caption = DmmTr("or older."),
         .Criteria = QStringLiteral("IncludeOlder"),
         .EnabledBy = "rdoAge",
         .Excludes = "chkYounger"},
        {.Kind = K::dckCheck,
         .Name = "chkYounger",
         .Caption = DmmTr("or younger."),
         .Criteria = QStringLiteral("IncludeYounger"),
         .EnabledBy = "rdoAge",
         .Excludes = "chkOlder",
         .SameRow = true},
    };
    D.Statement = [](const TDMValues &V, TDMStatement &S) {
        // BirthDate is selected as well because ColumnField names it for the extra column.
        S.Line(QStringLiteral("SELECT PatientID, BirthDate FROM Patients"));
        if (!V.Bool(QStringLiteral("UseAge"))) {
            S.Where(QStringLiteral("(BirthDate >= :StartDate AND BirthDate <= :EndDate)"));
            S.DateParam(QStringLiteral("StartDate"), V.Date(QStringLiteral("BirthdateStart")));
            S.DateParam(QStringLiteral("EndDate"), V.Date(QStringLiteral("BirthdateEnd")));
            return;
        }
        // The edit is IntegerOnly, yet its text can still be empty; toInt then fails, and raising
        // here keeps an age of 0 from being used in its place.
        const QString AgeText = V.Text(QStringLiteral("AgeValue"));
        bool IsAge = false;
        const int Age = AgeText.trimmed().toInt(&IsAge);
        if (!IsAge)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(AgeText));
        // Calendar years back from today: a 29 February falls on the 28th. The lower bound is
        // the day after the birthday N + 1 years back, so no one born on a 29 February counts
        // one year young.
        const QDate Today = DataMiningToday();
        // Latest birth date for someone who has reached the age: on 15 June 2024 and age 30 it is
        // 15 June 1994.
        const QDate Upper = Today.addYears(-Age);
        // Earliest birth date for someone still of that age: 16 June 1993 in the same example, as
        // anyone born a day earlier is 31. On 28 February 2025 and age 20, Lower is 28 February
        // 2004 plus a day, so a person born on 29 February 2004 still counts as 20.
        const QDate Lower = Today.addYears(-Age - 1).addDays(1);
        // Each open-ended choice drops one bound: 30 or older keeps only Upper, 30 or younger only
        // Lower, and the age itself is included in both. If both flags are set, older wins here
        // and in DisplayText.
        if (V.Bool(QStringLiteral("IncludeOlder"))) {
            S.Where(QStringLiteral("BirthDate <= :Date"));
            S.DateParam(QStringLiteral("Date"), Upper);
        } else if (V.Bool(QStringLiteral("IncludeYounger"))) {
            S.Where(QStringLiteral("BirthDate >= :Date"));
            S.DateParam(QStringLiteral("Date"), Lower);
        } else {
            S.Where(QStringLiteral("(BirthDate >= :StartDate AND BirthDate <= :EndDate)"));
            S.DateParam(QStringLiteral("StartDate"), Lower);
            S.DateParam(QStringLiteral("EndDate"), Upper);
        }
    };
    D.Restriction = QStringLiteral("PATIENTID IN ") + DmmRunRows;
    D.ColumnCaption = DmmTr("Birth Date");
    D.ColumnField = QStringLiteral("BirthDate");
    D.DisplayText = [](const TDMValues &V, const auto &) {
        // Statement asks for UseAge while this asks for UseDateRange, so the text and the search
        // agree only while exactly one of the two is set.
        if (V.Bool(QStringLiteral("UseDateRange")))
            return DmmTr("Birthdate of patient / non-patient between ") +
                   DmmDate(V.Date(QStringLiteral("BirthdateStart"))) + DmmTr(" and ") +
                   DmmDate(V.Date(QStringLiteral("BirthdateEnd")));
        QString Text = DmmTr("Patient / Non-Patient ") + V.Text(QStringLiteral("AgeValue")) +
                       DmmTr(" year(s) of age");
        if (V.Bool(QStringLiteral("IncludeOlder")))
            Text += DmmTr(" or older");
        else if (V.Bool(QStringLiteral("IncludeYounger")))
            Text += DmmTr(" or younger");
        return Text;
    };
    return D;
}

TDataMiningCriteriaDecl DmmChartNumber() {
    TDataMiningCriteriaDecl D = DmmDecl("175DA2EBB3F54ABC860B6C4122879984", "Patient Chart Number",
                                        "TfrmDataMiningChartNumber",
                                        "TDataMiningChartNumberWrapper", "Criteria: Chart Number");
    const QString Type = QStringLiteral("CRITERIATYPE");
    D.Controls = {
        {.Kind = K::dckOption,
         .Name = "rdoBlank",
         .Caption = DmmTr("Patient chart number is blank"),
         .Criteria = Type,
         .Value = QStringLiteral("BLANK"),
         .Default = true},
        {.Kind = K::dckOption,
         .Name = "rdoNotBlank",
         .Caption = DmmTr("Patient chart number is not blank"),
         .Criteria = Type,
         .Value = QStringLiteral("NOTBLANK")},
        {.Kind = K::dckOption,
         .Name = "rdoLike",
         .Caption = DmmTr("Patient chart number is like:"),
         .Criteria = Type,
         .Value = QStringLiteral("LIKE")},
        {.Kind = K::dckEdit,
         .Name = "edtLike",
         .Criteria = QStringLiteral("CHARTNUMLIKE"),
         .EnabledBy = "rdoLike",
         .SameRow = true},
    };
    D.Statement = [Type](const TDMValues &V, TDMStatement &S) {
        S.Line(QStringLiteral("SELECT PATIENTID FROM Patients"));
        const QString Kind = V.Text(Type);
        // A new option needs its own branch here and in DisplayText, because an unmatched value
        // adds no condition and yields an empty text.
        if (Kind == QLatin1String("BLANK")) {
            S.Where(QStringLiteral("((CHARTNUMBER = '') OR (CHARTNUMBER IS NULL))"));
        } else if (Kind == QLatin1String("NOTBLANK")) {
            // Leaves out NULL too, as NULL <> '' is not true in SQL, so this is the exact opposite
            // of the blank test.
            S.Where(QStringLiteral("(CHARTNUMBER <> '')"));
        } else if (Kind == QLatin1String("LIKE")) {
            S.Where(QStringLiteral("(UPPER(CHARTNUMBER) LIKE :ChartNumLike)"));
            S.Param(QStringLiteral("ChartNumLike"),
                    Variant(DmmLike(V.Text(QStringLiteral("CHARTNUMLIKE")))));
        }
    };
    D.Restriction = QStringLiteral("Patients.PATIENTID IN ") + DmmRunRows;
    D.PatientIDField = QStringLiteral("PATIENTID");
    D.DisplayText = [Type](const TDMValues &V, const auto &) {
        const QString Kind = V.Text(Type);
        if (Kind == QLatin1String("BLANK"))
            return DmmTr("Patient chart number is blank");
        if (Kind == QLatin1String("NOTBLANK"))
            return DmmTr("Patient chart number is not blank");
        // The placeholder is filled after translation, so a translator can move it within the
        // sentence. Typed 12A gives: Patient chart number is like "12A".
        if (Kind == QLatin1String("LIKE"))
            return DmmTr("Patient chart number is like %s")
                .replace(QStringLiteral("%s"), QLatin1Char('"') +
                                                   V.Text(QStringLiteral("CHARTNUMLIKE")) +
                                                   QLatin1Char('"'));
        return QString();
    };
    return D;
}

TDataMiningCriteriaDecl DmmSex() {
    TDataMiningCriteriaDecl D =
        DmmDecl("2E8209DC45A240A4B05AE31F36A89F39", "Sex", "TfrmDataMiningPatientSex",
                "TDataMiningPatientSexWrapper", "Criteria: Patient / Non-Patient Sex");
    D.Controls = {
        {.Kind = K::dckLabel,
         .Name = "lblSex",
         .Caption = DmmTr("Include all patients / non-patients whose sex is...")},
        {.Kind = K::dckList,
         .Name = "cbxSex",
         .Criteria = QStringLiteral("SexValue"),
         .Required = DmmTr("A sex must be selected to continue."),
         .Items = [](TStrings &Codes,
                     TStrings &Captions) { FillSexValues(Codes, Captions, false); }},
    };
    D.Statement = [](const TDMValues &V, TDMStatement &S) {
        const QString Sex = V.Text(QStringLiteral("SexValue"));
        // With no sex stored there is nothing to compare, so Skip is called and no SQL is added.
        if (Sex.isEmpty()) {
            S.Skip();
            return;
        }
        S.Line(QStringLiteral("SELECT PATIENTID, SEX FROM PATIENTS"));
        S.Where(QStringLiteral("SEX = :Sex"));
        S.Param(QStringLiteral("Sex"), Variant(Sex));
    };
    D.Restriction = QStringLiteral("PATIENTID IN ") + DmmRunRows;
    D.PatientIDField = QStringLiteral("PATIENTID");
    D.ColumnCaption = DmmTr("Sex");
    D.ColumnField = QStringLiteral("SEX");
    D.DisplayText = [](const TDMValues &, const auto &Shown) {
        return DmmTr("Patient Sex is ") + Shown(QStringLiteral("SexValue"));
    };
    return D;
}

TDataMiningCriteriaDecl DmmCommPref() {
    TDataMiningCriteriaDecl D = DmmDecl(
        "8F4DD9A2D31946EC914CD260F530F3DF", "Patient Communication Preference",
        "TfrmDataMiningPatientCommunicationPreference",
        "TDataMiningPatientCommunicationPreferenceWrapper", "Patient Communication Preference");
    D.Controls = {
        {.Kind = K::dckList,
         .Name = "cbxCommPref",
         .Caption = DmmTr("Patient's Communication Preference"),
         .Criteria = QStringLiteral("CommPref"),
         .Items =
             [](TStrings &Codes, TStrings &Captions) {
                 // The same list fills the box here and turns the code back into its name in
                 // DisplayText, so the two can't drift apart.
                 PatientConstsShared()->ConfidentialCommunicationPreferences.FillList(Codes,
                                                                                      Captions);
             }},
    };
    D.Statement = [](const TDMValues &V, TDMStatement &S) {
        S.Line(QStringLiteral("SELECT PatientID FROM Patients"));
        S.Where(QStringLiteral("CONFIDENTIALCOMMPREF = :COMMPREF"));
        S.Param(QStringLiteral("COMMPREF"), Variant(V.Text(QStringLiteral("CommPref"))));
    };
    D.Restriction = QStringLiteral("PATIENTID IN ") + DmmRunRows;
    D.DisplayText = [](const TDMValues &V, const auto &) {
        return DmmTr("Patient communication preference is ") +
               PatientConstsShared()->ConfidentialCommunicationPreferences.GetItemName(
                   V.Text(QStringLiteral("CommPref")));
    };
    return D;
}

std::vector<TDataMiningCriteriaDecl> DmmTypes() {
    // A new criterion has to be added here to be found, since DataMiningCriteriaMainFactory
    // searches this list alone.
    std::vector<TDataMiningCriteriaDecl> Types;
    Types.push_back(DmmInsurance());
    // The middle arguments run control name, caption, criteria key, column and SQL parameter. Here
    // the key and the column are both DOCTORID, so swapping them in DmmByRecord would go unnoticed
    // for the provider but break the referral source.
    Types.push_back(DmmByRecord(
        "D262F68D8F754E728F2FD1AC22A842EF", "Default Provider", "TfrmDataMiningDefaultProvider",
        "TDataMiningDefaultProviderWrapper", "Default Provider Criteria", "bedProvider", "Provider",
        "DOCTORID", "DOCTORID", "DoctorID", DmmProviderPick(),
        "A provider must be selected to continue.", "Default provider "));
    Types.push_back(DmmCreated());
    Types.push_back(DmmPatientOrNot());
    Types.push_back(DmmBirthdate());
    Types.push_back(DmmChartNumber());
    Types.push_back(DmmByRecord(
        "63D164464FC64C608083A6E529B651D8", "Patient Referral Source",
        "TfrmDataMiningPatientReferralSource", "TDataMiningPatientReferralSourceWrapper",
        "Patient Referral Source Criteria", "bedReferralSource", "Patient Referral Source",
        "PATREFSRCID", "PATIENTREFERRALSOURCEID", "PATREFSRCID", DmmReferralSourcePick(),
        "A patient referral source must be selected to continue.", "Patient referral source "));
    Types.push_back(DmmByRecord(
        "80FFFCE6B1174D0BB09C1C2A08429FBF", "Patient Class", "TfrmDataMiningPatientClass",
        "TDataMiningPatientClassWrapper", "Patient Class Criteria", "bedPatientClass",
        "Patient Class", "PATIENTCLASSID", "PATIENTCLASSID", "PATIENTCLASSID",
        DmmPatientClassPick(), "A patient class must be selected to continue.", "Patient class "));
    Types.push_back(DmmSex());
    Types.push_back(DmmCommPref());
    return Types;
}

} // namespace

const std::vector<TDataMiningCriteriaDecl> &DataMiningCriteriaMainTypes() {
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. The titles and captions are translated at that moment, and a later change of language
    // does not reach them.
    static const std::vector<TDataMiningCriteriaDecl> Types = DmmTypes();
    return Types;
}

// An unknown ID gives an empty result rather than an exception, so the caller has to test for it
// before use.
TZOLTPlugInFactoryProc DataMiningCriteriaMainFactory(const char *ItemID) {
    for (const TDataMiningCriteriaDecl &Decl : DataMiningCriteriaMainTypes())
        if (qstrcmp(Decl.ItemID, ItemID) == 0)
            return DataMiningCriteriaFactory(Decl);
    return {};
}
