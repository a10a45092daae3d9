// The shared library's helpers, events and exceptions (the report library's among them).

#include "ZOLTServerSharedLib_Intf.Helpers.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "ContractTestSupport.h"

#include "RO/BinSerializer.h"
#include "RO/RO.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/Variants.h"

#include <gtest/gtest.h>

#include <memory>

// One object goes through all the steps, so each check also shows that the earlier state was
// replaced: date, null, date, null, date, and then a failed assignment. The order of the steps
// matters.
TEST(ZOLTDateNullable, StartsAsADateOfZeroAndFollowsTheVariantItIsGiven) {
    TZOLTDateNullable date;
    // A new object is not null: it holds day zero, and becomes null only when it is given a
    // variant without a value.
    EXPECT_FALSE(date.IsNull());
    EXPECT_EQ(date.Value(), TDateTime(0));

    TZOLTDateNullable_Helper::SetAsVariant(date, Variant(Null));
    EXPECT_TRUE(date.IsNull());
    // A null date formats as an empty string, whatever the format, and not as day zero.
    EXPECT_EQ(TZOLTDateNullable_Helper::AsString(date, QStringLiteral("yyyy-mm-dd")), QString());

    // A leap day, which exists in 2024 but not in the years on either side.
    const TDateTime day = EncodeDate(2024, 2, 29);
    TZOLTDateNullable_Helper::SetAsVariant(date, Variant(day));
    EXPECT_FALSE(date.IsNull());
    EXPECT_EQ(date.Value(), day);
    EXPECT_EQ(TZOLTDateNullable_Helper::AsString(date, QStringLiteral("yyyy-mm-dd")),
              QStringLiteral("2024-02-29"));

    // Unassigned counts as no date; a number is taken as days.
    TZOLTDateNullable_Helper::SetAsVariant(date, Variant());
    EXPECT_TRUE(date.IsNull());
    // The half is noon, so the comparison below would also notice a lost time of day. The object
    // was null just before, which shows that a number clears that state again.
    TZOLTDateNullable_Helper::SetAsVariant(date, Variant(45000.5));
    EXPECT_FALSE(date.IsNull());
    EXPECT_EQ(date.Value(), TDateTime(45000.5));

    // A value that is no date raises and keeps what was there.
    EXPECT_ANY_THROW(
        TZOLTDateNullable_Helper::SetAsVariant(date, Variant(QStringLiteral("not a date"))));
    // Both parts are checked because a conversion that failed halfway could have changed the null
    // flag or the value alone.
    EXPECT_FALSE(date.IsNull());
    EXPECT_EQ(date.Value(), TDateTime(45000.5));
}

TEST(ZOLTIDNamePairList, HelperAddsAPairWithoutCustomData) {
    TZOLTIDNamePairList list;
    TZOLTIDNamePair *pair =
        TZOLTIDNamePairList_Helper::Add(list, QStringLiteral("12"), QStringLiteral("Dr. Smith"));
    ASSERT_EQ(list.Count(), 1);
    // The helper returns the entry inside the list, not a copy, so a caller can go on filling the
    // pair through the pointer.
    EXPECT_EQ(list.GetItems(0), pair);
    EXPECT_EQ(pair->ID(), QStringLiteral("12"));
    EXPECT_EQ(pair->Name(), QStringLiteral("Dr. Smith"));
    EXPECT_TRUE(pair->CustomData().isEmpty());
}

TEST(ZOLTSelectDataResultList, EachConsumerFindsItsOwnResultByExactIDs) {
    // Two results for one list kind, told apart by DistinguishID (compared with case).
    TZOLTSelectDataResultList results;
    // The same word serves as DistinguishID and as the ID of the only pair in that result, so the
    // pair found later proves which result its list belongs to.
    for (const char *distinguish : {"Primary", "Secondary"}) {
        TZOLTSelectDataResult *result = results.Add();
        result->SetDataID(QStringLiteral("Doctors"));
        result->SetDistinguishID(QString::fromLatin1(distinguish));
        TZOLTIDNamePairList_Helper::Add(*result->DataList(), QString::fromLatin1(distinguish),
                                        QString());
    }
    TROBinSerializer writer;
    // The array is written and read back under the same name, "Result", through two separate
    // serializers, so nothing but the buffer links the two lists.
    writer.WriteArray(QStringLiteral("Result"), &results,
                      TZOLTSelectDataResultList::StaticClassInfo());
    TROBinSerializer reader;
    reader.Reset(writer.Buffer());
    const auto read = ROReadArrayValue<TZOLTSelectDataResultList>(reader, QStringLiteral("Result"));
    ASSERT_EQ(read->Count(), 2);
    // Linear search that needs both IDs to match exactly and returns the first hit, or nullptr.
    // The pointer refers into read and is valid only as long as that list.
    const auto find = [&](const QString &distinguish) -> TZOLTSelectDataResult * {
        for (int i = 0; i < read->Count(); ++i)
            if (read->GetItems(i)->DataID() == u"Doctors" &&
                read->GetItems(i)->DistinguishID() == distinguish)
                return read->GetItems(i);
        return nullptr;
    };
    ASSERT_NE(find(QStringLiteral("Secondary")), nullptr);
    EXPECT_EQ(find(QStringLiteral("Secondary"))->DataList()->GetItems(0)->ID(), u"Secondary");
    // QString's == compares with case, so the lower-case spelling finds nothing.
    EXPECT_EQ(find(QStringLiteral("secondary")), nullptr);
}

