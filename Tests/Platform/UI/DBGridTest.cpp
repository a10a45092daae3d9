/*
 * Drives a TdxDBGrid over an in-memory dataset of five accounts and checks what a user or a window
 * would notice, from sorting, grouping and editing to saved layouts and painted pixels. The
 * fixture connects dataset, source and grid in a shown window, and its helpers translate between
 * account ids, dataset rows, display positions and pixels. Sorting and grouping change the display
 * order but not the dataset rows, so order is compared by id and focus by row. Mouse input needs
 * settled geometry, hence the event loop runs before it. Summary formatting and the progress bar
 * are checked without a grid.
 */
#include "UiTestUtil.h"

#include "UI/DBGrid.h"

#include "UI/ImgList.h"

#include "DB/MemDataSet.h"
#include "RTL/Currency.h"

#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Accounts of a few cities: the tests sort and group them.
std::unique_ptr<TMemDataSet> MakeAccounts() {
    // The order of the definitions is the order in which AppendRecord expects its values, so a new
    // field has to be added in both places.
    auto ds = std::make_unique<TMemDataSet>();
    ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 20);
    ds->FieldDefs().Add(QStringLiteral("City"), TFieldType::ftString, 20);
    ds->FieldDefs().Add(QStringLiteral("Amount"), TFieldType::ftCurrency);
    ds->FieldDefs().Add(QStringLiteral("Active"), TFieldType::ftString, 1);
    ds->FieldDefs().Add(QStringLiteral("Done"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("Note"), TFieldType::ftString, 80);
    ds->CreateDataSet();
    // The amount comes as text and is parsed into Currency, so 75.5 is held without a detour
    // through floating point. The city is a Variant because one account has none.
    const auto add = [&](int id, const char *name, const Variant &city, const char *amount,
                         const char *active, int done, const char *note) {
        ds->AppendRecord({Variant(id), Variant(name), city,
                          Variant(Currency::FromString(QString::fromLatin1(amount))),
                          Variant(active), Variant(done), Variant(note)});
    };
    // Accounts 2 and 5 share both city and amount, which shows whether equal keys keep their
    // order. Account 4 has a null city and an empty note, the blank cases for sorting, grouping
    // and previews.
    add(1, "Cyd", Variant("Boston"), "250", "T", 10, "first note");
    add(2, "ann", Variant("Denver"), "20", "F", 50, "second");
    add(3, "Bob", Variant("Boston"), "100", "T", 100, "third");
    add(4, "Dee", Variant(Null), "75.5", "F", 0, "");
    add(5, "Eve", Variant("Denver"), "20", "T", 30, "fifth");
    // Puts the cursor on account 1, the record the tests start from.
    ds->First();
    return ds;
}

// Same order as the field definitions, so a column's index equals its field's: Name is 1 in both.
const char *const FieldNames[] = {"ID", "Name", "City", "Amount", "Active", "Done", "Note"};

// A grid with a column named col<Field> for every field, shown in an active window.
class DBGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the decimal and group separators, so number texts do not depend on the machine the
        // tests run on.
        QLocale::setDefault(QLocale::c());
        ds = MakeAccounts();
        source = std::make_unique<TDataSource>();
        source->SetDataSet(ds.get());
        grid = MakeGrid();
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        ShowActive(window);
        // The resize comes after showing, and the events after it lay out header and rows. Helpers
        // that compute click positions would otherwise work with stale geometry.
        window.resize(700, 400);
        QApplication::processEvents();
    }

    // Columns are created before the data source is attached, so the grid has its own from the
    // start. The names matter too: a saved layout finds a column by its name, as in
    // [grdSearch.colName]. The grid comes back without a parent, and the caller has to place it in
    // a window or layout.
    TdxDBGrid *MakeGrid() {
        auto *g = new TdxDBGrid;
        for (const char *name : FieldNames)
            g->CreateColumn(QString::fromLatin1(name))
                ->SetName(QStringLiteral("col") + QString::fromLatin1(name));
        g->SetDataSource(source.get());
        return g;
    }

    TDBGridColumn *Col(const char *field) const {
        return grid->ColumnByFieldName(QString::fromLatin1(field));
    }
    // The dataset row of an account.
    int RowOf(int id) const {
        // Reads the rows directly and leaves the cursor where it is. The result is a row in the
        // dataset, not a position in the grid, and is -1 when no account has the id.
        for (int row = 0; row < ds->RowCount(); ++row)
            if (ds->RowValue(row, ds->FieldByName(QStringLiteral("ID"))).AsInteger() == id)
                return row;
        return -1;
    }
    // The accounts in the grid's display order.
    std::vector<int> Ids() const {
        // Goes from display position to record and from there to the id, so sorting and grouping
        // show up in the result while group rows are left out.
        std::vector<int> ids;
        for (int i = 0; i < grid->RecordCount(); ++i)
            ids.push_back(grid->RowValue(grid->Records(i), Col("ID")).AsInteger());
        return ids;
    }
    int CurrentId() const { return ds->FieldByName(QStringLiteral("ID"))->AsInteger(); }
    // The position is in the header viewport's coordinates, which is the widget the mouse events
    // must be sent to. It follows scrolling and moved columns, because it asks for the section's
    // position in the viewport.
    QPoint SectionCenter(const TDBGridColumn *column) const {
        QHeaderView *header = grid->header();
        return QPoint(header->sectionViewportPosition(column->Index()) +
                          header->sectionSize(column->Index()) / 2,
                      header->viewport()->height() / 2);
    }
    // Takes the id to its dataset row, then to its display position, then to a model index. That
    // index has no parent, so the result fits an ungrouped grid; with groups the top-level rows
    // are the group rows.
    QRect CellRect(int id, const TDBGridColumn *column) const {
        return grid->visualRect(
            grid->model()->index(grid->RecordPosition(RowOf(id)), column->Index()));
    }

    // Destroyed from the bottom up: the window with the grid in it goes first, then the source,
    // then the dataset. A test may still drop the dataset earlier.
    std::unique_ptr<TMemDataSet> ds;
    std::unique_ptr<TDataSource> source;
    QWidget window;
    TdxDBGrid *grid = nullptr;
};

