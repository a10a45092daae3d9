#include "uModuleNeighbourWindows.h"

#include "uZOLTMessageBox.h"

#include "RTL/SysUtils.h"

#include <QLabel>
#include <QVBoxLayout>

#include <functional>

namespace {

// The text as a centred label filling Parent.
QLabel *NewNeighbourLabel(const QString &Text, QWidget *Parent) {
    auto *Label = new QLabel(Text, Parent);
    Label->setObjectName(QStringLiteral("lblNeighbourWindow"));
    Label->setAlignment(Qt::AlignCenter);
    Label->setWordWrap(true);
    // Without a parent there is no layout to join, and show() below makes the label a window of
    // its own.
    if (Parent) {
        // A widget has one layout at most, so an existing one is reused; a new one installs itself
        // on Parent through its constructor.
        if (!Parent->layout())
            new QVBoxLayout(Parent);
        Parent->layout()->addWidget(Label);
    }
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    Label->show();
    return Label;
}

void SayNeighbourText(const QString &Caption, const QString &Text) {
    AppMsgBox(Caption, QStringLiteral("Not Available Yet"), Text, QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, false,
              nullptr);
}

} // namespace

QString ModuleNotAvailableYetText(const QString &Title) {
    // remove() edits in place, so it works on a copy: "&Claims" gives "Claims is not available
    // yet."
    QString Plain = Title;
    return QStringLiteral("%1 is not available yet.").arg(Plain.remove(QLatin1Char('&')));
}

TModuleNeighbourPanel::TModuleNeighbourPanel(QString AText)
    : FText(std::move(AText)) {}

// The label may already have been deleted with its parent widget; the QPointer is null then and
// the delete does nothing.
TModuleNeighbourPanel::~TModuleNeighbourPanel() {
    delete FLabel.data();
}

// While the label lives, another call changes nothing, even with a different Parent: the label
// stays where it was first placed. Once it is gone, through FreeLabel or with its parent, the next
// call makes a new one.
void TModuleNeighbourPanel::PreparePanel(QWidget *Parent) {
    if (!FLabel)
        FLabel = NewNeighbourLabel(FText, Parent);
}

QWidget *TModuleNeighbourPanel::Panel() const {
    return FLabel;
}

// Deleting the label clears the QPointer, so a repeated call is harmless and Panel() returns null
// afterwards.
void TModuleNeighbourPanel::FreeLabel() {
    delete FLabel.data();
}

TModuleNeighbourAction::TModuleNeighbourAction(QString AText, QString ACaption)
    : TModuleNeighbourPanel(std::move(AText))
    , FCaption(std::move(ACaption)) {}

void TModuleNeighbourAction::Say() {
    SayNeighbourText(FCaption, Text());
}

// Throws where the other entry points show a box, so the caller gets the text as an error and the
// result list is left untouched.
void TModuleNeighbourAction::Mine(TDataMiningCriteria *, TDataMiningResultList *, const QString &) {
    throw Exception(Text());
}

// -- editor and manager classes that wait for the real one --------------------------------

namespace {

// A class of the registry that waits for the real one: until it is set, using it says the
// window is not available yet and stops.
template <class TBase> class TWaitingClass : public TBase {
public:
    TWaitingClass(std::function<void(const QString &)> Say, QString ClassName, QString Title)
        : FSay(std::move(Say))
        , FClassName(std::move(ClassName))
        , FTitle(std::move(Title)) {}

    QString ClassName() const override { return FReal ? FReal->ClassName() : FClassName; }

    // Not owned: the real class must live until it is replaced or set back to nullptr. It is read
    // at each call, so a change also reaches references handed out earlier.
    const TBase *FReal = nullptr;

protected:
    // Shows the message first, then unwinds with EAbort, so the forwarding overrides need no null
    // check and nothing after them in the caller runs.
    const TBase &Real() const {
        if (!FReal) {
            FSay(FTitle);
            throw EAbort();
        }
        return *FReal;
    }

private:
    std::function<void(const QString &)> FSay;
    QString FClassName;
    QString FTitle;
};

} // namespace

