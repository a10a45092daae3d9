/*
 * Follows log entries from a TCodeSiteLogger through its TCodeSiteDestination to a log file or
 * over TCP to a viewer, and checks the frames used on the wire. The file tests write into a
 * temporary folder and read the text back; the viewer tests open a server on the loopback address
 * and wait on sockets directly. The CodeSiteManager object is shared by the whole process, so a
 * test that switches it off or gives it a default destination sets that back before it ends.
 */
#include "Log/CodeSite.h"
#include "Log/CodeSiteConnection.h"
#include "Log/CodeSiteDestination.h"
#include "Log/CodeSiteMessage.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include "TestFiles.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// The order is that of text, not of numbers: Kelva.10.log comes before Kelva.2.log. Callers that
// need parts in sequence build the names from the number.
QStringList FilesIn(const QString &Folder) {
    return QDir(Folder).entryList(QDir::Files, QDir::Name);
}

// Only the log file is switched on here; the viewer has to be activated separately. With MaxParts
// at 0 no part is removed, which the rollover test relies on to find each entry again.
std::shared_ptr<TCodeSiteDestination> FileDestination(const QString &Folder,
                                                      const QString &Name = "Test.log",
                                                      qint64 MaxSize = 0, int MaxParts = 0) {
    auto Destination = std::make_shared<TCodeSiteDestination>();
    TCodeSiteLogFileOptions Options;
    Options.Active = true;
    Options.FilePath = Folder;
    Options.FileName = Name;
    Options.MaxSize = MaxSize;
    Options.MaxParts = MaxParts;
    Destination->SetLogFile(Options);
    return Destination;
}

// A viewer on a loopback port from 0, read without an event loop.
class TFakeViewer {
public:
    // Port 0 lets the system pick a free port, so parallel runs do not collide. A constructor
    // cannot use the ASSERT macros, as they return from the function.
    TFakeViewer() { EXPECT_TRUE(FServer.listen(QHostAddress::LocalHost, 0)); }
    quint16 Port() const { return FServer.serverPort(); }

    // Reads until Count entries have come, or a few seconds have passed.
    std::vector<TCodeSiteMessage> Receive(int Count) {
        // The result can hold more than Count entries, because each frame that has arrived is
        // taken out, or fewer when the deadline passes; callers must check the size before they
        // index.
        std::vector<TCodeSiteMessage> Result;
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (int(Result.size()) < Count && std::chrono::steady_clock::now() < Deadline) {
            // The connection is accepted on demand, in steps of 100 ms, so the deadline is still
            // noticed when nobody connects.
            if (!FSocket) {
                if (FServer.waitForNewConnection(100))
                    FSocket.reset(FServer.nextPendingConnection());
                continue;
            }
            // Waiting is for an empty socket only; data that is already there would not be
            // signalled again.
            if (FSocket->bytesAvailable() == 0)
                FSocket->waitForReadyRead(100);
            FBuffer += FSocket->readAll();
            TCodeSiteMessage Msg;
            // One read may bring several frames or part of one. Each successful decode takes a
            // frame off the front, and an unfinished rest stays in FBuffer for the next read.
            while (CodeSiteDecodeMessage(FBuffer, Msg))
                Result.push_back(Msg);
        }
        return Result;
    }

private:
    // Must stay declared before FSocket. Members are destroyed in reverse order, so the accepted
    // socket, which is a child of the server, is deleted first; the other way round it would be
    // deleted twice.
    QTcpServer FServer;
    std::unique_ptr<QTcpSocket> FSocket;
    QByteArray FBuffer;
};

// ---------------------------------------------------------------------------------------------
// Wire format

