// The template selection form on a broker of 3,030 items (30 headers of 10 groups of 9 answers:
// yes/no, pairs, pick lists, texts and numbers) through KVLocalServer over loopback TCP: its top
// level opened (Init, the rows read and laid out), and Expand All; beside a QTreeWidget filled with
// the same rows, read through the same server in one query, in the same run (its top level, and
// all of them expanded).

#include "uTemplateSelectionSubform.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "DB/DB.h"
#include "UI/Inspector.h"

#include <QApplication>
#include <QHash>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Compares the selection form with a plain tree widget on the same data. One fixture, built on
// first use, fills the database, installs the globals and keeps a shown host window that the forms
// and trees are placed in. The form benchmarks open a form through it and check the row count; the
// reference benchmarks query the items themselves and build the tree in that same window. Each
// iteration removes its widget before the next begins, so the host holds one at a time.
const QString Broker = QStringLiteral("BENCHBROKER");
constexpr int Headers = 30;
constexpr int Groups = 10;
constexpr int Answers = 9;

// The key joins three zero-padded, three-digit parts. Group and answer are stored one higher, so
// that 000 means "none" and a header's key differs from that of its first group: ItemKey(2) is
// I002000000, ItemKey(2, 0) is I002001000 and ItemKey(2, 0, 4) is I002001005.
QString ItemKey(int Header, int Group = -1, int Answer = -1) {
    return QStringLiteral("I%1%2%3")
        .arg(Header, 3, 10, QLatin1Char('0'))
        .arg(Group + 1, 3, 10, QLatin1Char('0'))
        .arg(Answer + 1, 3, 10, QLatin1Char('0'));
}

void FillSelectionBench(QSqlDatabase &Db) {
    BenchSqlRun(Db,
                QStringLiteral("INSERT INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, "
                               "TEMPLATEBROKERTYPE, TEMPLATEBROKERCLASS) VALUES (?, 'Big', 'USR', "
                               "'EXM')"),
                {Broker});
    QSqlQuery Item(Db);
    Item.prepare(QStringLiteral(
        "INSERT INTO ChTmpItm (TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, TEMPLATEITEMNAME, "
        "TEMPLATEITEMTYPE, HASCHILD, ORDERID, GROUPID, GRAMMATICTEXT, RENDERINPARENT, "
        "CRITERIASEX) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 'T', 'A')"));
    QSqlQuery Value(Db);
    Value.prepare(QStringLiteral("INSERT INTO ChTmpLst (TemplateItemListID, TemplateItemID, "
                                 "ListValue, OrderID) VALUES (?, ?, ?, ?)"));
    // The values must stay in the order of the statement's eight placeholders, since they are
    // bound by position. GROUPID is a literal 0 between ORDERID and GRAMMATICTEXT and takes no
    // position.
    const auto Add = [&](const QString &ID, const QString &Parent, const QString &Name,
                         const char *Type, bool HasChild, int Order) {
        const QVariantList Values{ID,
                                  Parent,
                                  Broker,
                                  Name,
                                  QLatin1String(Type),
                                  HasChild ? "T" : "F",
                                  Order,
                                  Name + QStringLiteral(" ~")};
        for (int I = 0; I < Values.size(); ++I)
            Item.bindValue(I, Values[I]);
        if (!Item.exec())
            throw std::runtime_error(Item.lastError().text().toStdString());
    };
    const char *Types[] = {"B", "P", "L", "T", "I"};
    for (int H = 0; H < Headers; ++H) {
        // The parent "-1" marks a top-level row; FillTree's top-only query selects on it.
        Add(ItemKey(H), QStringLiteral("-1"), QStringLiteral("System %1").arg(H), "G", true, H);
        for (int G = 0; G < Groups; ++G) {
            Add(ItemKey(H, G), ItemKey(H), QStringLiteral("Finding group %1.%2").arg(H).arg(G), "G",
                true, G);
            for (int A = 0; A < Answers; ++A) {
                // Nine answers over five types give B, P, L, T, I, B, P, L, T, so each group has
                // two pick lists, at answers 2 and 7.
                const char *Type = Types[A % 5];
                const QString ID = ItemKey(H, G, A);
                Add(ID, ItemKey(H, G), QStringLiteral("Finding %1.%2.%3").arg(H).arg(G).arg(A),
                    Type, false, A);
                if (*Type != 'L')
                    continue;
                for (int V = 0; V < 3; ++V) {
                    // The choice's number appended to the item's key keeps the list keys unique:
                    // I001001003 gets I0010010030 to I0010010032.
                    Value.bindValue(0, ID + QString::number(V));
                    Value.bindValue(1, ID);
                    Value.bindValue(2, QStringLiteral("choice %1").arg(V));
                    Value.bindValue(3, V);
                    if (!Value.exec())
                        throw std::runtime_error(Value.lastError().text().toStdString());
                }
            }
        }
    }
}

struct TSelectionBench {
    TBenchSession Session{"KVTemplateSelectionBench", &FillSelectionBench, {120000, true, true}};
    TBareTestGlobals Globals;
    QWidget Host;

    TSelectionBench() {
        SetZOLTGlobals(&Globals);
        Host.resize(700, 900);
        Host.setLayout(new QVBoxLayout);
        Host.show();
    }
    // The global pointer is cleared here because the body of a destructor runs before the members,
    // Globals among them, are destroyed.
    ~TSelectionBench() { SetZOLTGlobals(nullptr); }

