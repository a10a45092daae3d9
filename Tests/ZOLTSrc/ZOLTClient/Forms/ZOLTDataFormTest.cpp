/*
 * Builds real windows under the fixture's owner and reads back what they do with typed amounts,
 * trimmed text, lookups, dialog buttons and positions. TfrmTestData makes an in-memory table, a
 * data source and one edit per field in its constructor, so a test can push text through a field
 * and see what the window's handlers make of it. The lookup test works the other way round:
 * consumers register with the window's handler and write into one shared list when it ends. The
 * dialog tests read and click real buttons, in one case from a timer, because the modal loop holds
 * up the test itself.
 */
#include "ZOLTEditorTestSupport.h"

#include "uZOLTChoice.h"
#include "uZOLTChoiceOptions.h"
#include "uZOLTDBForm.h"
#include "uZOLTFormLib.h"
#include "uZOLTSelectDataHandler.h"

#include "KelButton.h"

#include "UI/DBCtrls.h"

#include "DB/MemDataSet.h"
#include "RTL/Currency.h"
#include "RTL/SysUtils.h"

#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A data window over a table of a name and an amount.
class TfrmTestData : public TfrmZOLTDBForm {
public:
    explicit TfrmTestData(TComponent *AOwner)
        : TfrmZOLTDBForm(AOwner) {
        // The fields have to be added before CreateDataSet, and the data set has to exist before
        // the source and the edits that are bound to it.
        cdsMain = new TMemDataSet(this);
        cdsMain->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        cdsMain->AddField(QStringLiteral("Name"), TFieldType::ftString, 10);
        cdsMain->AddField(QStringLiteral("Amount"), TFieldType::ftCurrency);
        cdsMain->CreateDataSet();
        dsrMain = new TDataSource(this);
        dsrMain->SetDataSet(cdsMain);
        // The edits are appended in the order of this list, and the tests index them by it: 0 is
        // ID, 1 is Name, 2 is Amount.
        for (const QString &Field :
             {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Amount")}) {
            auto *Edit = new TDBEdit(this);
            Edit->SetParent(this);
            Edit->SetDataSource(dsrMain);
            Edit->SetDataField(Field);
            Edits << Edit;
        }
    }

    TField *Field(const char *Name) const {
        return cdsMain->FieldByName(QString::fromLatin1(Name));
    }

    TMemDataSet *cdsMain;
    TDataSource *dsrMain;
    QList<TDBEdit *> Edits;
};

using ZOLTDataFormTest = ZOLTEditorTest;

// LoggedIn and AutoDecimal are put in place before Typed is entered. Stored is the text of the
// resulting currency value, which has no trailing zeros: -2.50 reads back as -2.5.
struct TCurrencyCase {
    bool LoggedIn;
    bool AutoDecimal;
    const char *Typed;
    const char *Stored;
};

TEST_F(ZOLTDataFormTest, CurrencyEntryHasAnImpliedDecimalPointOnlyWhenTheUserAsks) {
    // With both flags on, digits without a point count as hundredths, so 1234 becomes 12.34 and
    // -250 becomes -2.5. A typed point is taken as it stands, empty text gives 0, and with either
    // flag off 5 remains 5.
    const TCurrencyCase Cases[] = {
        {true, true, "5", "0.05"}, {true, true, "1234", "12.34"}, {true, true, "5.00", "5"},
        {true, true, "", "0"},     {true, true, "-250", "-2.5"},  {true, false, "5", "5"},
        {false, true, "5", "5"},
    };
    auto *Form = TfrmZOLTForm::Create<TfrmTestData>(FOwner.get());
    TField *Amount = Form->Field("Amount");
    // This test does not call PrepareEditFields, so the window's currency handler is attached by
    // hand; SetText below then runs through it.
    Amount->OnSetText = [Form](TField *Sender, const QString &Text) {
        Form->ParentCurrencySetText(Sender, Text);
    };
    for (const TCurrencyCase &Case : Cases) {
        // The login changes only where a case differs from the current state, because GenericLogin
        // and LogOut are steps from one state to the other.
        if (Case.LoggedIn != FGlobals->Login->LoggedIn()) {
            if (Case.LoggedIn)
                FGlobals->Login->GenericLogin();
            else
                FGlobals->Login->LogOut(false);
        }
        Preferences().SetAutoDecimal(Case.AutoDecimal);
        // Each case types into a new row that is cancelled afterwards, so no amount is carried
        // over into the next case.
        Form->cdsMain->Append();
        Amount->SetText(QString::fromLatin1(Case.Typed));
        EXPECT_EQ(Amount->AsCurrency().ToString(), QString::fromLatin1(Case.Stored))
            << Case.Typed << (Case.AutoDecimal ? " auto" : "") << (Case.LoggedIn ? " in" : "");
        Form->cdsMain->Cancel();
    }

    // Text that is no amount is refused and the field keeps its value.
    FGlobals->Login->GenericLogin();
    // The last case ended logged out, so both conditions are set up again. With them 7 is stored
    // as 0.07, the value that must survive the refused text.
    Preferences().SetAutoDecimal(true);
    Form->cdsMain->Append();
    Amount->SetText(QStringLiteral("7"));
    EXPECT_THROW(Amount->SetText(QStringLiteral("12a")), EConvertError);
    EXPECT_EQ(Amount->AsCurrency(), Currency::FromString(QStringLiteral("0.07")));
}

TEST_F(ZOLTDataFormTest, PreparedEditsTrimTextAndKeepToTheFieldSize) {
    auto *Form = TfrmZOLTForm::Create<TfrmTestData>(FOwner.get());
    TField *Name = Form->Field("Name");
    bool OwnHandlerRan = false;
    // Attached before PrepareEditFields, so that the call finds a handler already on the field.
    // The flag is set only if that handler is still there when text is entered.
    Form->Field("Amount")->OnSetText = [&](TField *, const QString &) { OwnHandlerRan = true; };
    Form->PrepareEditFields();

    // A fresh QLineEdit supplies the default limit, so the check does not depend on its number.
    EXPECT_EQ(Form->Edits.at(0)->maxLength(), QLineEdit().maxLength()) << "no limit for numbers";
    EXPECT_EQ(Form->Edits.at(1)->maxLength(), 10);
    Form->cdsMain->Append();
    // The text is 9 characters long and within the limit of 10, so the 5 that are stored come from
    // trimming the spaces and the tab, not from cutting.
    Name->SetText(QStringLiteral("  Smith \t"));
    EXPECT_EQ(Name->AsString(), QStringLiteral("Smith"));
    Form->Field("Amount")->SetText(QStringLiteral("1"));
    EXPECT_TRUE(OwnHandlerRan) << "a field's own handler stays";

    Form->CloseDBConnections();
    EXPECT_FALSE(Form->cdsMain->Active());
}

// A lookup that notes when its handler goes, and leaves it then as the frames do.
class TNotingConsumer : public TNoRefCountObject, public IZOLTSelectDataConsumer {
    KV_INTERFACES(TNoRefCountObject, IZOLTSelectDataConsumer)

public:
    TNotingConsumer(QString AName, QStringList &ANotes)
        : Name(std::move(AName))
        , Notes(ANotes) {}
    void FillSelectDataRequest(TZOLTSelectDataRequest *) override {}
    void ProcessResultList(TZOLTSelectDataResultList *) override {}
    QString ConsumerName() override { return Name; }
    // The consumer unregisters while the handler is still telling its consumers, so the handler's
    // list shrinks during the walk. The reference is dropped last, because the call to unregister
    // goes through it.
    void HandlerBeingFreed() override {
        Notes << Name;
        if (Handler)
            Handler->SelectDataUnregisterConsumer(this);
        Handler.reset();
    }

