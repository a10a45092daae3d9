/*
 * Builds one X12 5010 837 interchange in memory from the claims dataset and puts it on disk once
 * it is whole. WriteANSI837ClaimFile runs a T837Run, whose Build writes the envelope and calls
 * Claim for each row; Claim loads visit, coverage and payer, then calls the loop methods in the
 * order their segments must appear. These methods share the look-ups, the HL counter and the
 * claim's fields, so later ones rely on rows that earlier ones opened. Gaps in the data become
 * messages and the run goes on, while missing key records throw.
 */
#include "uANSIX12v5010_837Writer.h"

#include "uANSIX12v5010.h"
#include "uANSIX12v5010_837.h"
#include "uANSIX12v5010_837Lib.h"
#include "uClaimData.h"
#include "uEDIInclude.h"

#include "EDI/uANSIX12v5010Include.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QTemporaryFile>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>

namespace {

using namespace ANSI837Lib;

constexpr const char *WrSqlTrans = "SELECT TransactionType, TransactionDate, DetailID, LocationID, "
                                   "PatientID FROM Trans WHERE TransactionID = :ID";
constexpr const char *WrSqlInsComp =
    "SELECT INSURANCENAME, INSURANCEMAILINGNAME, INSURANCETYPE, INSURANCETYPECODEMSP, "
    "CLAIMADDRESSID, EMCPROVIDERNUMBERTYPEID, EMCREFERNUMBERTYPEID, LABPROCEDURESREQREFERRAL, "
    "EMCPOSCODECOLLECTIONID, EMCTOSCODECOLLECTIONID FROM InsComp WHERE INSURANCEID = :ID";
constexpr const char *WrSqlInsAddr = "SELECT STREET, STREET2, CITY, STATE, ZIPCODE FROM InsAddr "
                                     "WHERE INSURANCEADDRESSID = :ID";
constexpr const char *WrSqlDoctor =
    "SELECT DoctorID, FirstName, MiddleName, LastName, NAMESUFFIX, NameAlias, NPINUMBER, "
    "NPIGROUPNUMBER, TAXNUMBER, ISSOCIALSECURITY, TAXONOMYCODE, TAXONOMYCODEGROUP, PINNUMBER "
    "FROM Doctors WHERE DoctorID = :ID";
// The left join keeps a number whose type has no row in ProvNumT; its IDENTIFIERTYPE then reads as
// blank, and BillingProvider reports it with message 8.
constexpr const char *WrSqlProvNum =
    "SELECT ProvNum.PROVIDERNUMBER, ProvNum.GROUPNUMBER, ProvNumT.IDENTIFIERTYPE FROM ProvNum "
    "LEFT JOIN ProvNumT ON ProvNumT.PROVIDERNUMBERTYPEID = ProvNum.PROVIDERNUMBERTYPEID WHERE "
    "ProvNum.DOCTORID = :DoctorID AND ProvNum.PROVIDERNUMBERTYPEID = :TypeID AND "
    "ProvNum.LOCATIONID = :LocationID";
// There is no WHERE here: the office with the lowest OfficeID is the one used, because Build opens
// this once and nothing moves past the first row.
constexpr const char *WrSqlOffice =
    "SELECT OfficeName, Street, Street2, City, State, Zipcode, PHYSICALSTREET, PHYSICALSTREET2, "
    "PHYSICALCITY, PHYSICALSTATE, PHYSICALZIPCODE FROM Office ORDER BY OfficeID";
constexpr const char *WrSqlVisit =
    "SELECT VisitType, ConditionRelatedTo, ConditionRelatedToDate, ConditionRelatedToState, "
    "InitialTreatmentDate, DATELASTSEEN, VisitStartDate, FacilityID, PriorAuthorizationNumber, "
    "OrigClaimNum, ReferredByID, SupervisingDoctorID, DiagnosisCodeID1, DiagnosisCodeID2, "
    "DiagnosisCodeID3, DiagnosisCodeID4, DiagnosisCodeID5, DiagnosisCodeID6, DiagnosisCodeID7, "
    "DiagnosisCodeID8, DiagnosisCodeID9, DiagnosisCodeID10, DiagnosisCodeID11, DiagnosisCodeID12 "
    "FROM Visits WHERE VisitID = :ID";
constexpr const char *WrSqlDiag =
    "SELECT DiagnosisCode, CodeType FROM DiagCode WHERE DiagnosisCodeID = :ID";
constexpr const char *WrSqlReferDoc =
    "SELECT FIRSTNAME, MIDDLENAME, LASTNAME, NAMESUFFIX, NAMEALIAS, "
    "NPINUMBER FROM ReferDoc WHERE REFERDOCTORID = :ID";
constexpr const char *WrSqlReferNum =
    "SELECT RefrNum.ReferNumber, RefrNumT.IdentifierType FROM RefrNum LEFT JOIN RefrNumT ON "
    "RefrNumT.ReferNumberTypeID = RefrNum.ReferNumberTypeID WHERE RefrNum.ReferDoctorID = :ID "
    "AND RefrNum.ReferNumberTypeID = :TypeID";
constexpr const char *WrSqlFacility =
    "SELECT FACILITYNAME, NPINUMBER, STREET, STREET2, CITY, STATE, "
    "ZIPCODE FROM Facility WHERE FACILITYID = :ID";
constexpr const char *WrSqlLocation = "SELECT LOCATIONNAME, STREET, STREET2, CITY, STATE, ZIPCODE "
                                      "FROM Locations WHERE LOCATIONID = :ID";
// The order by SubTransactionID keeps the LX line numbers the same when a visit is written again.
constexpr const char *WrSqlSubTrans =
    "SELECT SubTransactionID, SubTransactionAmount, DetailID FROM SubTrans WHERE TransactionID = "
    ":ID AND TransactionType = 'V' ORDER BY SubTransactionID";
constexpr const char *WrSqlTreatment =
    "SELECT TreatmentID, ProcedureCodeID, ProcedureCodeModifier1, ProcedureCodeModifier2, "
    "ProcedureCodeModifier3, ProcedureCodeModifier4, Quantity, StartDate, EndDate, Diagnosis1, "
    "Diagnosis2, Diagnosis3, Diagnosis4, Diagnosis5, Diagnosis6, Diagnosis7, Diagnosis8, "
    "Diagnosis9, Diagnosis10, Diagnosis11, Diagnosis12, EMG, EPSDT, Claim, UseDefaultPOS, "
    "UseDefaultTOS, OralCavity, Tooth, Surface, MEAREFID, MEAQUAL, MEAVALUE, NDCNumber, "
    "NDCQuantity, NDCQuantityQual FROM Treatmnt WHERE TreatmentID = :ID";
constexpr const char *WrSqlTreatmentNotes = "SELECT TreatmentNoteQual, TreatmentNote FROM "
                                            "TreatmntNotes WHERE TreatmentID = :ID ORDER BY "
                                            "TreatmentNoteID";
constexpr const char *WrSqlProcedure = "SELECT ProcedureCode, REQUIRESMAMMOGRAPHYNUM FROM ProcCode "
                                       "WHERE ProcedureCodeID = :ID";
constexpr const char *WrSqlProcPOS =
    "SELECT PosCodes.POSCODE FROM ProcPOS INNER JOIN PosCodes ON PosCodes.POSCODEID = "
    "ProcPOS.POSCodeID WHERE ProcPOS.ProcedureCodeID = :ID AND ProcPOS.POSCodeCollectionID = "
    ":CollID";
constexpr const char *WrSqlTreatPOS =
    "SELECT PosCodes.POSCODE FROM TreatPOS INNER JOIN PosCodes ON PosCodes.POSCODEID = "
    "TreatPOS.POSCodeID WHERE TreatPOS.TreatmentID = :ID AND TreatPOS.POSCodeCollectionID = "
    ":CollID";
constexpr const char *WrSqlProcTOS =
    "SELECT TosCodes.TOSCODE FROM ProcTOS INNER JOIN TosCodes ON TosCodes.TOSCODEID = "
    "ProcTOS.TOSCodeID WHERE ProcTOS.ProcedureCodeID = :ID AND ProcTOS.TOSCodeCollectionID = "
    ":CollID";
constexpr const char *WrSqlTreatTOS =
    "SELECT TosCodes.TOSCODE FROM TreatTOS INNER JOIN TosCodes ON TosCodes.TOSCODEID = "
    "TreatTOS.TOSCodeID WHERE TreatTOS.TreatmentID = :ID AND TreatTOS.TOSCodeCollectionID = "
    ":CollID";

// Provider-number types the shared doctor constants reserve.
constexpr int WrCLIANumberType = -1;
constexpr int WrMammographyNumberType = -2;

using C837 = TANSIX12v5010_837Consts;

// State for one file. The HL counter, the provider key and the separator flag are not reset by
// Build, so an object serves a single run. Parameters, claims, status procedure, COB object and
// place are held by reference and must outlive it.
class T837Run final : public TANSI837CoordinationOfBenefits::TRun {
public:
    T837Run(const TANSI837Params &Params, TdatClaimData &Claims, const TZOLTStatusProc &Status,
            IEDIMsgs *Msgs, TANSI837CoordinationOfBenefits &COB, TANSI837RunPlace &Place)
        : P(Params)
        , FClaims(*Claims.cdsClaims)
        , FStatus(Status)
        , FMsgs(Msgs)
        , FCOB(COB)
        , FPlace(Place)
        , FGen(&File) {
        // SubElementSeparator must hold at least one character, since at(0) has no check of its
        // own. It is set here before FReserved is put together below.
        File.ComponentSeparator = P.SubElementSeparator.at(0).toLatin1();
        File.SetAllUppercase(P.UpperCase);
        // The characters that a data value may not contain: the file's own delimiters, line
        // breaks, and the component and repetition separators. Put tests values against this set.
        FReserved = File.ReservedChars() + QByteArray("\r\n") + File.ComponentSeparator +
                    File.RepetitionSeparator;
        FDental = File.Dental;
    }

    QByteArray Build();

