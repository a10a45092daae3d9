// The scanner-settings panel over an in-memory list: the one-time import of an old settings
// file (read with the hardened XML reader), what a save stores, a test scan from the scanner
// library's test source that is never kept; and the insurance options of report windows.

#include "InsuranceTestSuite.h"
#include "ZOLTEditorTestSupport.h"

#include "uFrameInsuranceSelect.h"
#include "uScannerSettingsAdmin.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTScanManager.h"
#include "uZOLTScannerSettings.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An old settings file as the client dataset wrote it: two settings, one the list has already.
const char OldFile[] = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="ScanSettingID" fieldtype="string" WIDTH="32"/>
<FIELD attrname="ScanSettingName" fieldtype="string" WIDTH="100"/>
</FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW ScanSettingID="OLD1" ScanSettingName="Tarjeta – seguro" ScanType="C" ShowUI="FALSE"
 ScanTop="0.25" ScanLeft="0" ScanHeight="2.5" ScanWidth="3.5" UseADF="TRUE" Duplex="TRUE"
 DPI="300" Brightness="10" DataSource="test:0" ScanColorres="4" Contrast="-5"
 UseSaveAhead="FALSE" TestScan="AAAA"/>
<ROW ScanSettingID="HAVE" ScanSettingName="Replaced?" ScanType="P"/>
</ROWDATA></DATAPACKET>)";

// Counts the "scanner settings changed" messages of the bus.
class TScanSettingsChanged : public TZOLTInterfacedObjectNoRef, public IZOLTMessageReceiver {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTMessageReceiver)
public:
    void HandMessageEx(TObject *, TZOLTMessage *Msg) override {
        // Other message types pass by uncounted, so unrelated traffic on the bus cannot disturb
        // the test.
        if (Msg->IsType(QStringLiteral("FA527946932A44459F4213BAE04364C8")))
            ++Count;
    }
    int Count = 0;
};

class ScannerSettingsEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        ASSERT_TRUE(Dir.isValid());
        // SANE reads the names of the backends to load from dll.conf. With "test" as the only
        // line, real scanners of the machine stay out and the devices are test:0 and the like.
        QFile Conf(Dir.filePath(QStringLiteral("dll.conf")));
        ASSERT_TRUE(Conf.open(QIODevice::WriteOnly));
        Conf.write("test\n");
        Conf.close();
        // SANE looks for its configuration in this directory, so the variable must be set before
        // the library is initialised.
        qputenv("SANE_CONFIG_DIR", Dir.path().toLocal8Bit());
        // One setting is written to storage and the working list is then emptied. The "Kept" that
        // a panel shows can therefore only have come from storage.
        TZOLTScannerSetting *Have = List.AddNew();
        Have->ScanSettingID = QStringLiteral("HAVE");
        Have->ScanSettingName = QStringLiteral("Kept");
        Have->ScanType = TZOLTScanType::stFullPage;
        List.WriteToStorage();
        List.Clear();
    }
    void TearDown() override {
        // The directory goes away with the fixture, so the variable must not point to it any
        // longer.
        qunsetenv("SANE_CONFIG_DIR");
        TInsuranceTestSuite::TearDown();
    }
    // Returns the full path. The data is flushed when File goes out of scope, so the caller can
    // read it at once. A failed open is recorded as a test failure but does not stop the test.
    QString WriteFile(const QString &Name, const QByteArray &Data) {
        QFile File(Dir.filePath(Name));
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Data);
        return File.fileName();
    }
    // Walks the whole dataset and leaves its cursor at the end, so a caller has to locate a row
    // before reading fields.
    static QStringList Names(TDataSet &Data) {
        QStringList Result;
        for (Data.First(); !Data.Eof(); Data.Next())
            Result << Data.FieldByName(QStringLiteral("ScanSettingName"))->AsString();
        return Result;
    }

    QTemporaryDir Dir;
    TZOLTScannerSettingListMemory List;
    // Holds the address of List and must be declared after it: members are destroyed in reverse
    // order, so the list outlives the manager.
    TZOLTScanManager Scanner{&List};
};

