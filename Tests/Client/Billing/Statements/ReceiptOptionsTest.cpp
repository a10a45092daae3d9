// The receipt options against the demo practice, through the report item and the account's
// opener: the patient box and date as handed over, no patient refused at its box with nothing
// built, a receipt of Marco's day of 02/12/2024 built for him alone (his visit, his payment
// that day and what the insurance applied to it) and handed to the printed statement as a
// receipt with its note, the family choice kept per user, and the item's PATIENTID and
// STARTDATE read with their fallbacks.
#include "Reports/BillingReportsSuite.h"

#include "uBillingNeighbourWindows.h"
#include "uBillingReports.h"
#include "uReceiptOptions.h"

#include "uZOLTBalloonHint.h"
#include "uZOLTDataList.h"
#include "uZOLTLogin.h"
#include "uZOLTRichViewEditSubform.h"

#include "KelDatePicker.h"
#include "KelEditButton.h"

#include "RTL/DateTime.h"
#include "UI/RichViewEdit.h"

#include <QRadioButton>

namespace {

constexpr const char *ReceiptItem = "606F7DD1769A43219D942F893E5882F9";

// What the printed statement was handed; the set is left for the test to read and delete.
struct TStatementDouble {
    TStatementDouble() {
        uReceiptOptions::SetReceiptStatementPrint(
            [this](const TStatementPatientOptionSet &Options, QWidget *) {
                Calls << Options;
                return true;
            });
    }
    ~TStatementDouble() {
        uReceiptOptions::SetReceiptStatementPrint({});
        for (const TStatementPatientOptionSet &Call : Calls)
            for (const char *Table : {"StatePat", "StateDet", "StatePa1", "StateTr1", "StateTr2",
                                      "StateDia", "StatePrc", "StateInR", "StateBat"})
                TBillingSuite::Exec(QStringLiteral("DELETE FROM %1 WHERE StatementID = %2")
                                        .arg(QLatin1String(Table))
                                        .arg(Call.StatementID));
        for (const TStatementPatientOptionSet &Call : Calls)
            TBillingSuite::Exec(QStringLiteral("DELETE FROM StateInf WHERE StateInformationID = %1")
                                    .arg(Call.StatementID));
    }
    QList<TStatementPatientOptionSet> Calls;
};

} // namespace

class ReceiptOptions : public TBillingReportsSuite {
protected:
    // The main program's setting, as it registers it: numbers are patient IDs unless on.
    static void UseChartNumbers(bool On) {
        TZOLTLogin &Login = *ZOLTGlobals()->Login;
        TZOLTDataList *Application = Login.LookUpConfig(QStringLiteral("Application"));
        if (!Application)
            Application = Login.AddConfig(QStringLiteral("Application"));
        if (!Application->LookUp(QStringLiteral("UseChartNumber")))
            Application->AddConfigItem(QStringLiteral("UseChartNumber"), false);
        Application->LookUp(QStringLiteral("UseChartNumber"))->SetAsBoolean(On);
    }
    TfrmReceiptOptions *RunReceiptItem(const QString &Data) {
        BillingPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                     QLatin1String(ReceiptItem), Data);
        QCoreApplication::processEvents();
        return Last<TfrmReceiptOptions>();
    }
    static void CloseAll() {
        while (TfrmReceiptOptions *Open = Last<TfrmReceiptOptions>()) {
            Open->Close();
            FreeReleased();
        }
    }
};