    // -- values and messages
    TANSIX12v5010GeneratorHelper &Gen() override { return FGen; }
    const TANSI837Params &Params() const override { return P; }
    void Msg(int ID, const QString &Text, const QString &RecordID = {}) override;
    // Sets an element (Pos) or a composite's component (Pos, Comp from 1); a value holding a
    // separator is left out with a message naming its record.
    void Put(TClaimRecord *Record, int Pos, const QString &Value, int Comp = 0) override;
    void SetContext(const QString &What) override { FContext = What; }

private:
    // Numbers and formatted dates consist of digits and signs, so they skip the separator test
    // that Put makes. Unlike Put with an empty string, a zero is written.
    void PutInt(TClaimRecord *Record, int Pos, int Value) {
        Record->ClaimField(Pos)->SetAsInteger(Value);
    }
    void PutDate(TClaimRecord *Record, int Pos, TDateTime Value) {
        Record->ClaimField(Pos)->SetAsString(FormatDateTime(QStringLiteral("yyyymmdd"), Value));
    }
    template <class T> T *Add() { return FGen.AddRecord<T>(); }
    void N3N4(const T837Address &Address);
    void DTP(const char *Qualifier, TDateTime Value);
    void Ref(const QString &Qualifier, const QString &Value);

    QString PatientLabel() const;
    QString VisitLabel() const;
    QString DoctorShortName() const;
    QString DoctorFullName() const;
    QString TaxNumber() const { return KeepAlphaNumerics(Doctor.S("TAXNUMBER")); }

    // -- the loops
    void Header();
    void Claim();
    void BillingProvider();
    void Subscriber();
    void Payer();
    // N3/N4 from the person's mailing address (message 6 without a whole one) and DMG.
    void PersonAddressAndDemographics();
    void Patient();
    void ClaimInformation();
    void ReferringProvider();
    void RenderingProvider();
    void ServiceFacility();
    void SupervisingProvider();
    void ServiceLines();
    void ProviderName(TClaimRecord *NM1, const T837Lookup &Who, const char *Suffix);
    // NM108/NM109 XX with the NPI, as the guide identifies a provider; message 17 without.
    void ProviderNPI(TClaimRecord *NM1, const QString &NPI, int DoctorID);
    void NeedDoctor(int DoctorID, const QString &NotFound);
    QString POSCode(const T837Lookup &Treatment, int ProcedureCodeID);
    QString TOSCode(const T837Lookup &Treatment, int ProcedureCodeID);

    const TANSI837Params &P;
    TClientDataSet &FClaims;
    const TZOLTStatusProc &FStatus;
    IEDIMsgs *FMsgs;
    TANSI837CoordinationOfBenefits &FCOB;
    TANSI837RunPlace &FPlace;
    // Declared ahead of FGen, which is given its address, so that the file exists before the
    // helper and outlives it.
    TANSIX12v5010_837 File;
    TANSIX12v5010GeneratorHelper FGen;
    TANSI837CoordinationOfBenefits::TClaim FCOBClaim;
    QByteArray FReserved;
    bool FDental = false;
    bool FSeparatorFound = false;
    // Names the record now being written, for the separator message in Put. A method that switches
    // it to a provider, payer or facility must see that the patient is set again before patient
    // data follows.
    QString FContext;
    TStringList FValues;

    // Run state.
    int FHL = 0;
    int FBillingHL = 0;
    // Kept because HL04 starts as "0" and has to be changed to "1" once a subscriber is written
    // below this level.
    TX12v5010HL *FBillingHLRecord = nullptr;
    // Makes the first claim open a billing loop even if its doctor, location and number type are
    // all 0 and so equal the initial key.
    bool FHaveProviderKey = false;
    int FLastDoctor = 0, FLastLocation = 0, FLastNumberType = 0;
    // Set by BillingProvider and read by ServiceFacility. It stays valid across the claims that
    // follow under the same billing provider.
    T837Address FBillingAddress;

    // The claim being written.
    int ClaimDoctorID = 0, ClaimPatientID = 0, ClaimTransID = 0, ClaimLocationID = 0;
    int ClaimNumberTypeID = 0, ClaimOrder = 0;
    bool ClaimCorrected = false, ClaimVoided = false;
    TDateTime VisitDate;
    int VisitDetailID = 0, VisitLocationID = 0, VisitPatientID = 0;
    bool InsuredIsPatient = false;
    QString PatientName;
    int PatientIDValue = 0;
    int SubscriberHL = 0;
    TX12v5010HL *SubscriberHLRecord = nullptr;
    // Indexed by slot number 1 to 12, with element 0 unused. True means the visit names a
    // diagnosis there, even if its code was not found.
    bool DiagnosisInSlot[13] = {};
    // The HI position each filled slot was packed into.
    int PackedPosition[13] = {};
    bool EPSDT = false;
    // CLM, CRC, Admission and Discharge point at records already in the file, which are completed
    // or removed once the service lines are known. Claim clears them first, since the previous
    // claim's records must not be touched.
    TX12v5010CLM *CLM = nullptr;
    TX12v5010CRC *CRC = nullptr;
    TClaimRecord *Admission = nullptr;
    TClaimRecord *Discharge = nullptr;
    Currency Total;

