// The data-mining engine against the demo practice of a running KVLocalServer: criteria types
// that select by SQL, the AND and OR merges, the DatMinRS restriction of later AND criteria and
// a run stored whole or not at all.

#include "ZOLTEditorTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "CapturedMessages.h"
#include "ClientQueries.h"
#include "DemoPracticeClient.h"
#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "LocalServerFixture.h"
#include "PatientDemoServer.h"
#include "DataMiningTestSupport.h"
#include "ServerKeyGlobals.h"
#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "uDataMining.h"
#include "uDataMiningCriteriaXML.h"
#include "uDataMiningEngine.h"
#include "uDataMiningInclude.h"
#include "uDataMiningResultsData.h"
#include "uDataMiningSaveEditor.h"
#include "uDataMiningSaveManager.h"
#include "uFramePatientMultiSelect.h"
#include "uPatientListReports.h"
#include "uZOLTAdminDataLib.h"
#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTServiceList.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/ImgList.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// What each Mine call was handed: "-" unrestricted, else the patients DatMinRS held for the run.
QStringList &MineTrace() {
    // A function-local static is built on first use and outlives the single test, so
    // DataMiningEngineEndToEnd::SetUp clears it. The window fixture does not clear it, and its
    // tests do not read it either.
    static QStringList Trace;
    return Trace;
}

// Of each row of the run's, by patient, what Expression makes of it.
QStringList
RowsOfRun(const QString &DataMiningID,
          const QString &Expression = QStringLiteral("PatientID || '=' || DataMiningResultID")) {
    // Expression is pasted into the statement as text, so callers pass fixed SQL fragments, while
    // the run's ID is bound as a parameter. A run without rows gives an empty list. The order by
    // PatientID lets two snapshots be compared line by line.
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT ") + Expression +
                         QStringLiteral(" FROM DatMinRS WHERE DataMiningID = :ID ORDER BY "
                                        "PatientID"));
    Query.ParamByName(QStringLiteral("ID"))->SetAsString(DataMiningID);
    Query.Open();
    QStringList Rows;
    for (; !Query.Eof(); Query.Next())
        Rows << Query.Fields()[0]->AsString();
    return Rows;
}

// Shows a run as one word such as "{4,5,6}". A run that has no rows gives "{}", which stays
// distinct in MineTrace from the "-" of a call that got no run ID.
QString PatientsOfRun(const QString &DataMiningID) {
    return QLatin1Char('{') +
           RowsOfRun(DataMiningID, QStringLiteral("PatientID")).join(QLatin1Char(',')) +
           QLatin1Char('}');
}

// The run's rows as each restricted Mine call found them: "PatientID=DataMiningResultID" lines.
QList<QStringList> &RowTrace() {
    // One entry for each Mine call that got a run ID; unrestricted calls add none, so for the tree
    // A, B, B the entries 0 and 1 belong to the two B criteria.
    static QList<QStringList> Trace;
    return Trace;
}

// Selects the patients of its "SQL" line (a statement with a WHERE clause); "Column" names a
// field whose value becomes a result column, "Fail" makes it raise.
class TSqlCriteriaType : public TZOLTInterfacedObject, public IDataMiningCriteriaPlugInIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IDataMiningCriteriaPlugInIntf)

public:
    // The dialog, confirmed at once with DialogLines, or cancelled when there are none.
    static inline QStringList DialogLines;
    // With KeepOpen the dialog stays open, holding its criteria.
    static inline bool KeepOpen = false;
    // Shares ownership of the criteria, so the object outlives its tree node and the window. The
    // fixture resets it before each window test.
    static inline std::shared_ptr<TDataMiningCriteria> OpenDialog;
    // Three outcomes: with KeepOpen the criteria is kept and nothing is confirmed or cancelled, so
    // its node stays; without DialogLines the dialog counts as cancelled; otherwise the lines are
    // written and true is returned.
    bool EditCriteria(TDataMiningCriteria *Criteria, bool IsNew) override {
        if (KeepOpen) {
            // shared_from_this needs a criteria that is already held by a shared_ptr. The window's
            // criteria are; those of TMiningNode sit in a unique_ptr, so this branch is not for
            // them.
            OpenDialog = Criteria->shared_from_this();
            return false;
        }
        if (DialogLines.isEmpty()) {
            // Only a new criteria is cancelled, which makes the window drop its node. Cancelling
            // the edit of an existing one leaves its text as it was.
            if (IsNew)
                Criteria->Cancel();
            return false;
        }
        // The lines have the form Name=Value, which Mine reads back by name. The display text
        // repeats the first line whole, so a node reads "Patients of SQL=SELECT ...", as the
        // window tests expect.
        Criteria->Criteria()->SetText(DialogLines.join(QLatin1Char('\n')));
        Criteria->SetDisplayText(QStringLiteral("Patients of ") + DialogLines.first());
        return true;
    }
    void Mine(TDataMiningCriteria *Criteria, TDataMiningResultList *Results,
              const QString &DataMiningID) override {
        const TStringList &Lines = *Criteria->Criteria();
        // Both traces are written before anything below can raise, so a criteria that fails still
        // shows which patients it was handed. PatientsOfRun reads DatMinRS in the middle of the
        // run, which makes the narrowing between two criteria visible.
        MineTrace() << (DataMiningID.isEmpty() ? QStringLiteral("-") : PatientsOfRun(DataMiningID));
        if (!DataMiningID.isEmpty())
            RowTrace() << RowsOfRun(DataMiningID);
        // A missing line gives an empty value, so any text after "Fail=" raises. The query below
        // is then not opened.
        if (!Lines.Values(QStringLiteral("Fail")).isEmpty())
            throw Exception(QStringLiteral("The criteria failed"));
        TZOLTAbstractQuery Query;
        // With an empty DataMiningID the statement selects among all patients. With an ID the
        // selection stays within the rows the run holds by then: the statement for 4 to 9 after
        // one for 1 to 6 leaves 4, 5 and 6.
        OpenAmongPatientsFound(Query, Lines.Values(QStringLiteral("SQL")), DataMiningID);
        const QString Field = Lines.Values(QStringLiteral("Column"));
        if (Field.isEmpty()) {
            Results->AddFromDataset(Query, QStringLiteral("PatientID"));
            return;
        }
        // Each call makes a fresh column ID, so two criteria that name the same field still get
        // two separate columns. The column is declared from the open query's field first, then the
        // patients are added with their values under that same ID.
        const QString ColumnID = ZOLTLib::CreateGUIDAsString();
        Results->AddColumn(ColumnID, Field, *Query.FieldByName(Field));
        Results->AddFromDataset(Query, QStringLiteral("PatientID"), ColumnID, Field);
    }
};

// What the results action was handed: 0 before it ran.
int &RecalledPatient() {
    // The tests use patient numbers from 1 up, so 0 can stand for "not called". The window fixture
    // puts it back to 0 before each test, because the value is shared by the whole program.
    static int PatientID = 0;
    return PatientID;
}

class TRecallAction : public TZOLTInterfacedObject, public IDataMiningResultsToolbarPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf,
                  IDataMiningResultsToolbarPlugInItemIntf)

public:
    void Execute(int PatientID) override { RecalledPatient() = PatientID; }
};

// Registrar calls this during static initialisation. The local static is built by that first call,
// so the helper is ready no matter in which order the globals are set up. The plug-in entry at the
// end of the file hands out the same instance.
TZOLTPlugInClientHelper *ProgramPlugIn() {
    static TZOLTPlugInClientHelper Instance;
    return &Instance;
}

// The bottom-left pixel stands for the transparent colour.
std::unique_ptr<QImage> TestBitmap(QRgb Colour) {
    // Rows count downwards in a QImage, so (0, 15) is the bottom-left pixel of the 16 by 16 image.
    // The other pixels keep the fill colour, among them (8, 8), which a window test reads back
    // from the image list.
    auto Image = std::make_unique<QImage>(16, 16, QImage::Format_RGB32);
    Image->fill(Colour);
    Image->setPixel(0, 15, qRgb(255, 255, 255));
    return Image;
}

// This program as a module: a criteria group with the SQL criteria type, and a results action.
const TZOLTPlugInRegistrar Registrar([] {
    // Group and item are tied together by the same ItemTypeID and the same GroupIndex text; both
    // have to match for "By SQL" to appear under "Test criteria". The helper takes ownership of
    // each object, so nothing may be set on them after the move.
    auto Group = std::make_unique<TZOLTPlugInGroup>();
    Group->ItemTypeID = DataMiningCriteriaItemType();
    Group->GroupIndex = QStringLiteral("TESTCRITERIAGROUP");
    Group->GroupTitle = QStringLiteral("Test criteria");
    ProgramPlugIn()->AddPlugInGroup(std::move(Group));
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = DataMiningCriteriaItemType();
    Item->Index = QStringLiteral("SQLCRITERIA");
    Item->GroupIndex = QStringLiteral("TESTCRITERIAGROUP");
    Item->Title = QStringLiteral("By SQL");
    Item->Bitmap = TestBitmap(qRgb(200, 30, 30));
    // The factory makes a new instance whenever it is called. State that has to be shared between
    // the instances and the tests therefore lives in the static members of TSqlCriteriaType and in
    // the trace functions.
    ProgramPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TSqlCriteriaType>());
    });
    // The action belongs to another item type and names no group; the window shows it on the
    // results toolbar and in the popup of the results, not in the list of available criteria.
    auto Action = std::make_unique<TZOLTPlugInItem>();
    Action->ItemTypeID = DataMiningResultsToolbarItemType();
    Action->Index = QStringLiteral("RECALL");
    Action->Title = QStringLiteral("Recall");
    Action->Bitmap = TestBitmap(qRgb(30, 30, 200));
    ProgramPlugIn()->AddPlugInItem(std::move(Action), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TRecallAction>());
    });
});

