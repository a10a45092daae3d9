// The 837 claim writer against KVLocalServer: the minimal professional claim segment for
// segment, the control numbers and padding, the billing-provider grouping, the claim loop's
// mappings, the service lines and a dental claim, the validation messages, and the failures
// that leave no file.

#include "BillingSuite.h"

#include "uANSIX12v5010.h"
#include "uANSIX12v5010_837Writer.h"
#include "uClaimData.h"
#include "uEDIInclude.h"

#include "ZOLT.TempFile.Lib.h"
#include "uKelvaAppGlobals.h"

#include "DB/DBClient.h"
#include "RTL/Currency.h"
#include "RTL/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <iostream>
#include <utility>

namespace {

struct TMsg {
    int ID;
    QString Text;
    QString RecordID;
};

class TMsgSink : public TZOLTInterfacedObject, public IEDIMsgs {
    KV_INTERFACES(TZOLTInterfacedObject, IEDIMsgs)
public:
    void AddMsg(int MsgID, TEDIMsgType MsgType, const QString &Msg, TStringList *Values) override {
        EXPECT_EQ(MsgType, TEDIMsgType::mtError);
        Msgs.push_back({MsgID, Msg, Values ? Values->Values(QStringLiteral("ID")) : QString()});
    }
    QList<int> IDs() const {
        QList<int> Result;
        for (const TMsg &M : Msgs)
            Result << M.ID;
        return Result;
    }
    std::vector<TMsg> Msgs;
};

// One claim row as the claim list holds it.
struct TClaimRow {
    int DoctorID = 0;
    int PatientID = 0;
    int VisitTransID = 0;
    int Order = 1;
    // The demo's North Clinic: its five-digit ZIP code makes message 27.
    int LocationID = 2;
    int NumberType = 2;
    bool Corrected = false;
};

QString Day(const char *Iso) {
    return QStringLiteral("julianday('%1') - 2415018.5").arg(QLatin1String(Iso));
}

// The segments of a written file, with the run's own date and time blanked.
QStringList SegmentsOf(QByteArray Text) {
    QStringList Result;
    for (const QString &Segment : QString::fromLatin1(Text).split(u'~', Qt::SkipEmptyParts)) {
        if (Segment.trimmed().isEmpty())
            continue;
        QStringList E = Segment.trimmed().split(u'*');
        if (E[0] == u"ISA" && E.size() > 10)
            E[9] = E[10] = QStringLiteral("#");
        if ((E[0] == u"GS" && E.size() > 5) || (E[0] == u"BHT" && E.size() > 5))
            E[4] = E[5] = QStringLiteral("#");
        Result << E.join(u'*');
    }
    return Result;
}

// The run's profile: NPI only, primary payers only, upper case; Extra lines come first, so
// they win over the defaults.
struct TProfile : TStringList {
    TProfile(std::initializer_list<const char *> Extra = {}) {
        for (const char *Line : Extra)
            Add(QString::fromUtf8(Line));
        for (const char *Line :
             {"FILENAME=claim.837", "SUBNUM=42", "USENPI=O", "ONLYPRIMARY=T", "UPPERCASE=T",
              "INTERCHANGESENDERID=KEL", "INTERCHANGERECEIVERID=CLEARHOUSE",
              "APPLICATIONSENDERSCODE=KEL", "APPLICATIONRECEIVERSCODE=CLEARHOUSE",
              "SUBMITTERNAME=Springfield Family Practice", "SUBMITTERID=KD1",
              "EDICONTACTNAME=Billing Office", "EDICONTACTPHONE=5555550100",
              "RECEIVERNAME=Clearing House", "RECEIVERID=CH01",
              "INSURANCEPAYORID=5D8A2C71E0B34F6A9C1D2E3F40516273"})
            Add(QString::fromUtf8(Line));
    }
};

bool HaveX12Reader() {
    return !QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty() &&
           QProcess::execute(QStringLiteral("perl"),
                             {QStringLiteral("-MX12::Parser"), QStringLiteral("-e1")}) == 0;
}

// Each segment as the X12 reader of another implementation reads the file through our own
// 5010 837 loop file: "loop<TAB>segment", with the run's own date and time blanked.
QStringList ReaderLoops(const QString &FileName) {
    QProcess Perl;
    Perl.start(QStringLiteral("perl"),
               {QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/x12-loops.pl"), FileName,
                QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/837_005010.cf")});
    Perl.waitForFinished(30000);
    EXPECT_EQ(Perl.exitCode(), 0) << Perl.readAllStandardError().toStdString();
    QStringList Result;
    for (const QString &Line :
         QString::fromLatin1(Perl.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString Loop = Line.section(u'\t', 0, 0);
        const QString Segment = Line.section(u'\t', 1);
        Result << Loop + u'\t' + SegmentsOf(Segment.toLatin1()).value(0);
    }
    return Result;
}

// Where scripts/setup installs node-x12.
const QString NodeModules = QStringLiteral("/opt/kelva-node/node_modules");

bool HaveNodeX12() {
    return !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() &&
           QFileInfo::exists(NodeModules + QStringLiteral("/node-x12/package.json"));
}

// node-x12's reading of the file with our sums on top: "ok <segments>" or the faults.
QString NodeX12Check(const QString &FileName) {
    QProcess Node;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("NODE_PATH"), NodeModules);
    Node.setProcessEnvironment(Environment);
    Node.start(
        QStringLiteral("node"),
        {QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/x12-check.js"), FileName});
    Node.waitForFinished(30000);
    return QString::fromUtf8(Node.readAllStandardOutput() + Node.readAllStandardError()).trimmed();
}

bool LuhnNPI(const QString &NPI) {
    if (NPI.size() != 10)
        return false;
    const QString Digits = QStringLiteral("80840") + NPI;
    int Sum = 0;
    for (int i = 0; i < Digits.size(); ++i) {
        int D = Digits.at(Digits.size() - 1 - i).digitValue();
        if (i % 2 == 1) {
            D *= 2;
            if (D > 9)
                D -= 9;
        }
        Sum += D;
    }
    return Sum % 10 == 0;
}

Currency MoneyOf(const QString &Text) {
    const QStringList Parts = Text.split(u'.');
    qint64 Raw = Parts[0].toLongLong() * 10000;
    if (Parts.size() > 1)
        Raw += Parts[1].leftJustified(4, u'0').toLongLong();
    return Currency::FromRaw(Raw);
}

// A guide check of our own for what the writer emits: the segments each loop may hold, the
// elements the guides require, the envelope's counts and control numbers, the HL parent chain,
// CLM02 against its lines, each REF*6R under its own claim, NPIs and ZIP codes.
QStringList GuideErrors(const QStringList &Segments, bool Dental) {
    QStringList Errors;
    const auto Fail = [&Errors](int At, const QString &Segment, const char *Why) {
        Errors << QStringLiteral("%1 %2: %3").arg(At).arg(Segment, QLatin1String(Why));
    };
    // Segment: the elements that must hold a value.
    const QHash<QString, QList<int>> Required{
        {"ISA", {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"GS", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"ST", {1, 2, 3}},
        {"BHT", {1, 2, 3, 4, 5, 6}},
        {"NM1", {1, 2}},
        {"PER", {1, 3, 4}},
        {"HL", {1, 3, 4}},
        {"PRV", {1, 2, 3}},
        {"N3", {1}},
        {"N4", {1, 2, 3}},
        {"REF", {1, 2}},
        {"SBR", {1, 9}},
        {"PAT", {1}},
        {"DMG", {1, 2, 3}},
        {"CLM", {1, 2, 5, 6, 7, 8, 9}},
        {"DTP", {1, 2, 3}},
        {"HI", {1}},
        {"CRC", {1, 2, 3}},
        {"LX", {1}},
        {"SV1", {1, 2, 3, 4, 7}},
        {"SV3", {1, 2}},
        {"TOO", {1, 2}},
        {"NTE", {1, 2}},
        {"MEA", {1, 2, 3}},
        {"LIN", {2, 3}},
        {"CTP", {4, 5}},
        {"SE", {1, 2}},
        {"GE", {1, 2}},
        {"IEA", {1, 2}},
    };
    // Where each segment may stand: the header, a billing provider, a subscriber or patient,
    // the claim, a line.
    enum TArea { Header, Billing, Subscriber, Claim, Line };
    const QHash<QString, QList<TArea>> Allowed{
        {"BHT", {Header}},
        {"PER", {Header}},
        {"NM1", {Header, Billing, Subscriber, Claim}},
        {"N3", {Billing, Subscriber, Claim}},
        {"N4", {Billing, Subscriber, Claim}},
        {"PRV", {Billing, Claim}},
        {"REF", {Billing, Claim, Line}},
        {"SBR", {Subscriber}},
        {"PAT", {Subscriber}},
        {"DMG", {Subscriber}},
        {"CLM", {Subscriber, Claim, Line}},
        {"DTP", {Claim, Line}},
        {"HI", {Claim}},
        {"CRC", {Claim}},
        {"LX", {Claim, Line}},
        {"SV1", {Line}},
        {"SV3", {Line}},
        {"TOO", {Line}},
        {"NTE", {Line}},
        {"MEA", {Line}},
        {"LIN", {Line}},
        {"CTP", {Line}},
    };
    TArea Area = Header;
    QHash<QString, QString> LevelOf;
    QString LastHL;
    QHash<QString, bool> HasChild;
    QHash<QString, QString> ChildCode;
    int ST = -1;
    QString Control;
    Currency ClaimTotal, LineTotal;
    int ClaimAt = -1;
    QSet<QString> LineControls;
    const auto CloseClaim = [&](int At) {
        if (ClaimAt >= 0 && ClaimTotal != LineTotal)
            Fail(ClaimAt, Segments[ClaimAt], "CLM02 is not the sum of the line charges");
        ClaimAt = -1;
        (void)At;
    };
    for (int i = 0; i < Segments.size(); ++i) {
        const QString &S = Segments[i];
        const QStringList E = S.split(u'*');
        const QString ID = E[0];
        if (E.size() < 2)
            Fail(i, S, "a segment with nothing to say");
        if (E.size() > 1 && E.last().isEmpty())
            Fail(i, S, "a trailing empty element");
        for (int Pos : Required.value(ID))
            if (E.value(Pos).trimmed().isEmpty())
                Fail(i, S, "a required element is empty");
        if (ID == u"HL") {
            CloseClaim(i);
            const QString Level = E.value(3);
            LevelOf[E[1]] = Level;
            ChildCode[E[1]] = E.value(4);
            if (Level == u"20") {
                Area = Billing;
                if (!E.value(2).isEmpty())
                    Fail(i, S, "a billing provider has a parent");
            } else {
                Area = Subscriber;
                const QString Parent = LevelOf.value(E.value(2));
                if ((Level == u"22" && Parent != u"20") || (Level == u"23" && Parent != u"22"))
                    Fail(i, S, "HL02 names no level above it");
                HasChild[E.value(2)] = true;
            }
            continue;
        }
        if (ID == u"ST") {
            ST = i;
            Control = E.value(2);
            if (E.value(3) != (Dental ? u"005010X224A2" : u"005010X222A1"))
                Fail(i, S, "the wrong guide");
            continue;
        }
        if (ID == u"SE") {
            CloseClaim(i);
            if (E.value(1).toInt() != i - ST + 1)
                Fail(i, S, "SE01 does not count the set");
            if (E.value(2) != Control)
                Fail(i, S, "SE02 is not ST02");
            continue;
        }
        if (ID == u"ISA" || ID == u"GS" || ID == u"GE" || ID == u"IEA")
            continue;
        if (!Allowed.contains(ID)) {
            Fail(i, S, "a segment the writer's loops do not hold");
            continue;
        }
        if (!Allowed.value(ID).contains(Area))
            Fail(i, S, "a segment out of its loop");
        if (ID == u"CLM") {
            CloseClaim(i);
            Area = Claim;
            ClaimAt = i;
            ClaimTotal = MoneyOf(E.value(2));
            LineTotal = Currency();
        } else if (ID == u"LX") {
            Area = Line;
        } else if (ID == u"SV1" || ID == u"SV3") {
            LineTotal += MoneyOf(E.value(2));
            if (E.value(1).split(u':').value(1).isEmpty())
                Fail(i, S, "a line without its procedure");
        } else if (ID == u"REF" && E.value(1) == u"6R") {
            if (Area != Line || ClaimAt < 0)
                Fail(i, S, "a line control number outside a claim's line");
            if (LineControls.contains(E.value(2)))
                Fail(i, S, "a line control number used twice");
            LineControls << E.value(2);
        } else if (ID == u"NM1" && E.value(8) == u"XX" && !LuhnNPI(E.value(9))) {
            Fail(i, S, "an NPI that fails its check digit");
        } else if (ID == u"NM1" && (E.value(8) == u"24" || E.value(8) == u"34")) {
            Fail(i, S, "a provider identified by a tax number");
        } else if (ID == u"N4") {
            const QString Zip = E.value(3);
            bool Digits = !Zip.isEmpty();
            for (QChar C : Zip)
                Digits = Digits && C.isDigit();
            if (!Digits || (Zip.size() != 5 && Zip.size() != 9))
                Fail(i, S, "a ZIP code of neither 5 nor 9 digits");
        } else if (ID == u"HI" && Dental) {
            Fail(i, S, "HI in a dental claim");
        }
    }
    for (auto It = ChildCode.cbegin(); It != ChildCode.cend(); ++It)
        if ((It.value() == u"1") != HasChild.value(It.key()))
            Errors
                << QStringLiteral("HL %1: HL04 does not say whether a level follows").arg(It.key());
    return Errors;
}

} // namespace

class ANSI837Writer : public TBillingSuite {
protected:
    static void SetUpTestSuite() {
        TBillingSuite::SetUpTestSuite();
        // The billing doctor, with a Luhn-valid NPI and a tax number; a second doctor at the
        // same office for the grouping.
        Exec(QStringLiteral(
            "INSERT INTO Doctors (DoctorID, FirstName, MiddleName, LastName, NAMESUFFIX, "
            "NPINUMBER, NPIGROUPNUMBER, TAXNUMBER, ISSOCIALSECURITY, TAXONOMYCODE, "
            "TAXONOMYCODEGROUP) VALUES (4801, 'Nadia', 'J', 'Brennan', 'MD', '1588667638', "
            "'1410203040', '37-1234567', 'F', '207Q00000X', '207Q00000X'), (4802, 'Omar', '', "
            "'Haddad', '', '1728394655', '', '371234568', 'F', '', '')"));
        Exec(QStringLiteral(
            "INSERT INTO InsComp (INSURANCEID, INSURANCENAME, INSURANCETYPE, CLAIMADDRESSID, "
            "EMCPROVIDERNUMBERTYPEID, EMCPOSCODECOLLECTIONID) VALUES (4801, 'Lakeside Health "
            "Plan', 'F', 4801, 2, 4801)"));
        Exec(QStringLiteral("INSERT INTO POSColl (POSCODECOLLECTIONID, POSCODECOLLECTIONNAME) "
                            "VALUES (4801, 'Lakeside')"));
        Exec(QStringLiteral("INSERT INTO POSCodes (POSCODEID, POSCODECOLLECTIONID, POSCODE, "
                            "POSCODENAME) VALUES (4811, 4801, '11', 'Office'), (4821, 4801, "
                            "'21', 'Inpatient'), (4822, 4801, '22', 'Outpatient')"));
        Exec(QStringLiteral("INSERT INTO InsAddr (INSURANCEADDRESSID, INSURANCEID, STREET, CITY, "
                            "STATE, ZIPCODE) VALUES (4801, 4801, 'PO Box 4000', 'Peoria', 'IL', "
                            "'616014000')"));
        Exec(QStringLiteral("INSERT INTO INSPAYORIDSLINK (INSURANCEID, INSURANCEPAYORID, PAYORID) "
                            "VALUES (4801, '5D8A2C71E0B34F6A9C1D2E3F40516273', 'LHP01')"));
        Exec(QStringLiteral("INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, "
                            "DiagnosisCodeName, CodeType) VALUES (4801, 'J45.909', 'Asthma', "
                            "'10'), (4802, 'E11.9', 'Diabetes', '10'), (4803, '493.90', "
                            "'Asthma', '9'), (4804, 'I10', 'Hypertension', '10'), (4805, "
                            "'R05.9', 'Cough', '10')"));
        Exec(QStringLiteral("INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, "
                            "ProcedureCodeName) VALUES (4801, '99213', 'Office visit'), (4802, "
                            "'D2391', 'Resin one surface')"));
        Person(4801, "Alvarez", "Marco");
        VisitOf(48010, 4801, {{1, 4801}}, {TLineSpec{}});
        // A doctor without a tax number, one without an NPI, a payer without payor ID or claim
        // address, an incomplete facility and location, a referring doctor without an NPI.
        Exec(QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName, NPINUMBER, "
                            "TAXNUMBER) VALUES (4803, 'Ana', 'Ruiz', '1306849450', ''), (4804, "
                            "'Ben', 'Cole', '', '37-7654321')"));
        Exec(QStringLiteral("INSERT INTO InsComp (INSURANCEID, INSURANCENAME, INSURANCETYPE) "
                            "VALUES (4802, 'Unlisted Mutual', 'F')"));
        Exec(QStringLiteral("INSERT INTO Facility (FACILITYID, FACILITYNAME, STREET, CITY, "
                            "STATE, ZIPCODE) VALUES (4801, 'Lake Surgery Center', '', "
                            "'Springfield', 'IL', '627010001'), (4802, 'River Imaging', '9 River "
                            "Road', 'Springfield', 'IL', '62703')"));
        Exec(QStringLiteral("INSERT INTO Locations (LOCATIONID, LOCATIONNAME, CITY, STATE, "
                            "ZIPCODE) VALUES (4801, 'Annex', 'Springfield', 'IL', '627010002')"));
        Exec(QStringLiteral("INSERT INTO ReferLoc (REFERLOCATIONID, REFERLOCATIONNAME) VALUES "
                            "(4801, 'Prairie Clinic')"));
        Exec(QStringLiteral("INSERT INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, FIRSTNAME, "
                            "LASTNAME, NAMEALIAS) VALUES (4801, 4801, 'Grace', 'Lin', 'GLIN')"));
    }

    // A patient with a mailing address, insured by Lakeside under their own policy.
    static void Person(int ID, const char *Last, const char *First) {
        Exec(QStringLiteral("INSERT INTO PatAddr (PatientAddressID, PatientID, Street, City, "
                            "State, Zipcode) VALUES (%1, %1, '14 Maple Street', 'Springfield', "
                            "'IL', '62704-0014')")
                 .arg(ID));
        Exec(QStringLiteral("INSERT INTO Patients (PatientID, LastName, FirstName, Sex, "
                            "BirthDate, MailingAddressID) VALUES (%1, '%2', '%3', 'M', %4, %1)")
                 .arg(ID)
                 .arg(QLatin1String(Last), QLatin1String(First), Day("1978-03-14")));
        Exec(QStringLiteral("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, "
                            "ClaimIDNumber, AcceptAssignment) VALUES (%1, %1, 4801, "
                            "'LHP123456789', 'T')")
                 .arg(ID));
        Exec(QStringLiteral("INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, "
                            "StartDate) VALUES (%1, %1, %2)")
                 .arg(ID)
                 .arg(Day("2020-01-01")));
        Exec(QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, "
                            "PatientInsuranceHistoryID, PatientInsuranceID, OrderID, "
                            "RelationshipToInsured) VALUES (%1, %1, %1, 1, 'S')")
                 .arg(ID));
    }

    // A visit (transaction, visit and its lines all numbered from ID) with the diagnoses in
    // its slots; each line is (procedure, amount in ten-thousandths, pointer flags).
    struct TLineSpec {
        int ProcedureID = 4801;
        qint64 Amount = 1250000;
        std::initializer_list<int> Pointers = {1};
        int POS = 11;
        const char *Start = "2025-02-28";
        const char *End = "2025-02-28";
        const char *Extra = "";
    };
    static void VisitOf(int ID, int PatientID, std::initializer_list<std::pair<int, int>> Slots,
                        std::initializer_list<TLineSpec> Lines, const char *VisitExtra = "",
                        int DoctorID = 4801, int LocationID = 2) {
        QString Columns, Values;
        for (const auto &[Slot, Diagnosis] : Slots) {
            Columns += QStringLiteral(", DiagnosisCodeID%1").arg(Slot);
            Values += QStringLiteral(", %1").arg(Diagnosis);
        }
        Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitType%1) "
                            "VALUES (%2, %3, %4, 'M'%5)")
                 .arg(Columns)
                 .arg(ID)
                 .arg(PatientID)
                 .arg(Day("2025-02-28"), Values));
        if (*VisitExtra)
            Exec(QStringLiteral("UPDATE Visits SET %1 WHERE VisitID = %2")
                     .arg(QLatin1String(VisitExtra))
                     .arg(ID));
        Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                            "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                            "DoctorID, LocationID, PostStatus) VALUES (%1, 'V', %2, %3, 0, %1, 0, "
                            "%4, %5, 'P')")
                 .arg(ID)
                 .arg(PatientID)
                 .arg(Day("2025-02-28"))
                 .arg(DoctorID)
                 .arg(LocationID));
        int Line = 0;
        for (const TLineSpec &Spec : Lines) {
            const int LineID = ID * 10 + ++Line;
            QString Flags, FlagValues;
            for (int Pointer : Spec.Pointers) {
                Flags += QStringLiteral(", Diagnosis%1").arg(Pointer);
                FlagValues += QStringLiteral(", 1");
            }
            Exec(QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, ProcedureCodeID, "
                                "Quantity, StartDate, EndDate, Claim, UseDefaultPOS%1) VALUES (%2, "
                                "%3, %4, 1, %5, %6, 'T', 'F'%7)")
                     .arg(Flags)
                     .arg(LineID)
                     .arg(ID)
                     .arg(Spec.ProcedureID)
                     .arg(Day(Spec.Start), Day(Spec.End), FlagValues));
            if (*Spec.Extra)
                Exec(QStringLiteral("UPDATE Treatmnt SET %1 WHERE TreatmentID = %2")
                         .arg(QLatin1String(Spec.Extra))
                         .arg(LineID));
            Exec(QStringLiteral("INSERT INTO TreatPOS (TreatmentID, POSCodeCollectionID, "
                                "POSCodeID) VALUES (%1, 4801, %2)")
                     .arg(LineID)
                     .arg(4800 + Spec.POS));
            Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                                "TransactionType, DetailID, SubTransactionAmount) VALUES (%1, %2, "
                                "'V', %1, %3)")
                     .arg(LineID)
                     .arg(ID)
                     .arg(Spec.Amount));
        }
    }

    static void AddClaim(TdatClaimData &Data, const TClaimRow &Row) {
        TClientDataSet &C = *Data.cdsClaims;
        C.Append();
        const auto Set = [&](const char *Name, int Value) {
            C.FieldByName(QLatin1String(Name))->SetAsInteger(Value);
        };
        Set("TransactionID", Row.VisitTransID + 1);
        Set("DoctorID", Row.DoctorID);
        Set("PatientID", Row.PatientID);
        Set("LinkedTransactionID", Row.VisitTransID);
        Set("InsuranceOrderID", Row.Order);
        Set("LocationID", Row.LocationID);
        Set("ProviderNumberTypeID", Row.NumberType);
        C.FieldByName(QStringLiteral("CorrectedClaim"))->SetAsBoolean(Row.Corrected);
        C.FieldByName(QStringLiteral("VoidedClaim"))->SetAsBoolean(false);
        C.Post();
    }

    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        FBefore = ZOLTTempFileLib().DefaultTempPath();
        ZOLTTempFileLib().SetDefaultTempPath(Folder.path());
    }
    void TearDown() override {
        ZOLTTempFileLib().SetDefaultTempPath(FBefore);
        TBillingSuite::TearDown();
    }

    // Runs the writer; the file's segments, or the error and shown text.
    QStringList Run(TdatClaimData &Data, const TStringList &Params, TMsgSink *Sink = nullptr,
                    const TZOLTStatusProc &Status = {}) {
        TInterfacePtr<TIANSI8375010> Writer(NewInterfaced<TIANSI8375010>());
        Writer->ShowFailure = [this](const QString &Text) { Shown = Text; };
        TStringList Ret;
        Error = ErrorOf([&] { Writer->PrepareClaimFile(Params, Ret, &Data, Status, Sink); });
        QFile File(Folder.filePath(QStringLiteral("claim.837")));
        if (!File.open(QIODevice::ReadOnly))
            return {};
        Permissions = File.permissions();
        return SegmentsOf(File.readAll());
    }

    QTemporaryDir Folder;
    QString FBefore;
    QString Error;
    QString Shown;
    QFileDevice::Permissions Permissions;
};

