// The registry's immunization messages: what each kind of dose and patient sends, read back
// field by field; the batch of a date range with its counts, read whole by python3-hl7; the
// vaccinations tab's table, the patients' settings and the HL7 operations of "VaccineSvc"
// against KVLocalServer, each with its right.
#include "ImmunizationHL7.h"

#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "NotedDataChanges.h"
#include "ServiceTableClient.h"

#include "EDI/HL7PythonValues.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerReportLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "EDI/ZOLT.HL7.Reader.h"
#include "RO/EventReceiver.h"
#include "RO/Proxy.h"
#include "RTL/DateTime.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The decoded component (from 1) of a field of the Nth segment of the ID; "<none>" without one.
QString Value(const QByteArray &Text, const char *ID, int Field, int Component = 1, int Nth = 0) {
    for (const QByteArray &Line : Text.split('\r')) {
        // Nth is counted down just for lines that start with the ID, since && and || stop early.
        // With Nth = 1 the first PID gives 1 > 0 and is skipped, leaving 0; the second gives 0 > 0
        // and is read.
        if (!Line.startsWith(ID) || Nth-- > 0)
            continue;
        const THL7Segment Segment = THL7Segment::FromText(Line);
        const QList<QByteArray> Components = Segment.Field(Field).toByteArray().split('^');
        QByteArray Buffer;
        return QString::fromUtf8(
            TZOLTHL7Reader::Decoded(Components.value(Component - 1), THL7Separators(), Buffer)
                .toByteArray());
    }
    return QStringLiteral("<none>");
}

// Counts segments by how their line starts. The empty piece after the last carriage return matches
// no ID and adds nothing.
int Count(const QByteArray &Text, const char *ID) {
    int N = 0;
    for (const QByteArray &Line : Text.split('\r'))
        N += Line.startsWith(ID) ? 1 : 0;
    return N;
}

// Dates are day numbers with the time as a fraction: Day(2024, 3, 4) is 45355, the same number
// that the server tests below write for dose D1.
double Day(int Year, int Month, int DayOfMonth) {
    return EncodeDate(Year, Month, DayOfMonth).Value();
}

// A flu shot given at the practice, its statement handed out.
TImmunizationHL7Patient Patient() {
    TImmunizationHL7Patient P;
    P.PatientID = 7;
    P.First = QStringLiteral("Linda");
    P.Last = QStringLiteral("Chen");
    P.BirthDate = Day(1988, 1, 5);
    P.Sex = QStringLiteral("F");
    P.Street = QStringLiteral("12 Elm St");
    P.City = QStringLiteral("Mobile");
    P.State = QStringLiteral("AL");
    P.Zip = QStringLiteral("36602");
    P.Phone = QStringLiteral("2515550123");
    // D refers to the dose inside P, so the lines below fill the patient's own list.
    TImmunizationHL7Dose &D = P.Doses.emplace_back();
    D.VaccinationID = QStringLiteral("D1");
    D.AdministrationDate = Day(2024, 3, 4);
    // 14/24 of a day plus 40/1440 is 14:40, which the message must show as 202403041440 in RXA-3.
    D.AdministrationTime = Day(2024, 3, 4) + 14.0 / 24 + 40.0 / 1440;
    D.CVXCode = 141;
    D.VaccineName = QStringLiteral("Influenza, injectable");
    D.Amount = 0.5;
    D.InformationSource = QStringLiteral("N");
    D.VFCEligibility = QStringLiteral("1");
    D.Route = QStringLiteral("I");
    D.Site = QStringLiteral("M");
    D.LotNumber = QStringLiteral("FLU26-207");
    D.LotExpiration = Day(2027, 6, 30);
    D.MVXCode = QStringLiteral("CVI");
    D.ManufacturerName = QStringLiteral("Calder Vaccines Inc.");
    D.AdministeredByID = 1;
    D.AdministeredByLast = QStringLiteral("Admin");
    D.Statements.append({QStringLiteral("88"), QStringLiteral("Influenza"), Day(2021, 8, 6)});
    return P;
}

// The four names run from the sending application and facility to the receiving application and
// facility, and end up in MSH-3 to MSH-6. The time is fixed, so it does not change from run to
// run.
TImmunizationHL7Envelope Envelope() {
    return {QStringLiteral("KELVA"), QStringLiteral("Bayside Family Practice"),
            QStringLiteral("ALIIS"), QStringLiteral("ADPH"),
            QDateTime(QDate(2024, 3, 5), QTime(9, 30))};
}

