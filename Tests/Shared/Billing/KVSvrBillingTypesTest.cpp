// The billing contract's structures and arrays as the billing windows use them: the bytes of a
// new visit and of the searches and options whose orders are written down for the peer, the
// strict order a declaring serializer sees, deep copies of a claim, and the arrays' growth,
// bounds and copies.

#include "KVSvrBilling_Intf.h"

#include "ArrayCases.h"
#include "ContractTestSupport.h"
#include "QStringPrinting.h"
#include "RecordingSerializer.h"
#include "WireBytes.h"

#include "RTL/Components.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Passes the class info of the static type T. For a TROComplexType reference that is the base's
// own info, yet the new-visit test expects the same bytes from it as from a TVisit, name included,
// so the name written has to follow the object and not this argument.
template <class T> QByteArray Written(T &object) {
    return WriteBinaryValue(object, T::StaticClassInfo());
}

// The members a structure writes, with the class changes a strict serializer is told of.
QStringList Members(TROComplexType &object, bool strict) {
    // The flag picks the order: a strict recorder gets base classes first and declaration order
    // with "class ..." entries between, a lax one gets the sorted order that the binary message
    // uses.
    TRecordingSerializer recorded(strict);
    object.WriteComplex(recorded);
    return recorded.Calls;
}

} // namespace

// Pins the bytes of an untouched visit, then reads them back and writes them again, so that writer
// and reader are held to the same layout and not just to each other.
TEST(KVSvrBillingTypes, ANewVisitWritesEmptyNestedMembersAndNotNullDatesAndReadsBackTheSame) {
    TVisit visit;
    // Members run alphabetically without regard to case, so CondCodes, ConditionRelatedTo and
    // CondOccurences follow c, i, o. A nested structure is written in full where its member
    // stands: PhoneNumber closes TFacility and InitialTreatmentDate resumes the visit. StartDate
    // and EndDate are plain doubles, while the nullable dates take the form NewDate gives.
    const QByteArray expected = TWire()
                                    .Object("TVisit")
                                    .EmptyArray() // CondCodes
                                    .Text({})     // ConditionRelatedTo
                                    .NewDate()    // ConditionRelatedToDate
                                    .Text({})     // ConditionRelatedToState
                                    .EmptyArray() // CondOccurences
                                    .NewDate()    // DateLastSeen
                                    .EmptyArray() // Diagnosis
                                    .Double(0)    // EndDate
                                    .Object("TFacility")
                                    .NewAddress()
                                    .Int(0)    // FacilityID
                                    .Texts(6)  // FacilityInsID ... PhoneNumber
                                    .NewDate() // InitialTreatmentDate
                                    .Texts(2)  // OriginalClaimNumber, PriorAuthNumber
                                    .Object("TReferLoc")
                                    .NewAddress()
                                    .Texts(2)     // FaxNumber, PhoneNumber
                                    .EmptyArray() // ReferDocs
                                    .Int(0)       // ReferLocationID
                                    .Text({})     // ReferLocationName
                                    .Double(0)    // StartDate
                                    .EmptyArray() // Treatments
                                    .Text({})     // TypeOfBill
                                    .EmptyArray() // ValCodes
                                    .Bytes();
    const QByteArray bytes = Written(visit);
    // Compared as hex text so that a failure prints both messages readably and shows where they
    // part.
    EXPECT_EQ(bytes.toHex().toStdString(), expected.toHex().toStdString());

    const std::unique_ptr<TROComplexType> read = ReadBinaryValue(bytes, TVisit::StaticClassInfo());
    ASSERT_NE(read, nullptr);
    const auto &back = static_cast<const TVisit &>(*read);
    EXPECT_EQ(DumpContract(*read), DumpContract(visit));
    // Zero and null are different states of a nullable date: a new one holds 0.0 and is not null,
    // and the reader has to restore both facts.
    for (const TZOLTDateNullable *date :
         {back.DateLastSeen(), back.InitialTreatmentDate(), back.ConditionRelatedToDate()}) {
        EXPECT_FALSE(date->IsNull());
        EXPECT_EQ(date->Value().Value(), 0.0);
    }
    EXPECT_EQ(back.Treatments()->Count(), 0);
    // Catches a reader that drops something the dump does not show, since the second writing would
    // then differ.
    EXPECT_EQ(Written(*read), bytes);
}