// A criteria tree as the window keeps it, without the tree control.
class TMiningNode : public IDataMiningCriteriaNode {
public:
    // The branch test comes first, so a node with the index "AND" or "OR" is a branch, and a node
    // that is neither a branch nor holds a criteria object is reported as other. The nameless
    // holder node above the root is of that last kind.
    TDataMiningCriteriaNodeKind Kind() const override {
        if (IsBranch(*this))
            return TDataMiningCriteriaNodeKind::cnkBranch;
        return FCriteria ? TDataMiningCriteriaNodeKind::cnkCriteria
                         : TDataMiningCriteriaNodeKind::cnkOther;
    }
    QString UniqueIdx() const override { return QStringLiteral("0"); }
    QString PlugInItemIdx() const override { return FIdx; }
    QString DisplayText() const override { return FIdx; }
    QString CriteriaText() const override {
        return FCriteria ? FCriteria->Criteria()->Text() : QString();
    }
    int ChildCount() const override { return int(FChildren.size()); }
    // The bounds-checked access throws on an index outside 0 to ChildCount() - 1 instead of
    // reading past the vector.
    IDataMiningCriteriaNode *Child(int Index) const override { return FChildren.at(Index).get(); }
    TDataMiningCriteria *CriteriaObject() const override { return FCriteria.get(); }

    // Appends a child with the given index and returns a pointer that stays valid for the life of
    // the tree: the vector may move its unique_ptrs when it grows, but not the nodes they own.
    // Despite its name it makes any child node, and Criteria builds its leaves through it.
    TMiningNode *Branch(const QString &Idx) {
        FChildren.push_back(std::make_unique<TMiningNode>());
        FChildren.back()->FIdx = Idx;
        return FChildren.back().get();
    }
    // The node owns its criteria but keeps only a plain pointer to the item, so Item must outlive
    // the tree. The fixture's items do, since the trees are locals of the test bodies.
    TMiningNode *Criteria(TZOLTPlugInItem *Item, const QStringList &Lines) {
        TMiningNode *Node = Branch(Item->Index);
        Node->FCriteria = std::make_unique<TDataMiningCriteria>();
        Node->FCriteria->PlugInItem = Item;
        Node->FCriteria->Criteria()->SetText(Lines.join(QLatin1Char('\n')));
        return Node;
    }

private:
    QString FIdx;
    std::unique_ptr<TDataMiningCriteria> FCriteria;
    std::vector<std::unique_ptr<TMiningNode>> FChildren;
};

// FRoot is a nameless holder, and the root the engine sees is its single child. That way the root
// is created by Branch like every other node and gets its index there.
class TMiningTree : public TReadOnlyCriteriaTree {
public:
    explicit TMiningTree(const QString &RootIdx)
        : FRoot(std::make_unique<TMiningNode>()) {
        FRoot->Branch(RootIdx);
    }
    // The downcast is sound because Branch, the only place that adds children, creates nothing but
    // TMiningNode objects. Child(0) exists from the constructor on.
    TMiningNode *Root() const { return static_cast<TMiningNode *>(FRoot->Child(0)); }
    IDataMiningCriteriaNode *RootNode() const override { return Root(); }

private:
    std::unique_ptr<TMiningNode> FRoot;
};

class TMiningGlobals : public TBareTestGlobals {
public:
    TMiningGlobals() { Login = std::make_unique<TZOLTLogin>(); }
};

class DataMiningEngineEndToEnd : public TDemoPracticeTest<TMiningGlobals> {
protected:
    // The base class sets up first, so the practice is ready before the test body. The traces are
    // static and would otherwise still hold the calls of the test before. The two items are not
    // registered anywhere; they are told apart by address in Run.
    void SetUp() override {
        TDemoPracticeTest::SetUp();
        MineTrace().clear();
        RowTrace().clear();
        FSqlItem.Index = QStringLiteral("SQLCRITERIA");
        // No module provides it: its instance cannot be created.
        FMissingItem.Index = QStringLiteral("NOSUCHCRITERIA");
    }
    // Demo patients: A 1 to 6, B 4 to 9, C 2 and 8; X a type no module provides, F one that
    // fails.
    TMiningNode *Add(TMiningNode *Branch, char Set, const QString &Column = QString()) {
        // Indexed by Set - 'A', so A is 0, B is 1 and C is 2. The letters X and F have to be dealt
        // with before the lookup, and any other letter would need a new entry here. The extra
        // fields are selected so that Column can name one of them.
        static const char *const Sql[] = {
            "SELECT PatientID, LastName, ChartNumber FROM Patients WHERE PatientID <= 6",
            "SELECT PatientID, LastName, ChartNumber FROM Patients WHERE PatientID BETWEEN 4 AND 9",
            "SELECT PatientID, LastName, ChartNumber FROM Patients WHERE PatientID IN (2, 8)"};
        if (Set == 'X')
            return Branch->Criteria(&FMissingItem, {});
        // F gets no SQL line: Mine raises on "Fail" before it would look for a statement. As with
        // X, a Column passed along is ignored.
        if (Set == 'F')
            return Branch->Criteria(&FSqlItem, {QStringLiteral("Fail=1")});
        QStringList Lines{QStringLiteral("SQL=") + QLatin1String(Sql[Set - 'A'])};
        if (!Column.isEmpty())
            Lines << QStringLiteral("Column=") + Column;
        return Branch->Criteria(&FSqlItem, Lines);
    }
    // Builds a results data module and an engine for one run, mines into FResults and returns the
    // ID under which the run was stored. When mining raises, the exception passes through and no
    // ID comes back, so failure tests check whole tables instead.
    QString Run(const TMiningTree &Tree) {
        TdatDataMiningResultsData Data(nullptr, nullptr);
        TDataMiningEngine Engine(Data, [this](const TZOLTPlugInItem &Item) {
            TInterfacePtr<IZOLTPlugInItemIntf> Instance;
            // The item is recognised by its address, so just the fixture's own SQL item gets an
            // instance. For the other one the empty pointer is returned, and the engine skips that
            // criteria without a Mine call.
            if (&Item == &FSqlItem)
                Instance = TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TSqlCriteriaType>());
            return Instance;
        });
        Engine.StartMining(Tree, FResults);
        return Data.DataMiningID();
    }
    // Lists the patients in the order the engine keeps them, not sorted. The case of an AND inside
    // an OR relies on this: "4,5,6,2,8" shows that the OR appended 2 and 8 to the patients already
    // found.
    QString Found() const {
        QStringList IDs;
        for (int I = 0; I < FResults.Count(); ++I)
            IDs << QString::number(FResults.Items(I)->PatientID);
        return IDs.join(QLatin1Char(','));
    }

    TZOLTPlugInItem FSqlItem;
    TZOLTPlugInItem FMissingItem;
    TDataMiningResultList FResults;
};

// One tree per line: the root's kind, then its children (a letter is a criteria, a parenthesised
// group a sub-branch of the given kind).
struct TMiningCase {
    const char *Name;
    const char *Root;
    const char *Children;
    const char *Found;
    // One word for each expected Mine call, in call order and split by spaces: "-" for an
    // unrestricted call, a list in braces for a restricted one. A skipped criteria leaves no word.
    const char *Trace;
};

class DataMiningEngineCases : public DataMiningEngineEndToEnd,
                              public ::testing::WithParamInterface<TMiningCase> {
public:
    // "A&(B|C)": '&' opens an AND sub-branch, '|' an OR one, up to ')'.
    void Fill(TMiningNode *Branch, const char *&Text) {
        // Text is passed by reference, so the nested calls and this loop move one shared reading
        // position. For "A|(BC)" the loop adds A, reads '|', steps over '(', lets the nested call
        // add B and C up to ')', and then steps over that bracket. Each '&' or '|' must be
        // followed by a bracketed group that is closed, because both brackets are skipped without
        // a look.
        while (*Text && *Text != ')') {
            const char C = *Text++;
            if (C == '&' || C == '|') {
                ++Text; // '('
                Fill(Branch->Branch(C == '&' ? QStringLiteral("AND") : QStringLiteral("OR")), Text);
                ++Text; // ')'
            } else {
                Add(Branch, C);
            }
        }
    }
};

} // namespace

TEST_P(DataMiningEngineCases, TheTreeSelectsItsPatientsAndStoresThem) {
    const TMiningCase &Case = GetParam();
    TMiningTree Tree(QLatin1String(Case.Root));
    const char *Text = Case.Children;
    Fill(Tree.Root(), Text);
    // The qualification is needed: inside its own initialiser the name Run already means the local
    // string, which hides the method.
    const QString Run = this->Run(Tree);
    EXPECT_EQ(Found(), QLatin1String(Case.Found));
    EXPECT_EQ(MineTrace().join(QLatin1Char(' ')), QLatin1String(Case.Trace));
    // The run as stored: its header and exactly the patients found, nothing left of the
    // patients handed to later criteria.
    const QString Where = QStringLiteral(" WHERE DataMiningID = '%1'").arg(Run);
    EXPECT_EQ(ClientColumn("SELECT COUNT(*) FROM DatMinMN" + Where), QStringList({"1"}));
    // Splitting an empty string yields one empty entry, not an empty list, so the case without
    // patients is handled apart; otherwise Sorted would have the size 1.
    QStringList Sorted = Found().isEmpty() ? QStringList() : Found().split(QLatin1Char(','));
    // Compares as numbers to match the database's order by PatientID. "4,5,6,2,8" becomes 2, 4, 5,
    // 6, 8; a text comparison would go wrong as soon as a two-digit patient came in.
    std::sort(Sorted.begin(), Sorted.end(),
              [](const QString &L, const QString &R) { return L.toInt() < R.toInt(); });
    EXPECT_EQ(ClientColumn("SELECT PatientID FROM DatMinRS" + Where + " ORDER BY PatientID"),
              Sorted);
    // Counts the whole table without the run's ID, so rows left behind under any other ID would
    // show as well. This needs a table without rows at the start of the test.
    EXPECT_EQ(ClientColumn("SELECT COUNT(*) FROM DatMinRS"),
              QStringList({QString::number(Sorted.size())}));
}

// Each trace follows from the sets. For "ABC", A finds 1 to 6, B narrows them to 4, 5 and 6, and
// C, asking for 2 and 8, finds none of those. For "XA" the trace is the single word "{}": X makes
// no call, yet A is already treated as a later criteria and gets a run without rows. The name of a
// case becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    AndOr, DataMiningEngineCases,
    ::testing::Values(
        // The second criteria of an AND sees only the patients the first found.
        TMiningCase{"AndRestrictsTheLaterCriteria", "AND", "AB", "4,5,6", "- {1,2,3,4,5,6}"},
        TMiningCase{"EachLaterCriteriaSeesTheNarrowedList", "AND", "ABC", "",
                    "- {1,2,3,4,5,6} {4,5,6}"},
        TMiningCase{"OrAddsTheNewPatients", "OR", "AC", "1,2,3,4,5,6,8", "- -"},
        // A sub-branch runs on all patients and is intersected afterwards.
        TMiningCase{"ASubBranchIsIntersectedAfterwards", "AND", "A|(BC)", "2,4,5,6", "- - -"},
        TMiningCase{"AnAndInsideAnOr", "OR", "&(AB)C", "4,5,6,2,8", "- {1,2,3,4,5,6} -"},
        // A skipped first child still counts as first: nothing is left to intersect with.
        TMiningCase{"ASkippedFirstChildLeavesTheBranchEmpty", "AND", "XA", "", "{}"},
        TMiningCase{"TheEmptyRootStoresARunWithoutRows", "AND", "", "", ""}),
    [](const ::testing::TestParamInfo<TMiningCase> &Info) { return Info.param.Name; });