TEST_F(ANSI837Writer, TheMinimalClaimIsExactlyTheseSegments) {
    TdatClaimData Data;
    AddClaim(Data, {4801, 4801, 48010});
    TMsgSink *Sink = NewInterfaced<TMsgSink>();
    TInterfacePtr<IEDIMsgs> Keep(Sink);
    const QStringList Segments = Run(Data, TProfile(), Sink);
    ASSERT_EQ(Error, "no error") << Shown.toStdString()
                                 << (Sink->Msgs.empty() ? ""
                                                        : Sink->Msgs.back().Text.toStdString());
    const QStringList Expected = {
        "ISA*00*          *00*          *ZZ*KEL            *ZZ*CLEARHOUSE     *#*#*^*00501*"
        "000000042*1*P*:",
        "GS*HC*KEL*CLEARHOUSE*#*#*42*X*005010X222A1",
        "ST*837*0042*005010X222A1",
        "BHT*0019*00*42*#*#*CH",
        "NM1*41*2*SPRINGFIELD FAMILY PRACTICE*****46*KD1",
        "PER*IC*BILLING OFFICE*TE*5555550100",
        "NM1*40*2*CLEARING HOUSE*****46*CH01",
        "HL*1**20*1",
        "NM1*85*1*BRENNAN*NADIA*J**MD*XX*1588667638",
        "N3*100 MAIN STREET",
        "N4*SPRINGFIELD*IL*627010400",
        "REF*EI*371234567",
        "HL*2*1*22*0",
        "SBR*P*18**LAKESIDE HEALTH PLAN*****CI",
        "NM1*IL*1*ALVAREZ*MARCO****MI*LHP123456789",
        "N3*14 MAPLE STREET",
        "N4*SPRINGFIELD*IL*627040014",
        "DMG*D8*19780314*M",
        "NM1*PR*2*LAKESIDE HEALTH PLAN*****PI*LHP01",
        "N3*PO BOX 4000",
        "N4*PEORIA*IL*616014000",
        "CLM*4801*125***11:B:1*Y*A*Y*Y",
        "HI*ABK:J45909",
        "NM1*77*2*NORTH CLINIC",
        "N3*20 NORTH AVENUE",
        "N4*SPRINGFIELD*IL*62702",
        "LX*1",
        "SV1*HC:99213*125*UN*1***1",
        "DTP*472*D8*20250228",
        "REF*6R*480101",
        "SE*29*0042",
        "GE*1*42",
        "IEA*1*000000042",
    };
    EXPECT_EQ(Segments, Expected);
    // Mode 0600: the owner alone reads it.
    EXPECT_EQ(Permissions & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"claim.837"});
    // The location's five-digit ZIP code is the one message.
    EXPECT_EQ(Sink->IDs(), (QList<int>{27}));
}

