/*
 * Puts plug-in pages into an editor as tabs and passes the editor's key, validation and saving on
 * to them. The helper's constructor renders a tab for each item; a page is made when its tab
 * becomes current, or while rendering for items flagged so. Each new page learns its index, gets
 * Init, and is then parented to its tab. Calls back from a page go through two callbacks: one to
 * the editor, one to the helper, which can bring a tab forward and thereby make a further page.
 */
#include "uZOLTEditorPlugIn.h"

#include "uZOLTEditorBase.h"

#include "UI/Forms.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTabWidget>

// -- TZOLTEditorPlugInItem

TZOLTEditorPlugInItem::TZOLTEditorPlugInItem() = default;
TZOLTEditorPlugInItem::~TZOLTEditorPlugInItem() = default;

void TZOLTEditorPlugInItem::Assign(const TZOLTPlugInItem &Source) {
    TZOLTPlugInItem::Assign(Source);
    if (const auto *Item = dynamic_cast<const TZOLTEditorPlugInItem *>(&Source))
        AlwaysInstantiate = Item->AlwaysInstantiate;
}

// A blank item of the same class, not a copy: the flag starts false until Assign carries it over.
std::unique_ptr<TZOLTPlugInItem> TZOLTEditorPlugInItem::Create() const {
    return std::make_unique<TZOLTEditorPlugInItem>();
}

// -- TZOLTEditorPlugInFrame

KV_DEFINE_CLASS(TZOLTEditorPlugInFrame, TZOLTFrame)

TZOLTEditorPlugInFrame::TZOLTEditorPlugInFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    SetAlign(TAlign::alClient);
}

TZOLTEditorPlugInFrame::~TZOLTEditorPlugInFrame() {
    // Leaving the message bus releases its reference: that must not count any more.
    FUncounted = true;
}

void TZOLTEditorPlugInFrame::AfterConstruction() {
    // The bus holds the frame as a receiver; that reference must not keep the page alive.
    TZOLTFrame::AfterConstruction();
    // Counting starts with FRefCount still 0, so the first reference taken from here on makes it
    // 1, and releasing that one deletes the page.
    FUncounted = false;
}

bool TZOLTEditorPlugInFrame::Counting() const {
    return !FUncounted && !InState(TComponentStateItem::csDesigning);
}

int TZOLTEditorPlugInFrame::_AddRef() {
    if (!Counting())
        return -1;
    return ++FRefCount;
}

int TZOLTEditorPlugInFrame::_Release() {
    if (!Counting())
        return -1;
    const int Result = --FRefCount;
    if (Result == 0) {
        // Set before the delete because destructors of derived pages run ahead of this class's
        // own; a reference taken and released there would otherwise reach zero again and delete
        // twice.
        FUncounted = true;
        delete this;
    }
    // The local copy is returned since FRefCount may be gone by now.
    return Result;
}

void TZOLTEditorPlugInFrame::Init(
    const Variant &KeyValue, const TInterfacePtr<IZOLTEditorPlugInCallback> &AEditorCallback,
    const TInterfacePtr<IZOLTEditorPlugInHelperCallback> &AHelperCallback) {
    // Both callbacks are stored before DoInit, so a page can already use them there. Init can run
    // more than once on a page, and so must DoInit.
    EditorCallback = AEditorCallback;
    HelperCallback = AHelperCallback;
    DoInit(KeyValue);
}

void TZOLTEditorPlugInFrame::SetParent(QWidget *Parent) {
    TZOLTFrame::SetParent(Parent);
}

bool TZOLTEditorPlugInFrame::CheckValidity() {
    return DoCheckValidity();
}

void TZOLTEditorPlugInFrame::Save() {
    DoSave();
}

void TZOLTEditorPlugInFrame::SetPlugInIndex(int Idx) {
    PlugInListIndex = Idx;
}

// -- TZOLTEditorPlugInHelper

TZOLTEditorPlugInHelper::TZOLTEditorPlugInHelper(const QString &PlugInItemTypeID,
                                                 const QString &Supports)
    : PlugIns(std::make_unique<TZOLTPlugInConsumerHelper>(PlugInItemTypeID, Supports))
    , Instantiated(std::size_t(PlugIns->Items().Count()), false) {}

TZOLTEditorPlugInHelper::~TZOLTEditorPlugInHelper() {
    PlugInInterfaces.clear();
}