// A finds 1 to 6 with their last names, C asks for 2 and 8, so patient 2 alone remains. The two
// values at the end also show that the last names of the five dropped patients are not stored.
TEST_F(DataMiningEngineEndToEnd, ColumnsOfBothCriteriaAreStoredWithTheirValues) {
    TMiningTree Tree(QStringLiteral("AND"));
    Add(Tree.Root(), 'A', QStringLiteral("LastName"));
    Add(Tree.Root(), 'C', QStringLiteral("ChartNumber"));
    const QString Run = this->Run(Tree);
    EXPECT_EQ(Found(), "2");
    const QString Where = QStringLiteral(" WHERE DATAMININGID = '%1'").arg(Run);
    EXPECT_EQ(ClientColumn("SELECT COLUMNNAME || ' ' || COLUMNDATATYPE FROM DATAMININGCOLUMNS" +
                           Where + " ORDER BY COLUMNNAME"),
              QStringList({"ChartNumber S", "LastName S"}));
    // Values carry just the ID of their column, so the name has to be joined in. The join uses run
    // and column ID together, which ties each value to a column of its own run.
    EXPECT_EQ(ClientColumn("SELECT c.COLUMNNAME || '=' || v.STRINGVALUE FROM DATAMININGVALUES v "
                           "JOIN DATAMININGCOLUMNS c ON c.DATAMININGID = v.DATAMININGID AND "
                           "c.DATAMININGCOLUMNID = v.DATAMININGCOLUMNID WHERE v.DATAMININGID = '" +
                           Run + "' ORDER BY c.COLUMNNAME"),
              QStringList({"ChartNumber=ALV002", "LastName=Alvarez"}));
}

// The patients of A are already in DatMinRS when F is called, as the trace proves, so the zero
// counts mean that written rows were taken back. A also carries a result column, so the checks on
// the column and value tables concern this run too.
TEST_F(DataMiningEngineEndToEnd, AFailedCriteriaLeavesNoStoredRun) {
    TMiningTree Tree(QStringLiteral("AND"));
    Add(Tree.Root(), 'A', QStringLiteral("LastName"));
    Add(Tree.Root(), 'F');
    EXPECT_EQ(MessageOf<Exception>([&] { Run(Tree); }), "The criteria failed");
    // The second criteria was handed the first one's patients before it failed.
    EXPECT_EQ(MineTrace(), QStringList({"-", "{1,2,3,4,5,6}"}));
    for (const char *Table : {"DatMinMN", "DatMinRS", "DATAMININGCOLUMNS", "DATAMININGVALUES"})
        EXPECT_EQ(ClientColumn(QStringLiteral("SELECT COUNT(*) FROM ") + Table), QStringList({"0"}))
            << Table;
}

// The lists hold "PatientID=DataMiningResultID" lines sorted by patient. The first has the
// patients 1 to 6, and mid(3) drops the lines of 1, 2 and 3. Equal lines mean equal result IDs, so
// the rows of 4, 5 and 6 were left in place and not deleted and inserted anew. The second B
// removes nobody.
TEST_F(DataMiningEngineEndToEnd, LaterCriteriaRemoveOnlyThePatientsThatDropOut) {
    TMiningTree Tree(QStringLiteral("AND"));
    Add(Tree.Root(), 'A');
    Add(Tree.Root(), 'B');
    Add(Tree.Root(), 'B');
    const QString Run = this->Run(Tree);
    EXPECT_EQ(Found(), "4,5,6");
    // Must stop the test on a mismatch, since the lines below index both entries. Three criteria
    // give two entries because the first call is unrestricted.
    ASSERT_EQ(RowTrace().size(), 2);
    // The rows of the patients that stay are the same rows at each step and in the stored run.
    EXPECT_EQ(RowTrace()[0].size(), 6);
    EXPECT_EQ(RowTrace()[1], RowTrace()[0].mid(3));
    EXPECT_EQ(RowsOfRun(Run), RowTrace()[1]);
    // Takes what follows the first '=', which is the row's ID, and expects 32 characters, so an
    // empty ID cannot make the comparisons above pass.
    for (const QString &Row : RowTrace()[1])
        EXPECT_EQ(Row.section(QLatin1Char('='), 1).size(), 32) << Row.toStdString();
}

// Here the run has both inserted rows and deleted some before it fails: A stores 1 to 6, B takes
// out 1, 2 and 3, and F is handed the remaining 4, 5 and 6. Taking back the run has to cover both
// kinds of change.
TEST_F(DataMiningEngineEndToEnd, AFailureAfterTheFirstRemovalLeavesNoStoredRun) {
    TMiningTree Tree(QStringLiteral("AND"));
    Add(Tree.Root(), 'A');
    Add(Tree.Root(), 'B');
    Add(Tree.Root(), 'F');
    EXPECT_EQ(MessageOf<Exception>([&] { Run(Tree); }), "The criteria failed");
    EXPECT_EQ(MineTrace(), QStringList({"-", "{1,2,3,4,5,6}", "{4,5,6}"}));
    for (const char *Table : {"DatMinMN", "DatMinRS", "DATAMININGCOLUMNS", "DATAMININGVALUES"})
        EXPECT_EQ(ClientColumn(QStringLiteral("SELECT COUNT(*) FROM ") + Table), QStringList({"0"}))
            << Table;
}

TEST_F(DataMiningEngineEndToEnd, AServerFailureWhileStoringLeavesNoStoredRun) {
    // The run's rows go in whole lists before the values, whose insert the server refuses.
    LocalServerLogin::TDatabaseFile File(FServer.DatabaseFile());
    // The trigger is written straight into the server's database file and aborts the first insert
    // of a value. Its text travels back in the exception's message, which is how the test knows
    // that this insert failed and not something earlier.
    File.Exec(QStringLiteral("CREATE TRIGGER RefuseValues BEFORE INSERT ON DATAMININGVALUES "
                             "BEGIN SELECT RAISE(ABORT, 'values refused'); END"));
    TMiningTree Tree(QStringLiteral("AND"));
    Add(Tree.Root(), 'A');
    // The result column is what makes the test work: without it the run would have no values to
    // store, the trigger would not fire and the run would succeed.
    Add(Tree.Root(), 'B', QStringLiteral("LastName"));
    EXPECT_TRUE(MessageOf<Exception>([&] { Run(Tree); }).contains("values refused"));
    EXPECT_EQ(MineTrace(), QStringList({"-", "{1,2,3,4,5,6}"}));
    for (const char *Table : {"DatMinMN", "DatMinRS", "DATAMININGCOLUMNS", "DATAMININGVALUES"})
        EXPECT_EQ(ClientColumn(QStringLiteral("SELECT COUNT(*) FROM ") + Table), QStringList({"0"}))
            << Table;
}

TEST_F(DataMiningEngineEndToEnd, AListIsBoundWholeAndExpandedByTheServer) {
    // Texts that would break a list assembled by hand: a single quote, JSON delimiters followed by
    // an SQL statement, a backslash with a line break, an empty entry and characters beyond ASCII.
    // They have to come back unchanged and in the same order.
    const QStringList Odd{
        QStringLiteral("O'Brien"), QStringLiteral("\"x\", ']') ; DELETE FROM Patients; --"),
        QStringLiteral("back\\slash\nnew line"), QString(), QStringLiteral("Zo\u00eb \u4e2d")};
    // Sends the list as a single parameter and lets json_each turn it into rows. The key of an
    // array element is its position, so ordering by it restores the order of the list.
    auto Expanded = [](const QString &List) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral("SELECT value FROM json_each(:List) ORDER BY key"));
        Query.ParamByName(QStringLiteral("List"))->SetAsString(List);
        Query.Open();
        QStringList Values;
        for (; !Query.Eof(); Query.Next())
            Values << Query.Fields()[0]->AsString();
        return Values;
    };
    // Taken before the odd texts are sent and compared again afterwards: an equal count shows that
    // the DELETE inside one of them was treated as data.
    const QStringList Patients = ClientColumn(QStringLiteral("SELECT COUNT(*) FROM Patients"));
    EXPECT_EQ(Expanded(ZOLTSqlList(Odd)), Odd);
    // The smallest int is written as a subtraction because 2147483648 alone does not fit an int,
    // and the minus sign would be applied only after that. The two extremes show that no digit or
    // sign is lost on the way.
    EXPECT_EQ(Expanded(ZOLTSqlList(QList<int>{7, -1, 2147483647, -2147483647 - 1})),
              QStringList({"7", "-1", "2147483647", "-2147483648"}));
    EXPECT_EQ(Expanded(ZOLTSqlList(QStringList())), QStringList());
    EXPECT_EQ(Expanded(ZOLTSqlList(QList<int>())), QStringList());
    EXPECT_EQ(ClientColumn(QStringLiteral("SELECT COUNT(*) FROM Patients")), Patients);

    // An empty list removes nothing; a malformed one fails the batch, which keeps nothing.
    const QString Insert =
        QStringLiteral("INSERT INTO DatMinRS (DataMiningID, DataMiningResultID, PatientID) "
                       "VALUES ('RUN', :Row, :Patient)");
    ExecClientSQL(Insert, {{QStringLiteral("Row"), Variant(QString(32, QLatin1Char('A')))},
                           {QStringLiteral("Patient"), Variant(1)}});
    const QString Delete = QStringLiteral("DELETE FROM DatMinRS WHERE DataMiningID = 'RUN' AND "
                                          "PatientID IN (SELECT value FROM json_each(:List))");
    // An empty list expands to no rows, and IN over no rows matches nothing, so the row just
    // inserted has to survive.
    ExecClientSQL(Delete, {{QStringLiteral("List"), Variant(ZOLTSqlList(QList<int>()))}});
    EXPECT_EQ(ClientColumn(QStringLiteral("SELECT COUNT(*) FROM DatMinRS")), QStringList({"1"}));
    EXPECT_TRUE(
        MessageOf<Exception>([&] {
            // The insert for patient 2 succeeds, then the cut-off list "[1," makes json_each
            // raise. The exception leaves the transaction, which rolls back the insert as well, so
            // patient 1 is the only row at the end.
            ZOLTAdminInTransaction([&] {
                ExecClientSQL(Insert,
                              {{QStringLiteral("Row"), Variant(QString(32, QLatin1Char('B')))},
                               {QStringLiteral("Patient"), Variant(2)}});
                ExecClientSQL(Delete, {{QStringLiteral("List"), Variant(QStringLiteral("[1,"))}});
            });
        }).contains("JSON"));
    EXPECT_EQ(ClientColumn(QStringLiteral("SELECT PatientID FROM DatMinRS")), QStringList({"1"}));
}

