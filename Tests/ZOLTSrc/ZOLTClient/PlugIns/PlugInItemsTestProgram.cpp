// This program's own plug-in object and its items: the program is the file the tests offer.

#include "PlugInItemsTestSupport.h"

#include "uZOLTPlugInClientHelper.h"

#include "uZOLTInterfacedObjects.h"

#include <QImage>

namespace PlugInItemsTest {

// Being a static inside the function, the list is built at the first call and so is ready for code
// that runs during static initialisation.
QStringList &Runs() {
    static QStringList List;
    return List;
}

QStringList &PageLog() {
    static QStringList List;
    return List;
}

QStringList &InvalidPages() {
    static QStringList List;
    return List;
}

// Built at its first call. The registrar below and registrars in other source files use it before
// main, in an order the language leaves open between files, so a plain global might not exist yet.
TZOLTPlugInClientHelper *ProgramPlugIn() {
    static TZOLTPlugInClientHelper Instance;
    return &Instance;
}

} // namespace PlugInItemsTest

namespace {

using namespace PlugInItemsTest;

class TRunNote : public TZOLTInterfacedObject,
                 public IZOLTPlugInItemIntf,
                 public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    explicit TRunNote(QString AIndex)
        : FIndex(std::move(AIndex)) {}
    void Execute(const QString &CustomStrData) override {
        // An item with index T2 run with the data "5" leaves "T2|5", which shows both which item
        // ran and what it was handed.
        Runs() << FIndex + QLatin1Char('|') + CustomStrData;
    }

private:
    QString FIndex;
};

// An item's object that is no page.
class TNoPage : public TZOLTInterfacedObject, public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf)
};

QImage Square(int Size, QRgb Colour) {
    QImage Image(Size, Size, QImage::Format_RGB32);
    Image.fill(Colour);
    return Image;
}

void AddToolbarItem(const char *Index, const char *Title, int Order, const char *Supports,
                    const QImage &Bitmap, bool ShowCaption) {
    auto Item = std::make_unique<TZOLTPlugInItemToolbar>();
    Item->ItemTypeID = QString::fromLatin1(ToolbarType);
    Item->Index = QLatin1String(Index);
    Item->Title = QLatin1String(Title);
    Item->OrderID = Order;
    Item->Supports = QLatin1String(Supports);
    Item->ShowCaption = ShowCaption;
    // The item owns a copy of the picture. A null image leaves Bitmap unset, as for T1 and T3,
    // instead of storing an empty picture.
    if (!Bitmap.isNull())
        Item->Bitmap = std::make_unique<QImage>(Bitmap);
    // Taken before the item is moved away. The factory runs later and keeps its own copy, so it
    // never reaches back into the item.
    const QString Key = Item->Index;
    ProgramPlugIn()->AddPlugInItem(std::move(Item), [Key] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TRunNote>(Key));
    });
}

// With IsPage false the item is registered like the others, but its factory makes an object that
// lacks the page interfaces.
void AddPage(const char *Type, const char *Index, const QString &Title, int Order,
             bool AlwaysInstantiate, bool IsPage = true) {
    auto Item = std::make_unique<TZOLTEditorPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(Type);
    Item->Index = QLatin1String(Index);
    Item->Title = Title;
    Item->OrderID = Order;
    Item->AlwaysInstantiate = AlwaysInstantiate;
    ProgramPlugIn()->AddPlugInItem(std::move(Item), [Title, IsPage] {
        if (!IsPage)
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TNoPage>());
        // Made without an owner. The cast names the interface the pointer is to hold, as the page
        // class is used here through its item side.
        auto *Page = TZOLTFrame::Create<TTestPage>(nullptr, Title);
        return TInterfacePtr<IZOLTPlugInItemIntf>(static_cast<IZOLTPlugInItemIntf *>(Page));
    });
}

// OrderID deliberately differs from the order of registration: T2 (10) comes before T1 (20). Only
// P2 asks to be made at once and only P3 yields no page. S1 and S2 share a title so that the names
// derived from it collide.
const TZOLTPlugInRegistrar Registrar([] {
    AddToolbarItem("T1", "Open Chart", 20, "", QImage(), false);
    AddToolbarItem("T2", "Print", 10, "", Square(16, qRgb(200, 0, 0)), true);
    AddToolbarItem("T3", "Fax", 30, "PATIENTID", QImage(), false);
    AddToolbarItem("T4", "Scan", 40, "", Square(8, qRgb(0, 0, 200)), false);

    AddPage(PagesType, "P1", QStringLiteral("Alpha"), 1, false);
    AddPage(PagesType, "P2", QStringLiteral("Beta"), 2, true);
    AddPage(PagesType, "P3", QStringLiteral("Not A Page"), 3, false, false);
    AddPage(PagesType, "P4", QStringLiteral("Gamma"), 4, false);
    AddPage(SameTitleType, "S1", QStringLiteral("Same"), 1, false);
    AddPage(SameTitleType, "S2", QStringLiteral("Same"), 2, false);
});

} // namespace

KV_PLUGIN_ENTRY(PlugInItemsTest::ProgramPlugIn)