// ListIdx is the item's position in PlugIns, not a tab position. Instantiated got its size from
// the item count at construction, so it also serves as the range check.
TInterfacePtr<IZOLTEditorPlugIn> TZOLTEditorPlugInHelper::Instantiate(int ListIdx) {
    if (ListIdx < 0 || ListIdx >= int(Instantiated.size()) || Instantiated[std::size_t(ListIdx)])
        return {};
    // Not tried again, whatever comes back.
    Instantiated[std::size_t(ListIdx)] = true;
    TInterfacePtr<IZOLTEditorPlugIn> Page;
    if (!Supports(PlugIns->GetInterfaceByListIndex(ListIdx), Page))
        return {};
    // Kept before Init runs: if Init throws, the page stays in the list and still takes part in
    // validation and saving.
    PlugInInterfaces.push_back(Page);
    // The page can ask for its own tab to come forward.
    Page->SetPlugInIndex(ListIdx);
    Page->Init(FKeyValue, FEditorCallback,
               TInterfacePtr<IZOLTEditorPlugInHelperCallback>(
                   static_cast<IZOLTEditorPlugInHelperCallback *>(this)));
    return Page;
}

void TZOLTEditorPlugInHelper::Init(const Variant &KeyValue,
                                   const TInterfacePtr<IZOLTEditorPlugInCallback> &EditorCallback) {
    // Stored first, for pages made later. Pages made during construction were initialised with an
    // empty key and no editor callback; they get the real ones here.
    FKeyValue = KeyValue;
    FEditorCallback = EditorCallback;
    const TInterfacePtr<IZOLTEditorPlugInHelperCallback> Self(
        static_cast<IZOLTEditorPlugInHelperCallback *>(this));
    // A page's Init may make others (it asks for focus, say): walk a copy.
    const std::vector<TInterfacePtr<IZOLTEditorPlugIn>> Pages = PlugInInterfaces;
    for (const TInterfacePtr<IZOLTEditorPlugIn> &Page : Pages)
        Page->Init(FKeyValue, FEditorCallback, Self);
}

bool TZOLTEditorPlugInHelper::CheckValidity() {
    // A page may ask for focus while it is checked, which can make another page and grow
    // PlugInInterfaces under the loop. A page made that way is not asked in this pass.
    const std::vector<TInterfacePtr<IZOLTEditorPlugIn>> Pages = PlugInInterfaces;
    for (const TInterfacePtr<IZOLTEditorPlugIn> &Page : Pages)
        if (!Page->CheckValidity())
            return false;
    return true;
}

void TZOLTEditorPlugInHelper::Save() {
    const std::vector<TInterfacePtr<IZOLTEditorPlugIn>> Pages = PlugInInterfaces;
    for (const TInterfacePtr<IZOLTEditorPlugIn> &Page : Pages)
        Page->Save();
}

void TZOLTEditorPlugInHelper::PlugInNeedsFocus(int Idx) {
    DoPlugInNeedsFocus(Idx);
}

// -- TZOLTEditorPlugInHelperDXPageControl

TZOLTEditorPlugInHelperDXPageControl::TZOLTEditorPlugInHelperDXPageControl(
    QTabWidget *PageCtrl, int StartIdx, const QString &PlugInItemTypeID, const QString &Supports)
    : TZOLTEditorPlugInHelper(PlugInItemTypeID, Supports)
    , FPageCtrl(PageCtrl)
    , FStartIdx(StartIdx) {
    // Connected before Render, since inserting into an empty tab widget makes the new tab current
    // and emits the signal at once.
    if (PageCtrl)
        FChange = QObject::connect(PageCtrl, &QTabWidget::currentChanged, PageCtrl,
                                   [this](int Index) { Guarded([&] { PageChanged(Index); }); });
    try {
        Render();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handler, which holds this,
        // must be cut off here.
        QObject::disconnect(FChange);
        throw;
    }
}

TZOLTEditorPlugInHelperDXPageControl::~TZOLTEditorPlugInHelperDXPageControl() {
    // The tab widget may outlive the helper, and the handler uses this.
    QObject::disconnect(FChange);
}