// Claims of one doctor, location and number type in a row share a 2000A; another location opens
// a new one. A dependent gets a 2000C under the subscriber's 2000B, and CLM02 adds up the lines.
TEST_F(ANSI837Writer, ClaimsShareABillingProviderUntilItsKeyChanges) {
    Person(4811, "Novak", "Ines");
    Person(4812, "Novak", "Pavel");
    // Pavel is covered as Ines's child.
    Exec(QStringLiteral("UPDATE PatIns SET PatientID = 4811 WHERE PatientInsuranceID = 4812"));
    Exec(QStringLiteral(
        "UPDATE PatInsLi SET RelationshipToInsured = 'C' WHERE PatientInsuranceLinkID = 4812"));
    VisitOf(48110, 4811, {{1, 4801}}, {TLineSpec{}, TLineSpec{4801, 405050}});
    VisitOf(48120, 4812, {{1, 4801}}, {TLineSpec{}});
    VisitOf(48130, 4811, {{1, 4801}}, {TLineSpec{}}, "", 4801, 1);
    TdatClaimData Data;
    AddClaim(Data, {4801, 4811, 48110});
    AddClaim(Data, {4801, 4812, 48120});
    AddClaim(Data, {4801, 4811, 48130, 1, 1});
    const QStringList Segments = Run(Data, TProfile());
    ASSERT_EQ(Error, "no error") << Shown.toStdString();
    QStringList Levels;
    for (const QString &S : Segments)
        if (S.startsWith(u"HL*") || S.startsWith(u"CLM*") || S.startsWith(u"PAT*") ||
            S.startsWith(u"NM1*QC") || S.startsWith(u"SE*"))
            Levels << S;
    EXPECT_EQ(Levels, (QStringList{
                          "HL*1**20*1",
                          "HL*2*1*22*0",
                          "CLM*4811*165.51***11:B:1*Y*A*Y*Y",
                          "HL*3*1*22*1",
                          "HL*4*3*23*0",
                          "PAT*19",
                          "NM1*QC*1*NOVAK*PAVEL",
                          "CLM*4812*125***11:B:1*Y*A*Y*Y",
                          "HL*5**20*1",
                          "HL*6*5*22*0",
                          "CLM*4811*125***11:B:1*Y*A*Y*Y",
                          "SE*" + QString::number(Segments.size() - 4) + "*0042",
                      }));
    // The dependent's 2000B carries no address or demographics of the subscriber's own.
    const int Sub = int(Segments.indexOf(QStringLiteral("HL*3*1*22*1")));
    EXPECT_EQ(Segments.mid(Sub + 1, 3),
              (QStringList{"SBR*P***LAKESIDE HEALTH PLAN*****CI",
                           "NM1*IL*1*NOVAK*INES****MI*LHP123456789",
                           "NM1*PR*2*LAKESIDE HEALTH PLAN*****PI*LHP01"}));
    // Each line is written in whole cents, and the claim adds up what the lines say.
    EXPECT_TRUE(Segments.contains("SV1*HC:99213*40.51*UN*1***1"));
    // The main location is the office's own address: only the clinic's claims have a 2310C.
    // The cursor stays after the last row.
    EXPECT_EQ(Segments.filter(QStringLiteral("NM1*77*")).size(), 2);
    EXPECT_TRUE(Data.cdsClaims->Eof());
}

