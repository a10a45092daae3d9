/*
 * Drives an inspector grid with key presses and mouse clicks and checks what ends up in its rows.
 * An edit travels from the open editor, or from a direct UserEdited call, into the row's text, and
 * OnEdited then reports the row. The fixture collects these reports in order, so that a missing
 * report and a surplus one both fail a comparison. The calculator behind the calculator rows is
 * also tested without a window, one key at a time.
 */
#include "UiTestUtil.h"

#include "UI/DBCtrls.h"
#include "UI/Inspector.h"

#include "RTL/FormatUtils.h"
#include "RTL/MaskUtils.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so rows and recorded edits don't carry over from
// one to the next.
class InspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the C locale, texts such as 98.5 don't depend on the settings of the machine.
        QLocale::setDefault(QLocale::c());
        inspector = new TInspector;
        // The window owns the inspector from here on and deletes it, so the fixture needs no
        // cleanup of its own.
        inspector->setParent(&window);
        inspector->setGeometry(0, 0, 380, 280);
        inspector->OnEdited = [this](TObject *, TInspectorRow *row) { edited << row; };
        // Open() relies on QApplication::focusWidget(), which is null unless a window of the
        // application is active.
        ShowActive(window);
    }
    // Opens the row's editor and answers it.
    QWidget *Open(TInspectorRow *row) {
        inspector->setFocus();
        inspector->SetFocusedRow(row);
        // Moving to a row may already have opened its editor, so ShowEditor is called just when
        // none is open. The editor is then found by its keyboard focus, which is why callers cast
        // the result and check it for null.
        if (!inspector->Editing())
            inspector->ShowEditor();
        return inspector->Editing() ? QApplication::focusWidget() : nullptr;
    }

    QWidget window;
    TInspector *inspector = nullptr;
    QList<TInspectorRow *> edited;
};

TEST_F(InspectorTest, RowsShowTheirValuesByKind) {
    auto *category = inspector->AddRow<TInspectorCategoryRow>();
    category->SetCaption(QStringLiteral("  Standard Criteria"));
    auto *secret = inspector->AddRow<TInspectorTextRow>(category);
    secret->SetPasswordChar(QLatin1Char('*'));
    secret->SetText(QStringLiteral("abc"));
    auto *choice = inspector->AddRow<TInspectorImageComboRow>(category);
    choice->SetValues({QStringLiteral("A"), QStringLiteral("B")});
    // Descriptions pair with values by position. "B" is the second value, so the cell shows "Both"
    // while the row's text stays "B".
    choice->SetDescriptions({QStringLiteral("Active"), QStringLiteral("Both")});
    choice->SetText(QStringLiteral("B"));
    auto *memo = inspector->AddRow<TInspectorMemoRow>();
    memo->SetText(QStringLiteral("first\r\nsecond"));
    auto *phone = inspector->AddRow<TInspectorTextRow>();
    // The 0 in the mask's second field keeps the literals out of the stored text: the row holds
    // 2055550187 and displays (205) 555-0187.
    phone->SetEditMask(QStringLiteral("!\\(999\\) 000-0000;0;_"));
    phone->SetText(QStringLiteral("2055550187"));

    const QAbstractItemModel *model = inspector->model();
    const QModelIndex categoryIndex = model->index(0, 0);
    EXPECT_EQ(categoryIndex.data().toString(), QStringLiteral("  Standard Criteria"));
    EXPECT_TRUE(inspector->isFirstColumnSpanned(0, QModelIndex()));
    EXPECT_EQ(model->index(0, 1, categoryIndex).data().toString(), QStringLiteral("***"));
    EXPECT_EQ(model->index(1, 1, categoryIndex).data().toString(), QStringLiteral("Both"));
    // Rows added without a parent go to the top level, so the memo is row 1 there, after the
    // category. Its cell shows just the first of its two lines.
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("first"));
    EXPECT_EQ(phone->DisplayText(), QStringLiteral("(205) 555-0187"));
    // Nested rows count too: the category, its two children, the memo and the phone.
    EXPECT_EQ(inspector->AllRows().size(), 5);
}

