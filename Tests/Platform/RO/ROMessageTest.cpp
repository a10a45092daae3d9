/*
 * Feeds hand-built and self-written messages to the binary message class and checks what reading
 * them yields or raises. The helpers put together a fixed header and length-prefixed names, so a
 * test can alter one byte and leave the rest valid. Exception messages surface as C++ exceptions
 * thrown out of ReadFromBytes, found through the same process-wide registries that the last test
 * fills, empties and fills again.
 */
#include "ROTestTypes.h"

#include "RO/BinSerializer.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char *text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Builds 24 bytes: the magic, one byte each for version and kind, two flag bytes, and a 16-byte
// client ID of zeros. "01 03 0000" thus means version 1, kind 3 (an exception) with no flags.
QByteArray Header(const char *kindAndFlags) {
    return QByteArray("KVRO") + Hex(kindAndFlags) + QByteArray(16, '\0');
}

// An exception message as a server of another make might send it.
QByteArray ExceptionMessage(const QString &className, const QString &text, bool withMember) {
    // The header goes into the buffer before the writes, which then follow it. Order matters to
    // the reader: library, service, response name, exception class, text, and last the class's own
    // members.
    TROBinSerializer s;
    s.Buffer() = Header("01 03 0000");
    s.WriteName("Lib");
    s.WriteName("Svc");
    s.WriteName("OpResponse");
    s.WriteName(className);
    s.WriteUnicodeString(QString(), text);
    if (withMember)
        s.WriteInteger("PersonID", 77);
    return s.Buffer();
}

TInterfacePtr<TROBinMessage> NewMessage() {
    return TInterfacePtr<TROBinMessage>(NewInterfaced<TROBinMessage>());
}

// Registration runs before each test; registering the same class info again is harmless, as the
// registry test shows.
class ROMessageTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterROTestTypes(); }
};

} // namespace

// Each case spoils one thing and must end in the same text, whether the fault is in the header or
// in a name. In the last, a length byte of 9 is followed by three letters.
TEST_F(ROMessageTest, UnreadableHeadersAreInvalidBinaryHeaders) {
    const QByteArray names = Hex("03") + "Lib" + Hex("03") + "Svc" + Hex("02") + "Op";
    const QList<QPair<const char *, QByteArray>> cases{
        {"empty", QByteArray()},
        {"shorter than a header", QByteArray("KVRO")},
        {"another magic", QByteArray("XVRO") + Header("01 01 0000").mid(4) + names},
        {"another version", Header("02 01 0000") + names},
        {"kind 0", Header("01 00 0000") + names},
        {"kind 5", Header("01 05 0000") + names},
        {"the first flag not used yet", Header("01 01 0400") + names},
        {"an unknown flag", Header("01 01 0080") + names},
        {"a name past the end", Header("01 01 0000") + Hex("03") + "Lib" + Hex("09") + "Svc"},
    };
    for (const auto &[what, bytes] : cases) {
        auto message = NewMessage();
        try {
            message->ReadFromBytes(bytes);
            ADD_FAILURE() << what << ": no error";
        } catch (const EROException &e) {
            EXPECT_EQ(e.Message(), "Invalid binary header") << what;
        }
    }
    // The same names under a valid header are accepted, so the refusals above come from the
    // spoiled part and not from the helpers.
    auto message = NewMessage();
    message->ReadFromBytes(Header("01 01 0000") + names);
    EXPECT_EQ(message->InterfaceName(), "Svc");
    EXPECT_EQ(message->MessageName(), "Op");
}

TEST_F(ROMessageTest, ServerExceptionsArriveAsTheirRegisteredClass) {
    // Found without regard to case, members read.
    auto message = NewMessage();
    try {
        message->ReadFromBytes(ExceptionMessage("ETESTNOTFOUND", "Person 77 not found", true));
        FAIL() << "no exception";
    } catch (const ETestNotFound &e) {
        EXPECT_EQ(e.Message(), "Person 77 not found");
        EXPECT_EQ(e.PersonID, 77);
    }

    // The runtime's own exception class is registered too.
    message->SetServerExceptionPrefix("Server: ");
    // The same message object reads again after having thrown, and the prefix set on it goes
    // before the server's text.
    try {
        message->ReadFromBytes(ExceptionMessage("EROException", "Unknown service \"X\"", false));
        FAIL() << "no exception";
    } catch (const EROException &e) {
        EXPECT_EQ(e.ClassName(), "EROException");
        EXPECT_EQ(e.Message(), "Server: Unknown service \"X\"");
    }

    // A class name without a registration still raises an error that keeps the sent name apart, so
    // a caller can tell which class the server meant.
    try {
        message->ReadFromBytes(ExceptionMessage("ENobodyKnowsMe", "envelope isn't found", false));
        FAIL() << "no exception";
    } catch (const EROUnregisteredServerException &e) {
        EXPECT_EQ(e.ServerClassName(), "ENobodyKnowsMe");
        EXPECT_TRUE(e.Message().contains("ENobodyKnowsMe"));
        EXPECT_TRUE(e.Message().contains("envelope isn't found"));
    }
}

TEST_F(ROMessageTest, AnExceptionWrittenByTheServerSideReadsBack) {
    auto server = NewMessage();
    server->InitializeExceptionMessage(nullptr, "Lib", "Svc", "FindResponse",
                                       ETestNotFound("gone", 12));
    auto client = NewMessage();
    try {
        client->ReadFromBytes(server->ToBytes());
        FAIL() << "no exception";
    } catch (const ETestNotFound &e) {
        EXPECT_EQ(e.Message(), "gone");
        EXPECT_EQ(e.PersonID, 12);
    }
}

TEST_F(ROMessageTest, RegistriesRefuseASecondClassUnderOneName) {
    // Static, because the registry hands out pointers to the class infos it was given. The clash
    // is one of identity: same name, different object.
    static const TClassInfo impostor(QStringLiteral("TTestName"),
                                     &TROComplexType::StaticClassInfo(), {}, {});
    EXPECT_THROW(RegisterROClass(impostor), EROException);
    RegisterROClass(TTestName::StaticClassInfo()); // again: harmless
    EXPECT_EQ(FindROClass("TTestName"), &TTestName::StaticClassInfo());
    EXPECT_EQ(FindROClass("ttestname"), nullptr); // classes go by their exact name

    // A unit that is unloaded takes its classes along: they can no longer be read.
    TTestName name;
    TROBinSerializer writer;
    writer.WriteStruct("Name", &name, TTestName::StaticClassInfo());
    // The bytes were written while the class was known, so the refusal below comes from the
    // reader's lookup by name.
    UnregisterROClass(TTestName::StaticClassInfo());
    TROBinSerializer reader;
    reader.Reset(writer.Buffer());
    EXPECT_THROW(ROReadStructValue<TTestName>(reader, "Name"), EROException);
    // Puts the class back, since the registry outlives this test.
    RegisterROClass(TTestName::StaticClassInfo());

    // Exception names are compared without regard to case, so the lower-case spelling collides
    // with ETestNotFound, while the class lookup above misses on case alone.
    EXPECT_THROW(RegisterExceptionClass("etestnotfound", &ROCreateException<EROException>),
                 EROException);
    EXPECT_EQ(FindExceptionClass("eTestNotFound"), &ROCreateException<ETestNotFound>);

    EXPECT_EQ(FindROEnum("TTestColor"), &TestColorInfo());
    EXPECT_EQ(GetEnumWireName("TTestColor", "tcGreen"), "tcGreen");
}