TEST_F(DBGridTest, ShowsEveryRecordAndFollowsTheDatasetBothWays) {
    EXPECT_EQ(grid->RecordCount(), 5);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(grid->header()->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Name"));
    EXPECT_EQ(grid->FocusedRow(), 0);

    ds->Next();
    ds->Next();
    EXPECT_EQ(grid->FocusedRow(), RowOf(3));
    // The other direction: moving the focus in the grid moves the dataset's cursor.
    grid->SetFocusedRow(RowOf(5));
    EXPECT_EQ(CurrentId(), 5);

    ds->Close();
    EXPECT_EQ(grid->RecordCount(), 0);
    // Reopens with the same field definitions but no records, so the one appended next is the only
    // one. It fills the first two of seven fields.
    ds->CreateDataSet();
    ds->AppendRecord({Variant(9), Variant("Ida")});
    EXPECT_EQ(Ids(), std::vector<int>{9});

    // A dataset that goes first leaves an empty grid.
    ds.reset();
    EXPECT_EQ(grid->RecordCount(), 0);
    (void)grid->grab();
}

TEST_F(DBGridTest, WithoutColumnsOfItsOwnItShowsTheVisibleFields) {
    // Hidden before the grid is attached, so the grid makes 7 - 1 = 6 columns and Done, at index
    // 5, is the last.
    ds->FieldByName(QStringLiteral("Note"))->SetVisible(false);
    auto *plain = new TdxDBGrid;
    plain->setParent(&window);
    plain->SetDataSource(source.get());
    ASSERT_EQ(plain->ColumnCount(), 6);
    EXPECT_EQ(plain->Columns(5)->FieldName(), QStringLiteral("Done"));
    EXPECT_EQ(plain->RecordCount(), 5);
}

// A manager opens its dataset before it declares its columns, and reopens it with other fields
// later: the header shows the declared columns only, as declared, every time.
TEST_F(DBGridTest, ColumnsDeclaredAfterTheDatasetOpenedAreTheOnlyOnesAndStay) {
    auto *declared = new TdxDBGrid;
    declared->setParent(&window);
    declared->SetDataSource(source.get());
    ASSERT_EQ(declared->ColumnCount(), 7); // the fields', until the window declares its own
    const struct {
        const char *Field, *Caption;
        bool Visible;
        int Width;
    } columns[] = {{"Name", "Account Name", true, 160},
                   {"ID", "No.", true, 60},
                   {"Note", "Remarks", false, 90}};
    // The first column declared here replaces the seven made from the fields; the count of 3
    // further down would be 10 if they stayed.
    for (const auto &c : columns) {
        TDBGridColumn *column = declared->CreateColumn(QString::fromLatin1(c.Field));
        column->SetCaption(QString::fromLatin1(c.Caption));
        column->SetVisible(c.Visible);
        column->SetWidth(c.Width);
    }
    // Walks the header by visual position, skips hidden sections and gives each as caption and
    // width, such as "No.:60". This catches a wrong order, a lost caption and a changed width in
    // one comparison.
    const auto shown = [declared] {
        QStringList texts;
        QHeaderView *header = declared->header();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int section = header->logicalIndex(visual);
            if (!header->isSectionHidden(section))
                texts << QStringLiteral("%1:%2").arg(
                    header->model()->headerData(section, Qt::Horizontal).toString(),
                    QString::number(header->sectionSize(section)));
        }
        return texts;
    };
    // Remarks is declared invisible, so two of the three columns appear.
    const QStringList expected{QStringLiteral("Account Name:160"), QStringLiteral("No.:60")};
    EXPECT_EQ(shown(), expected);

    ds->Close();
    // An eighth field would give a grid without declared columns one more column, and the record
    // below needs eight values to match.
    ds->FieldDefs().Add(QStringLiteral("Extra"), TFieldType::ftString, 10);
    ds->CreateDataSet();
    ds->AppendRecord({Variant(9), Variant("Fay"), Variant("Austin"), Variant(Currency()),
                      Variant("T"), Variant(0), Variant(""), Variant("x")});
    QApplication::processEvents();
    EXPECT_EQ(declared->ColumnCount(), 3);
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(declared->RecordCount(), 1);

    // A caption given to one of the fields' columns keeps them too.
    auto *captioned = new TdxDBGrid;
    captioned->setParent(&window);
    captioned->SetDataSource(source.get());
    // This grid has no declared columns and takes one for each of the eight fields.
    ASSERT_EQ(captioned->ColumnCount(), 8);
    captioned->ColumnByFieldName(QStringLiteral("Extra"))->SetCaption(QStringLiteral("More"));
    ds->Close();
    ds->FieldDefs().Clear();
    // With ID as the single field left, columns made anew would number one. Eight remain because
    // setting a caption counted as declaring them.
    ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds->CreateDataSet();
    EXPECT_EQ(captioned->ColumnCount(), 8);
    EXPECT_EQ(captioned->ColumnByFieldName(QStringLiteral("Extra"))->Caption(),
              QStringLiteral("More"));
}