TEST_F(ScannerSettingsEndToEnd, AnOldFileIsImportedOnceWithoutDuplexAndStoredOnSave) {
    std::unique_ptr<TfrmScannerSettingsAdmin> Panel(
        TfrmZOLTForm::Create<TfrmScannerSettingsAdmin>(nullptr, &List, &Scanner));
    EXPECT_EQ(Names(*Panel->memSettings), QStringList{"Kept"});
    const QString File = WriteFile(QStringLiteral("scanset.xml"), OldFile);
    // The file has two rows, but the ID "HAVE" is already in the list, so one is added and the
    // name "Kept" is not overwritten. The second time both IDs are known, which gives 0.
    EXPECT_EQ(Panel->ImportFromFile(File), 1);
    EXPECT_EQ(Panel->ImportFromFile(File), 0) << "the second import adds nothing";
    EXPECT_EQ(Names(*Panel->memSettings), (QStringList{"Kept", "Tarjeta – seguro"}));
    TClientDataSet &Rows = *Panel->memSettings;
    ASSERT_TRUE(Rows.Locate(QStringLiteral("ScanSettingID"), Variant(QStringLiteral("OLD1"))));
    // The file says TRUE for both Duplex and UseADF, but only UseADF is taken over. The stored
    // test scan is dropped as well.
    EXPECT_FALSE(Rows.FieldByName(QStringLiteral("Duplex"))->AsBoolean());
    EXPECT_TRUE(Rows.FieldByName(QStringLiteral("UseADF"))->AsBoolean());
    EXPECT_TRUE(Rows.FieldByName(QStringLiteral("TestScan"))->IsNull());
    EXPECT_EQ(List.Stored.size(), 1u) << "nothing stored before the save";

    TScanSettingsChanged Changed;
    // The receiver lives on the stack and is not reference counted, so the interface pointer does
    // not free it. It has to be removed from the list before it goes out of scope.
    ZOLTGlobals()->MessageReceiverList->Add(TInterfacePtr<IZOLTMessageReceiver>(&Changed));
    Panel->Save();
    ZOLTGlobals()->MessageReceiverList->Remove(TInterfacePtr<IZOLTMessageReceiver>(&Changed));
    EXPECT_EQ(Changed.Count, 1) << "windows that scan hear of the change";
    ASSERT_EQ(List.Stored.size(), 2u);
    // The imported setting comes after "Kept". The codes of the file are translated: type "C"
    // becomes the ID card and colour "4" becomes 24 bit, although the file spells that attribute
    // ScanColorres.
    const TZOLTScannerSetting &Old = *List.Stored[1];
    EXPECT_EQ(Old.ScanType, TZOLTScanType::stIDCard);
    EXPECT_EQ(Old.ScanColorRes, TZOLTScanColorResolution::scrColor24Bit);
    EXPECT_DOUBLE_EQ(Old.ScanWidth, 3.5);
    EXPECT_EQ(Old.DPI, 300);
    EXPECT_EQ(Old.Contrast, -5);
    EXPECT_FALSE(Old.Duplex);

    // A file declaring entities is refused and adds nothing.
    const QString Hostile = WriteFile(
        QStringLiteral("evil.xml"),
        "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<DATAPACKET><ROWDATA><ROW ScanSettingID=\"X1\" ScanSettingName=\"&x;\"/></ROWDATA>"
        "</DATAPACKET>");
    // The reader throws at the declaration instead of resolving the entity. The row X1 is not
    // added either, so the count stays at the two settings from before.
    EXPECT_THROW(Panel->ImportFromFile(Hostile), Exception);
    EXPECT_EQ(Panel->memSettings->RecordCount(), 2);

    // Every row deleted: an empty list is stored.
    while (!Panel->memSettings->IsEmpty())
        Panel->memSettings->Delete();
    // With no row left the panel shows its notice and disables Edit, as there is nothing to edit.
    EXPECT_FALSE(Panel->lblNoSettings->isHidden());
    EXPECT_FALSE(Panel->itmEdit->isEnabled());
    Panel->Save();
    // The save replaces the stored list as a whole; if it only added or updated settings, the two
    // old ones would still be there.
    EXPECT_TRUE(List.Stored.empty());
}

