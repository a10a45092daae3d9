// Zip codes against KVLocalServer: the lookup of the address editors with its offer to store an
// unknown code (the real editor driven by keys and a click), the editor's state check and the
// manager's criteria.

#include "InsuranceTestSuite.h"

#include "uCommonSelectDataFrames.h"
#include "uZipcodeEditor.h"
#include "uZipcodeManager.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTDBForm.h"
#include "uZOLTPopupForm.h"
#include "uZOLTSelectDataHandler.h"

#include "KVSvrCore_Intf.h"

#include "KelButton.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "UI/DBCtrls.h"
#include "UI/Inspector.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs Act on the zip-code editor once the lookup has opened it and it is the active window
// (typing before that is lost); gives up after about five seconds.
void OnZipcodeEditor(std::function<void(TfrmZipcodeEditor *)> Act, int Tries = 100) {
    // The lookup runs the editor modally and does not return until it closes, so a test has to
    // schedule its input before calling the lookup. This timer then fires inside the editor's own
    // event loop. One first poll and 100 retries, 50 ms apart, give the five seconds or so. The
    // lambda is mutable because Act is moved out of it into the next poll.
    QTimer::singleShot(50, [Act = std::move(Act), Tries]() mutable {
        // A form destroyed in the meantime reads as null through its QPointer, and dynamic_cast
        // gives null for null or another form class, so both are passed over.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmZipcodeEditor *>(Form.data());
                Editor && !Editor->Releasing() &&
                QApplication::activeModalWidget() == Editor->window() &&
                Editor->window()->isActiveWindow()) {
                // Returning right after Act means that no further poll is armed, so Act runs once
                // at most.
                Act(Editor);
                return;
            }
        if (Tries > 0)
            OnZipcodeEditor(std::move(Act), Tries - 1);
    });
}

// Sends each character as the text of a key event with key code 0, so a letter such as ü needs no
// key mapping. sendEvent delivers before it returns, which is why the events can live on the
// stack.
void TypeText(QWidget *Widget, const QString &Text) {
    Widget->setFocus();
    for (const QChar C : Text) {
        QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
        QCoreApplication::sendEvent(Widget, &Press);
        QKeyEvent Release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(C));
        QCoreApplication::sendEvent(Widget, &Release);
    }
}

class ZipcodeEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[QStringLiteral("Zipcodes")] = 0xF;
        // The dialogs object is shared and outlives the test. The handler set below captures this
        // fixture, so the old object is kept whole and put back in TearDown; otherwise a later
        // lookup would call into a destroyed fixture.
        FSaved = LookUpZipcodeDialogs();
        // Stands in for the question to the user. AnswerYes is read when the lookup asks, so a
        // test can still set it after SetUp.
        LookUpZipcodeDialogs().AskToAdd = [this](QWidget *, const QString &Zipcode) {
            Asked << Zipcode;
            return AnswerYes;
        };
    }
    void TearDown() override {
        LookUpZipcodeDialogs() = FSaved;
        TInsuranceTestSuite::TearDown();
    }
    // One entry for each question asked, in order. Tests clear it between lookups, so that a count
    // of one means asked once.
    QStringList Asked;
    // The offer is declined unless a test says otherwise, so no modal editor opens in tests that
    // only check the question.
    bool AnswerYes = false;

private:
    TLookUpZipcodeDialogs FSaved;
};

TEST_F(ZipcodeEndToEnd, TheLookupTakesFiveOrNineCharactersAndAsksForTheFirstFive) {
    struct TCase {
        const char *Typed;
        bool Found;
        const char *CityState;
        const char *Asked;
    };
    // A nine-character code is looked up by its first five: 627010400 finds the row of 62701, and
    // 123456789 asks about 12345. An unknown code empties both results, which leaves just the
    // joining blank. Input that is too short, empty or all blanks asks nothing and leaves the
    // results alone.
    const TCase Cases[] = {
        {"62701", true, "SPRINGFIELD IL", ""},
        {"627010400", true, "SPRINGFIELD IL", ""},
        {"123456789", false, " ", "12345"},
        {"1234", false, "Kept KP", ""},
        {"", false, "Kept KP", ""},
        {"     ", false, "Kept KP", ""},
        {"6270", false, "Kept KP", ""},
    };
    for (const TCase &Case : Cases) {
        Asked.clear();
        // The starting values tell an untouched result from an emptied one: "Kept KP" against a
        // single blank.
        QString City = QStringLiteral("Kept"), State = QStringLiteral("KP");
        EXPECT_EQ(LookUpZipcode(Main, QString::fromLatin1(Case.Typed), true, City, State),
                  Case.Found)
            << Case.Typed;
        EXPECT_EQ(City + QLatin1Char(' ') + State, QLatin1String(Case.CityState)) << Case.Typed;
        EXPECT_EQ(Asked.join(QLatin1Char(',')), QLatin1String(Case.Asked)) << Case.Typed;
    }
    Asked.clear();
    QString City, State;
    EXPECT_FALSE(LookUpZipcode(Main, QStringLiteral("12345"), false, City, State));
    EXPECT_TRUE(Asked.isEmpty()) << "no offer when not asked to";
}

