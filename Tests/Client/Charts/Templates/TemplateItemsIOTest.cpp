// The broker editor's item file and clipboard content: the bytes of a small tree against a
// fixture made by hand, a version-1 file, Free Pascal's component reader on our file, damaged
// streams, and loading and pasting into the editor's datasets with the ID rules.
#include "ChartsSuite.h"

#include "uTemplateItemsIO.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The component stream written out by hand, tag by tag.
class TStreamBytes {
public:
    // Every writer returns the builder itself, so a chain of calls reads in the order of the bytes
    // in the stream.
    TStreamBytes &Raw(const QByteArray &Bytes) {
        B += Bytes;
        return *this;
    }
    // Keeps the low eight bits only, so callers split larger values themselves.
    TStreamBytes &Byte(int Value) {
        B += char(Value);
        return *this;
    }
    // A name is one length byte followed by its characters. The length is not checked, so the text
    // must not exceed 255 bytes.
    TStreamBytes &Short(const char *Text) { return Byte(int(qstrlen(Text))).Raw(Text); }
    // Lowest byte first: 70000 is 0x00011170 and becomes 70 11 01 00.
    TStreamBytes &Le32(qint32 Value) {
        for (int I = 0; I < 4; ++I)
            Byte((Value >> (8 * I)) & 0xFF);
        return *this;
    }
    // A property's name and a short ASCII text (tag 6).
    TStreamBytes &Text(const char *Name, const QByteArray &Value) {
        // The length decides the tag. Up to 255 bytes take tag 6 with a one-byte length; longer
        // texts take tag 12 with a four-byte length, so 300 characters start with 0C 2C 01 00 00.
        Short(Name);
        if (Value.size() <= 255)
            return Byte(6).Byte(int(Value.size())).Raw(Value);
        return Byte(12).Le32(qint32(Value.size())).Raw(Value);
    }
    // The length counts bytes, not characters: "Râles" has five characters but is written with
    // length 6, because the accented letter takes two bytes.
    TStreamBytes &Utf8(const char *Name, const QString &Value) {
        const QByteArray Bytes = Value.toUtf8();
        return Short(Name).Byte(20).Le32(qint32(Bytes.size())).Raw(Bytes);
    }
    // The tag is the value, 9 for true and 8 for false, and no further byte follows.
    TStreamBytes &Bool(const char *Name, bool Value) { return Short(Name).Byte(Value ? 9 : 8); }
    // Integers take the smallest size that holds them with their sign: -1 becomes 02 FF, 200 is
    // beyond 127 and becomes 03 C8 00, and 70000 becomes 04 70 11 01 00.
    TStreamBytes &Int(const char *Name, qint32 Value) {
        Short(Name);
        if (Value >= -128 && Value <= 127)
            return Byte(2).Byte(Value & 0xFF);
        if (Value >= -32768 && Value <= 32767)
            return Byte(3).Byte(Value & 0xFF).Byte((Value >> 8) & 0xFF);
        return Byte(4).Le32(Value);
    }
    QByteArray B;
};

// Text columns are created first and number columns after them. AppendRecord fills the columns by
// position, so each list of values in this file has to follow that order.
std::unique_ptr<TMemDataSet> Table(std::initializer_list<const char *> Texts,
                                   std::initializer_list<const char *> Numbers = {}) {
    auto Data = std::make_unique<TMemDataSet>();
    for (const char *Name : Texts)
        Data->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 1024);
    for (const char *Name : Numbers)
        Data->FieldDefs().Add(QLatin1String(Name), TFieldType::ftInteger);
    Data->CreateDataSet();
    return Data;
}

