// The EMR contract held by a module: its registrations come and go with the module, every class
// travels through the binary message, keeps the orders written down for it and the bytes of the
// cases below.

#include "ChartsContractModule.h"

#include "ContractOrders.h"
#include "ContractTestSupport.h"
#include "WireBytes.h"

#include "uZOLTGlobals.h"

#include "DA/DADataTableRules.h"
#include "RO/BinSerializer.h"
#include "RTL/Currency.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Gives the bytes of a newly created object with no member set, which is what the byte cases below
// compare. The object is written as its own class unless a declared type is passed. An unknown
// name is reported and gives empty bytes, because a gtest ASSERT cannot be used in a function that
// returns a value.
QByteArray Written(const QString &className, const TClassInfo *declared = nullptr) {
    const TClassInfo *cls = FindROClass(className);
    EXPECT_NE(cls, nullptr) << className.toStdString();
    if (!cls)
        return {};
    const std::unique_ptr<TROComplexType> object = ROCreateInstance(*cls);
    return WriteBinaryValue(*object, declared ? *declared : *cls);
}

} // namespace

// The other suites hold the module only while they run, so this one starts without it.
TEST(ChartsContractModule, RegistersEveryTypeOnceWhileLoadedAndAgainAfterAReload) {
    // The client's other contracts are the library's, registered as the program starts. A call
    // into it keeps it loaded from the start in every build type: a linker that drops unused
    // libraries would otherwise load it only with the module, and its registrations with it.
    (void)ZOLTGlobals();
    // The names are taken after the library call above, so its classes count as already present.
    // The same set serves twice: as the base for the count after a load, and as the state that an
    // unload must bring back.
    const QSet<QString> before = RegisteredROClassNames();
    // The names are free among the client's other contracts, which are all registered here.
    for (const QString &name : ChartsClassNames())
        EXPECT_FALSE(before.contains(name)) << name.toStdString() << " is already taken";
    for (const QString &name : ChartsEnumNames())
        EXPECT_EQ(FindROEnum(name), nullptr) << name.toStdString();
    // The exception class is looked up in its own registry, so it needs a check apart from the
    // classes and enums.
    EXPECT_EQ(FindExceptionClass(QStringLiteral("ERefillRequestAlreadyRespondedTo")), nullptr);

    // Declared outside the loop body's load and unload steps because the same bytes are read twice
    // in a round: once with the module loaded and once after it has gone.
    QByteArray refusal;
    // The second round shows that an unload leaves the registries able to take the same names
    // again. A leftover from the first round would show as a wrong count, a double entry or a name
    // still found.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first load" : "second load");
        QLibrary module(QStringLiteral(KVCHARTSMODULE_PATH));
        ASSERT_TRUE(module.load()) << module.errorString().toStdString();

        const QList<const TClassInfo *> classes = RegisteredROClasses();
        // The left side counts list entries and the right side counts distinct names plus the
        // contract's 109 classes. A class registered twice therefore raises the left side, which
        // comparing two sets of names would hide.
        EXPECT_EQ(classes.size(), before.size() + 109);
        for (const QString &name : ChartsClassNames()) {
            const TClassInfo *cls = FindROClass(name);
            ASSERT_NE(cls, nullptr) << name.toStdString();
            // Counting the pointer finds a double registration of this very class and names it,
            // where the total above would only be off by one.
            EXPECT_EQ(std::count(classes.begin(), classes.end(), cls), 1) << name.toStdString();
            // Creating an instance shows that the entry leads to the right class, and not just
            // that the name is known.
            EXPECT_EQ(ROCreateInstance(*cls)->ClassName(), name);
        }
        for (const QString &name : ChartsEnumNames())
            EXPECT_NE(FindROEnum(name), nullptr) << name.toStdString();
        EXPECT_EQ(GetEnumWireName(QStringLiteral("TAllergyType"), QStringLiteral("atDrug")),
                  "atDrug");

        // The server's refusal of a refill arrives as its own class with the server's text.
        refusal = ServerFaultAnswer(QStringLiteral("KVSvrCharts"), QStringLiteral("RefillSvc"),
                                    QStringLiteral("RespondToRefill"),
                                    QStringLiteral("ERefillRequestAlreadyRespondedTo"),
                                    QStringLiteral("Already answered"));
        // The answer is read through the exception registry: while the class is registered, the
        // caller gets it by its own name with the server's text unchanged.
        EXPECT_EQ(RaisedByAnswer(refusal), "ERefillRequestAlreadyRespondedTo: Already answered");

        // QLibrary does not unload in its destructor, so the unload is explicit and its result is
        // asserted. The class pointers collected above go with the module's registrations and are
        // not used after this point.
        ASSERT_TRUE(module.unload());
        EXPECT_EQ(RegisteredROClassNames(), before);
        for (const QString &name : ChartsEnumNames())
            EXPECT_EQ(FindROEnum(name), nullptr) << name.toStdString();
        // The same bytes still carry the class name and the message, so without the registration
        // the text is kept and the error is marked as unregistered.
        EXPECT_EQ(RaisedByAnswer(refusal),
                  "unregistered ERefillRequestAlreadyRespondedTo: Already answered");
    }
}