struct TExpected {
    const char *Segment;
    int Field, Component;
    const char *Value;
};

} // namespace

// Each case starts from a fresh Patient(), changes what its name says and lists just the fields
// that this change decides. The first case has no change and so fixes the base that the others
// depart from.
TEST(ImmunizationHL7, EachKindOfDoseAndPatientSendsWhatTheRegistryReads) {
    const struct {
        const char *Name;
        std::function<void(TImmunizationHL7Patient &)> Change;
        std::vector<TExpected> Expected;
    } Cases[] = {
        {"an administered dose",
         {},
         {{"MSH", 9, 1, "VXU"},       {"MSH", 9, 2, "V04"},    {"MSH", 12, 1, "2.5.1"},
          {"MSH", 3, 1, "KELVA"},     {"MSH", 6, 1, "ADPH"},   {"MSH", 18, 1, "UNICODE UTF-8"},
          {"PID", 3, 1, "7"},         {"PID", 5, 1, "Chen"},   {"PID", 7, 1, "19880105"},
          {"PID", 13, 6, "251"},      {"ORC", 3, 1, "D1"},     {"RXA", 3, 1, "202403041440"},
          {"RXA", 5, 1, "141"},       {"RXA", 5, 3, "CVX"},    {"RXA", 6, 1, "0.5"},
          {"RXA", 7, 1, "mL"},        {"RXA", 9, 1, "00"},     {"RXA", 15, 1, "FLU26-207"},
          {"RXA", 16, 1, "20270630"}, {"RXA", 17, 1, "CVI"},   {"RXA", 20, 1, "CP"},
          {"RXR", 1, 1, "IM"},        {"RXR", 2, 1, "RA"},     {"OBX", 3, 1, "64994-7"},
          {"OBX", 5, 1, "V01"},       {"OBX", 17, 1, "VXC40"}, {"PD1", 1, 1, "<none>"}}},
        {"a historical dose",
         [](TImmunizationHL7Patient &P) {
             // The dose keeps its amount of 0.5 and its lot, yet the message must send 999 and an
             // empty lot, and drop the route and the observations: for a historical dose these
             // details are held back even when the record has them.
             P.Doses[0].Historical = true;
             // Without a source a historical dose falls back to 01; the next case shows that a
             // known source, W, gives 03 instead.
             P.Doses[0].InformationSource.clear();
         },
         {{"RXA", 9, 1, "01"},
          {"RXA", 9, 3, "NIP001"},
          {"RXA", 6, 1, "999"},
          {"RXA", 15, 1, ""},
          {"RXA", 20, 1, "CP"},
          {"RXR", 1, 1, "<none>"},
          {"OBX", 1, 1, "<none>"}}},
        {"a historical dose from the parent's written record",
         [](TImmunizationHL7Patient &P) {
             P.Doses[0].Historical = true;
             P.Doses[0].InformationSource = QStringLiteral("W");
         },
         {{"RXA", 9, 1, "03"}}},
        {"a refusal",
         [](TImmunizationHL7Patient &P) {
             // The source N and the amount are still set, but a refusal wins over both: RXA-9
             // stays empty and RXA-6 is 999. The reason L is sent in RXA-18 as code, text and
             // table name.
             P.Doses[0].Refused = true;
             P.Doses[0].RefusalReason = QStringLiteral("L");
         },
         {{"RXA", 20, 1, "RE"},
          {"RXA", 18, 1, "00"},
          {"RXA", 18, 2, "Parental decision"},
          {"RXA", 18, 3, "NIP002"},
          {"RXA", 9, 1, ""},
          {"RXA", 6, 1, "999"},
          {"RXR", 1, 1, "<none>"},
          {"OBX", 1, 1, "<none>"}}},
        {"a patient with publicity and protection",
         [](TImmunizationHL7Patient &P) {
             P.Publicity = QStringLiteral("B");
             P.Protection = QStringLiteral("P");
             P.VFCEligibility = QStringLiteral("2");
             // With the dose's own eligibility cleared, the patient's 2 must step in and give V02.
             // Left at 1, the dose would have a value of its own and the fallback would not be
             // tested.
             P.Doses[0].VFCEligibility.clear();
         },
         {{"PD1", 11, 1, "02"},
          {"PD1", 11, 3, "HL70215"},
          {"PD1", 12, 1, "Y"},
          {"OBX", 5, 1, "V02"}}},
        {"a child with a guardian",
         [](TImmunizationHL7Patient &P) {
             // The base patient has no guardian, so the NK1 segment read here comes from these two
             // names.
             P.GuardianFirst = QStringLiteral("Linda");
             P.GuardianLast = QStringLiteral("Chen");
         },
         {{"NK1", 2, 1, "Chen"}, {"NK1", 3, 1, "GRD"}}},
        {"a name outside ASCII",
         [](TImmunizationHL7Patient &P) {
             P.First = QStringLiteral("Ana");
             P.Last = QStringLiteral("Muñoz");
         },
         {{"PID", 5, 1, "Muñoz"}}},
        {"a value with the field separator",
         [](TImmunizationHL7Patient &P) { P.Doses[0].LotNumber = QStringLiteral("A|B^C"); },
         {{"RXA", 15, 1, "A|B^C"}}},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TImmunizationHL7Patient P = Patient();
        // The first case leaves Change empty, and calling an empty std::function throws.
        if (Case.Change)
            Case.Change(P);
        const QByteArray Text = ImmunizationHL7Message(P, Envelope());
        // Fatal, since the values below can only be read if the header declares the usual
        // separators.
        ASSERT_TRUE(Text.startsWith("MSH|^~\\&|")) << Text.toStdString();
        EXPECT_EQ(Count(Text, "MSH"), 1);
        EXPECT_EQ(Count(Text, "FHS") + Count(Text, "BHS"), 0) << "one patient's message alone";
        for (const TExpected &E : Case.Expected)
            EXPECT_EQ(Value(Text, E.Segment, E.Field, E.Component), QString::fromUtf8(E.Value))
                << E.Segment << '-' << E.Field << '.' << E.Component << "\n"
                << Text.toStdString();
    }
    // Bytes as the header declares them, and the separator escaped where it stood.
    TImmunizationHL7Patient P = Patient();
    // The cases above compare decoded values; this part looks at the raw bytes, which decoding
    // would hide.
    P.Last = QStringLiteral("Muñoz");
    P.Doses[0].LotNumber = QStringLiteral("A|B");
    const QByteArray Text = ImmunizationHL7Message(P, Envelope());
    // ñ is the two bytes C3 B1 in UTF-8. The escape \xb1 ends by itself before the "o", which is
    // not a hexadecimal digit.
    EXPECT_TRUE(Text.contains("Mu\xc3\xb1oz"));
    // HL7 writes a field separator inside a value as \F\, so A|B must appear as A\F\B between two
    // real separators.
    EXPECT_TRUE(Text.contains("|A\\F\\B|"));
    // No doses, no message.
    P.Doses.clear();
    // The result is empty rather than a header without doses, so a caller can tell by isEmpty that
    // there is nothing to send.
    EXPECT_TRUE(ImmunizationHL7Message(P, Envelope()).isEmpty());
    EXPECT_TRUE(ImmunizationHL7Batch({}, Envelope()).isEmpty());
}