// Needs no server, as the nodes are plain objects. The index is compared with regard to case:
// "and" is not a branch, and asking for its mode raises instead of falling back to a default.
TEST(DataMiningEngine, OnlyAndAndOrAreBranches) {
    TMiningNode Top;
    TMiningNode *Criteria = Top.Branch(QStringLiteral("and"));
    EXPECT_FALSE(IsBranch(*Criteria));
    EXPECT_EQ(MessageOf<Exception>([&] { BranchNodeType(*Criteria); }),
              "BranchNodeType: Node not a branch");
    EXPECT_EQ(BranchNodeType(*Top.Branch(QStringLiteral("OR"))), TDataMiningMode::dmmOr);
}

namespace {

using TWindowSession = LocalServerLogin::TSession;

// The window over the demo practice, opened as the navigator opens it, with the SQL criteria
// type offered in its available list.
class DataMiningWindowEndToEnd
    : public TLocalServerSuite<TZOLTGlobalsTest<TServerKeyGlobals<TSearchTestGlobals>, 1000, 760>,
                               TWindowSession> {
protected:
    // Runs once for the suite: all window tests share one server and one practice, so runs and
    // changes made by one test are still there for the next. Tests that count stored runs
    // therefore start with DeleteEarlierRuns.
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        AdminID = File.Rows(QStringLiteral("SELECT UserID FROM Users WHERE UserName = 'admin'"))
                      .value(0)
                      .toInt();
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        // The running program is added as a plug-in under its own file name, and that is how the
        // group and the items registered in this file reach the window. It has to happen before a
        // window is opened, and after the base class has created the globals.
        FGlobals->PlugInManager->AddPlugIn(ZOLTLib::GetModuleFileName(nullptr), false, true);
        // Runs belong to the session's user.
        Login().UserID = AdminID;
        for (const char *ID : {"Data Mining Criteria", "Data Mining Result"})
            Login().Values[QLatin1String(ID)] = 0xF;
        RecalledPatient() = 0;
        // The dialog settings are static and survive a test. Cleared, they mean "cancel a new
        // criteria", so a test that forgets to set DialogLines gets no node rather than the SQL of
        // the test before.
        TSqlCriteriaType::DialogLines.clear();
        TSqlCriteriaType::KeepOpen = false;
        TSqlCriteriaType::OpenDialog.reset();
    }
    void TearDown() override {
        TLocalServerSuite::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    static QList<TfrmDataMining *> Windows() {
        QList<TfrmDataMining *> Found;
        // The list holds every open form; the cast yields null for other classes and for a pointer
        // whose form is already gone, so both are passed over.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Window = qobject_cast<TfrmDataMining *>(Form.data()))
                Found << Window;
        return Found;
    }
    // Opened as the navigator opens it, with the SQL criteria type focused in the available list.
    static TfrmDataMining *Open() {
        OpenDataMining();
        return Offering(Windows().value(0));
    }
    // Focuses the one criteria type below the group, because actAddSelected adds whatever is
    // focused in that list. If the group does not have exactly one entry, the focus is left alone.
    // Tests that create the window themselves call this directly.
    static TfrmDataMining *Offering(TfrmDataMining *Window) {
        TTreeListNode *Group = Window->tlsAvailCrit->TopNode();
        if (Group && Group->Count() == 1)
            Window->tlsAvailCrit->SetFocusedNode(Group->Items(0));
        return Window;
    }
    // Adds a criteria under the focused node, its dialog confirmed with the SQL.
    static void AddCriteria(TfrmDataMining *Window, const char *Sql) {
        // The lines stay set after the call, so triggering actAddSelected again would confirm with
        // the same SQL. A test that wants a result column sets DialogLines itself, since this
        // method passes on the SQL line alone.
        TSqlCriteriaType::DialogLines = {QStringLiteral("SQL=") + QLatin1String(Sql)};
        Window->actAddSelected->trigger();
    }
    // The focused stored run's text in the column of the field.
    static QString StoredText(TfrmDataMining *Window, const char *Field) {
        TdxDBGrid *Grid = Window->grdStored;
        return Grid->RowDisplayText(Grid->FocusedRow(),
                                    Grid->ColumnByFieldName(QLatin1String(Field)));
    }
    // The data-change message of a run described in any session.
    static void RunChanged(const QString &Run) {
        ZOLTGlobals()->MessageReceiverList->SendMessage(
            nullptr,
            new TZOLTMessageStringID(QStringLiteral("Data Mining Result"),
                                     TZOLTDataChangeMessageChangeType::ctEdited, Run),
            true);
    }
    // Runs of earlier tests of the suite go first.
    static void DeleteEarlierRuns(TfrmDataMining *Window) {
        // Asks for a row first: with an empty list the action is disabled, which a test below
        // checks. The ASSERT at the end leaves just this method when it fails; the calling test
        // records the failure and goes on.
        if (Window->grdStored->RecordCount() > 0) {
            TMessageBoxAnswerer Answers({mrYes});
            Window->actDeleteAllStored->trigger();
        }
        ASSERT_EQ(Window->grdStored->RecordCount(), 0);
    }
    // Gives the labels of the direct children only, in their order; deeper levels are not visited.
    static QStringList Texts(TTreeListNode *Branch) {
        QStringList Out;
        for (int I = 0; I < Branch->Count(); ++I)
            Out << Branch->Items(I)->Strings(0);
        return Out;
    }

    static inline int AdminID = 0;
};

} // namespace

TEST_F(DataMiningWindowEndToEnd, TheWindowMinesItsTreeAndOpensOnlyOnce) {
    TfrmDataMining *Window = Open();
    // The second call has to find the window that is already open, so the count stays at one.
    OpenDataMining();
    EXPECT_EQ(Windows().size(), 1);
    ASSERT_EQ(Window->tlsCriteria->Count(), 1);
    TTreeListNode *Root = Window->tlsCriteria->TopNode();
    EXPECT_EQ(Root->Strings(1), "AND");
    EXPECT_FALSE(Window->Modified());
    EXPECT_EQ(Window->pgcMain->tabText(Window->pgcMain->currentIndex()), "Setup");
    ASSERT_NE(Window->stbMain, nullptr);
    EXPECT_EQ(Window->stbMain->parentWidget(), Window->pgcMain->parentWidget());

    AddCriteria(Window, "SELECT PatientID FROM Patients WHERE PatientID <= 6");
    // Added under the root though a criteria is focused now.
    AddCriteria(Window, "SELECT PatientID FROM Patients WHERE PatientID BETWEEN 4 AND 9");
    EXPECT_TRUE(Window->Modified());
    ASSERT_EQ(Root->Count(), 2);
    EXPECT_EQ(Root->Items(0)->Strings(0), "Patients of SQL=SELECT PatientID FROM Patients WHERE "
                                          "PatientID <= 6");
    // The third text column numbers the criteria in the order they were added. The second holds
    // the type's index, or "AND" and "OR" for a branch.
    EXPECT_EQ(QStringList({Root->Items(0)->Strings(2), Root->Items(1)->Strings(2)}),
              QStringList({"0", "1"}));
    EXPECT_EQ(Root->Items(1)->Strings(1), "SQLCRITERIA");

    Window->actStartMining->trigger();
    EXPECT_EQ(Window->pgcMain->currentIndex(), 1);
    ASSERT_EQ(Window->tlsResults->Count(), 3);
    // The stored run as shown, in the stored rows' order.
    QList<int> Shown = Window->ResultPatientIDs();
    // The order of the result rows is not fixed here, so a sorted copy is compared. Checks further
    // down use ResultPatientIDs unsorted on both sides, since there the order itself matters.
    std::sort(Shown.begin(), Shown.end());
    EXPECT_EQ(Shown, QList<int>({4, 5, 6}));
    EXPECT_EQ(ClientColumn(QStringLiteral("SELECT PatientID FROM DatMinRS WHERE DataMiningID = "
                                          "'%1' ORDER BY PatientID")
                               .arg(Window->Data()->DataMiningID())),
              QStringList({"4", "5", "6"}));

    // Without a focused row "Edit Patient" opens nothing.
    const int Forms = int(Screen().FormList().size());
    // Mining leaves no result row focused, and -1 is what the window reports for that. The number
    // of open forms taken before shows that the edit action opened nothing.
    EXPECT_EQ(Window->GetCurrentPatientID(), -1);
    Window->actEditPatient->trigger();
    EXPECT_EQ(int(Screen().FormList().size()), Forms);
    // The labels get every result patient in the tree's order.
    EXPECT_FALSE(Window->actPrintLabels->isEnabled());
    QList<int> Labelled;
    // Label printing is a callback that the window does not provide itself, which is why the
    // action was disabled until now. The callback holds references to locals of this test, so it
    // must be taken off again before the test ends. A wrong parent yields an empty list, which
    // then fails the comparison.
    RegisterDataMiningPrintLabels([&](const QList<int> &IDs, QWidget *Parent) {
        Labelled = Parent == Window ? IDs : QList<int>();
    });
    // Recomputes which actions are enabled now that a callback is present. A disabled action
    // ignores trigger(), so without this step Labelled would stay empty.
    Window->UpdateCommands();
    Window->actPrintLabels->trigger();
    RegisterDataMiningPrintLabels({});
    EXPECT_EQ(Labelled, Window->ResultPatientIDs());
    Window->tlsResults->SetFocusedNode(Window->tlsResults->Items(1));
    EXPECT_EQ(Window->GetCurrentPatientID(), Window->ResultPatientIDs().at(1));

    // The patient list report's options get the same patients.
    Window->actPrintList->trigger();
    TfrmPatientListOptions *Options = nullptr;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Found = qobject_cast<TfrmPatientListOptions *>(Form.data()))
            Options = Found;
    ASSERT_NE(Options, nullptr);
    QStringList Listed;
    TClientDataSet *List = Options->fraPatientMultiSelect->memList;
    for (List->First(); !List->Eof(); List->Next())
        Listed << List->FieldByName(QStringLiteral("PatientID"))->AsString();
    QStringList InTree;
    for (int ID : Window->ResultPatientIDs())
        InTree << QString::number(ID);
    EXPECT_EQ(Listed, InTree);
}

