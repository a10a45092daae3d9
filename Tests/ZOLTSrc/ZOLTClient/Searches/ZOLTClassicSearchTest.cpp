// The classic search form: the sort order built from column titles, the callbacks of select
// mode, mini-manage and the fill modes.

#include "ZOLTSearchTestSupport.h"

#include "uZOLTSearch.h"

#include "KelButton.h"

#include "UI/DBGrid.h"

#include "DB/DBClient.h"

#include "ExceptionText.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>

#include <gtest/gtest.h>

namespace {

// Fills its rows itself (manual fill): fruit with a colour.
class TfrmFruitClassic : public TfrmZOLTSearch {
public:
    explicit TfrmFruitClassic(TComponent *AOwner)
        : TfrmZOLTSearch(AOwner) {
        // The value of this field is what the select callbacks receive as the ID.
        KeyField = QStringLiteral("FRUITID");
        // NAME comes first because the default order goes by the first column.
        for (const char *Name : {"NAME", "COLOR", "FRUITID"})
            grdSearch->CreateColumn(QLatin1String(Name));
    }

    // Counts the fills, so a test can tell how often the form searched.
    int Searches = 0;

protected:
    // Ignores its argument and adds all four rows each time without clearing. It relies on the
    // form to empty the data first: mini-manage searches twice and still ends with four rows.
    void GetResults(bool) override {
        ++Searches;
        // The fields are defined only while the dataset is closed; CreateDataSet then opens it,
        // ready for Append.
        if (!cdsSearch->Active()) {
            cdsSearch->FieldDefs().Clear();
            cdsSearch->FieldDefs().Add(QStringLiteral("FRUITID"), TFieldType::ftInteger);
            cdsSearch->FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
            cdsSearch->FieldDefs().Add(QStringLiteral("COLOR"), TFieldType::ftString, 20);
            cdsSearch->CreateDataSet();
        }
        // The mixed case tells the sort orders apart: by NAME without regard to case the IDs run
        // 2, 1, 3, 4, while a case-sensitive sort would put Lemon before banana and give 2, 4, 1,
        // 3.
        const struct {
            int ID;
            const char *Name;
            const char *Color;
        } Rows[] = {{1, "banana", "Yellow"},
                    {2, "Apple", "red"},
                    {3, "cherry", "Red"},
                    {4, "Lemon", "yellow"}};
        for (const auto &Row : Rows) {
            cdsSearch->Append();
            cdsSearch->FieldByName(QStringLiteral("FRUITID"))->SetValue(Row.ID);
            cdsSearch->FieldByName(QStringLiteral("NAME"))->SetValue(QString::fromLatin1(Row.Name));
            cdsSearch->FieldByName(QStringLiteral("COLOR"))
                ->SetValue(QString::fromLatin1(Row.Color));
            cdsSearch->Post();
        }
    }
};

class ZOLTClassicSearch : public ZOLTSearchTest {
protected:
    // Walks the dataset in its current index order and leaves the cursor at the end, so a test
    // that needs a current row has to locate it afterwards.
    static QStringList Order(TfrmZOLTSearch *Form) {
        QStringList Result;
        TClientDataSet *Data = Form->cdsSearch;
        for (Data->First(); !Data->Eof(); Data->Next())
            Result << Data->FieldByName(QStringLiteral("FRUITID"))->AsString();
        return Result;
    }
    static TDBGridColumn *Column(TfrmZOLTSearch *Form, const char *Field) {
        return Form->grdSearch->ColumnByFieldName(QLatin1String(Field));
    }
};

TEST_F(ZOLTClassicSearch, TitleClicksBuildTheSortOrder) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmFruitClassic>(&Application());
    Form->Manage(Main);
    Form->actShowAll->trigger();
    EXPECT_EQ(Order(Form), (QStringList{"2", "1", "3", "4"})) << "by the first column, any case";
    EXPECT_EQ(Form->lblRecordCount->text(), QStringLiteral("4"));

    Form->grdSearchTitleClick(Column(Form, "COLOR"), Qt::NoModifier);
    ASSERT_EQ(Form->SortOrder.size(), 1u) << "a plain click replaces the order";
    // Shift adds the column to the order instead of replacing it, and Ctrl makes it descending, as
    // DescFields shows below.
    Form->grdSearchTitleClick(Column(Form, "NAME"), Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Form->SortOrder.size(), 2u);
    const TIndexDef *Index = Form->cdsSearch->IndexDefs().Find(QStringLiteral("ZOLTSearchIndex"));
    ASSERT_TRUE(Index);
    EXPECT_EQ(Index->Fields, QStringLiteral("COLOR;NAME"));
    EXPECT_EQ(Index->DescFields, QStringLiteral("NAME"));
    // Red and yellow form two groups whatever their case, each with its names descending: cherry
    // 3, Apple 2, then Lemon 4, banana 1.
    EXPECT_EQ(Order(Form), (QStringList{"3", "2", "4", "1"}));

    Form->ClearSortOrder();
    EXPECT_EQ(Order(Form), (QStringList{"2", "1", "3", "4"}));
}

