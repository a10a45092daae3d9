// The core library's exceptions: each arrives from the server as its own class, and those with
// a member bring it along.

#include "KVSvrCore_Intf.h"

#include "RO/RO.h"

#include "RecordingSerializer.h"

#include <gtest/gtest.h>

namespace {

// Raises what the server reported: an answer carrying the exception, read as the client does.
void ReceiveFromServer(const EROException &raised, const QString &reportedClass = QString()) {
    TInterfacePtr<IROMessage> answer(NewInterfaced<TROBinMessage>());
    answer->InitializeExceptionMessage(nullptr, KVSvrCore_LibraryName, QStringLiteral("DoctorSvc"),
                                       QStringLiteral("GetDoctor"), raised);
    answer->Finalize();
    QByteArray bytes = answer->ToBytes();
    if (!reportedClass.isEmpty()) {
        // Another spelling of the class name, same length: the wire bytes otherwise alike.
        const QByteArray from = raised.ClassName().toUtf8(), to = reportedClass.toUtf8();
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0);
        EXPECT_EQ(from.size(), to.size());
        bytes.replace(at, from.size(), to);
    }
    TInterfacePtr<IROMessage> received(NewInterfaced<TROBinMessage>());
    received->ReadFromBytes(bytes);
}

} // namespace

TEST(KVSvrCoreExceptions, EachIsRegisteredUnderItsOwnName) {
    for (const char *name : {"EDoctorNotFound", "EPatientNotFound", "EServerNotAvailable",
                             "EServerVersionMismatch", "EProviderNumberTypeInUse",
                             "EReferProviderNumberTypeInUse", "EWebConnectorDeniedAccess"}) {
        SCOPED_TRACE(name);
        const TROExceptionFactory factory = FindExceptionClass(QString::fromLatin1(name));
        ASSERT_NE(factory, nullptr);
        const auto made = factory(QStringLiteral("text"));
        EXPECT_EQ(made->ClassName(), QString::fromLatin1(name));
        EXPECT_EQ(made->Message(), u"text");
    }
}

TEST(KVSvrCoreExceptions, TheMemberTravelsWithTheMessage) {
    try {
        ReceiveFromServer(EDoctorNotFound(QStringLiteral("Doctor 17 was not found"), 17));
        FAIL() << "no exception";
    } catch (const EDoctorNotFound &e) {
        EXPECT_EQ(e.Message(), u"Doctor 17 was not found");
        EXPECT_EQ(e.DoctorID(), 17);
    }
    try {
        ReceiveFromServer(EPatientNotFound(QStringLiteral("No such patient"), -4));
        FAIL() << "no exception";
    } catch (const EPatientNotFound &e) {
        EXPECT_EQ(e.PatientID(), -4);
    }
    try {
        ReceiveFromServer(EProviderNumberTypeInUse(QStringLiteral("In use by 3 doctors"), 5));
        FAIL() << "no exception";
    } catch (const EProviderNumberTypeInUse &e) {
        EXPECT_EQ(e.Message(), u"In use by 3 doctors");
        EXPECT_EQ(e.ProviderNumberTypeID(), 5);
    }
    // The server's class name is matched without regard to case.
    try {
        ReceiveFromServer(EReferProviderNumberTypeInUse(QStringLiteral("In use"), 9),
                          QStringLiteral("EREFERPROVIDERNUMBERTYPEINUSE"));
        FAIL() << "no exception";
    } catch (const EReferProviderNumberTypeInUse &e) {
        EXPECT_EQ(e.ReferNumberTypeID(), 9);
    }
    // A class without members carries the text alone.
    try {
        ReceiveFromServer(EServerVersionMismatch(QStringLiteral("Client 2.1, server 2.2")));
        FAIL() << "no exception";
    } catch (const EServerVersionMismatch &e) {
        EXPECT_EQ(e.Message(), u"Client 2.1, server 2.2");
    }
}

TEST(KVSvrCoreExceptions, StrictOrderAnnouncesTheClassBeforeTheMember) {
    const EDoctorNotFound e(QStringLiteral("gone"), 3);
    TRecordingSerializer strict(true);
    e.WriteException(strict);
    EXPECT_EQ(strict.Calls, QStringList({"class EDoctorNotFound", "DoctorID"}));
    TRecordingSerializer binary(false);
    e.WriteException(binary);
    EXPECT_EQ(binary.Calls, QStringList({"DoctorID"}));
}

// A statement's request starts as the server expects of one not limited to some rows.
TEST(KVSvrCoreLegacySQL, RequestInfoStartsUnlimitedAndEmpty) {
    TLegacySQL sql;
    TableRequestInfo *info = sql.RequestInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->MaxRecords(), -1);
    EXPECT_FALSE(info->IncludeSchema());
    EXPECT_TRUE(info->UserFilter().isEmpty());
    EXPECT_EQ(info->Parameters()->Count(), 0);
}
