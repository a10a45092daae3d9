/*
 * Checks that data-bound edits and combo boxes show the current record's field and write user
 * input back to it. Data runs from a TMemDataSet through a TDataSource to the control, and returns
 * by way of key events, focus changes or an emitted signal. Typing puts the dataset into dsEdit,
 * while the field itself changes when the edit is left or the record is posted. The checks rely on
 * the three records of MakePatients: Ann, Bob and Cyd, with F, M and X as their sex.
 */
#include "UiTestUtil.h"

#include "UI/DBCtrls.h"

#include "RTL/Strings.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// An edit bound to the patients' names, with another control to move the focus to.
class DBEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ds = MakePatients();
        source = std::make_unique<TDataSource>();
        source->SetDataSet(ds.get());
        auto *layout = new QVBoxLayout(&window);
        edit = new TDBEdit;
        other = new QLineEdit;
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->SetDataSource(source.get());
        edit->SetDataField(QStringLiteral("Name"));
        ShowActive(window);
    }
    TField *Name() { return ds->FieldByName(QStringLiteral("Name")); }
    // Selecting the whole text first makes the keys replace the name instead of adding to it. The
    // focus stays in the edit, so what was typed is still pending on return.
    void Type(const QString &text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Members are destroyed in reverse order: the window goes first and takes the edit with it,
    // then the source, then the dataset. The edit therefore never outlives the source it is bound
    // to.
    std::unique_ptr<TMemDataSet> ds;
    std::unique_ptr<TDataSource> source;
    QWidget window;
    TDBEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(DBEditTest, ShowsTheFieldAndFollowsTheDataset) {
    EXPECT_EQ(edit->text(), QStringLiteral("Ann"));
    ds->Next();
    EXPECT_EQ(edit->text(), QStringLiteral("Bob"));
    ds->Last();
    EXPECT_EQ(edit->text(), QStringLiteral("Cyd"));
    ds->Close();
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(edit->Field(), nullptr);
}

TEST_F(DBEditTest, TypingEditsTheRecordAndLeavingWritesTheField) {
    Type(QStringLiteral("Amy"));
    EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Name()->AsString(), QStringLiteral("Ann")) << "written on exit, not per key";
    other->setFocus();
    EXPECT_EQ(Name()->AsString(), QStringLiteral("Amy"));
    ds->Post();
    ds->First();
    EXPECT_EQ(Name()->AsString(), QStringLiteral("Amy"));
}

TEST_F(DBEditTest, PostingWritesAPendingEditToo) {
    Type(QStringLiteral("Ada"));
    // The edit still has the focus here, so posting has to fetch the pending text by itself.
    ds->Post();
    EXPECT_EQ(Name()->AsString(), QStringLiteral("Ada"));
    EXPECT_EQ(edit->text(), QStringLiteral("Ada"));
}

TEST_F(DBEditTest, ReadOnlyWhenTheDatasetCannotBeEdited) {
    ds->SetReadOnly(true);
    Type(QStringLiteral("Zed"));
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(edit->text(), QStringLiteral("Ann"));
    EXPECT_TRUE(edit->isReadOnly());
    other->setFocus();
    EXPECT_EQ(Name()->AsString(), QStringLiteral("Ann"));
}

TEST_F(DBEditTest, ReadOnlyLinkNeverEdits) {
    edit->SetReadOnly(true);
    Type(QStringLiteral("Zed"));
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(edit->text(), QStringLiteral("Ann"));
    edit->SetReadOnly(false);
    Type(QStringLiteral("Zoe"));
    EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
}

TEST_F(DBEditTest, EscapeDropsTheTypedText) {
    Type(QStringLiteral("Amy"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("Ann"));
    // Leaving after Escape has nothing to write, as the typed text is gone.
    other->setFocus();
    EXPECT_EQ(Name()->AsString(), QStringLiteral("Ann"));
}

TEST_F(DBEditTest, AFailedWriteKeepsTheFocusAndTellsTheUser) {
    TCaughtExceptions caught;
    // Runs on the write at focus exit and already sees the new text; the throw keeps it out of the
    // field.
    Name()->OnValidate = [](TField *f) {
        if (f->AsString() == QLatin1String("Zed"))
            throw EDatabaseError(QStringLiteral("Zed is not a name"));
    };
    Type(QStringLiteral("Zed"));
    other->setFocus();
    // Lets queued events run, so the focus is judged after it has settled.
    QCoreApplication::processEvents();
    EXPECT_EQ(caught.Messages, QStringList({"Zed is not a name"}));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("Zed"));
    EXPECT_EQ(Name()->AsString(), QStringLiteral("Ann"));
}

TEST(DBComboBoxTest, AListStyleBoxStoresTheItemText) {
    auto ds = MakePatients();
    TDataSource source;
    source.SetDataSet(ds.get());
    TDBComboBox combo;
    combo.SetStyle(TComboBoxStyle::csDropDownList);
    TStringList items;
    // F becomes item 0 and M item 1, which the ItemIndex checks count on.
    items.SetCommaText(QStringLiteral("F,M"));
    combo.SetItems(&items);
    combo.SetDataSource(&source);
    combo.SetDataField(QStringLiteral("Sex"));
    EXPECT_EQ(combo.ItemIndex(), 0);
    ds->Next();
    EXPECT_EQ(combo.ItemIndex(), 1);
    ds->Next();
    EXPECT_EQ(combo.ItemIndex(), -1) << "X is not an item";
}

// A choice made while the record is not yet being edited (a wheel turn, a pick the box reports
// by itself): the box's own start of the edit must not put the old value back.
TEST(DBComboBoxTest, TheFirstChoiceInARecordNotYetEditedIsKept) {
    for (const TComboBoxStyle Style :
         {TComboBoxStyle::csDropDownList, TComboBoxStyle::csDropDown}) {
        SCOPED_TRACE(int(Style));
        auto ds = MakePatients();
        TDataSource source;
        source.SetDataSet(ds.get());
        TDBComboBox combo;
        combo.SetStyle(Style);
        TStringList items;
        items.SetCommaText(QStringLiteral("F,M"));
        combo.SetItems(&items);
        combo.SetDataSource(&source);
        combo.SetDataField(QStringLiteral("Sex"));
        ASSERT_EQ(ds->State(), TDataSetState::dsBrowse);

        // Qt emits activated for a user's choice, not for setCurrentIndex, so the signal is sent
        // by hand.
        combo.setCurrentIndex(1);
        emit combo.activated(1);
        EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
        EXPECT_EQ(combo.currentText(), QStringLiteral("M"));
        ds->Post();
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Sex"))->AsString(), QStringLiteral("M"));

        // Refused by the dataset: the box goes back to the stored value.
        ds->SetReadOnly(true);
        // Item 0 is F while the posted value is M, so a box that kept the refused choice would
        // show F.
        combo.setCurrentIndex(0);
        emit combo.activated(0);
        EXPECT_EQ(combo.currentText(), QStringLiteral("M"));
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Sex"))->AsString(), QStringLiteral("M"));
    }
}

} // namespace