// The 40 services' interfaces in index order, and the schema clients' rule IDs.
TEST(ChartsContractModule, ProxiesAndTableRulesComeAndGoWithTheModule) {
    const char *const services[] = {
        "{38B75353-01BE-452D-AEC0-2CC5339199FB}", "{38B03ACA-2AC9-45D1-B45D-795E6D66E189}",
        "{90E01B21-E31F-49D2-92C7-D490283FF93A}", "{C2244110-7038-4C30-B43F-1B554C45AF3E}",
        "{856F03C8-CA4A-4CF0-A9E6-C3BDFF4920F0}", "{7C530319-3A7B-4316-B742-206CB534EDBD}",
        "{0635F9A0-D145-42E6-9296-D534FFCEC898}", "{B00412DA-9000-4E68-A4C9-E5AD304A9E2D}",
        "{F0B8FE23-F0B5-4B07-96DB-86C8BCEF8CCD}", "{9CA5BA99-9EFE-4AF8-BD05-578816E65102}",
        "{C3986C16-8D76-485C-B9F5-97B433760CE2}", "{0BACA432-A3CC-469D-B38C-FF3C115969B9}",
        "{7D20564D-E9BA-4FC0-9914-160A8703FC80}", "{8B61818D-CE43-4F77-83B9-C1E4C35A5058}",
        "{4B58D002-2D2E-41B3-8084-0BF933756C28}", "{01469B2E-B055-4253-A242-0D22EFC58BD1}",
        "{2BEA0EF8-210A-45ED-A641-2996644DDD67}", "{ED470B5E-2287-444C-8D8C-4BC4E16FE7FC}",
        "{DDF299C6-DA6C-49AC-8068-793EA575F03E}", "{253B41B5-2B92-4E73-8153-156267168087}",
        "{AA959B3C-0770-41C6-A54A-6618854C29A7}", "{9A2FBC22-3EE3-4392-ADE0-ECAD6A22B64D}",
        "{6FF93EBF-EE79-41B5-A4D4-140F80FDFB40}", "{2D594492-C4B1-4E4D-A7DA-D0EF1A50C6AE}",
        "{6296BD3C-8DA1-40DB-A83C-65407F6BD5C1}", "{B58FD928-171D-40DC-8117-D529A7CA9B05}",
        "{28820846-ECBE-4250-A675-A98F092EFB63}", "{97C61691-A86D-41A0-A691-0F72CD71AF17}",
        "{B5B14794-33A0-4B4A-AB7A-31560AA323F9}", "{1F8DCDBD-D655-4030-BA9E-B0E6D4DB2923}",
        "{C33AEEBA-61D8-452C-A6CA-51605C53E515}", "{8017DD52-DD76-495C-9B8D-3B5386E316D0}",
        "{E983D05C-174C-49B5-A2DD-7A0202541F83}", "{78E987C5-E36B-48CA-B072-9B8661168BCA}",
        "{C4C7DB9A-3EF2-4461-BA37-ECD57BBBBE33}", "{EFFBE3AC-B89E-4FB5-9F07-313627AD5F1D}",
        "{100CCBE3-6845-47C5-855B-88C1449E1EEF}", "{18FAEB4F-DFD3-409E-ABBD-9E26C8F53376}",
        "{96D733F6-C1C0-4860-809C-01FE8B7E65E1}", "{1B4885DF-140C-415D-8AE1-D03C06CE797D}",
    };
    const char *const rules[] = {
        "{9FCFB851-6E24-4BFD-9168-CC049F168198}", "{4267DFFE-6250-493D-A134-D866622C5345}",
        "{419F5C42-D759-42AB-952F-F2B0C39312CD}", "{9B65834F-AB2C-4FAB-A31D-B34D026CE2A6}",
        "{2FD8D5E8-70F4-4608-A9C9-8C402698E090}"};
    // Returns the identifiers that are found instead of a count, so a failed comparison with the
    // empty list prints exactly which registrations were left behind. Both registries are asked
    // again at each call, which lets one lambda serve before the load, during it and after it.
    const auto registered = [&] {
        QStringList found;
        for (const char *iid : services)
            if (FindProxyClass(TGUID::FromString(QLatin1String(iid))))
                found << QLatin1String(iid);
        for (const char *rid : rules)
            if (DataTableRulesRegistered(QLatin1String(rid)))
                found << QLatin1String(rid);
        return found;
    };
    // Starting from nothing matters: if an identifier were already registered by the program
    // itself, the 45 below would prove nothing about the module.
    EXPECT_EQ(registered(), QStringList());
    QLibrary module(QStringLiteral(KVCHARTSMODULE_PATH));
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    // 40 proxies and 5 table rules make 45, so one identifier that is not registered is enough to
    // fail.
    EXPECT_EQ(registered().size(), 45);
    ASSERT_TRUE(module.unload());
    EXPECT_EQ(registered(), QStringList());
}