TEST(CodeSiteWire, RoundTripsEveryFieldAndWaitsForWholeFrames) {
    // The values probe the width and sign of the fields: a time stamp and a thread number beyond
    // 32 bits, a negative font colour, and text outside ASCII.
    TCodeSiteMessage Msg;
    Msg.MsgType = TCodeSiteMsgType::XML;
    Msg.TimeStamp = 1714567890123;
    Msg.ProcessID = 4242;
    Msg.ThreadID = 0x123456789ULL;
    Msg.TraceDepth = 3;
    Msg.CategoryColor = 0x00C1FFC5;
    Msg.CategoryFontColor = -16777211;
    Msg.Category = QStringLiteral("Évents");
    Msg.Text = QStringLiteral("Expected");
    Msg.Details = QStringLiteral("<a>\n  <b>ü</b>\n</a>");

    const QByteArray Frame = CodeSiteEncodeMessage(Msg);
    // The frame opens with four letters, then the version, 1, and the message kind, 9 for XML. The
    // rejection test below patches these same offsets.
    ASSERT_EQ(Frame.left(6), QByteArray("KVLG\x01\x09", 6));

    // Byte by byte: nothing is taken until the frame is whole.
    QByteArray Buffer;
    TCodeSiteMessage Out;
    // Stops one byte short of the end, so each incomplete beginning of the frame is tried once and
    // must be reported as not ready, without an exception.
    for (qsizetype I = 0; I + 1 < Frame.size(); ++I) {
        Buffer.append(Frame[I]);
        ASSERT_FALSE(CodeSiteDecodeMessage(Buffer, Out)) << I;
    }
    Buffer.append(Frame.back());
    Buffer.append(Frame); // and a second one behind it
    ASSERT_TRUE(CodeSiteDecodeMessage(Buffer, Out));
    // Decoding removes exactly one frame; the second must be left whole for the next call.
    EXPECT_EQ(Buffer, Frame);
    EXPECT_EQ(Out.MsgType, Msg.MsgType);
    EXPECT_EQ(Out.TimeStamp, Msg.TimeStamp);
    EXPECT_EQ(Out.ProcessID, Msg.ProcessID);
    EXPECT_EQ(Out.ThreadID, Msg.ThreadID);
    EXPECT_EQ(Out.TraceDepth, Msg.TraceDepth);
    EXPECT_EQ(Out.CategoryColor, Msg.CategoryColor);
    EXPECT_EQ(Out.CategoryFontColor, Msg.CategoryFontColor);
    EXPECT_EQ(Out.Category, Msg.Category);
    EXPECT_EQ(Out.Text, Msg.Text);
    EXPECT_EQ(Out.Details, Msg.Details);
}

// An incomplete frame makes the decoder return false, but a wrong one must raise an error, since
// waiting for more bytes would never mend it.
TEST(CodeSiteWire, RejectsFramesThatAreNotOursAndKeepsTheBuffer) {
    TCodeSiteMessage Msg;
    Msg.Text = QStringLiteral("x");
    const QByteArray Good = CodeSiteEncodeMessage(Msg);

    // At is the offset of the byte to replace in a good frame, Byte the value put there, and Name
    // tells which case failed.
    struct TCase {
        const char *Name;
        qsizetype At;
        char Byte;
    };
    const TCase Cases[] = {
        {"magic", 0, 'X'},
        {"version", 4, 2},
        {"kind 0", 5, 0},
        {"kind 12", 5, 12},
        {"flags", 6, 1},
        {"huge length", 11, 0x7F},
        {"category count past end", 12 + 30, 0x10},
    };
    for (const TCase &Case : Cases) {
        // Each case starts from a fresh copy, so exactly one byte is wrong at a time.
        QByteArray Bad = Good;
        Bad[Case.At] = Case.Byte;
        const QByteArray Before = Bad;
        TCodeSiteMessage Out;
        try {
            CodeSiteDecodeMessage(Bad, Out);
            // ADD_FAILURE records the failure and goes on, so the remaining cases are still tried.
            ADD_FAILURE() << Case.Name << ": no exception";
        } catch (const EReadError &E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Invalid log frame")) << Case.Name;
        }
        // The decoder changes the buffer it is given, so the copy taken before the call shows
        // whether a failed attempt consumed anything.
        EXPECT_EQ(Bad, Before) << Case.Name;
    }
}