// A corrected claim, diagnoses packed in slot order with their code lists, pointers to the packed
// places (five flags give four, an empty slot none), a date range, and places of service that
// differ from the claim's.
TEST_F(ANSI837Writer, TheClaimAndLineMappings) {
    Person(4821, "Kaur", "Simran");
    VisitOf(48210, 4821, {{1, 4801}, {3, 4803}, {4, 4802}, {6, 4804}, {7, 4805}},
            {TLineSpec{4801, 1000000, {1, 3, 4, 6, 7}},
             TLineSpec{4801, 250000, {2, 3}, 11, "2025-02-24", "2025-02-28"},
             TLineSpec{4801, 333300, {7}, 22}},
            "OrigClaimNum = '123', ConditionRelatedTo = 'A', ConditionRelatedToState = 'TX', "
            "ConditionRelatedToDate = julianday('2025-02-20') - 2415018.5");
    TdatClaimData Data;
    TClaimRow Row{4801, 4821, 48210};
    Row.Corrected = true;
    AddClaim(Data, Row);
    TMsgSink *Sink = NewInterfaced<TMsgSink>();
    TInterfacePtr<IEDIMsgs> Keep(Sink);
    const QStringList Segments = Run(Data, TProfile(), Sink);
    ASSERT_EQ(Error, "no error") << Shown.toStdString();
    const int From = int(Segments.indexOf(QRegularExpression(QStringLiteral("CLM\\*.*"))));
    ASSERT_GT(From, 0);
    EXPECT_EQ(Segments.mid(From, 5),
              (QStringList{"CLM*4821*158.33***11:B:7*Y*A*Y*Y**AA:::TX", "DTP*439*D8*20250220",
                           "REF*F8*123", "HI*ABK:J45909*BF:49390*ABF:E119*ABF:I10*ABF:R059",
                           "NM1*77*2*NORTH CLINIC"}))
        << Segments.mid(From).join(u'\n').toStdString();
    QStringList Lines;
    for (const QString &S : Segments)
        if (S.startsWith(u"SV1*") || S.startsWith(u"DTP*472"))
            Lines << S;
    EXPECT_EQ(Lines, (QStringList{"SV1*HC:99213*100*UN*1***1:2:3:4", "DTP*472*D8*20250228",
                                  "SV1*HC:99213*25*UN*1***2", "DTP*472*RD8*20250224-20250228",
                                  "SV1*HC:99213*33.33*UN*1*22**5", "DTP*472*D8*20250228"}));
    // The second line's slot 2 holds no diagnosis: message 11, and no pointer to it.
    EXPECT_EQ(Sink->IDs(), (QList<int>{27, 11}));
}

