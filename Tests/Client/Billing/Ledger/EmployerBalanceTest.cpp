// The Employer Balance window against the demo practice: before an employer is chosen the note
// shows and the open-patient command is off; the employer chosen in the employer manager lists
// its open visits with the patient and provider by name and the footers' sums, and one without
// any shows the note again.
#include "BillingSuite.h"

#include "uEmployerBalance.h"

#include "uEmployerLocationEditors.h"
#include "uZOLTButtonEdit.h"

#include "UI/DBGrid.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QToolBar>

namespace {

// The employer chosen as a person does: the box clicked, every employer listed, the row
// selected.
void ChooseEmployer(TfrmEmployerBalance &Window, int EmployerID) {
    QTest::mouseClick(Window.bedEmployer, Qt::LeftButton);
    auto *Manager = TBillingSuite::Last<TfrmEmployerManager>();
    ASSERT_TRUE(Manager);
    QTest::mouseClick(Manager->barSearch->widgetForAction(Manager->itmShowAll), Qt::LeftButton);
    ASSERT_TRUE(Manager->dtSearch->Locate(QStringLiteral("EMPLOYERID"), Variant(EmployerID)));
    Manager->itmSelect->trigger();
}

} // namespace

class EmployerBalanceWindow : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        OpenMainWindow();
    }
    void TearDown() override {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (dynamic_cast<TfrmEmployerBalance *>(Form.data()) ||
                dynamic_cast<TfrmEmployerManager *>(Form.data()))
                delete Form.data();
        CloseMainWindow();
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }
};

TEST_F(EmployerBalanceWindow, TheChosenEmployersOpenVisitsAndTheirTotalsOrTheNote) {
    TEmployerBalanceWrapper().Execute(QString());
    auto *Window = Last<TfrmEmployerBalance>();
    ASSERT_NE(Window, nullptr);
    ShowActive(*Window);
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Employer Balance"));
    EXPECT_EQ(Window->bedEmployer->Text(), QStringLiteral("< No Employer Selected >"));
    EXPECT_TRUE(Window->lblEmpty->isVisible());
    EXPECT_EQ(Window->lblEmpty->text(),
              QStringLiteral("There are no open transactions for this employer"));
    EXPECT_FALSE(Window->actOpenPatient->isEnabled());
    EXPECT_EQ(ShownColumnCaptions(Window->grdEmployerBalance),
              (QStringList{"Date", "Provider", "ID", "Patient Name", "Amount", "Employer Owes"}));

    // Priya's employer visit: Springfield Tool & Die (1) owes its 90.00.
    ChooseEmployer(*Window, 1);
    EXPECT_EQ(Window->bedEmployer->Text(), QStringLiteral("Springfield Tool & Die"));
    TDataSet *Rows = Window->tblEmployerBalance;
    ASSERT_EQ(Rows->RecordCount(), 1);
    EXPECT_EQ(Rows->FieldByName(QStringLiteral("PatientName"))->AsString(),
              QStringLiteral("Raman, Priya"));
    EXPECT_EQ(Rows->FieldByName(QStringLiteral("DoctorName"))->AsString(),
              QStringLiteral("Okoye, Samuel"));
    EXPECT_EQ(Window->grdEmployerBalance->FooterText(
                  Window->grdEmployerBalance->ColumnByFieldName(QStringLiteral("EMPLOYEROWES"))),
              QStringLiteral("90.00"));
    EXPECT_FALSE(Window->lblEmpty->isVisible());
    EXPECT_TRUE(Window->actOpenPatient->isEnabled());

    ChooseEmployer(*Window, 2);
    EXPECT_EQ(Window->bedEmployer->Text(), QStringLiteral("County School District"));
    EXPECT_TRUE(Window->lblEmpty->isVisible());
    EXPECT_FALSE(Window->actOpenPatient->isEnabled());
}