TEST(CodeSiteWire, CutsHugeDetailsSoTheFrameStaysReadable) {
    TCodeSiteMessage Msg;
    // In UTF-8 this is twice the size allowed for a whole frame, so the encoder has to shorten it.
    Msg.Details = QString(CodeSiteMaxFrameSize, QChar(0x00FC)); // two UTF-8 bytes each
    QByteArray Frame = CodeSiteEncodeMessage(Msg);
    EXPECT_LE(Frame.size(), CodeSiteMaxFrameSize);
    TCodeSiteMessage Out;
    ASSERT_TRUE(CodeSiteDecodeMessage(Frame, Out));
    // The text must be shortened, not dropped: over a million characters remain. A cut through the
    // middle of a two-byte character would decode as a replacement character, which the next check
    // rules out.
    EXPECT_GT(Out.Details.size(), 1000000);
    EXPECT_FALSE(Out.Details.contains(QChar::ReplacementCharacter));
}

// ---------------------------------------------------------------------------------------------
// File destination

TEST(CodeSiteFile, WritesEntriesWithTraceIndentAndDetailLines) {
    QTemporaryDir Dir;
    TCodeSiteLogger Logger(QStringLiteral("Events"));
    // Neither folder exists yet, so the first entry has to create both levels.
    Logger.SetDestination(FileDestination(Dir.path() + "/logs/deeper"));

    {
        // The trace object writes ENTER when it is made and EXIT when the block ends, so what is
        // sent in between is indented and the error after the block is not.
        auto Trace = Logger.TraceMethod(QStringLiteral("TZOLTApp.Run"));
        Logger.Send(QStringLiteral("PatientID"), 42);
        Logger.Send(QStringLiteral("Lines"), QStringList{"one", "two"});
    }
    // Tabs separate the columns and line breaks separate the entries, so both must come out as
    // blanks within a text.
    Logger.SendError(QStringLiteral("line\tbreak\nin text"));

    const QString Name = Dir.path() + "/logs/deeper/Test.log";
    // Five entries give seven lines, as the list adds one for each of its two items. Trimming
    // removes the last line break, which would otherwise yield an empty eighth element.
    const QList<QByteArray> Lines = ReadFile(Name).trimmed().split('\n');
    ASSERT_EQ(Lines.size(), 7) << ReadFile(Name).constData();
    // Splits a line into its columns. mid(2) then skips the first two, the time stamp among them,
    // because they change from run to run.
    auto Fields = [&](int I) { return Lines[I].split('\t'); };
    EXPECT_EQ(Fields(0).mid(2), (QList<QByteArray>{"Events", "ENTER", "TZOLTApp.Run"}));
    EXPECT_EQ(Fields(1).mid(2), (QList<QByteArray>{"Events", "VALUE", "  PatientID = 42"}));
    EXPECT_EQ(Fields(2).mid(2), (QList<QByteArray>{"Events", "LIST", "  Lines (2)"}));
    // Detail lines begin with a tab where an entry has its time stamp, so a reader can tell the
    // two apart.
    EXPECT_EQ(Lines[3], "\t  one");
    EXPECT_EQ(Lines[4], "\t  two");
    EXPECT_EQ(Fields(5).mid(2), (QList<QByteArray>{"Events", "EXIT", "TZOLTApp.Run"}));
    EXPECT_EQ(Fields(6).mid(2), (QList<QByteArray>{"Events", "ERROR", "line break in text"}));
    EXPECT_EQ(Fields(0)[0].size(), 23); // yyyy-MM-dd HH:mm:ss.zzz
    // Logs can hold personal data such as the patient number above, so the file and both new
    // folders must be open to their owner alone.
    EXPECT_EQ(ModeOf(Name), 0600);
    EXPECT_EQ(ModeOf(Dir.path() + "/logs"), 0700);
    EXPECT_EQ(ModeOf(Dir.path() + "/logs/deeper"), 0700);
}