TEST_F(ReceiptOptions, TheItemReadsItsPatientAndDateAndNoPatientIsRefusedAtTheBox) {
    LogInWithMainForm();
    UseChartNumbers(false);
    TStatementDouble Statement;
    // Unreadable, missing and non-positive patients open the window without one; a bad date is
    // today.
    const struct {
        const char *Data;
        int Patient;
        TDateTime Day;
    } Cases[] = {
        {"PATIENTID=1\nSTARTDATE=2/12/2024", 1, EncodeDate(2024, 2, 12)},
        {"PATIENTID=5\nSTARTDATE=not a date", 5, Date()},
        {"PATIENTID=abc", 0, Date()},
        {"PATIENTID=0\nSTARTDATE=2/12/2024", 0, Date()},
        {"", 0, Date()},
    };
    for (const auto &Case : Cases) {
        TfrmReceiptOptions *Options = RunReceiptItem(QLatin1String(Case.Data));
        ASSERT_NE(Options, nullptr) << Case.Data;
        EXPECT_EQ(Options->PatientID(), Case.Patient) << Case.Data;
        EXPECT_EQ(Options->ReceiptDate(), Case.Day) << Case.Data;
        CloseAll();
    }
    TfrmReceiptOptions *Options =
        RunReceiptItem(QStringLiteral("PATIENTID=1\nSTARTDATE=2/12/2024"));
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), u"Receipt Options"_qs);
    EXPECT_EQ(Options->bedPatientID->Edit()->text(), u"1 - Alvarez, Marco Antonio"_qs);
    // A second opening brings this one forward.
    RunReceiptItem(QStringLiteral("PATIENTID=5"));
    EXPECT_EQ(Last<TfrmReceiptOptions>(), Options);
    EXPECT_EQ(Options->PatientID(), 1);
    Grab(Options, QStringLiteral("ReceiptOptions"));
    CloseAll();

    Options = RunReceiptItem(QString());
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->bedPatientID->Edit()->text(), u"No Account Selected"_qs);
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Balloon(Options), u"You must select a patient in order to print a receipt.  Please "
                                "select a patient."_qs);
    EXPECT_TRUE(Statement.Calls.isEmpty());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(ReceiptOptions, TheDaysReceiptIsBuiltForThePatientAndHandedOnWithItsNote) {
    LogInWithMainForm();
    UseChartNumbers(true);
    TStatementDouble Statement;
    // As the account tab opens it for a row of the day.
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::Receipt),
        BillingWindowArgs({{"PatientID", QStringLiteral("1")}, {"Date", u"02/12/2024"_qs}}));
    QCoreApplication::processEvents();
    TfrmReceiptOptions *Options = Last<TfrmReceiptOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->bedPatientID->Edit()->text(), u"ALV001 - Alvarez, Marco Antonio"_qs);
    EXPECT_EQ(Options->ReceiptDate(), EncodeDate(2024, 2, 12));
    QTest::mouseClick(Options->rdoPatientOnly, Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_TRUE(Options->rdoPatientOnly->isChecked());
    QTest::mouseClick(Options->frmNote->rveMain->viewport(), Qt::LeftButton);
    QTest::keyClicks(Options->frmNote->rveMain, QStringLiteral("Merci, se"));
    // A key whose text is not ASCII, as a keyboard layout sends it.
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ñ"));
    QApplication::sendEvent(Options->frmNote->rveMain, &Press);
    QTest::keyClicks(Options->frmNote->rveMain, QStringLiteral("or"));
    const QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(Options->bbnPreview, Qt::LeftButton); });
    ASSERT_EQ(Statement.Calls.size(), 1)
        << Boxes.join(u'|').toStdString() << Caught.Messages.join(u'\n').toStdString();
    const TStatementPatientOptionSet &Sent = Statement.Calls.first();
    EXPECT_TRUE(Sent.Preview);
    EXPECT_GT(Sent.StatementID, 0);
    EXPECT_EQ(Sent.BatchID, 0);
    EXPECT_EQ(Sent.StatementType, TStatementType::stReceipt);
    EXPECT_EQ(Sent.ReceiptDate, EncodeDate(2024, 2, 12));
    EXPECT_TRUE(QString::fromLatin1(Sent.Notes).contains(u"Merci"_qs))
        << Sent.Notes.left(200).toStdString();
    // Marco alone: his visit of the day, the payment he made on it and the insurance's row
    // applied to it.
    const QStringList Lines =
        Rows(QStringLiteral("SELECT DISTINCT PatientID || ' ' || TransactionID FROM StateDet WHERE "
                            "StatementID = %1 AND TransactionID > 0 ORDER BY 1")
                 .arg(Sent.StatementID));
    EXPECT_EQ(Lines, (QStringList{"1 1", "1 3", "1 4"}));
    // The patient-only choice is this user's default from now on.
    CloseAll();
    TfrmReceiptOptions *Again = RunReceiptItem(QString());
    ASSERT_NE(Again, nullptr);
    EXPECT_TRUE(Again->rdoPatientOnly->isChecked());
    QTest::mouseClick(Again->rdoFamily, Qt::LeftButton, {}, QPoint(6, 6));
    CloseAll();
    Again = RunReceiptItem(QString());
    ASSERT_NE(Again, nullptr);
    EXPECT_TRUE(Again->rdoFamily->isChecked());
    CloseAll();
}
