// Writes one of the workstation lists Count times, the value of write i being i, so that a test
// can run several writers at once and see that every list ends with its writer's last write.
//   KelvaSvcTestWriter service <socket> <list> <count>   through a running KelvaSvc
//   KelvaSvcTestWriter direct <program folder> <list> <count>   with the service's own code,
//                                                         in this process, under the file lock
// <list> is modules, connections or data. Exit code 0 when every write succeeded.
#include "KelvaSvc_Impl.h"
#include "KelvaSvcTestSupport.h"

#include "uClientConsts.h"
#include "uKelvaEncryption.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void WriteOnce(IKelvaSvc &Svc, const QString &List, int I) {
    if (List == QLatin1String("modules")) {
        TStringArray modules;
        modules.Add(QStringLiteral("Module%1.kvp").arg(I));
        Svc.WriteModuleList(&modules);
    } else if (List == QLatin1String("connections")) {
        TZOLTConnectionListMW connections;
        TZOLTConnectionMW *c = connections.Add();
        c->SetConnectionName(QStringLiteral("Server%1").arg(I));
        c->SetPort(I);
        Svc.WriteConnectionList(&connections);
    } else {
        TZOLTDataListMW data;
        data.SetConfigName(QStringLiteral("Writer"));
        data.SetStoreItemValsAsString(true);
        TZOLTDataListItemMW *item = data.Items()->Add();
        item->SetItemName(QStringLiteral("Count"));
        item->SetDataType(TZOLTDataListItemDataTypeMW::MWidtInteger);
        item->SetDefaultValue(QStringLiteral("0"));
        item->SetValue(QString::number(I));
        Svc.WriteDataList(&data);
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const QString mode = args.at(1);
    const QString list = args.at(3);
    const int count = args.at(4).toInt();

    TKelvaSvcContext context;
    TInterfacePtr<IKelvaSvc> svc;
    if (mode == QLatin1String("service")) {
        svc = KelvaSvcClient(args.at(2));
    } else {
        SetClientProgramFolder(args.at(2));
        context.Encryption = TInterfacePtr<IZOLTEncryption>(NewInterfaced<TKelvaEncryption>());
        svc = TInterfacePtr<IKelvaSvc>(NewInterfaced<TKelvaSvc>(context));
    }
    try {
        for (int i = 1; i <= count; ++i)
            WriteOnce(*svc, list, i);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