TEST(ImmunizationHL7, ABatchHoldsAMessagePerPatientWithItsCounts) {
    // Apart from the number the second patient equals the first, so the differing control IDs
    // checked below cannot come from different names or doses.
    TImmunizationHL7Patient Second = Patient();
    Second.PatientID = 8;
    const QByteArray Text = ImmunizationHL7Batch({Patient(), Second}, Envelope());
    QList<QByteArray> Lines = Text.split('\r');
    // The closing carriage return leaves one empty piece at the end of the split. It is taken off
    // here, so that last() below is the FTS line.
    ASSERT_EQ(Lines.takeLast(), QByteArray()) << "every segment ends with a carriage return";
    EXPECT_TRUE(Lines.first().startsWith("FHS|^~\\&|KELVA|Bayside Family Practice|ALIIS|ADPH|"));
    EXPECT_TRUE(Lines.at(1).startsWith("BHS|^~\\&|KELVA|"));
    // The trailers close in reverse order of the headers: BTS counts the 2 messages in the batch,
    // then FTS counts the 1 batch in the file.
    EXPECT_EQ(Lines.at(Lines.size() - 2), QByteArray("BTS|2"));
    EXPECT_EQ(Lines.last(), QByteArray("FTS|1"));
    EXPECT_EQ(Count(Text, "MSH"), 2);
    EXPECT_NE(Value(Text, "MSH", 10, 1, 0), Value(Text, "MSH", 10, 1, 1))
        << "each message has its own control ID";
    // Nth = 1 reads the second PID, so the messages follow the order of the list.
    EXPECT_EQ(Value(Text, "PID", 3, 1, 1), QStringLiteral("8"));
}

