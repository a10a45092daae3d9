// The e-prescribing network's files in the EDI viewer: which data each of the module's four
// formats takes, the directory files record by record and field by field (opened and clicked as
// a user does), and the formulary and benefit file under its record IDs.

#include "ZOLTEditorTestSupport.h"

#include "Surescripts.Pharmacy.FileFormat.h"
#include "uSurescriptsEDIViewerInclude.h"
#include "uSurescriptsFormularyFileFormat.h"
#include "uSurescriptsPrescriberFileFormat.h"

#include "uZOLTEDIViewer.h"
#include "uZOLTEDIViewerFrame.h"

#include "EDI/uZOLTFlatFileLines.h"

#include "RTL/CodePage.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A fixed-width line: each text at its 1-based start column, blanks between, Length long.
QByteArray FixedLine(int Length, std::initializer_list<std::pair<int, const char *>> Fields) {
    // The line starts as blanks and each text overwrites as many bytes as it is long, so the
    // length does not change. A text must end within Length, or the line would grow. Columns count
    // from 1 and byte positions from 0: {183, "IL"} fills bytes 182 and 183.
    QByteArray Line(Length, ' ');
    for (const auto &[Start, Text] : Fields)
        Line.replace(Start - 1, int(qstrlen(Text)), Text);
    return Line;
}

// NCPDPID, store name, city, State and Zip where the pharmacy directory has them.
QByteArray PharmacyLine(int Length = 189) {
    // The default length is the shortest that holds the whole Zip: five digits from column 185 end
    // at column 189. The format test cuts one byte off to get a line that is refused.
    return FixedLine(Length, {{1, "3101123"},
                              {43, "Main Street Pharmacy"},
                              {148, "Springfield"},
                              {183, "IL"},
                              {185, "62701"}});
}

// SPI, names, city, State and Zip where the prescriber directory has them.
QByteArray PrescriberLine(const char *SPI, const char *Last, int Length = 338) {
    // Here the Zip starts at column 334 and ends at 338, which again is the default length. Longer
    // lines are filled up with blanks.
    return FixedLine(
        Length,
        {{1, SPI}, {77, Last}, {112, "Ana"}, {297, "Springfield"}, {332, "IL"}, {334, "62701"}});
}

// Detection goes through the viewer's own list of formats, so this also depends on the module's
// formats being registered there. An empty string means that no format took the data.
QString FormatOf(const QByteArray &Data) {
    TZOLTFlatFileLines Lines;
    Lines.SetLines(TZOLTFlatFileLines::CodePageBytes(Data));
    const TZOLTEDIViewerFormatWrapper *Format = ZOLTEDIViewerFormatList().FindFormat(Lines);
    return Format ? Format->FormatName() : QString();
}

// These have to match the registered format names letter for letter: they are compared with the
// result of FormatOf and, in the viewer test, with the autodetect message.
const QString Pharmacy = QStringLiteral("Surescripts Pharmacy Flat File");
const QString Prescriber = QStringLiteral("Surescripts Prescriber Flat File");
const QString Formulary = QStringLiteral("Surescripts Formulary File");
const QString XMLMessage = QStringLiteral("Surescripts XML Message");

// Each record's text and its fields as "name=value", read through the record framework.
QStringList FieldsOf(const TClaimRecord &Record) {
    // The raw bytes are decoded as Windows-1252 and not trimmed, so padding blanks are part of the
    // expected values.
    QStringList Fields;
    for (int i = 0; i < Record.FieldCount(); ++i)
        Fields << Record.ClaimField(i)->ClaimFieldName + QLatin1Char('=') +
                      Windows1252ToString(Record.ClaimField(i)->RawValue());
    return Fields;
}

// Notes what a parse tells.
class TRxNotingCallback : public TInterfacedObject, public IZOLTFlatFileCallback {
    KV_INTERFACES(TInterfacedObject, IZOLTFlatFileCallback)

public:
    // Plain messages are kept without a prefix, while warnings and errors get one. A single list
    // thus shows the kind, the text and the order of what was told.
    void AddMessage(const QString &Text) override { Told << Text; }
    void AddWarning(const QString &Text) override { Told << QStringLiteral("warning: ") + Text; }
    void AddError(const QString &Text) override { Told << QStringLiteral("error: ") + Text; }
    QStringList Told;
};

} // namespace

