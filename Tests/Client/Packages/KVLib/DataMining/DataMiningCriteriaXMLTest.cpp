/*
 * Checks that a criteria tree survives being written to XML by BuildCriteriaXML and read back by
 * LoadCriteriaFromXML. The in-memory tree below stands behind the interfaces those two functions
 * work on: the writer reads nodes through it, and the loader clears it, adds nodes and fills in
 * their texts. The tests compare trees through Dump, which flattens a tree to text lines, and use
 * two counters to see whether a load cleared the tree and whether it reported its end. They cover
 * the written layout, the round trip, element order, encodings, refused input and the nesting
 * limit.
 */
#include "uDataMiningCriteriaXML.h"

#include "ZOLT.XML.Lib.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A criteria tree as the data-mining window keeps it: "AND"/"OR" branches and criteria of the
// item types it knows; other types get nodes without criteria.
class TTestNode : public IDataMiningCriteriaNode {
public:
    TDataMiningCriteriaNodeKind Kind() const override {
        // The type decides before the flag does: an AND or OR node is a branch even though its
        // HasCriteria is false, so the flag only separates cnkCriteria from cnkOther.
        if (PlugIn == QLatin1String("AND") || PlugIn == QLatin1String("OR"))
            return TDataMiningCriteriaNodeKind::cnkBranch;
        return HasCriteria ? TDataMiningCriteriaNodeKind::cnkCriteria
                           : TDataMiningCriteriaNodeKind::cnkOther;
    }
    QString UniqueIdx() const override { return Unique; }
    QString PlugInItemIdx() const override { return PlugIn; }
    QString DisplayText() const override { return Display; }
    // SetCriteriaText on the tree is the inverse: it splits at these line breaks again. Empty
    // lines do not survive that split, so sample lines must not be empty if a round trip is to
    // match.
    QString CriteriaText() const override { return Lines.join(QStringLiteral("\r\n")); }
    int ChildCount() const override { return int(Children.size()); }
    IDataMiningCriteriaNode *Child(int Index) const override { return Children.at(Index).get(); }

    // Appends a child and returns a pointer that this node still owns. The children are held by
    // unique_ptr, so the pointer stays valid when the vector grows and callers can go on adding
    // below it.
    TTestNode *Add(const QString &APlugIn, const QString &AUnique, const QString &ADisplay,
                   QStringList ALines = {}, bool AHasCriteria = true) {
        auto Node = std::make_unique<TTestNode>();
        Node->PlugIn = APlugIn;
        Node->Unique = AUnique;
        Node->Display = ADisplay;
        Node->Lines = std::move(ALines);
        Node->HasCriteria =
            AHasCriteria && APlugIn != QLatin1String("AND") && APlugIn != QLatin1String("OR");
        Children.push_back(std::move(Node));
        return Children.back().get();
    }

    // Structure, order, the three columns and the criteria data, one line a node.
    void Dump(QStringList &Out, int Depth = 0) const {
        // Nodes come out parent first, then children in order, indented two spaces a level. A
        // criterion u with lines A=1 and B=2 directly below the root gives "
        // u|type|text|A=1/B=2".
        Out << QString(Depth * 2, QLatin1Char(' ')) + Unique + QLatin1Char('|') + PlugIn +
                   QLatin1Char('|') + Display + QLatin1Char('|') + Lines.join(QLatin1Char('/'));
        for (const auto &C : Children)
            C->Dump(Out, Depth + 1);
    }

    QString PlugIn, Unique, Display;
    QStringList Lines;
    bool HasCriteria = false;
    std::vector<std::unique_ptr<TTestNode>> Children;
};

// These two indexes are the item types the test tree recognises as criteria. AddCriteriaNode
// compares against them, so a sample criterion of another type would load as a cnkOther node.
const QString BirthDate = QStringLiteral("7D6129780A2B4A91810FD921D6D137BC");
const QString Sex = QStringLiteral("2E8209DC45A240A4B05AE31F36A89F39");

