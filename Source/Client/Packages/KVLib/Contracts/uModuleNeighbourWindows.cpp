#include "uModuleNeighbourWindows.h"

#include "uZOLTMessageBox.h"

#include "RTL/SysUtils.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The text as a centred label filling Parent.
QLabel *NewNeighbourLabel(const QString &Text, QWidget *Parent) {
    auto *Label = new QLabel(Text, Parent);
    Label->setObjectName(QStringLiteral("lblNeighbourWindow"));
    Label->setAlignment(Qt::AlignCenter);
    Label->setWordWrap(true);
    if (Parent) {
        if (!Parent->layout())
            new QVBoxLayout(Parent);
        Parent->layout()->addWidget(Label);
    }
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
    QString Plain = Title;
    return QStringLiteral("%1 is not available yet.").arg(Plain.remove(QLatin1Char('&')));
}

TModuleNeighbourPanel::TModuleNeighbourPanel(QString AText)
    : FText(std::move(AText)) {}

TModuleNeighbourPanel::~TModuleNeighbourPanel() {
    delete FLabel.data();
}

void TModuleNeighbourPanel::PreparePanel(QWidget *Parent) {
    if (!FLabel)
        FLabel = NewNeighbourLabel(FText, Parent);
}

QWidget *TModuleNeighbourPanel::Panel() const {
    return FLabel;
}

void TModuleNeighbourPanel::FreeLabel() {
    delete FLabel.data();
}

TModuleNeighbourAction::TModuleNeighbourAction(QString AText, QString ACaption)
    : TModuleNeighbourPanel(std::move(AText))
    , FCaption(std::move(ACaption)) {}

void TModuleNeighbourAction::Say() {
    SayNeighbourText(FCaption, Text());
}

// -- editor and manager classes that wait for the real one --------------------------------

class TModuleNeighbourWindows::TEditorClass final : public TfrmZOLTEditorBaseClass {
public:
    TEditorClass(const TModuleNeighbourWindows &Owner, QString ClassName, QString Title)
        : FOwner(Owner)
        , FClassName(std::move(ClassName))
        , FTitle(std::move(Title)) {}

    QString ClassName() const override { return FReal ? FReal->ClassName() : FClassName; }
    bool IsMDISizable() const override { return FReal && FReal->IsMDISizable(); }
    void Delete(const QString &PKValue, bool Verify, QWidget *AParentForm) const override {
        Real().Delete(PKValue, Verify, AParentForm);
    }
    void DoDelete(const QString &PKValue) const override { Real().DoDelete(PKValue); }
    bool IsClassOf(const TForm *AForm) const override { return FReal && FReal->IsClassOf(AForm); }
    TfrmZOLTEditorBase *Create(TComponent *AOwner) const override { return Real().Create(AOwner); }

    const TfrmZOLTEditorBaseClass *FReal = nullptr;

private:
    const TfrmZOLTEditorBaseClass &Real() const {
        if (!FReal) {
            FOwner.SayNotAvailable(FTitle);
            throw EAbort();
        }
        return *FReal;
    }
    const TModuleNeighbourWindows &FOwner;
    QString FClassName;
    QString FTitle;
};

class TModuleNeighbourWindows::TManagerClass final : public TfrmZOLTSearchExBaseClass {
public:
    TManagerClass(const TModuleNeighbourWindows &Owner, QString ClassName, QString Title)
        : FOwner(Owner)
        , FClassName(std::move(ClassName))
        , FTitle(std::move(Title)) {}

    QString ClassName() const override { return FReal ? FReal->ClassName() : FClassName; }
    TfrmZOLTSearchExBase *CreateMDI(TComponent *AOwner, bool Sizeable) const override {
        return Real().CreateMDI(AOwner, Sizeable);
    }
    TfrmZOLTSearchExBase *CreateSimModal(TComponent *AOwner,
                                         TZOLTFormHandler *AFormHandler) const override {
        return Real().CreateSimModal(AOwner, AFormHandler);
    }

