// The product's shared and report libraries: what the generic contract tables do not show.

#include "KVServerReportLib_Intf.h"
#include "KVServerSharedLib_Intf.h"

#include "RO/BinSerializer.h"
#include "RO/RO.h"
#include "RTL/Currency.h"

#include "ContractTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each row pairs an enum's name with its value names. asProcessing stands second in its row, in
// line with the 1 that the event test below expects for it.
const TContractEnumRows enumRows{
    {"TEDIClientActionState", {"asPending", "asProcessing", "asComplete"}},
    {"TSex", {"sexMale", "sexFemale", "sexUnknown"}},
    {"TSmokingStatus",
     {"ssUnknown", "ssCurrentEveryDaySmoker", "ssCurrentSomeDaySmoker", "ssFormerSmoker",
      "ssNeverSmoker", "ssSmokerCurrentStatusUnknown", "ssUnknownIfEverSmoked",
      "ssHeavyTobaccoSmoker", "ssLightTobaccoSmoker"}},
    {"TEDIValidationIssueType", {"vitWarning", "vitError"}},
    {"TRace",
     {"raceUnknown", "raceDeclinedToSpecify", "raceAmericanIndianOrAlaskaNative", "raceAsian",
      "raceBlackOrAfricanAmerican", "raceNativeHawaiianOrOtherPacificIslander", "raceWhite"}},
    {"TMeaningfulUseVerifyResultType", {"rtWarning", "rtError"}},
    {"TEthnicity",
     {"ethUnknown", "ethDeclinedToSpecify", "ethHispanicOrLatino", "ethNotHispanicOrLatino"}},
    {"TRelationship",
     {"reUnknown", "reMother", "reFather", "reSon", "reDaughter", "reGrandmother", "reGrandfather",
      "reSpouse", "reSelf"}},
};

// One sink for both event interfaces. Each call is written down as a line of text, so a single
// list comparison checks the order of the calls and their parameters together.
class TAgentHandler : public TInterfacedObject, public IEDIClientEvt, public IEDIClientActionEvt {
    KV_INTERFACES(TInterfacedObject, IEDIClientEvt, IEDIClientActionEvt)
public:
    void ActionReady(const QString &EDIClaimProfileID) override {
        // The brackets make an empty ID visible: it is recorded as "ActionReady []".
        Calls << QStringLiteral("ActionReady [%1]").arg(EDIClaimProfileID);
    }
    void FireAllProfilesNow() override { Calls << QStringLiteral("FireAllProfilesNow"); }
    void ConfigurationChanged() override { Calls << QStringLiteral("ConfigurationChanged"); }
    void ActionStatusChanged(TEDIClientActionStatus *s) override {
        // The state is recorded as its number, so asProcessing shows up as 1 at the end of the
        // line.
        Calls << QStringLiteral("ActionStatusChanged %1 %2 %3 %4")
                     .arg(s->ActionID(), s->StatusMsg())
                     .arg(s->Progress())
                     .arg(int(s->ActionState()));
    }
    QStringList Calls;
};

// Writes the object under the declared class, which may be a base of T, and reads it back through
// a second serializer. The result is null when nothing was read or when what came back is not a T,
// so callers check it before use. The caller owns the returned object.
template <class T> std::unique_ptr<T> RoundTrip(T &object, const TClassInfo &declared) {
    TROBinSerializer writer;
    writer.WriteStruct(QStringLiteral("Value"), &object, declared);
    TROBinSerializer reader;
    reader.Reset(writer.Buffer());
    TROComplexType *read = nullptr;
    reader.ReadStruct(QStringLiteral("Value"), declared, read);
    // Ownership is taken before the class check, so an object of the wrong class is deleted on the
    // early return.
    std::unique_ptr<TROComplexType> owned(read);
    if (!owned || !owned->ClassInfo().InheritsFrom(T::StaticClassInfo()))
        return {};
    // The InheritsFrom check above is what makes this downcast valid; release() hands the object
    // on without deleting it.
    return std::unique_ptr<T>(static_cast<T *>(owned.release()));
}

} // namespace

