#include "uModuleNeighbourWindows.h"

#include "uZOLTMessageBox.h"

#include "RTL/SysUtils.h"

#include <QLabel>
#include <QVBoxLayout>

QString ModuleNotAvailableYetText(const QString &Title) {
    QString Plain = Title;
    return QStringLiteral("%1 is not available yet.").arg(Plain.remove(QLatin1Char('&')));
}

// ---- the stand-ins

TModuleNeighbourPanel::TModuleNeighbourPanel(QString AText, QString ACaption)
    : FText(std::move(AText))
    , FCaption(std::move(ACaption)) {}

TModuleNeighbourPanel::~TModuleNeighbourPanel() {
    delete FLabel.data();
}

void TModuleNeighbourPanel::PreparePanel(QWidget *Parent) {
    if (FLabel)
        return;
    FLabel = new QLabel(FText, Parent);
    FLabel->setObjectName(QStringLiteral("lblNeighbourWindow"));
    FLabel->setAlignment(Qt::AlignCenter);
    FLabel->setWordWrap(true);
    if (Parent) {
        if (!Parent->layout())
            new QVBoxLayout(Parent);
        Parent->layout()->addWidget(FLabel);
    }
    FLabel->show();
}

QWidget *TModuleNeighbourPanel::Panel() const {
    return FLabel;
}

void TModuleNeighbourPanel::FreeLabel() {
    delete FLabel.data();
}

void TModuleNeighbourPanel::Say() const {
    AppMsgBox(FCaption, QStringLiteral("Not Available Yet"), FText, QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, false,
              nullptr);
}

void TModuleNeighbourAction::Mine(TDataMiningCriteria *, TDataMiningResultList *, const QString &) {
    throw Exception(Text());
}

TInterfacePtr<IZOLTPlugInItemIntf>
NewModuleNeighbourObject(const QString &Text, const QString &Caption, TModuleNeighbourHost Host) {
    if (Host == TModuleNeighbourHost::nhTab)
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TModuleNeighbourTab>(Text, Caption));
    return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TModuleNeighbourAction>(Text, Caption));
}

// ---- the registry

TModuleNeighbourWindows::TModuleNeighbourWindows(QString ACaption)
    : FCaption(std::move(ACaption)) {}

TModuleNeighbourWindows::~TModuleNeighbourWindows() = default;

void TModuleNeighbourWindows::Add(const QString &ItemID, const QString &Title,
                                  TModuleNeighbourHost Host, const QString &Text) {
    TEntry &Entry = FEntries[ItemID];
    if (Entry.Added)
        return;
    Entry.Added = true;
    Entry.Text = Text.isEmpty() ? ModuleNotAvailableYetText(Title) : Text;
    Entry.Host = Host;
}

void TModuleNeighbourWindows::SetOpener(const QString &ItemID, TZOLTPlugInFactoryProc Opener) {
    FEntries[ItemID].Opener = std::move(Opener);
}

bool TModuleNeighbourWindows::HasOpener(const QString &ItemID) const {
    const auto Found = FEntries.find(ItemID);
    return Found != FEntries.end() && bool(Found->second.Opener);
}

bool TModuleNeighbourWindows::Contains(const QString &ItemID) const {
    const auto Found = FEntries.find(ItemID);
    return Found != FEntries.end() && Found->second.Added;
}

TInterfacePtr<IZOLTPlugInItemIntf> TModuleNeighbourWindows::Create(const QString &ItemID) const {
    const auto Found = FEntries.find(ItemID);
    if (Found == FEntries.end())
        return {};
    const TEntry &Entry = Found->second;
    if (!Entry.Added)
        return {};
    if (Entry.Opener)
        return Entry.Opener();
    return NewModuleNeighbourObject(Entry.Text, FCaption, Entry.Host);
}

TZOLTPlugInFactoryProc TModuleNeighbourWindows::Factory(const QString &ItemID) const {
    return [this, ItemID] { return Create(ItemID); };
}

QString TModuleNeighbourWindows::Text(const QString &ItemID) const {
    const auto Found = FEntries.find(ItemID);
    return Found == FEntries.end() ? QString() : Found->second.Text;
}
