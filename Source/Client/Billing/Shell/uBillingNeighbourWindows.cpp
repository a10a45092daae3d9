/*
 * Keeps the registry of billing windows that other code opens by key, and the text format in which
 * their arguments travel. AddBillingWindows enters each row of the table with a "not available
 * yet" text made from its title. BillingWindowArgs packs names and values into one string, and
 * TBillingArgsWrapper unpacks such a string into a hash for the function given to
 * BillingArgsOpener.
 */
#include "uBillingNeighbourWindows.h"

#include "uZOLTInterfacedObjects.h"

TModuleNeighbourWindows &BillingNeighbourWindows() {
    // Built on the first call, so it can be used during start-up whatever order the units are
    // initialised in.
    static TModuleNeighbourWindows Windows(QStringLiteral("Kelvaro Billing"));
    return Windows;
}

namespace {

struct TBillingWindow {
    const char *Key;
    const char *Title;
    TModuleNeighbourHost Host;
};

const TBillingWindow SlBillingWindows[] = {
    {BillingWindows::AddTransaction, "Add Transaction", TModuleNeighbourHost::nhAction},
    {BillingWindows::SimplePayment, "Add Simple Payment", TModuleNeighbourHost::nhAction},
    {BillingWindows::DistributedPayment, "Add Distributed Payment", TModuleNeighbourHost::nhAction},
    {BillingWindows::EditPayment, "Payment Editor", TModuleNeighbourHost::nhAction},
    {BillingWindows::EditTransaction, "Edit Transaction", TModuleNeighbourHost::nhAction},
    {BillingWindows::DeleteTransaction, "Delete Transaction", TModuleNeighbourHost::nhAction},
    {BillingWindows::AssignResponsibility, "Assign Responsibility", TModuleNeighbourHost::nhAction},
    {BillingWindows::Receipt, "Receipt", TModuleNeighbourHost::nhAction},
    {BillingWindows::Statement, "Statement", TModuleNeighbourHost::nhAction},
    {BillingWindows::PaperClaim, "Print Paper Claim", TModuleNeighbourHost::nhAction},
    {BillingWindows::AddVisitFromEncounter, "Visit Editor", TModuleNeighbourHost::nhAction},
    {BillingWindows::EstimateReport, "Patient Estimate", TModuleNeighbourHost::nhAction},
    {BillingWindows::BillingHistory, "Billing History", TModuleNeighbourHost::nhTab},
    {BillingWindows::Authorizations, "Authorizations", TModuleNeighbourHost::nhTab},
    {BillingWindows::AuditTrails, "Audit Trails", TModuleNeighbourHost::nhTab},
    {BillingWindows::ElectronicRemits, "Electronic Remits", TModuleNeighbourHost::nhTab},
    {BillingWindows::SentClaims, "Sent Claims", TModuleNeighbourHost::nhTab},
};

} // namespace

void AddBillingWindows() {
    for (const TBillingWindow &Window : SlBillingWindows)
        BillingNeighbourWindows().Add(QLatin1String(Window.Key),
                                      ModuleNotAvailableYetText(QLatin1String(Window.Title)),
                                      Window.Host);
}

QString BillingWindowArgs(std::initializer_list<std::pair<const char *, QString>> Args) {
    QStringList Lines;
    for (const auto &[Name, Value] : Args)
        Lines << QLatin1String(Name) + u'=' + Value;
    return Lines.join(u'\n');
}

namespace {

class TBillingArgsWrapper : public TZOLTInterfacedObject,
                            public IZOLTPlugInItemIntf,
                            public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    explicit TBillingArgsWrapper(std::function<void(const QHash<QString, QString> &)> Run)
        : FRun(std::move(Run)) {}
    void Execute(const QString &CustomStrData) override {
        QHash<QString, QString> Args;
        for (const QString &Line : CustomStrData.split(u'\n', Qt::SkipEmptyParts)) {
            // Only the first equals sign separates, so a value may contain more of them:
            // "Note=a=b" gives "a=b". A line without one, or with nothing before it, is skipped;
            // an empty value is kept, and a repeated name keeps its last value.
            const qsizetype At = Line.indexOf(u'=');
            if (At > 0)
                Args.insert(Line.left(At), Line.mid(At + 1));
        }
        FRun(Args);
    }

private:
    std::function<void(const QHash<QString, QString> &)> FRun;
};

} // namespace

TZOLTPlugInFactoryProc BillingArgsOpener(std::function<void(const QHash<QString, QString> &)> Run) {
    // The factory holds its own copy of Run and makes a new wrapper at each call. Run must not be
    // empty, since calling an empty std::function throws.
    return [Run] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TBillingArgsWrapper>(Run));
    };
}