    QString Name;
    // A reference to the list of the test, shared by its consumers, so the list must be declared
    // before them and outlive them. The order of the names in it is the order of the calls.
    QStringList &Notes;
    TInterfacePtr<IZOLTSelectDataHandler> Handler;
};

TEST_F(ZOLTDataFormTest, TheWindowsLookupsHearOfTheHandlersEndLastRegisteredFirst) {
    QStringList Notes;
    TNotingConsumer First(QStringLiteral("first"), Notes);
    TNotingConsumer Second(QStringLiteral("second"), Notes);
    auto *Form = TfrmZOLTForm::Create<TfrmTestData>(FOwner.get());
    for (TNotingConsumer *Consumer : {&First, &Second}) {
        // The consumer keeps the handler it is given here, since HandlerBeingFreed needs it to
        // unregister.
        ASSERT_TRUE(Supports(static_cast<TForm *>(Form), Consumer->Handler));
        Consumer->Handler->SelectDataRegisterConsumer(Consumer);
    }
    EXPECT_EQ(Form->SelectDataHandler()->ConsumerCount(), 2);

    // Both consumers live on the stack and are still there when the window goes, so they can be
    // asked afterwards whether they let go of the handler.
    Form->Free();
    EXPECT_EQ(Notes, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    EXPECT_FALSE(First.Handler || Second.Handler);
}

// The choice dialog.

class TfrmTestChoice : public TfrmZOLTChoice {
public:
    using TfrmZOLTChoice::TfrmZOLTChoice;
};

TEST_F(ZOLTDataFormTest, ChoiceButtonsStackFromTheTopAndHelpNeedsAHelpFile) {
    auto *Choice = TfrmZOLTForm::Create<TfrmTestChoice>(FOwner.get());
    // Gives the visible buttons as name@top in the fixed order of the list, so one comparison
    // covers both which buttons show and where they stand.
    const auto Shown = [Choice] {
        QStringList Result;
        for (TKelButton *B : {Choice->bbnYes, Choice->bbnNo, Choice->bbnOk, Choice->bbnCancel,
                              Choice->bbnClose, Choice->bbnHelp})
            if (B->Visible())
                Result << QStringLiteral("%1@%2").arg(B->Name()).arg(B->Top());
        return Result.join(QLatin1Char(' '));
    };
    EXPECT_EQ(Shown(), QStringLiteral("bbnOk@4 bbnCancel@38"));
    // The help file belongs to the application, not to the dialog. UpdateButtons makes the dialog
    // look at it again, and the file is cleared afterwards so that the later checks see no Help
    // button.
    Application().SetHelpFile(QStringLiteral("kelva.help"));
    Choice->UpdateButtons();
    EXPECT_EQ(Shown(), QStringLiteral("bbnOk@4 bbnCancel@38 bbnHelp@66"));
    Application().SetHelpFile(QString());

    Choice->SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbYes, TZOLTChoiceButton::zcbNo}));
    EXPECT_EQ(Shown(), QStringLiteral("bbnYes@4 bbnNo@38"));
    Choice->SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));
    EXPECT_EQ(Shown(), QStringLiteral("bbnClose@4"));
}