// Dental mode: SV3 with the oral cavity, TOO with one component per surface, the claim's own
// DTP 472, and neither HI nor line dates.
TEST_F(ANSI837Writer, ADentalClaimWritesSV3AndItsToothSurfaces) {
    Person(4831, "Mendez", "Lucia");
    VisitOf(48310, 4831, {},
            {TLineSpec{4802,
                       950000,
                       {},
                       11,
                       "2025-02-28",
                       "2025-02-28",
                       "Tooth = '14', Surface = 'mod', OralCavity = '1'"}});
    Exec(QStringLiteral("UPDATE Visits SET VisitType = 'D' WHERE VisitID = 48310"));
    TdatClaimData Data;
    AddClaim(Data, {4801, 4831, 48310});
    const bool Before = KelvaAppGlobals()->Dental;
    KelvaAppGlobals()->Dental = true;
    const QStringList Segments = Run(Data, TProfile());
    KelvaAppGlobals()->Dental = Before;
    ASSERT_EQ(Error, "no error") << Shown.toStdString();
    const int From = int(Segments.indexOf(QRegularExpression(QStringLiteral("CLM\\*.*"))));
    ASSERT_GT(From, 0);
    EXPECT_EQ(Segments.mid(From, 2),
              (QStringList{"CLM*4831*95***11:B:1*Y*A*Y*Y", "DTP*472*D8*20250228"}));
    const int Line = int(Segments.indexOf(QStringLiteral("LX*1")));
    EXPECT_EQ(Segments.mid(Line, 4), (QStringList{"LX*1", "SV3*AD:D2391*95*11*10**1",
                                                  "TOO*JP*14*M:O:D", "REF*6R*483101"}));
    EXPECT_TRUE(Segments.contains("ST*837*0042*005010X224A2"));
    EXPECT_FALSE(Segments.join(u'\n').contains(QLatin1String("\nHI*")));
}

