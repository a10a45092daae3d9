// Editor plug-ins: pages of the test types as tabs of a host's tab widget (made when shown, or
// at once), the key and callbacks handed on, validation and saving in creation order; and a
// page that a module adds to a Data Abstract editor of the demo locations on KVLocalServer,
// saved with the editor's record and stopping the save when it is invalid.

#include "PlugInItemsTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "DemoLocationsEditorTestSupport.h"

#include "uZOLTEditorPlugIn.h"

#include "KVSvrCore_Intf.h"

#include "ExceptionText.h"

#include "UI/DBCtrls.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace PlugInItemsTest;

QStringList TabTexts(const QTabWidget *Pages) {
    QStringList Result;
    for (int I = 0; I < Pages->count(); ++I)
        Result << Pages->tabText(I);
    return Result;
}

class EditorPlugInHelperTest : public ZOLTEditorTest {
protected:
    // The base class comes first, since the globals that the program is offered to are used right
    // after it. The logs are static lists shared by the whole process, so entries of an earlier
    // test must be cleared.
    void SetUp() override {
        ZOLTEditorTest::SetUp();
        OfferProgram(*FGlobals);
        PageLog().clear();
        InvalidPages().clear();
        Host = TForm::CreateForm<TForm>(FOwner.get());
        Pages = new QTabWidget(Host);
        Pages->addTab(new QWidget, QStringLiteral("General"));
    }

    TForm *Host = nullptr;
    QTabWidget *Pages = nullptr;
};

// Walks one helper through its whole life: tabs added, key handed over, pages made on demand, then
// validation, saving and release. The steps build on each other, as the order in which pages are
// made here decides the order expected later.
TEST_F(EditorPlugInHelperTest, PagesAreMadeWhenTheirTabIsShownAndReceiveTheStoredKey) {
    auto Helper = std::make_unique<TZOLTEditorPlugInHelperDXPageControl>(
        Pages, 1, QString::fromLatin1(PagesType));
    EXPECT_EQ(TabTexts(Pages), QStringList({"General", "Alpha", "Beta", "Not A Page", "Gamma"}));
    ASSERT_EQ(Helper->Tabs().size(), 4u);
    // The component name is "tab" plus the title without its spaces, so "Not A Page" becomes
    // tabNotAPage.
    EXPECT_EQ(Helper->Tabs()[0]->Name(), QStringLiteral("tabAlpha"));
    EXPECT_EQ(Helper->Tabs()[2]->Name(), QStringLiteral("tabNotAPage"));
    EXPECT_EQ(Helper->Tabs()[2]->Tag(), 3);
    EXPECT_EQ(Helper->Tabs()[0]->Owner(), Host);
    // Only Beta asks to be made at once; no key is known yet.
    EXPECT_EQ(PageLog(), QStringList({"Beta init "}));

    // Beta exists already and is initialised a second time, now with the key. The helper also
    // keeps the key, so Alpha, made by the tab change below, starts with 7 at once.
    Helper->Init(Variant(7), nullptr);
    Pages->setCurrentIndex(1);
    EXPECT_EQ(PageLog(), QStringList({"Beta init ", "Beta init 7", "Alpha init 7"}));
    const auto AlphaPages = Helper->Tabs()[0]->findChildren<TTestPage *>();
    ASSERT_EQ(AlphaPages.size(), 1);
    // The index is the item's place in the list, not the order of creation: Alpha has 0 although
    // Beta was made first.
    EXPECT_EQ(AlphaPages.first()->PlugInListIndex, 0);
    EXPECT_EQ(Helper->Tabs()[1]->findChildren<TTestPage *>().first()->PlugInListIndex, 1);

    // An object that is no page gets no content and is not asked again.
    Pages->setCurrentIndex(3);
    Pages->setCurrentIndex(0);
    Pages->setCurrentIndex(3);
    // Just Beta and Alpha are held. The third item's object is dropped, yet its Instantiated flag
    // is set, which keeps later visits to the tab from calling the factory again.
    EXPECT_EQ(Helper->PlugInInterfaces.size(), 2u);
    EXPECT_TRUE(Helper->Instantiated[2]);
    EXPECT_TRUE(Helper->Tabs()[2]->findChildren<QWidget *>().isEmpty());

    // A page asking for focus brings its tab forward, which makes Gamma.
    Helper->PlugInNeedsFocus(3);
    EXPECT_EQ(Pages->currentIndex(), 4);
    EXPECT_EQ(PageLog().last(), QStringLiteral("Gamma init 7"));

    PageLog().clear();
    InvalidPages() << QStringLiteral("Beta");
    // Beta was made first and so is asked first. Its refusal ends the check before Alpha and
    // Gamma.
    EXPECT_FALSE(Helper->CheckValidity());
    EXPECT_EQ(PageLog(), QStringList({"Beta check"})) << "the pages after it are not asked";
    InvalidPages().clear();
    PageLog().clear();
    EXPECT_TRUE(Helper->CheckValidity());
    Helper->Save();
    EXPECT_EQ(PageLog(), QStringList({"Beta check", "Alpha check", "Gamma check", "Beta save",
                                      "Alpha save", "Gamma save"}));

    // The pages live as long as the helper holds them.
    PageLog().clear();
    Helper.reset();
    // Sorted because the order in which the pages are released is not part of what is tested.
    PageLog().sort();
    EXPECT_EQ(PageLog(), QStringList({"Alpha gone", "Beta gone", "Gamma gone"}));
    EXPECT_EQ(Pages->count(), 5) << "the tabs are the host's";
}