TEST_F(ScannerSettingsEndToEnd, ATestScanShowsInThePreviewAndIsNotKept) {
    std::unique_ptr<TfrmScannerSettingsAdmin> Panel(
        TfrmZOLTForm::Create<TfrmScannerSettingsAdmin>(nullptr, &List, &Scanner));
    TDBGridColumn *Type = Panel->grdSettings->Columns(1);
    // A row without a scan type is shown as "None" instead of an empty cell.
    EXPECT_EQ(Type->ShownText(QString()), QStringLiteral("None"));

    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmScannerSettingEditor>(&Application(), &Scanner);
    // The editor works on the panel's own dataset, so what it saves appears there without passing
    // through storage.
    ASSERT_TRUE(Editor->Add(Panel->memSettings, Main));
    // Defaults of a new setting: 200 dpi, 8.5 wide and colour code "0".
    EXPECT_EQ(Editor->cdsMain->FieldByName(QStringLiteral("DPI"))->AsInteger(), 200);
    EXPECT_DOUBLE_EQ(Editor->cdsMain->FieldByName(QStringLiteral("ScanWidth"))->AsFloat(), 8.5);
    EXPECT_EQ(Editor->cdsMain->FieldByName(QStringLiteral("ScanColorRes"))->AsString(),
              QStringLiteral("0"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // The blank name is answered with a balloon and the editor stays open. ASSERT is used because
    // the next line reads the first balloon.
    ASSERT_EQ(Editor->bhmZOLT->Count(), 1);
    EXPECT_EQ(Editor->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("The scanner setting name cannot be blank.  Please enter a value for "
                             "it."));

    Editor->edtName->setFocus();
    QTest::keyClicks(Editor->edtName, QStringLiteral("Card"));
    // The fields below are set directly and not through their controls, so the dataset must be in
    // an editing state first.
    Editor->cdsMain->Edit();
    Editor->cdsMain->FieldByName(QStringLiteral("ScanType"))->SetAsString(QStringLiteral("C"));
    // The device that the test backend from SetUp provides. One by one inch at 50 dpi keeps the
    // scan small and its size easy to predict.
    Editor->cdsMain->FieldByName(QStringLiteral("DataSource"))->SetAsString(QStringLiteral("test:0"));
    Editor->cdsMain->FieldByName(QStringLiteral("ScanWidth"))->SetAsFloat(1);
    Editor->cdsMain->FieldByName(QStringLiteral("ScanHeight"))->SetAsFloat(1);
    Editor->cdsMain->FieldByName(QStringLiteral("DPI"))->SetAsInteger(50);
    // Zooming needs an image, so the action is disabled until the test scan has filled the
    // preview.
    EXPECT_FALSE(Editor->itmZoom100->isEnabled());
    QTest::mouseClick(Editor->btnTest, Qt::LeftButton);
    ASSERT_TRUE(Editor->itmZoom100->isEnabled());
    ASSERT_FALSE(Editor->imgPreview->pixmap().isNull());
    // 1 inch times 50 dpi gives 50 pixels; the tolerance of 2 allows for rounding in the scanned
    // width.
    EXPECT_NEAR(Editor->imgPreview->pixmap().width(), 50, 2) << "one inch at 50 dpi";
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // Saving clears the preview, and the saved row has no test scan either: the image serves only
    // for looking at.
    EXPECT_TRUE(Editor->imgPreview->pixmap().isNull());
    ASSERT_TRUE(Panel->memSettings->Locate(QStringLiteral("ScanSettingName"),
                                           Variant(QStringLiteral("Card"))));
    EXPECT_TRUE(Panel->memSettings->FieldByName(QStringLiteral("TestScan"))->IsNull());
    // Leaves no unsaved changes behind, so that nothing is pending when the editor closes.
    Editor->SetModified(false);
    Editor->Close();
}

TEST_F(ScannerSettingsEndToEnd, InsuranceOptionsOpenOnlyTheChosenListAndDescribeTheChoice) {
    // Without groups, the first choice of the group option has an empty list, and its description
    // ends after the colon.
    Exec(QStringLiteral("DELETE FROM InsGroup"));
    std::unique_ptr<TfraInsuranceSelect> Frame(TZOLTFrame::Create<TfraInsuranceSelect>(nullptr));
    Frame->show();
    EXPECT_FALSE(Frame->cdsInsurance->Active());
    EXPECT_FALSE(Frame->cdsInsuranceGroup->Active());
    EXPECT_EQ(Frame->GenerateDesc(), QStringLiteral("All Insurances"));

    QTest::mouseClick(Frame->rdoSpecificInsurance, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(Frame->cdsInsurance->Active());
    EXPECT_FALSE(Frame->pnlInsurance->isHidden());
    // Index 1 needs at least two entries. The expected text is then built from the combo box, so
    // the test does not depend on which insurances the server has.
    ASSERT_GE(Frame->cbxInsurance->count(), 2);
    Frame->cbxInsurance->setCurrentIndex(1);
    EXPECT_EQ(Frame->GenerateDesc(),
              QStringLiteral("Insurance: ") + Frame->cbxInsurance->itemText(1));

    QTest::mouseClick(Frame->rdoInsuranceGroup, Qt::LeftButton, {}, QPoint(4, 4));
    // Just the list of the chosen option is open: choosing the group closes the insurance query
    // and hides its panel.
    EXPECT_FALSE(Frame->cdsInsurance->Active());
    EXPECT_TRUE(Frame->pnlInsurance->isHidden());
    EXPECT_TRUE(Frame->cdsInsuranceGroup->Active());
    EXPECT_EQ(Frame->GenerateDesc(), QStringLiteral("Insurance Group: "));
    // Closing the group list here matters for the next step, as choosing the option again then
    // reads the rows inserted in between.
    Frame->rdoAllInsurance->click();
    EXPECT_FALSE(Frame->cdsInsuranceGroup->Active());

    Exec(QStringLiteral("INSERT INTO InsGroup (InsuranceGroupID, InsuranceGroupName) VALUES "
                        "(91, 'Βeta Gruppe'), (90, 'Alpha Gruppe')"));
    QTest::mouseClick(Frame->rdoInsuranceGroup, Qt::LeftButton, {}, QPoint(4, 4));
    // Alpha is inserted second but listed first, and the first entry is selected without a further
    // click, which gives ID 90.
    EXPECT_EQ(Frame->GenerateDesc(), QStringLiteral("Insurance Group: Alpha Gruppe"));
    EXPECT_EQ(Frame->InsuranceGroupID(), 90);
}

} // namespace