TEST(CodeSiteFile, DefaultFolderIsTheUsersDataFolder) {
    QTemporaryDir Dir;
    // Points the data folder into the temporary one, so the test leaves the real log folder of
    // whoever runs it alone.
    ScopedEnv Data("XDG_DATA_HOME", QFile::encodeName(Dir.path() + "/data"));

    // Asking for the path also creates the folders, which is why their modes can be checked right
    // after.
    EXPECT_EQ(CodeSiteUserLogDirectory(), Dir.path() + "/data/Kelva/Logs/");
    EXPECT_EQ(ModeOf(Dir.path() + "/data/Kelva"), 0700);
    EXPECT_EQ(ModeOf(Dir.path() + "/data/Kelva/Logs"), 0700);

    auto Destination = FileDestination(QString(), QString());
    EXPECT_EQ(Destination->LogFileFullName(), Dir.path() + "/data/Kelva/Logs/KVRtlTests.log");

    // LogFile hands out the options to be changed in a local variable; the destination follows
    // them only after SetLogFile.
    TCodeSiteLogFileOptions Options = Destination->LogFile();
    Options.FileName = QStringLiteral("Kelva.log");
    Options.NewFilePerDate = true;
    Destination->SetLogFile(Options);
    // With a file for each date, the day goes between the name and its extension.
    EXPECT_EQ(Destination->LogFileFullName(), Dir.path() + "/data/Kelva/Logs/Kelva-" +
                                                  QDate::currentDate().toString(u"yyyyMMdd") +
                                                  ".log");
}

TEST(CodeSiteFile, RollsOverAtItsCapKeepingEveryEntryInOrder) {
    QTemporaryDir Dir;
    TCodeSiteLogger Logger;
    // The cap is 1000 bytes and the number of parts is not limited, so none of the hundred entries
    // may get lost.
    Logger.SetDestination(FileDestination(Dir.path(), "Kelva.log", 1000));
    for (int I = 0; I < 100; ++I)
        Logger.Send(QStringLiteral("entry %1").arg(I, 3, 10, QLatin1Char('0')));

    const QStringList Files = FilesIn(Dir.path());
    ASSERT_GE(Files.size(), 5) << Files.join(' ').toStdString();
    QByteArray All;
    // Parts 1, 2, ... are the oldest, the file without a number the newest.
    for (int Part = 1; Part < Files.size(); ++Part) {
        const QString Name = Dir.path() + QStringLiteral("/Kelva.%1.log").arg(Part);
        ASSERT_TRUE(QFile::exists(Name)) << Part;
        EXPECT_LE(QFileInfo(Name).size(), 1000);
        // An entry is far shorter than 100 bytes, so a part that was closed only because the next
        // entry no longer fitted must hold more than 900.
        EXPECT_GT(QFileInfo(Name).size(), 900);
        EXPECT_EQ(ModeOf(Name), 0600);
        All += ReadFile(Name);
    }
    All += ReadFile(Dir.path() + "/Kelva.log");
    int Next = 0;
    // Next is both the number expected in the line and the count so far, so a lost, doubled or
    // misplaced entry fails at the line where it happens.
    for (const QByteArray &Line : All.split('\n')) {
        if (Line.isEmpty())
            continue;
        EXPECT_TRUE(
            Line.endsWith(QStringLiteral("entry %1").arg(Next, 3, 10, QLatin1Char('0')).toUtf8()))
            << Line.constData();
        ++Next;
    }
    EXPECT_EQ(Next, 100);
}