class TModuleNeighbourWindows::TEditorClass final : public TWaitingClass<TfrmZOLTEditorBaseClass> {
public:
    using TWaitingClass::TWaitingClass;

    // Merely asking must not raise the message, so this and IsClassOf test FReal themselves and
    // answer false while it is null, instead of going through Real().
    bool IsMDISizable() const override { return FReal && FReal->IsMDISizable(); }
    void Delete(const QString &PKValue, bool Verify, QWidget *AParentForm) const override {
        Real().Delete(PKValue, Verify, AParentForm);
    }
    void DoDelete(const QString &PKValue) const override { Real().DoDelete(PKValue); }
    bool IsClassOf(const TForm *AForm) const override { return FReal && FReal->IsClassOf(AForm); }
    TfrmZOLTEditorBase *Create(TComponent *AOwner) const override { return Real().Create(AOwner); }
};

class TModuleNeighbourWindows::TManagerClass final
    : public TWaitingClass<TfrmZOLTSearchExBaseClass> {
public:
    using TWaitingClass::TWaitingClass;

    TfrmZOLTSearchExBase *CreateMDI(TComponent *AOwner, bool Sizeable) const override {
        return Real().CreateMDI(AOwner, Sizeable);
    }
    TfrmZOLTSearchExBase *CreateSimModal(TComponent *AOwner,
                                         TZOLTFormHandler *AFormHandler) const override {
        return Real().CreateSimModal(AOwner, AFormHandler);
    }
};

namespace {

// The map's waiting class of the data ID, made on first use.
template <class TClass>
TClass &WaitingClass(std::map<QString, std::unique_ptr<TClass>> &Map, const QString &DataID,
                     const std::function<void(const QString &)> &Say, const QString &ClassName,
                     const QString &Title) {
    // operator[] puts a null pointer in for a new ID, which the test below fills. For a known ID
    // the existing object is returned, and a different ClassName or Title passed later is ignored.
    auto &Slot = Map[DataID];
    if (!Slot)
        Slot = std::make_unique<TClass>(Say, ClassName, Title);
    return *Slot;
}

// Works only on an ID whose waiting class exists: for any other, Real is not remembered, so
// EditorClass or ManagerClass has to be called for the ID first.
template <class TClass, class TReal>
void SetRealClass(std::map<QString, std::unique_ptr<TClass>> &Map, const QString &DataID,
                  const TReal *Real) {
    const auto Found = Map.find(DataID);
    if (Found != Map.end())
        Found->second->FReal = Real;
}

} // namespace

// -- the registry ---------------------------------------------------------------------------

TModuleNeighbourWindows::TModuleNeighbourWindows(QString Caption)
    : FCaption(std::move(Caption)) {}

// Defined here because destroying the maps needs the complete TEditorClass and TManagerClass,
// which the header only declares.
TModuleNeighbourWindows::~TModuleNeighbourWindows() = default;

void TModuleNeighbourWindows::Add(const QString &ItemID, const QString &Text,
                                  TModuleNeighbourHost Host) {
    // May find an entry SetOpener made earlier. SetOpener("X", f) followed by Add("X", "t", nhTab)
    // leaves one entry that holds f, the text and Added = true.
    TEntry &Entry = FEntries[ItemID];
    if (Entry.Added)
        return;
    Entry.Added = true;
    Entry.Text = Text;
    Entry.Host = Host;
}

void TModuleNeighbourWindows::SetOpener(const QString &ItemID, TZOLTPlugInFactoryProc Opener) {
    // For an ID not yet added this makes an entry with Added false, which Create, Text and Open
    // treat as absent until Add comes.
    FEntries[ItemID].Opener = std::move(Opener);
}

// Does not look at Added, so it can be true for an ID that Contains denies.
bool TModuleNeighbourWindows::HasOpener(const QString &ItemID) const {
    const auto Found = FEntries.find(ItemID);
    return Found != FEntries.end() && bool(Found->second.Opener);
}

bool TModuleNeighbourWindows::Contains(const QString &ItemID) const {
    return AddedEntry(ItemID) != nullptr;
}