// Each message of the table comes from one defect, carries its record's "ID", and the segment
// with nothing to say is left out. The location's five-digit ZIP code (27) stands in every run.
TEST_F(ANSI837Writer, EachValidationMessageComesFromOneDefect) {
    const struct {
        int ID;
        std::initializer_list<const char *> Profile;
        // Run against the patient's own visit (%1 the patient, %2 the visit).
        std::initializer_list<const char *> Sql;
        int DoctorID;
        const char *RecordID;
        // A segment the defect leaves out ("" none).
        const char *Absent;
    } Cases[] = {
        {23, {"APPLICATIONSENDERSCODE="}, {}, 4801, "", ""},
        {24, {"APPLICATIONRECEIVERSCODE="}, {}, 4801, "", ""},
        {31, {"SUBMITTERNAME= "}, {}, 4801, "", ""},
        {33, {"SUBMITTERID="}, {}, 4801, "", ""},
        {30, {"EDICONTACTNAME="}, {}, 4801, "", ""},
        {32, {"EDICONTACTNAME=Billing"}, {}, 4801, "", ""},
        {34, {"EDICONTACTNAME=Springfield Family Practice"}, {}, 4801, "", ""},
        {35, {"EDICONTACTPHONE="}, {}, 4801, "", ""},
        {36, {"RECEIVERNAME="}, {}, 4801, "", ""},
        {37, {"RECEIVERID="}, {}, 4801, "", ""},
        {1, {}, {}, 4803, "4803", "REF*EI"},
        {17, {}, {}, 4804, "4804", ""},
        {29, {"REQUIRESTAXONOMY=T"}, {}, 4802, "", "PRV*"},
        {8, {"USENPI=B"}, {}, 4801, "4801", ""},
        {9,
         {},
         {"UPDATE PatIns SET ClaimIDNumber = '' WHERE PatientInsuranceID = %1"},
         4801,
         "%1",
         ""},
        {6,
         {},
         {"UPDATE Patients SET MailingAddressID = NULL WHERE PatientID = %1"},
         4801,
         "%1",
         "N3*14 MAPLE"},
        {22,
         {},
         {"UPDATE Patients SET BirthDate = NULL WHERE PatientID = %1"},
         4801,
         "%1",
         "DMG*D8"},
        {4, {}, {"UPDATE PatIns SET InsuranceID = 4801 WHERE 0"}, 4801, "", ""},
        {16,
         {},
         {"UPDATE Visits SET OrigClaimNum = '' WHERE VisitID = %2"},
         4801,
         "4801",
         "REF*F8"},
        {10,
         {},
         {"UPDATE Visits SET DiagnosisCodeID1 = NULL WHERE VisitID = %2"},
         4801,
         "%1",
         "HI*"},
        {11,
         {},
         {"UPDATE Treatmnt SET Diagnosis1 = 0, Diagnosis2 = 1 WHERE VisitID = %2"},
         4801,
         "%1",
         ""},
        {3, {}, {"UPDATE Visits SET FacilityID = 4801 WHERE VisitID = %2"}, 4801, "4801", "NM1*77"},
        {26, {}, {"UPDATE Visits SET FacilityID = 4802 WHERE VisitID = %2"}, 4801, "4802", ""},
        {20,
         {},
         {"UPDATE Trans SET LocationID = 4801 WHERE TransactionID = %2"},
         4801,
         "4801",
         "NM1*77"},
        {7, {}, {"UPDATE Visits SET ReferredByID = 4801 WHERE VisitID = %2"}, 4801, "4801", ""},
        {ANSI837Msgs::NoClaimedLine,
         {},
         {"UPDATE Treatmnt SET Claim = 'F' WHERE VisitID = %2"},
         4801,
         "%1",
         "LX*"},
        {ANSI837Msgs::ProcedureNotFound,
         {},
         {"UPDATE Treatmnt SET ProcedureCodeID = 999999 WHERE VisitID = %2"},
         4801,
         "%1",
         "SV1*HC:99213"},
    };
    int PatientID = 4900;
    for (const auto &Case : Cases) {
        ++PatientID;
        const int VisitID = PatientID * 10;
        Person(PatientID, "Defect", "Case");
        VisitOf(VisitID, PatientID, {{1, 4801}}, {TLineSpec{}}, "", Case.DoctorID);
        const auto Fill = [&](const char *Text) {
            return QString::fromUtf8(Text)
                .replace(QLatin1String("%1"), QString::number(PatientID))
                .replace(QLatin1String("%2"), QString::number(VisitID));
        };
        for (const char *Sql : Case.Sql)
            Exec(Fill(Sql));
        TdatClaimData Data;
        TClaimRow Row{Case.DoctorID, PatientID, VisitID};
        Row.Corrected = Case.ID == 16;
        AddClaim(Data, Row);
        TMsgSink *Sink = NewInterfaced<TMsgSink>();
        TInterfacePtr<IEDIMsgs> Keep(Sink);
        TProfile Params(Case.Profile);
        if (Case.ID == 4) {
            Exec(Fill("UPDATE PatIns SET InsuranceID = 4802 WHERE PatientInsuranceID = %1"));
        }
        const QStringList Segments = Run(Data, Params, Sink);
        ASSERT_EQ(Error, "no error") << Case.ID << Shown.toStdString();
        QList<int> IDs = Sink->IDs();
        IDs.removeAll(27);
        if (Case.ID == 4)
            IDs.removeAll(5);
        if (Case.ID == 10)
            IDs.removeAll(11);
        EXPECT_EQ(IDs, QList<int>{Case.ID}) << Case.ID;
        for (const TMsg &M : Sink->Msgs)
            if (M.ID == Case.ID)
                EXPECT_EQ(M.RecordID, Fill(Case.RecordID).isEmpty() && Case.ID == 4
                                          ? QStringLiteral("4802")
                                          : Fill(Case.RecordID))
                    << Case.ID;
        if (*Case.Absent)
            for (const QString &S : Segments)
                EXPECT_FALSE(S.startsWith(QLatin1String(Case.Absent)))
                    << Case.ID << " " << S.toStdString();
        EXPECT_TRUE(Segments.size() > 20) << Case.ID;
    }
}

// A cancel, a payer that is gone and a name holding the element separator each stop the run:
// the text names the patient and visit, the caller gets the error, and no file is left, the
// temporary one included.
TEST_F(ANSI837Writer, AFailedRunLeavesNoFileAndSaysWhereItStopped) {
    Person(4841, "Star*Name", "Eve");
    VisitOf(48410, 4841, {{1, 4801}}, {TLineSpec{}});
    Person(4842, "Gone", "Payer");
    VisitOf(48420, 4842, {{1, 4801}}, {TLineSpec{}});
    Exec(QStringLiteral("UPDATE PatIns SET InsuranceID = 999999 WHERE PatientInsuranceID = 4842"));
    // A finished file of an earlier run stays as it was.
    QFile Earlier(Folder.filePath(QStringLiteral("claim.837")));
    ASSERT_TRUE(Earlier.open(QIODevice::WriteOnly));
    Earlier.write("earlier");
    Earlier.close();
    const struct {
        int PatientID;
        bool Cancel;
        const char *Error;
    } Cases[] = {
        {4801, true, "EAbort: Operation aborted"},
        {4842, false, "Exception: Cannot find insurance company of patient insurance!"},
        {4841, false,
         "Exception: A value of the claims holds a character that separates the file's data; "
         "the validation lists where."},
    };
    for (const auto &Case : Cases) {
        TdatClaimData Data;
        AddClaim(Data, {4801, Case.PatientID, Case.PatientID * 10});
        TMsgSink *Sink = NewInterfaced<TMsgSink>();
        TInterfacePtr<IEDIMsgs> Keep(Sink);
        const TZOLTStatusProc Cancel = [](int, const QString &, bool &Cancelled) {
            Cancelled = true;
        };
        Shown.clear();
        Run(Data, TProfile(), Sink, Case.Cancel ? Cancel : TZOLTStatusProc());
        EXPECT_EQ(Error, Case.Error);
        EXPECT_EQ(Shown, QStringLiteral("There was an unhandled exception while generating.\n"
                                        "Patient ID: %1\nVisit Date: 02/28/2025")
                             .arg(Case.PatientID));
        EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"claim.837"});
        QFile Left(Folder.filePath(QStringLiteral("claim.837")));
        ASSERT_TRUE(Left.open(QIODevice::ReadOnly));
        EXPECT_EQ(Left.readAll(), "earlier");
        if (Case.PatientID == 4841) {
            ASSERT_FALSE(Sink->Msgs.empty());
            EXPECT_EQ(Sink->Msgs.front().ID, ANSI837Msgs::ValueHoldsSeparator);
            EXPECT_TRUE(Sink->Msgs.front().Text.contains(QLatin1String("STAR*NAME")) ||
                        Sink->Msgs.front().Text.contains(QLatin1String("Star*Name")))
                << Sink->Msgs.front().Text.toStdString();
        }
    }
}