// The orders the peer reads, as written down for it: the whole order, how it starts or ends, or
// a run of it.
TEST(KVSvrBillingTypes, TheBinaryMessageCarriesTheMembersInTheirWrittenDownOrder) {
    // Says how a row's Run is compared: with the full list, with its first n names, with its last
    // n, or with the n names that begin at the first name of Run.
    enum TWhere { Whole, Starts, Ends, Inside };
    struct Case {
        // A factory and not an object, so a row's structure is created when its turn comes and
        // freed at the end of that turn.
        std::function<std::unique_ptr<TROComplexType>()> Make;
        TWhere Where;
        QStringList Run;
    };
    // The unique_ptr constructor from a raw pointer is explicit, so a lambda returning a bare new
    // expression would not fit the type of Make.
    const auto make = [](TROComplexType *object) {
        return std::unique_ptr<TROComplexType>(object);
    };
    // The rows are chosen where sort rules disagree. Diagnosis10 to Diagnosis12 stand before
    // Diagnosis2, so digits compare as text and not as numbers. EMG, EndDate, ESPDT holds only
    // when case is ignored; by character code the capital S of ESPDT would come before the small n
    // of EndDate.
    const Case cases[] = {
        {[&] { return make(new TTreatment); },
         Starts,
         {"Diagnosis1", "Diagnosis10", "Diagnosis11", "Diagnosis12", "Diagnosis2"}},
        {[&] { return make(new TTreatment); }, Ends, {"TreatmentID"}},
        {[&] { return make(new TTreatment); }, Inside, {"EMG", "EndDate", "ESPDT"}},
        {[&] { return make(new TRemitListOptions); },
         Whole,
         {"AllDates", "Check", "DateFilterField", "EFT", "EndDate", "ExportFilterID", "Payee",
          "Payor", "StartDate"}},
        {[&] { return make(new TUB04Options); },
         Whole,
         {"ExportFilterID", "LegacyClaims", "PrintTextOnly", "SampleOnly", "XOffset", "YOffset"}},
        {[&] { return make(new TPaymentManagerSearch); },
         Starts,
         {"EndDate", "IncludeCash", "IncludeCheck", "IncludeCreditCard", "IncludeInsurance",
          "IncludeInsuranceCheck", "IncludeInsuranceCreditCard", "IncludeInsuranceEFT"}},
        {[&] { return make(new TPaymentManagerSearch); },
         Ends,
         {"ShowAll", "StartDate", "UnappliedAmountGreater", "UnappliedAmountLess", "UserID"}},
        {[&] { return make(new TRemitRemarkManagerSearch); }, Whole, {"RemarkCode", "ShowAll"}},
        {[&] { return make(new TAuditTrailReportOptions); },
         Whole,
         {"AuditTrailID", "ExportFilterID"}},
        {[&] { return make(new TBillingHistoryReportOptions); },
         Whole,
         {"ExportFilterID", "TransactionID"}},
        {[&] { return make(new TPaymentAnalysisOptions); }, Whole, {"ExportFilterID"}},
    };
    for (const Case &c : cases) {
        const std::unique_ptr<TROComplexType> object = c.Make();
        SCOPED_TRACE(object->ClassName().toStdString());
        // The lax recorder is used because its order is the one the peer reads; the strict order
        // has a test of its own below.
        const QStringList written = Members(*object, false);
        const qsizetype n = c.Run.size();
        switch (c.Where) {
        case Whole:
            EXPECT_EQ(written, c.Run);
            break;
        case Starts:
            EXPECT_EQ(written.mid(0, n), c.Run);
            break;
        case Ends:
            EXPECT_EQ(written.mid(written.size() - n), c.Run);
            break;
        case Inside:
            // If the first name is missing, indexOf gives -1 and mid returns one name too few, 2
            // for a run of 3, so the comparison fails instead of passing by chance.
            EXPECT_EQ(written.mid(written.indexOf(c.Run.first()), n), c.Run);
            break;
        }
    }
}