    const TfrmZOLTSearchExBaseClass *FReal = nullptr;

private:
    const TfrmZOLTSearchExBaseClass &Real() const {
        if (!FReal) {
            FOwner.SayNotAvailable(FTitle);
            throw EAbort();
        }
        return *FReal;
    }
    const TModuleNeighbourWindows &FOwner;
    QString FClassName;
    QString FTitle;
};

// -- the registry ---------------------------------------------------------------------------

TModuleNeighbourWindows::TModuleNeighbourWindows(QString Caption)
    : FCaption(std::move(Caption)) {}

TModuleNeighbourWindows::~TModuleNeighbourWindows() = default;

void TModuleNeighbourWindows::Add(const QString &ItemID, const QString &Text,
                                  TModuleNeighbourHost Host) {
    FEntries.try_emplace(ItemID, TEntry{Text, Host, {}});
}

void TModuleNeighbourWindows::SetOpener(const QString &ItemID, TZOLTPlugInFactoryProc Opener) {
    const auto Found = FEntries.find(ItemID);
    if (Found != FEntries.end())
        Found->second.Opener = std::move(Opener);
}

bool TModuleNeighbourWindows::HasOpener(const QString &ItemID) const {
    const auto Found = FEntries.find(ItemID);
    return Found != FEntries.end() && bool(Found->second.Opener);
}

TInterfacePtr<IZOLTPlugInItemIntf> TModuleNeighbourWindows::Create(const QString &ItemID) const {
    const auto Found = FEntries.find(ItemID);
    if (Found == FEntries.end())
        return {};
    const TEntry &Entry = Found->second;
    if (Entry.Opener)
        return Entry.Opener();
    return NewStandIn(Entry.Text, Entry.Host);
}

TZOLTPlugInFactoryProc TModuleNeighbourWindows::Factory(const QString &ItemID) const {
    return [this, ItemID] { return Create(ItemID); };
}

QString TModuleNeighbourWindows::Text(const QString &ItemID) const {
    const auto Found = FEntries.find(ItemID);
    return Found == FEntries.end() ? QString() : Found->second.Text;
}

void TModuleNeighbourWindows::Open(const QString &ItemID, const QString &CustomStrData) const {
    const auto Found = FEntries.find(ItemID);
    if (Found == FEntries.end())
        return;
    if (!Found->second.Opener) {
        SayNeighbourText(FCaption, Found->second.Text);
        return;
    }
    const TInterfacePtr<IZOLTPlugInItemIntf> Object = Found->second.Opener();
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
        break;
    }
    return TInterfacePtr<IZOLTPlugInItemIntf>(
        NewInterfaced<TModuleNeighbourAction>(Text, FCaption));
}

const TfrmZOLTEditorBaseClass &TModuleNeighbourWindows::EditorClass(const QString &DataID,
                                                                    const QString &ClassName,
                                                                    const QString &Title) {
    auto &Slot = FEditors[DataID];
    if (!Slot)
        Slot = std::make_unique<TEditorClass>(*this, ClassName, Title);
    return *Slot;
}

void TModuleNeighbourWindows::SetEditorClass(const QString &DataID,
                                             const TfrmZOLTEditorBaseClass *Real) {
    const auto Found = FEditors.find(DataID);
    if (Found != FEditors.end())
        Found->second->FReal = Real;
}

const TfrmZOLTSearchExBaseClass &TModuleNeighbourWindows::ManagerClass(const QString &DataID,
                                                                       const QString &ClassName,
                                                                       const QString &Title) {
    auto &Slot = FManagers[DataID];
    if (!Slot)
        Slot = std::make_unique<TManagerClass>(*this, ClassName, Title);
    return *Slot;
}

void TModuleNeighbourWindows::SetManagerClass(const QString &DataID,
                                              const TfrmZOLTSearchExBaseClass *Real) {
    const auto Found = FManagers.find(DataID);
    if (Found != FManagers.end())
        Found->second->FReal = Real;
}

void TModuleNeighbourWindows::SayNotAvailable(const QString &Title) const {
    SayNeighbourText(FCaption, ModuleNotAvailableYetText(Title));
}

void TModuleNeighbourWindows::Clear() {
    FEntries.clear();
    FEditors.clear();
    FManagers.clear();
}