    // The caller owns the form and must drop it before the fixture goes. Events are processed
    // before returning, so the layout and painting already queued belong to the opening and not to
    // whatever the caller does next.
    std::unique_ptr<TfrmTemplateSelectionSubform> Open() {
        auto *Form = TfrmZOLTForm::CreateEmbedded<TfrmTemplateSelectionSubform>(&Host);
        std::unique_ptr<TfrmTemplateSelectionSubform> Owned(Form);
        Form->Init(Broker, QString(), 0, {}, &Host, nullptr, nullptr);
        QApplication::processEvents();
        return Owned;
    }
};

// Built at the first call. The benchmarks call it ahead of their loops, which keeps starting the
// session and filling the database out of the timings.
TSelectionBench &Bench() {
    static TSelectionBench Instance;
    return Instance;
}

// Steps from row to row as the view shows them, so children of a collapsed row are not counted. An
// empty model gives 0, as its first index is invalid.
int VisibleRows(QTreeView &View) {
    int Count = 0;
    for (QModelIndex I = View.model()->index(0, 0); I.isValid(); I = View.indexBelow(I))
        ++Count;
    return Count;
}

void BM_SelectionFormTopLevel(benchmark::State &State) {
    TSelectionBench &B = Bench();
    for (auto _ : State) {
        auto Form = B.Open();
        if (Form->insMain->Count() != Headers)
            State.SkipWithError("the top level is not the broker's");
    }
}
// Real time is reported because waiting for the server's answers uses no CPU time in this thread.
BENCHMARK(BM_SelectionFormTopLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectionFormExpandAll(benchmark::State &State) {
    TSelectionBench &B = Bench();
    for (auto _ : State) {
        // Opening the form is left out, so only the expansion and the events it causes are timed.
        State.PauseTiming();
        auto Form = B.Open();
        State.ResumeTiming();
        Form->itmExpandAllClick();
        QApplication::processEvents();
        State.PauseTiming();
        // Each group counts itself and its 9 answers, each header itself and its 10 groups: 30 *
        // (1 + 10 * (1 + 9)) = 3030.
        if (VisibleRows(*Form->insMain) != Headers * (1 + Groups * (1 + Answers)))
            State.SkipWithError("not every row shows");
        Form.reset();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_SelectionFormExpandAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the broker's rows in one query through the same server, as a QTreeWidget.
void FillTree(QTreeWidget &Tree, bool TopOnly) {
    TZOLTAbstractQuery Items;
    Items.SQL()->SetText(TopOnly ? QStringLiteral("SELECT * FROM ChTmpItm WHERE "
                                                  "TemplateBrokerID = :ID AND ParentID = '-1' "
                                                  "ORDER BY TemplateBrokerID, OrderID")
                                 : QStringLiteral("SELECT * FROM ChTmpItm WHERE "
                                                  "TemplateBrokerID = :ID ORDER BY "
                                                  "TemplateBrokerID, ParentID, OrderID"));
    Items.ParamByName(QStringLiteral("ID"))->SetAsString(Broker);
    Items.Open();
    QHash<QString, QTreeWidgetItem *> ByID;
    // Rows are linked only after all have been read, so a child may arrive before its parent.
    // Pending keeps the query's order, and with it the order of siblings.
    QList<std::pair<QString, QTreeWidgetItem *>> Pending;
    for (; !Items.Eof(); Items.Next()) {
        auto *Item = new QTreeWidgetItem(
            QStringList{Items.FieldByName(QStringLiteral("TEMPLATEITEMNAME"))->AsString()});
        ByID.insert(Items.FieldByName(QStringLiteral("TEMPLATEITEMID"))->AsString(), Item);
        Pending << std::pair{Items.FieldByName(QStringLiteral("PARENTID"))->AsString(), Item};
    }
    QList<QTreeWidgetItem *> Top;
    for (const auto &[Parent, Item] : Pending) {
        // A parent that was not read gives null and the item goes to the top level. That covers
        // "-1", which is no item's key.
        if (QTreeWidgetItem *Owner = ByID.value(Parent))
            Owner->addChild(Item);
        else
            Top << Item;
    }
    // The branches are complete before the tree takes them, so it sees one insertion of the top
    // items, and owns them all from then on.
    Tree.addTopLevelItems(Top);
}

void ReferenceTree(benchmark::State &State, bool TopOnly) {
    TSelectionBench &B = Bench();
    for (auto _ : State) {
        auto Tree = std::make_unique<QTreeWidget>(&B.Host);
        B.Host.layout()->addWidget(Tree.get());
        FillTree(*Tree, TopOnly);
        // Expanding before the first show lets the tree be laid out with its rows already open.
        if (!TopOnly)
            Tree->expandAll();
        Tree->show();
        QApplication::processEvents();
        State.PauseTiming();
        // Deleting the tree also takes it out of the host and its layout, leaving room for the
        // next one; this is not timed.
        Tree.reset();
        State.ResumeTiming();
    }
}

void BM_QTreeWidgetTopLevel(benchmark::State &State) {
    ReferenceTree(State, true);
}
BENCHMARK(BM_QTreeWidgetTopLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// Creating the widget, the query and the filling are timed here too, whereas the form's Expand All
// starts from a form already open.
void BM_QTreeWidgetAllExpanded(benchmark::State &State) {
    ReferenceTree(State, false);
}
BENCHMARK(BM_QTreeWidgetAllExpanded)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