TEST_F(DBGridTest, SortsByColumnsWithoutMovingTheDataset) {
    struct TCase {
        // Keys are listed by priority, the first one deciding before the second is looked at.
        std::vector<std::pair<const char *, TDBGridSortOrder>> Keys;
        std::vector<int> Expected;
    };
    const auto asc = TDBGridSortOrder::gsoAscending, desc = TDBGridSortOrder::gsoDescending;
    // In the last case account 4 leads with its null city. Boston follows with 250 before 100, so
    // 1 then 3, and Denver has 20 twice, so 2 stays before 5 as in the dataset.
    const TCase cases[] = {
        // Letter case does not count.
        {{{"Name", asc}}, {2, 3, 1, 4, 5}},
        {{{"Name", desc}}, {5, 4, 1, 3, 2}},
        // Money by value; equal values keep the dataset's order.
        {{{"Amount", asc}}, {2, 5, 4, 3, 1}},
        // Numbers as numbers, not as texts ("100" before "30").
        {{{"Done", asc}}, {4, 1, 5, 2, 3}},
        // An empty value first, then the second key inside the first.
        {{{"City", asc}, {"Amount", desc}}, {4, 1, 3, 2, 5}},
    };
    // Account 3 changes its display position from case to case, so a focus tied to the position
    // instead of the record would be noticed.
    ds->Locate(QStringLiteral("ID"), Variant(3));
    for (const TCase &c : cases) {
        grid->ClearSorting();
        // Each call adds a key behind those already set, which is why the sorting is cleared
        // before every case.
        for (const auto &[field, order] : c.Keys)
            Col(field)->SetSortOrder(order);
        EXPECT_EQ(Ids(), c.Expected) << c.Keys.front().first;
        EXPECT_EQ(CurrentId(), 3);
        EXPECT_EQ(grid->FocusedRow(), RowOf(3));
    }
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
    grid->ClearSorting();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(DBGridTest, HeaderClicksSortByOneColumnOrAddKeys) {
    QWidget *header = grid->header()->viewport();
    // The first click sorts ascending, ignoring case: ann, Bob, Cyd, Dee, Eve. A second click on
    // the same header turns the order round.
    QTest::mouseClick(header, Qt::LeftButton, {}, SectionCenter(Col("Name")));
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 1, 4, 5}));
    QTest::mouseClick(header, Qt::LeftButton, {}, SectionCenter(Col("Name")));
    EXPECT_EQ(Col("Name")->SortOrder(), TDBGridSortOrder::gsoDescending);

    // A click without a modifier drops the earlier key, so Name is no longer sorted.
    QTest::mouseClick(header, Qt::LeftButton, {}, SectionCenter(Col("City")));
    EXPECT_EQ(grid->SortedColumns(), QList<TDBGridColumn *>{Col("City")});
    // Shift keeps City and adds Done behind it. Inside Boston 10 comes before 100, and inside
    // Denver 30 before 50, hence 5 before 2.
    QTest::mouseClick(header, Qt::LeftButton, Qt::ShiftModifier, SectionCenter(Col("Done")));
    EXPECT_EQ(grid->SortedColumns(), (QList<TDBGridColumn *>{Col("City"), Col("Done")}));
    EXPECT_EQ(Ids(), (std::vector<int>{4, 1, 3, 5, 2}));
    // Ctrl takes this one key out and leaves the other in place.
    QTest::mouseClick(header, Qt::LeftButton, Qt::ControlModifier, SectionCenter(Col("City")));
    EXPECT_EQ(grid->SortedColumns(), QList<TDBGridColumn *>{Col("Done")});

    // A window that sorts by itself hears the click and marks the title.
    grid->SetOption(TDBGridOption::gopColumnSorting, false);
    // The font is changed as a copy and set back on the column. The change is then looked up in
    // the header model, where the painting gets it from.
    grid->OnColumnClick = [](TObject *, TDBGridColumn *column) {
        QFont font = column->TitleFont();
        font.setItalic(true);
        column->SetTitleFont(font);
    };
    QTest::mouseClick(header, Qt::LeftButton, {}, SectionCenter(Col("Name")));
    EXPECT_EQ(grid->SortedColumns(), QList<TDBGridColumn *>{Col("Done")});
    EXPECT_TRUE(grid->header()
                    ->model()
                    ->headerData(Col("Name")->Index(), Qt::Horizontal, Qt::FontRole)
                    .value<QFont>()
                    .italic());
}

TEST_F(DBGridTest, KeepsItsOrderAsTheDatasetChanges) {
    Col("Name")->SetSortOrder(TDBGridSortOrder::gsoAscending);
    // Dee becomes Aaron and moves from fourth place to the top, while the focus has to stay on the
    // same record.
    ds->Locate(QStringLiteral("ID"), Variant(4));
    ds->Edit();
    ds->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Aaron"));
    ds->Post();
    EXPECT_EQ(Ids(), (std::vector<int>{4, 2, 3, 1, 5}));
    EXPECT_EQ(grid->FocusedRow(), RowOf(4));

    // Both records are added inside one update, and the order is checked after it closes. Abe
    // lands between Aaron and ann, Zoe at the end.
    grid->BeginUpdate();
    ds->AppendRecord({Variant(6), Variant("Abe")});
    ds->AppendRecord({Variant(7), Variant("Zoe")});
    grid->EndUpdate();
    EXPECT_EQ(Ids(), (std::vector<int>{4, 6, 2, 3, 1, 5, 7}));
}