// -- on the server

namespace {

class ImmunizationServices : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        // The dates are day numbers: 45355 is 4 March 2024, 45400 and 45410 lie in April 2024 and
        // 45000 in March 2023. D4 is inside the year 2024, so its status O, and not its date, must
        // keep it out of a report. D2 is a past dose without lot, amount or route, and patient 9
        // has no dose at all.
        Start({
            "INSERT INTO CHVACCINES (VACCINEID, VACCINENAME, VACCINEINACTIVE, CVXCODE) VALUES "
            "('V1', 'Influenza', 'F', 141), ('V2', 'MMR', 'F', 3)",
            "INSERT INTO CHVACCINEMANU (VACCINEMANUID, VACCINEMANUNAME, MVXCODE) VALUES ('M1', "
            "'Calder Vaccines Inc.', 'CVI')",
            "INSERT INTO CHVACCINELOTS (VACCINELOTID, VACCINEID, VACCINEMANUID, LOTNUMBER, "
            "EXPIRATIONDATE) VALUES ('L1', 'V1', 'M1', 'FLU26-207', 46568)",
            "INSERT INTO Patients (PatientID, FirstName, LastName, BirthDate, Sex) VALUES (7, "
            "'Linda', 'Chen', 32147, 'F'), (8, 'Ana', 'Munoz', 44000, 'F'), (9, 'No', 'Shots', "
            "40000, 'M')",
            // Two patients in 2024, one dose of 2023 and an order not yet given.
            "INSERT INTO CHVACCINATIONS (VACCINATIONID, PATIENTID, VACCINEID, VACCINELOTID, "
            "VACCINEAMOUNT, ADMINISTRATIONDATE, PASTVACCINATION, REFUSED, VACCINATIONSTATUS, "
            "VACCINATIONROUTE, VACCINATIONSITE) VALUES "
            "('D1', 7, 'V1', 'L1', 0.5, 45355, 'F', 'F', 'A', 'I', 'M'), "
            "('D2', 8, 'V2', NULL, NULL, 45400, 'T', 'F', 'A', NULL, NULL), "
            "('D3', 7, 'V2', NULL, NULL, 45000, 'F', 'F', 'A', NULL, NULL), "
            "('D4', 8, 'V1', NULL, NULL, 45410, NULL, NULL, 'O', NULL, NULL)",
        });
        // Start reads its statements as Latin-1.
        Db.Exec(QStringLiteral("UPDATE Patients SET LastName = 'Muñoz' WHERE PatientID = 8"));
        Vaccines = CoVaccineSvc::Create(Admin->Message, Admin->Channel);
    }
    // The year 2024 (45292 is its first day).
    static std::unique_ptr<TImmunizationReportOptions> Year2024() {
        // A new object for each call, so a test can change the dates of its own without touching
        // another's.
        auto Options = std::make_unique<TImmunizationReportOptions>();
        Options->DateCriteria()->SetAllDates(false);
        Options->DateCriteria()->SetStartDate(TDateTime(45292));
        // 45657 is 31 December 2024: the year has 366 days, so its last day is 45292 + 365.
        Options->DateCriteria()->SetEndDate(TDateTime(45657));
        Options->SetSendingApplication(QStringLiteral("KELVA"));
        Options->SetSendingFacility(QStringLiteral("Bayside"));
        Options->SetReceivingApplication(QStringLiteral("ALIIS"));
        Options->SetReceivingFacility(QStringLiteral("ADPH"));
        return Options;
    }
    TInterfacePtr<IVaccineSvc> Vaccines;
};

} // namespace