// The broker editor's three datasets, and the code links.
struct TEditor {
    // New says whether the broker has not been saved yet; the loader uses it to decide if the
    // broker may take over the ID in a file.
    TEditor(const char *BrokerID, bool New) {
        Broker = Table({"TEMPLATEBROKERID", "TEMPLATEBROKERNAME", "TEMPLATEBROKERLABEL",
                        "TEMPLATEBROKERCLASS"});
        Broker->AppendRecord({Variant(QLatin1String(BrokerID)), Variant(QStringLiteral("Exam")),
                              Variant(QString()), Variant(QStringLiteral("EXM"))});
        Items = Table({"TEMPLATEITEMID", "PARENTID", "TEMPLATEBROKERID", "TEMPLATEITEMNAME",
                       "TEMPLATEITEMTYPE", "HASCHILD", "GRAMMATICTEXT", "RENDERINPARENT",
                       "NEWLINEBEFORE", "NEWLINEAFTER", "POSTEXT", "NEGTEXT", "CRITERIASEX"},
                      {"ORDERID", "GROUPID"});
        PickList =
            Table({"TEMPLATEITEMID", "TEMPLATEITEMLISTID", "LISTVALUE", "RECSTATUS"}, {"ORDERID"});
        Links = Table({"TEMPLATEBROKERLINKID", "TEMPLATEBROKERID", "LINKTYPE", "LINKID"});
        // Data gets plain pointers, while the unique_ptr members keep ownership. It must not be
        // used after its TEditor is gone.
        Data = {Broker.get(), Items.get(), PickList.get(), Links.get(), New};
    }
    // Adds one row under the broker that is current in Broker. A top-level item has the parent
    // "-1". The flags "TFFT" mean: has children, not rendered in the parent, no new line before, a
    // new line after.
    void Item(const QString &ID, const char *Parent, const QString &Name, const char *Type,
              int Order, int Group, const char *Flags, const char *Sex = "A",
              const char *Grammatic = "", const char *Neg = "") {
        // Flags: has child, render in parent, new line before, new line after.
        const auto F = [&](int I) { return Variant(QString(QChar(Flags[I]))); };
        // The values follow the column order given to Table in the constructor, with Order and
        // Group last because they are the number columns. Moving one without the other would fill
        // the wrong fields.
        Items->AppendRecord({Variant(ID), Variant(QLatin1String(Parent)),
                             Variant(Field(Broker.get(), "TEMPLATEBROKERID")), Variant(Name),
                             Variant(QLatin1String(Type)), F(0), Variant(QLatin1String(Grammatic)),
                             F(1), F(2), F(3), Variant(QString()), Variant(QLatin1String(Neg)),
                             Variant(QLatin1String(Sex)), Variant(Order), Variant(Group)});
    }
    // Reads the row the dataset stands on, so the caller has to position it first.
    static QString Field(TDataSet *Data, const char *Name) {
        return Data->FieldByName(QLatin1String(Name))->AsString();
    }
    // Each row as the named columns joined with blanks.
    static QStringList Rows(TDataSet *Data, std::initializer_list<const char *> Columns) {
        // Rows come in the dataset's own order, without sorting, and the dataset is left at its
        // end. A caller that needs the current row afterwards has to locate it again.
        QStringList List;
        for (Data->First(); !Data->Eof(); Data->Next()) {
            QStringList Values;
            for (const char *Column : Columns)
                Values << Field(Data, Column);
            List << Values.join(u' ');
        }
        return List;
    }

    std::unique_ptr<TMemDataSet> Broker;
    std::unique_ptr<TMemDataSet> Items;
    std::unique_ptr<TMemDataSet> PickList;
    std::unique_ptr<TMemDataSet> Links;
    TTemplateItemsData Data;
};

// Longer than 255, so that the caption cannot use the short text tag with its one-byte length.
const QString LongName = QString(300, u'a');

// Lungs with two findings: a 300-character caption, an accented one, orders and groups of every
// integer size, and flags both ways.
void FillSmallTree(TEditor &E) {
    // The rows are added child first on purpose. The fixture expects I1 with I2 (order 200) and I3
    // (order 70000) beneath it, so a writer that followed the row order would fail.
    E.Item(QStringLiteral("I3"), "I1", QStringLiteral("Râles"), "P", 70000, 1, "FTFF", "F", "",
           "no");
    E.Item(QStringLiteral("I1"), "-1", QStringLiteral("Lungs"), "G", 0, 0, "TFFT");
    E.Item(QStringLiteral("I2"), "I1", LongName, "P", 200, -1, "FTFF", "A", "crackles");
}