TEST_F(DBGridTest, GroupsByColumnsUnderGroupRows) {
    Col("City")->SetGroupIndex(0);
    // No city, Boston and Denver make three groups. The null value forms a group of its own and
    // sorts first, its title ending after the colon.
    EXPECT_EQ(grid->TopLevelCount(), 3);
    QAbstractItemModel *model = grid->model();
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("City : "));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("City : Boston"));
    EXPECT_EQ(model->rowCount(model->index(1, 0)), 2);
    EXPECT_EQ(Ids(), (std::vector<int>{4, 1, 3, 2, 5}));
    EXPECT_TRUE(grid->header()->isSectionHidden(Col("City")->Index()))
        << "a grouped column leaves the header";

    // The focused record's group is open; moving into a closed one opens it.
    EXPECT_TRUE(grid->isExpanded(model->index(1, 0)));
    // Account 5 is in Denver, a group that has to be open for the focus to be visible in it.
    ds->Locate(QStringLiteral("ID"), Variant(5));
    EXPECT_TRUE(grid->isExpanded(model->index(2, 0)));
    EXPECT_EQ(grid->FocusedRow(), RowOf(5));

    // A second level, sorted the other way.
    Col("Active")->SetSortOrder(TDBGridSortOrder::gsoDescending);
    Col("Active")->SetGroupIndex(1);
    // Fetched after the second grouping, because a model index does not stay valid when the rows
    // are rebuilt.
    const QModelIndex denver = model->index(2, 0);
    ASSERT_EQ(model->rowCount(denver), 2);
    EXPECT_EQ(model->index(0, 0, denver).data().toString(), QStringLiteral("Active : T"));
    // Descending by Active puts T before F, so Denver now shows 5 before 2. Both Boston accounts
    // are T and keep the dataset's order.
    EXPECT_EQ(Ids(), (std::vector<int>{4, 1, 3, 5, 2}));

    // The records return to the top level in dataset order, so five rows replace the three groups.
    grid->ClearGrouping();
    EXPECT_EQ(grid->TopLevelCount(), 5);
    EXPECT_FALSE(grid->header()->isSectionHidden(Col("City")->Index()));
    EXPECT_EQ(grid->FocusedRow(), RowOf(5));
}

TEST(DBGridSummaryFormat, TheFormatsRunOfDigitsStandsForTheValue) {
    // The digits after the point set the rounding, with halves going up: 12.345 gives 12.35 and
    // 2.5 gives 3. Text around the run is kept, including a trailing comma and space. A format
    // without such a run, like Count, comes back unchanged and the value does not show.
    const struct {
        const char *Format;
        const char *Value;
        const char *Text;
    } cases[] = {
        {"Avg: 0.00", "12.345", "Avg: 12.35"}, {"Min: 0.00, ", "-0.5", "Min: -0.50, "},
        {"0", "2.5", "3"},                     {"Count", "4", "Count"},
        {"#,##0.0000 total", "1.2346", "1.2346 total"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatSummaryValue(QString::fromLatin1(c.Format),
                                     Currency::FromString(QString::fromLatin1(c.Value))),
                  QString::fromLatin1(c.Text))
            << c.Format;
}

TEST_F(DBGridTest, TheFooterAndTheGroupRowsSumUpTheirRecords) {
    Col("Amount")->SetSummaryFooterType(TDBGridSummaryKind::gskAvg);
    Col("Amount")->SetSummaryFooterFormat(QStringLiteral("Avg: 0.00"));
    Col("Done")->SetSummaryFooterType(TDBGridSummaryKind::gskMax);
    Col("Done")->SetSummaryFooterFormat(QStringLiteral("0"));
    // Summaries alone create no footer; the widget exists while the footer is switched on, so the
    // pointer must not be kept across SetShowFooter.
    EXPECT_EQ(grid->Footer(), nullptr);
    grid->SetShowFooter(true);
    QApplication::processEvents();
    ASSERT_NE(grid->Footer(), nullptr);
    EXPECT_TRUE(grid->Footer()->isVisible());
    EXPECT_GE(grid->Footer()->geometry().top(), grid->viewport()->geometry().bottom())
        << "the footer sits under the records";
    // (250 + 20 + 100 + 75.5 + 20) / 5, exactly.
    EXPECT_EQ(grid->FooterText(Col("Amount")), QStringLiteral("Avg: 93.10"));
    EXPECT_EQ(grid->FooterText(Col("Done")), QStringLiteral("100"));
    // A column without a summary gives an empty text, not a zero.
    EXPECT_EQ(grid->FooterText(Col("Name")), QString());

    // A changed value changes the footer.
    ds->Locate(QStringLiteral("ID"), Variant(4));
    ds->Edit();
    ds->FieldByName(QStringLiteral("Amount"))->SetAsCurrency(Currency::FromString("0.5"));
    ds->Post();
    // The sum falls from 465.5 to 390.5, and 390.5 / 5 = 78.10.
    EXPECT_EQ(grid->FooterText(Col("Amount")), QStringLiteral("Avg: 78.10"));

    // The group row joins the texts in this order and puts them in brackets. The comma and space
    // between them come from the formats, so the last one has none.
    grid->SetSummaryGroups({{QStringLiteral("Amount"), TDBGridSummaryKind::gskAvg,
                             QStringLiteral("Avg: 0.00, ")},
                            {QStringLiteral("Amount"), TDBGridSummaryKind::gskMin,
                             QStringLiteral("Min: 0.00, ")},
                            {QStringLiteral("Amount"), TDBGridSummaryKind::gskMax,
                             QStringLiteral("Max: 0.00")}});
    Col("City")->SetGroupIndex(0);
    QAbstractItemModel *model = grid->model();
    // Boston holds 250 and 100, so the average is 350 / 2 = 175.
    EXPECT_EQ(model->index(1, 0).data().toString(),
              QStringLiteral("City : Boston  (Avg: 175.00, Min: 100.00, Max: 250.00)"));
    EXPECT_EQ(model->index(2, 0).data().toString(),
              QStringLiteral("City : Denver  (Avg: 20.00, Min: 20.00, Max: 20.00)"));
    // Inner groups count toward the outer one.
    Col("Active")->SetGroupIndex(1);
    EXPECT_EQ(model->index(1, 0).data().toString(),
              QStringLiteral("City : Boston  (Avg: 175.00, Min: 100.00, Max: 250.00)"));

    grid->SetShowFooter(false);
    QApplication::processEvents();
    EXPECT_EQ(grid->Footer(), nullptr);
    EXPECT_EQ(grid->viewport()->geometry().bottom(), grid->contentsRect().bottom())
        << "the records take the footer's room back";
}

TEST_F(DBGridTest, TheGroupPanelTakesDraggedHeadersAndGivesThemBack) {
    grid->SetShowGroupPanel(true);
    QWidget *panel = grid->GroupPanel();
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    // Remembered so that the drop can be shown not to have moved the column in the header as well.
    const int cityAt = Col("City")->ColIndex();

    // A header dropped on the panel: grouped, neither sorted nor moved.
    QWidget *header = grid->header()->viewport();
    const QPoint start = SectionCenter(Col("City"));
    // The press was on the header, so the release goes there too, and the drop point, 8 pixels
    // into the panel, has to be expressed in the header's coordinates. Going through global
    // coordinates handles the distance between the two widgets.
    const QPoint onPanel = header->mapFromGlobal(panel->mapToGlobal(QPoint(start.x(), 8)));
    QTest::mousePress(header, Qt::LeftButton, {}, start);
    // A move between press and release makes this a drag. A plain click would sort by City, which
    // the empty list of sorted columns rules out.
    QTest::mouseMove(header, QPoint(start.x(), 0));
    QTest::mouseRelease(header, Qt::LeftButton, {}, onPanel);
    QApplication::processEvents();
    EXPECT_EQ(grid->GroupColumns(), QList<TDBGridColumn *>{Col("City")});
    EXPECT_TRUE(grid->SortedColumns().isEmpty());
    EXPECT_EQ(Col("City")->ColIndex(), cityAt);

    // A click on its button turns the groups round; dragging it off ungroups.
    const QPoint button = grid->GroupPanelButtonRect(0).center();
    QTest::mouseClick(panel, Qt::LeftButton, {}, button);
    // Turned round, Denver comes first and the group without a city goes last.
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("City : Denver"));
    QTest::mousePress(panel, Qt::LeftButton, {}, button);
    // Let go 20 pixels below the panel's bottom edge, outside the panel, which takes City out of
    // the grouping.
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(button.x(), panel->height() + 20));
    EXPECT_TRUE(grid->GroupColumns().isEmpty());
    EXPECT_EQ(grid->TopLevelCount(), 5);
}