TEST(KVServerSharedLibEvents, EachAgentEventReachesItsSinkWithItsParameters) {
    // The raw pointer gives access to members of the concrete class, such as Events, while
    // repositoryRef holds the same object through its interface.
    auto *repository = NewInterfaced<TStoringRepository>();
    const TInterfacePtr<IROEventRepository> repositoryRef(repository);
    const TGUID sender = TGUID{"{5B0C7E21-4A11-4E3C-9F0D-2C64A1B8E731}"};

    // Both writers are given the same repository, so events of the two interfaces land in one list
    // in the order they are fired.
    auto agent = MakeEventWriter<IEDIClientEvt_Writer>(
        TGUID{"{8575AC1C-2B93-44AB-B5A4-A6368A9CB44F}"}, repository);
    auto action = MakeEventWriter<IEDIClientActionEvt_Writer>(
        TGUID{"{67353561-75C4-4AC3-A3CD-5091FD90ADFE}"}, repository);
    ASSERT_TRUE(agent);
    ASSERT_TRUE(action);
    agent->ActionReady(sender, QString()); // an empty profile still travels as the parameter
    agent->FireAllProfilesNow(sender);
    agent->ConfigurationChanged(sender);
    TEDIClientActionStatus status;
    status.SetActionID(QStringLiteral("A-17"));
    status.SetStatusMsg(QStringLiteral("Sending"));
    status.SetProgress(40);
    status.SetActionState(TEDIClientActionState::asProcessing);
    action->ActionStatusChanged(sender, &status);
    // Four calls must have left four stored events. No handler exists yet, so whatever it records
    // later comes from the stored events.
    ASSERT_EQ(repository->Events.size(), 4);

    auto *handler = NewInterfaced<TAgentHandler>();
    // The handler implements two event interfaces, and the cast names the one through which it is
    // held as IInterface.
    const TInterfacePtr<IInterface> handlerRef(static_cast<IEDIClientEvt *>(handler));
    // Delivery returns a library/interface/method name for each event, in firing order. The
    // handler's own list then shows that the parameters arrived as well.
    EXPECT_EQ(DeliverEvents(*repository, handler),
              QStringList({"KVServerSharedLib/EDIClientEvt/ActionReady",
                           "KVServerSharedLib/EDIClientEvt/FireAllProfilesNow",
                           "KVServerSharedLib/EDIClientEvt/ConfigurationChanged",
                           "KVServerSharedLib/EDIClientActionEvt/ActionStatusChanged"}));
    EXPECT_EQ(handler->Calls,
              QStringList({"ActionReady []", "FireAllProfilesNow", "ConfigurationChanged",
                           "ActionStatusChanged A-17 Sending 40 1"}));
}

TEST(KVServerSharedLibTypes, PatientVariantsTravelAsTheirOwnClassAndCopyOnlyTheBase) {
    TPatientNameMinDemo demo;
    demo.SetPatientID(12);
    demo.Name()->SetLast(QStringLiteral("Ames"));
    demo.MinDemo()->SetLocked(true);
    demo.MinDemo()->SetSex(TSex::sexUnknown);
    // Declared as the base, the derived class and its own member arrive.
    const auto read = RoundTrip(demo, TPatientName::StaticClassInfo());
    ASSERT_NE(read, nullptr);
    // Comparing the addresses of the class information asks for exactly this class; a class
    // derived from it would not pass.
    EXPECT_EQ(&read->ClassInfo(), &TPatientNameMinDemo::StaticClassInfo());
    EXPECT_EQ(read->Name()->Last(), u"Ames");
    EXPECT_TRUE(read->MinDemo()->Locked());
    EXPECT_EQ(read->MinDemo()->Sex(), TSex::sexUnknown);

    // A sibling variant shares only the base: PatientID and Name are copied, MinDemo stays.
    TPatientNameAddr addr;
    addr.SetPatientID(99);
    addr.Name()->SetFirst(QStringLiteral("Bea"));
    addr.Address()->SetCity(QStringLiteral("Salem"));
    // Name is copied as a whole, so addr's unset Last replaces the "Ames" set earlier. Locked
    // stays true because addr has no MinDemo to copy from.
    demo.Assign(&addr);
    EXPECT_EQ(demo.PatientID(), 99);
    EXPECT_EQ(demo.Name()->First(), u"Bea");
    EXPECT_EQ(demo.Name()->Last(), QString());
    EXPECT_TRUE(demo.MinDemo()->Locked());
}

TEST(KVServerSharedLibTypes, MeaningfulUseFiguresKeepFourDecimalsAndTheBaseMembers) {
    TMeaningfulUseMetric metric;
    metric.SetRequirementThreshold(Currency::FromRaw(123457)); // 12.3457
    TMeaningfulUseMetricDoctorData *doctor = metric.DoctorData()->Add();
    doctor->SetDoctorID(5);
    doctor->SetNumerator(3);
    doctor->SetDenominator(7);
    // The raw value counts ten-thousandths: 3 of 7 is 42.857142... percent, which is 42.8571 at
    // four decimals and 428571 raw. Both figures use all four places, so a loss of precision on
    // the way would show.
    doctor->SetPercentage(Currency::FromRaw(428571));
    doctor->SetMeetsThreshold(true);
    const auto read = RoundTrip(metric, TMeaningfulUseMetric::StaticClassInfo());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->RequirementThreshold(), Currency::FromRaw(123457));
    // An ASSERT, since the item at index 0 is read straight after.
    ASSERT_EQ(read->DoctorData()->Count(), 1);
    const TMeaningfulUseMetricDoctorData *back = read->DoctorData()->GetItems(0);
    EXPECT_EQ(back->DoctorID(), 5);
    EXPECT_EQ(back->Numerator(), 3);
    EXPECT_EQ(back->Denominator(), 7);
    EXPECT_EQ(back->Percentage(), Currency::FromRaw(428571));
    EXPECT_TRUE(back->MeetsThreshold());
    // Never touched: a structure of zeros, not an absent one.
    EXPECT_EQ(read->OfficeData()->Numerator(), 0);
    EXPECT_FALSE(read->OfficeData()->MeetsThreshold());
}