TEST_F(InspectorTest, WhatTheUserCommitsBecomesTheRowsTextAndFiresEdited) {
    auto *name = inspector->AddRow<TInspectorTextRow>();
    name->SetCaption(QStringLiteral("Last Name"));
    name->SetCharCase(TEditCharCase::ecUpperCase);
    auto *edit = qobject_cast<QLineEdit *>(Open(name));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("smith"));
    // The case changes while typing, before anything is committed.
    EXPECT_EQ(edit->text(), QStringLiteral("SMITH"));
    inspector->PostEditor();
    EXPECT_EQ(name->Text(), QStringLiteral("SMITH"));
    EXPECT_EQ(edited, (QList<TInspectorRow *>{name}));

    // The same text again changes nothing.
    inspector->UserEdited(name, QStringLiteral("SMITH"));
    EXPECT_EQ(edited.size(), 1);
}

TEST_F(InspectorTest, ATextTheRowRefusesReachesTheUserAndKeepsTheValue) {
    TCaughtExceptions caught;
    auto *date = inspector->AddRow<TInspectorDateRow>();
    date->SetDate(EncodeDate(2024, 3, 5));
    const QString before = date->Text();
    auto *edit = qobject_cast<QLineEdit *>(Open(date));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("not a date"));
    // PostEditor doesn't throw to its caller: the conversion error ends up in caught as a message.
    // The direct UserEdited call further down does throw.
    inspector->PostEditor();
    EXPECT_EQ(caught.Messages, QStringList{QStringLiteral("'not a date' is not a valid date")});
    EXPECT_EQ(date->Text(), before);
    EXPECT_TRUE(edited.isEmpty());

    auto *phone = inspector->AddRow<TInspectorTextRow>();
    phone->SetEditMask(QStringLiteral("!\\(999\\) 000-0000;0;_"));
    // The underscores are places not yet filled in, so the mask refuses the text. The complete
    // number is accepted and stored without its literals.
    EXPECT_THROW(inspector->UserEdited(phone, QStringLiteral("(205) 55_-____")), EDBEditError);
    inspector->UserEdited(phone, QStringLiteral("(205) 555-0187"));
    EXPECT_EQ(phone->Text(), QStringLiteral("2055550187"));
}

