// The Finance Charges window against the demo practice: the single-patient box enables the
// patient picker, a run for every patient posts the demo's aged misc charge its late fee to the
// cent and recalculates under the progress dialog before "Done!", and a single-patient run with
// no patient chosen is refused by the server and charges nobody.
#include "BillingSuite.h"

#include "uFinanceChargeProfileEditor.h"
#include "uFinanceCharges.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTForm.h"

#include "KelStatus.h"

#include <QCheckBox>
#include <QTest>

namespace {

QPoint AtCheckMark(QWidget *Box) {
    return {8, Box->height() / 2};
}

// Closes the progress dialog once it has finished; Shown tells whether it came up.
struct TProgressCloser {
    TProgressCloser() {
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            for (QWidget *Top : QApplication::topLevelWidgets())
                if (auto *Dialog = qobject_cast<TKelStatusForm *>(Top);
                    Dialog && Dialog->isVisible()) {
                    Shown = true;
                    if (Dialog->bbnOk->isVisible())
                        QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton);
                }
        });
        Timer.start(0);
    }
    QTimer Timer;
    bool Shown = false;
};

QStringList FinanceCharges() {
    return TBillingSuite::Rows(QStringLiteral(
        "SELECT f.PatientID || ' ' || t.TransactionAmount || ' ' || p.PatientOwes FROM "
        "FINANCECHARGE f JOIN Trans t ON t.TransactionID = f.TransactionID JOIN TranPaid p ON "
        "p.TransactionID = t.TransactionID ORDER BY f.PatientID"));
}

} // namespace

class FinanceChargesWindow : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        FBoxes = SetKelStatusMessageBox([](const QString &, bool) { return mrYes; });
        LogInAsAdmin();
        OpenMainWindow();
    }
    void TearDown() override {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (dynamic_cast<TfrmFinanceCharges *>(Form.data()))
                delete Form.data();
        CloseMainWindow();
        Application().ProcessMessages();
        SetKelStatusMessageBox(FBoxes);
        TBillingSuite::TearDown();
    }
    TfrmFinanceCharges *Open() {
        TFinanceChargesQuickNavWrapper().Execute(QString());
        auto *Window = Last<TfrmFinanceCharges>();
        if (Window)
            ShowActive(*Window);
        return Window;
    }
    // The profile chosen in the picker as a person does: the list's first row by the arrow key.
    static void ChooseProfile(TfrmFinanceCharges &Window) {
        TZOLTDBLookupComboBox *List = Window.fraProfile->cbxData;
        EXPECT_TRUE(QTest::qWaitFor([List] { return List->count() > 0; }, 3000));
        List->setFocus();
        QTest::keyClick(List, Qt::Key_Down);
    }
    TKelStatusMessageBox FBoxes;
};

TEST_F(FinanceChargesWindow, TheSinglePatientBoxEnablesThePatientPicker) {
    TfrmFinanceCharges *Window = Open();
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Finance Charges"));
    // The demo's one active profile is offered; the retired one is not.
    ChooseProfile(*Window);
    EXPECT_EQ(Window->fraProfile->cbxData->count(), 1);
    EXPECT_EQ(Window->fraProfile->DataName(), QStringLiteral("Standard late fee"));
    EXPECT_FALSE(Window->fraPatient->isEnabled());
    EXPECT_EQ(Window->RunPatientID(), -1);
    QTest::mouseClick(Window->chkSinglePatient, Qt::LeftButton, {},
                      AtCheckMark(Window->chkSinglePatient));
    EXPECT_TRUE(Window->fraPatient->isEnabled());
    EXPECT_EQ(Window->RunPatientID(), 0) << "no patient chosen is no patient, never all";
    QTest::keyClick(Window->chkSinglePatient, Qt::Key_Space);
    EXPECT_FALSE(Window->fraPatient->isEnabled());
    EXPECT_EQ(Window->RunPatientID(), -1);
}

TEST_F(FinanceChargesWindow, ARunRefusedByTheServerChargesNobodyAndARunForAllPostsToTheCent) {
    TfrmFinanceCharges *Window = Open();
    ASSERT_NE(Window, nullptr);
    ChooseProfile(*Window);
    QTest::mouseClick(Window->chkSinglePatient, Qt::LeftButton, {},
                      AtCheckMark(Window->chkSinglePatient));
    const QStringList Refused =
        AnsweredBoxes([&] { QTest::mouseClick(Window->bbnCreateCharges, Qt::LeftButton); });
    EXPECT_EQ(FinanceCharges(), QStringList{});
    EXPECT_EQ(Refused, QStringList{}) << "no \"Done!\" after a refusal";
    ASSERT_EQ(Caught.Messages.size(), 1) << Caught.Messages.join(u'|').toStdString();
    EXPECT_TRUE(Caught.Messages.first().contains(u"The patient 0 does not exist."))
        << Caught.Messages.first().toStdString();
    Caught.Messages.clear();

    QTest::mouseClick(Window->chkSinglePatient, Qt::LeftButton, {},
                      AtCheckMark(Window->chkSinglePatient));
    TProgressCloser Progress;
    const QStringList Done =
        AnsweredBoxes([&] { QTest::mouseClick(Window->bbnCreateCharges, Qt::LeftButton); });
    EXPECT_EQ(Done, QStringList{"Done!"});
    EXPECT_TRUE(Progress.Shown) << "every balance is recalculated under the progress dialog";
    // Linda's 35.00 records fee is over 120 days old: 1.5% is 0.525, half-up 0.53, with the
    // 10.00 fee 10.53, owed by her.
    EXPECT_TRUE(FinanceCharges().contains(QStringLiteral("7 105300 105300")))
        << FinanceCharges().join(u'|').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT m.MiscChargeDescription FROM FINANCECHARGE f JOIN Trans "
                                  "t ON t.TransactionID = f.TransactionID JOIN MiscChrg m ON "
                                  "m.MiscChargeID = t.DetailID WHERE f.PatientID = 7")),
              QStringList{"Finance charge; Late fee (over 120 days)"});
}