TEST(CodeSiteFile, KeepsOnlyTheNewestPartsAndCutsAnEntryLargerThanTheCap) {
    QTemporaryDir Dir;
    TCodeSiteLogger Logger;
    // Keeps two closed parts of up to 400 bytes beside the file being written.
    Logger.SetDestination(FileDestination(Dir.path(), "Kelva.log", 400, 2));
    for (int I = 0; I < 40; ++I)
        Logger.Send(QStringLiteral("entry %1").arg(I));
    // These 5000 characters take 10000 bytes in UTF-8, far beyond the cap of 400, so the entry
    // fits into no file and has to be cut.
    Logger.Send(QStringLiteral("Big"), QString(5000, QChar(0x00E9)));

    const QStringList Files = FilesIn(Dir.path());
    // Two numbered parts and the current file.
    ASSERT_EQ(Files.size(), 3) << Files.join(' ').toStdString();
    // The two newest parts are left, numbered on from the removed ones.
    const QStringList Parts = Files.filter(QRegularExpression("^Kelva\\.\\d+\\.log$"));
    ASSERT_EQ(Parts.size(), 2);
    // The section between the dots is the part's number. Above 2 means that numbers run on after
    // old parts are removed and are not used again, so a higher number is still the newer part.
    EXPECT_GT(Parts[0].section('.', 1, 1).toInt(), 2);
    const QByteArray Newest = ReadFile(Dir.path() + "/Kelva.log");
    EXPECT_LE(Newest.size(), 400);
    // The cut has to leave room for the line break and must not split a character; otherwise the
    // next entry would run into this one or the file would hold broken UTF-8.
    EXPECT_TRUE(Newest.endsWith('\n'));
    EXPECT_TRUE(QString::fromUtf8(Newest).contains(QStringLiteral("Big = ")));
    EXPECT_FALSE(QString::fromUtf8(Newest).contains(QChar::ReplacementCharacter));
}

TEST(CodeSiteFile, AFileThatCannotBeWrittenNeverRaises) {
    QTemporaryDir Dir;
    // A plain file stands where a folder is needed. Creating a folder below it fails for any user,
    // root included, which taking away permissions would not ensure.
    QFile Blocker(Dir.path() + "/not-a-folder");
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    auto Destination = FileDestination(Dir.path() + "/not-a-folder/logs");
    TCodeSiteLogger Logger;
    Logger.SetDestination(Destination);

    // Logging must not break the program that logs, so Send swallows the failure and the reason is
    // found in LastError alone.
    EXPECT_NO_THROW(Logger.Send(QStringLiteral("lost")));
    EXPECT_TRUE(Destination->LastError().startsWith(QStringLiteral("Cannot create folder")))
        << Destination->LastError().toStdString();
}

// ---------------------------------------------------------------------------------------------
// Switches

TEST(CodeSiteLogger, WritesOnlyWhileManagerLoggerAndDestinationAreOn) {
    // The three switches are turned off one after the other while the other two are on, so each is
    // shown to be enough to stop an entry.
    QTemporaryDir Dir;
    auto Destination = FileDestination(Dir.path());
    TCodeSiteLogger Logger;
    Logger.SetDestination(Destination);
    const QString Name = Dir.path() + "/Test.log";

    CodeSiteManager().SetEnabled(false);
    EXPECT_FALSE(Logger.IsActive());
    Logger.Send(QStringLiteral("manager off"));
    CodeSiteManager().SetEnabled(true);

    Logger.SetEnabled(false);
    Logger.Send(QStringLiteral("logger off"));
    Logger.SetEnabled(true);

    // The same options serve to switch the file off here and on again below.
    TCodeSiteLogFileOptions Off = Destination->LogFile();
    Off.Active = false;
    Destination->SetLogFile(Off);
    EXPECT_FALSE(Logger.IsActive());
    Logger.Send(QStringLiteral("file off"));
    // While something is off the file is not even created, not merely left empty.
    EXPECT_FALSE(QFile::exists(Name));

    Off.Active = true;
    Destination->SetLogFile(Off);
    EXPECT_TRUE(Logger.IsActive());
    Logger.Send(QStringLiteral("on"));
    const QByteArray Text = ReadFile(Name);
    EXPECT_TRUE(Text.contains("\ton\n"));
    // The three suppressed texts all contain this word, so one check covers them.
    EXPECT_FALSE(Text.contains("off"));
}