QByteArray SmallTreeFixture() {
    TStreamBytes S;
    // Thirteen characters of version header come before the usual TPF0 signature of a component
    // stream. The class name follows, then a zero byte for an empty component name.
    S.Raw("VERSION=00002TPF0").Short("TTemplateItemsIOV2").Byte(0);
    S.Text("TemplateBrokerName", "Exam").Text("TemplateBrokerClass", "EXM");
    // Tag 14 opens a collection. Inside it a 1 starts each item, a 0 ends an item's properties,
    // and another 0 in place of a 1 ends the collection.
    S.Short("Items").Byte(14).Byte(1);
    // No ParentID is written for this top-level item, although its row holds "-1"; the children
    // below carry theirs.
    S.Text("UniqueID", "I1").Text("TemplateItemName", "Lungs").Text("TemplateItemType", "G");
    S.Bool("NewLineAfter", true).Bool("NewLineBefore", false).Bool("HasChild", true);
    S.Int("GroupID", 0).Int("OrderID", 0).Bool("RenderInParent", false).Text("CriteriaSex", "A");
    // The children are a property of I1, so their whole collection stands inside it before I1 is
    // closed.
    S.Short("Items").Byte(14).Byte(1);
    S.Text("UniqueID", "I2").Text("TemplateItemName", LongName.toLatin1());
    S.Text("TemplateItemType", "P").Bool("NewLineAfter", false).Bool("NewLineBefore", false);
    S.Text("ParentID", "I1").Bool("HasChild", false).Int("GroupID", -1).Int("OrderID", 200);
    S.Text("GrammaticText", "crackles").Bool("RenderInParent", true).Text("CriteriaSex", "A");
    // Ends I2 and starts I3 in the same collection.
    S.Byte(0).Byte(1);
    // Only the text that is not plain ASCII is written as UTF-8 under tag 20; the others keep the
    // tags 6 and 12.
    S.Text("UniqueID", "I3").Utf8("TemplateItemName", QStringLiteral("Râles"));
    S.Text("TemplateItemType", "P").Bool("NewLineAfter", false).Bool("NewLineBefore", false);
    S.Text("NegText", "no").Text("ParentID", "I1").Bool("HasChild", false).Int("GroupID", 1);
    S.Int("OrderID", 70000).Bool("RenderInParent", true).Text("CriteriaSex", "F");
    // Ends I3, then the collection of children.
    S.Byte(0).Byte(0);
    // Ends I1, then the outer collection.
    S.Byte(0).Byte(0);
    // The broker's ID comes after the items, since it belongs to the derived version 2 class and
    // inherited properties are written first. The two zeros end the property list and the empty
    // list of child components.
    S.Text("TemplateBrokerID", "B1").Byte(0).Byte(0);
    return S.B;
}

class TemplateItemsIOEndToEnd : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Templates"});
    }
    // Takes the place of the server lookup and answers that no broker is stored, so a test can
    // reach the rules for unknown IDs whatever the demo data holds.
    static bool NotStored(const QString &) { return false; }
    // Returns what the call raised as text. When nothing was raised the text starts with "no
    // exception", which the test of damaged streams relies on.
    static QString Raised(const std::function<void()> &Call) {
        return LocalServerLogin::Raised(Call);
    }
};

} // namespace

TEST_F(TemplateItemsIOEndToEnd, ASmallTreeIsWrittenTagByTagAsTheFixture) {
    TEditor E("B1", false);
    FillSmallTree(E);
    // Puts the dataset on a row that is neither the first nor the last one added to the tree's
    // findings, so a writer that walks the rows without going back would be noticed.
    E.Items->Locate(QStringLiteral("TEMPLATEITEMID"), Variant(QStringLiteral("I2")));
    const QByteArray Bytes = TemplateItemsToBytes(E.Data, QString(), false);
    // Compared as spaced hex so that a failure shows which bytes differ.
    EXPECT_EQ(Bytes.toHex(' '), SmallTreeFixture().toHex(' '));
    // The editor's row stays where it was.
    EXPECT_EQ(TEditor::Field(E.Items.get(), "TEMPLATEITEMID"), QStringLiteral("I2"));

    // Read back, it is the same tree.
    const std::unique_ptr<TTemplateItemsIO> IO = LoadTemplateItemsFromBytes(Bytes);
    // The version has to be asserted before the cast below, which is valid only for a version 2
    // object.
    ASSERT_EQ(TemplateItemsVersion(*IO), 2);
    EXPECT_EQ(static_cast<TTemplateItemsIOV2 &>(*IO).TemplateBrokerID, QStringLiteral("B1"));
    ASSERT_EQ(IO->Items()->Count(), 1);
    const TTemplateItems *Children = IO->Items()->Item(0)->Items();
    ASSERT_EQ(Children->Count(), 2);
    EXPECT_EQ(Children->Item(0)->TemplateItemName, LongName);
    EXPECT_EQ(Children->Item(0)->GroupID, -1);
    EXPECT_EQ(Children->Item(1)->TemplateItemName, QStringLiteral("Râles"));
    EXPECT_EQ(Children->Item(1)->OrderID, 70000);
}

