#include "uChartsNeighbourWindows.h"

#include "uZOLTMessageBox.h"

#include <QLabel>
#include <QPointer>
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

QString ChartsPlainTitle(const QString &Title) {
    QString Result = Title;
    return Result.remove(QLatin1Char('&'));
}

} // namespace

TChartsNeighbourPanel::TChartsNeighbourPanel(QString AText)
    : FText(std::move(AText)) {}

TChartsNeighbourPanel::~TChartsNeighbourPanel() {
    delete FLabel.data();
}

void TChartsNeighbourPanel::PreparePanel(QWidget *Parent) {
    if (!FLabel)
        FLabel = NewNeighbourLabel(FText, Parent);
}

QWidget *TChartsNeighbourPanel::Panel() const {
    return FLabel;
}

void TChartsNeighbourPanel::FreeLabel() {
    delete FLabel.data();
}

void TChartsNeighbourAction::Say() {
    AppMsgBox(QStringLiteral("Kelvaro Charts"), QStringLiteral("Not Available Yet"), Text(),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 1, 0, false, nullptr);
}

QString ChartsNeighbourText(TChartsNeighbourKind Kind, const QString &Title) {
    switch (Kind) {
    case TChartsNeighbourKind::nkMedications:
        return QStringLiteral("This window comes with the medications subsystem");
    case TChartsNeighbourKind::nkOrders:
        return QStringLiteral("This window comes with the orders subsystem");
    case TChartsNeighbourKind::nkTemplates:
        return QStringLiteral("This window comes with the templates subsystem");
    case TChartsNeighbourKind::nkOwn:
        break;
    }
    return QStringLiteral("%1 is not available yet.").arg(ChartsPlainTitle(Title));
}

TInterfacePtr<IZOLTPlugInItemIntf> NewChartsNeighbourObject(const QString &Text,
                                                            TChartsNeighbourHost Host) {
    if (Host == TChartsNeighbourHost::nhTab)
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TChartsNeighbourTab>(Text));
    return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TChartsNeighbourAction>(Text));
}

void TChartsNeighbourWindows::Add(const QString &ItemID, const QString &Title,
                                  TChartsNeighbourKind Kind, TChartsNeighbourHost Host) {
    FEntries.try_emplace(ItemID, TEntry{Title, Kind, Host, {}});
}

void TChartsNeighbourWindows::SetOpener(const QString &ItemID, TZOLTPlugInFactoryProc Opener) {
    const auto Found = FEntries.find(ItemID);
    if (Found != FEntries.end())
        Found->second.Opener = std::move(Opener);
}

TInterfacePtr<IZOLTPlugInItemIntf> TChartsNeighbourWindows::Create(const QString &ItemID) const {
    const auto Found = FEntries.find(ItemID);
    if (Found == FEntries.end())
        return {};
    const TEntry &Entry = Found->second;
    if (Entry.Opener)
        return Entry.Opener();
    return NewChartsNeighbourObject(ChartsNeighbourText(Entry.Kind, Entry.Title), Entry.Host);
}

TZOLTPlugInFactoryProc TChartsNeighbourWindows::Factory(const QString &ItemID) const {
    return [this, ItemID] { return Create(ItemID); };
}

QString TChartsNeighbourWindows::Text(const QString &ItemID) const {
    const auto Found = FEntries.find(ItemID);
    return Found == FEntries.end() ? QString()
                                   : ChartsNeighbourText(Found->second.Kind, Found->second.Title);
}

TChartsNeighbourWindows &ChartsNeighbourWindows() {
    static TChartsNeighbourWindows Windows;
    return Windows;
}
