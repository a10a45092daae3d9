/*
 * Checks the controls that show one thing and store another: TKelDBComboBox, which keeps a code
 * per item, and TKelDBIDComboBox, which writes an ID and draws a text for it. Both are tied to a
 * small patients dataset through a data source; a key press changes the selection, and moving the
 * focus to a second edit lets the test read what reached the field. The last tests cover
 * TKelEditButton, an edit with a button inside, on its own and without data.
 */
#include "ComponentsTestUtil.h"

#include "KelButton.h"
#include "KelDBComboBox.h"
#include "KelDBIDComboBox.h"
#include "KelEditButton.h"
#include "KVComponentsGlobal.h"

#include "UI/Resources.h"

#include "RTL/Strings.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A sex box (M Male, F Female) bound to the patients, and an edit to move the focus to.
class KelDBComboBoxTest : public ::testing::Test {
protected:
    // The patients' first record holds F, the second M and the third a Q that no item stands for.
    // The items go in as M, then F, so Female has index 1.
    void SetUp() override {
        ds = MakePatients();
        source.SetDataSet(ds.get());
        auto *layout = new QVBoxLayout(&window);
        combo = new TKelDBComboBox;
        other = new QLineEdit;
        layout->addWidget(combo);
        layout->addWidget(other);
        combo->AddValue(QStringLiteral("M"), QStringLiteral("Male"));
        combo->AddValue(QStringLiteral("F"), QStringLiteral("Female"));
        combo->SetDataSource(&source);
        combo->SetDataField(QStringLiteral("Sex"));
        ShowActive(window);
    }
    // Reads the current record, so it also shows a value that has been written but not yet posted.
    QString Sex() { return ds->FieldByName(QStringLiteral("Sex"))->AsString(); }

    // Members are destroyed in reverse order, so the window with its combo goes first, then the
    // source, and the dataset they refer to last.
    std::unique_ptr<TMemDataSet> ds;
    TDataSource source;
    QWidget window;
    TKelDBComboBox *combo = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(KelDBComboBoxTest, TheStoredCodeShowsItsText) {
    EXPECT_EQ(combo->Style(), TComboBoxStyle::csDropDownList);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), QStringLiteral("Female"));
}

// Picking an item puts the dataset into edit state at once. The field is read after the focus has
// left the combo, before Post as well as after it, and holds M, not Male.
TEST_F(KelDBComboBoxTest, ChoosingAnItemWritesItsCodeNotItsText) {
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->Text(), QStringLiteral("Male"));
    EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
    other->setFocus();
    EXPECT_EQ(Sex(), QStringLiteral("M"));
    ds->Post();
    EXPECT_EQ(Sex(), QStringLiteral("M"));
}

TEST_F(KelDBComboBoxTest, FollowsTheDatasetOnScroll) {
    ds->Next();
    EXPECT_EQ(combo->Text(), QStringLiteral("Male"));
    // Q is no stored value: no selection.
    ds->Next();
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), QString());
    ds->First();
    EXPECT_EQ(combo->Text(), QStringLiteral("Female"));
}

// A read-only dataset, a read-only combo and a source without AutoEdit each have to be enough to
// block the keys.
TEST_F(KelDBComboBoxTest, WithoutEditModeTheArrowKeysDoNotMoveTheSelection) {
    const std::function<void()> lockers[] = {
        [this] { ds->SetReadOnly(true); },
        [this] { combo->SetReadOnly(true); },
        [this] { source.SetAutoEdit(false); },
    };
    for (size_t i = 0; i < std::size(lockers); ++i) {
        SCOPED_TRACE(i);
        // Undoes the lock of the round before, so that one lock at a time is tested.
        ds->SetReadOnly(false);
        combo->SetReadOnly(false);
        source.SetAutoEdit(true);
        lockers[i]();
        combo->setFocus();
        // Female is the last item, so Down has nowhere to go in any case; Up is the key that would
        // reach Male if the lock failed.
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Up);
        EXPECT_EQ(combo->Text(), QStringLiteral("Female"));
        EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    }
}

TEST_F(KelDBComboBoxTest, AChoiceTheDatasetCannotTakeIsUndone) {
    ds->SetReadOnly(true);
    // Any way an item gets chosen (here the Home key) ends in the field's value.
    combo->setFocus();
    // Home would choose Male, the first item, but the dataset refuses to be edited, so the combo
    // goes back to the stored value. The text is checked again after waiting events have run and
    // the popup is closed.
    QTest::keyClick(combo, Qt::Key_Home);
    EXPECT_EQ(combo->Text(), QStringLiteral("Female"));
    QCoreApplication::processEvents();
    combo->hidePopup();
    EXPECT_EQ(combo->Text(), QStringLiteral("Female"));
}

// Texts and codes are two lists matched by index, so sorting by text must move the codes along.
// Unknown goes in first and ends up last, with U last among the codes.
TEST_F(KelDBComboBoxTest, SortedItemsKeepTheirCodes) {
    combo->Clear();
    EXPECT_EQ(combo->ValueItems()->Count(), 0);
    EXPECT_EQ(combo->Items()->Count(), 0);
    combo->SetSorted(true);
    combo->AddValue(QStringLiteral("U"), QStringLiteral("Unknown"));
    combo->AddValue(QStringLiteral("M"), QStringLiteral("Male"));
    combo->AddValue(QStringLiteral("F"), QStringLiteral("Female"));
    EXPECT_EQ(combo->Items()->CommaText(), QStringLiteral("Female,Male,Unknown"));
    EXPECT_EQ(combo->ValueItems()->CommaText(), QStringLiteral("F,M,U"));
    // The items were cleared and filled again, so the selection is taken anew from the field's F.
    combo->Refresh();
    EXPECT_EQ(combo->Text(), QStringLiteral("Female"));

    // Sorting a filled list moves each code with its text.
    TKelDBComboBox late;
    late.AddValue(QStringLiteral("2"), QStringLiteral("Zulu"));
    late.AddValue(QStringLiteral("1"), QStringLiteral("Alpha"));
    late.SetSorted(true);
    EXPECT_EQ(late.Items()->CommaText(), QStringLiteral("Alpha,Zulu"));
    EXPECT_EQ(late.ValueItems()->CommaText(), QStringLiteral("1,2"));
}