using KVSvrChartsContract = ChartsContractTest;

// The trace names the class in a failure message, since one loop covers the whole contract.
TEST_F(KVSvrChartsContract, EveryClassRoundTripsThroughTheBinaryMessage) {
    for (const QString &name : ChartsClassNames()) {
        SCOPED_TRACE(name.toStdString());
        CheckContractRoundTrip(Class(name));
    }
}

TEST_F(KVSvrChartsContract, EveryStructureKeepsItsWrittenDownOrders) {
    // The structures are gathered in the order of the written-down file and compared as a list. A
    // structure that is absent on either side, or stands in another place, fails before the member
    // orders are compared.
    QStringList listed;
    for (const TContractOrderItem &item : ReadContractOrders(QStringLiteral("KVSvrCharts")))
        if (item.Kind == u"struct")
            listed << item.Name;
    EXPECT_EQ(listed, ChartsStructureNames());
    CheckContractOrders({QStringLiteral("KVSvrCharts")}, false);
}

// Members travel in the order of their names in this message, whatever their order in the class.
// The two dates have no value set, yet each is expected as a new date and not as a null, so a
// server cannot take an untouched search date for "no date".
TEST_F(KVSvrChartsContract, AnUntouchedNullableDateOfASearchTravelsAsNotNull) {
    const QByteArray expected = TWire()
                                    .Object("TLabOrderManagerSearch")
                                    .Int(0) // BeenPrinted boolNull
                                    .NewDate()
                                    .Int(0) // Finalized boolNull
                                    .Int(0) // PatientID
                                    .Int(0) // Released boolNull
                                    .Int(0) // ShowAll false
                                    .Int(0) // SpecimenID
                                    .NewDate()
                                    .Bytes();
    // Hex text is compared so that a failure shows readable bytes.
    EXPECT_EQ(Written(QStringLiteral("TLabOrderManagerSearch")).toHex(), expected.toHex());
}

TEST_F(KVSvrChartsContract, AnArrayMemberNeverReadTravelsEmptyAndComesBackEmpty) {
    const QByteArray expected = TWire()
                                    .Object("TEncounterLabOrder")
                                    .Text(QString()) // Comments
                                    .Int(0)          // Fasting
                                    .Texts(3)        // LabID, LabName, LabOrderID
                                    .EmptyArray()    // Tests
                                    .Bytes();
    // The object is written straight after it is created, so nothing has read its Tests member
    // beforehand. That is the state in question: writing must cope with it and send an empty
    // array.
    const QByteArray bytes = Written(QStringLiteral("TEncounterLabOrder"));
    EXPECT_EQ(bytes.toHex(), expected.toHex());
    const std::unique_ptr<TROComplexType> read =
        ReadBinaryValue(bytes, Class(QStringLiteral("TEncounterLabOrder")));
    ASSERT_NE(read, nullptr);
    // The dump shows the member as a list of length 0, so the reader gets an empty list to work
    // with.
    EXPECT_TRUE(DumpContract(*read).contains(QStringLiteral("Tests=[0]")));
}