TEST_F(ImmunizationServices, ARangeGivesOneBatchOfItsPatientsThatPython3HL7ReadsWhole) {
    // The service returns text; it is turned into UTF-8 bytes because Count and Value work on
    // bytes.
    const QByteArray Text = Vaccines->GenerateImmunizationReportHL7(Year2024().get()).toUtf8();
    EXPECT_EQ(Count(Text, "MSH"), 2) << Text.toStdString();
    EXPECT_TRUE(Text.contains("\rBTS|2\rFTS|1\r"));
    // D1 and D2 remain. D3 with 45000 lies before the start at 45292, and D4 is left out as an
    // order.
    EXPECT_EQ(Count(Text, "RXA"), 2) << "the 2023 dose and the order stay out";
    EXPECT_EQ(Value(Text, "MSH", 4), QStringLiteral("Bayside"));
    // Nth = 1 is the second RXA, that of D2. It is marked as a past dose and has no source, so it
    // gives 01.
    EXPECT_EQ(Value(Text, "RXA", 9, 1, 1), QStringLiteral("01")) << "Ana's dose from history";

    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("ImmunizationReport.HL7"));
    {
        // The inner block closes the file before Python reads it; without that, bytes could still
        // sit in the buffer of QFile.
        QFile Out(File);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(Text);
    }
    // The outer array holds the segments, and each of them is an array of fields whose entry 0 is
    // the segment's name. The text itself sits two arrays deeper, hence the chain of at(0).
    const QJsonArray Segments = QJsonDocument::fromJson(HL7PythonValues(File)).array();
    QStringList IDs;
    for (const QJsonValue &Segment : Segments)
        IDs << Segment.toArray().at(0).toArray().at(0).toArray().at(0).toString();
    // The second message has no RXR, as D2 is a past dose. The positions used below follow from
    // this list: 3 is the first RXA and 6 the second PID.
    EXPECT_EQ(IDs, QStringList({"MSH", "PID", "ORC", "RXA", "RXR", "MSH", "PID", "ORC", "RXA"}));
    const QJsonArray Rxa = Segments.at(3).toArray();
    EXPECT_EQ(Rxa.at(5).toArray().at(0).toArray().at(0).toString(), QStringLiteral("141"));
    EXPECT_EQ(Rxa.at(15).toArray().at(0).toArray().at(0).toString(), QStringLiteral("FLU26-207"));
    EXPECT_EQ(Segments.at(6).toArray().at(5).toArray().at(0).toArray().at(0).toString(),
              QStringLiteral("Muñoz"));

    // Nothing in the range: nothing at all.
    auto Empty = Year2024();
    // Both days lie well before the oldest dose, which is at 45000.
    Empty->DateCriteria()->SetStartDate(TDateTime(40000));
    Empty->DateCriteria()->SetEndDate(TDateTime(40001));
    EXPECT_TRUE(Vaccines->GenerateImmunizationReportHL7(Empty.get()).isEmpty());
    // One patient's own message, orders left out; a patient without doses has none.
    const QByteArray Own = Vaccines->GenerateHL7ByPatientID(8).toUtf8();
    // The text starts with MSH and not with FHS, so one patient's message comes without the batch
    // around it.
    EXPECT_TRUE(Own.startsWith("MSH|")) << Own.toStdString();
    // Patient 8 has D2 and the order D4; one RXA means that the order was left out.
    EXPECT_EQ(Count(Own, "RXA"), 1);
    EXPECT_TRUE(Vaccines->GenerateHL7ByPatientID(9).isEmpty());
}