TEST_F(TemplateItemsIOEndToEnd, AVersionOneFileIsReadWithNewIDs) {
    TStreamBytes S;
    // A version 1 file has no VERSION header: it starts with the signature itself and names the
    // base class, which has no broker ID.
    S.Raw("TPF0").Short("TTemplateItemsIO").Byte(0).Text("TemplateBrokerName", "Old");
    // A text as UTF-16 (tag 18), which readers take too.
    S.Short("TemplateBrokerClass").Byte(18).Le32(3).Raw(QByteArray("S\0O\0H\0", 6));
    // The second item stands inside the first one's collection. Neither has a ParentID, so the
    // parent must be found from the nesting.
    S.Short("Items").Byte(14).Byte(1).Text("UniqueID", "V1").Text("TemplateItemName", "First");
    S.Short("Items").Byte(14).Byte(1).Text("UniqueID", "V2").Text("TemplateItemName", "Second");
    // The six zeros end, from the inside out, the second item, its collection, the first item, the
    // outer collection, the component's properties and its list of child components.
    S.Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0);
    TEditor E("MINE", false);
    // The false keeps items that are already there; the broker has none here, so only the two from
    // the file are expected.
    const TTemplateItemsLoad Load = LoadTemplateItemsIntoBroker(S.B, E.Data, false, NotStored);
    EXPECT_EQ(Load.Version, 1);
    EXPECT_TRUE(Load.NewIDs);
    ASSERT_EQ(Load.AppendedItemIDs.size(), 2);
    // The IDs V1 and V2 are gone. The first item sits at the top with the parent "-1", and the
    // second one points to the first one's new ID, so links between items are translated together
    // with the IDs.
    EXPECT_EQ(
        TEditor::Rows(E.Items.get(),
                      {"TEMPLATEITEMID", "PARENTID", "TEMPLATEBROKERID", "TEMPLATEITEMNAME"}),
        (QStringList{Load.AppendedItemIDs[0] + " -1 MINE First",
                     Load.AppendedItemIDs[1] + ' ' + Load.AppendedItemIDs[0] + " MINE Second"}));
    for (const QString &ID : Load.AppendedItemIDs)
        EXPECT_EQ(ID.size(), 32);
    // The broker keeps its own ID but takes its name and class from the file: "Old" replaces
    // "Exam", and "SOH", read from three UTF-16 characters, replaces "EXM".
    EXPECT_EQ(TEditor::Rows(E.Broker.get(),
                            {"TEMPLATEBROKERID", "TEMPLATEBROKERNAME", "TEMPLATEBROKERCLASS"}),
              QStringList{"MINE Old SOH"});
}