TEST(KVServerSharedLibTypes, PortalSessionErrorArrivesAsItsOwnClass) {
    // The class is looked up by its name as text, and the factory builds the exception from the
    // message alone.
    const TROExceptionFactory factory =
        FindExceptionClass(QStringLiteral("EPatientPortalPatientSessionNotFound"));
    ASSERT_NE(factory, nullptr);
    const std::unique_ptr<EROException> e = factory(QStringLiteral("Session not found"));
    // The factory returns a pointer to the base EROException, so the dynamic_cast is what shows
    // that the specific class was built.
    EXPECT_NE(dynamic_cast<EPatientPortalPatientSessionNotFound *>(e.get()), nullptr);
    EXPECT_EQ(e->Message(), u"Session not found");
}

TEST(KVServerReportLibTypes, CriteriaCollectionsHoldTheirOwnClassAndCopyIntoItems) {
    static_assert(
        std::is_base_of_v<TZOLTReportCriteriaCollection, TReportCriteriaProcedureTypeCollection>);
    TReportCriteriaProcedureTypeCollection collection;
    // Add() takes no class, so the check on ClassInfo shows that the collection itself creates
    // items of its own type.
    TReportCriteriaProcedureType *item = collection.Add();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(&item->ClassInfo(), &TReportCriteriaProcedureType::StaticClassInfo());
    TReportCriteriaProcedureType given;
    given.SetAllProcedureTypes(false);
    given.SetProcedureTypeID(QStringLiteral("LAB"));
    given.SetProcedureTypeName(QStringLiteral("Laboratory"));
    // Index 0 exists because of the Add() above. The item takes over the values and not the
    // object: given is changed right afterwards, and the item must still say LAB.
    collection.SetItems(0, &given);
    given.SetProcedureTypeID(QStringLiteral("changed"));
    EXPECT_EQ(collection.GetItems(0)->ProcedureTypeID(), u"LAB");
    EXPECT_EQ(collection.GetItems(0)->ProcedureTypeName(), u"Laboratory");
}

TEST(KVServerSharedLibTypes, ANewPatientWritesEveryMemberPresentAndPoliciesStayFinite) {
    TPatient patient;
    // The recorder notes for each member whether it was written as present. A member that was
    // never written reads as false too, so a missing name also fails, and the message says which
    // one.
    TRecordingSerializer recorder(false);
    patient.WriteComplex(recorder);
    for (const char *member :
         {"Name", "Demographics", "Address", "Phone", "Employer", "Insurances"})
        EXPECT_TRUE(recorder.Present.value(QLatin1String(member))) << member;

    // Each policy's insured is a whole patient whose own policies are empty, so writing ends.
    patient.Insurances()->Add();
    patient.Insurances()->Add();
    const auto read = RoundTrip(patient, TPatient::StaticClassInfo());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Insurances()->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        TPatientSubStructInsurance *policy = read->Insurances()->GetItems(i);
        ASSERT_NE(policy, nullptr);
        // This is where the nesting stops: patient, policy, insured, and then an empty list. An
        // insured that started with a policy of its own would lead to another patient, and so on
        // without end.
        EXPECT_EQ(policy->Insured()->Insurances()->Count(), 0);
        // The insured was never filled in here, yet its birth date must arrive as a value that is
        // not null, two structures down.
        EXPECT_FALSE(policy->Insured()->Demographics()->BirthDate()->IsNull());
    }
}

// Neither class is a base of the other, and Assign must then leave the target as it was without
// throwing. The IDs differ, 3 and 8, so a value copied by mistake would show.
TEST(KVServerSharedLibTypes, AssigningAnotherContractClassCopiesNothing) {
    TDoctor doctor;
    doctor.SetDoctorID(3);
    TFacility facility;
    facility.SetFacilityID(8);
    EXPECT_NO_THROW(facility.Assign(&doctor));
    EXPECT_EQ(facility.FacilityID(), 8);
}