TEST_F(ImmunizationServices, TheTabsTablesAndTheMessagesNeedTheirRights) {
    // Newest first, with the lot and its manufacturer.
    TServiceTable Doses(*Admin, QStringLiteral("VaccineSvc"),
                        QStringLiteral("VaccinationsByPatient"));
    Doses.Open(QStringLiteral("PATIENTID"), QStringLiteral("7"));
    QStringList Found;
    for (Doses.Table.First(); !Doses.Table.Eof(); Doses.Table.Next())
        Found << Doses.Table.FieldByName(QStringLiteral("VACCINATIONID"))->AsString() + u' ' +
                     Doses.Table.FieldByName(QStringLiteral("VACCINEMANUNAME"))->AsString();
    // D1 (45355) comes before D3 (45000). D3 has no lot and so no manufacturer, which leaves the
    // blank at the end of "D3 ".
    EXPECT_EQ(Found, QStringList({"D1 Calder Vaccines Inc.", "D3 "}));

    // The settings: one row per patient of the practice, codes of their lists only.
    TServiceTable Settings(*Admin, QStringLiteral("VaccineSvc"),
                           QStringLiteral("PatientsImmunization"));
    Settings.Open(QStringLiteral("PATIENTID"), QStringLiteral("8"));
    // Insert returns the text of the error, or "no exception" when the row was saved, so both
    // outcomes are checked as plain text.
    EXPECT_TRUE(
        Settings.Insert({{"PATIENTID", Variant(8)}, {"PUBLICITY", Variant(QStringLiteral("Z"))}})
            .contains("Z is not a code of publicity."));
    // There is no patient 99 in the rows of SetUp, so the server has to refuse the settings even
    // though no code in them is wrong.
    Settings.Open(QStringLiteral("PATIENTID"), QStringLiteral("99"));
    EXPECT_TRUE(Settings.Insert({{"PATIENTID", Variant(99)}}).contains("The patient is not in"));
    Settings.Open(QStringLiteral("PATIENTID"), QStringLiteral("8"));
    EXPECT_EQ(Settings.Insert({{"PATIENTID", Variant(8)},
                               {"VFCELIGIBILITY", Variant(QStringLiteral("2"))},
                               {"PUBLICITY", Variant(QStringLiteral("B"))},
                               {"PROTECTION", Variant(QStringLiteral("P"))}}),
              QStringLiteral("no exception"));
    // Patient 8, eligibility 2, publicity B and protection P joined into one text. The single row
    // also shows that the two refused inserts left nothing behind.
    EXPECT_EQ(Db.Rows("SELECT PATIENTID || VFCELIGIBILITY || PUBLICITY || PROTECTION FROM "
                      "CHPATIENTIMMUNIZATION"),
              QStringList({"82BP"}));
    // The saved settings reach the message: protection P becomes Y in PD1-12, as in the case table
    // above.
    EXPECT_EQ(Value(Vaccines->GenerateHL7ByPatientID(8).toUtf8(), "PD1", 12), QStringLiteral("Y"));

    // A client that skips the windows: without the vaccinations' view right no message, without
    // the settings' add right no row.
    Grant("Vaccinations", -1);
    // With 1 the front desk may still open the settings table, as it does below, so what fails
    // there is the insert and not the reading.
    Grant("PATIENTIMMUNIZATION", 1);
    // This proxy uses the front desk's session, so the server checks that user's rights and not
    // the administrator's.
    const auto Clerk = CoVaccineSvc::Create(FrontDesk->Message, FrontDesk->Channel);
    EXPECT_TRUE(LocalServerLogin::Raised([&] {
                    Clerk->GenerateImmunizationReportHL7(Year2024().get());
                }).contains("EZOLTPermissionDenied"));
    EXPECT_TRUE(LocalServerLogin::Raised([&] {
                    Clerk->GenerateHL7ByPatientID(7);
                }).contains("EZOLTPermissionDenied"));
    TServiceTable Theirs(*FrontDesk, QStringLiteral("VaccineSvc"),
                         QStringLiteral("PatientsImmunization"));
    Theirs.Open(QStringLiteral("PATIENTID"), QStringLiteral("7"));
    EXPECT_TRUE(Theirs.Insert({{"PATIENTID", Variant(7)}}).contains("EZOLTPermissionDenied"));
    // The one row is the administrator's for patient 8; the refused insert for patient 7 added
    // none.
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM CHPATIENTIMMUNIZATION"), QStringList({"1"}));

    // The reports: the list needs its view right, the certificate its execute right.
    const auto Reports = CoReportsChartsSvc::Create(FrontDesk->Message, FrontDesk->Channel);
    TVaccinationListOptions List;
    List.DateCriteria()->SetAllDates(true);
    TImmunizationAlabamaBlueCardReportOptions Card;
    Card.SetPatientID(7);
    Grant("VACCINATIONLIST", -1);
    // 1 is not enough for the certificate, though it is for the list further down. 17 is 16 + 1
    // and adds the execute right that the certificate asks for.
    Grant("ALBLUECARD", 1);
    EXPECT_TRUE(LocalServerLogin::Raised([&] {
                    Reports->VaccinationList(&List);
                }).contains("EZOLTPermissionDenied"));
    EXPECT_TRUE(LocalServerLogin::Raised([&] {
                    Reports->ImmunizationAlabamaBlueCard(&Card);
                }).contains("EZOLTPermissionDenied"));
    Grant("VACCINATIONLIST", 1);
    Grant("ALBLUECARD", 17);
    // The same options objects that were refused above now give reports, so the rights alone made
    // the difference.
    EXPECT_FALSE(Reports->VaccinationList(&List).isEmpty());
    EXPECT_FALSE(Reports->ImmunizationAlabamaBlueCard(&Card).isEmpty());
    // A patient without doses has no certificate.
    Card.SetPatientID(9);
    // The right is still granted, so the error is about the missing doses. Unlike
    // GenerateHL7ByPatientID, which returns an empty text for patient 9, the certificate raises an
    // exception.
    EXPECT_TRUE(LocalServerLogin::Raised([&] {
                    Reports->ImmunizationAlabamaBlueCard(&Card);
                }).contains("EZOLTReportEmpty"));
}