// In-place editing through editors bound to the fields.
class DBGridEditTest : public DBGridTest {
protected:
    void SetUp() override {
        DBGridTest::SetUp();
        // Editing is switched on before each of these tests, and the focus is set so that the
        // first key reaches the grid.
        grid->SetOption(TDBGridOption::gopEditing, true);
        grid->setFocus();
    }
    // Types into the cell: the first key opens the editor, the rest go to it.
    QWidget *TypeInto(int id, const char *field, const QString &text) {
        // Focuses the cell, then sends the first character to the grid and the others to whatever
        // widget has the focus afterwards. If no editor opened, that is the grid itself, so
        // callers compare the result with grid before using it. The text must not be empty, as its
        // first character is read without a check.
        grid->SetFocusedRow(RowOf(id));
        grid->SetFocusedColumn(Col(field));
        QTest::keyClick(grid, text.at(0).toLatin1());
        QWidget *editor = QApplication::focusWidget();
        if (editor && editor != grid)
            QTest::keyClicks(editor, text.mid(1));
        return editor;
    }
    QString NameOf(int id) {
        // Reads the text by row, so a value can be checked after the focus has moved to another
        // record.
        const int row = RowOf(id);
        return ds->RowText(row, ds->FieldByName(QStringLiteral("Name")), false);
    }
};

TEST_F(DBGridEditTest, AnEditorWritesTheFieldAndLeavingTheRowPostsIt) {
    QWidget *editor = TypeInto(2, "Name", QStringLiteral("Zed"));
    ASSERT_NE(editor, grid);
    EXPECT_TRUE(grid->IsEditing());
    // Return closes the editor and writes the field, but the record stays in dsEdit. Posting waits
    // until the focus goes to another row, as the move to account 4 shows.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Zed"));

    grid->SetFocusedRow(RowOf(4));
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(NameOf(2), QStringLiteral("Zed"));
}

TEST_F(DBGridEditTest, TabWritesTheFieldAndMovesToTheNextCell) {
    QWidget *editor = TypeInto(2, "Name", QStringLiteral("Ida"));
    ASSERT_NE(editor, grid);
    // Tab writes like Return and then goes one column to the right, from Name to City, in the same
    // row.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Ida"));
    EXPECT_EQ(grid->FocusedColumn(), Col("City"));
    EXPECT_EQ(grid->FocusedRow(), RowOf(2));
}

TEST_F(DBGridEditTest, EscapeDropsWhatWasTyped) {
    QWidget *editor = TypeInto(2, "Name", QStringLiteral("Quux"));
    ASSERT_NE(editor, grid);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(grid->IsEditing());
    // Moving away would post an open change, so the old name afterwards shows that Escape left
    // nothing behind.
    grid->SetFocusedRow(RowOf(4));
    EXPECT_EQ(NameOf(2), QStringLiteral("ann"));
}

TEST_F(DBGridEditTest, ATextTheFieldRefusesKeepsTheEditorAndTheValue) {
    TCaughtExceptions caught;
    // The text starts like a number but cannot be converted, so the write on Return fails. The
    // error is reported once, the editor stays open for a correction and the field still holds
    // 100.
    QWidget *editor = TypeInto(3, "Amount", QStringLiteral("1e9e"));
    ASSERT_NE(editor, grid);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(caught.Messages.size(), 1);
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Amount"))->AsCurrency(), Currency::FromInt64(100));
}