// The same structures list their members differently here than in the binary message: TreatmentID
// ends the sorted order of a treatment but opens its declared one. A member moved in the
// declaration changes this order and leaves the sorted one alone.
TEST(KVSvrBillingTypes, AStrictSerializerGetsTheBaseFirstThenTheClassThenDeclarationOrder) {
    TTreatment treatment;
    const QStringList line = Members(treatment, true);
    EXPECT_EQ(line.mid(0, 3), (QStringList{"class TTreatment", "TreatmentID", "StartDate"}));
    EXPECT_EQ(line.last(), "Diagnosis12");
    // The class entry counts too, so 35 calls stand for 34 members. Adding a member to TTreatment
    // means raising this number.
    EXPECT_EQ(line.size(), 35);

    TRemitListOptions remits;
    // ExportFilterID belongs to the base and so comes before the derived class is announced,
    // whereas the sorted order puts it between EndDate and Payee.
    EXPECT_EQ(Members(remits, true),
              (QStringList{"class TZOLTReportOptions", "ExportFilterID", "class TRemitListOptions",
                           "StartDate", "EndDate", "AllDates", "EFT", "Check", "Payor", "Payee",
                           "DateFilterField"}));
    TBillingHistoryReportOptions history;
    EXPECT_EQ(Members(history, true),
              (QStringList{"class TZOLTReportOptions", "ExportFilterID",
                           "class TBillingHistoryReportOptions", "TransactionID"}));
    TRemitRemarkManagerSearch remarks;
    // ShowAll is inherited and therefore leads, the reverse of the sorted order, where RemarkCode
    // comes first.
    EXPECT_EQ(Members(remarks, true),
              (QStringList{"class TZOLTManagerSearch", "ShowAll", "class TRemitRemarkManagerSearch",
                           "RemarkCode"}));
}

TEST(KVSvrBillingTypes, ASearchForEverythingAndASampleFormTravelAsTheirBytes) {
    TRemitRemarkManagerSearch all;
    all.SetShowAll(true);
    // The empty RemarkCode is still written ahead of ShowAll, and the boolean travels as an
    // integer, 1 for true. Unset members are not left out of the message.
    EXPECT_EQ(Written(all).toHex(),
              TWire().Object("TRemitRemarkManagerSearch").Text({}).Int(1).Bytes().toHex());

    TUB04Options sample;
    sample.SetSampleOnly(true);
    // The two closing doubles are XOffset and YOffset, the last names in the sorted order.
    EXPECT_EQ(Written(sample).toHex(), TWire()
                                           .Object("TUB04Options")
                                           .Text({})     // ExportFilterID
                                           .EmptyArray() // LegacyClaims
                                           .Int(0)       // PrintTextOnly
                                           .Int(1)       // SampleOnly
                                           .Double(0)
                                           .Double(0)
                                           .Bytes()
                                           .toHex());

    // The two orders of the payment list's dates are apart: value 1 of the sort is the payment
    // date, of the date filter the check date.
    TPaymentListOptions payments;
    payments.SetSortBy(TPaymentListOptionsSortBy::plsPaymentDate);
    payments.SetDateFilterField(TPaymentListDateFilterField::pffPaymentCheckDate);
    // Both members hold the number 1, so the dump can tell them apart only by looking each up in
    // its own enumeration; mixing the two up would show the wrong name.
    const QStringList dump = DumpContract(payments);
    EXPECT_TRUE(dump.contains(u"SortBy=plsPaymentDate")) << dump.join(u' ').toStdString();
    EXPECT_TRUE(dump.contains(u"DateFilterField=pffPaymentCheckDate"));
    EXPECT_EQ(int(TPaymentListOptionsSortBy::plsPaymentDate), 1);
    EXPECT_EQ(int(TPaymentListDateFilterField::pffPaymentCheckDate), 1);
}

// First compares contents, then addresses, then changes the copy and looks at the source: equal
// dumps alone would also pass if the two claims shared their nested objects.
TEST(KVSvrBillingTypes, AssigningAClaimCopiesEveryNestedMemberDeeply) {
    TClaim source;
    source.Patient()->SetPatientID(1);
    // The dash lies outside Latin-1, so text narrowed to that set on its way into the copy would
    // not compare equal.
    source.Insurance()->SetInsuranceName(QStringLiteral("Blue Shield – Señor"));
    source.SetInsOrderID(2);
    source.RenderingProvider()->SetLastName(QStringLiteral("Whitfield"));
    source.Location()->SetLocationName(QStringLiteral("Main Location"));
    // Add returns a pointer to the element the array now holds. It stays in use below to check the
    // source after the copy has changed, and must not be deleted here.
    TTreatment *line = source.Visit()->Treatments()->Add();
    line->SetNDCNumber(QStringLiteral("63323016501"));
    line->SetDiagnosis10(true);
    // A new date is not null, so the flag is set away from its default; otherwise a copy that
    // ignored it would go unnoticed.
    source.Visit()->DateLastSeen()->SetIsNull(true);

    TClaim copy;
    copy.Assign(&source);
    EXPECT_EQ(DumpContract(copy), DumpContract(source));
    EXPECT_NE(copy.Visit(), source.Visit());
    EXPECT_NE(copy.Visit()->Treatments()->GetItems(0), line);
    EXPECT_NE(copy.Patient(), source.Patient());

    // Changes one thing at three depths: an element of an array, a nullable date within the visit,
    // and a structure directly under the claim.
    copy.Visit()->Treatments()->GetItems(0)->SetNDCNumber(QStringLiteral("00641036721"));
    copy.Visit()->DateLastSeen()->SetIsNull(false);
    copy.Insurance()->SetInsuranceName(QStringLiteral("Other"));
    EXPECT_EQ(line->NDCNumber(), "63323016501");
    EXPECT_TRUE(source.Visit()->DateLastSeen()->IsNull());
    EXPECT_EQ(source.Insurance()->InsuranceName(), QStringLiteral("Blue Shield – Señor"));
}