const TModuleNeighbourWindows::TEntry *
TModuleNeighbourWindows::AddedEntry(const QString &ItemID) const {
    const auto Found = FEntries.find(ItemID);
    return Found != FEntries.end() && Found->second.Added ? &Found->second : nullptr;
}

TInterfacePtr<IZOLTPlugInItemIntf> TModuleNeighbourWindows::Create(const QString &ItemID) const {
    const TEntry *Entry = AddedEntry(ItemID);
    if (!Entry)
        return {};
    if (Entry->Opener)
        return Entry->Opener();
    return NewStandIn(Entry->Text, Entry->Host);
}

TZOLTPlugInFactoryProc TModuleNeighbourWindows::Factory(const QString &ItemID) const {
    // ItemID is copied into the closure, the registry is not. After Clear the factory can still be
    // called and returns an empty pointer.
    return [this, ItemID] { return Create(ItemID); };
}

QString TModuleNeighbourWindows::Text(const QString &ItemID) const {
    const TEntry *Entry = AddedEntry(ItemID);
    return Entry ? Entry->Text : QString();
}

void TModuleNeighbourWindows::Open(const QString &ItemID, const QString &CustomStrData) const {
    const TEntry *Entry = AddedEntry(ItemID);
    if (!Entry)
        return;
    if (!Entry->Opener) {
        SayNeighbourText(FCaption, Entry->Text);
        return;
    }
    const TInterfacePtr<IZOLTPlugInItemIntf> Object = Entry->Opener();
    // An object without the execute interface is made, but nothing is executed and no message
    // appears.
    if (auto Execute = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Object))
        Execute->Execute(CustomStrData);
}

TInterfacePtr<IZOLTPlugInItemIntf>
TModuleNeighbourWindows::NewStandIn(const QString &Text, TModuleNeighbourHost Host) const {
    switch (Host) {
    case TModuleNeighbourHost::nhTab:
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TModuleNeighbourTab>(Text));
    case TModuleNeighbourHost::nhDock:
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TModuleNeighbourDock>(Text));
    case TModuleNeighbourHost::nhNotification:
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TModuleNeighbourNotification>());
    case TModuleNeighbourHost::nhAction:
        // Leaves the switch for the return below, so an action is also the result for a value
        // outside the enumerators.
        break;
    }
    return TInterfacePtr<IZOLTPlugInItemIntf>(
        NewInterfaced<TModuleNeighbourAction>(Text, FCaption));
}

const TfrmZOLTEditorBaseClass &TModuleNeighbourWindows::EditorClass(const QString &DataID,
                                                                    const QString &ClassName,
                                                                    const QString &Title) {
    return WaitingClass(FEditors, DataID, Sayer(), ClassName, Title);
}

void TModuleNeighbourWindows::SetEditorClass(const QString &DataID,
                                             const TfrmZOLTEditorBaseClass *Real) {
    SetRealClass(FEditors, DataID, Real);
}

const TfrmZOLTSearchExBaseClass &TModuleNeighbourWindows::ManagerClass(const QString &DataID,
                                                                       const QString &ClassName,
                                                                       const QString &Title) {
    return WaitingClass(FManagers, DataID, Sayer(), ClassName, Title);
}

void TModuleNeighbourWindows::SetManagerClass(const QString &DataID,
                                              const TfrmZOLTSearchExBaseClass *Real) {
    SetRealClass(FManagers, DataID, Real);
}

std::function<void(const QString &)> TModuleNeighbourWindows::Sayer() const {
    return [this](const QString &Title) { SayNotAvailable(Title); };
}

void TModuleNeighbourWindows::SayNotAvailable(const QString &Title) const {
    SayNeighbourText(FCaption, ModuleNotAvailableYetText(Title));
}

// Destroys the waiting classes, so references from EditorClass and ManagerClass dangle from here
// on; openers are dropped along with the entries.
void TModuleNeighbourWindows::Clear() {
    FEntries.clear();
    FEditors.clear();
    FManagers.clear();
}