TEST(CodeSiteLogger, UsesTheManagersDefaultDestinationUnlessItHasItsOwn) {
    QTemporaryDir Dir;
    auto Shared = FileDestination(Dir.path(), "Shared.log");
    auto Own = FileDestination(Dir.path(), "Own.log");
    CodeSiteManager().SetDefaultDestination(Shared);
    TCodeSiteLogger Plain, WithOwn;
    WithOwn.SetDestination(Own);

    Plain.Send(QStringLiteral("to shared"));
    WithOwn.Send(QStringLiteral("to own"));
    // Plain must notice this although it was in use before: the default destination is looked up
    // when an entry is sent. Without one, the entry is dropped quietly.
    CodeSiteManager().SetDefaultDestination(nullptr);
    Plain.Send(QStringLiteral("nowhere"));

    EXPECT_TRUE(ReadFile(Dir.path() + "/Shared.log").contains("to shared"));
    EXPECT_FALSE(ReadFile(Dir.path() + "/Shared.log").contains("to own"));
    EXPECT_TRUE(ReadFile(Dir.path() + "/Own.log").contains("to own"));
    EXPECT_FALSE(ReadFile(Dir.path() + "/Shared.log").contains("nowhere"));
}

// Leaving the try block destroys Inner before Outer, and only then does the handler run. The file
// thus holds two ENTER lines, EXIT for Inner, EXIT for Outer and the exception, five lines in that
// order.
TEST(CodeSiteLogger, MethodTraceExitsWhenAnExceptionLeaves) {
    QTemporaryDir Dir;
    TCodeSiteLogger Logger;
    Logger.SetDestination(FileDestination(Dir.path()));
    try {
        auto Outer = Logger.TraceMethod(QStringLiteral("Outer"));
        auto Inner = Logger.TraceMethod(QStringLiteral("Inner"));
        throw Exception(QStringLiteral("boom"));
    } catch (const Exception &E) {
        Logger.SendException(E);
    }
    const QList<QByteArray> Lines = ReadFile(Dir.path() + "/Test.log").trimmed().split('\n');
    ASSERT_EQ(Lines.size(), 5);
    // Inner carries two blanks of indent because Outer was still open around it.
    EXPECT_TRUE(Lines[2].endsWith("EXIT\t  Inner"));
    EXPECT_TRUE(Lines[3].endsWith("EXIT\tOuter"));
    // Back at the left margin once both traces have closed.
    EXPECT_TRUE(Lines[4].endsWith("EXCEPT\tException: boom"));
}

TEST(CodeSiteLogger, ValuesHexDumpsAndStreamsKeepTheirPosition) {
    QTemporaryDir Dir;
    TCodeSiteLogger Logger;
    Logger.SetDestination(FileDestination(Dir.path()));
    TMemoryStream Stream;
    // The explicit length keeps the zero byte, which would otherwise end the text after AB.
    Stream.WriteBytes(QByteArray("AB\x00\x7F", 4));
    // The position is neither at the start nor at the end, so the test shows both that the dump
    // covers all four bytes and that it puts the position back.
    Stream.SetPosition(3);

    Logger.Send(QStringLiteral("Flag"), true);
    // In binary this sum is slightly more than 0.3; the log must show the rounded value and not
    // 0.30000000000000004.
    Logger.Send(QStringLiteral("Amount"), 0.1 + 0.2);
    // TDateTime counts days from the end of 1899 and keeps the time of day as the fraction, so .5
    // is noon.
    Logger.Send(QStringLiteral("When"), TDateTime(45000.5));
    // A pointer to characters converts to bool more readily than to a string class, so without
    // care in the overloads this would be logged as True.
    Logger.Send(QStringLiteral("Literal"), "text");
    Logger.SendStreamAsHex(QStringLiteral("Stream"), Stream);

    EXPECT_EQ(Stream.Position(), 3);
    const QByteArray Text = ReadFile(Dir.path() + "/Test.log");
    EXPECT_TRUE(Text.contains("\tFlag = True\n"));
    EXPECT_TRUE(Text.contains("\tAmount = 0.3\n"));
    EXPECT_TRUE(Text.contains("\tWhen = 2023-03-15 12:00:00.000\n"));
    EXPECT_TRUE(Text.contains("\tLiteral = text\n"));
    EXPECT_TRUE(Text.contains("\tStream (4 bytes)\n\t00000000  41 42 00 7F "));
    // Bytes 00 and 7F cannot be printed and appear as dots.
    EXPECT_TRUE(Text.contains(" AB..\n"));
}