TEST(EPrescribingFiles, EachFormatTakesItsOwnDataOnly) {
    // The namespaces are taken from the format class, so the test data follows the values that the
    // detection uses.
    const QByteArray Messaging = TSurescriptsXMLEDIViewerFormat::MessagingNamespace;
    const QByteArray Script = TSurescriptsXMLEDIViewerFormat::ScriptNamespace;
    // An empty Format means that the data must be refused. Most cases come in pairs that sit on
    // either side of a limit: 189 bytes are taken and 188 are not, and "HDR" is taken but "hdr" is
    // not. An extra character in front does not stop the pharmacy format, while a leading blank
    // stops the prescriber one.
    const struct {
        const char *What;
        QByteArray Data;
        QString Format;
    } Cases[] = {
        {"pharmacy line of 189", PharmacyLine() + "\r\n", Pharmacy},
        {"the same line of 188", PharmacyLine().left(188) + "\r\n", QString()},
        {"pharmacy run after column 1", "X" + PharmacyLine() + "\r\n", Pharmacy},
        {"prescriber line of 338", PrescriberLine("1234567890123", "Okafor") + "\r\n", Prescriber},
        {"prescriber line of 337", PrescriberLine("1234567890123", "Okafor").left(337) + "\r\n",
         QString()},
        {"13-digit SPI after a blank", " " + PrescriberLine("1234567890123", "Okafor") + "\r\n",
         QString()},
        {"only the first line counts", "short\r\n" + PharmacyLine() + "\r\n", QString()},
        {"HDR", "HDR|032|P\r\nFDT|A\r\n", Formulary},
        {"hdr", "hdr|032|P\r\n", QString()},
        {"xml declaration, messaging namespace",
         "<?xml version=\"1.0\"?>\n<Message xmlns=\"" + Messaging + "\"/>\n", XMLMessage},
        {"message, SCRIPT namespace", "<Message xmlns=\"" + Script + "\" version=\"010\"/>",
         XMLMessage},
        {"xml declaration, SCRIPT namespace, no message",
         "<?xml version=\"1.0\"?>\n<NewRx xmlns=\"" + Script + "\"/>", XMLMessage},
        {"message, neither namespace", "<Message xmlns=\"urn:example\"/>", QString()},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(FormatOf(C.Data), C.Format) << C.What;

    // An empty prescriber file is not offered, and parsing one gives no record and no error.
    TSurescriptsPrescriberFlatFile Empty;
    // With no lines there is no first line to judge by, so both the detection and the parser have
    // to cope with an empty list.
    TStringList None;
    EXPECT_FALSE(Empty.IsDataThisFormat(None));
    Empty.Parse(None);
    EXPECT_EQ(Empty.RecordCount(), 0);
}

TEST(EPrescribingFiles, APharmacyLineReadsItsColumnsAndNothingBeyondItsEnd) {
    // A 1,000-column line: fields to SpecialtyType4 (column 967) are there, FileID on are not.
    QByteArray Line = PharmacyLine(1000);
    // Byte 933 is column 934, one past the start of SpecialtyType4, which is 35 wide and ends at
    // column 967. The expected value therefore begins with a blank and is then filled up to 35
    // characters.
    Line.replace(933, 5, "SPEC4");
    // The data starts with a UTF-8 byte order mark, which must be dropped, or the columns of the
    // first line would shift by three. A blank line and a line of 30 columns without a line end
    // follow.
    const QByteArray Bytes = "\xEF\xBB\xBF" + Line + "\r\n\r\n" + PharmacyLine().left(30);
    TSurescriptsPharmacyFlatFile File;
    File.ReadFromBytes(Bytes);
    ASSERT_EQ(File.RecordCount(), 3) << "blank and short lines are records too";
    const TClaimRecord &Record = *File.ClaimRecord(0);
    EXPECT_EQ(Record.ClaimRecordName, QStringLiteral("Record"));
    // The number of fields comes from the record layout, not from the line: the fields past the
    // end of the line exist and are empty.
    EXPECT_EQ(Record.FieldCount(), 52);
    const QStringList Fields = FieldsOf(Record);
    EXPECT_EQ(Fields[0], QStringLiteral("NCPDPID=3101123"));
    EXPECT_EQ(Fields[2], QStringLiteral("StoreName=Main Street Pharmacy               "))
        << "values as read, untrimmed";
    EXPECT_EQ(Fields[6], QStringLiteral("State=IL"));
    EXPECT_EQ(Fields[36], QStringLiteral("SpecialtyType4=") + QString(" SPEC4").leftJustified(35));
    EXPECT_EQ(Fields[37], QStringLiteral("FileID="));
    EXPECT_EQ(Fields[51], QStringLiteral("MutuallyDefined="));
    const TClaimField &Last = *Record.ClaimField(51);
    // Both positions are inclusive here: 1493 - 1458 + 1 = 36.
    EXPECT_EQ(Last.StartPos, 1458);
    EXPECT_EQ(Last.EndPos, 1493) << "36 columns";
    EXPECT_EQ(File.ClaimRecord(1)->ClaimRecordData(), QByteArray());
    // The line stops at column 30 while StoreName starts at 43, so StoreNumber is cut off partway.
    // It reads as empty and not as the part that is there.
    EXPECT_EQ(FieldsOf(*File.ClaimRecord(2))[0], QStringLiteral("NCPDPID=3101123"));
    EXPECT_EQ(FieldsOf(*File.ClaimRecord(2))[1], QStringLiteral("StoreNumber="))
        << "a field the line does not reach to its end is empty";
}

TEST(EPrescribingFiles, AFileOfAll22RecordTypesListsEachUnderItsIDAndFieldNames) {
    // Each type with a value in its last declared field; the file is read as the viewer
    // reads it, once, as Windows-1252.
    const struct {
        const char *ID;
        int Fields; // declared after "Record ID"
        const char *Second;
        const char *Last;
    } Types[] = {
        {"HDR", 12, "Version / Release Number", "File Type"},
        {"FHD", 10, "Formulary ID", "List Effective Date"},
        {"FDT", 9, "Change Identifier", "Relative Cost"},
        {"FTR", 1, "Total Records", "Total Records"},
        {"AHD", 3, "Alternatives ID", "List Effective Date"},
        {"ADT", 14, "Change Identifier", "Preference Level"},
        {"ATR", 1, "Total Records", "Total Records"},
        {"GHD", 4, "Coverage List ID", "List Effective Date"},
        {"DDT", 8, "Change Identifier", "RxNorm Qualifier"},
        {"GDA", 12, "Change Identifier", "Maximum Age Qualifier"},
        {"GDT", 9, "Change Identifier", "Gender"},
        {"QDT", 14, "Change Identifier", "Maximum Amount Time Period Units"},
        {"MDT", 21, "Change Identifier", "Diagnosis Code Qualifier"},
        {"RRT", 10, "Change Identifier", "URL"},
        {"RDT", 4, "Change Identifier", "URL"},
        {"TDT", 10, "Change Identifier", "Message - Long"},
        {"GTR", 1, "Total Records", "Total Records"},
        {"CHD", 4, "Copay List ID", "List Effective Date"},
        {"CRT", 17, "Change Identifier", "Maximum Copay Tier"},
        {"CDT", 15, "Change Identifier", "Maximum Copay Tier"},
        {"CTR", 1, "Total Records", "Total Records"},
        {"TRL", 1, "Total Records", "Total Records"},
    };
    QByteArray Data;
    // Each line gets as many delimiters as it has declared fields, so the value lands in the last
    // one. FDT has 9 fields: eight delimiters from the fill and one before the value. FTR has 1,
    // which gives the ID, one delimiter and the value.
    for (const auto &T : Types)
        Data += QByteArray(T.ID) + QByteArray(T.Fields - 1, '|') + "|\xE9nd\r\n";
    // Three odd lines follow the 22 types: a blank one, an unknown ID and a QDT without
    // delimiters. Only the QDT becomes a record, so 23 are expected, and only the unknown ID
    // causes a warning. The pharmacy file, by contrast, keeps blank lines as records.
    Data += "\r\nXYZ|1\r\nQDT\r\n";
    ASSERT_EQ(FormatOf(Data), Formulary);

    TSurescriptsFormularyFile File;
    TRxNotingCallback *Callback = NewInterfaced<TRxNotingCallback>();
    // The interface pointer holds a reference while the file uses the callback, so that Told can
    // still be read through the plain pointer afterwards.
    TInterfacePtr<IZOLTFlatFileCallback> Hold(Callback);
    File.ReadFromBytes(Data, Callback);
    EXPECT_EQ(Callback->Told, QStringList(QStringLiteral("warning: Unhandled record type: XYZ")));
    ASSERT_EQ(File.RecordCount(), int(std::size(Types)) + 1);
    // Records keep the order of the table, so index i is the same type in both. The lookups by
    // number further down, such as 18 for CRT, rely on this order too.
    for (int i = 0; i < int(std::size(Types)); ++i) {
        const auto &T = Types[i];
        // The trace adds the record ID to a failure, as the loop itself would not tell which type
        // it was.
        SCOPED_TRACE(T.ID);
        const TClaimRecord &Record = *File.ClaimRecord(i);
        EXPECT_EQ(Record.ClaimRecordName, QLatin1String(T.ID));
        // The table does not count "Record ID", which is field 0. The total is therefore one more,
        // and T.Fields is the index of the last field.
        ASSERT_EQ(Record.FieldCount(), T.Fields + 1);
        EXPECT_EQ(Record.ClaimField(0)->ClaimFieldName, QStringLiteral("Record ID"));
        EXPECT_EQ(Record.ClaimField(1)->ClaimFieldName, QLatin1String(T.Second));
        EXPECT_EQ(Record.ClaimField(T.Fields)->ClaimFieldName, QLatin1String(T.Last));
        // Byte E9 is é in Windows-1252. Read as UTF-8, or converted twice, it would not come out
        // as this letter.
        EXPECT_EQ(Record.ClaimField(T.Fields)->AsString(), QStringLiteral("énd"));
    }
    // A line with fewer delimiters than fields: the missing fields are empty.
    const TClaimRecord &Short = *File.ClaimRecord(int(std::size(Types)));
    EXPECT_EQ(Short.ClaimRecordName, QStringLiteral("QDT"));
    EXPECT_EQ(Short.ClaimField(1)->AsString(), QString());

    // The names as the viewer shows them, odd spellings included; the password field masked.
    const TClaimRecord &CRT = *File.ClaimRecord(18);
    EXPECT_EQ(CRT.ClaimField(15)->ClaimFieldName, QStringLiteral("Days' Supply per Copay"));
    EXPECT_EQ(CRT.ClaimField(7)->ClaimFieldName, QStringLiteral("RxNorm Code"));
    EXPECT_EQ(CRT.ClaimField(7)->EndPos, 3);
    EXPECT_EQ(File.ClaimRecord(19)->ClaimField(13)->ClaimFieldName,
              QStringLiteral("Days Supply per Copay"));
    EXPECT_TRUE(File.ClaimRecord(0)->ClaimField(3)->Secret);
    EXPECT_EQ(File.ClaimRecord(0)->ClaimField(7)->ClaimFieldFormat, QStringLiteral("yyyymmdd"));
    EXPECT_EQ(File.ClaimRecord(7)->ClaimField(4)->ClaimFieldFormat, QString())
        << "the coverage list's effective date has no date format";

    // A value longer than its maximum is read whole; records need a formulary file.
    File.ReadFromBytes("HDR|032\r\nFDT|LONGER\r\n");
    EXPECT_EQ(File.ClaimRecord(1)->ClaimField(1)->AsString(), QStringLiteral("LONGER"));
    TSurescriptsPharmacyFlatFile Other;
    // The record type checks the file it is created for, so a pharmacy file as owner has to raise
    // an exception.
    EXPECT_THROW(TClaimRecord::Create<THDR>(&Other), EInvalidCast);
}

namespace {

// The open dialog answers the file the test wrote.
class TChosenFileViewer : public TfrmZOLTEDIViewer {
public:
    using TfrmZOLTEDIViewer::TfrmZOLTEDIViewer;
    // Set this before the open button is clicked; it is read at that moment.
    QString Chosen;

protected:
    // The real prompt would wait for a user. Everything after it, from reading the file to
    // detecting its format, runs as in the viewer.
    QString PromptForFileName() override { return Chosen; }
};

class EPrescribingViewer : public ZOLTEditorTest {
protected:
    void SetUp() override {
        ZOLTEditorTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
    }
    // The row number is turned into a model index first, and the row is scrolled into view so that
    // its rectangle lies inside the viewport.
    static void ClickRow(TfraZOLTEDIViewerFrame &F, int Row) {
        const QModelIndex Index = F.tlRecords->RecordModel()->IndexOfRow(Row);
        F.tlRecords->scrollTo(Index);
        QTest::mouseClick(F.tlRecords->viewport(), Qt::LeftButton, {},
                          F.tlRecords->visualRect(Index).center());
    }
    static void ClickField(TfraZOLTEDIViewerFrame &F, int Row) {
        F.grdFields->scrollToItem(F.grdFields->item(Row, 0));
        // The click goes to the value column, while scrolling uses the first cell of the same row.
        QTest::mouseClick(F.grdFields->viewport(), Qt::LeftButton, {},
                          F.grdFields->visualItemRect(F.grdFields->item(Row, 2)).center());
    }
    // Number, name and value are joined as shown in the grid. Trailing blanks stay, so a blank
    // value can be told from a missing one.
    static QString Field(const TfraZOLTEDIViewerFrame &F, int Row) {
        return F.grdFields->item(Row, 0)->text() + QLatin1Char('|') +
               F.grdFields->item(Row, 1)->text() + QLatin1Char('|') +
               F.grdFields->item(Row, 2)->text();
    }
    // The directory and the files in it are removed when the fixture is destroyed, so the path is
    // good for the whole test.
    QTemporaryDir Dir;
};

} // namespace

TEST_F(EPrescribingViewer, AThreePrescriberDirectoryOpensAsThreeRecordsWithTheirColumns) {
    // The third line stops at column 500, inside "Phone Alt 1 Qualifier".
    const QByteArray Data = PrescriberLine("1234567890123", "Okafor") + "\r\n" +
                            PrescriberLine("2234567890123", "Lindqvist", 1416) + "\r\n" +
                            PrescriberLine("3234567890123", "Nguyen", 500) + "\r\n";
    const QString Path = Dir.filePath(QStringLiteral("prescribers.txt"));
    QFile Out(Path);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Data);
    // Closing writes out what is still buffered, so the viewer finds the complete file.
    Out.close();

    auto *Form = TfrmZOLTForm::CreateMDISizeable<TChosenFileViewer>(&Application());
    // The viewer opens without data, and the file then comes in through the toolbar button. The
    // cast gives the null pointer a stream type.
    Form->Open(static_cast<TMemoryStream *>(nullptr), Main);
    Form->Chosen = Path;
    QTest::mouseClick(Form->tbrEDIViewer->widgetForAction(Form->itmOpenFile), Qt::LeftButton);
    TfraZOLTEDIViewerFrame &F = *Form->fraViewer;
    EXPECT_EQ(F.lvMessages->topLevelItem(0)->text(0),
              QStringLiteral("File format autodetected as: ") + Prescriber);
    ASSERT_EQ(F.RecordRowCount(), 3);
    for (int Row = 0; Row < 3; ++Row)
        EXPECT_EQ(F.tlRecords->RecordModel()->RowText(Row), QStringLiteral("Record"));

    ClickRow(F, 1);
    ASSERT_EQ(F.grdFields->rowCount(), 54);
    EXPECT_EQ(Field(F, 0), QStringLiteral("0|SPI|2234567890123"));
    EXPECT_EQ(Field(F, 5),
              QStringLiteral("5|Last Name|") + QStringLiteral("Lindqvist").leftJustified(35));
    // This line reaches the last field, so its value is seven blanks. The 500-column line further
    // down shows the same field as empty.
    EXPECT_EQ(Field(F, 53), QStringLiteral("53|In-Store NCPDP ID|       "));
    // The field's row selects its columns in the raw line.
    ClickField(F, 13);
    // "IL" was written at columns 332 and 333. The start label counts from 0 and so shows 331,
    // while the end label shows 333; the difference is the two characters selected.
    EXPECT_EQ(F.lblStartValue->text(), QStringLiteral("331"));
    EXPECT_EQ(F.lblEndValue->text(), QStringLiteral("333"));
    EXPECT_EQ(F.edtRawValue->selectedText(), QStringLiteral("IL"));

    // The short line: what it holds, and nothing past its end.
    ClickRow(F, 2);
    EXPECT_EQ(Field(F, 5),
              QStringLiteral("5|Last Name|") + QStringLiteral("Nguyen").leftJustified(35));
    // Phone Alt 1 lies wholly within the 500 columns and so shows its 25 blanks. The next field is
    // cut off by the end of the line and shows nothing.
    EXPECT_EQ(Field(F, 18), QStringLiteral("18|Phone Alt 1|") + QString(25, u' '));
    EXPECT_EQ(Field(F, 19), QStringLiteral("19|Phone Alt 1 Qualifier|"));
    EXPECT_EQ(Field(F, 53), QStringLiteral("53|In-Store NCPDP ID|"));
}