TEST_F(DataMiningWindowEndToEnd, BranchesCancelledDialogsAndDeletingKeepTheRoot) {
    TfrmDataMining *Window = Open();
    TTreeListNode *Root = Window->tlsCriteria->TopNode();
    // A new criteria whose dialog is cancelled loses its node.
    Window->actAddSelected->trigger();
    EXPECT_EQ(Root->Count(), 0);
    EXPECT_EQ(Window->tlsCriteria->Count(), 1);

    AddCriteria(Window, "SELECT PatientID FROM Patients WHERE PatientID <= 6");
    // The new branch goes under the focused node, so the root is focused first. Afterwards the
    // branch itself has the focus, and the next criteria lands in it without another step.
    Window->tlsCriteria->SetFocusedNode(Root);
    Window->actAddOr->trigger();
    TTreeListNode *Or = Root->GetLastChild();
    EXPECT_EQ(Or->Strings(1), "OR");
    AddCriteria(Window, "SELECT PatientID FROM Patients WHERE PatientID IN (2, 8)");
    EXPECT_EQ(Or->Count(), 1);

    // AND to OR keeps the children in their order.
    Window->tlsCriteria->SetFocusedNode(Root);
    // Which actions are shown depends on the kind of the focused node: a branch offers the change
    // of its mode, a criteria offers editing. The text names the mode it would change to, so it
    // flips with each use.
    EXPECT_TRUE(Window->actChangeBranch->isVisible());
    EXPECT_FALSE(Window->actEditCriteria->isVisible());
    EXPECT_EQ(Window->actChangeBranch->text(), "Change to OR");
    const QStringList Before = Texts(Root);
    Window->actChangeBranch->trigger();
    EXPECT_EQ(Root->Strings(1), "OR");
    EXPECT_EQ(Root->Strings(0), "OR Branch - all items under this branch will be ORed together");
    EXPECT_EQ(Texts(Root), Before);
    EXPECT_EQ(Window->actChangeBranch->text(), "Change to AND");

    // Deleting with the root among the selected nodes deletes the others only.
    Window->tlsCriteria->ClearSelection();
    // Both the root and the OR branch are selected. The branch goes together with the criteria in
    // it, while the root and its remaining criteria stay, with the mode the root was changed to
    // above.
    Root->SetSelected(true);
    Or->SetSelected(true);
    {
        TMessageBoxAnswerer Answers({mrYes});
        Window->actDelete->trigger();
        ASSERT_EQ(Answers.Shown.size(), 1);
        EXPECT_TRUE(Answers.Shown.front().contains(
            "Are you sure you want to delete the selected criteria?"));
    }
    ASSERT_EQ(Window->tlsCriteria->Count(), 1);
    EXPECT_EQ(Window->tlsCriteria->TopNode()->Count(), 1);
    EXPECT_EQ(Window->tlsCriteria->TopNode()->Strings(1), "OR");
}

TEST_F(DataMiningWindowEndToEnd, ADialogWhoseNodeIsGoneWritesNothing) {
    TfrmDataMining *Window = Open();
    TTreeListNode *Root = Window->tlsCriteria->TopNode();
    // The dialog stays open from here on, so each criteria added below keeps its node without any
    // text. The test's own shared_ptr copies keep the objects alive after OpenDialog is
    // overwritten by the next one.
    TSqlCriteriaType::KeepOpen = true;
    Window->actAddSelected->trigger();
    ASSERT_EQ(Root->Count(), 1);
    std::shared_ptr<TDataMiningCriteria> Dialog = TSqlCriteriaType::OpenDialog;
    ASSERT_TRUE(Dialog && Dialog->Attached());
    // Confirmed while its node stands: the node shows the text.
    Dialog->SetDisplayText(QStringLiteral("Früh"));
    EXPECT_EQ(Root->Items(0)->Strings(0), "Früh");

    Window->tlsCriteria->ClearSelection();
    Root->Items(0)->SetSelected(true);
    {
        TMessageBoxAnswerer Answers({mrYes});
        Window->actDelete->trigger();
    }
    EXPECT_EQ(Root->Count(), 0);
    EXPECT_FALSE(Dialog->Attached());
    // Once its node is gone the criteria ignores the new text altogether: it keeps "Früh" and
    // touches no node.
    Dialog->SetDisplayText(QStringLiteral("Spät"));
    EXPECT_EQ(Dialog->DisplayText(), "Früh");

    // Cleared criteria and a closed window let go of the dialogs' criteria too.
    Window->actAddSelected->trigger();
    std::shared_ptr<TDataMiningCriteria> Cleared = TSqlCriteriaType::OpenDialog;
    Window->ClearCriteria(true);
    EXPECT_FALSE(Cleared->Attached());
    Window->actAddSelected->trigger();
    std::shared_ptr<TDataMiningCriteria> Closed = TSqlCriteriaType::OpenDialog;
    ASSERT_TRUE(Closed->Attached());
    // Destroying the window must detach the criteria that open dialogs still hold. The two calls
    // that follow would otherwise reach into a tree that no longer exists.
    delete Window;
    EXPECT_FALSE(Closed->Attached());
    Closed->SetDisplayText(QStringLiteral("Zu spät"));
    Closed->Cancel();
    EXPECT_TRUE(Windows().isEmpty());
}

TEST_F(DataMiningWindowEndToEnd, ADocumentIsLoadedIntoTheTree) {
    TfrmDataMining *Window = Open();
    // Built from the tree and loaded back: the criteria keep their node and type (one no module
    // registers gets no criteria object, so it cannot be mined).
    AddCriteria(Window, "SELECT PatientID FROM Patients WHERE PatientID <= 6");
    const QByteArray Document = BuildCriteriaXML(*Window);
    // With false the tree is left without a root, with true it gets a fresh AND root. The empty
    // tree makes sure that everything found afterwards came from the document.
    Window->ClearCriteria(false);
    EXPECT_EQ(Window->tlsCriteria->Count(), 0);
    LoadCriteriaFromXML(Document, *Window);
    ASSERT_EQ(Window->tlsCriteria->Count(), 1);
    TTreeListNode *Root = Window->tlsCriteria->TopNode();
    ASSERT_EQ(Root->Count(), 1);
    EXPECT_EQ(Root->Items(0)->Strings(1), "SQLCRITERIA");
    ASSERT_NE(Root->Items(0)->Data(), nullptr);
    EXPECT_FALSE(Window->Modified());
    // replace() changes the array it is called on, so it works on a copy of the constant document.
    // The load builds new nodes, and for that reason Root has to be fetched again before it is
    // used.
    LoadCriteriaFromXML(QByteArray(Document).replace("SQLCRITERIA", "NOSUCHCRITERIA"), *Window);
    Root = Window->tlsCriteria->TopNode();
    ASSERT_EQ(Root->Count(), 1);
    EXPECT_EQ(Root->Items(0)->Strings(1), "NOSUCHCRITERIA");
    EXPECT_EQ(Root->Items(0)->Data(), nullptr);

    // A document without any criteria element gets a new AND root.
    LoadCriteriaFromXML("<?xml version=\"1.0\"?>\r\n<DATAMINING><CRITERIALIST><NAME>x</NAME>"
                        "</CRITERIALIST></DATAMINING>",
                        *Window);
    ASSERT_EQ(Window->tlsCriteria->Count(), 1);
    EXPECT_EQ(Window->tlsCriteria->TopNode()->Strings(1), "AND");
    EXPECT_EQ(Window->tlsCriteria->TopNode()->Count(), 0);
}