// The display field, when set, wins over the item's text: Ann in place of Female. Once it is
// cleared, the text counts again, and the last record has none.
TEST_F(KelDBComboBoxTest, APaintedCopyShowsTheDisplayFieldOrTheText) {
    EXPECT_EQ(combo->CopyText(), QStringLiteral("Female"));
    combo->SetDisplayDataField(QStringLiteral("Name"));
    EXPECT_EQ(combo->CopyText(), QStringLiteral("Ann"));
    combo->SetDisplayDataField(QString());
    ds->Last();
    EXPECT_EQ(combo->CopyText(), QString());
}

TEST(KelDBIDComboBoxTest, TheFieldHoldsTheIDWhileTheBoxShowsItsText) {
    auto ds = MakePatients();
    TDataSource source;
    source.SetDataSet(ds.get());
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *combo = new TKelDBIDComboBox;
    auto *other = new QLineEdit;
    layout->addWidget(combo);
    layout->addWidget(other);
    TStringList ids, shown;
    ids.SetCommaText(QStringLiteral("7,9"));
    // One text for two IDs: the second item has none, which ShowText has to cope with.
    shown.Add(QStringLiteral("Dr. Seven"));
    combo->SetItems(&ids);
    combo->SetShowItems(&shown);
    combo->SetDataSource(&source);
    combo->SetDataField(QStringLiteral("ProviderID"));
    ShowActive(window);

    EXPECT_EQ(combo->Style(), TComboBoxStyle::csOwnerDrawFixed);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->ShowText(0), QStringLiteral("Dr. Seven"));
    EXPECT_EQ(combo->ShowText(1), QStringLiteral(" ")) << "a missing text draws a blank";
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    other->setFocus();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ProviderID"))->AsInteger(), 9);
}

// The handler runs first and paints red; the control then draws over it with the painter's white
// brush. A red pixel at the end would mean the wrong order, a green one that nothing was drawn.
TEST(KelDBIDComboBoxTest, TheDisplayTextIsDrawnOverTheNormalDrawing) {
    TKelDBIDComboBox combo;
    TStringList ids;
    ids.SetCommaText(QStringLiteral("7,9"));
    combo.SetItems(&ids);
    bool handlerRan = false;
    combo.OnDrawItem = [&handlerRan](TObject *, QPainter &canvas, int, const QRect &rect,
                                     TOwnerDrawState) {
        handlerRan = true;
        canvas.fillRect(rect, Qt::red);
    };
    QImage image(60, 16, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    combo.DrawItem(painter, 1, QRect(0, 0, 60, 16), 0);
    painter.end();
    EXPECT_TRUE(handlerRan);
    EXPECT_EQ(image.pixel(50, 8), qRgb(255, 255, 255));
}

TEST(KelEditButtonTest, TheButtonIsASquareAtTheRightWithTheArrowGlyph) {
    TKelEditButton edit;
    EXPECT_EQ(edit.size(), QSize(101, 21));
    QImage arrow;
    ASSERT_TRUE(LoadResourceImage(KVComponentsResourceHandle(),
                                  QStringLiteral("KelDatePickerDropDown"), QStringLiteral("BITMAP"),
                                  arrow));
    EXPECT_EQ(edit.Glyph(), arrow);
    edit.SetGlyph(QImage());
    EXPECT_EQ(edit.Glyph(), arrow) << "an empty glyph is ignored";

    // Shown before it is resized, because Qt holds back the resize event of a hidden widget, and
    // the button's place is checked right afterwards.
    edit.show();
    edit.resize(150, 30);
    const QRect button = edit.Button()->geometry();
    EXPECT_EQ(button.width(), button.height());
    // The gap at the right equals the gap above: a button 26 high in an edit 150 x 30 would leave
    // 2 pixels, with its right edge at 147.
    EXPECT_EQ(button.right(), edit.width() - 1 - (edit.height() - button.height()) / 2);
    EXPECT_EQ(button.top(), (edit.height() - button.height()) / 2);
}

TEST(KelEditButtonTest, TheButtonCallsTheHandlerAndFollowsTheEdit) {
    TKelEditButton edit;
    TObject *sender = nullptr;
    edit.SetOnButtonClick([&sender](TObject *s) { sender = s; });
    edit.Button()->click();
    // The handler gets the inner button as its sender, not the edit. The cast gives the button's
    // TObject part, so that pointers of the same type are compared.
    EXPECT_EQ(sender, static_cast<TObject *>(edit.Button()));
    edit.SetButtonHint(QStringLiteral("Pick a date"));
    EXPECT_EQ(edit.Button()->Hint(), QStringLiteral("Pick a date"));
    edit.SetButtonTabStop(true);
    EXPECT_TRUE(edit.Button()->TabStop());
    // Enabling and disabling go through Qt's own setEnabled on the edit, and the button has to
    // follow both ways.
    edit.setEnabled(false);
    EXPECT_FALSE(edit.Button()->isEnabled());
    edit.setEnabled(true);
    EXPECT_TRUE(edit.Button()->isEnabled());
    edit.SetButtonVisible(false);
    EXPECT_FALSE(edit.Button()->Visible());
}

} // namespace