TEST_F(TemplateItemsIOEndToEnd, FreePascalsComponentReaderReadsOurFile) {
    // The path comes from the build as a macro. It may be empty or end in NOTFOUND when the search
    // for the compiler failed, and the test is then skipped instead of failing.
    const QString Fpc = QStringLiteral(KV_FPC);
    if (Fpc.isEmpty() || Fpc.endsWith(QLatin1String("NOTFOUND")))
        GTEST_SKIP() << "fpc is not installed";
    TEditor E("B1", false);
    FillSmallTree(E);
    // The directory and everything in it, the compiled program included, is removed when the test
    // leaves this scope.
    QTemporaryDir Dir;
    QFile File(Dir.filePath(QStringLiteral("items.ktm")));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(TemplateItemsToBytes(E.Data, QString(), false));
    // Closing writes out the buffered bytes; the other process could otherwise read a short file.
    File.close();
    QFile Program(Dir.filePath(QStringLiteral("readitems.pas")));
    ASSERT_TRUE(Program.open(QIODevice::WriteOnly));
    // The reader finds classes and properties by name, so the published names here must match
    // those in the stream; an unknown one makes ReadComponent raise. The program sets its position
    // to 13 to skip the version header, because ReadComponent expects the TPF0 signature first. It
    // then prints the tree, indented two blanks per level.
    Program.write(R"(program readitems;
{$mode objfpc}{$H+}
uses Classes, SysUtils;
type
  TTemplateItems = class;
  TTemplateItem = class(TCollectionItem)
  private
    FUniqueID, FName, FType, FPosText, FNegText, FParentID, FGrammatic, FSex: UnicodeString;
    FNewLineAfter, FNewLineBefore, FHasChild, FRenderInParent: Boolean;
    FGroupID, FOrderID: Integer;
    FItems: TTemplateItems;
    procedure SetItems(Value: TTemplateItems);
  public
    constructor Create(ACollection: TCollection); override;
    destructor Destroy; override;
  published
    property UniqueID: UnicodeString read FUniqueID write FUniqueID;
    property TemplateItemName: UnicodeString read FName write FName;
    property TemplateItemType: UnicodeString read FType write FType;
    property NewLineAfter: Boolean read FNewLineAfter write FNewLineAfter;
    property NewLineBefore: Boolean read FNewLineBefore write FNewLineBefore;
    property PosText: UnicodeString read FPosText write FPosText;
    property NegText: UnicodeString read FNegText write FNegText;
    property ParentID: UnicodeString read FParentID write FParentID;
    property HasChild: Boolean read FHasChild write FHasChild;
    property GroupID: Integer read FGroupID write FGroupID;
    property OrderID: Integer read FOrderID write FOrderID;
    property GrammaticText: UnicodeString read FGrammatic write FGrammatic;
    property RenderInParent: Boolean read FRenderInParent write FRenderInParent;
    property CriteriaSex: UnicodeString read FSex write FSex;
    property Items: TTemplateItems read FItems write SetItems;
  end;
  TTemplateItems = class(TCollection);
  TTemplateItemsIO = class(TComponent)
  private
    FName, FLabel, FClass: UnicodeString;
    FItems: TTemplateItems;
    procedure SetItems(Value: TTemplateItems);
  public
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
  published
    property TemplateBrokerName: UnicodeString read FName write FName;
    property TemplateBrokerLabel: UnicodeString read FLabel write FLabel;
    property TemplateBrokerClass: UnicodeString read FClass write FClass;
    property Items: TTemplateItems read FItems write SetItems;
  end;
  TTemplateItemsIOV2 = class(TTemplateItemsIO)
  private
    FID: UnicodeString;
  published
    property TemplateBrokerID: UnicodeString read FID write FID;
  end;

constructor TTemplateItem.Create(ACollection: TCollection);
begin inherited Create(ACollection); FItems := TTemplateItems.Create(TTemplateItem); end;
destructor TTemplateItem.Destroy;
begin FItems.Free; inherited Destroy; end;
procedure TTemplateItem.SetItems(Value: TTemplateItems);
begin FItems.Assign(Value); end;
constructor TTemplateItemsIO.Create(AOwner: TComponent);
begin inherited Create(AOwner); FItems := TTemplateItems.Create(TTemplateItem); end;
destructor TTemplateItemsIO.Destroy;
begin FItems.Free; inherited Destroy; end;
procedure TTemplateItemsIO.SetItems(Value: TTemplateItems);
begin FItems.Assign(Value); end;

procedure Dump(Items: TTemplateItems; const Indent: string);
var I: Integer; T: TTemplateItem;
begin
  for I := 0 to Items.Count - 1 do begin
    T := TTemplateItem(Items.Items[I]);
    WriteLn(Indent, UTF8Encode(T.UniqueID), '|', Length(T.TemplateItemName), '|',
      UTF8Encode(Copy(T.TemplateItemName, 1, 8)), '|', UTF8Encode(T.TemplateItemType), '|',
      T.NewLineAfter, '|', T.NewLineBefore, '|', UTF8Encode(T.NegText), '|',
      UTF8Encode(T.ParentID), '|', T.HasChild, '|', T.GroupID, '|', T.OrderID, '|',
      UTF8Encode(T.GrammaticText), '|', T.RenderInParent, '|', UTF8Encode(T.CriteriaSex));
    Dump(T.Items, Indent + '  ');
  end;
end;

var S: TFileStream; IO: TTemplateItemsIOV2;
begin
  S := TFileStream.Create(ParamStr(1), fmOpenRead);
  S.Position := 13;
  IO := TTemplateItemsIOV2.Create(nil);
  S.ReadComponent(IO);
  WriteLn(UTF8Encode(IO.TemplateBrokerID), '|', UTF8Encode(IO.TemplateBrokerName), '|',
    UTF8Encode(IO.TemplateBrokerLabel), '|', UTF8Encode(IO.TemplateBrokerClass));
  Dump(IO.Items, '');
end.
)");
    // Closed before compiling for the same reason as the item file.
    Program.close();
    QProcess Compile;
    // The compiler gets a bare file name and puts the program beside the source, so both depend on
    // this directory.
    Compile.setWorkingDirectory(Dir.path());
    Compile.start(Fpc, {QStringLiteral("-vw"), QStringLiteral("readitems.pas")});
    // Asserted, since an exit code means nothing for a compiler that did not start or has not
    // finished.
    ASSERT_TRUE(Compile.waitForFinished(120000));
    ASSERT_EQ(Compile.exitCode(), 0) << Compile.readAllStandardOutput().toStdString();
    QProcess Read;
    Read.start(Dir.filePath(QStringLiteral("readitems")), {File.fileName()});
    ASSERT_TRUE(Read.waitForFinished(30000));
    EXPECT_EQ(Read.exitCode(), 0) << Read.readAllStandardError().toStdString();
    // Long captions are printed as their length and first eight characters, hence "300|aaaaaaaa".
    // The 5 before "Râles" shows that the text was decoded into five characters and not taken as
    // six bytes.
    EXPECT_EQ(QString::fromUtf8(Read.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"B1|Exam||EXM", "I1|5|Lungs|G|TRUE|FALSE|||TRUE|0|0||FALSE|A",
                           "  I2|300|aaaaaaaa|P|FALSE|FALSE||I1|FALSE|-1|200|crackles|TRUE|A",
                           "  I3|5|Râles|P|FALSE|FALSE|no|I1|FALSE|1|70000||TRUE|F"}));
}