    T837Lookup Trans{WrSqlTrans};
    T837Lookup PatIns{WrSqlPatIns};
    T837Lookup InsComp{WrSqlInsComp};
    T837Lookup PayorID{WrSqlPayorID};
    T837Lookup InsAddr{WrSqlInsAddr};
    T837Lookup Doctor{WrSqlDoctor};
    T837Lookup ProvNum{WrSqlProvNum};
    T837Lookup Office{WrSqlOffice};
    T837Lookup Person{WrSqlPatient};
    T837Lookup PatAddr{WrSqlPatAddr};
    T837Lookup Visit{WrSqlVisit};
    T837Lookup Diag{WrSqlDiag};
    T837Lookup ReferDoc{WrSqlReferDoc};
    T837Lookup ReferNum{WrSqlReferNum};
    T837Lookup Facility{WrSqlFacility};
    T837Lookup Location{WrSqlLocation};
    T837Lookup SubTrans{WrSqlSubTrans};
    T837Lookup Treatment{WrSqlTreatment};
    T837Lookup Notes{WrSqlTreatmentNotes};
    T837Lookup Procedure{WrSqlProcedure};
    T837Lookup CodeLookup{WrSqlProcPOS};
    T837Lookup TreatPOS{WrSqlTreatPOS};
    T837Lookup ProcTOS{WrSqlProcTOS};
    T837Lookup TreatTOS{WrSqlTreatTOS};
};

// Without a message receiver the text is dropped and the run continues unchanged. Each message
// goes out as an error, and the ID value is attached only when a record was given.
void T837Run::Msg(int ID, const QString &Text, const QString &RecordID) {
    if (!FMsgs)
        return;
    FValues.Clear();
    if (!RecordID.isEmpty())
        FValues.SetValues(QStringLiteral("ID"), RecordID);
    FMsgs->AddMsg(ID, TEDIMsgType::mtError, Text, &FValues);
}

// An empty value does nothing, so Put cannot clear what an element already holds. Calling it again
// with a non-empty value replaces the earlier one, as the HL child flags need.
void T837Run::Put(TClaimRecord *Record, int Pos, const QString &Value, int Comp) {
    if (Value.isEmpty())
        return;
    // One separator inside a value would shift the elements after it for the reader of the file.
    // With ':' as component separator, "A:B" is therefore left out whole. The run goes on so that
    // further cases are listed too, and Build refuses the file at the end.
    for (QChar C : Value)
        if (C.unicode() < 128 && FReserved.contains(char(C.unicode()))) {
            FSeparatorFound = true;
            Msg(ANSI837Msgs::ValueHoldsSeparator,
                WrText("A value holds a character that separates the file's data (%1 of %2): "
                       "%3")
                    .arg(Record->ClaimRecordName, FContext, Value),
                FContext);
            return;
        }
    TClaimField *Field = Record->ClaimField(Pos);
    // Comp counts from 1 and SubClaimField from 0; Comp 0 means the element itself.
    if (Comp > 0)
        Field = Field->SubClaimField(Comp - 1);
    Field->SetAsString(Value);
}

void T837Run::N3N4(const T837Address &Address) {
    auto *N3 = Add<TX12v5010N3>();
    Put(N3, 1, Address.Street);
    Put(N3, 2, Address.Street2);
    auto *N4 = Add<TX12v5010N4>();
    Put(N4, 1, Address.City);
    Put(N4, 2, Address.State);
    Put(N4, 3, WrZipDigits(Address.Zipcode));
}

void T837Run::DTP(const char *Qualifier, TDateTime Value) {
    auto *Segment = Add<TX12v5010DTP>();
    Put(Segment, 1, QLatin1String(Qualifier));
    Put(Segment, 2, QLatin1String(_ANSIX12v5010CommonConstsDTP.D8));
    PutDate(Segment, 3, Value);
}

void T837Run::Ref(const QString &Qualifier, const QString &Value) {
    auto *Segment = Add<TX12v5010REF>();
    Put(Segment, 1, Qualifier);
    Put(Segment, 2, Value);
}

// Subscriber first fills these two fields with the insured, and Patient then fills them with the
// patient. A label therefore names whoever is being written at that moment.
QString T837Run::PatientLabel() const {
    return QString::number(PatientIDValue) + QStringLiteral(" - ") + PatientName;
}

QString T837Run::VisitLabel() const {
    return PatientLabel() + QStringLiteral(" - Visit: ") + FormatDateTime(WrDateFormat, VisitDate);
}

// Reads the row now in Doctor, so NeedDoctor must have loaded the provider meant. The alias goes
// ahead of the full name.
QString T837Run::DoctorShortName() const {
    const QString Alias = Doctor.S("NameAlias").trimmed();
    return Alias.isEmpty() ? DoctorFullName() : Alias;
}

QString T837Run::DoctorFullName() const {
    QStringList Parts;
    for (const char *Name : {"FirstName", "MiddleName", "LastName", "NAMESUFFIX"})
        if (const QString Part = Doctor.S(Name).trimmed(); !Part.isEmpty())
            Parts << Part;
    return Parts.join(u' ');
}

QByteArray T837Run::Build() {
    if (FClaims.IsEmpty())
        throw Exception(WrText("There are no claims to generate file for!"));
    // Brings the claims of a doctor together so that Claim can keep them under one billing loop.
    // The index is set on the caller's own dataset and stays set afterwards.
    FClaims.SetIndexFieldNames(QStringLiteral("DoctorID"));
    Office.Open();
    Header();
    const int Count = FClaims.RecordCount();
    int Done = 0;
    // -1 means that no claim has been reached, so a failure in the header is not blamed on a
    // patient.
    FPlace.PatientID = -1;
    for (FClaims.First(); !FClaims.Eof(); FClaims.Next()) {
        Claim();
        ++Done;
        if (FStatus) {
            bool Cancel = false;
            // Whole percent, rounded down: the third of eight claims reports 300 / 8 = 37. Count
            // is not 0 here because an empty dataset was refused above.
            FStatus(Done * 100 / Count, QString(), Cancel);
            if (Cancel)
                Abort();
        }
    }
    // The trailers repeat the number that Header put in ST, GS and ISA, as X12 requires each pair
    // to match. The two counts of 1 stand for one transaction set in the group and one group in
    // the interchange.
    FGen.GenSE(P.SubNum);
    auto *GE = Add<TX12v5010GE>();
    PutInt(GE, 1, 1);
    PutInt(GE, 2, P.SubNum);
    auto *IEA = Add<TX12v5010IEA>();
    PutInt(IEA, 1, 1);
    PutInt(IEA, 2, P.SubNum);
    // Tested after the last claim, so that one run lists the offending values of all claims.
    // Throwing here keeps WriteANSI837ClaimFile from reaching the disk.
    if (FSeparatorFound)
        throw Exception(WrText("A value of the claims holds a character that separates the "
                               "file's data; the validation lists where."));
    return File.AsBytes();
}

void T837Run::Header() {
    const TDateTime Today = Date();
    const TDateTime Now_ = Now();
    auto *ISA = Add<TX12v5010ISA>();
    // A blank entry changes the qualifier to "00", which tells the receiver that the element after
    // it carries no information.
    const bool Auth = !WrBlank(P.AuthorizationInfo);
    const bool Security = !WrBlank(P.SecurityInfo);
    Put(ISA, 1, QLatin1String(Auth ? "03" : "00"));
    if (Auth)
        Put(ISA, 2, P.AuthorizationInfo.leftJustified(10));
    Put(ISA, 3, QLatin1String(Security ? "01" : "00"));
    if (Security)
        Put(ISA, 4, P.SecurityInfo.leftJustified(10));
    Put(ISA, 5,
        WrBlank(P.InterchangeSenderIDQual) ? QStringLiteral("ZZ") : P.InterchangeSenderIDQual);
    // ISA has fixed-width elements, so sender and receiver are filled with blanks: a three-letter
    // ID is followed by twelve spaces.
    Put(ISA, 6, P.InterchangeSenderID.leftJustified(15));
    Put(ISA, 7,
        WrBlank(P.InterchangeReceiverIDQual) ? QStringLiteral("ZZ") : P.InterchangeReceiverIDQual);
    Put(ISA, 8, P.InterchangeReceiverID.leftJustified(15));
    ISA->InterchangeDate()->SetAsDateTime(Today);
    ISA->InterchangeTime()->SetAsDateTime(Now_);
    // The repetition separator here and the component separator in ISA16 are written raw, because
    // Put would reject both as reserved characters. A reader of the file learns the separators
    // from these two places.
    ISA->ClaimField(11)->SetRawValue(QByteArray(1, File.RepetitionSeparator));
    PutInt(ISA, 13, P.SubNum);
    Put(ISA, 14, QStringLiteral("1"));
    Put(ISA, 15, QLatin1String(P.Test ? "T" : "P"));
    ISA->ClaimField(16)->SetRawValue(P.SubElementSeparator.left(1).toLatin1());

    // Depends on the file's own dental flag, not on the visit type of a claim.
    const QString Version =
        QLatin1String(FDental ? C837::DentalVersion : C837::ProfessionalVersion);
    auto *GS = Add<TX12v5010GS>();
    Put(GS, 1, QStringLiteral("HC"));
    SetContext(WrText("the claim profile"));
    Put(GS, 2, P.ApplicationSendersCode);
    if (P.ApplicationSendersCode.isEmpty())
        Msg(23, WrText("Application Sender's Code is blank."));
    Put(GS, 3, P.ApplicationReceiversCode);
    if (P.ApplicationReceiversCode.isEmpty())
        Msg(24, WrText("Application Receiver's Code is blank."));
    GS->Date()->SetAsDateTime(Today);
    GS->ClaimField(5)->SetAsDateTime(Now_);
    PutInt(GS, 6, P.SubNum);
    Put(GS, 7, QStringLiteral("X"));
    Put(GS, 8, Version);
    // Build closes this set with GenSE and the same number.
    FGen.GenST(QStringLiteral("837"), P.SubNum);

    auto *BHT = Add<TX12v5010BHT>();
    Put(BHT, 1, QStringLiteral("0019"));
    Put(BHT, 2, QStringLiteral("00"));
    Put(BHT, 3, QString::number(P.SubNum));
    BHT->ClaimField(4)->SetAsDateTime(Today);
    BHT->ClaimField(5)->SetAsDateTime(Now_);
    Put(BHT, 6, QStringLiteral("CH"));

    auto *Submitter = Add<TX12v5010NM1>();
    Put(Submitter, 1, QLatin1String(C837::NM1.Qualifiers.Submitter));
    Put(Submitter, 2, QStringLiteral("2"));
    Put(Submitter, 3, P.SubmitterName);
    if (WrBlank(P.SubmitterName))
        Msg(31, WrText("The Submitter Name is blank."));
    Put(Submitter, 8, QStringLiteral("46"));
    Put(Submitter, 9, P.SubmitterID);
    if (WrBlank(P.SubmitterID))
        Msg(33, WrText("The Submitter ID is blank."));
    auto *PER = Add<TX12v5010PER>();
    Put(PER, 1, QStringLiteral("IC"));
    Put(PER, 2, P.EDIContactName);
    // At most one of these three messages appears, in the order blank, single word, same as the
    // submitter.
    if (WrBlank(P.EDIContactName))
        Msg(30, WrText("The EDI Contact name is blank."));
    else if (!P.EDIContactName.contains(u' '))
        Msg(32, WrText("The EDI Contact name must contain at least one space (must be at least "
                       "two words)."));
    else if (P.EDIContactName == P.SubmitterName)
        Msg(34, WrText("The EDI Contact Name cannot be the same as the Submitter Name."));
    Put(PER, 3, QStringLiteral("TE"));
    Put(PER, 4, P.EDIContactPhone);
    if (WrBlank(P.EDIContactPhone))
        Msg(35, WrText("The EDI Contact Phone Number is blank."));

    auto *Receiver = Add<TX12v5010NM1>();
    Put(Receiver, 1, QLatin1String(C837::NM1.Qualifiers.Receiver));
    Put(Receiver, 2, QStringLiteral("2"));
    Put(Receiver, 3, P.ReceiverName);
    if (WrBlank(P.ReceiverName))
        Msg(36, WrText("The Receiver Name is blank."));
    Put(Receiver, 8, QStringLiteral("46"));
    Put(Receiver, 9, P.ReceiverID);
    if (WrBlank(P.ReceiverID))
        Msg(37, WrText("The Receiver ID is blank."));
}

// Writes one claim from its row to its total. The order of the calls is the order of the segments
// in the file, and the look-ups opened at the top serve the methods below.
void T837Run::Claim() {
    const auto F = [this](const char *Name) { return FClaims.FieldByName(QLatin1String(Name)); };
    ClaimDoctorID = F("DoctorID")->AsInteger();
    ClaimPatientID = F("PatientID")->AsInteger();
    ClaimTransID = F("LinkedTransactionID")->AsInteger();
    ClaimOrder = F("InsuranceOrderID")->AsInteger();
    ClaimLocationID = F("LocationID")->AsInteger();
    ClaimNumberTypeID = F("ProviderNumberTypeID")->AsInteger();
    ClaimCorrected = F("CorrectedClaim")->AsBoolean();
    ClaimVoided = F("VoidedClaim")->AsBoolean();
    // Set before anything can throw. The date is cleared so that a failure while loading this
    // claim does not show the visit date of the one before.
    FPlace.PatientID = ClaimPatientID;
    FPlace.VisitDate = TDateTime();
    // State of the claim before would leak in here: old slots would produce diagnosis pointers
    // this visit does not have, and an old EPSDT flag would keep a CRC that belongs to no line.
    std::fill(std::begin(DiagnosisInSlot), std::end(DiagnosisInSlot), false);
    std::fill(std::begin(PackedPosition), std::end(PackedPosition), 0);
    EPSDT = false;
    Total = Currency();
    CLM = nullptr;
    CRC = nullptr;
    Admission = Discharge = nullptr;

    if (!Trans.Bind("ID", ClaimTransID).Open())
        throw Exception(WrText("Could not find transaction to claim!"));
    VisitDate = Trans.D("TransactionDate");
    VisitDetailID = Trans.I("DetailID");
    VisitLocationID = Trans.I("LocationID");
    FPlace.VisitDate = VisitDate;
    const int VisitPatient = Trans.I("PatientID");
    VisitPatientID = VisitPatient;
    // The coverage is found by the visit's patient, the claim's place in the insurance order and
    // the day of the visit, so a later change of insurance does not affect an older claim.
    if (!PatIns.Bind("PatientID", VisitPatient)
             .Bind("OrderID", ClaimOrder)
             .Bind("OnDate", VisitDate)
             .Bind("OnDate2", VisitDate)
             .Open())
        throw Exception(WrText("Cannot find patient insurance!"));
    // Opened already here because BillingProvider needs the payer's provider number type and
    // Subscriber its insurance type, both before Payer runs.
    if (!InsComp.Bind("ID", PatIns.I("InsuranceID")).Open())
        throw Exception(WrText("Cannot find insurance company of patient insurance!"));
    // Decides the shape of the claim: when the patient owns the policy, the subscriber loop
    // carries the patient's data and the patient loop is left out.
    InsuredIsPatient = PatIns.I("PatientID") == VisitPatient;

    // A new billing loop starts when one part of the key changes. Claims for doctors 4, 4 and 7 at
    // one location and number type give two billing loops. The key is stored after BillingProvider
    // has returned.
    if (!FHaveProviderKey || ClaimDoctorID != FLastDoctor || ClaimLocationID != FLastLocation ||
        ClaimNumberTypeID != FLastNumberType) {
        BillingProvider();
        FHaveProviderKey = true;
        FLastDoctor = ClaimDoctorID;
        FLastLocation = ClaimLocationID;
        FLastNumberType = ClaimNumberTypeID;
    }
    Subscriber();
    Payer();
    Patient();
    ClaimInformation();
    ReferringProvider();
    RenderingProvider();
    ServiceFacility();
    SupervisingProvider();
    // Filled after Patient has run, so that the labels name the patient and not the insured. It is
    // a member because ServiceLines hands it on for each line.
    FCOBClaim = {ClaimTransID,
                 VisitPatientID,
                 ClaimOrder,
                 VisitDate,
                 PatientLabel(),
                 VisitLabel(),
                 QString::number(PatientIDValue)};
    // Called for primary claims too, and ahead of the other COB calls. OnlyPrimary suppresses just
    // the other subscribers' loops.
    FCOB.BeginClaim(*this, FCOBClaim);
    if (!P.OnlyPrimary)
        FCOB.WriteOtherSubscribers(*this, FCOBClaim);
    // The COB object can change the context through TRun, so the patient is named again before the
    // lines.
    SetContext(WrText("patient %1").arg(PatientLabel()));
    ServiceLines();
    // ClaimInformation had to write CRC ahead of the lines, at its place in the claim. It goes out
    // again when no line turned out to be marked EPSDT.
    if (CRC && !EPSDT)
        File.DeleteRecord(CRC);
    // The total is known only now. It adds up the rounded lines so that it balances with them: two
    // lines of 10.005 are written as 10.01 each and give 20.02, where rounding the sum would give
    // 20.01.
    CLM->ClaimField(2)->SetAsString(WrMoneyText(Total));
    FCOB.EndClaim(*this, FCOBClaim, Total);
}

// Replaces the row in the shared Doctor look-up and the context. Whoever loads a doctor other than
// the claim's own must load that one back, and callers set the patient as context again when they
// are done.
void T837Run::NeedDoctor(int DoctorID, const QString &NotFound) {
    if (!Doctor.Bind("ID", DoctorID).Open())
        throw Exception(NotFound);
    SetContext(WrText("provider %1").arg(DoctorFullName()));
}

// Serves doctors and patients alike, since both queries name their columns LastName, FirstName and
// MiddleName. Only the suffix column differs, so it is passed in. NM102 "1" marks a person.
void T837Run::ProviderName(TClaimRecord *NM1, const T837Lookup &Who, const char *Suffix) {
    Put(NM1, 2, QStringLiteral("1"));
    Put(NM1, 3, Who.S("LastName").trimmed());
    Put(NM1, 4, Who.S("FirstName").trimmed());
    Put(NM1, 5, Who.S("MiddleName").trimmed());
    Put(NM1, 7, Who.S(Suffix).trimmed());
}

// The qualifier is written even if the number is blank. The message takes its name from the Doctor
// row, so DoctorID must be the doctor now loaded.
void T837Run::ProviderNPI(TClaimRecord *NM1, const QString &NPI, int DoctorID) {
    Put(NM1, 8, QStringLiteral("XX"));
    Put(NM1, 9, NPI.trimmed());
    if (NPI.trimmed().isEmpty())
        Msg(17, WrText("NPI number blank for provider: %1").arg(DoctorShortName()),
            QString::number(DoctorID));
}

void T837Run::BillingProvider() {
    NeedDoctor(ClaimDoctorID, WrText("Could not find provider!"));
    // The counter runs through the whole file and does not restart with a claim. Billing provider
    // 1, subscriber 2 and patient 3 are followed by subscriber 4, whose parent is 1 again.
    FBillingHL = ++FHL;
    FBillingHLRecord = Add<TX12v5010HL>();
    PutInt(FBillingHLRecord, 1, FBillingHL);
    Put(FBillingHLRecord, 3, QStringLiteral("20"));
    Put(FBillingHLRecord, 4, QStringLiteral("0"));
    // PRV belongs to the HL level and so comes ahead of the provider's name. A missing code is
    // reported and the segment left out.
    if (P.RequiresTaxonomy) {
        const QString Taxonomy = Doctor.S("TAXONOMYCODEGROUP").trimmed();
        if (Taxonomy.isEmpty()) {
            Msg(29, WrText("Provider's taxonomy code is blank: %1").arg(DoctorFullName()));
        } else {
            auto *PRV = Add<TX12v5010PRV>();
            Put(PRV, 1, QStringLiteral("BI"));
            Put(PRV, 2, QStringLiteral("PXC"));
            Put(PRV, 3, Taxonomy);
        }
    }
    auto *NM1 = Add<TX12v5010NM1>();
    Put(NM1, 1, QLatin1String(C837::NM1.Qualifiers.BillingProvider));
    // With the office name the provider is an organization, NM102 "2"; otherwise the doctor is
    // written as a person.
    if (P.UseOfficeNameAsGroupName) {
        Put(NM1, 2, QStringLiteral("2"));
        Put(NM1, 3, Office.S("OfficeName").trimmed());
    } else {
        ProviderName(NM1, Doctor, "NAMESUFFIX");
    }
    // The 5010 guide identifies the billing provider by NPI only; the tax number goes to REF.
    ProviderNPI(NM1, P.IDFor2010AA ? Doctor.S("NPIGROUPNUMBER") : Doctor.S("NPINUMBER"),
                ClaimDoctorID);
    // A physical street makes that the billing address, and the mailing address moves to the
    // pay-to loop at the end. Without one the mailing address serves as billing address and no
    // pay-to loop is written.
    const bool Physical = !Office.S("PHYSICALSTREET").trimmed().isEmpty();
    FBillingAddress = Physical
                          ? WrAddressOf(Office, "PHYSICALSTREET", "PHYSICALSTREET2", "PHYSICALCITY",
                                        "PHYSICALSTATE", "PHYSICALZIPCODE")
                          : WrAddressOf(Office, "Street", "Street2", "City", "State", "Zipcode");
    N3N4(FBillingAddress);
    // The blanks around both street lines let "BOX" match as a whole word at either end too. "PO
    // Box 12" is found, "Boxwood Lane" is not.
    if ((QLatin1Char(' ') + FBillingAddress.Street + QLatin1Char(' ') + FBillingAddress.Street2 +
         QLatin1Char(' '))
            .toUpper()
            .contains(QLatin1String(" BOX ")))
        Msg(28, WrText("The billing provider address cannot be a PO Box."));
    const QString ZipMessage = WrText("Office zipcode does not include extended 4 digits.  "
                                      "Zipcode must be 9 digits total.");
    if (WrZipDigits(FBillingAddress.Zipcode).size() != 9)
        Msg(25, ZipMessage);
    const QString Tax = TaxNumber();
    if (Tax.isEmpty())
        Msg(1, WrText("Tax number blank for provider: %1").arg(DoctorShortName()),
            QString::number(ClaimDoctorID));
    else
        Ref(QLatin1String(WrFlag(Doctor.S("ISSOCIALSECURITY")) ? "SY" : "EI"), Tax);
    // Skipped when the profile wants NPIs alone. The type of number comes from the payer of the
    // claim that opened this loop. No check of Open is needed, as a missing row reads as blank and
    // leads to message 8.
    if (P.UseNPI != TANSI837Params::TNPIUse::NPIOnly) {
        ProvNum.Bind("DoctorID", ClaimDoctorID)
            .Bind("TypeID", InsComp.I("EMCPROVIDERNUMBERTYPEID"))
            .Bind("LocationID", ClaimLocationID)
            .Open();
        const QString Number =
            ProvNum.S(P.IDFor2010AA ? "GROUPNUMBER" : "PROVIDERNUMBER").trimmed();
        const QString Qualifier = ProvNum.S("IDENTIFIERTYPE").trimmed();
        // Of the legacy numbers the guide keeps in 2010AA only the state license and the UPIN;
        // another kind is left out rather than make the payer reject the file.
        if (!Number.isEmpty() && !Qualifier.isEmpty()) {
            if (Qualifier == u"0B" || Qualifier == u"1G")
                Ref(Qualifier, Number);
        } else {
            Msg(8, WrText("Provider number blank for provider: %1").arg(DoctorShortName()),
                QString::number(ClaimDoctorID));
        }
    }
    // The pay-to loop gives an address only, so its NM1 has no name or identifier. Message 25 can
    // come up a second time here, for the mailing address.
    if (Physical) {
        auto *PayTo = Add<TX12v5010NM1>();
        Put(PayTo, 1, QLatin1String(C837::NM1.Qualifiers.PayToProvider));
        Put(PayTo, 2, QStringLiteral("2"));
        const T837Address Mailing =
            WrAddressOf(Office, "Street", "Street2", "City", "State", "Zipcode");
        N3N4(Mailing);
        if (WrZipDigits(Mailing.Zipcode).size() != 9)
            Msg(25, ZipMessage);
    }
}

// Loads the owner of the policy, who need not be the patient. Person, PatientIDValue and
// PatientName therefore hold the insured until Patient replaces them.
void T837Run::Subscriber() {
    if (!Person.Bind("ID", PatIns.I("PatientID")).Open())
        throw Exception(WrText("Cannot find owner of insurance policy!"));
    PatientIDValue = Person.I("PatientID");
    PatientName =
        Person.S("LastName").trimmed() + QStringLiteral(", ") + Person.S("FirstName").trimmed();
    SetContext(WrText("patient %1").arg(PatientLabel()));
    SubscriberHL = ++FHL;
    SubscriberHLRecord = Add<TX12v5010HL>();
    PutInt(SubscriberHLRecord, 1, SubscriberHL);
    PutInt(SubscriberHLRecord, 2, FBillingHL);
    Put(SubscriberHLRecord, 3, QStringLiteral("22"));
    Put(SubscriberHLRecord, 4, QStringLiteral("0"));
    // The billing level now has a child. Repeating this for later subscribers of the same provider
    // changes nothing.
    Put(FBillingHLRecord, 4, QStringLiteral("1"));

    auto *SBR = Add<TX12v5010SBR>();
    // Order 1 is primary, 2 secondary, and whatever else is written as tertiary.
    Put(SBR, 1, QLatin1String(ClaimOrder == 1 ? "P" : ClaimOrder == 2 ? "S" : "T"));
    // "18" means self. For another insured the element stays empty, and the relationship goes into
    // the PAT segment that Patient writes.
    if (InsuredIsPatient)
        Put(SBR, 2, QStringLiteral("18"));
    const QString Group = PatIns.S("GroupNumber").trimmed();
    Put(SBR, 3, Group);
    const QString Type = InsComp.S("INSURANCETYPE");
    // The name stands in for a missing group number, except for insurance types beginning with C,
    // which WrFilingIndicator writes as MB, Medicare Part B.
    if (Group.isEmpty() && !Type.startsWith(u'C')) {
        const QString Mailing = InsComp.S("INSURANCEMAILINGNAME").trimmed();
        Put(SBR, 4, Mailing.isEmpty() ? InsComp.S("INSURANCENAME").trimmed() : Mailing);
    }
    // SBR05 says why Medicare is not the first payer, so it is needed only from the second
    // position on and only for type C.
    if (ClaimOrder >= 2 && Type.startsWith(u'C')) {
        const QString MSP = InsComp.S("INSURANCETYPECODEMSP").trimmed();
        Put(SBR, 5, MSP);
        if (MSP.isEmpty())
            Msg(15,
                WrText("The Insurance Type Code MSP is blank for insurance: %1")
                    .arg(InsComp.S("INSURANCENAME")),
                QString::number(PatIns.I("InsuranceID")));
    }
    Put(SBR, 9, WrFilingIndicator(Type));
    // The date of death belongs to the patient, so it appears at this level only if the subscriber
    // is the patient. Both the flag and a real date are required; a null date reads as 0.
    if (InsuredIsPatient && Person.B("Deceased") && Person.D("DeceasedDate").Value() > 0) {
        auto *PAT = Add<TX12v5010PAT>();
        Put(PAT, 5, QStringLiteral("D8"));
        PutDate(PAT, 6, Person.D("DeceasedDate"));
    }
    auto *NM1 = Add<TX12v5010NM1>();
    Put(NM1, 1, QLatin1String(C837::NM1.Qualifiers.Subscriber));
    ProviderName(NM1, Person, "PatientGeneration");
    Put(NM1, 8, QStringLiteral("MI"));
    const QString Member = PatIns.S("ClaimIDNumber").trimmed();
    Put(NM1, 9, Member);
    if (Member.isEmpty())
        Msg(9, WrText("Claim ID number is blank for patient / non-patient: %1").arg(PatientLabel()),
            QString::number(PatientIDValue));
    // The guide asks for the subscriber's address and demographics only when that person is the
    // patient. Otherwise Patient writes them for the patient.
    if (!InsuredIsPatient)
        return;
    PersonAddressAndDemographics();
}

// Works on whoever is in Person. For one claim it runs once, from Subscriber or from Patient. An
// incomplete address leaves out N3 and N4 altogether instead of writing half of them.
void T837Run::PersonAddressAndDemographics() {
    const bool HaveAddress = PatAddr.Bind("ID", Person.I("MailingAddressID")).Open();
    const T837Address Address =
        WrAddressOf(PatAddr, "Street", "Street2", "City", "State", "Zipcode");
    if (HaveAddress && Address.Complete())
        N3N4(Address);
    else
        Msg(6,
            WrText("Address information incomplete for patient / non-patient: %1")
                .arg(PatientLabel()),
            QString::number(PatientIDValue));
    auto *DMG = Add<TX12v5010DMG>();
    const TDateTime Birth = Person.D("BirthDate");
    // Without a birth date DMG is still written, with the sex alone in its third element.
    if (Birth.Value() <= 0) {
        Msg(22, WrText("Birthdate blank for patient / non-patient: %1").arg(PatientLabel()),
            QString::number(PatientIDValue));
    } else {
        Put(DMG, 1, QStringLiteral("D8"));
        PutDate(DMG, 2, Birth);
    }
    Put(DMG, 3, WrGenderCode(Person.S("Sex")));
}

void T837Run::Payer() {
    const int InsuranceID = PatIns.I("InsuranceID");
    if (!InsComp.Bind("ID", InsuranceID).Open())
        throw Exception(WrText("Cannot find insurance company!"));
    const QString Name = InsComp.S("INSURANCENAME").trimmed();
    SetContext(WrText("insurance %1").arg(Name));
    auto *NM1 = Add<TX12v5010NM1>();
    Put(NM1, 1, QLatin1String(C837::NM1.Qualifiers.Payer));
    Put(NM1, 2, QStringLiteral("2"));
    const QString Mailing = InsComp.S("INSURANCEMAILINGNAME").trimmed();
    Put(NM1, 3, Mailing.isEmpty() ? Name : Mailing);
    Put(NM1, 8, QStringLiteral("PI"));
    // The payer's number depends on the company and on the profile's own payor ID. The result of
    // Open is not tested, because a missing row reads as blank and is reported with message 4.
    PayorID.Bind("ID", InsuranceID).Bind("GroupID", P.InsurancePayorID.trimmed()).Open();
    const QString Payor = PayorID.S("PAYORID").trimmed();
    Put(NM1, 9, Payor);
    if (Payor.isEmpty())
        Msg(4, WrText("Payor ID blank for insurance: %1").arg(Name), QString::number(InsuranceID));
    const bool HaveAddress = InsAddr.Bind("ID", InsComp.I("CLAIMADDRESSID")).Open();
    const T837Address Address =
        WrAddressOf(InsAddr, "STREET", "STREET2", "CITY", "STATE", "ZIPCODE");
    if (HaveAddress && Address.Complete())
        N3N4(Address);
    else
        Msg(5, WrText("Address information incomplete for insurance: %1").arg(Name),
            QString::number(InsuranceID));
}

void T837Run::Patient() {
    if (!Person.Bind("ID", ClaimPatientID).Open())
        throw Exception(WrText("Cannot find patient!"));
    // Set even if no patient loop follows, since the claim number, the labels and the context
    // after this point must be the patient's.
    PatientIDValue = Person.I("PatientID");
    PatientName =
        Person.S("LastName").trimmed() + QStringLiteral(", ") + Person.S("FirstName").trimmed();
    SetContext(WrText("patient %1").arg(PatientLabel()));
    if (InsuredIsPatient)
        return;
    auto *HL = Add<TX12v5010HL>();
    // The patient becomes a child of the subscriber, so the subscriber's HL04 is changed to "1"
    // below. With no patient loop it keeps the "0" it was written with.
    PutInt(HL, 1, ++FHL);
    PutInt(HL, 2, SubscriberHL);
    Put(HL, 3, QStringLiteral("23"));
    Put(HL, 4, QStringLiteral("0"));
    Put(SubscriberHLRecord, 4, QStringLiteral("1"));
    auto *PAT = Add<TX12v5010PAT>();
    Put(PAT, 1, WrRelationshipCode(PatIns.S("RelationshipToInsured")));
    if (Person.B("Deceased") && Person.D("DeceasedDate").Value() > 0) {
        Put(PAT, 5, QStringLiteral("D8"));
        PutDate(PAT, 6, Person.D("DeceasedDate"));
    }
    auto *NM1 = Add<TX12v5010NM1>();
    Put(NM1, 1, QStringLiteral("QC"));
    ProviderName(NM1, Person, "PatientGeneration");
    PersonAddressAndDemographics();
}

// Writes the claim segment with its dates, references and diagnoses. CLM02, the total, and
// CLM05-1, the place of service, stay open here and are filled by Claim and ServiceLines.
void T837Run::ClaimInformation() {
    CLM = Add<TX12v5010CLM>();
    Put(CLM, 1, QString::number(PatientIDValue));
    Put(CLM, 5, QStringLiteral("B"), 2);
    Put(CLM, 6, QStringLiteral("Y"));
    const bool Assign = PatIns.B("AcceptAssignment");
    Put(CLM, 7, QLatin1String(Assign ? "A" : "C"));
    Put(CLM, 8, QLatin1String(Assign ? "Y" : "N"));
    Put(CLM, 9, QStringLiteral("Y"));
    const QString TransType = Trans.S("TransactionType");
    if (!TransType.startsWith(u'V'))
        throw Exception(WrText("Unknown transaction type!"));
    if (!Visit.Bind("ID", VisitDetailID).Open())
        throw Exception(WrText("Could not find visit!"));
    // Corrected goes ahead of voided if both are set: 7 replaces the earlier claim, 8 voids it and
    // 1 is an original.
    Put(CLM, 5, QLatin1String(ClaimCorrected ? "7" : ClaimVoided ? "8" : "1"), 3);
    const QString Related = Visit.S("ConditionRelatedTo").trimmed();
    // Only the letter A, an auto accident, is given a state. Other letters than A, E and O leave
    // CLM11 empty, though a date of theirs is still written as DTP 439 below.
    if (Related.startsWith(u'A')) {
        Put(CLM, 11, QStringLiteral("AA"), 1);
        Put(CLM, 11, Visit.S("ConditionRelatedToState").trimmed(), 4);
    } else if (Related.startsWith(u'E')) {
        Put(CLM, 11, QStringLiteral("EM"), 1);
    } else if (Related.startsWith(u'O')) {
        Put(CLM, 11, QStringLiteral("OA"), 1);
    }
    if (Visit.D("InitialTreatmentDate").Value() > 0)
        DTP("454", Visit.D("InitialTreatmentDate"));
    if (Visit.D("DATELASTSEEN").Value() > 0)
        DTP("304", Visit.D("DATELASTSEEN"));
    if (!Related.isEmpty() && Visit.D("ConditionRelatedToDate").Value() > 0)
        DTP("439", Visit.D("ConditionRelatedToDate"));
    // A dental file carries the service date once at claim level; in other files ServiceLines
    // writes it for each line.
    if (FDental)
        DTP("472", VisitDate);
    // DTP returns no record, so the admission and discharge dates are picked up as the last record
    // right after each call; nothing may be added in between. With AdmitDischargeInpatientOnly
    // they are provisional, and ServiceLines removes them when a medical line was not at place 21.
    if (Visit.I("FacilityID") > 0 || P.AdmitDischargeInpatientOnly) {
        DTP("435", Visit.D("VisitStartDate"));
        Admission = File.ClaimRecord(File.RecordCount() - 1);
        DTP("096", VisitDate);
        Discharge = File.ClaimRecord(File.RecordCount() - 1);
    }
    if (const QString Auth = Visit.S("PriorAuthorizationNumber").trimmed(); !Auth.isEmpty())
        Ref(QStringLiteral("G1"), Auth);
    NeedDoctor(ClaimDoctorID, WrText("Cannot find doctor!"));
    SetContext(WrText("patient %1").arg(PatientLabel()));
    // A replacement or a void must point to the claim it concerns by the payer's number, REF F8. A
    // blank number is reported, and the claim is still written.
    if (ClaimCorrected || ClaimVoided) {
        const QString Original = Visit.S("OrigClaimNum").trimmed();
        if (Original.isEmpty())
            Msg(16,
                WrText("Corrected claim has blank original claim number: %1").arg(PatientLabel()),
                QString::number(ClaimDoctorID));
        else
            Ref(QStringLiteral("F8"), Original);
    }
    // A CLIA number is optional: if the doctor has none at this location, nothing is written and
    // no message is given.
    if (!FDental) {
        ProvNum.Bind("DoctorID", ClaimDoctorID)
            .Bind("TypeID", WrCLIANumberType)
            .Bind("LocationID", ClaimLocationID)
            .Open();
        if (const QString CLIA = ProvNum.S("PROVIDERNUMBER").trimmed(); !CLIA.isEmpty())
            Ref(QStringLiteral("X4"), CLIA);
    }
    // Written on approval, because its place is ahead of the lines that decide about it. Claim
    // deletes it unless ServiceLines sets EPSDT.
    CRC = Add<TX12v5010CRC>();
    Put(CRC, 1, QStringLiteral("ZZ"));
    Put(CRC, 2, QStringLiteral("Y"));
    Put(CRC, 3, QStringLiteral("S2"));
    if (FDental)
        return;
    // Filled slots are packed to the front, so the line pointers name positions that exist.
    struct TCode {
        QString Code;
        bool ICD10;
    };
    QList<TCode> Codes;
    for (int Slot = 1; Slot <= 12; ++Slot) {
        const QByteArray Column = "DiagnosisCodeID" + QByteArray::number(Slot);
        if (Visit.Null(Column.constData()))
            continue;
        // Set before the code is looked up. If the code is missing, the slot has no packed
        // position, and ServiceLines treats a pointer to it as a missing diagnosis.
        DiagnosisInSlot[Slot] = true;
        if (!Diag.Bind("ID", Visit.I(Column.constData())).Open())
            continue;
        const QString Code = KeepAlphaNumerics(Diag.S("DiagnosisCode"));
        if (Code.isEmpty())
            continue;
        Codes.append({Code, Diag.S("CodeType").trimmed() == u"10"});
        // The position is the list's size after appending, so it counts from 1. With slots 1 and 3
        // filled they get positions 1 and 2, and a line that marks diagnosis 3 writes pointer 2.
        PackedPosition[Slot] = int(Codes.size());
    }
    if (Codes.isEmpty()) {
        Msg(10, WrText("Visit does not have any diagnosis for patient: %1").arg(PatientLabel()),
            QString::number(PatientIDValue));
        // No HI is written. Medical lines then find no position to point to and add message 11
        // each.
        return;
    }
    auto *HI = Add<TX12v5010HI>();
    // The first code is the principal diagnosis, ABK or BK, and the others are ABF or BF; the
    // leading A stands for ICD-10. Three ICD-10 codes give ABK, ABF, ABF.
    for (int i = 0; i < Codes.size(); ++i) {
        const bool First = i == 0;
        Put(HI, i + 1,
            QLatin1String(Codes[i].ICD10 ? (First ? "ABK" : "ABF") : (First ? "BK" : "BF")), 1);
        Put(HI, i + 1, Codes[i].Code, 2);
    }
}

void T837Run::ReferringProvider() {
    // Two switches from one setting: Legacy turns off the NPI, NPIOnly turns off the older
    // numbers, and another value writes both.
    const bool NPIMode = P.UseNPI != TANSI837Params::TNPIUse::Legacy;
    const bool LegacyMode = P.UseNPI != TANSI837Params::TNPIUse::NPIOnly;
    const int ReferredBy = Visit.I("ReferredByID");
    if (ReferredBy > 0) {
        if (!ReferDoc.Bind("ID", ReferredBy).Open())
            throw Exception(WrText("Cannot find referring doctor!"));
        QString Short = ReferDoc.S("NAMEALIAS").trimmed();
        if (Short.isEmpty())
            Short = ReferDoc.S("FIRSTNAME").trimmed() + QLatin1Char(' ') +
                    ReferDoc.S("LASTNAME").trimmed();
        SetContext(WrText("referring provider %1").arg(Short));
        auto *NM1 = Add<TX12v5010NM1>();
        Put(NM1, 1, QStringLiteral("DN"));
        Put(NM1, 2, QStringLiteral("1"));
        Put(NM1, 3, ReferDoc.S("LASTNAME").trimmed());
        Put(NM1, 4, ReferDoc.S("FIRSTNAME").trimmed());
        Put(NM1, 5, ReferDoc.S("MIDDLENAME").trimmed());
        Put(NM1, 7, ReferDoc.S("NAMESUFFIX").trimmed());
        // Shared by both identifiers, so a referring provider lacking both is reported twice when
        // both are wanted.
        const QString Missing = WrText("ID number blank for referring provider: %1").arg(Short);
        if (NPIMode) {
            const QString NPI = ReferDoc.S("NPINUMBER").trimmed();
            Put(NM1, 8, QStringLiteral("XX"));
            Put(NM1, 9, NPI);
            if (NPI.isEmpty())
                Msg(7, Missing, QString::number(ReferredBy));
        }
        // The payer decides which kind of number it expects. Number and qualifier are needed
        // together, since a REF means nothing without its qualifier.
        if (LegacyMode) {
            ReferNum.Bind("ID", ReferredBy)
                .Bind("TypeID", InsComp.I("EMCREFERNUMBERTYPEID"))
                .Open();
            const QString Number = ReferNum.S("ReferNumber").trimmed();
            const QString Qualifier = ReferNum.S("IdentifierType").trimmed();
            if (!Number.isEmpty() && !Qualifier.isEmpty())
                Ref(Qualifier, Number);
            else
                Msg(7, Missing, QString::number(ReferredBy));
        }
        SetContext(WrText("patient %1").arg(PatientLabel()));
        return;
    }
    // No referring provider on the visit. Some payers demand one for laboratory work, and for
    // these the claim's own doctor is written as the referrer.
    if (!InsComp.B("LABPROCEDURESREQREFERRAL"))
        return;
    NeedDoctor(ClaimDoctorID, WrText("Could not find provider!"));
    auto *NM1 = Add<TX12v5010NM1>();
    Put(NM1, 1, QStringLiteral("DN"));
    ProviderName(NM1, Doctor, "NAMESUFFIX");
    if (NPIMode)
        ProviderNPI(NM1, Doctor.S("NPINUMBER"), ClaimDoctorID);
    if (LegacyMode) {
        const QString PIN = Doctor.S("PINNUMBER").trimmed();
        if (PIN.isEmpty())
            Msg(8, WrText("Provider number blank for provider: %1").arg(DoctorShortName()),
                QString::number(ClaimDoctorID));
        else
            Ref(QStringLiteral("1G"), PIN);
    }
    SetContext(WrText("patient %1").arg(PatientLabel()));
}

// Written only if the profile asks for loop 2310B. The taxonomy code here is the doctor's own,
// where BillingProvider uses the group's.
void T837Run::RenderingProvider() {
    if (!P.Requires2310B)
        return;
    NeedDoctor(ClaimDoctorID, WrText("Cannot find doctor!"));
    auto *NM1 = Add<TX12v5010NM1>();
    Put(NM1, 1, QLatin1String(C837::NM1.Qualifiers.RenderingProvider));
    ProviderName(NM1, Doctor, "NAMESUFFIX");
    // The 5010 guide identifies the rendering provider by NPI only.
    ProviderNPI(NM1, Doctor.S("NPINUMBER"), ClaimDoctorID);
    if (P.RequiresTaxonomy) {
        const QString Taxonomy = Doctor.S("TAXONOMYCODE").trimmed();
        if (Taxonomy.isEmpty()) {
            Msg(29, WrText("Provider's taxonomy code is blank: %1").arg(DoctorFullName()));
        } else {
            auto *PRV = Add<TX12v5010PRV>();
            Put(PRV, 1, QStringLiteral("PE"));
            Put(PRV, 2, QStringLiteral("PXC"));
            Put(PRV, 3, Taxonomy);
        }
    }
    SetContext(WrText("patient %1").arg(PatientLabel()));
}

void T837Run::ServiceFacility() {
    const int FacilityID = Visit.I("FacilityID");
    QString Name, NPI;
    T837Address Address;
    QString ID;
    int Incomplete = 0, ShortZip = 0;
    QString ZipText;
    // The visit's facility goes ahead of its location. The branch also picks the message numbers,
    // 3 and 26 or 20 and 27, so that the message leads to the right kind of record. A location has
    // no NPI to write.
    if (FacilityID > 0) {
        if (!Facility.Bind("ID", FacilityID).Open())
            throw Exception(WrText("Facility could not be found!"));
        Name = Facility.S("FACILITYNAME").trimmed();
        if (P.UseNPI != TANSI837Params::TNPIUse::Legacy)
            NPI = Facility.S("NPINUMBER").trimmed();
        Address = WrAddressOf(Facility, "STREET", "STREET2", "CITY", "STATE", "ZIPCODE");
        ID = QString::number(FacilityID);
        Incomplete = 3;
        ShortZip = 26;
        ZipText = WrText("Facility zipcode does not include extended 4 digits.  Zipcode must be "
                         "9 digits total: %1");
    } else {
        if (!Location.Bind("ID", VisitLocationID).Open())
            throw Exception(WrText("Location could not be found!"));
        Name = Location.S("LOCATIONNAME").trimmed();
        Address = WrAddressOf(Location, "STREET", "STREET2", "CITY", "STATE", "ZIPCODE");
        ID = QString::number(VisitLocationID);
        Incomplete = 20;
        ShortZip = 27;
        ZipText = WrText("Location zipcode does not include extended 4 digits.  Zipcode must be "
                         "9 digits total: %1");
    }
    // A partial address gives a message and no loop at all.
    if (!Address.Complete()) {
        Msg(Incomplete,
            (FacilityID > 0 ? WrText("Address information incomplete for facility: %1")
                            : WrText("Address information incomplete for location: %1"))
                .arg(Name),
            ID);
        return;
    }
    // Comes before the comparison with the billing address, so a short ZIP code is reported even
    // when the loop is then left out.
    if (WrZipDigits(Address.Zipcode).size() != 9)
        Msg(ShortZip, ZipText.arg(Name), ID);
    // The guide leaves the loop out when the service was at the billing provider's address.
    if (Address.SamePlace(FBillingAddress))
        return;
    SetContext(Name);
    auto *NM1 = Add<TX12v5010NM1>();
    Put(NM1, 1, QLatin1String(C837::NM1.Qualifiers.ServiceFacility));
    Put(NM1, 2, QStringLiteral("2"));
    Put(NM1, 3, Name);
    if (!NPI.isEmpty()) {
        Put(NM1, 8, QStringLiteral("XX"));
        Put(NM1, 9, NPI);
    }
    N3N4(Address);
    SetContext(WrText("patient %1").arg(PatientLabel()));
}

void T837Run::SupervisingProvider() {
    const int SupervisorID = Visit.I("SupervisingDoctorID");
    if (SupervisorID <= 0)
        return;
    NeedDoctor(SupervisorID, WrText("Supervising doctor not found!"));
    auto *NM1 = Add<TX12v5010NM1>();
    Put(NM1, 1, QStringLiteral("DQ"));
    ProviderName(NM1, Doctor, "NAMESUFFIX");
    ProviderNPI(NM1, Doctor.S("NPINUMBER"), SupervisorID);
    // The shared Doctor row still holds the supervisor. The claim's doctor is loaded back so that
    // later use of Doctor does not pick up the wrong person.
    NeedDoctor(ClaimDoctorID, WrText("Could not find rendering provider!"));
    SetContext(WrText("patient %1").arg(PatientLabel()));
}

// The code comes from the payer's own collection: from the procedure when the line uses the
// default, otherwise from the treatment. Without a row the result is empty, and Put then writes
// nothing.
QString T837Run::POSCode(const T837Lookup &Line, int ProcedureCodeID) {
    const int Collection = InsComp.I("EMCPOSCODECOLLECTIONID");
    if (Line.B("UseDefaultPOS")) {
        CodeLookup.Bind("ID", ProcedureCodeID).Bind("CollID", Collection).Open();
        return CodeLookup.S("POSCODE").trimmed();
    }
    TreatPOS.Bind("ID", Line.I("TreatmentID")).Bind("CollID", Collection).Open();
    return TreatPOS.S("POSCODE").trimmed();
}

// Follows the same choice as POSCode, with the payer's type-of-service collection.
QString T837Run::TOSCode(const T837Lookup &Line, int ProcedureCodeID) {
    const int Collection = InsComp.I("EMCTOSCODECOLLECTIONID");
    if (Line.B("UseDefaultTOS")) {
        ProcTOS.Bind("ID", ProcedureCodeID).Bind("CollID", Collection).Open();
        return ProcTOS.S("TOSCODE").trimmed();
    }
    TreatTOS.Bind("ID", Line.I("TreatmentID")).Bind("CollID", Collection).Open();
    return TreatTOS.S("TOSCODE").trimmed();
}

// Writes a 2400 loop for each claimed line of the visit and adds up the total. On the way it
// completes or removes claim-level records that depend on the lines: the place of service in CLM,
// the admission and discharge dates, and the EPSDT flag for CRC.
void T837Run::ServiceLines() {
    struct TLine {
        int SubTransactionID;
        Currency Amount;
        int TreatmentID;
    };
    std::vector<TLine> Lines;
    SubTrans.Bind("ID", ClaimTransID).Open();
    // Amounts are rounded to cents as they are read, so the service segment, the total and the COB
    // object work with the same figure.
    for (; !SubTrans.Eof(); SubTrans.Next())
        Lines.push_back({SubTrans.I("SubTransactionID"),
                         WrCents(SubTrans.C("SubTransactionAmount")), SubTrans.I("DetailID")});
    if (Lines.empty())
        throw Exception(WrText("No subtrans to claim!"));
    const QString VisitType = Visit.S("VisitType").trimmed();
    // Taken from the visit, not from the file's FDental. A blank visit type counts as medical.
    const bool Dental = VisitType.startsWith(u'D');
    const bool Medical = !Dental && (VisitType.isEmpty() || VisitType.startsWith(u'M'));
    int Counter = 0;
    for (const TLine &Line : Lines) {
        if (!Treatment.Bind("ID", Line.TreatmentID).Open())
            throw Exception(WrText("Could not find treatment!"));
        // A line not marked for claiming adds nothing to the total and takes no number: of three
        // lines with the second unmarked, the others become LX 1 and 2.
        if (!Treatment.B("Claim"))
            continue;
        auto *LX = Add<TX12v5010LX>();
        PutInt(LX, 1, ++Counter);
        const int ProcedureID = Treatment.I("ProcedureCodeID");
        const bool HaveProcedure = Procedure.Bind("ID", ProcedureID).Open();
        const QString Code = Procedure.S("ProcedureCode").trimmed();
        if (!HaveProcedure || Code.isEmpty())
            Msg(ANSI837Msgs::ProcedureNotFound,
                WrText("The procedure of a line is not found: Patient %1, Visit %2")
                    .arg(PatientLabel(), FormatDateTime(WrDateFormat, VisitDate)),
                QString::number(PatientIDValue));
        const bool NeedsMammography = Procedure.B("REQUIRESMAMMOGRAPHYNUM");
        Total += Line.Amount;
        // Gives the COB object the procedure as the service segment writes it: qualifier, code,
        // then modifiers.
        TANSI837CoordinationOfBenefits::TLine COBLine{
            Line.SubTransactionID, Line.Amount, {QLatin1String(Dental ? "AD" : "HC"), Code}, 1};
        for (int m = 1; m <= 4; ++m)
            COBLine.Procedure
                << Treatment.S(("ProcedureCodeModifier" + QByteArray::number(m)).constData())
                       .trimmed();
        // Drops empty modifiers from the end but keeps a gap in the middle, as position carries
        // meaning: blank, "25", blank, blank leaves a blank and "25". Qualifier and code stay even
        // if the code is empty.
        while (COBLine.Procedure.size() > 2 && COBLine.Procedure.last().isEmpty())
            COBLine.Procedure.removeLast();
        // A null, zero or negative quantity counts as 1. SV1 and SV3 use the same rule, so the
        // units agree.
        COBLine.Quantity = qMax(1, Treatment.I("Quantity"));
        const QString POS = POSCode(Treatment, ProcedureID);
        TClaimField *CLMFacility = CLM->ClaimField(5)->SubClaimField(0);
        // The first line with a place of service sets it for the whole claim, and a medical line
        // repeats it only if it differs. Places 11, 11 and 22 put 11 in CLM05 and write 22 on the
        // third line.
        const bool FirstPOS = CLMFacility->AsString().isEmpty();
        if (FirstPOS)
            Put(CLM, 5, POS, 1);
        if (Medical) {
            auto *SV1 = Add<TX12v5010SV1>();
            Put(SV1, 1, QStringLiteral("HC"), 1);
            Put(SV1, 1, Code, 2);
            for (int m = 1; m <= 4; ++m)
                Put(SV1, 1,
                    Treatment.S(("ProcedureCodeModifier" + QByteArray::number(m)).constData())
                        .trimmed(),
                    2 + m);
            SV1->ClaimField(2)->SetAsString(WrMoneyText(Line.Amount));
            Put(SV1, 3, QStringLiteral("UN"));
            Put(SV1, 4, QString::number(qMax(1, Treatment.I("Quantity"))));
            if (!FirstPOS && POS != CLMFacility->AsString())
                Put(SV1, 5, POS);
            // One medical line outside place 21 is enough to drop both dates. The pointers are
            // cleared so that a later line does not delete the same records again.
            if (P.AdmitDischargeInpatientOnly && POS != u"21" && Admission && Discharge) {
                File.DeleteRecord(Admission);
                File.DeleteRecord(Discharge);
                Admission = Discharge = nullptr;
            }
            if (P.RequiresTOSCodes)
                Put(SV1, 6, TOSCode(Treatment, ProcedureID));
            int Pointers = 0;
            bool Missing = false;
            // SV107 has room for four pointers, so the search stops after the fourth. Slots that
            // are marked but have no code take up no place and are remembered for the message.
            for (int Slot = 1; Slot <= 12 && Pointers < 4; ++Slot) {
                if (!WrFlag(Treatment.S(("Diagnosis" + QByteArray::number(Slot)).constData())))
                    continue;
                if (!DiagnosisInSlot[Slot] || PackedPosition[Slot] == 0) {
                    Missing = true;
                    continue;
                }
                ++Pointers;
                Put(SV1, 7, QString::number(PackedPosition[Slot]), Pointers);
            }
            // One message per line, whether nothing was marked or a marked slot had no code.
            // Pointers that were found are kept.
            if (Missing || Pointers == 0)
                Msg(11,
                    WrText("Procedure does not have diagnosis selected: Patient %1, Visit %2")
                        .arg(PatientLabel(), FormatDateTime(WrDateFormat, VisitDate)),
                    QString::number(PatientIDValue));
            if (Treatment.B("EMG"))
                Put(SV1, 9, QStringLiteral("Y"));
            if (Treatment.S("EPSDT") == u"T") {
                Put(SV1, 11, QStringLiteral("Y"));
                // Tells Claim to keep the CRC segment that was written ahead of the lines.
                EPSDT = true;
            }
            // Without NTE segments only the first note is used, as the description in the
            // procedure's seventh component.
            if (!P.ProcNotesAsNTE && Notes.Bind("ID", Line.TreatmentID).Open())
                Put(SV1, 1, Notes.S("TreatmentNote").trimmed(), 7);
        } else if (Dental) {
            auto *SV3 = Add<TX12v5010SV3>();
            Put(SV3, 1, QStringLiteral("AD"), 1);
            Put(SV3, 1, Code, 2);
            for (int m = 1; m <= 4; ++m)
                Put(SV3, 1,
                    Treatment.S(("ProcedureCodeModifier" + QByteArray::number(m)).constData())
                        .trimmed(),
                    2 + m);
            SV3->ClaimField(2)->SetAsString(WrMoneyText(Line.Amount));
            Put(SV3, 3, POS);
            const QString Cavity = Treatment.S("OralCavity").trimmed();
            // Areas 3 and 4 map crosswise to 40 and 30, so the code is not simply the digit times
            // ten. Other values write no area.
            static const QHash<QChar, const char *> Areas{
                {u'1', "10"}, {u'2', "20"}, {u'3', "40"}, {u'4', "30"}};
            if (!Cavity.isEmpty() && Areas.contains(Cavity.at(0)))
                Put(SV3, 4, QLatin1String(Areas.value(Cavity.at(0))), 1);
            Put(SV3, 6, QString::number(qMax(1, Treatment.I("Quantity"))));
            const QString Tooth = Treatment.S("Tooth").trimmed();
            const QString Surface = Treatment.S("Surface").trimmed().toUpper();
            if (!Tooth.isEmpty() || !Surface.isEmpty()) {
                // The composite holds five surface codes, one letter each: "MOD" becomes the
                // components M, O and D. A longer entry cannot be written and stops the run.
                if (Surface.size() > 5)
                    throw Exception(
                        WrText("A tooth surface has more than five codes: %1").arg(Surface));
                auto *TOO = Add<TX12v5010TOO>();
                Put(TOO, 1, QStringLiteral("JP"));
                Put(TOO, 2, Tooth);
                for (int s = 0; s < Surface.size(); ++s)
                    Put(TOO, 3, Surface.mid(s, 1), s + 1);
            }
        }
        if (!FDental) {
            const TDateTime Start = Treatment.D("StartDate");
            const TDateTime End = Treatment.D("EndDate");
            auto *DTP = Add<TX12v5010DTP>();
            Put(DTP, 1, QStringLiteral("472"));
            // Compares whole days and ignores the time. A missing end date or one on the same day
            // gives a single date, D8; otherwise both dates are joined by a dash as a range, RD8.
            if (End.Value() <= 0 || int(Start.Value()) == int(End.Value())) {
                Put(DTP, 2, QStringLiteral("D8"));
                PutDate(DTP, 3, Start);
            } else {
                Put(DTP, 2, QStringLiteral("RD8"));
                Put(DTP, 3,
                    FormatDateTime(QStringLiteral("yyyymmdd"), Start) + QLatin1Char('-') +
                        FormatDateTime(QStringLiteral("yyyymmdd"), End));
            }
        }
        // The value decides: a qualifier without a measurement writes no segment.
        if (const QString Value = Treatment.S("MEAVALUE").trimmed(); !Value.isEmpty()) {
            auto *MEA = Add<TX12v5010MEA>();
            Put(MEA, 1, Treatment.S("MEAREFID").trimmed());
            Put(MEA, 2, Treatment.S("MEAQUAL").trimmed());
            Put(MEA, 3, Value);
        }
        // The COB object is called twice per line for a second or later payer: here, ahead of the
        // line's REF segments, and again at the end of the line for the adjudication. Each part
        // must land at its own place in the loop.
        if (ClaimOrder >= 2)
            FCOB.WriteLineContract(*this, FCOBClaim, COBLine);
        // The ledger's own line ID goes out as the line's control number, by which a payer's
        // answer can be matched to this subtransaction.
        Ref(QStringLiteral("6R"), QString::number(Line.SubTransactionID));
        if (NeedsMammography) {
            ProvNum.Bind("DoctorID", ClaimDoctorID)
                .Bind("TypeID", WrMammographyNumberType)
                .Bind("LocationID", ClaimLocationID)
                .Open();
            if (const QString Number = ProvNum.S("PROVIDERNUMBER").trimmed(); !Number.isEmpty())
                Ref(QStringLiteral("EW"), Number);
        }
        if (P.ProcNotesAsNTE) {
            Notes.Bind("ID", Line.TreatmentID).Open();
            // Found covers the case of no notes, and Eof ends the loop, because Found stays true
            // while rows are stepped through.
            for (; Notes.Found() && !Notes.Eof(); Notes.Next()) {
                auto *NTE = Add<TX12v5010NTE>();
                Put(NTE, 1, Notes.S("TreatmentNoteQual").trimmed());
                Put(NTE, 2, Notes.S("TreatmentNote").trimmed());
            }
        }
        // LIN names the drug, and CTP after it gives its quantity and unit, so both depend on an
        // NDC number being there.
        if (const QString NDC = Treatment.S("NDCNumber").trimmed(); !NDC.isEmpty()) {
            auto *LIN = Add<TX12v5010LIN>();
            Put(LIN, 2, QStringLiteral("N4"));
            Put(LIN, 3, NDC);
            auto *CTP = Add<TX12v5010CTP>();
            Put(CTP, 4, Treatment.S("NDCQuantity").trimmed());
            Put(CTP, 5, Treatment.S("NDCQuantityQual").trimmed(), 1);
        }
        if (ClaimOrder >= 2)
            FCOB.WriteLineAdjudication(*this, FCOBClaim, COBLine);
    }
    // Lines exist but none is marked for claiming. This is a message and not a failure, and the
    // claim goes on to its end with a total of 0.
    if (Counter == 0)
        Msg(ANSI837Msgs::NoClaimedLine,
            WrText("The visit has no line to claim: %1").arg(VisitLabel()),
            QString::number(PatientIDValue));
}

// The finished file under its name, or none: written beside it under a temporary name that
// only the owner can read, then renamed over it.
void WrWriteWhole(const QString &Path, const QByteArray &Bytes) {
    // The temporary file sits in the target's own directory, because a rename replaces a file in
    // one step only within the same file system.
    const QFileInfo Info(Path);
    QTemporaryFile Temp(Info.absolutePath() + QStringLiteral("/.") + Info.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!Temp.open())
        throw Exception(
            WrText("The claim file %1 cannot be written: %2").arg(Path, Temp.errorString()));
    // A short write counts as a failure. The flush hands over buffered bytes before the rename, so
    // an error such as a full disk shows up while an existing file under the final name is still
    // intact.
    if (Temp.write(Bytes) != Bytes.size() || !Temp.flush())
        throw Exception(
            WrText("The claim file %1 cannot be written: %2").arg(Path, Temp.errorString()));
    Temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray From = QFile::encodeName(Temp.fileName());
    const QByteArray To = QFile::encodeName(Path);
    // std::rename is used because QFile::rename refuses a target that exists. If it fails, Temp
    // removes its own file on leaving.
    if (std::rename(From.constData(), To.constData()) != 0)
        throw Exception(WrText("The claim file %1 cannot be written.").arg(Path));
    // From here on the file belongs to its final name, so Temp must no longer try to delete it.
    Temp.setAutoRemove(false);
}

} // namespace

// Uses what the run had stored in Place when it failed. A patient ID of -1 says that no claim had
// been started.
QString ANSI837FailureText(const TANSI837RunPlace &Place) {
    return WrText("There was an unhandled exception while generating.") + QLatin1Char('\n') +
           WrText("Patient ID: ") + QString::number(Place.PatientID) + QLatin1Char('\n') +
           WrText("Visit Date: ") + FormatDateTime(WrDateFormat, Place.VisitDate);
}

void WriteANSI837ClaimFile(const TANSI837Params &Params, const QString &Path,
                           TdatClaimData &datClaims, const TZOLTStatusProc &Status,
                           IEDIMsgs *EDIMsgs, TANSI837CoordinationOfBenefits &COB,
                           TANSI837RunPlace &Place) {
    Place.PatientID = -1;
    QByteArray Bytes;
    {
        // The run ends with this block, so its queries and the record tree are released before the
        // file is written; the bytes alone live on.
        T837Run Run(Params, datClaims, Status, EDIMsgs, COB, Place);
        Bytes = Run.Build();
    }
    // Validation goes through the same full build, so it yields the same messages and exceptions,
    // and just leaves the disk alone.
    if (!Params.ValidateOnly)
        WrWriteWhole(Path, Bytes);
}