// Both items would yield the component name tabSame under the same host, and component names must
// be unique within an owner. The second tab therefore raises while the helper is being
// constructed.
TEST_F(EditorPlugInHelperTest, TwoItemsOfOneTitleCannotBothBeRendered) {
    EXPECT_EQ(RaisedMessage([&] {
                  TZOLTEditorPlugInHelperDXPageControl Helper(Pages, 1,
                                                              QString::fromLatin1(SameTitleType));
              }),
              QStringLiteral("A component named tabSame already exists"));
}

// -- a page on the demo locations' editor

// Another module's page: the location's city, written by the page itself after the editor has
// saved its record.
class TCityPage : public TZOLTEditorPlugInFrame {
public:
    explicit TCityPage(TComponent *AOwner)
        : TZOLTEditorPlugInFrame(AOwner) {
        edtCity = new QLineEdit(this);
        auto *Layout = new QVBoxLayout(this);
        Layout->addWidget(edtCity);
        // textEdited is emitted for typing by the user but not for setText, so filling the field
        // from code does not mark the editor as modified.
        connect(edtCity, &QLineEdit::textEdited, this, [this] {
            if (EditorCallback)
                EditorCallback->SetModified();
        });
    }

    QLineEdit *edtCity;
    QString Key;

protected:
    // May run more than once, as a page made before the key is known is initialised again with it;
    // the last key counts.
    void DoInit(const Variant &KeyValue) override { Key = VarToStr(KeyValue); }
    // An empty city is the one invalid state. The page first has its tab brought forward, so that
    // the control is visible when the editor shows the issue at it.
    bool DoCheckValidity() override {
        if (!edtCity->text().isEmpty())
            return true;
        HelperCallback->PlugInNeedsFocus(PlugInListIndex);
        EditorCallback->IssueAtControl(edtCity, QStringLiteral("Problem"),
                                       QStringLiteral("Enter the city."),
                                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // Works on a table of its own, apart from the editor's. The record must already be stored on
    // the server, since a new location could not be found here otherwise and the save would end in
    // the exception.
    void DoSave() override {
        TDemoLocations Locations(DemoLocationsEndToEnd::Admin->Message,
                                 DemoLocationsEndToEnd::Admin->Channel);
        Locations.Table.Open();
        if (!Locations.Table.Locate(QStringLiteral("LOCATIONID"), Variant(Key.toInt())))
            throw Exception(QStringLiteral("no location ") + Key);
        Locations.Table.Edit();
        Locations.Table.FieldByName(QStringLiteral("CITY"))->SetValue(edtCity->text());
        Locations.Table.Post();
        // Post only completes the change in the local table; this sends it to the server.
        Locations.Table.ApplyUpdates();
    }
};

// Adds to the same plug-in object as the program's other items, but under the location editor's
// type, so helpers made for the test page types do not show it.
const TZOLTPlugInRegistrar CityPageItem([] {
    auto Item = std::make_unique<TZOLTEditorPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::LocationEditorPages);
    Item->Index = QStringLiteral("C1");
    Item->Title = QStringLiteral("City");
    ProgramPlugIn()->AddPlugInItem(std::move(Item), [] {
        auto *Page = TZOLTFrame::Create<TCityPage>(nullptr);
        return TInterfacePtr<IZOLTPlugInItemIntf>(static_cast<IZOLTPlugInItemIntf *>(Page));
    });
});

// The demo locations' editor with its own "General" tab and the location editor's pages after
// it.
class TfrmLocationPagesEditor : public TfrmDemoLocationEditorDA {
public:
    explicit TfrmLocationPagesEditor(TComponent *AOwner)
        : TfrmDemoLocationEditorDA(AOwner) {
        pgeMain = new QTabWidget(this);
        pgeMain->setGeometry(0, 0, 400, 250);
        auto *General = new QWidget;
        edtName = new TDBEdit(this);
        // The form owns the control, but it has to sit on the tab's widget to appear there.
        edtName->SetParent(General);
        edtName->SetDataSource(dsrMain);
        edtName->SetDataField(QStringLiteral("LOCATIONNAME"));
        pgeMain->addTab(General, QStringLiteral("General"));
        // Comes after "General" has been added, so that the plug-in tabs follow it and City gets
        // position 1. The editor takes over the helper.
        SetEditorPlugIns(std::make_unique<TZOLTEditorPlugInHelperDXPageControl>(
            pgeMain, 1, QString::fromLatin1(ZOLTPlugInItemTypes::LocationEditorPages)));
    }