// ---- events

namespace {

// One sink for two event interfaces. Each event is turned into a line of text in Calls, so a test
// can compare order and arguments with a single list.
class TFrameworkHandler : public TInterfacedObject,
                          public IZOLTGeneralDataEvt,
                          public IZOLTGeneralServerEvt {
    KV_INTERFACES(TInterfacedObject, IZOLTGeneralDataEvt, IZOLTGeneralServerEvt)
public:
    void DataChangeEvent(TZOLTDataChangeInfo *Info) override {
        QStringList related;
        for (int i = 0; i < Info->RelatedDataIDList()->Count(); ++i) {
            const TZOLTDataChangeID *r = Info->RelatedDataIDList()->GetItems(i);
            // The last character marks the key type, # for an integer and $ for text: DataID
            // "Appointment" with integer ID "7" becomes "Appointment:7#".
            related << r->DataID() + u':' + r->ID() + (r->IsInteger() ? u'#' : u'$');
        }
        Calls << QStringLiteral("DataChangeEvent %1 %2 %3 %4 [%5]")
                     .arg(Info->DataID(), Info->ID())
                     .arg(Info->IsInteger() ? u"true" : u"false")
                     .arg(int(Info->ChangeType()))
                     .arg(related.join(u','));
    }
    void ServerShutdownWarning(qint32 MinutesUntil) override {
        Calls << QStringLiteral("ServerShutdownWarning %1").arg(MinutesUntil);
    }
    void ServerShutdownNow() override { Calls << QStringLiteral("ServerShutdownNow"); }
    void ServerShutdownCanceled() override { Calls << QStringLiteral("ServerShutdownCanceled"); }
    void ServerShutdownInitiated() override { Calls << QStringLiteral("ServerShutdownInitiated"); }
    QStringList Calls;
};

// Rebuilds a message from the raw bytes, as a receiver would, and passes it to the handler. The
// result is false when the handler has no such event. If names is given, it receives
// library/interface/event as read from the bytes, so it can only be filled after ReadFromBytes.
bool Deliver(const QByteArray &event, IInterface *handler, QString *names = nullptr) {
    TInterfacePtr<IROMessage> message(NewInterfaced<TROBinMessage>());
    message->ReadFromBytes(event);
    if (names)
        *names = message->LibraryName() + u'/' + message->InterfaceName() + u'/' +
                 message->MessageName();
    return ROInvokeEvent(*message, handler);
}

} // namespace