TEST_F(InspectorTest, CheckRowsToggleWithoutAnEditor) {
    auto *check = inspector->AddRow<TInspectorCheckRow>();
    check->SetValueChecked(QStringLiteral("T"));
    check->SetValueUnchecked(QStringLiteral("F"));
    check->SetText(QStringLiteral("F"));
    inspector->setFocus();
    inspector->SetFocusedRow(check);
    QTest::keyClick(inspector, Qt::Key_Space);
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(check->Text(), QStringLiteral("T"));
    // Column 1 is the value cell. The click there undoes what the space key did, from T back to F,
    // and both toggles are reported.
    const QRect cell = inspector->RowRect(check, 1);
    QTest::mouseClick(inspector->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(check->Text(), QStringLiteral("F"));
    EXPECT_EQ(edited.size(), 2);

    check->SetReadOnly(true);
    QTest::keyClick(inspector, Qt::Key_Space);
    EXPECT_EQ(check->Text(), QStringLiteral("F"));
}

TEST_F(InspectorTest, ButtonRowsAndChoiceRowsThroughTheirEditors) {
    auto *custom = inspector->AddRow<TInspectorButtonRow>();
    int clicks = 0;
    custom->OnButtonClick = [&](TObject *sender) {
        EXPECT_EQ(sender, static_cast<TObject *>(custom));
        ++clicks;
    };
    QWidget *editor = Open(custom);
    ASSERT_NE(editor, nullptr);
    // The widget with the focus need not contain the button, so the search starts from its parent.
    auto *button = editor->parentWidget()->findChild<QToolButton *>();
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(clicks, 1);
    inspector->HideEditor();

    auto *choice = inspector->AddRow<TInspectorImageComboRow>();
    choice->SetValues({QStringLiteral("1"), QStringLiteral("2")});
    choice->SetDescriptions({QStringLiteral("One"), QStringLiteral("Two")});
    Open(choice);
    auto *combo = inspector->viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    // The combo box lists the descriptions, but the row stores the value at the same index: index
    // 1 shows "Two" and commits "2".
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Two"));
    combo->setCurrentIndex(1);
    inspector->PostEditor();
    EXPECT_EQ(choice->Text(), QStringLiteral("2"));
    // The button row is missing here because neither its click nor HideEditor counts as an edit.
    EXPECT_EQ(edited, (QList<TInspectorRow *>{choice}));
}

TEST_F(InspectorTest, TheWindowMayTakeKeysOfTheEditor) {
    auto *name = inspector->AddRow<TInspectorTextRow>();
    int enters = 0;
    // The key comes by reference, and setting it to 0 marks it as used up. The handler commits by
    // itself, so the row has its text as soon as the key press returns, with no processEvents
    // call.
    inspector->OnKeyDown = [&](TObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return) {
            ++enters;
            inspector->PostEditor();
            key = 0;
        }
    };
    auto *edit = qobject_cast<QLineEdit *>(Open(name));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(name->Text(), QStringLiteral("x"));
}

TEST_F(InspectorTest, ACalculatorRowTakesTypedTextOrWhatItsCalculatorWorksOut) {
    auto *weight = inspector->AddRow<TInspectorCalcRow>();
    // "180 lbs" has seven characters, so a limit of six leaves "180 lb". Letters are allowed,
    // unlike in a number row.
    weight->SetMaxLength(6);
    auto *height = inspector->AddRow<TInspectorCalcRow>();
    auto *edit = qobject_cast<QLineEdit *>(Open(weight));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("180 lbs"));
    // The delegate commits after the editor had its say: a posted call.
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(weight->Text(), QStringLiteral("180 lb")) << "text, cut to its length";
    EXPECT_EQ(edited, (QList<TInspectorRow *>{weight}));

    // The calculator drops down from the next row's editor and puts its result there.
    edit = qobject_cast<QLineEdit *>(Open(height));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("5"));
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    auto *popup = qobject_cast<QFrame *>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    auto *display = popup->findChild<QLineEdit *>(QStringLiteral("CalcDisplay"));
    ASSERT_NE(display, nullptr);
    // The calculator starts from what the editor holds.
    EXPECT_EQ(display->text(), QStringLiteral("5"));
    // The plus sign first completes 5 * 12 = 60 and then waits for its own operand. The two clicks
    // enter 10, and Return adds it to give 70 and closes the popup.
    QTest::keyClicks(popup, QStringLiteral("*12+"));
    QTest::mouseClick(popup->findChild<QToolButton *>(QStringLiteral("Calc1")), Qt::LeftButton);
    QTest::mouseClick(popup->findChild<QToolButton *>(QStringLiteral("Calc0")), Qt::LeftButton);
    EXPECT_EQ(display->text(), QStringLiteral("10"));
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("70"));
    // The calculator has filled just the editor so far. A second Return, with its posted commit,
    // brings 70 into the row.
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(height->Text(), QStringLiteral("70"));
    // Escape leaves the editor as it was. (The offscreen platform gives the window its
    // activation back only when asked.)
    ShowActive(window);
    edit = qobject_cast<QLineEdit *>(Open(weight));
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // The 9 changes the popup's own display and is dropped with it on Escape.
    QTest::keyClicks(QApplication::activePopupWidget(), QStringLiteral("9"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("180 lb"));
    inspector->SetFocusedRow(height);
    EXPECT_EQ(weight->Text(), QStringLiteral("180 lb"));
}