// Follows one object through a write and a read that both declare only the base class. The bytes
// must name the real class, because that name is all the reader has to choose the descendant by.
TEST_F(KVSvrChartsContract, ADoctorsMeasureReadWhereItsBaseIsDeclaredArrivesWhole) {
    const std::unique_ptr<TROComplexType> doctor =
        Create(QStringLiteral("TClinicalQualityMeasureDoctorData"));
    SetPropValue(doctor.get(), QStringLiteral("Numerator"), Variant(7));
    SetPropValue(doctor.get(), QStringLiteral("Denominator"), Variant(9));
    // Currency keeps four decimal places in a whole number, so the raw value 777778 is 77.7778,
    // which is 7 of 9 as a percentage.
    SetPropValue(doctor.get(), QStringLiteral("Percentage"), Variant(Currency::FromRaw(777778)));
    SetPropValue(doctor.get(), QStringLiteral("DoctorID"), Variant(42));
    SetPropValue(doctor.get(), QStringLiteral("DoctorName"), Variant(QStringLiteral("Šmíd")));
    const TClassInfo &base = Class(QStringLiteral("TClinicalQualityMeasureData"));

    // The base is passed as the declared type, but the members of the descendant must be written
    // too. Sorted by name they mix with the base's: DoctorID and DoctorName fall between
    // Denominator and Numerator.
    const QByteArray bytes = WriteBinaryValue(*doctor, base);
    const QByteArray expected = TWire()
                                    .Object("TClinicalQualityMeasureDoctorData")
                                    .Int(9)  // Denominator
                                    .Int(42) // DoctorID
                                    .Text(QStringLiteral("Šmíd"))
                                    .Int(7)        // Numerator
                                    .Int64(777778) // Percentage 77.7778
                                    .Bytes();
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    const std::unique_ptr<TROComplexType> read = ReadBinaryValue(bytes, base);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ClassName(), "TClinicalQualityMeasureDoctorData");
    // Comparing the two dumps covers the members together; the name is then read on its own
    // because its letters outside ASCII test the text encoding.
    EXPECT_EQ(DumpContract(*read), DumpContract(*doctor));
    EXPECT_EQ(GetPropValue(read.get(), QStringLiteral("DoctorName")).AsString(), "Šmíd");

    // The base copied into the descendant brings the counts and leaves the doctor alone.
    const std::unique_ptr<TROComplexType> office =
        Create(QStringLiteral("TClinicalQualityMeasureData"));
    SetPropValue(office.get(), QStringLiteral("Numerator"), Variant(1));
    // Denominator was never set in the office object, so it holds 0, and that 0 replaces the 9
    // read before: Assign copies default values as well. DoctorID is not a member of the base and
    // stays 42.
    read->Assign(office.get());
    EXPECT_EQ(GetPropValue(read.get(), QStringLiteral("Numerator")).AsInteger(), 1);
    EXPECT_EQ(GetPropValue(read.get(), QStringLiteral("Denominator")).AsInteger(), 0);
    EXPECT_EQ(GetPropValue(read.get(), QStringLiteral("DoctorID")).AsInteger(), 42);
}

// Nested structures are expected in full, each with its own class name, although nothing was set
// in them. Lists are expected as empty arrays. The members follow the order of their names, so
// adding or renaming one moves its place in this sequence.
TEST_F(KVSvrChartsContract, AnEmptyExchangeRecordCarriesEveryListEmptyAndEveryStructureNew) {
    TWire address;
    // These bytes are used twice, inside the office and directly in the record, since both hold an
    // address of the same class.
    address.Object("TAddress").Texts(5);
    TWire office;
    office.Object("TOfficeInfo")
        .Raw(address.Bytes())
        .Texts(3); // FaxNumber, OfficeName, PhoneNumber
    // The doctor's bytes come from the serializer itself, so this case fixes where a new doctor
    // stands in the record but not what the doctor's own bytes are.
    const QByteArray doctor = Written(QStringLiteral("TDoctor"));

    TWire wire;
    wire.Object("THIE")
        .Raw(address.Bytes()) // Address
        .EmptyArray()         // AllergyList
        .NewDate()            // BirthDate
        .Texts(3)             // CarePlan, ChiefComplaint, CognitiveStatus
        .Raw(doctor)          // Doctor
        .EmptyArray()         // EncounterList
        .Int(0)               // Ethnicity
        .Texts(1)             // FirstName
        .NewDate()            // FollowUp
        .Texts(4)     // FunctionalStatus, GeneratedByFirstName, GeneratedByLastName, Instructions
        .EmptyArray() // LabResultList
        .Texts(1)     // LastName
        .EmptyArray() // MedicationList
        .EmptyArray() // MedicationsAdministeredList
        .Texts(1)     // MiddleName
        .Raw(office.Bytes()) // Office
        .EmptyArray()        // OrderedLabList
        .EmptyArray()        // OrderedRadiologyList
        .EmptyArray()        // PatientEducation
        .Int(0)              // PatientID
        .Texts(3)            // PhoneNumber, PreferredLanguageCode, PreferredLanguageName
        .EmptyArray()        // ProblemList
        .EmptyArray()        // ProcedureList
        .Int(0)              // Race
        .Texts(1)            // ReasonForReferral
        .EmptyArray()        // ReferralList
        .Int(0)              // Sex
        .Int(0)              // SmokingStatus
        .EmptyArray()        // VaccinationList
        .EmptyArray();       // VitalList
    EXPECT_EQ(Written(QStringLiteral("THIE")).toHex(), wire.Bytes().toHex());
}