// Two structures with a common base exchange what that base declares; an object that is no
// structure raises an exception.
TEST(KVSvrBillingTypes, AssigningAnotherKindCopiesOnlyWhatTheBaseSharesOrIsRefused) {
    TUB04Options form;
    form.SetExportFilterID(QStringLiteral("PDF"));
    form.SetXOffset(1.5);
    TRemitListOptions remits;
    remits.SetPayor(QStringLiteral("Medicare"));
    // Both options derive from TZOLTReportOptions, so ExportFilterID comes across. XOffset has no
    // counterpart in the target, and Payor keeps its value because the source has none.
    remits.Assign(&form);
    EXPECT_EQ(remits.ExportFilterID(), "PDF");
    EXPECT_EQ(remits.Payor(), "Medicare");

    TClaim claim;
    claim.SetInsOrderID(3);
    // Taken before the refused call, to show that the exception leaves the claim as it was and not
    // partly overwritten.
    const QStringList before = DumpContract(claim);
    TComponent notAStructure;
    EXPECT_THROW(claim.Assign(&notAStructure), Exception);
    EXPECT_EQ(DumpContract(claim), before);
}

namespace {

// Marks the treatments by their IDs, so that what moved or stayed shows.
QString IDs(const TTreatments &lines) {
    // An empty slot prints as "-" and a new element as 0, so the two cannot be confused in the
    // expected texts.
    QStringList ids;
    for (int i = 0; i < lines.Count(); ++i)
        ids << (lines.GetItems(i) ? QString::number(lines.GetItems(i)->TreatmentID())
                                  : QStringLiteral("-"));
    return ids.join(u' ');
}

// Appends IDs 1 to count behind whatever the array holds; on an empty array, element i has ID i +
// 1.
void Fill(TTreatments &lines, int count) {
    for (int i = 1; i <= count; ++i)
        lines.Add()->SetTreatmentID(i);
}

} // namespace