// The claim-level providers in their order, identified by NPI; a service facility at the billing
// provider's own address is left out, and an office with a physical address adds the pay-to loop.
TEST_F(ANSI837Writer, TheClaimLevelProvidersAndThePayToAddress) {
    Exec(QStringLiteral("INSERT INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, FIRSTNAME, "
                        "LASTNAME, NPINUMBER) VALUES (4802, 4801, 'Ravi', 'Shah', '1234567893')"));
    Exec(QStringLiteral("INSERT INTO Facility (FACILITYID, FACILITYNAME, STREET, CITY, STATE, "
                        "ZIPCODE, NPINUMBER) VALUES (4803, 'Prairie Surgical', '7 Elm Road', "
                        "'Springfield', 'IL', '62703-1234', '1410203040')"));
    Exec(QStringLiteral("INSERT INTO Locations (LOCATIONID, LOCATIONNAME, STREET, CITY, STATE, "
                        "ZIPCODE) VALUES (4802, 'Main Office', '100 Main Street', 'Springfield', "
                        "'IL', '62701-0400')"));
    Person(4851, "Okafor", "Chidi");
    VisitOf(48510, 4851, {{1, 4801}}, {TLineSpec{}},
            "ReferredByID = 4802, SupervisingDoctorID = 4802, FacilityID = 4803");
    VisitOf(48520, 4851, {{1, 4801}}, {TLineSpec{}}, "", 4801, 4802);
    TdatClaimData Data;
    AddClaim(Data, {4801, 4851, 48510});
    AddClaim(Data, {4801, 4851, 48520, 1, 4802});
    const QStringList Segments = Run(Data, TProfile({"REQUIRES2310B=T", "REQUIRESTAXONOMY=T"}));
    ASSERT_EQ(Error, "no error") << Shown.toStdString();
    const int HI = int(Segments.indexOf(QStringLiteral("HI*ABK:J45909")));
    ASSERT_GT(HI, 0);
    EXPECT_EQ(
        Segments.mid(HI - 2, 10),
        (QStringList{"DTP*435*D8*20250228", "DTP*096*D8*20250228", "HI*ABK:J45909",
                     "NM1*DN*1*SHAH*RAVI****XX*1234567893",
                     "NM1*82*1*BRENNAN*NADIA*J**MD*XX*1588667638", "PRV*PE*PXC*207Q00000X",
                     "NM1*77*2*PRAIRIE SURGICAL*****XX*1410203040", "N3*7 ELM ROAD",
                     "N4*SPRINGFIELD*IL*627031234", "NM1*DQ*1*HADDAD*OMAR****XX*1728394655"}));
    EXPECT_TRUE(Segments.contains("PRV*BI*PXC*207Q00000X"));
    // The second claim's location is the office itself.
    const int Second = int(Segments.lastIndexOf(QStringLiteral("HI*ABK:J45909")));
    EXPECT_EQ(Segments.mid(Second + 1, 4),
              (QStringList{"NM1*82*1*BRENNAN*NADIA*J**MD*XX*1588667638", "PRV*PE*PXC*207Q00000X",
                           "LX*1", "SV1*HC:99213*125*UN*1***1"}));

    Exec(QStringLiteral("UPDATE Office SET PHYSICALSTREET = '12 Clinic Way', PHYSICALCITY = "
                        "'Springfield', PHYSICALSTATE = 'IL', PHYSICALZIPCODE = '627019999'"));
    TdatClaimData One;
    AddClaim(One, {4801, 4851, 48520, 1, 4802});
    const QStringList WithPayTo = Run(One, TProfile());
    Exec(QStringLiteral("UPDATE Office SET PHYSICALSTREET = NULL, PHYSICALCITY = NULL, "
                        "PHYSICALSTATE = NULL, PHYSICALZIPCODE = NULL"));
    ASSERT_EQ(Error, "no error") << Shown.toStdString();
    const int Billing = int(WithPayTo.indexOf(QStringLiteral("HL*1**20*1")));
    EXPECT_EQ(WithPayTo.mid(Billing + 1, 7),
              (QStringList{"NM1*85*1*BRENNAN*NADIA*J**MD*XX*1588667638", "N3*12 CLINIC WAY",
                           "N4*SPRINGFIELD*IL*627019999", "REF*EI*371234567", "NM1*87*2",
                           "N3*100 MAIN STREET", "N4*SPRINGFIELD*IL*627010400"}));
    // The office's mailing address is no longer the billing provider's: the location is written.
    EXPECT_TRUE(WithPayTo.contains("NM1*77*2*MAIN OFFICE"));
}

// The demo practice's ready claims, written as the workshop writes them - the professional file
// and, in dental mode, the dental one - pass the guide check, read back through the X12 reader of
// another implementation, and leave no validation message.
TEST_F(ANSI837Writer, DemoClaimFilesPassTheGuideCheck) {
    for (const bool Dental : {false, true}) {
        TdatClaimData All;
        All.GetClaims();
        All.cdsClaims->SetFilter(QStringLiteral("PatientID < 4800 AND LinkedTransactionID %1 4691")
                                     .arg(Dental ? QLatin1String("=") : QLatin1String("<>")));
        All.cdsClaims->SetFiltered(true);
        TdatClaimData Demo;
        Demo.CopyFrom(All);
        ASSERT_GT(Demo.cdsClaims->RecordCount(), 0) << Dental;
        TMsgSink *Sink = NewInterfaced<TMsgSink>();
        TInterfacePtr<IEDIMsgs> Keep(Sink);
        const bool Before = KelvaAppGlobals()->Dental;
        KelvaAppGlobals()->Dental = Dental;
        const QStringList Segments =
            Run(Demo, TProfile({"REQUIRES2310B=T", "REQUIRESTAXONOMY=T"}), Sink);
        KelvaAppGlobals()->Dental = Before;
        ASSERT_EQ(Error, "no error") << Shown.toStdString();
        for (const TMsg &M : Sink->Msgs)
            ADD_FAILURE() << M.ID << " " << M.Text.toStdString();
        const QStringList Errors = GuideErrors(Segments, Dental);
        EXPECT_EQ(Errors, QStringList()) << Segments.join(u'\n').toStdString();
        if (Dental)
            EXPECT_TRUE(Segments.contains("TOO*JP*14*M:O:D"));
        else
            EXPECT_GE(Segments.filter(QRegularExpression(QStringLiteral("^CLM\\*"))).size(), 2);
        // The checker itself finds a sum that disagrees and a level that names no parent.
        QStringList Broken = Segments;
        const int CLM = int(Broken.indexOf(QRegularExpression(QStringLiteral("CLM\\*.*"))));
        Broken[CLM].replace(QRegularExpression(QStringLiteral("^(CLM\\*[^*]*\\*)[^*]*")),
                            QStringLiteral("\\1999"));
        const int HL = int(Broken.indexOf(QStringLiteral("HL*2*1*22*0")));
        if (HL > 0)
            Broken[HL] = QStringLiteral("HL*2*9*22*0");
        EXPECT_GE(GuideErrors(Broken, Dental).size(), HL > 0 ? 2 : 1);
        const QString File = Folder.filePath(QStringLiteral("claim.837"));
        if (HaveNodeX12())
            EXPECT_EQ(NodeX12Check(File), QStringLiteral("ok %1").arg(Segments.size() - 4));
        else
            std::cout << "node-x12 is not installed (scripts/setup); its check is skipped\n";
        if (!HaveX12Reader())
            continue;
        const QStringList Read = ReaderLoops(File);
        QStringList ReadSegments;
        for (const QString &Line : Read)
            ReadSegments << Line.section(u'\t', 1);
        EXPECT_EQ(ReadSegments, Segments);
        // Each segment is read in its own loop.
        const std::pair<const char *, const char *> Homes[] = {
            {"NM1*41", "1000A"},  {"NM1*40", "1000B"},  {"NM1*85", "2010AA"}, {"REF*EI", "2010AA"},
            {"SBR*", "2000B"},    {"NM1*IL", "2010BA"}, {"NM1*PR", "2010BB"}, {"PAT*", "2000C"},
            {"NM1*QC", "2010CA"}, {"CLM*", "2300"},     {"HI*", "2300"},      {"NM1*82", "2310B"},
            {"PRV*PE", "2310B"},  {"LX*", "2400"},      {"SV1*", "2400"},     {"SV3*", "2400"},
            {"TOO*", "2400"},     {"REF*6R", "2400"},   {"SE*", "SE"}};
        for (const QString &Line : Read)
            for (const auto &[Prefix, Loop] : Homes)
                if (Line.section(u'\t', 1).startsWith(QLatin1String(Prefix)))
                    EXPECT_EQ(Line.section(u'\t', 0, 0), QLatin1String(Loop)) << Line.toStdString();
    }
}