class TTestTree : public IDataMiningCriteriaTree {
public:
    // Null for an empty tree. With several top-level nodes just the first is handed out, whereas
    // Dump lists them all.
    IDataMiningCriteriaNode *RootNode() const override {
        return Top.empty() ? nullptr : Top.front().get();
    }
    void ClearCriteria() override {
        // Destroys all nodes, so node pointers obtained earlier must not be used after this.
        Top.clear();
        ++Clears;
    }
    IDataMiningCriteriaNode *AddCriteriaNode(IDataMiningCriteriaNode *Parent,
                                             const QString &PlugInItemIdx) override {
        const bool Known = PlugInItemIdx == BirthDate || PlugInItemIdx == Sex;
        // A null parent means a new top-level node. Otherwise the parent must be a node of this
        // test tree, since the static_cast here and in the setters below is unchecked.
        if (!Parent) {
            Top.push_back(std::make_unique<TTestNode>());
            Top.back()->PlugIn = PlugInItemIdx;
            Top.back()->HasCriteria = Known;
            return Top.back().get();
        }
        return static_cast<TTestNode *>(Parent)->Add(PlugInItemIdx, QString(), QString(), {},
                                                     Known);
    }
    void SetUniqueIdx(IDataMiningCriteriaNode *Node, const QString &Value) override {
        static_cast<TTestNode *>(Node)->Unique = Value;
    }
    void SetDisplayText(IDataMiningCriteriaNode *Node, const QString &Value) override {
        static_cast<TTestNode *>(Node)->Display = Value;
    }
    void SetCriteriaText(IDataMiningCriteriaNode *Node, const QString &Value) override {
        // Accepts all three line-break styles. Skipping empty parts makes an empty text give no
        // lines at all, where a plain split would give one empty line.
        static_cast<TTestNode *>(Node)->Lines =
            Value.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
    }
    void CriteriaLoaded() override { ++Loads; }

    // Sets up a starting tree without going through the interface, so Clears and Loads stay 0 and
    // later show only what the loader did. The display text repeats the mode: AND with "kept"
    // dumps as "kept|AND|AND|".
    TTestNode *NewRoot(const QString &Mode, const QString &Unique) {
        Top.push_back(std::make_unique<TTestNode>());
        Top.back()->PlugIn = Mode;
        Top.back()->Unique = Unique;
        Top.back()->Display = Mode;
        return Top.back().get();
    }
    QStringList Dump() const {
        QStringList Out;
        for (const auto &N : Top)
            N->Dump(Out);
        return Out;
    }

    std::vector<std::unique_ptr<TTestNode>> Top;
    // Stays 0 when a load is refused before it touches the tree; together with an unchanged Dump
    // this shows that the old criteria were kept.
    int Clears = 0;
    int Loads = 0;
};

// AND(Birth date, OR(Sex with markup in its texts, "Åsa/東京"), an unknown type).
void FillSample(TTestTree &Tree) {
    TTestNode *Root =
        Tree.NewRoot(QStringLiteral("AND"), QStringLiteral("0F1E2D3C4B5A69788796A5B4C3D2E1F0"));
    Root->Add(BirthDate, QStringLiteral("1"), QStringLiteral("Born before 01/01/1960"),
              {QStringLiteral("Operator=<"), QStringLiteral("Date=01/01/1960")});
    TTestNode *Or =
        Root->Add(QStringLiteral("OR"), QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F90"),
                  QStringLiteral("OR"));
    Or->Add(Sex, QStringLiteral("2"), QStringLiteral("Sex <> \"F\" & 'M' ]]> end"),
            {QStringLiteral("Sex=F"), QStringLiteral("Text=a ]]> b & <c>")});
    Or->Add(Sex, QStringLiteral("3"), QStringLiteral("Åsa Nordström, 東京 ✓"),
            {QStringLiteral("Name=Åsa Nordström"), QStringLiteral("City=東京")});
    // Must stay the last node added: the tests drop it from the expected dump with removeLast,
    // which works because it is the last line in parent-first order.
    Root->Add(QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"), QStringLiteral("4"),
              QStringLiteral("Not installed"), {}, false);
}