TEST_F(TemplateItemsIOEndToEnd, DamagedStreamsFailCleanlyAndChangeNothing) {
    TEditor Source("B1", false);
    FillSmallTree(Source);
    const QByteArray Good = TemplateItemsToBytes(Source.Data, QString(), false);
    // The target has other items than the stream, so anything taken over from a damaged stream
    // would show.
    TEditor E("B2", false);
    E.Item(QStringLiteral("K1"), "-1", QStringLiteral("Kept"), "T", 0, 0, "FFFF");
    // Removing an item marks its stored values for deletion. This row would show a changed
    // RECSTATUS if a load began the removal before it had read the whole stream.
    E.PickList->AppendRecord({Variant(QStringLiteral("K1")), Variant(QStringLiteral("L1")),
                              Variant(QStringLiteral("v")), Variant(QString()), Variant(0)});
    const auto Unchanged = [&] {
        return TEditor::Rows(E.Items.get(), {"TEMPLATEITEMID"}) == QStringList{"K1"} &&
               TEditor::Rows(E.PickList.get(), {"RECSTATUS"}) == QStringList{""} &&
               TEditor::Field(E.Broker.get(), "TEMPLATEBROKERNAME") == QLatin1String("Exam");
    };
    int Refused = 0;
    // Every cut short of the end, and every byte spoiled three ways.
    for (qsizetype Size = 0; Size < Good.size(); ++Size) {
        // Each load is told to remove the existing items first, which is the harder case: a load
        // that removed them and then failed would lose K1.
        if (!Raised([&] {
                 LoadTemplateItemsIntoBroker(Good.left(Size), E.Data, true, NotStored);
             }).startsWith(QLatin1String("no exception")))
            ++Refused;
        ASSERT_TRUE(Unchanged()) << "cut at " << Size;
    }
    // Every shorter length, from 0 to one byte less than the whole, must be refused, so the count
    // equals the size of the stream.
    EXPECT_EQ(Refused, Good.size());
    // Each byte is set to 0, set to 0xFF, or has one bit flipped. Some of these still give a
    // readable stream, such as another letter in a caption, so no refusal is demanded; the parser
    // only has to return or raise.
    for (qsizetype At = 0; At < Good.size(); ++At)
        for (const char Spoilt : {char(0), char(0xFF), char(Good[At] ^ 0x40)}) {
            QByteArray Bad = Good;
            Bad[At] = Spoilt;
            // Only the library's own Exception is accepted. Any other type leaves the loop and
            // fails the test.
            try {
                LoadTemplateItemsFromBytes(Bad);
            } catch (const Exception &) {
            }
        }
    // A count far beyond the bytes there is refused without reading it.
    TStreamBytes Huge;
    Huge.Raw("VERSION=00002TPF0").Short("TTemplateItemsIOV2").Byte(0);
    // The length claims 2147483632 bytes while three follow. It is still positive as a signed
    // number, so a test for negative lengths would not catch it; it has to be compared with what
    // is left.
    Huge.Short("TemplateBrokerName").Byte(12).Le32(0x7FFFFFF0).Raw("abc");
    EXPECT_TRUE(Raised([&] {
                    LoadTemplateItemsIntoBroker(Huge.B, E.Data, true, NotStored);
                }).startsWith(QLatin1String("EReadError")));
    // A header of another version.
    for (const char *Header : {"VERSION=00003", "VERSION=0000x"})
        EXPECT_TRUE(Raised([&] {
                        // The valid header is cut off at 13 bytes and replaced, and the rest stays
                        // good, so only the version can be the reason for the refusal. The second
                        // header has a version that is not a number.
                        LoadTemplateItemsIntoBroker(QByteArray(Header) + Good.mid(13), E.Data, true,
                                                    NotStored);
                    }).contains(QLatin1String("cannot read")))
            << Header;
    EXPECT_TRUE(Unchanged());
}