// NPI and legacy identifiers with the group number: 2010AA names the group NPI, keeps REF EI,
// and a legacy number only of a kind the 5010 guide lets 2010AA carry.
TEST_F(ANSI837Writer, TheBillingProvidersLegacyNumberGoesOnlyWhereTheGuideTakesIt) {
    Exec(QStringLiteral("INSERT INTO ProvNumT (PROVIDERNUMBERTYPEID, PROVIDERNUMBERTYPENAME, "
                        "IDENTIFIERTYPE) VALUES (4801, 'State License', '0B')"));
    Exec(QStringLiteral("INSERT INTO ProvNum (PROVIDERNUMBERID, PROVIDERNUMBERTYPEID, DOCTORID, "
                        "LOCATIONID, PROVIDERNUMBER, GROUPNUMBER) VALUES (4801, 2, 4801, 2, "
                        "'M111', 'MG222'), (4802, 4801, 4801, 2, 'L333', 'LG444')"));
    const struct {
        int NumberType;
        const char *Legacy;
    } Cases[] = {{4801, "REF*0B*LG444"}, {2, nullptr}};
    for (const auto &Case : Cases) {
        Exec(QStringLiteral("UPDATE InsComp SET EMCPROVIDERNUMBERTYPEID = %1 WHERE INSURANCEID = "
                            "4801")
                 .arg(Case.NumberType));
        TdatClaimData Data;
        AddClaim(Data, {4801, 4801, 48010});
        const QStringList Segments = Run(Data, TProfile({"USENPI=B", "IDFOR2010AA=T"}));
        ASSERT_EQ(Error, "no error") << Shown.toStdString();
        const int At = int(Segments.indexOf(QStringLiteral("HL*1**20*1")));
        QStringList Expected{"NM1*85*1*BRENNAN*NADIA*J**MD*XX*1410203040", "N3*100 MAIN STREET",
                             "N4*SPRINGFIELD*IL*627010400", "REF*EI*371234567"};
        if (Case.Legacy)
            Expected << QLatin1String(Case.Legacy);
        Expected << QStringLiteral("HL*2*1*22*0");
        EXPECT_EQ(Segments.mid(At + 1, int(Expected.size())), Expected) << Case.NumberType;
    }
    Exec(QStringLiteral("UPDATE InsComp SET EMCPROVIDERNUMBERTYPEID = 2 WHERE INSURANCEID = 4801"));
}

// A Medicare payer billed second says why it is second: SBR05 carries the payer's MSP type
// code, and without one the claim is written with message 15 naming that payer.
TEST_F(ANSI837Writer, AMedicareSecondaryClaimNeedsItsMSPCode) {
    Exec(QStringLiteral("INSERT INTO InsComp (INSURANCEID, INSURANCENAME, INSURANCETYPE, "
                        "CLAIMADDRESSID, EMCPROVIDERNUMBERTYPEID, EMCPOSCODECOLLECTIONID) VALUES "
                        "(4803, 'Medicare Part B', 'C', 4801, 2, 4801)"));
    Exec(QStringLiteral("INSERT INTO INSPAYORIDSLINK (INSURANCEID, INSURANCEPAYORID, PAYORID) "
                        "VALUES (4803, '5D8A2C71E0B34F6A9C1D2E3F40516273', 'MCR01')"));
    Person(4861, "Weber", "Hanna");
    Exec(QStringLiteral("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, "
                        "ClaimIDNumber, AcceptAssignment) VALUES (48611, 4861, 4803, "
                        "'1EG4TE5MK73', 'T')"));
    Exec(QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, "
                        "PatientInsuranceID, OrderID, RelationshipToInsured) VALUES (48611, 4861, "
                        "48611, 2, 'S')"));
    VisitOf(48610, 4861, {{1, 4801}}, {TLineSpec{}});
    const struct {
        const char *MSP;
        const char *SBR;
        QList<int> IDs;
    } Cases[] = {
        {"", "SBR*S*18*******MB", {15, 27}},
        {"12", "SBR*S*18***12****MB", {27}},
    };
    for (const auto &Case : Cases) {
        Exec(QStringLiteral("UPDATE InsComp SET INSURANCETYPECODEMSP = '%1' WHERE INSURANCEID = "
                            "4803")
                 .arg(QLatin1String(Case.MSP)));
        TdatClaimData Data;
        AddClaim(Data, {4801, 4861, 48610, 2});
        TMsgSink *Sink = NewInterfaced<TMsgSink>();
        TInterfacePtr<IEDIMsgs> Keep(Sink);
        const QStringList Segments = Run(Data, TProfile(), Sink);
        ASSERT_EQ(Error, "no error") << Shown.toStdString();
        const int At = int(Segments.indexOf(QStringLiteral("HL*2*1*22*0")));
        ASSERT_GT(At, 0);
        EXPECT_EQ(Segments.mid(At + 1, 2),
                  (QStringList{QLatin1String(Case.SBR), "NM1*IL*1*WEBER*HANNA****MI*1EG4TE5MK73"}))
            << Case.MSP;
        EXPECT_TRUE(Segments.contains("NM1*PR*2*MEDICARE PART B*****PI*MCR01")) << Case.MSP;
        EXPECT_EQ(Sink->IDs(), Case.IDs) << Case.MSP;
        for (const TMsg &M : Sink->Msgs)
            if (M.ID == 15) {
                EXPECT_EQ(M.RecordID, QStringLiteral("4803"));
                EXPECT_EQ(M.Text, QStringLiteral("The Insurance Type Code MSP is blank for "
                                                 "insurance: Medicare Part B"));
            }
    }
}