TEST(DataMiningCriteriaXML, TheWrittenDocumentHasTheFixedShape) {
    TTestTree Tree;
    FillSample(Tree);
    const QByteArray Xml = BuildCriteriaXML(Tree);
    EXPECT_TRUE(Xml.startsWith("<?xml version=\"1.0\"?>\r\n<DATAMINING>"))
        << Xml.left(60).constData();
    // With neither a byte order mark nor a declared encoding, an XML reader takes the document as
    // UTF-8, which is how the test decodes it below.
    EXPECT_FALSE(Xml.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(Xml.contains("encoding"));
    EXPECT_TRUE(Xml.contains("\n  <CRITERIALIST>"));
    EXPECT_TRUE(Xml.contains("<NAME>This a test of the name</NAME>"));
    // The three columns first, in order, then the criteria data as one CDATA section.
    const QString Text = QString::fromUtf8(Xml);
    // White space between elements may vary, but the CDATA content must match exactly, including
    // the CRLF between the two lines and the unescaped "<" after "Operator=".
    const QRegularExpression First(
        QStringLiteral(
            "<CRITERIA>\\s*<UNIQUEID>1</UNIQUEID>\\s*<PLUGINITEMIDX>%1</PLUGINITEMIDX>\\s*"
            "<DISPLAYTEXT>Born before 01/01/1960</DISPLAYTEXT>\\s*<CRITERIADATA>\\s*<!\\[CDATA\\["
            "Operator=<\r\nDate=01/01/1960\\]\\]>\\s*</CRITERIADATA>")
            .arg(BirthDate));
    EXPECT_TRUE(First.match(Text).hasMatch()) << Xml.constData();
    EXPECT_TRUE(Text.contains(QStringLiteral("Sex &lt;&gt; \"F\" &amp; 'M' ]]&gt; end")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Åsa Nordström, 東京 ✓")));
    // A node of a type no module registers is not written.
    EXPECT_FALSE(Text.contains(QStringLiteral("Not installed")));
    // AND, the birth date, OR and the two Sex nodes make five. The closing bracket in the pattern
    // keeps CRITERIALIST and CRITERIADATA out of the count.
    EXPECT_EQ(Text.count(QStringLiteral("<CRITERIA>")), 5);
    // Three criteria, one of them with "]]>" split across two sections.
    EXPECT_EQ(Text.count(QStringLiteral("<![CDATA[")), 4);
}

TEST(DataMiningCriteriaXML, ExportThenImportGivesTheSameTree) {
    TTestTree Tree;
    FillSample(Tree);
    TTestTree Back;
    LoadCriteriaFromXML(BuildCriteriaXML(Tree), Back);
    QStringList Expected = Tree.Dump();
    Expected.removeLast(); // the node without criteria is dropped on the way
    EXPECT_EQ(Back.Dump(), Expected);
    EXPECT_EQ(Back.Loads, 1);
    // And written again, the same bytes.
    EXPECT_EQ(BuildCriteriaXML(Back), BuildCriteriaXML(Tree));
}

// The texts and the criteria data may come before PLUGINITEMIDX, although AddCriteriaNode needs
// the type to create the node. Missing elements leave empty columns, as in "u2|OR||", and the
// entry "none", which has no type, yields no node. Both lists end up in one row of top-level
// nodes.
TEST(DataMiningCriteriaXML, SeveralListsAndCriteriaAreReadAsTopLevelNodesInAnyElementOrder) {
    const QByteArray Xml =
        "<?xml version=\"1.0\"?><DATAMINING>"
        "<CRITERIALIST><CRITERIA><DISPLAYTEXT>first</DISPLAYTEXT><PLUGINITEMIDX>AND</PLUGINITEMIDX>"
        "<UNIQUEID>u1</UNIQUEID></CRITERIA>"
        "<CRITERIA><PLUGINITEMIDX>OR</PLUGINITEMIDX><UNIQUEID>u2</UNIQUEID>"
        "<CRITERIA><CRITERIADATA><![CDATA[A=1\r\nB=2]]></CRITERIADATA><PLUGINITEMIDX>" +
        Sex.toLatin1() +
        "</PLUGINITEMIDX></CRITERIA></CRITERIA>"
        "<NAME>ignored</NAME></CRITERIALIST>"
        "<CRITERIALIST><CRITERIA><UNIQUEID>none</UNIQUEID></CRITERIA>"
        "<CRITERIA><PLUGINITEMIDX>AND</PLUGINITEMIDX><UNIQUEID>u3</UNIQUEID></CRITERIA>"
        "</CRITERIALIST></DATAMINING>";
    TTestTree Tree;
    LoadCriteriaFromXML(Xml, Tree);
    EXPECT_EQ(Tree.Dump(),
              QStringList({"u1|AND|first|", "u2|OR||", "  |" + Sex + "||A=1/B=2", "u3|AND||"}));
}

// Well-formed documents without criteria count as a successful load: the old root is removed and
// CriteriaLoaded is still called once, unlike the refused documents further down, which throw and
// change nothing.
TEST(DataMiningCriteriaXML, OtherDocumentsGiveAnEmptyTree) {
    for (const char *Xml : {"<OTHER><CRITERIALIST><CRITERIA><PLUGINITEMIDX>AND</PLUGINITEMIDX>"
                            "</CRITERIA></CRITERIALIST></OTHER>",
                            "<DATAMINING/>", "<DATAMINING><CRITERIALIST/></DATAMINING>"}) {
        TTestTree Tree;
        Tree.NewRoot(QStringLiteral("AND"), QStringLiteral("old"));
        LoadCriteriaFromXML(QByteArray(Xml), Tree);
        EXPECT_TRUE(Tree.Top.empty()) << Xml;
        EXPECT_EQ(Tree.Loads, 1);
    }
}

TEST(DataMiningCriteriaXML, EncodingsFromTheByteOrderMarkOrTheDeclaration) {
    TTestTree Tree;
    FillSample(Tree);
    const QString Text = QString::fromUtf8(BuildCriteriaXML(Tree));
    QStringList Expected = Tree.Dump();
    Expected.removeLast();

    QStringEncoder Utf16LE(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QStringEncoder Utf16BE(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
    QString Latin1Text = Text;
    // Without a byte order mark, the declaration is the one hint to the encoding here. "Å" is the
    // single byte C5 in Latin-1 but C3 85 in UTF-8, so reading these bytes as UTF-8 would fail or
    // garble the name.
    Latin1Text.replace(QStringLiteral("<?xml version=\"1.0\"?>"),
                       QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // Latin-1 cannot carry the Japanese text: that node is left out of this case.
    Latin1Text.remove(QStringLiteral(", 東京 ✓"));
    // Replaces the line instead of removing it, so the criterion keeps two lines, both of which
    // Latin-1 can encode.
    Latin1Text.replace(QStringLiteral("City=東京"), QStringLiteral("City=Malmö"));
    QStringEncoder Latin1(QStringConverter::Latin1);
    for (const QByteArray &Bytes :
         {QByteArray(Utf16LE.encode(Text)), QByteArray(Utf16BE.encode(Text)),
          "\xEF\xBB\xBF" + Text.toUtf8(), QByteArray(Latin1.encode(Latin1Text))}) {
        TTestTree Back;
        LoadCriteriaFromXML(Bytes, Back);
        // Compares just the number of nodes, because the Latin-1 variant has altered texts. The
        // assertion ends the test on a mismatch, before the fixed path below is followed: root, OR
        // branch, second Sex criterion, first line, which is the same in all four encodings.
        ASSERT_EQ(Back.Dump().size(), Expected.size());
        EXPECT_EQ(Back.Top.front()->Children.at(1)->Children.at(1)->Lines.first(),
                  QStringLiteral("Name=Åsa Nordström"));
    }
}

// The inputs are an unclosed document, plain text, a DOCTYPE with an external entity that is then
// used, and a byte sequence that is invalid UTF-8, as C3 must be followed by a byte from 80 to BF
// and 28 is not. The whole document has to be checked before ClearCriteria is called, or the
// "kept" root would be lost.
TEST(DataMiningCriteriaXML, RefusedDocumentsLeaveTheTreeAsItWas) {
    for (const char *Xml :
         {"<DATAMINING><CRITERIALIST>", "not xml at all",
          "<?xml version=\"1.0\"?><!DOCTYPE DATAMINING [<!ENTITY x SYSTEM "
          "\"file:///etc/passwd\">]><DATAMINING><CRITERIALIST><CRITERIA><PLUGINITEMIDX>AND"
          "</PLUGINITEMIDX><DISPLAYTEXT>&x;</DISPLAYTEXT></CRITERIA></CRITERIALIST></DATAMINING>",
          "<DATAMINING>\xC3\x28</DATAMINING>"}) {
        TTestTree Tree;
        Tree.NewRoot(QStringLiteral("AND"), QStringLiteral("kept"));
        EXPECT_THROW(LoadCriteriaFromXML(QByteArray(Xml), Tree), EZOLTXMLError) << Xml;
        EXPECT_EQ(Tree.Clears, 0);
        EXPECT_EQ(Tree.Dump(), QStringList({"kept|AND|AND|"}));
    }
}

// AND branches nested Depth deep, the innermost holding nothing.
QByteArray NestedBranches(int Depth) {
    QByteArray Xml("<?xml version=\"1.0\"?>\r\n<DATAMINING><CRITERIALIST><NAME>x</NAME>");
    for (int I = 0; I < Depth; ++I)
        Xml += "<CRITERIA><PLUGINITEMIDX>AND</PLUGINITEMIDX>";
    for (int I = 0; I < Depth; ++I)
        Xml += "</CRITERIA>";
    return Xml + "</CRITERIALIST></DATAMINING>";
}

// Counts nodes along the first children, the top node being 1 and null giving 0. That equals the
// full depth only for a chain such as NestedBranches produces.
int TreeDepth(const TTestNode *Node) {
    int Depth = 0;
    for (; Node; Node = Node->Children.empty() ? nullptr : Node->Children.front().get())
        ++Depth;
    return Depth;
}

// Pins both sides of the limit: 256 levels load completely and 257 are refused. The 40000 case
// must end in the same message, so the limit has to take effect before any recursion that deep
// could exhaust the stack.
TEST(DataMiningCriteriaXML, CriteriaNestedBeyondTheCapAreRefusedBeforeTheTreeIsTouched) {
    TTestTree Tree;
    LoadCriteriaFromXML(NestedBranches(256), Tree);
    ASSERT_EQ(Tree.Top.size(), 1u);
    EXPECT_EQ(TreeDepth(Tree.Top.front().get()), 256);

    for (const int Depth : {257, 40000}) {
        TTestTree Kept;
        Kept.NewRoot(QStringLiteral("AND"), QStringLiteral("kept"));
        // Caught by hand instead of with EXPECT_THROW so that the message can be compared, which
        // tells the nesting limit from other parse errors of the same type.
        try {
            LoadCriteriaFromXML(NestedBranches(Depth), Kept);
            ADD_FAILURE() << Depth << " levels were read";
        } catch (const EZOLTXMLError &E) {
            EXPECT_EQ(E.Message(),
                      QStringLiteral("The criteria are nested more than 256 levels deep."));
        }
        EXPECT_EQ(Kept.Clears, 0);
        EXPECT_EQ(Kept.Dump(), QStringList({"kept|AND|AND|"}));
    }
}

} // namespace