TEST_F(TemplateItemsIOEndToEnd, LoadingKeepsOrRenewsTheIDsAsTheBrokerDecides) {
    TEditor Source("X1", false);
    FillSmallTree(Source);
    const QByteArray Saved = TemplateItemsToBytes(Source.Data, QString(), false);
    // Item and parent as they are expected after loading, in the order of the tree and not in the
    // order FillSmallTree adds the rows.
    const QStringList Original{"I1 -1", "I2 I1", "I3 I1"};

    // Into the same broker, after removing everything: every ID as it was, the values of the
    // removed items discarded (a stored one to be deleted, a new one gone).
    TEditor Same("X1", false);
    // The target starts with the same IDs as the file. They can be kept only because the old items
    // are removed before the new ones are added.
    FillSmallTree(Same);
    // Adds the values L, LA and LE to one item, one for each status a row can have here before the
    // removal.
    for (const char *Status : {"", "A", "E"})
        Same.PickList->AppendRecord({Variant(QStringLiteral("I2")),
                                     Variant(QStringLiteral("L%1").arg(QLatin1String(Status))),
                                     Variant(QStringLiteral("v")), Variant(QLatin1String(Status)),
                                     Variant(0)});
    TTemplateItemsLoad Load = LoadTemplateItemsIntoBroker(Saved, Same.Data, true, NotStored);
    // The file's broker ID equals the target's, X1, and no ID is in use after the removal, so
    // nothing needs renewing.
    EXPECT_FALSE(Load.NewIDs);
    EXPECT_TRUE(Load.Warning.isEmpty());
    EXPECT_EQ(TEditor::Rows(Same.Items.get(), {"TEMPLATEITEMID", "PARENTID"}), Original);
    // LA was only added in the editor and disappears, while L and LE remain as rows marked D, so
    // that a later save can delete them.
    EXPECT_EQ(TEditor::Rows(Same.PickList.get(), {"TEMPLATEITEMLISTID", "RECSTATUS"}),
              (QStringList{"L D", "LE D"}));
    // Appended beside the items that are there: an ID is never taken twice.
    Load = LoadTemplateItemsIntoBroker(Saved, Same.Data, false, NotStored);
    // This time the IDs I1 to I3 are taken, so the three appended items need others.
    EXPECT_EQ(Load.AppendedItemIDs.size(), 3);
    QSet<QString> IDs;
    for (const QString &Row : TEditor::Rows(Same.Items.get(), {"TEMPLATEITEMID"}))
        IDs.insert(Row);
    // The set drops duplicates, so six entries prove that the three old and three appended IDs all
    // differ.
    EXPECT_EQ(IDs.size(), 6);

    // A new broker takes the ID of a broker not stored, with the items, the links it has and
    // the file's name, label and class.
    TEditor Fresh("NEW", true);
    // This item and the link below belong to the broker's temporary ID "NEW". When the broker
    // changes its ID both must follow, or they would point to a broker that no longer exists.
    Fresh.Item(QStringLiteral("N1"), "-1", QStringLiteral("Mine"), "T", 0, 0, "FFFF");
    Fresh.Links->AppendRecord({Variant(QStringLiteral("K")), Variant(QStringLiteral("NEW")),
                               Variant(QStringLiteral("D")), Variant(QStringLiteral("51"))});
    // The name is changed from "Exam" because the file holds that name too; only with "Draft" in
    // place can the check tell that the file's name was taken.
    Fresh.Broker->Edit();
    Fresh.Broker->FieldByName(QStringLiteral("TEMPLATEBROKERNAME"))->SetAsString("Draft");
    Fresh.Broker->Post();
    Load = LoadTemplateItemsIntoBroker(Saved, Fresh.Data, false, NotStored);
    EXPECT_TRUE(Load.BrokerIDAdopted);
    EXPECT_FALSE(Load.NewIDs);
    EXPECT_EQ(TEditor::Rows(Fresh.Broker.get(), {"TEMPLATEBROKERID", "TEMPLATEBROKERNAME"}),
              QStringList{"X1 Exam"});
    // N1 stays in front of the loaded items and now carries X1 as its broker, while the items from
    // the file keep I1 to I3.
    EXPECT_EQ(TEditor::Rows(Fresh.Items.get(), {"TEMPLATEITEMID", "TEMPLATEBROKERID"}),
              (QStringList{"N1 X1", "I1 X1", "I2 X1", "I3 X1"}));
    EXPECT_EQ(TEditor::Rows(Fresh.Links.get(), {"TEMPLATEBROKERID"}), QStringList{"X1"});

    // A saved broker keeps its own ID; the items get new ones.
    TEditor Stored("S1", false);
    // The IDs S1 and X1 differ and this broker is not new, so it cannot take the file's ID. The
    // items count as a copy and are renewed although nothing here is in conflict with them.
    Load = LoadTemplateItemsIntoBroker(Saved, Stored.Data, true, NotStored);
    EXPECT_FALSE(Load.BrokerIDAdopted);
    EXPECT_TRUE(Load.NewIDs);
    EXPECT_EQ(TEditor::Field(Stored.Broker.get(), "TEMPLATEBROKERID"), QStringLiteral("S1"));
    EXPECT_FALSE(Load.AppendedItemIDs.contains(QStringLiteral("I1")));

    // A file of a broker that is stored: new IDs, and the warning. Asked of the server here.
    TEditor Demo("7B000000000000000000000000000022", false);
    FillSmallTree(Demo);
    const QByteArray Other = TemplateItemsToBytes(Demo.Data, QString(), false);
    TEditor Another("NEW2", true);
    // Without the last argument the function asks the server itself, which is why this case needs
    // a broker ID from the demo practice.
    Load = LoadTemplateItemsIntoBroker(Other, Another.Data, true);
    EXPECT_EQ(Load.Warning, QLatin1String(TemplateItemsBrokerExistsWarning));
    EXPECT_TRUE(Load.NewIDs);
    // Even a new broker may not take this ID, since it would then share it with the stored one.
    EXPECT_FALSE(Load.BrokerIDAdopted);
    EXPECT_EQ(TEditor::Field(Another.Broker.get(), "TEMPLATEBROKERID"), QStringLiteral("NEW2"));
}