// Covers both halves of an event's way: the writers turn calls into stored messages, then Deliver
// feeds those bytes to a sink. Two writers share one repository, so its list also shows the order
// across interfaces.
TEST(ZOLTServerSharedLibEvents, ARaisedEventReachesTheSinkWithItsFields) {
    auto *repository = NewInterfaced<TStoringRepository>();
    const TInterfacePtr<IROEventRepository> repositoryRef(repository);
    const TGUID sender = TGUID{"{0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9}"};

    auto data = MakeEventWriter<IZOLTGeneralDataEvt_Writer>(IZOLTGeneralDataEvt::IID, repository);
    ASSERT_TRUE(data);
    TZOLTDataChangeInfo info;
    info.SetDataID(QStringLiteral("Patient"));
    info.SetID(QStringLiteral("0042")); // text key: kept as written, numeric or not
    info.SetIsInteger(false);
    // Arrives as the 2 in the expected line further down, since the handler prints the enumeration
    // as a number.
    info.SetChangeType(TZOLTGeneralDataChangeType::gdctDeleted);
    TZOLTDataChangeID *related = info.RelatedDataIDList()->Add();
    related->SetDataID(QStringLiteral("Appointment"));
    related->SetID(QStringLiteral("7"));
    related->SetIsInteger(true);
    data->DataChangeEvent(sender, &info);

    auto server =
        MakeEventWriter<IZOLTGeneralServerEvt_Writer>(IZOLTGeneralServerEvt::IID, repository);
    ASSERT_TRUE(server);
    server->ServerShutdownWarning(sender, 15);
    server->ServerShutdownNow(sender);
    ASSERT_EQ(repository->Events.size(), 3);
    EXPECT_EQ(repository->Sender, sender);

    auto *handler = NewInterfaced<TFrameworkHandler>();
    const TInterfacePtr<IInterface> handlerRef(static_cast<IZOLTGeneralDataEvt *>(handler));
    QString names;
    // Events are delivered one by one in the order they were raised; the combined check of Calls
    // depends on that.
    EXPECT_TRUE(Deliver(repository->Events[0], handler, &names));
    EXPECT_EQ(names, u"ZOLTServerSharedLib/ZOLTGeneralDataEvt/DataChangeEvent");
    EXPECT_TRUE(Deliver(repository->Events[1], handler, &names));
    EXPECT_EQ(names, u"ZOLTServerSharedLib/ZOLTGeneralServerEvt/ServerShutdownWarning");
    EXPECT_TRUE(Deliver(repository->Events[2], handler));
    EXPECT_EQ(handler->Calls, QStringList({"DataChangeEvent Patient 0042 false 2 [Appointment:7#]",
                                           "ServerShutdownWarning 15", "ServerShutdownNow"}));

    // An event the sink does not declare is ignored.
    TInterfacePtr<IROMessage> unknown(NewInterfaced<TROBinMessage>());
    // Built by hand because the typed writers can only raise declared events. Library and
    // interface are known here and just the event name is not, so the refusal comes from the name.
    unknown->InitializeEventMessage(nullptr, QStringLiteral("ZOLTServerSharedLib"),
                                    QStringLiteral("ZOLTGeneralServerEvt"),
                                    QStringLiteral("ServerRestarted"));
    // The message is finalized before its bytes are taken, as with the exception answer in the
    // next test.
    unknown->Finalize();
    EXPECT_FALSE(Deliver(unknown->ToBytes(), handler));
    // Still the three earlier calls: the refused event did not reach any handler method.
    EXPECT_EQ(handler->Calls.size(), 3);
}

// ---- exceptions

TEST(ZOLTServerSharedLibExceptions, ServerExceptionsArriveAsTheirOwnClassWithMembers) {
    // Looks up each class by the name that would arrive in a message and checks that the factory
    // creates that very class. An exception class added to the library needs its name here to be
    // covered.
    for (const char *name :
         {"EZOLTServerNotAvailable", "EZOLTServerVersionMismatch", "EZOLTServerIncorrectPassword",
          "EZOLTServerEncryptionRequired", "EZOLTFieldValidationErrors", "EZOLTServerUnavailable",
          "EZOLTPermissionDenied", "EZOLTDatabaseConnectError", "EZOLTClientNotValidated",
          "EZOLTInvalidSearchCriteria", "EZOLTReportEmpty"}) {
        // Adds the class name to a failure message, which otherwise would not tell which round of
        // the loop failed.
        SCOPED_TRACE(name);
        const TROExceptionFactory factory = FindExceptionClass(QString::fromLatin1(name));
        // ASSERT rather than EXPECT, because the next line calls the factory.
        ASSERT_NE(factory, nullptr);
        EXPECT_EQ(factory(QStringLiteral("text"))->ClassName(), QString::fromLatin1(name));
    }

    auto *errors = new TZOLTFieldValidationErrors;
    TZOLTFieldValidationError *error = errors->Add();
    error->SetFieldName(QStringLiteral("LastName"));
    error->SetErrorMsg(QStringLiteral("Required"));
    const EZOLTFieldValidationErrors raised(QStringLiteral("Validation failed"), errors);
    TInterfacePtr<IROMessage> answer(NewInterfaced<TROBinMessage>());
    // Puts the exception in the place of a normal answer to ZOLTSelectDataSvc.GetData, with its
    // list of field errors along with the text.
    answer->InitializeExceptionMessage(nullptr, QStringLiteral("ZOLTServerSharedLib"),
                                       QStringLiteral("ZOLTSelectDataSvc"),
                                       QStringLiteral("GetData"), raised);
    answer->Finalize();
    TInterfacePtr<IROMessage> received(NewInterfaced<TROBinMessage>());
    // Reading an exception answer raises the exception it carries, so FAIL is reached only if the
    // read returns normally. The handler catches just the specific class; one that came back as a
    // more general type would escape and fail the test.
    try {
        received->ReadFromBytes(answer->ToBytes());
        FAIL() << "no exception raised";
    } catch (const EZOLTFieldValidationErrors &e) {
        EXPECT_EQ(e.Message(), u"Validation failed");
        ASSERT_EQ(e.Errors()->Count(), 1);
        EXPECT_EQ(e.Errors()->GetItems(0)->FieldName(), u"LastName");
        EXPECT_EQ(e.Errors()->GetItems(0)->ErrorMsg(), u"Required");
    }
}