TEST_F(DataMiningWindowEndToEnd, StoredRunsAreListedAndDeletedWhole) {
    TfrmDataMining *Window = Open();
    DeleteEarlierRuns(Window);
    EXPECT_FALSE(Window->actDeleteAllStored->isEnabled());

    // The empty root stores a run without rows; a second run with rows and a column.
    Window->actStartMining->trigger();
    const QString Empty = Window->Data()->DataMiningID();
    EXPECT_EQ(Window->tlsResults->Count(), 0);
    // Set by hand instead of through AddCriteria, because this criteria needs a Column line
    // besides its SQL. The column is what gives the run rows in DATAMININGCOLUMNS and
    // DATAMININGVALUES.
    TSqlCriteriaType::DialogLines = {
        QStringLiteral("SQL=SELECT PatientID, LastName FROM Patients WHERE PatientID IN (2, 8)"),
        QStringLiteral("Column=LastName")};
    Window->actAddSelected->trigger();
    Window->actStartMining->trigger();
    const QString WithRows = Window->Data()->DataMiningID();
    ASSERT_EQ(Window->grdStored->RecordCount(), 2);
    EXPECT_EQ(Window->FocusedStoredID(), WithRows);
    const auto Count = [](const char *Table, const QString &Run) {
        return ClientColumn(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DataMiningID = '%2'")
                                .arg(QLatin1String(Table), Run))
            .value(0);
    };
    EXPECT_EQ(Count("DatMinRS", WithRows), "2");
    EXPECT_EQ(Count("DATAMININGVALUES", WithRows), "2");
    // Shown with the fixed columns and the run's own, each value on its patient's row.
    ASSERT_EQ(Window->tlsResults->ColumnCount(), 7);
    EXPECT_EQ(Window->tlsResults->Columns(3)->Caption(), "First Name");
    EXPECT_EQ(Window->tlsResults->Columns(6)->Caption(), "LastName");
    ASSERT_EQ(Window->tlsResults->Count(), 2);
    for (int I = 0; I < 2; ++I)
        EXPECT_EQ(Window->tlsResults->Items(I)->Strings(6),
                  Window->tlsResults->Items(I)->Strings(2));
    // A value naming a column the run does not have is skipped; the others still show.
    LocalServerLogin::TDatabaseFile(Server->DatabaseFile())
        .Exec(QStringLiteral("UPDATE DATAMININGVALUES SET DATAMININGCOLUMNID = 'GONE' WHERE "
                             "rowid = (SELECT MIN(rowid) FROM DATAMININGVALUES WHERE "
                             "DATAMININGID = '%1')")
                  .arg(WithRows));
    {
        TCapturedMessages Log(QtWarningMsg);
        Window->RefreshStoredResults(WithRows);
        EXPECT_EQ(Log.Messages().filter("column the run does not have").size(), 1);
    }
    ASSERT_EQ(Window->tlsResults->Count(), 2);
    // Adds up the empty cells of the two rows. A sum of 1 says that one value was dropped and the
    // other still shows, whichever row it belongs to.
    EXPECT_EQ(int(Window->tlsResults->Items(0)->Strings(6).isEmpty()) +
                  int(Window->tlsResults->Items(1)->Strings(6).isEmpty()),
              1);

    // Deleting the focused run removes its header, rows, columns and values.
    Window->grdStored->ClearRowSelection();
    Window->grdStored->SetRowSelected(Window->grdStored->FocusedRow(), true);
    {
        TMessageBoxAnswerer Answers({mrYes});
        Window->actDeleteStored->trigger();
        ASSERT_EQ(Answers.Shown.size(), 1);
        EXPECT_TRUE(Answers.Shown.front().contains(
            "Are you sure you want to delete the selected results?"));
    }
    for (const char *Table : {"DatMinMN", "DatMinRS", "DATAMININGCOLUMNS", "DATAMININGVALUES"})
        EXPECT_EQ(Count(Table, WithRows), "0") << Table;
    ASSERT_EQ(Window->grdStored->RecordCount(), 1);
    EXPECT_EQ(Window->FocusedStoredID(), Empty);

    // Delete All asks first; No keeps them.
    {
        TMessageBoxAnswerer Answers({mrNo});
        Window->actDeleteAllStored->trigger();
        ASSERT_EQ(Answers.Shown.size(), 1);
        EXPECT_TRUE(Answers.Shown.front().contains("THERE IS NO UNDO FOR THIS OPERATION!"));
    }
    EXPECT_EQ(Window->grdStored->RecordCount(), 1);
    {
        TMessageBoxAnswerer Answers({mrYes});
        Window->actDeleteAllStored->trigger();
    }
    EXPECT_EQ(Window->grdStored->RecordCount(), 0);
    EXPECT_EQ(Count("DatMinMN", Empty), "0");
}

TEST_F(DataMiningWindowEndToEnd, RerunCriteriaLoadsTheRunsTreeBack) {
    TfrmDataMining *Window = Open();
    AddCriteria(Window, "SELECT PatientID FROM Patients WHERE PatientID <= 6");
    Window->actStartMining->trigger();
    const QString Run = Window->Data()->DataMiningID();
    ASSERT_EQ(Window->FocusedStoredID(), Run);
    // Changes the tree after the run: an OR branch is added that the stored run does not know. The
    // reload has to bring back the single criteria that was mined, and the unsaved change is what
    // brings up the question.
    Window->tlsCriteria->SetFocusedNode(Window->tlsCriteria->TopNode());
    Window->actAddOr->trigger();
    ASSERT_TRUE(Window->Modified());
    {
        TMessageBoxAnswerer Answers({mrYes});
        Window->actRerunCriteria->trigger();
        ASSERT_EQ(Answers.Shown.size(), 1);
        EXPECT_TRUE(Answers.Shown.front().contains("This will overwrite all criteria."));
    }
    EXPECT_EQ(Window->pgcMain->currentIndex(), 0);
    EXPECT_FALSE(Window->Modified());
    ASSERT_EQ(Window->tlsCriteria->Count(), 1);
    TTreeListNode *Root = Window->tlsCriteria->TopNode();
    EXPECT_EQ(Root->Strings(1), "AND");
    ASSERT_EQ(Root->Count(), 1);
    EXPECT_EQ(Root->Items(0)->Strings(1), "SQLCRITERIA");
    EXPECT_EQ(Root->Items(0)->Strings(0),
              "Patients of SQL=SELECT PatientID FROM Patients WHERE PatientID <= 6");
    // Not started again.
    EXPECT_EQ(Window->Data()->DataMiningID(), Run);

    // Another session describes the run; its data-change message lists the runs again.
    LocalServerLogin::TDatabaseFile(Server->DatabaseFile())
        .Exec(QStringLiteral("UPDATE DatMinMN SET DATAMININGNAME = 'Rückruf März' WHERE "
                             "DataMiningID = '%1'")
                  .arg(Run));
    // The new name was written past the window, so it shows only if the message makes the window
    // read the list again. The focus has to stay on the same run.
    RunChanged(Run);
    EXPECT_EQ(Window->FocusedStoredID(), Run);
    EXPECT_EQ(StoredText(Window, "DATAMININGNAME"), "Rückruf März");
}

namespace {

// The file dialogs answered with the test's file.
class TFileDataMining : public TfrmDataMining {
public:
    using TfrmDataMining::TfrmDataMining;
    // The three dialogs share one file name. A test sets FileName before it triggers an action,
    // and changes it to move on to another file.
    QString PromptForImportFileName() override { return FileName; }
    QString PromptForExportFileName() override { return FileName; }
    QString PromptForCSVFileName() override { return FileName; }
    QString FileName;
};

} // namespace

TEST_F(DataMiningWindowEndToEnd, CriteriaAreExportedToAFileAndImportedBack) {
    // The subclass is created directly, because the navigator's way would open a plain
    // TfrmDataMining with real file dialogs. No criteria type is focused here, since the test adds
    // just a branch.
    auto *Window = TfrmZOLTForm::CreateMDISizeable<TFileDataMining>(&Application());
    Window->Open(nullptr);
    QTemporaryDir Folder;
    Window->FileName = Folder.filePath(QStringLiteral("Rückrufe.xml"));
    Window->tlsCriteria->SetFocusedNode(Window->tlsCriteria->TopNode());
    Window->actAddOr->trigger();
    {
        TMessageBoxAnswerer Answers({mrOk});
        Window->actExport->trigger();
        ASSERT_EQ(Answers.Shown.size(), 1);
        EXPECT_TRUE(Answers.Shown.front().contains("File Successfully saved"));
    }
    Window->ClearCriteria(true);
    ASSERT_EQ(Window->tlsCriteria->TopNode()->Count(), 0);
    Window->actImport->trigger();
    // Importing counts as a change to the criteria, unlike loading a stored run's tree or a saved
    // set, both of which leave the window unmodified.
    EXPECT_TRUE(Window->Modified());
    ASSERT_EQ(Window->tlsCriteria->TopNode()->Count(), 1);
    EXPECT_EQ(Window->tlsCriteria->TopNode()->Items(0)->Strings(1), "OR");

    // A file that is no document leaves the tree as it was.
    QFile Broken(Folder.filePath(QStringLiteral("broken.xml")));
    ASSERT_TRUE(Broken.open(QIODevice::WriteOnly));
    Broken.write("<DATAMINING><CRITERIA>");
    Broken.close();
    Window->FileName = Broken.fileName();
    {
        TMessageBoxAnswerer Answers({mrYes});
        // The method is called directly and not through its action, so the exception arrives here.
        // The prepared answer keeps a question about the existing criteria from blocking the test.
        // The document is cut off with both elements still open.
        EXPECT_THROW(Window->ImportCriteria(), Exception);
    }
    ASSERT_EQ(Window->tlsCriteria->Count(), 1);
    EXPECT_EQ(Window->tlsCriteria->TopNode()->Count(), 1);
}

namespace {

// A drag of the selected criteria nodes over and onto a point of the tree, as Qt delivers it
// (the offscreen platform runs no real drag); whether the move over it was taken.
bool DragSelectedTo(TdxTreeList *Tree, const QPoint &Point) {
    // The drag data is made from the tree's current selection, so the nodes have to be clicked
    // first. It must live until the drop is handled, as the events just point to it. The drop is
    // sent even when the move was refused, so a refused drag also shows that the drop itself
    // changes nothing.
    std::unique_ptr<QMimeData> Data(Tree->CreateDragData());
    QDragEnterEvent Enter(Point, Qt::MoveAction, Data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tree->viewport(), &Enter);
    QDragMoveEvent Move(Point, Qt::MoveAction, Data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tree->viewport(), &Move);
    QDropEvent Drop(Point, Qt::MoveAction, Data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tree->viewport(), &Drop);
    return Move.isAccepted();
}

// Clicks the middle of the node's first cell, so the node must be in view. A plain click selects
// that node alone; with Ctrl it is added to the selection, and the order of the clicks is kept.
void ClickNode(TdxTreeList *Tree, TTreeListNode *Node,
               Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Modifiers,
                      Tree->CellRect(Node, 0).center());
}

// A point 3 pixels left of the node's cell at the height of its row, which the tree treats as its
// indent: a drop there inserts beside the node instead of into it.
QPoint Indent(TdxTreeList *Tree, TTreeListNode *Node) {
    const QRect Cell = Tree->CellRect(Node, 0);
    return {Cell.left() - 3, Cell.center().y()};
}

} // namespace