TEST_F(ZipcodeEndToEnd, AStoredCodeIsFoundOnTheNextTurn) {
    // Accepting the offer makes the lookup open the real editor and search again once the code is
    // saved.
    AnswerYes = true;
    // Has to be scheduled before LookUpZipcode below, which blocks while the editor is open.
    OnZipcodeEditor([](TfrmZipcodeEditor *Editor) {
        EXPECT_EQ(Editor->edtZipcode->text(), QStringLiteral("58501"));
        // Without a state the save is refused at the state edit.
        TypeText(Editor->edtCity, QStringLiteral("Bismarck Müller"));
        QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
        // Count is checked first, so a missing balloon shows up as a failed comparison with an
        // empty string and not as an index out of range.
        EXPECT_EQ(Editor->bhmZOLT->Count() ? Editor->bhmZOLT->Balloons(0)->PrimaryMessage()
                                           : QString(),
                  QStringLiteral("State cannot be blank.  Please enter a value for it."));
        // Typed in lower case on purpose: the stored state is expected as ND.
        TypeText(Editor->edtState, QStringLiteral("nd"));
        QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    });
    // Keeps a failed run from hanging. If the editor is still open after ten seconds, well past
    // the polling time of OnZipcodeEditor, it is cancelled, the lookup returns and the
    // expectations below report the failure.
    QTimer::singleShot(10000, [] {
        if (TfrmZipcodeEditor *Editor = Last<TfrmZipcodeEditor>())
            Editor->SetModalResult(mrCancel);
    });
    QString City, State;
    EXPECT_TRUE(LookUpZipcode(Main, QStringLiteral("585010001"), true, City, State));
    EXPECT_EQ(City + QLatin1Char('/') + State, QStringLiteral("Bismarck Müller/ND"));
    EXPECT_EQ(Asked, QStringList{"58501"}) << "asked once; the second turn finds it";
    // Reads the table itself: the row is stored under the five-character code although nine were
    // looked up, and the ü survives the trip to the server.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CITY || '/' || STATE FROM Zipcodes WHERE ZIPCODE = "
                                  "'58501'")),
              QStringList{"Bismarck Müller/ND"});

    // Cancelling the editor gives up.
    Asked.clear();
    OnZipcodeEditor([](TfrmZipcodeEditor *Editor) { Editor->SetModalResult(mrCancel); });
    EXPECT_FALSE(LookUpZipcode(Main, QStringLiteral("58502"), true, City, State));
    // Both strings still held Bismarck Müller and ND from the first lookup, so this shows that a
    // cancelled one empties them.
    EXPECT_TRUE(City.isEmpty() && State.isEmpty());
    EXPECT_EQ(Asked, QStringList{"58502"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Zipcodes WHERE ZIPCODE = '58502'")),
              QStringList{"0"});
    // Makes 58501 unknown again for whatever uses this database next, as the first lookup above
    // relies on it being unknown.
    Exec(QStringLiteral("DELETE FROM Zipcodes WHERE ZIPCODE = '58501'"));
}