TEST(InspectorCalculator, KeysWorkAsOnAPocketCalculator) {
    // Operators work from left to right without precedence: 1 with "+2*3=" gives (1 + 2) * 3 = 9.
    // A second operator in a row replaces the first, so 9 with "-+2=" gives 11. A second decimal
    // point is ignored, and "<" removes the last digit until 0 is left.
    const struct {
        const char *Start;
        const char *Keys;
        const char *Display;
    } cases[] = {
        {"", "12+3=", "15"}, {"180 lb", "/2=", "90"}, {"7", "*6", "6"},   {"7", "*6=", "42"},
        {"1", "+2*3=", "9"}, {"", "1.5.5", "1.55"},   {"", "12<<<", "0"}, {"4", "/0=", "Error"},
        {"4", "/0=C", "0"},  {"9", "-+2=", "11"},     {"abc", "=", "0"},  {"", "0.25*4=", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Start) + " " + c.Keys);
        // A new calculator for each case keeps a pending operator or an Error out of the next one.
        // The start text counts by its leading number: "180 lb" starts at 180 and "abc" at 0.
        TInspectorCalculator calculator;
        calculator.Start(QLatin1String(c.Start));
        for (const char *k = c.Keys; *k; ++k)
            calculator.Press(QLatin1Char(*k));
        EXPECT_EQ(calculator.Display(), QLatin1String(c.Display));
    }
}