TEST_F(TemplateItemsIOEndToEnd, ACopiedSubtreeIsPastedBesideTheFocusedItemWithNewIDs) {
    TEditor E("B1", false);
    FillSmallTree(E);
    // A second item at the top level, so that pasting can be tried both there and inside "Lungs".
    E.Item(QStringLiteral("I4"), "-1", QStringLiteral("Heart"), "G", 1, 0, "FFFF");
    // Copy of "Lungs" and its findings, through the clipboard.
    const QByteArray Copied = TemplateItemsToBytes(E.Data, QStringLiteral("I1"), true);
    // The bytes cover I1 with I2 and I3, three items in all; "Heart" is not part of them.
    CopyTemplateItemsToClipboard(Copied);
    QByteArray Pasted;
    ASSERT_TRUE(TemplateItemsFromClipboard(Pasted));
    // The clipboard holds the same bytes as a file, version header included, so one reader serves
    // both.
    EXPECT_EQ(Pasted, Copied);
    EXPECT_TRUE(Pasted.startsWith("VERSION=00002TPF0"));
    // Renamed after copying, so the copied bytes still say "Exam". A paste that took over the
    // broker's name, as loading a file does, would overwrite "Kept".
    E.Broker->Edit();
    E.Broker->FieldByName(QStringLiteral("TEMPLATEBROKERNAME"))->SetAsString("Kept");
    E.Broker->Post();

    // Onto the top-level "Heart": a copy at the top level.
    const QStringList Top = PasteTemplateItemsIntoBroker(Pasted, E.Data, QStringLiteral("I4"));
    // Asserted because the entries are used by index below. They come parent first: entry 0 is the
    // new "Lungs", entries 1 and 2 are its findings.
    ASSERT_EQ(Top.size(), 3);
    // Onto the finding "I2": siblings of it, under "Lungs".
    const QStringList Under = PasteTemplateItemsIntoBroker(Pasted, E.Data, QStringLiteral("I2"));
    ASSERT_EQ(Under.size(), 3);
    const QStringList Rows = TEditor::Rows(E.Items.get(), {"TEMPLATEITEMID", "PARENTID"});
    // "Heart" has the parent "-1", and the pasted "Lungs" gets the same one: it becomes a sibling
    // of the focused item, not its child.
    EXPECT_TRUE(Rows.contains(Top[0] + " -1"));
    EXPECT_TRUE(Rows.contains(Top[1] + ' ' + Top[0]));
    // The focused I2 lies under I1, so the copy goes under I1 as well, and its own findings go
    // under the copy.
    EXPECT_TRUE(Rows.contains(Under[0] + " I1"));
    EXPECT_TRUE(Rows.contains(Under[2] + ' ' + Under[0]));
    QSet<QString> IDs;
    for (const QString &Row : Rows)
        IDs.insert(Row.section(u' ', 0, 0));
    // Four items were there and two pastes added three each. Ten different IDs show that pasting
    // the same bytes twice renews them each time.
    EXPECT_EQ(IDs.size(), 4 + 6);
    EXPECT_EQ(TEditor::Field(E.Broker.get(), "TEMPLATEBROKERNAME"), QStringLiteral("Kept"));
    // Nothing of the type on the clipboard: no paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    // The function answers false for foreign content, and the caller must then not paste what is
    // in the byte array.
    EXPECT_FALSE(TemplateItemsFromClipboard(Pasted));
}