TEST_F(ZipcodeEndToEnd, TheManagerMatchesCodeAndStateWholeAndTheCityAnywhere) {
    ManageZipcodesMDI(Main);
    auto *Form = Last<TfrmZipcodeManager>();
    ASSERT_TRUE(Form);
    // An ASSERT, because the loop below indexes the three criteria without a further check.
    ASSERT_EQ(Form->Criteria.size(), 3u);
    struct TCase {
        const char *Zip, *City, *State;
        QStringList Expected;
    };
    // The code must match whole, so 6060 does not find 60601, while "field" finds SPRINGFIELD from
    // its middle. The state ignores case but not length: "il" matches and "I" does not. A typed %
    // is an ordinary character and not a wildcard, so it finds nothing. The lists are compared in
    // order.
    const TCase Cases[] = {{"6060", "", "", {}},
                           {"60601", "", "", {"60601"}},
                           {"", "field", "", {"62701"}},
                           {"", "", "il", {"60601", "62701"}},
                           {"", "", "I", {}},
                           {"", "%", "", {}}};
    for (const TCase &Case : Cases) {
        // All three criteria are written for each case, blanks included, so nothing carries over
        // from the case before.
        Form->Criteria[0]->SetText(QLatin1String(Case.Zip));
        Form->Criteria[1]->SetText(QLatin1String(Case.City));
        Form->Criteria[2]->SetText(QLatin1String(Case.State));
        Form->itmSearch->trigger();
        QStringList Codes;
        for (Form->dtSearch->First(); !Form->dtSearch->Eof(); Form->dtSearch->Next())
            Codes << Form->dtSearch->FieldByName(QStringLiteral("ZIPCODE"))->AsString();
        EXPECT_EQ(Codes, Case.Expected) << Case.Zip << "|" << Case.City << "|" << Case.State;
    }
    Form->Close();
}

class TfrmAddressLookupHost : public TfrmZOLTDBForm {
public:
    explicit TfrmAddressLookupHost(TComponent *AOwner)
        : TfrmZOLTDBForm(AOwner) {
        States = Place(new TStateSelectDataFrame(this));
        PayorIDGroups = Place(new TPayorIDGroupSelectDataFrame(this));
    }
    // Gives the frame its parent before running AfterConstruction, which C++ does not call by
    // itself after a constructor. It returns the frame in its own type, so the constructor can
    // assign it directly.
    template <class T> T *Place(T *Frame) {
        Frame->SetParent(this);
        Frame->AfterConstruction();
        return Frame;
    }
    TStateSelectDataFrame *States = nullptr;
    TPayorIDGroupSelectDataFrame *PayorIDGroups = nullptr;
};

TEST_F(ZipcodeEndToEnd, StatesAndPayorIDGroupsComeFromTheServer) {
    auto *Host = TfrmZOLTForm::Create<TfrmAddressLookupHost>(&Application());
    // Deletes the host when the test ends, ahead of the application object that owns it.
    std::unique_ptr<TfrmAddressLookupHost> Hold(Host);
    // One call on the form's handler fills the data sets of both frames.
    Host->SelectDataHandler()->GetData();
    const QStringList States = FieldValues(Host->States->cdsData, QStringLiteral("DATANAME"));
    EXPECT_EQ(States.size(), 59);
    EXPECT_EQ(States.value(0), QStringLiteral("AA"));
    EXPECT_TRUE(States.contains(QStringLiteral("ND")));
    Exec(QStringLiteral("UPDATE INSPAYORIDS SET INSURANCEPAYORIDINACTIVE = 'T' WHERE "
                        "INSURANCEPAYORIDNAME = 'Eligibility Service'"));
    // The frames hold the rows of the last GetData, so the update is seen only after another call.
    Host->SelectDataHandler()->GetData();
    EXPECT_EQ(FieldValues(Host->PayorIDGroups->cdsData, QStringLiteral("DATANAME")),
              QStringList{"Clearinghouse"})
        << "an inactive group is left out";
    Exec(QStringLiteral("UPDATE INSPAYORIDS SET INSURANCEPAYORIDINACTIVE = 'F'"));
}

TEST(ZOLTPopupForm, OpensUnderItsControlOrAboveAndRightAligned) {
    const QSize Screen(1000, 760), Control(100, 20), Form(646, 438);
    struct TCase {
        QPoint Origin, Expected;
    };
    // The popup normally opens at the control's left edge and just below it: 10 + 20 gives y 30.
    // From y 700 it would end at 720 + 438 = 1158, past 760, so it goes above at 700 - 438 = 262.
    // From x 800 it would end at 1446, past 1000, so the right edges are aligned at 800 + 100 -
    // 646 = 254. The last case ends exactly at 1000 and 760, which still counts as fitting.
    const TCase Cases[] = {{{10, 10}, {10, 30}},
                           {{10, 700}, {10, 262}},
                           {{800, 10}, {254, 30}},
                           {{800, 700}, {254, 262}},
                           {{354, 302}, {354, 322}}};
    for (const TCase &Case : Cases)
        EXPECT_EQ(TZOLTPopupForm::PopupPlace(Case.Origin, Control, Form, Screen), Case.Expected)
            << Case.Origin.x() << "," << Case.Origin.y();
}

} // namespace