TEST(CodeSiteLogger, QtMessagesReachTheDefaultLogger) {
    QTemporaryDir Dir;
    // Must come before the warning, because the default logger has no destination of its own and
    // uses the manager's.
    CodeSiteManager().SetDefaultDestination(FileDestination(Dir.path()));
    CodeSiteInstallQtMessageHandler();
    qWarning("disk %d nearly full", 2);
    CodeSiteManager().SetDefaultDestination(nullptr);
    EXPECT_TRUE(ReadFile(Dir.path() + "/Test.log").contains("\tWARN\tdisk 2 nearly full\n"));
}

// ---------------------------------------------------------------------------------------------
// Viewer

TEST(CodeSiteViewer, EntriesReachTheViewerOnTheChosenPort) {
    TFakeViewer Viewer;
    auto Destination = std::make_shared<TCodeSiteDestination>();
    // No log file is set for this destination, so the entries can only travel by TCP.
    Destination->SetViewerActive(true);
    TCodeSiteLogger Logger(QStringLiteral("Automated Test"));
    Logger.SetCategoryColor(0x00C1FFC5);
    Logger.SetDestination(Destination);
    // The viewer already listens, but it accepts the connection only in Receive; until then the
    // system holds the connection open.
    Logger.ConnectUsingTcp(QStringLiteral("127.0.0.1"), Viewer.Port());
    EXPECT_EQ(Logger.TcpPort(), Viewer.Port());

    {
        auto Trace = Logger.TraceMethod(QStringLiteral("TAlpha.Test"));
        Logger.SendXML(QStringLiteral("Expected"), QStringLiteral("<a/>"));
    }
    const std::vector<TCodeSiteMessage> Got = Viewer.Receive(3);
    // Entering, the XML entry and leaving make three; the check stops the test before an index
    // goes past the end.
    ASSERT_EQ(Got.size(), 3u);
    EXPECT_EQ(Got[0].MsgType, TCodeSiteMsgType::EnterMethod);
    EXPECT_EQ(Got[0].Text, QStringLiteral("TAlpha.Test"));
    EXPECT_EQ(Got[1].MsgType, TCodeSiteMsgType::XML);
    // Over the wire the depth travels as a number, where the file shows it as indent.
    EXPECT_EQ(Got[1].TraceDepth, 1);
    EXPECT_EQ(Got[1].Details, QStringLiteral("<a/>"));
    EXPECT_EQ(Got[1].Category, QStringLiteral("Automated Test"));
    EXPECT_EQ(Got[1].CategoryColor, 0x00C1FFC5);
    EXPECT_EQ(Got[2].MsgType, TCodeSiteMsgType::ExitMethod);
    EXPECT_EQ(Got[2].ProcessID, quint32(QCoreApplication::applicationPid()));
}

TEST(CodeSiteViewer, LoggersPointedAtOneAddressShareOneConnection) {
    TCodeSiteLogger First, Second;
    EXPECT_EQ(First.TcpHost(), QStringLiteral("localhost"));
    EXPECT_EQ(First.TcpPort(), 3434);
    // Compares the connection objects themselves: loggers with the same host and port must share
    // one, also after both have moved to another port. No viewer has to listen for that.
    EXPECT_EQ(First.Connection(), Second.Connection());
    First.ConnectUsingTcp(QStringLiteral("127.0.0.1"), 3435);
    Second.ConnectUsingTcp(QStringLiteral("127.0.0.1"), 3435);
    EXPECT_EQ(First.Connection(), Second.Connection());
    EXPECT_EQ(First.TcpPort(), 3435);
}