TEST_F(ZOLTClassicSearch, SelectHandsOverThroughTheCallbacks) {
    struct TCase {
        const char *Name;
        bool Multi;
        bool Valid;
        // Row numbers count from 0 in the displayed order, which is by name: row 3 is Lemon with
        // ID 4 and row 1 is banana with ID 1.
        QList<int> Marked;
        // Each ID arrives in its own call, and only the last call carries the done flag.
        QStringList Received;
    };
    const TCase Cases[] = {
        {"the current row", false, true, {}, {"3 done"}},
        {"marked rows, in marking order", true, true, {3, 1}, {"4", "1 done"}},
        {"refused by the check: closes, hands nothing", false, false, {}, {}},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        auto *Form = TfrmZOLTForm::CreateSimModal<TfrmFruitClassic>(&Application(), nullptr);
        // Turns null once the form is destroyed, which makes the closing visible without touching
        // a dead pointer.
        QPointer<TfrmFruitClassic> Guard(Form);
        QStringList Received;
        // Both lambdas refer to locals of this round, so the form has to be gone before the round
        // ends; FreeReleased below sees to that.
        auto Check = [&](TForm *) { return Case.Valid; };
        auto Result = [&](const Variant &ID, bool Done, TZOLTSearchCancel &) {
            Received << VarToStr(ID) + (Done ? QStringLiteral(" done") : QString());
        };
        if (Case.Multi)
            Form->MultiSelect(Main, Check, Result);
        else
            Form->Select(Main, Check, Result);
        EXPECT_FALSE(Form->bbnEdit->isVisible());
        Form->actShowAll->trigger();
        // Makes ID 3 the current row, the one handed over in single mode.
        ASSERT_TRUE(Form->cdsSearch->Locate(QStringLiteral("FRUITID"), Variant(3)));
        Form->grdSearch->ClearRowSelection();
        for (int Row : Case.Marked)
            Form->grdSearch->SetRowSelected(Row, true);
        Form->actSelect->trigger();
        EXPECT_EQ(Received, Case.Received);
        // Closing only releases the form; it is destroyed here, so Guard can be checked only
        // afterwards.
        FreeReleased();
        EXPECT_FALSE(Guard) << "a simulated-modal search closes";
    }
}

TEST_F(ZOLTClassicSearch, TheGateAndSelectAllNameTheirMisuse) {
    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmFruitClassic>(&Application(), nullptr);
    EXPECT_EQ(ErrorOf([&] { Form->Select(Main, nullptr, nullptr); }),
              QStringLiteral("Exception: TfrmFruitClassic: ResultProc not defined!"));
    EXPECT_EQ(ErrorOf([&] { Form->SelectAll(); }),
              QStringLiteral("Exception: TfrmFruitClassic: SelectAll cannot be called in "
                             "non-multiselect mode!"));
    // Switches the same form to multiple selection, after which the call refused above is
    // accepted.
    Form->PrepareToMultiSelect(Main);
    Form->actShowAll->trigger();
    Form->SelectAll();
    EXPECT_EQ(Form->grdSearch->SelectedCount(), 4);
}

TEST_F(ZOLTClassicSearch, MiniManageShowsAllWithoutTheCriteria) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmFruitClassic>(&Application());
    EXPECT_TRUE(Form->MiniManage(Main));
    EXPECT_FALSE(Form->boxSearch->isVisible());
    EXPECT_EQ(Form->Searches, 2) << "preparing shows all once, opening once more";
    EXPECT_EQ(Form->cdsSearch->RecordCount(), 4);
    EXPECT_FALSE(Form->actSelect->isVisible());

    // Edit keeps an MDI manager open while "Leave manage window open" is checked.
    QPointer<TfrmFruitClassic> Guard(Form);
    Form->chkLeaveWindowOpen->setChecked(true);
    Form->actEdit->trigger();
    FreeReleased();
    EXPECT_TRUE(Guard);
    // The box is read at each action: with it cleared, Add closes the same form that Edit has just
    // left open.
    Form->chkLeaveWindowOpen->setChecked(false);
    Form->actAdd->trigger();
    FreeReleased();
    EXPECT_FALSE(Guard);
}

TEST_F(ZOLTClassicSearch, QueryModeMakesItsQueryOnce) {
    auto *Form = TfrmZOLTForm::Create<TfrmFruitClassic>(FOwner.get());
    EXPECT_TRUE(Form->ManualFill());
    EXPECT_FALSE(Form->qrySearch);
    Form->SetManualFill(false);
    // Kept to compare addresses: a repeated SetManualFill(false) must reuse the query and
    // provider, not make new ones.
    TZOLTAbstractQuery *Query = Form->qrySearch;
    TDataSetProvider *Provider = Form->dspSearch;
    ASSERT_TRUE(Query && Provider);
    Form->SetManualFill(false);
    EXPECT_EQ(Form->qrySearch, Query);
    EXPECT_EQ(Form->dspSearch, Provider);
    EXPECT_EQ(Form->cdsSearch->ProviderName(), QStringLiteral("dspSearch"));
    // The way back removes the query and also the provider name, so the dataset no longer refers
    // to a provider.
    Form->SetManualFill(true);
    EXPECT_FALSE(Form->qrySearch);
    EXPECT_TRUE(Form->cdsSearch->ProviderName().isEmpty());
}

} // namespace