TEST_F(DataMiningWindowEndToEnd, CriteriaAreDraggedByTheZonesOfTheDropPoint) {
    TfrmDataMining *Window = Open();
    TdxTreeList *Tree = Window->tlsCriteria;
    TTreeListNode *Root = Tree->TopNode();
    for (const char *Range : {"<= 2", "= 3", "= 4"})
        AddCriteria(
            Window,
            (std::string("SELECT PatientID FROM Patients WHERE PatientID ") + Range).c_str());
    Tree->SetFocusedNode(Root);
    Window->actAddAnd->trigger();
    TTreeListNode *Branch = Root->GetLastChild();
    TTreeListNode *C0 = Root->Items(0);
    TTreeListNode *C1 = Root->Items(1);
    TTreeListNode *C2 = Root->Items(2);
    // Nodes are named by comparing pointers, so the names stay right only if a move keeps the node
    // object and does not build a copy. A replaced node would show up as "?".
    const auto Names = [&](TTreeListNode *Parent) {
        QStringList Out;
        for (int I = 0; I < Parent->Count(); ++I) {
            TTreeListNode *N = Parent->Items(I);
            Out << (N == C0 ? "c0" : N == C1 ? "c1" : N == C2 ? "c2" : N == Branch ? "and" : "?");
        }
        return Out.join(QLatin1Char(' '));
    };
    // The drop points come from cell rectangles, which are meaningful only once the window is
    // shown and laid out.
    ShowActive(*Main);
    QApplication::processEvents();

    // Two criteria onto the branch's label: its last children, in the order they were selected.
    ClickNode(Tree, C1);
    ClickNode(Tree, C0, Qt::ControlModifier);
    EXPECT_EQ(Tree->Selection(), QList<TTreeListNode *>({C1, C0}));
    EXPECT_TRUE(DragSelectedTo(Tree, Tree->CellRect(Branch, 0).center()));
    EXPECT_EQ(Names(Root), "c2 and");
    EXPECT_EQ(Names(Branch), "c1 c0");
    EXPECT_TRUE(Window->Modified());
    EXPECT_EQ(Tree->SelectedCount(), 0);

    // Neither the node under the point nor the focused one a branch: refused.
    ClickNode(Tree, C2);
    EXPECT_FALSE(DragSelectedTo(Tree, Tree->CellRect(C0, 0).center()));
    EXPECT_EQ(Names(Root), "c2 and");

    // The branch onto a criteria's indent: inserted before it.
    ClickNode(Tree, Branch);
    EXPECT_TRUE(DragSelectedTo(Tree, Indent(Tree, C2)));
    EXPECT_EQ(Names(Root), "and c2");

    // Onto the empty space below the nodes: the root's last children.
    ClickNode(Tree, C0);
    ClickNode(Tree, Branch, Qt::ControlModifier);
    // At this moment C2 is the lowest row, so 30 pixels below it is empty space; the ASSERT makes
    // sure the point is still inside the tree. The moves below keep the same five nodes, so the
    // point stays below the last row and is used once more.
    const QRect Last = Tree->NodeRect(C2);
    ASSERT_LT(Last.bottom() + 30, Tree->viewport()->height());
    EXPECT_TRUE(DragSelectedTo(Tree, {Last.center().x(), Last.bottom() + 30}));
    EXPECT_EQ(Names(Root), "c2 c0 and");
    EXPECT_EQ(Names(Branch), "c1");
    EXPECT_EQ(Tree->Count(), 1);

    // Onto the root's indent: the root stays the only top-level node.
    ClickNode(Tree, C2);
    ClickNode(Tree, Branch, Qt::ControlModifier);
    EXPECT_TRUE(DragSelectedTo(Tree, Indent(Tree, Root)));
    EXPECT_EQ(Tree->Count(), 1);
    EXPECT_EQ(Names(Root), "c0 c2 and");
    // The root among the selected nodes stays where it is.
    ClickNode(Tree, C0);
    ClickNode(Tree, Root, Qt::ControlModifier);
    EXPECT_TRUE(DragSelectedTo(Tree, {Last.center().x(), Last.bottom() + 30}));
    EXPECT_EQ(Tree->Count(), 1);
    EXPECT_EQ(Tree->TopNode(), Root);
    EXPECT_EQ(Names(Root), "c2 and c0");
    // Right of the cells (the tree shows no header) nothing moves.
    ClickNode(Tree, C2);
    ClickNode(Tree, Branch, Qt::ControlModifier);
    const QRect Cell = Tree->CellRect(C2, 0);
    ASSERT_LT(Cell.right() + 20, Tree->viewport()->width());
    // The return value is left unchecked on purpose of the comparison below: a move to the end
    // would have given "c0 c2 and", so the unchanged order proves that nothing was moved.
    DragSelectedTo(Tree, {Cell.right() + 20, Cell.center().y()});
    EXPECT_EQ(Names(Root), "c2 and c0");
}