// Strict order differs from the name order of the binary cases above: the base's members come
// first, then the descendant's, each in the order listed. For TRefillManagerSearch that is
// ShowAll, StartDate, EndDate, where sorting by name would put EndDate first.
TEST_F(KVSvrChartsContract, DerivedStructuresWriteTheirBaseFirstInStrictOrder) {
    struct Case {
        const char *Name;
        // An entry that begins with "class" marks the step to the next level of the hierarchy, so
        // the list shows which class wrote which member. TClinicalSummaryOptions has a single such
        // entry: no other level writes anything.
        QStringList Calls;
    };
    const Case cases[] = {
        {"TClinicalQualityMeasureDoctorData",
         {"class TClinicalQualityMeasureData", "Numerator", "Denominator", "Percentage",
          "class TClinicalQualityMeasureDoctorData", "DoctorID", "DoctorName"}},
        {"TRefillManagerSearch",
         {"class TZOLTManagerSearch", "ShowAll", "class TRefillManagerSearch", "StartDate",
          "EndDate"}},
        {"TLabResultReportOptions",
         {"class TZOLTReportOptions", "ExportFilterID", "class TLabResultReportOptions",
          "GroupID"}},
        {"TClinicalSummaryOptions",
         {"class TClinicalSummaryOptions", "Medications", "Problems", "Allergies", "Vitals",
          "LabResults", "Procedures"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<TROComplexType> object = Create(QString::fromLatin1(c.Name));
        TRecordingSerializer strict(true);
        // WriteComplex is called directly on the recorder, so the calls are compared and no bytes
        // are involved.
        object->WriteComplex(strict);
        EXPECT_EQ(strict.Calls, c.Calls);
    }
}

TEST_F(KVSvrChartsContract, AReplyNamingAnUnregisteredClassFailsTheRead) {
    const TClassInfo &cls = Class(QStringLiteral("TEncounterAssessment"));
    // Nothing is set in the assessment; the diagnosis nested in it is written all the same, and
    // its class name is what gets changed below.
    const std::unique_ptr<TROComplexType> assessment = ROCreateInstance(cls);
    const TInterfacePtr<IROMessage> server(NewInterfaced<TROBinMessage>());
    server->InitializeResponseMessage(nullptr, QStringLiteral("KVSvrCharts"),
                                      QStringLiteral("EncounterSvc"),
                                      QStringLiteral("GetAssessmentResponse"));
    server->Serializer().WriteStruct(QStringLiteral("Result"), assessment.get(), cls);
    // The message is finished before its bytes are taken.
    server->Finalize();
    QByteArray reply = server->ToBytes();
    // The nested diagnosis renamed to a class that no contract registers, same length.
    const qsizetype at = reply.indexOf("TDiagnosis");
    // indexOf gives -1 when the name is not in the reply, and the write below would then change an
    // unrelated byte.
    ASSERT_GT(at, 0);
    // Index 9 is the last letter of the ten in TDiagnosis, giving TDiagnosiX. Keeping the length
    // leaves the rest of the message readable, so the class name is the one thing that can fail.
    reply[at + 9] = 'X';

    const TInterfacePtr<IROMessage> client(NewInterfaced<TROBinMessage>());
    client->ReadFromBytes(reply);
    // Starts as null so that the check at the end can tell whether the failed read handed anything
    // out.
    TROComplexType *result = nullptr;
    try {
        client->Serializer().ReadStruct(QStringLiteral("Result"), cls, result);
        FAIL() << "read a partial object";
    } catch (const EROException &e) {
        EXPECT_EQ(e.Message(), R"(Unknown class "TDiagnosiX")");
    }
    // The error arises deep inside the structure, after the outer object's read has begun. The
    // caller must still hold null, with no half-filled object to use or free.
    EXPECT_EQ(result, nullptr);
}