TEST(CodeSiteViewer, AnAbsentViewerDropsTheOldestAndNeverBlocks) {
    quint16 Port = 0;
    {
        // Borrows a free port and gives it up at the end of the block, so it is known that nobody
        // listens there.
        QTcpServer Closed;
        ASSERT_TRUE(Closed.listen(QHostAddress::LocalHost, 0));
        Port = Closed.serverPort();
    }
    TCodeSiteConnection Connection(QStringLiteral("127.0.0.1"), Port);
    // The limits are 50 entries and 1 MiB. These entries are tiny, so the number of entries
    // decides: of 1000 posted, at least 950 must be dropped.
    Connection.SetMaxQueue(50, 1 << 20);
    TCodeSiteMessage Msg;
    for (int I = 0; I < 1000; ++I) {
        Msg.Text = QString::number(I);
        Connection.Post(Msg);
    }
    EXPECT_LE(Connection.Pending(), 50);
    EXPECT_GE(Connection.Dropped(), 950);
    EXPECT_FALSE(Connection.Connected());
    // Flush has to give up after 50 ms and report that entries are still waiting.
    EXPECT_FALSE(Connection.Flush(50));
}

TEST(CodeSiteViewer, AViewerThatStopsReadingHoldsOnlyTheBoundedQueue) {
    QTcpServer Server;
    ASSERT_TRUE(Server.listen(QHostAddress::LocalHost, 0));
    auto Connection =
        std::make_unique<TCodeSiteConnection>(QStringLiteral("127.0.0.1"), Server.serverPort());
    // With about 16 KiB in each later entry, the limit of 256 KiB is reached after some 16
    // entries, long before the limit of 1000.
    Connection->SetMaxQueue(1000, 256 * 1024);
    TCodeSiteMessage Msg;
    Connection->Post(Msg);
    ASSERT_TRUE(Server.waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> Peer(Server.nextPendingConnection());
    // The server may have accepted before the sending side has noted the connection, so this waits
    // for up to five seconds.
    for (int I = 0; I < 500 && !Connection->Connected(); ++I)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Connection->Connected());

    // Accepted, never read: once the socket buffers are full the sender waits there, not here.
    Msg.Details = QString(16 * 1024, QLatin1Char('x'));
    bool Stalled = false;
    for (int Round = 0; Round < 500 && !Stalled; ++Round) {
        for (int I = 0; I < 100; ++I)
            Connection->Post(Msg);
        // Flush returns true while the system's buffers still take data. The first false means
        // that nothing moves any more, which is the state the rest of the test needs.
        Stalled = !Connection->Flush(100);
    }
    ASSERT_TRUE(Stalled);
    // Nothing drains now, so these entries have to push others out of the queue and must not make
    // Post wait.
    for (int I = 0; I < 2000; ++I)
        Connection->Post(Msg);
    EXPECT_LE(Connection->Pending(), 1000);
    EXPECT_GT(Connection->Dropped(), 0);
    // Destroyed while Peer is still open, so the destructor cannot count on the other side closing
    // the connection to end its wait.
    Connection.reset(); // returns although the viewer still reads nothing
}

TEST(CodeSiteViewer, AViewerThatComesLaterGetsWhatWasQueued) {
    QTcpServer Server;
    ASSERT_TRUE(Server.listen(QHostAddress::LocalHost, 0));
    // The port is noted and the server closed, so the first attempts to connect fail and the same
    // port can be opened again later.
    const quint16 Port = Server.serverPort();
    Server.close();

    TCodeSiteConnection Connection(QStringLiteral("127.0.0.1"), Port);
    // A short interval lets the next attempt come soon after the server is back.
    Connection.SetRetryInterval(20);
    TCodeSiteMessage Msg;
    Msg.Text = QStringLiteral("early");
    Connection.Post(Msg);
    // Time enough for a first attempt to fail while the entry stays queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(Connection.Connected());

    ASSERT_TRUE(Server.listen(QHostAddress::LocalHost, Port));
    ASSERT_TRUE(Server.waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> Peer(Server.nextPendingConnection());
    QByteArray Buffer;
    TCodeSiteMessage Out;
    // Decoding is tried before waiting, and the loop ends with a whole frame or after five seconds
    // without data; in the latter case Out stays empty and the next check fails.
    while (!CodeSiteDecodeMessage(Buffer, Out) && Peer->waitForReadyRead(5000))
        Buffer += Peer->readAll();
    EXPECT_EQ(Out.Text, QStringLiteral("early"));
    EXPECT_TRUE(Connection.Flush(1000));
}

} // namespace
