#pragma once

// A Data Abstract table of a service on the test's server, written as an editor writes it.

#include "LocalServerSession.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"
#include "RTL/Variants.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct TEditorTable {
    TEditorTable(LocalServerLogin::TSession &session, const QString &service, const QString &table,
                 const QStringList &fields, const QString &key)
        : Service(session.Message, session.Channel) {
        Service.SetServiceName(service);
        Adapter.SetRemoteService(&Service);
        Adapter.SetFailureBehavior(TDAFailureBehavior::fbRaiseException);
        Table.SetLogicalName(table);
        Table.SetRemoteDataAdapter(&Adapter);
        for (const QString &spec : fields) {
            const QString name = spec.section(u':', 0, 0);
            const QString type = spec.section(u':', 1, 1);
            TFieldDef &def = Table.FieldDefs().Add(name,
                                                   type == u"i"   ? TFieldType::ftInteger
                                                   : type == u"d" ? TFieldType::ftDateTime
                                                                  : TFieldType::ftString,
                                                   type == u"s" ? 250 : 0);
            if (name == key)
                def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
        }
        KeyName = key;
    }
    // Opens the row (or none) of the key.
    void Open(const QString &keyValue) {
        Table.Close();
        TDAParam *param = Table.Params().FindParam(KeyName);
        (param ? param : Table.Params().Add(KeyName))->SetValue(Variant(keyValue));
        Table.Open();
    }
    // Sets the values ("FIELD", value) on a new row, or on the open one, and sends them.
    void Write(const std::vector<std::pair<const char *, Variant>> &values, bool append) {
        if (append)
            Table.Append();
        else
            Table.Edit();
        for (const auto &[name, value] : values)
            Table.FieldByName(QLatin1String(name))->SetValue(value);
        Table.Post();
        Adapter.ApplyUpdates({&Table});
    }
    TRORemoteService Service;
    TDARemoteDataAdapter Adapter;
    TDAMemDataTable Table;
    QString KeyName;
};
