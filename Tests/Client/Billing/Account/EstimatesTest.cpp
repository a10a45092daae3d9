// The Central window's Estimates tab against the demo practice: a patient's non-posting visit
// lists and a posting one does not; a patient without estimates shows the note with the
// commands off; messages 43 and 48 for the shown patient reload the list; an estimate without an
// insurance claim prints no claim form.
#include "BillingSuite.h"

#include "uEstimates.h"

#include "uAccountingConsts.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QAction>
#include <QLabel>

class EstimatesTab : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
    }
    void TearDown() override {
        delete Tab.Form();
        TBillingSuite::TearDown();
    }
    void Show(int PatientID) {
        PatientPassRec Patient;
        Patient.PatientID = PatientID;
        Tab.SetPatient(Patient);
    }
    QStringList Listed() {
        QStringList Rows;
        TDataSet *List = Tab.Form()->cdsMain;
        for (List->First(); !List->Eof(); List->Next())
            Rows << List->FieldByName(QStringLiteral("TransactionID"))->AsString() + u' ' +
                        List->FieldByName(QStringLiteral("DoctorName"))->AsString() + u' ' +
                        List->FieldByName(QStringLiteral("TransactionAmount"))->AsString();
        return Rows;
    }
    TCentralEstimatesWrapper Tab;
};

TEST_F(EstimatesTab, TheNonPostingVisitsListAndTheMessagesReloadThem) {
    Show(7);
    // Her records fee posts; 901 is the demo's estimate.
    EXPECT_EQ(Listed(), QStringList{"901 Whitfield, Helen R 450"});
    EXPECT_FALSE(Tab.Form()->lblNoEstimates->isVisibleTo(Tab.Form()));
    for (QAction *Command : {Tab.Form()->itmEdit, Tab.Form()->itmDelete, Tab.Form()->itmPrintClaim,
                             Tab.Form()->itmPrintEstimate})
        EXPECT_TRUE(Command->isEnabled()) << Command->text().toStdString();
    std::int32_t Profile = -1;
    EXPECT_EQ(Tab.Form()->EstimateClaim(Profile), 0) << "no claim, nothing to print";

    Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                        "TransactionDate, DetailID, TransactionAmount, DoctorID, PostStatus) "
                        "VALUES (902, 'V', 7, 46000, 0, 1000000, 2, 'N')"));
    TTransactionModified Modified;
    Modified.PatientID = 7;
    // Another patient's message leaves the list; the shown one's reloads it.
    Tab.Form()->HandMessage(nullptr, 43, 1, reinterpret_cast<TZOLTMessageParam>(&Modified));
    EXPECT_EQ(Listed().size(), 1);
    Tab.Form()->HandMessage(nullptr, 43, 7, reinterpret_cast<TZOLTMessageParam>(&Modified));
    EXPECT_EQ(Listed().size(), 2);
    Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID = 902"));
    Tab.Form()->HandMessage(nullptr, 48, 7, reinterpret_cast<TZOLTMessageParam>(&Modified));
    EXPECT_EQ(Listed(), QStringList{"901 Whitfield, Helen R 450"});
}

TEST_F(EstimatesTab, APatientWithoutEstimatesShowsTheNoteWithTheCommandsOff) {
    Show(10);
    EXPECT_EQ(Listed(), QStringList{});
    EXPECT_TRUE(Tab.Form()->lblNoEstimates->isVisibleTo(Tab.Form()));
    for (QAction *Command : {Tab.Form()->itmEdit, Tab.Form()->itmDelete, Tab.Form()->itmPrintClaim,
                             Tab.Form()->itmPrintEstimate})
        EXPECT_FALSE(Command->isEnabled()) << Command->text().toStdString();
}
