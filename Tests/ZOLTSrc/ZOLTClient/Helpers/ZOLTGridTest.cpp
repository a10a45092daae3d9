/*
 * Checks column sizing, right-click row selection and CSV export of grids on real Qt widgets. The
 * sizing tests need a shown window, because the expected widths are worked out from the viewport
 * width measured at run time. The export tests compare the written text character by character and
 * then read a written file back through the CSV reader. MakePeople feeds both the export fixture
 * and the hidden-column test, so a change to its records alters several expected texts.
 */
#include "ZOLT.CSV.dxTreeList.h"
#include "ExceptionText.h"
#include "ZOLT.CSV.h"
#include "ufuncldb.h"
#include "ufunclib.h"

#include "UI/DBGrid.h"

#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A draw grid of four columns, 50 pixels each, in a shown window.
class GridSizingTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setRowCount(4);
        model.setColumnCount(4);
        grid = new QTableView(&window);
        grid->setModel(&model);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        window.resize(420, 200);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        for (int c = 0; c < 4; ++c)
            grid->setColumnWidth(c, 50);
        // Read only after the window is shown and laid out; an earlier value would not match the
        // width the sizing function works with.
        width = grid->viewport()->width();
    }
    std::vector<int> Widths() const {
        std::vector<int> result;
        for (int c = 0; c < 4; ++c)
            result.push_back(grid->columnWidth(c));
        return result;
    }

    // Owns the grid, which is created as its child, so the raw pointer below needs no delete.
    QWidget window;
    QStandardItemModel model;
    QTableView *grid = nullptr;
    int width = 0;
};

TEST_F(GridSizingTest, ListedColumnsShareTheSpareWidth) {
    struct TCase {
        std::vector<int> Cols, Sizes;
        // The widths expected from the viewport width W.
        std::function<std::vector<int>(int W)> Expected;
    };
    const TCase cases[] = {
        // One listed column takes all the spare width.
        {{1},
         {30},
         [](int W) {
             return std::vector<int>{50, W - 150 - 4, 50, 50};
         }},
        // An equal share each; the first also takes the remainder.
        {{2, 0},
         {40, 31},
         [](int W) {
             // The 100 is columns 1 and 3, the 71 is 40 + 31. With W = 400 the spare is 225:
             // column 2 gets 40 + 112 + 1 = 153 and column 0 gets 31 + 112 = 143. "First" means
             // first in the list, here column 2, not the leftmost.
             const int spare = W - 100 - 71 - 4;
             return std::vector<int>{31 + spare / 2, 50, 40 + spare / 2 + spare % 2, 50};
         }},
        // Nothing left: nothing changes.
        {{0, 1},
         {400, 10},
         [](int) {
             // 400 + 10 for the listed columns and 100 for the others exceed the 420-pixel window,
             // so not even the listed sizes are applied.
             return std::vector<int>{50, 50, 50, 50};
         }},
    };
    for (const TCase &c : cases) {
        // The previous case leaves its widths behind, and unlisted columns count with their
        // current width, so each case starts from 50 again.
        for (int col = 0; col < 4; ++col)
            grid->setColumnWidth(col, 50);
        ufunclib::SizeDrawGridColumns(grid, c.Cols, c.Sizes);
        EXPECT_EQ(Widths(), c.Expected(width)) << c.Cols.front();
    }
    EXPECT_EQ(RaisedMessage([&] {
                  ufunclib::SizeDrawGridColumns(grid, {1, 2}, {10});
              }),
              QStringLiteral("uFuncLDB:SizeDBGridColumns: Column count and Size count are not "
                             "equal!"));
    // Two empty lists are equal in length and accepted. The widths still date from the last case,
    // so this also shows that the refused call moved nothing.
    ufunclib::SizeDrawGridColumns(grid, {}, {});
    EXPECT_EQ(Widths(), (std::vector<int>{50, 50, 50, 50}));
}

TEST_F(GridSizingTest, ARightClickFocusesTheRowUnderIt) {
    grid->setCurrentIndex(model.index(0, 1));
    const int y = grid->rowViewportPosition(2) + 2;
    ufunclib::DrawGridRightClickSelect(grid, Qt::LeftButton, {}, 5, y);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // The point lies in column 0, yet the current column stays 1: only the row follows the mouse.
    ufunclib::DrawGridRightClickSelect(grid, Qt::RightButton, {}, 5, y);
    EXPECT_EQ(grid->currentIndex(), model.index(2, 1));
    // Needs free space below the fourth row, which the window height of 200 leaves.
    ufunclib::DrawGridRightClickSelect(grid, Qt::RightButton, {}, 5,
                                       grid->viewport()->height() - 1);
    EXPECT_EQ(grid->currentIndex(), model.index(2, 1)) << "no row there";
}