TEST_F(DBGridEditTest, ReadOnlyColumnsAndGridsWithoutEditingOpenNoEditor) {
    Col("Name")->SetReadOnly(true);
    // Getting the grid itself back means that the key opened no editor.
    EXPECT_EQ(TypeInto(2, "Name", QStringLiteral("X")), grid);
    EXPECT_FALSE(grid->IsEditing());
    Col("Name")->SetReadOnly(false);
    // With the column writable again, the grid's option alone has to be enough to prevent editing.
    grid->SetOption(TDBGridOption::gopEditing, false);
    EXPECT_EQ(TypeInto(2, "Name", QStringLiteral("X")), grid);
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
}

TEST_F(DBGridEditTest, CheckColumnsToggleTheirTexts) {
    // The column holds T or F as text, and a check column switches between the two without opening
    // an editor.
    Col("Active")->SetKind(TDBGridColumnKind::gckCheck);
    // One click both moves to account 2 and toggles its F to T; Space then turns it back.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellRect(2, Col("Active")).center());
    EXPECT_EQ(CurrentId(), 2);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Active"))->AsString(), QStringLiteral("T"));
    grid->SetFocusedColumn(Col("Active"));
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Active"))->AsString(), QStringLiteral("F"));
    // Escape in the grid cancels the record's edit as a whole, which returns the dataset to
    // dsBrowse.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
}

TEST_F(DBGridTest, TheWindowHearsOfKeysDoubleClicksAndFocusMoves) {
    std::vector<std::pair<int, int>> moves;
    int doubleClicks = 0, enters = 0;
    // Records the rows in pairs of old and new, so a doubled or missing report of a move is
    // noticed as well as a wrong one.
    grid->OnChangeNode = [&](TObject *, int oldRow, int newRow) {
        moves.push_back({oldRow, newRow});
    };
    grid->OnDblClick = [&](TObject *) { ++doubleClicks; };
    // The key arrives by reference. Setting it to 0 tells the grid that the window has dealt with
    // it.
    grid->OnKeyDown = [&](TObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return) {
            ++enters;
            key = 0;
        }
    };
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(CurrentId(), 2);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellRect(4, Col("Name")).center());
    EXPECT_EQ(CurrentId(), 4);
    // Account 4 already has the focus, so the double click adds no third move.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellRect(4, Col("Name")).center());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(CurrentId(), 4);
    ASSERT_EQ(moves.size(), 2u);
    // Down went from account 1 to 2 and the click from 2 to 4; Return moved nothing.
    EXPECT_EQ(moves[0], std::make_pair(RowOf(1), RowOf(2)));
    EXPECT_EQ(moves[1], std::make_pair(RowOf(2), RowOf(4)));
}

// -- layout

TEST_F(DBGridTest, ASavedLayoutIsRestored) {
    Col("Name")->SetWidth(150);
    Col("Note")->SetVisible(false);
    Col("City")->SetColIndex(0);
    // Amount is sorted before ID, and this order of the keys has to survive the round trip along
    // with each direction.
    Col("Amount")->SetSortOrder(TDBGridSortOrder::gsoDescending);
    Col("ID")->SetSortOrder(TDBGridSortOrder::gsoAscending);
    Col("Active")->SetGroupIndex(0);
    grid->SetShowGroupPanel(true);
    grid->SetShowPreview(true);
    grid->SetHeaderPanelRowCount(2);
    const QString text = grid->SaveLayoutToString();
    // TreeList is the section name of a grid that has not been given one, and lines end in CR and
    // LF on each platform.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[TreeList]\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));

    // The second grid gets columns of the same names from MakeGrid, which is what lets the saved
    // text find them.
    TdxDBGrid *other = MakeGrid();
    other->setParent(&window);
    other->RestoreLayoutFromString(text);
    const auto col = [other](const char *field) {
        return other->ColumnByFieldName(QString::fromLatin1(field));
    };
    EXPECT_EQ(col("Name")->Width(), 150);
    EXPECT_EQ(other->header()->sectionSize(col("Name")->Index()), 150);
    EXPECT_FALSE(col("Note")->Visible());
    EXPECT_TRUE(other->header()->isSectionHidden(col("Note")->Index()));
    EXPECT_EQ(col("City")->ColIndex(), 0);
    EXPECT_EQ(other->SortedColumns(), (QList<TDBGridColumn *>{col("Amount"), col("ID")}));
    EXPECT_EQ(col("Amount")->SortOrder(), TDBGridSortOrder::gsoDescending);
    EXPECT_EQ(other->GroupColumns(), QList<TDBGridColumn *>{col("Active")});
    EXPECT_TRUE(other->ShowGroupPanel());
    EXPECT_TRUE(other->ShowPreview());
    EXPECT_EQ(other->HeaderPanelRowCount(), 2);
    // Saving again must give the same text, which also covers settings not checked one by one
    // above.
    EXPECT_EQ(other->SaveLayoutToString(), text);
}

TEST_F(DBGridTest, AColumnHiddenBeforeTheRestoreComesBackAtItsSavedWidth) {
    Col("Name")->SetWidth(123);
    const QString text = grid->SaveLayoutToString();

    // The other grid shows the column only after the restore, and at its own width before it.
    TdxDBGrid *other = MakeGrid();
    other->setParent(&window);
    // Qt reports a size of 0 for a hidden section, so the restored width has to be applied once
    // the column is shown, not merely stored.
    other->ColumnByFieldName(QStringLiteral("Name"))->SetVisible(false);
    other->RestoreLayoutFromString(text);
    TDBGridColumn *name = other->ColumnByFieldName(QStringLiteral("Name"));
    EXPECT_TRUE(name->Visible());
    EXPECT_EQ(name->Width(), 123);
    EXPECT_EQ(other->header()->sectionSize(name->Index()), 123);
}