void TZOLTEditorPlugInHelperDXPageControl::Render() {
    if (!FPageCtrl)
        return;
    // The tabs are components of the editor, so their names follow its rules.
    TComponent *Owner = FormOf(FPageCtrl);
    for (int I = 0; I < PlugIns->Items().Count(); ++I) {
        const TZOLTPlugInItem *Item = PlugIns->Items().Items(I);
        // Held by the unique_ptr until name and tag are set, so a rejected name frees the tab.
        auto Tab = std::make_unique<TFrame>(Owner);
        Tab->SetName(QStringLiteral("tab") + QString(Item->Title).remove(QLatin1Char(' ')));
        // One-based, so that tag 0 can mean "not a plug-in tab": item 0 gets tag 1.
        Tab->SetTag(I + 1);
        TFrame *Sheet = Tab.release();
        // Must come before insertTab, which may call PageChanged for this very tab; that looks the
        // tab up in FTabArray.
        FTabArray.emplace_back(Sheet);
        // The position returned is used for the icon, as Qt appends the tab when the requested
        // index is out of range.
        const int Position = FPageCtrl->insertTab(FStartIdx + I, Sheet, Item->Title);
        if (Item->Bitmap && !Item->Bitmap->isNull()) {
            // The bitmap's bottom-left pixel is its transparent colour.
            QImage Image = Item->Bitmap->convertToFormat(QImage::Format_ARGB32);
            const QRgb Mask = Image.pixel(0, Image.height() - 1);
            for (int Y = 0; Y < Image.height(); ++Y)
                for (int X = 0; X < Image.width(); ++X)
                    if (Image.pixel(X, Y) == Mask)
                        Image.setPixel(X, Y, qRgba(0, 0, 0, 0));
            FPageCtrl->setTabIcon(Position, QIcon(QPixmap::fromImage(Image)));
        }
        const auto *EditorItem = dynamic_cast<const TZOLTEditorPlugInItem *>(Item);
        if (EditorItem && EditorItem->AlwaysInstantiate)
            CreateTabPage(I);
    }
}

void TZOLTEditorPlugInHelperDXPageControl::CreateTabPage(int ListIdx) {
    if (ListIdx < 0 || ListIdx >= int(Instantiated.size()) || Instantiated[std::size_t(ListIdx)])
        return;
    if (TInterfacePtr<IZOLTEditorPlugIn> Page = Instantiate(ListIdx))
        Page->SetParent(FTabArray[std::size_t(ListIdx)]);
}

void TZOLTEditorPlugInHelperDXPageControl::PageChanged(int PageIndex) {
    if (!FPageCtrl)
        return;
    // Null for the editor's other kinds of tabs, and for index -1, which Qt sends when no tab is
    // left.
    const auto *Sheet = dynamic_cast<TFrame *>(FPageCtrl->widget(PageIndex));
    if (!Sheet || Sheet->Tag() < 1)
        return;
    for (const QPointer<TFrame> &Tab : FTabArray)
        if (Tab == Sheet) {
            // The tag gives the list position, as the page index is shifted by the tabs in front.
            // With FStartIdx 2, the second item sits at page 3, has tag 2 and is list position 1.
            CreateTabPage(int(Sheet->Tag()) - 1);
            return;
        }
}

void TZOLTEditorPlugInHelperDXPageControl::DoPlugInNeedsFocus(int Idx) {
    if (!FPageCtrl)
        return;
    for (const QPointer<TFrame> &Tab : FTabArray)
        if (Tab && Tab->Tag() == Idx + 1) {
            // If this changes the current tab, PageChanged runs and makes the page when it does
            // not exist yet.
            FPageCtrl->setCurrentWidget(Tab);
            return;
        }
}

// -- TZOLTEditorPlugInEditorCallback

TZOLTEditorPlugInEditorCallback::TZOLTEditorPlugInEditorCallback(TfrmZOLTEditorBase *Editor)
    : FEditor(Editor) {}

TZOLTEditorPlugInEditorCallback::~TZOLTEditorPlugInEditorCallback() = default;

// FEditor is a QPointer, so calls from a page that outlasts the editor do nothing.
void TZOLTEditorPlugInEditorCallback::SetModified() {
    if (FEditor)
        FEditor->SetModified(true);
}

TZOLTFormHandler *TZOLTEditorPlugInEditorCallback::GetFormHandler() {
    return FEditor ? FEditor->GetFormHandler() : nullptr;
}

void TZOLTEditorPlugInEditorCallback::IssueAtControl(QWidget *Control, const QString &PriCap,
                                                     const QString &PriMsg,
                                                     TZOLTFormUserNotificationType NotificationType,
                                                     const QString &SecCap, const QString &SecMsg) {
    if (FEditor)
        FEditor->IssueAtControl(Control, PriCap, PriMsg, NotificationType,
                                TZOLTBalloonHintPos::hpAuto, SecCap, SecMsg);
}