// Each record tries an export rule: a comma inside a value, a quote to be doubled, a null that
// becomes an empty field. The IDs run against the alphabetical order of the names, so sorting by
// name shows in the output.
std::unique_ptr<TMemDataSet> MakePeople() {
    auto ds = std::make_unique<TMemDataSet>();
    ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 30);
    ds->FieldDefs().Add(QStringLiteral("City"), TFieldType::ftString, 20);
    ds->CreateDataSet();
    ds->AppendRecord({Variant(1), Variant("Smith, J."), Variant("Denver")});
    ds->AppendRecord({Variant(2), Variant("O\"Neil"), Variant(Null)});
    ds->AppendRecord({Variant(3), Variant("Adams"), Variant("Boston")});
    ds->First();
    return ds;
}

class GridExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        ds = MakePeople();
        source.SetDataSet(ds.get());
        grid = new TdxDBGrid;
        grid->setParent(&window);
        for (const char *field : {"ID", "Name", "City"})
            grid->CreateColumn(QString::fromLatin1(field));
        grid->Columns(2)->SetCaption(QStringLiteral("Home Town"));
        grid->SetDataSource(&source);
    }
    // Declared first and so destroyed last: the window goes with its grid, then the source, then
    // the records they refer to.
    std::unique_ptr<TMemDataSet> ds;
    TDataSource source;
    QWidget window;
    TdxDBGrid *grid = nullptr;
};

TEST_F(GridExportTest, WritesTheCaptionsAndTheRecordsInDisplayOrder) {
    // A hidden column is still exported, so ID stays in the expected text.
    grid->Columns(0)->SetVisible(false);
    grid->Columns(1)->SetSortOrder(TDBGridSortOrder::gsoAscending);
    EXPECT_EQ(ZOLTCSVWriter_dxTreeList::WriteToString(grid),
              QStringLiteral("\"ID\",\"Name\",\"Home Town\"\r\n"
                             "\"3\",\"Adams\",\"Boston\"\r\n"
                             "\"2\",\"O\"\"Neil\",\"\"\r\n"
                             "\"1\",\"Smith, J.\",\"Denver\""));

    // Grouped records come in their groups' order.
    grid->Columns(2)->SetGroupIndex(0);
    // Grouping by city puts the null first, then Boston, then Denver, which gives the IDs 2, 3, 1.
    const QString grouped = ZOLTCSVWriter_dxTreeList::WriteToString(grid);
    EXPECT_TRUE(grouped.endsWith(QStringLiteral("\"2\",\"O\"\"Neil\",\"\"\r\n"
                                                "\"3\",\"Adams\",\"Boston\"\r\n"
                                                "\"1\",\"Smith, J.\",\"Denver\"")))
        << grouped.toStdString();

    // Without records only the captions remain, with no line break after them.
    ds->EmptyDataSet();
    EXPECT_EQ(ZOLTCSVWriter_dxTreeList::WriteToString(grid),
              QStringLiteral("\"ID\",\"Name\",\"Home Town\""));
}

TEST_F(GridExportTest, WritesAFileTheReaderReadsBack) {
    EXPECT_EQ(RaisedMessage([&] { ZOLTCSVWriter_dxTreeList::WriteToFile(grid, QString()); }),
              QStringLiteral("Filename cannot be blank"));
    // The cast picks the grid overload; tree lists have one of their own.
    EXPECT_THROW(ZOLTCSVWriter_dxTreeList::WriteToString(static_cast<TdxDBGrid *>(nullptr)),
                 EAssertionFailed);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grid.csv"));
    ZOLTCSVWriter_dxTreeList::WriteToFile(grid, file);
    TZOLTCSVReader reader;
    reader.LoadFromFile(file);
    // The caption line counts as a record, hence 4 for three people. The reader stands on it after
    // loading, so the first Next reaches Smith.
    ASSERT_EQ(reader.RecordCount(), 4);
    reader.Next();
    EXPECT_EQ(reader.GetValue(1), QStringLiteral("Smith, J."));
    reader.Next();
    EXPECT_EQ(reader.GetValue(1), QStringLiteral("O\"Neil"));
    EXPECT_EQ(reader.GetValue(2), QString());
}

TEST(DBGridSizing, HiddenColumnsTakeNoRoom) {
    QLocale::setDefault(QLocale::c());
    auto ds = MakePeople();
    TDataSource source;
    source.SetDataSet(ds.get());
    QWidget window;
    auto *grid = new TdxDBGrid;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    for (const char *field : {"ID", "Name", "City"})
        grid->CreateColumn(QString::fromLatin1(field))->SetWidth(60);
    grid->SetDataSource(&source);
    window.resize(400, 200);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    grid->Columns(0)->SetVisible(false);
    const int width = grid->viewport()->width();
    // In a viewport of 380 column 1 would get 380 - 60 - 2 = 318; counting the hidden column would
    // take another 60 away.
    ufuncldb::SizeDBGridColumns(grid, {1}, {20});
    EXPECT_EQ(grid->header()->sectionSize(1), width - 60 - 2);
    EXPECT_EQ(grid->header()->sectionSize(2), 60);
}

} // namespace