TEST_F(DBGridTest, ALayoutTextItCannotReadChangesNothing) {
    // The section name replaces TreeList in the text, and the texts below use it so that they
    // address this grid.
    grid->SetIniSectionName(QStringLiteral("grdSearch"));
    Col("Name")->SetWidth(120);
    const QString before = grid->SaveLayoutToString();
    EXPECT_TRUE(before.startsWith(QStringLiteral("[grdSearch]")));
    // The first text has no section at all. The second and third carry a valid setting,
    // GroupPanel=1 or Width=90, ahead of a bad one, so the whole text has to be read before
    // anything is applied.
    const QString bad[] = {
        QStringLiteral("not a layout"),
        QStringLiteral("[grdSearch]\r\nGroupPanel=1\r\n[grdSearch.colName]\r\nWidth=wide\r\n"),
        QStringLiteral("[grdSearch]\r\n[grdSearch.colName]\r\nWidth=90\r\nSortOrder=7\r\n"),
    };
    for (const QString &text : bad) {
        EXPECT_THROW(grid->RestoreLayoutFromString(text), EReadError) << text.toStdString();
        EXPECT_EQ(grid->SaveLayoutToString(), before);
    }
    // Another grid's section, or columns this grid has not got, are passed over.
    grid->RestoreLayoutFromString(
        QStringLiteral("[TreeList]\r\nGroupPanel=1\r\n[grdSearch]\r\n[grdSearch.colGone]\r\n"
                       "Width=10\r\n"));
    // GroupPanel=1 stands in the section of another grid and must have no effect here, and colGone
    // is skipped without an error.
    EXPECT_EQ(grid->SaveLayoutToString(), before);
}

TEST_F(DBGridTest, AnIniFileKeepsTheSectionsOfOthers) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("layout.ini"));
    {
        // The block closes the file before the grid writes to it. TreeList.colOld belongs to the
        // grid's own section, so saving removes it, while Other has to remain.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Other]\r\nA=1\r\n[TreeList.colOld]\r\nWidth=5\r\n");
    }
    Col("Done")->SetWidth(77);
    grid->SaveToIniFile(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[Other]\r\nA=1\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("colOld")));

    TdxDBGrid *other = MakeGrid();
    other->setParent(&window);
    other->LoadFromIniFile(file);
    EXPECT_EQ(other->ColumnByFieldName(QStringLiteral("Done"))->Width(), 77);
    // A file that does not exist is no error; an exception here would fail the test.
    other->LoadFromIniFile(dir.filePath(QStringLiteral("missing.ini")));
}

// -- painting