TEST_F(ZOLTDataFormTest, AModalChoiceStaysOpenUntilItIsValid) {
    auto *Choice = TfrmZOLTForm::CreateAppModal<TfrmTestChoice>(FOwner.get());
    bool Valid = false;
    int Checks = 0;
    int GoodClicks = 0;
    // V carries the answer back to the dialog. Valid stays false until the timer has seen one
    // refusal, and Checks counts how often the dialog asked.
    Choice->ZOLTChoiceOptions->OnCheckValidity = [&](TObject *, bool &V) {
        ++Checks;
        V = Valid;
    };
    Choice->ZOLTChoiceOptions->OnGoodClick = [&](TObject *) { ++GoodClicks; };
    QPointer<TfrmTestChoice> Open = Choice;
    QTimer Clicker;
    // ClassFormShow does not return while the dialog is open, so the clicks come from this timer;
    // ticks before the dialog is modal or after it is gone do nothing. The first click finds
    // Checks at 0 and is refused. The next tick sees 1, sets Valid and clicks again, which makes 2
    // checks and 1 good click.
    QObject::connect(&Clicker, &QTimer::timeout, [&] {
        if (!Open || !Open->Modal())
            return;
        if (Checks == 1) {
            EXPECT_EQ(GoodClicks, 0) << "an invalid Ok neither accepts nor closes";
            Valid = true;
        }
        Open->bbnOk->Click();
    });
    Clicker.start(20);
    EXPECT_TRUE(Choice->ClassFormShow());
    EXPECT_EQ(Checks, 2);
    EXPECT_EQ(GoodClicks, 1);
}

// Centring.

TEST_F(ZOLTDataFormTest, AChildCentredOnAParentNearTheScreenEdgeStaysOnTheScreen) {
    const int ScreenWidth = ZOLTFormLib::ScreenRect().width();
    auto *Parent = TForm::CreateForm<TForm>(FOwner.get());
    // The parent's centre is at ScreenWidth - 250 + 150, which is ScreenWidth - 100. A child 400
    // wide centred there would end 100 past the edge, so it is moved left to ScreenWidth - 400.
    // Its top needs no correction: 100 + (200 - 100) / 2 = 150.
    Parent->SetBounds(ScreenWidth - 100 - 150, 100, 300, 200);
    auto *Child = TForm::CreateForm<TForm>(FOwner.get());
    Child->SetBounds(0, 0, 400, 100);
    ZOLTFormLib::CenterToForm(Parent, Child);
    EXPECT_EQ(Child->Left(), ScreenWidth - 400) << "flush with the right edge";
    EXPECT_EQ(Child->Top(), 150);

    // Odd differences are rounded down: 10 + (101 - 20) / 2 = 50 and 10 + (51 - 20) / 2 = 25.
    EXPECT_EQ(ZOLTFormLib::CenterRectInRect(QRect(10, 10, 101, 51), QRect(0, 0, 20, 20)),
              QPoint(50, 25));
    QWidget Orphan;
    // The error message ends with the object name, so the widget needs one.
    Orphan.setObjectName(QStringLiteral("Orphan"));
    try {
        ZOLTFormLib::CenterControlToParent(&Orphan);
        ADD_FAILURE() << "no parent to centre in";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("Child control must have parent control to center to: Orphan"));
    }
}

TEST_F(ZOLTDataFormTest, TheParentFormOfAControlOnAnEmbeddedFormIsTheOuterForm) {
    auto *Outer = TfrmZOLTForm::Create<TfrmTestData>(FOwner.get());
    // Inner sits inside Outer, so the search from one of its edits has to climb past Inner,
    // although that is a form too.
    auto *Inner = TfrmZOLTForm::CreateEmbedded<TfrmTestData>(Outer);
    EXPECT_EQ(ZOLTFormLib::GetParentForm(Inner->Edits.at(0)), Outer);
    EXPECT_EQ(ZOLTFormLib::GetParentForm(Outer->Edits.at(0)), Outer);
    EXPECT_EQ(ZOLTFormLib::GetParentForm(Outer), nullptr) << "a window has no parent form";
}

} // namespace