TEST_F(InspectorTest, AComplexRowsBoxesToggleApartAndNameThePartEdited) {
    auto *pair = inspector->AddRow<TInspectorComplexRow>();
    pair->SetCaption(QStringLiteral("Fever"));
    TInspectorCheckRow *positive = pair->AddCheckPart(QStringLiteral("Positive"));
    TInspectorCheckRow *negative = pair->AddCheckPart(QStringLiteral("Negative"));
    // T and F are both checked values here, one for each box. A click on the negative box
    // therefore gives it F, and an unchecked box has no text.
    for (auto [part, value] : {std::pair{positive, "T"}, std::pair{negative, "F"}}) {
        part->SetValueChecked(QLatin1String(value));
        part->SetValueUnchecked(QString());
    }
    EXPECT_EQ(negative->ParentRow(), pair);
    EXPECT_TRUE(negative->IsPart());
    const QRect second = inspector->PartRect(negative);
    ASSERT_TRUE(second.isValid());
    // The parts lie side by side within the one row, so each needs its own rectangle to be
    // clicked.
    EXPECT_GT(second.left(), inspector->PartRect(positive).right());
    QTest::mouseClick(inspector->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(negative->Text(), QStringLiteral("F"));
    EXPECT_EQ(positive->Text(), QString());
    QTest::mouseClick(inspector->viewport(), Qt::LeftButton, {},
                      inspector->PartRect(positive).center());
    EXPECT_EQ(positive->Text(), QStringLiteral("T"));
    // The reports name the part that was clicked, not the complex row around it, in the order of
    // the clicks.
    EXPECT_EQ(edited, (QList<TInspectorRow *>{negative, positive}));
    // The caption's cell opens nothing.
    QTest::mouseClick(inspector->viewport(), Qt::LeftButton, {},
                      inspector->RowRect(pair, 0).center());
    EXPECT_FALSE(inspector->Editing());
    EXPECT_EQ(edited.size(), 2);
}

TEST_F(InspectorTest, ANumberRowTakesNumbersOnlyAndAMemoRowIsThreeLinesHigh) {
    auto *number = inspector->AddRow<TInspectorNumberRow>();
    auto *edit = qobject_cast<QLineEdit *>(Open(number));
    ASSERT_NE(edit, nullptr);
    // The editor drops the letters as they are typed, which leaves 98.5.
    QTest::keyClicks(edit, QStringLiteral("9a8.5x"));
    EXPECT_EQ(edit->text(), QStringLiteral("98.5"));
    inspector->PostEditor();
    EXPECT_EQ(number->Text(), QStringLiteral("98.5"));
    // UserEdited goes past the editor and its key filter, so the row has to refuse these itself. A
    // lone minus sign is no number either.
    for (const char *refused : {"abc", "1.2.3", "-"})
        EXPECT_THROW(inspector->UserEdited(number, QLatin1String(refused)), EConvertError)
            << refused;
    // Blanks around a number are trimmed before it is stored.
    inspector->UserEdited(number, QStringLiteral(" -4 "));
    EXPECT_EQ(number->Text(), QStringLiteral("-4"));

    auto *memo = inspector->AddRow<TInspectorMemoRow>();
    memo->SetLineCount(3);
    EXPECT_EQ(inspector->RowRect(memo).height(), 3 * inspector->RowRect(number).height());
}

TEST_F(InspectorTest, RowsAddedInABatchArriveTogetherAndChildrenWaitForTheFirstExpand) {
    int loads = 0;
    inspector->OnBeforeExpand = [&](TObject *, TInspectorRow *row) {
        // The placeholder makes way for the real children, all in one insertion.
        ++loads;
        inspector->DeleteRow(row->Items(0));
        // The batch names the group as its parent, so both check rows go in beneath it together.
        inspector->BeginAdd(row);
        for (const char *caption : {"Cough", "Wheeze"})
            inspector->AddRow<TInspectorCheckRow>(row)->SetCaption(QLatin1String(caption));
        inspector->EndAdd();
    };
    QList<std::pair<int, int>> inserted;
    QObject::connect(inspector->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex &, int first, int last) {
                         inserted << std::pair{first, last};
                     });
    // A null parent opens the batch for the top level. Until EndAdd the rows exist and can be set
    // up, but the inspector doesn't count them.
    inspector->BeginAdd(nullptr);
    auto *group = inspector->AddRow<TInspectorCategoryRow>();
    group->SetCaption(QStringLiteral("Respiratory"));
    // Set before the row is in the tree, so EndAdd has to carry the collapsed state over. The
    // checks on spanning and expansion below cover this.
    group->SetExpanded(false);
    // This is the placeholder that OnBeforeExpand deletes. By default a Qt tree draws an arrow
    // just for rows that have children, so the group needs one before its real children are
    // loaded.
    inspector->AddRow<TInspectorTextRow>(group);
    inspector->AddRow<TInspectorTextRow>()->SetCaption(QStringLiteral("Notes"));
    EXPECT_EQ(inspector->Count(), 0);
    inspector->EndAdd();
    // One signal covers top-level rows 0 and 1, and the placeholder inside the group causes none
    // of its own. The extra parentheses keep the macro from splitting its argument at the commas.
    EXPECT_EQ(inserted, (QList<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(inspector->Count(), 2);
    EXPECT_TRUE(inspector->isFirstColumnSpanned(0, QModelIndex()));
    EXPECT_FALSE(inspector->isExpanded(inspector->model()->index(0, 0)));
    EXPECT_EQ(loads, 0);

    // The user opens the row with its arrow.
    const QRect caption = inspector->RowRect(group, 0);
    // The arrow lies in the indentation to the left of the caption, so the click goes half an
    // indentation outside the caption's rectangle.
    QTest::mouseClick(inspector->viewport(), Qt::LeftButton, {},
                      QPoint(caption.left() - inspector->indentation() / 2, caption.center().y()));
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(group->Expanded());
    EXPECT_TRUE(inspector->isExpanded(inspector->model()->index(0, 0)));
    ASSERT_EQ(group->Count(), 2);
    EXPECT_EQ(group->Items(1)->Caption(), QStringLiteral("Wheeze"));
    // Again a single insertion of rows 0 to 1, this time for the group's two children.
    EXPECT_EQ(inserted.last(), (std::pair{0, 1}));
}

} // namespace
