/*
 * Checks that an item model over a dataset shows its visible fields as columns and its records as
 * rows, and that both sides stay in step. The fixture links dataset, data source and model, and
 * gathers the model's errors as text. Changes then go in through the dataset or through setData
 * and are read back from the other side.
 */
#include "DBTestUtil.h"

#include "DB/DataSetModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class Model : public ::testing::Test {
protected:
    void SetUp() override {
        ds = MakePeople();
        AddPerson(ds.get(), 1, "Ann", Currency::FromString("1234.5"));
        AddPerson(ds.get(), 2, "Bob", Currency(-2));
        // Hiding Born leaves ID, Name, Amount and Active as columns 0 to 3, so Active is column 3
        // and not 4.
        ds->FieldByName("Born")->SetVisible(false);
        ds->FieldByName("Name")->SetDisplayLabel("Patient Name");
        source.SetDataSet(ds.get());
        model.SetDataSource(&source);
        model.OnError = [this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const Exception &ex) {
                errors << ex.Message();
            }
        };
    }
    QString Text(int row, int column) { return model.index(row, column).data().toString(); }
    // Members are destroyed in reverse order: the model goes before the source, and the source
    // before the dataset it points to.
    std::unique_ptr<TMemDataSet> ds;
    TDataSource source;
    TDataSetItemModel model;
    QStringList errors;
};

TEST_F(Model, ShowsTheVisibleFieldsAndRowsWithTheirDisplayTexts) {
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Patient Name");
    EXPECT_EQ(Text(0, 1), "Ann");
    EXPECT_EQ(Text(0, 2), "$1,234.50");
    EXPECT_EQ(Text(1, 2), "($2.00)");
    EXPECT_EQ(model.index(1, 2).data(Qt::EditRole).toString(), "-2");
    EXPECT_EQ(model.index(1, 0).data(TDataSetItemModel::ValueRole).toInt(), 2);
    EXPECT_EQ(Text(1, 3), "") << "null Active";
}

TEST_F(Model, FollowsInsertsEditsAndTheCurrentRecord) {
    ds->First();
    QSignalSpy current(&model, &TDataSetItemModel::currentRowChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ds->Last();
    EXPECT_EQ(model.CurrentRow(), 1);
    EXPECT_EQ(current.count(), 1);

    ds->First();
    ds->Insert();
    EXPECT_EQ(model.rowCount(), 3) << "the record being inserted is a row";
    ds->FieldByName("Name")->SetAsString("Abe");
    EXPECT_EQ(Text(0, 1), "Abe");
    EXPECT_EQ(Text(1, 1), "Ann");
    ds->Post();
    EXPECT_EQ(model.rowCount(), 3);

    // Abe now stands before Ann, so Bob is row 2. setData moves the dataset there and opens an
    // edit, but leaves the Post to the caller.
    ASSERT_TRUE(model.setData(model.index(2, 1), "Bo"));
    EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
    EXPECT_EQ(model.CurrentRow(), 2);
    EXPECT_GE(changed.count(), 1);
    ds->Post();
    EXPECT_EQ(Text(2, 1), "Bo");

    EXPECT_FALSE(model.setData(model.index(2, 0), "not a number"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "'not a number' is not a valid value for field 'ID'");
    ds->Cancel();

    ds->SetFilter("ID = 1");
    ds->SetFiltered(true);
    EXPECT_EQ(model.rowCount(), 1);
    ds->Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

} // namespace