TEST(KVSvrBillingArrays, GrowthBoundsDeletionAndResizing) {
    struct Case {
        const char *What;
        // Returns the outcome as text, raised messages included, so that one comparison covers
        // results and errors alike.
        std::function<QString(TTreatments &)> Run;
        const char *Expected;
    };
    // Adapts an action without a result to ArrayOutcome: the text is "done" if it returns and the
    // raised message if it throws.
    const auto done = [](const std::function<void()> &f) {
        return ArrayOutcome([&] {
            f();
            return QStringLiteral("done");
        });
    };
    // The capacities fit steps of 4 up to 12, of 16 up to 76, and from there a quarter of the
    // current capacity, rounded down: 76 + 19 = 95, then 95 + 23 = 118. Changing the growth rule
    // breaks this row first.
    const Case cases[] = {
        {"capacity from empty, one append at a time",
         [](TTreatments &a) { return CapacitySteps(a, 118); }, "4 8 12 28 44 60 76 95 118"},
        {"an element read at Count and at -1",
         [&](TTreatments &a) {
             // With two elements the valid indexes are 0 and 1, so 2 and -1 are the nearest misses
             // on either side. The IDs at the end show that the failed reads changed nothing.
             Fill(a, 2);
             return ArrayOutcome([&] { return QString::number(a.GetItems(2)->TreatmentID()); }) +
                    u'/' +
                    ArrayOutcome([&] { return QString::number(a.GetItems(-1)->TreatmentID()); }) +
                    u'/' + IDs(a);
         },
         "raises Array index out of bounds (2)./raises Array index out of bounds (-1)./1 2"},
        {"an element stored at Count",
         [&](TTreatments &a) {
             Fill(a, 1);
             // Storing at Count does not append: index 1 of a one-element array raises, and the
             // array still reads "1".
             return done([&] { a.SetItems(1, new TTreatment); }) + u'/' + IDs(a);
         },
         "raises Array index out of bounds (1)./1"},
        {"a new element stored over an old one",
         [&](TTreatments &a) {
             Fill(a, 2);
             auto *other = new TTreatment;
             other->SetTreatmentID(9);
             // The array keeps the pointer it is given, so the test does not free it. The
             // neighbour with ID 2 stays where it was.
             a.SetItems(0, other);
             return IDs(a);
         },
         "9 2"},
        {"delete at Count and at -1",
         [&](TTreatments &a) {
             Fill(a, 3);
             // Deletion checks the same bounds as reading but words its message differently,
             // "Invalid index 3" without brackets or a full stop.
             return done([&] { a.Delete(3); }) + u'/' + done([&] { a.Delete(-1); }) + u'/' + IDs(a);
         },
         "raises Invalid index 3/raises Invalid index -1/1 2 3"},
        {"delete of the only element",
         [&](TTreatments &a) {
             Fill(a, 1);
             a.Delete(0);
             return QString::number(a.Count());
         },
         "0"},
        {"delete in the middle moves the later ones down",
         [&](TTreatments &a) {
             Fill(a, 4);
             a.Delete(1);
             return IDs(a);
         },
         "1 3 4"},
        {"resize of five to two",
         [&](TTreatments &a) {
             Fill(a, 5);
             // Remembered before the resize, because shrinking has to keep the surviving objects
             // themselves and not put equal copies in their place.
             TTreatment *first = a.GetItems(0);
             a.Resize(2);
             return IDs(a) + QStringLiteral(" same first %1").arg(a.GetItems(0) == first);
         },
         "1 2 same first 1"},
        {"resize of two to five appends empty elements",
         [&](TTreatments &a) {
             Fill(a, 2);
             // The zeros are the IDs of newly created elements; null slots would have printed as
             // "-".
             a.Resize(5);
             return IDs(a);
         },
         "1 2 0 0 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh array for each row, since the expected capacities and IDs count from empty.
        TTreatments lines;
        EXPECT_EQ(c.Run(lines), c.Expected);
    }
}

TEST(KVSvrBillingArrays, AnEmptySlotSurvivesACopyAndTheCopyOwnsItsOwnElements) {
    TLegacyClaims claims;
    // One reference an element.
    EXPECT_EQ(claims.GetItemSize(), 4);
    // Class infos are compared by address, so the array has to name the very object that
    // StaticClassInfo returns.
    EXPECT_EQ(claims.GetItemClass(), &TLegacyClaim::StaticClassInfo());
    claims.Add()->SetTransactionID(4);
    // Given a pointer, Add returns the index of the new slot, here 1 behind the first claim;
    // without an argument it creates an element and returns that. A null is stored as an empty
    // slot.
    EXPECT_EQ(claims.Add(nullptr), 1);
    claims.Add()->SetTransactionAmount(Currency::FromString(QStringLiteral("180.00")));

    TLegacyClaims copy;
    // Gives the copy something to lose: a count of 3 and not 4 after Assign shows that the old
    // element was replaced and not added to.
    copy.Add()->SetTransactionID(99);
    copy.Assign(&claims);
    ASSERT_EQ(copy.Count(), 3);
    // The empty slot has to stay null; filling it with a new element would shift meaning from
    // "absent" to "all defaults".
    EXPECT_EQ(copy.GetItems(1), nullptr);
    EXPECT_NE(copy.GetItems(0), claims.GetItems(0));
    EXPECT_EQ(copy.GetItems(0)->TransactionID(), 4);
    EXPECT_EQ(DumpContract(copy), DumpContract(claims));

    // An array of another kind changes nothing.
    TTreatments lines;
    lines.Add();
    // Unlike a claim given something that is no structure, an array given another kind raises
    // nothing, so a caller gets no sign that the copy was skipped.
    copy.Assign(&lines);
    EXPECT_EQ(DumpContract(copy), DumpContract(claims));
}