// The tab waits for its patient: a dose saved in an encounter names both, the settings the
// patient.
TEST_F(ImmunizationServices, ChangesOfDosesAndSettingsNameThePatientAndTheEncounter) {
    Db.Exec(QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                           "ENCOUNTERSTATUS, TEMPLATETYPE, DOCTORID, LOCATIONID) VALUES ('E1', 7, "
                           "45355, 'N', 'S', 2, 1)"));
    // A session of its own for listening, apart from the administrator's, which makes the changes
    // below.
    LocalServerLogin::TSession Listener(Server);
    ASSERT_TRUE(Listener.LoggedIn);
    TInterfacePtr<TNotedDataChanges> Noted(NewInterfaced<TNotedDataChanges>());
    TROEventReceiver Receiver;
    Receiver.SetMessage(Listener.Message);
    Receiver.SetChannel(Listener.Channel);
    Receiver.SetServiceName(QStringLiteral("ZOLTEventSvc"));
    // The handler is registered with the receiver here and the two data IDs on the server below.
    // Both steps come before the first insert, so that neither change is missed.
    Receiver.RegisterEventHandler(QStringLiteral("ZOLTGeneralDataEvt"), Noted.get());
    auto IDs = std::make_unique<TZOLTStringArray>();
    IDs->Add(QStringLiteral("Vaccinations"));
    IDs->Add(QStringLiteral("PATIENTIMMUNIZATION"));
    CoZOLTEventSvc::Create(Listener.Message, Listener.Channel)->RegisterGeneralDataIDs(IDs.get());

    TServiceTable Dose(*Admin, QStringLiteral("VaccineSvc"), QStringLiteral("VaccinationEditor"));
    // No dose D9 exists yet, so the table opens without a row and the insert below creates it.
    Dose.Open(QStringLiteral("VACCINATIONID"), QStringLiteral("D9"));
    EXPECT_EQ(Dose.Insert({{"VACCINATIONID", Variant(QStringLiteral("D9"))},
                           {"VACCINEID", Variant(QStringLiteral("V1"))},
                           {"PATIENTID", Variant(7)},
                           {"ENCOUNTERID", Variant(QStringLiteral("E1"))},
                           {"ADMINISTRATIONDATE", Variant(TDateTime(45355))}}),
              QStringLiteral("no exception"));
    TServiceTable Settings(*Admin, QStringLiteral("VaccineSvc"),
                           QStringLiteral("PatientsImmunization"));
    Settings.Open(QStringLiteral("PATIENTID"), QStringLiteral("8"));
    EXPECT_EQ(Settings.Insert({{"PATIENTID", Variant(8)}}), QStringLiteral("no exception"));
    // One poll after both saves is enough: the two events have been waiting and come in the order
    // of the saves.
    Receiver.Poll();
    EXPECT_EQ(Noted->Lines, QStringList({"0 Vaccinations D9 [Encounter E1, PATIENT 7]",
                                         "0 PATIENTIMMUNIZATION 8 [PATIENT 8]"}));
    // Uses the same name and pointer as the registration, while the sink and the receiver are both
    // still alive.
    Receiver.UnregisterEventHandler(QStringLiteral("ZOLTGeneralDataEvt"), Noted.get());
}