TEST_F(DBGridTest, PreviewLinesShowUnderEachRecord) {
    // Measured without the preview, so that the growth can be compared with the preview's height
    // alone.
    const int plain = CellRect(1, Col("Name")).height();
    grid->SetPreviewFieldName(QStringLiteral("Note"));
    grid->SetShowPreview(true);
    grid->SetPreviewLines(2);
    grid->SetPreviewFontColor(clBlue);
    QApplication::processEvents();
    const QRect cell = CellRect(1, Col("Name"));
    // The preview is part of the row, so each cell's rectangle includes it at the bottom.
    EXPECT_EQ(cell.height(), plain + grid->PreviewHeight());

    // Moves the focus away from account 1, so its preview is not painted in selection colours. The
    // pixels are then taken from that record's row.
    ds->Locate(QStringLiteral("ID"), Variant(4));
    const QImage image = grid->viewport()->grab().toImage();
    int blue = 0;
    // Scans the last PreviewHeight lines of the row over the whole width. QRect's bottom is the
    // last line inside it, hence the + 1 at the start.
    for (int y = cell.bottom() - grid->PreviewHeight() + 1; y <= cell.bottom(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Smoothed letters have paler edges, so a range of bluish colours counts instead of
            // the exact one.
            blue += c.blue() > 150 && c.red() < 110 && c.green() < 110;
        }
    EXPECT_GT(blue, 0) << "the preview text of the first record in its colour";
}

TEST_F(DBGridTest, CustomDrawingChangesColoursOrPaintsTheCell) {
    // Focuses account 5, which keeps accounts 1 and 3 free of focus colours for the pixel checks.
    ds->Locate(QStringLiteral("ID"), Variant(5));
    grid->setFocus();
    int focusedCalls = 0, selectedCalls = 0;
    // The handler runs for each cell before it is painted. Font and Color changed here are used by
    // the grid, while Done tells it that the cell is finished and needs no painting of its own.
    grid->OnCustomDrawCell = [&](TdxDBGrid *, TDBGridCellDraw &cell) {
        const int id = grid->RowValue(cell.Row, Col("ID")).AsInteger();
        focusedCalls += cell.Focused;
        selectedCalls += cell.Selected;
        if (cell.Focused)
            cell.Font.setBold(true);
        if (id == 3)
            cell.Color = clRed;
        if (id == 1 && cell.Column == Col("Done")) {
            cell.Canvas->fillRect(cell.Rect, QColor(0, 255, 0));
            cell.Done = true;
        }
    };
    const QImage image = grid->viewport()->grab().toImage();
    const auto pixel = [&](int id, const char *field) {
        const QRect rect = CellRect(id, Col(field));
        // Looks close to the right edge, where the short texts of these cells do not reach.
        return image.pixelColor(rect.right() - 3, rect.center().y());
    };
    EXPECT_EQ(pixel(3, "Name"), QColor(255, 0, 0));
    EXPECT_EQ(pixel(1, "Done"), QColor(0, 255, 0));
    EXPECT_NE(pixel(1, "Name"), QColor(0, 255, 0));
    // One paint calls the handler once for each cell of the focused row, so both counts equal the
    // number of columns.
    EXPECT_EQ(focusedCalls, grid->ColumnCount());
    EXPECT_EQ(selectedCalls, grid->ColumnCount());
}

TEST_F(DBGridTest, ImageColumnsShowThePictureOfTheValue) {
    TImageList images;
    images.SetSize(8, 8);
    // The order gives the image indexes: green is 0 and red is 1.
    for (const QColor &color : {QColor(0, 200, 0), QColor(200, 0, 0)}) {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(color);
        images.Add(image);
    }
    TDBGridColumn *active = Col("Active");
    active->SetKind(TDBGridColumnKind::gckImage);
    active->SetImages(&images);
    // Each item ties a field value to an image index and a text, so T shows the green picture and
    // F the red one.
    active->SetImageItems({{Variant("T"), 0, QStringLiteral("Online")},
                           {Variant("F"), 1, QStringLiteral("Offline")}});
    active->SetWidth(90);
    // Account 4 takes the focus, leaving 1 and 2 in their normal colours.
    grid->SetFocusedRow(RowOf(4));
    const QImage image = grid->viewport()->grab().toImage();
    const auto picture = [&](int id) {
        const QRect rect = CellRect(id, active);
        // The picture starts 3 pixels from the left edge and is 8 wide, so 3 + 4 hits its middle.
        return image.pixelColor(rect.left() + 3 + 4, rect.center().y());
    };
    EXPECT_EQ(picture(1), QColor(0, 200, 0));
    EXPECT_EQ(picture(2), QColor(200, 0, 0));
}

TEST(DrawCellProgressBar, FillsThePercentageOfTheWidthRightOfTheText) {
    struct TCase {
        int Progress;
        bool NearStart, NearEnd;
    };
    // Probes just after the bar's start and near the right end: 0 paints neither, 50 the first,
    // 100 both. 250 counts as 100.
    const TCase cases[] = {
        {0, false, false}, {50, true, false}, {100, true, true}, {250, true, true}};
    for (const TCase &c : cases) {
        QImage image(200, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Measured with the widest text, so the bar starts at the same place for each percentage.
        const int text = painter.fontMetrics().horizontalAdvance(QStringLiteral("100%"));
        DrawCellProgressBar(painter, image.rect(), c.Progress, QColor(0, 0, 255), Qt::black);
        painter.end();
        // A margin of 2, the text's width and a gap of 2 come before the first pixel of the bar.
        const int start = 2 + text + 2;
        EXPECT_EQ(image.pixelColor(start + 1, 10) == QColor(0, 0, 255), c.NearStart) << c.Progress;
        EXPECT_EQ(image.pixelColor(196, 10) == QColor(0, 0, 255), c.NearEnd) << c.Progress;
        EXPECT_EQ(image.pixelColor(start - 1, 10), QColor(Qt::white))
            << "the bar starts after the text";
    }
}

// -- columns and selection

TEST_F(DBGridTest, TheColumnChooserShowsAndHidesColumns) {
    Col("City")->SetGroupIndex(0);
    grid->ColumnsCustomizing();
    QDialog *chooser = grid->CustomizingForm();
    ASSERT_NE(chooser, nullptr);
    auto *list = chooser->findChild<QListWidget *>();
    ASSERT_NE(list, nullptr);
    // Seven columns less the grouped City leave six entries.
    ASSERT_EQ(list->count(), 6) << "the grouped column is in the group panel";
    QListWidgetItem *note = list->findItems(QStringLiteral("Note"), Qt::MatchExactly).value(0);
    ASSERT_NE(note, nullptr);
    // Ticking an entry acts on the grid at once; there is no button to confirm the choice.
    note->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Col("Note")->Visible());
    EXPECT_TRUE(grid->header()->isSectionHidden(Col("Note")->Index()));
    note->setCheckState(Qt::Checked);
    EXPECT_FALSE(grid->header()->isSectionHidden(Col("Note")->Index()));
    grid->EndColumnsCustomizing();
    // Ending the customizing removes the form, so pointers into it, such as list and note, are not
    // to be used any more.
    EXPECT_EQ(grid->CustomizingForm(), nullptr);
}

TEST_F(DBGridTest, MultiSelectionKeepsTheOrderAndBookmarksOutliveDeletes) {
    EXPECT_EQ(grid->SelectedCount(), 1) << "the focused record, without multi-selection";
    grid->SetOption(TDBGridOption::gopMultiSelect, true);
    // The option has to stay at bit 0x40 of the combined value, since code that reads Options() as
    // a number depends on it.
    EXPECT_EQ(grid->Options() & 0x40, 0x40u);
    // Starts from an empty selection, so the focused record does not add itself to the list
    // compared below.
    grid->ClearRowSelection();
    grid->SetRowSelected(RowOf(5), true);
    grid->SetRowSelected(RowOf(1), true);
    grid->SetRowSelected(RowOf(3), true);
    grid->SetRowSelected(RowOf(1), false);
    // Rows come back in the order they were selected, 5 before 3, and taking 1 out does not
    // disturb the others.
    EXPECT_EQ(grid->SelectedRows(), (QList<int>{RowOf(5), RowOf(3)}));

    ds->Locate(QStringLiteral("ID"), Variant(2));
    // Taken before anything is deleted. Each mark must still find its record after the one before
    // it is gone, which a row number could not promise.
    const std::vector<TBookmark> marks = grid->SelectedBookmarks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(CurrentId(), 2) << "back on its record";
    for (const TBookmark &mark : marks) {
        ds->GotoBookmark(mark);
        ds->Delete();
    }
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 4}));

    grid->SelectAllRecords();
    EXPECT_EQ(grid->SelectedCount(), 3);
    // Without multi-selection the count goes back to the one focused record, whatever was selected
    // before.
    grid->SetOption(TDBGridOption::gopMultiSelect, false);
    EXPECT_EQ(grid->SelectedCount(), 1);
}

} // namespace