    // Null until the City tab has been shown for the first time, because the page does not exist
    // before that.
    TCityPage *CityPage() const {
        const auto Found = pgeMain->findChildren<TCityPage *>();
        return Found.isEmpty() ? nullptr : Found.first();
    }

    QTabWidget *pgeMain;
    TDBEdit *edtName;
};

class EditorPlugInEndToEnd : public DemoLocationsEndToEnd {
protected:
    void SetUp() override {
        DemoLocationsEndToEnd::SetUp();
        OfferProgram(*FGlobals);
    }
    // Leaves the editor open on a new, unsaved record with only the name set. The city stays
    // empty, for the page to supply.
    TfrmLocationPagesEditor *AddLocation(const QString &Name) {
        auto *Editor = TfrmZOLTForm::CreateMDI<TfrmLocationPagesEditor>(&Application());
        Editor->Add(Main);
        Editor->tblMain->FieldByName(QStringLiteral("LOCATIONNAME"))->SetValue(Name);
        return Editor;
    }
};

TEST_F(EditorPlugInEndToEnd, TheModulesPageAppearsInTheEditorAndSavesWithItsRecord) {
    const int Before = int(Stored().size());
    TfrmLocationPagesEditor *Editor = AddLocation(QStringLiteral("West"));
    EXPECT_EQ(TabTexts(Editor->pgeMain), QStringList({"General", "City"}));
    EXPECT_EQ(Editor->CityPage(), nullptr) << "made when its tab is first shown";

    Editor->pgeMain->setCurrentIndex(1);
    TCityPage *Page = Editor->CityPage();
    ASSERT_TRUE(Page);
    EXPECT_EQ(Page->Key, Editor->PKValue()) << "the record's key";
    // Clears the mark left by filling the new record, so that the one seen below can only come
    // from the page.
    Editor->SetModified(false);
    Page->edtCity->setText(QStringLiteral("Ogdenville"));
    // Emitted by hand to stand for typing, as setText alone does not send this signal.
    emit Page->edtCity->textEdited(Page->edtCity->text());
    EXPECT_TRUE(Editor->Modified()) << "through the editor callback";

    // Read before the save, because a successful save releases the editor and FreeReleased then
    // deletes it; neither the editor nor its page may be used after that.
    const QString Key = Editor->PKValue();
    ASSERT_TRUE(Editor->Save(true, false, true));
    FreeReleased();
    const QStringList Rows = Stored();
    ASSERT_EQ(Rows.size(), Before + 1);
    // A stored row reads key, name and city. The name came from the editor's record and the city
    // from the page's own write after it.
    EXPECT_EQ(Rows.last(), Key + QStringLiteral("|West|Ogdenville"));
}

TEST_F(EditorPlugInEndToEnd, AnInvalidPageStopsTheSaveAndComesToFront) {
    const int Before = int(Stored().size());
    TfrmLocationPagesEditor *Editor = AddLocation(QStringLiteral("North"));
    // Showing the tab makes the page, with its city still empty. Going back to "General" matters
    // too: otherwise the page would be in front already and the check below would prove nothing.
    Editor->pgeMain->setCurrentIndex(1);
    Editor->pgeMain->setCurrentIndex(0);

    EXPECT_FALSE(Editor->Save(true, false, true));
    EXPECT_EQ(Editor->pgeMain->currentIndex(), 1);
    EXPECT_EQ(int(Stored().size()), Before) << "nothing stored";
    // The refused save must leave the editor open, as the same one is corrected and saved next.
    EXPECT_FALSE(Editor->Releasing());

    Editor->CityPage()->edtCity->setText(QStringLiteral("Shelbyville"));
    const QString Key = Editor->PKValue();
    ASSERT_TRUE(Editor->Save(true, false, true));
    FreeReleased();
    // The second attempt stores the record and the city, so the refusal left nothing behind that
    // blocks a later save.
    EXPECT_EQ(Stored().last(), Key + QStringLiteral("|North|Shelbyville"));
}

} // namespace