TEST_F(DataMiningWindowEndToEnd, ModulesOfferCriteriaWithBitmapsAndResultsActions) {
    TfrmDataMining *Window = Open();
    ASSERT_EQ(Window->tlsAvailCrit->Count(), 1);
    TTreeListNode *Group = Window->tlsAvailCrit->TopNode();
    EXPECT_EQ(Group->Strings(0), "Test criteria");
    EXPECT_FALSE(Group->Values(2).AsBoolean());
    EXPECT_TRUE(Group->Expanded());
    ASSERT_EQ(Group->Count(), 1);
    TTreeListNode *Item = Group->Items(0);
    EXPECT_EQ(Item->Strings(0), "By SQL");
    EXPECT_EQ(Item->Strings(1), "SQLCRITERIA");
    // The group was registered without a bitmap and has no image, shown by -1. The item has one,
    // and uses it in its selected state too.
    EXPECT_EQ(Group->ImageIndex(), -1);
    ASSERT_GE(Item->ImageIndex(), 0);
    EXPECT_EQ(Item->SelectedIndex(), Item->ImageIndex());
    // Reads the middle of the image, well away from the corner pixel that marks the transparent
    // colour, so the registered red must come back unchanged.
    EXPECT_EQ(Window->imgMain->GetImage(Item->ImageIndex()).pixelColor(8, 8),
              QColor(qRgb(200, 30, 30)));

    // The results action: nothing without a focused row, else the row's patient.
    AddCriteria(Window, "SELECT PatientID FROM Patients WHERE PatientID IN (2, 8)");
    Window->actStartMining->trigger();
    const QList<QAction *> Actions = Window->grpResultsPlugIns->actions();
    ASSERT_EQ(Actions.size(), 1);
    EXPECT_EQ(Actions[0]->text(), "Recall");
    EXPECT_FALSE(Actions[0]->icon().isNull());
    ASSERT_TRUE(Window->grpResultsPlugIns->isEnabled());
    // Right after mining no result row is focused. The click must not reach the module's action at
    // all, so the recorded patient stays 0 even though the toolbar is enabled.
    ClickToolbarItem(Window->grpResultsPlugIns, Actions[0]);
    EXPECT_EQ(RecalledPatient(), 0);
    Window->tlsResults->SetFocusedNode(Window->tlsResults->Items(1));
    ClickToolbarItem(Window->grpResultsPlugIns, Actions[0]);
    EXPECT_EQ(RecalledPatient(), Window->ResultPatientIDs().at(1));
    // The results popup holds the modules' actions before the results group.
    EXPECT_EQ(Window->tlsResults->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(Window->tlsResults->actions().value(0), Actions[0]);
    EXPECT_TRUE(Window->tlsResults->actions().contains(Window->actExportCSV));
    EXPECT_TRUE(Window->tlsCriteria->actions().contains(Window->actSave));
    EXPECT_TRUE(Window->grdStored->actions().contains(Window->actPickColumns));
    // The Setup page takes the results toolbars away.
    Window->pgcMain->setCurrentIndex(0);
    EXPECT_FALSE(Window->grpResultsPlugIns->isEnabled());
    EXPECT_TRUE(Window->tbrMining->isEnabled());
}

TEST_F(DataMiningWindowEndToEnd, TheStoredRunsGridShowsFormatsFocusGroupingAndDescriptions) {
    TfrmDataMining *Window = Open();
    DeleteEarlierRuns(Window);
    AddCriteria(Window, "SELECT PatientID FROM Patients WHERE PatientID IN (2, 8)");
    // Mined twice so that the list has two runs, one focused and one not, which the check of the
    // bold row needs. Data() now holds the ID of the second.
    Window->actStartMining->trigger();
    Window->actStartMining->trigger();
    const QString Run = Window->Data()->DataMiningID();
    TdxDBGrid *Grid = Window->grdStored;
    ASSERT_EQ(Grid->RecordCount(), 2);
    // The run's stored date and time in the application's formats.
    LocalServerLogin::TDatabaseFile(Server->DatabaseFile())
        .Exec(QStringLiteral("UPDATE DatMinMN SET RunDate = 46373, RunTime = 0.6 WHERE "
                             "DataMiningID = '%1'")
                  .arg(Run));
    Window->RefreshStoredResults(Run);
    EXPECT_EQ(StoredText(Window, "RUNDATE"), "12/17/2026");
    EXPECT_EQ(StoredText(Window, "RUNTIME"), "02:24 PM");
    EXPECT_EQ(StoredText(Window, "RUNDATETIME"), "12/17/2026 02:24 PM");
    EXPECT_EQ(Window->FocusedStoredID(), Run);

    // The focused row is drawn bold, the other not.
    const auto Bold = [&](int Row) {
        QImage Canvas(10, 10, QImage::Format_ARGB32);
        QPainter Painter(&Canvas);
        TDBGridCellDraw Cell;
        Cell.Canvas = &Painter;
        Cell.Row = Row;
        Cell.Column = Grid->Columns(0);
        Grid->OnCustomDrawCell(Grid, Cell);
        return Cell.Font.bold();
    };
    const int Focused = Grid->FocusedRow();
    EXPECT_TRUE(Bold(Focused));
    EXPECT_FALSE(Bold(1 - Focused));

    // Grouping shows the group panel; Pick Columns opens the column chooser.
    ClickToolbarItem(Window->tbrStoredView, Window->actGrouping);
    EXPECT_TRUE(Grid->ShowGroupPanel());
    ClickToolbarItem(Window->tbrStoredView, Window->actPickColumns);
    ASSERT_NE(Grid->CustomizingForm(), nullptr);
    Grid->EndColumnsCustomizing();

    // Edit Description opens the focused run's editor; its save lists the runs again.
    ClickToolbarItem(Window->tbrStored, Window->actEditDescription);
    auto *Editor = Last<TfrmDataMiningResultsEditor>();
    ASSERT_NE(Editor, nullptr);
    FocusAndType(Editor->edtDataMiningName, QStringLiteral("Rückruf Dezember"));
    ASSERT_TRUE(Editor->Save(true, false, true));
    RunChanged(Run);
    EXPECT_EQ(Window->FocusedStoredID(), Run);
    EXPECT_EQ(StoredText(Window, "DATAMININGNAME"), "Rückruf Dezember");
}

TEST_F(DataMiningWindowEndToEnd, TheRunMessageListsTheRunsAgainOnItsRun) {
    TfrmDataMining *Window = Open();
    DeleteEarlierRuns(Window);
    AddCriteria(Window, "SELECT PatientID FROM Patients WHERE PatientID IN (2, 8)");
    Window->actStartMining->trigger();
    const QString First = Window->Data()->DataMiningID();
    Window->actStartMining->trigger();
    ASSERT_NE(Window->FocusedStoredID(), First);
    // Described behind the window's back: only listing the runs again shows it.
    LocalServerLogin::TDatabaseFile(Server->DatabaseFile())
        .Exec(QStringLiteral("UPDATE DatMinMN SET DATAMININGNAME = 'Rückruf' WHERE "
                             "DataMiningID = '%1'")
                  .arg(First));
    // The message parameter is the address of this local, so the object must outlive both calls.
    // The expectations directly after them also need the message to be handled before AppMessage
    // returns.
    TGUIDNotifier Notifier;
    Notifier.ID = First;
    const auto Param = reinterpret_cast<TZOLTMessageParam>(&Notifier);
    // A neighbouring message number with the same parameter must be ignored. Without this check a
    // handler that reacts to any message would pass as well.
    AppMessage(nullptr, QString(), DataMiningRunMessage + 1, Param, 0);
    EXPECT_NE(Window->FocusedStoredID(), First);

    // Three things follow from the one message: the focus moves to the older run, the list is read
    // again and shows the name written behind the window's back, and the result tree holds that
    // run's patients.
    AppMessage(nullptr, QString(), DataMiningRunMessage, Param, 0);
    EXPECT_EQ(Window->FocusedStoredID(), First);
    EXPECT_EQ(StoredText(Window, "DATAMININGNAME"), "Rückruf");
    QList<int> Shown = Window->ResultPatientIDs();
    std::sort(Shown.begin(), Shown.end());
    EXPECT_EQ(Shown, QList<int>({2, 8}));
}

namespace {

// Drags the splitter's handle by Dx with the mouse.
void DragSplitter(QSplitter *Splitter, int Dx) {
    // Handle 1 lies between the first and the second panel; QSplitter's handle 0 is hidden. A
    // positive Dx widens the left panel, a negative one the right.
    QWidget *Handle = Splitter->handle(1);
    const QPoint From = Handle->rect().center();
    const auto Send = [&](QEvent::Type Type, const QPoint &At, Qt::MouseButtons Buttons) {
        QMouseEvent Event(Type, At, Handle->mapToGlobal(At), Qt::LeftButton, Buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(Handle, &Event);
    };
    Send(QEvent::MouseButtonPress, From, Qt::LeftButton);
    Send(QEvent::MouseMove, From + QPoint(Dx, 0), Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, From + QPoint(Dx, 0), Qt::NoButton);
}

} // namespace

TEST_F(DataMiningWindowEndToEnd, TheLayoutGroupingAndPanelWidthsAreTheUsersOwn) {
    TfrmDataMining *Window = Open();
    ShowActive(*Main);
    Window->pgcMain->setCurrentIndex(1);
    QApplication::processEvents();
    ClickToolbarItem(Window->tbrStoredView, Window->actGrouping);
    ASSERT_TRUE(Window->grdStored->ShowGroupPanel());
    Window->grdStored->ColumnByFieldName(QStringLiteral("RUNDATETIME"))->SetVisible(false);
    // Each splitter is dragged while its own page is the current one, after the pending events
    // have laid that page out. Moving by 40 widens the stored runs on the left from 280 to 320.
    DragSplitter(Window->splResults, 40);
    Window->pgcMain->setCurrentIndex(0);
    QApplication::processEvents();
    // Moving the handle 30 to the left widens the right-hand panel, the available criteria, from
    // 220 to 250.
    DragSplitter(Window->splSetup, -30);
    const int AvailWidth = Window->splSetup->sizes().at(1);
    const int StoredWidth = Window->splResults->sizes().at(0);
    EXPECT_EQ(AvailWidth, 220 + 30);
    EXPECT_EQ(StoredWidth, 280 + 40);
    // Closing comes before the release that really destroys the window. Only then does Open create
    // a second window, which has to take its layout from what was saved and not from the first
    // one.
    Window->Close();
    FreeReleased();
    ASSERT_TRUE(Windows().isEmpty());

    Window = Open();
    // Sized otherwise than the first: the panels keep their widths.
    Window->SetBounds(0, 0, 960, 640);
    QApplication::processEvents();
    EXPECT_TRUE(Window->grdStored->ShowGroupPanel());
    EXPECT_TRUE(Window->actGrouping->isChecked());
    EXPECT_FALSE(Window->grdStored->ColumnByFieldName(QStringLiteral("RUNDATETIME"))->Visible());
    EXPECT_EQ(Window->splSetup->sizes().at(1), AvailWidth);
    // The results page gets its layout when it becomes current, so its splitter is read after the
    // switch and after the pending events.
    Window->pgcMain->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(Window->splResults->sizes().at(0), StoredWidth);
}

TEST_F(DataMiningWindowEndToEnd, CriteriaSetsAreSavedAndSelectedBack) {
    TfrmDataMining *Window = Open();
    AddCriteria(Window, "SELECT PatientID FROM Patients WHERE PatientID <= 6");
    Window->tlsCriteria->SetFocusedNode(Window->tlsCriteria->TopNode());
    Window->actAddOr->trigger();
    ClickToolbarItem(Window->tbrManagement, Window->actSave);
    auto *Editor = Last<TfrmDataMiningSaveEditor>();
    ASSERT_NE(Editor, nullptr);
    FocusAndType(Editor->edtDataMiningSaveName, QStringLiteral("Jährliche Kontrolle"));
    ASSERT_TRUE(Editor->Save(true, false, true));
    const QString ID = ClientColumn("SELECT DATAMININGSAVEID FROM DataMiningSave WHERE "
                                    "DATAMININGSAVENAME = 'Jährliche Kontrolle'")
                           .value(0);
    ASSERT_EQ(ID.size(), 32);

    // Selected over changed criteria: asked first, then the tree is the set's again.
    Window->ClearCriteria(true);
    Window->actAddAnd->trigger();
    ASSERT_TRUE(Window->Modified());
    {
        TMessageBoxAnswerer Answers({mrYes});
        ClickToolbarItem(Window->tbrManagement, Window->actSelect);
        ASSERT_EQ(Answers.Shown.size(), 1);
        EXPECT_TRUE(Answers.Shown.front().contains("This will overwrite all criteria."));
    }
    auto *Manager = Last<TfrmDataMiningSaveManager>();
    ASSERT_NE(Manager, nullptr);
    // The search text is in lower case and just the first word of the name, so finding one record
    // shows that the search ignores case and matches a part of the name.
    Manager->rowDescription()->SetText(QStringLiteral("jährliche"));
    Manager->itmSearch->trigger();
    ASSERT_EQ(Manager->dtSearch->RecordCount(), 1);
    Manager->itmSelect->trigger();
    TTreeListNode *Root = Window->tlsCriteria->TopNode();
    ASSERT_EQ(Window->tlsCriteria->Count(), 1);
    ASSERT_EQ(Root->Count(), 2);
    EXPECT_EQ(Root->Items(0)->Strings(0),
              "Patients of SQL=SELECT PatientID FROM Patients WHERE PatientID <= 6");
    // The criteria object has to be created again along with the node; a node without one could be
    // shown but not mined.
    ASSERT_NE(Root->Items(0)->Data(), nullptr);
    EXPECT_EQ(Root->Items(1)->Strings(1), "OR");
    EXPECT_FALSE(Window->Modified());

    // Manage opens the manager on its own.
    ClickToolbarItem(Window->tbrManagement, Window->actManage);
    EXPECT_NE(Last<TfrmDataMiningSaveManager>(), nullptr);
}

TEST_F(DataMiningWindowEndToEnd, ResultsAreExportedAsCSVWithTheCommunicationPreferenceByName) {
    // Gives the two patients different codes, while the ELSE part leaves the other patients
    // untouched. The window and the file are expected to show names instead of the codes: "Phone"
    // for P and "Patient Portal" for W.
    LocalServerLogin::TDatabaseFile(Server->DatabaseFile())
        .Exec(QStringLiteral("UPDATE Patients SET CONFIDENTIALCOMMPREF = CASE PatientID WHEN 2 "
                             "THEN 'P' WHEN 8 THEN 'W' ELSE CONFIDENTIALCOMMPREF END"));
    auto *Window = TfrmZOLTForm::CreateMDISizeable<TFileDataMining>(&Application());
    Window->Open(nullptr);
    Offering(Window);
    AddCriteria(Window, "SELECT PatientID FROM Patients WHERE PatientID IN (2, 8)");
    Window->actStartMining->trigger();
    ASSERT_EQ(Window->tlsResults->Count(), 2);
    EXPECT_EQ(Window->tlsResults->Columns(5)->Caption(), "Comm Pref");
    QStringList Prefs;
    for (int I = 0; I < 2; ++I)
        Prefs << Window->tlsResults->Items(I)->Values(0).AsString() + "=" +
                     Window->tlsResults->Items(I)->Strings(5);
    // Sorted because the order of the result rows is not fixed. Patient and name are joined first,
    // so a name shown on the wrong row would still be noticed.
    Prefs.sort();
    EXPECT_EQ(Prefs, QStringList({"2=Phone", "8=Patient Portal"}));

    QTemporaryDir Folder;
    Window->FileName = Folder.filePath(QStringLiteral("Rückrufe.csv"));
    ClickToolbarItem(Window->tbrResults, Window->actExportCSV);
    QFile File(Window->FileName);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // Lines end with CR and LF, so the split leaves an empty part after the last one, which is
    // skipped. Three lines remain: the captions and one for each of the two patients.
    const QStringList Lines =
        QString::fromUtf8(File.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(Lines.size(), 3);
    EXPECT_TRUE(Lines[0].startsWith("\"Patient ID\",\"Chart Number\",\"Last Name\",\"First "
                                    "Name\",\"Middle Name\",\"Comm Pref\""))
        << Lines[0].toStdString();
    // The first data line has to belong to the first row of the tree, so the export follows the
    // order shown in the window.
    EXPECT_TRUE(Lines[1].contains(Window->tlsResults->Items(0)->Strings(2)));
}

// Makes this program loadable as a module of its own: the window fixture adds the program's file
// as a plug-in, and this entry hands over the helper that Registrar filled at start-up. It stands
// outside the unnamed namespace, where it can be found from elsewhere.
KV_PLUGIN_ENTRY(ProgramPlugIn)
