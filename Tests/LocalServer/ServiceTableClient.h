#pragma once

// What the tests of the EMR library's table services share: one table of a service as a
// client that skips the windows reads and writes it, and a server with the front desk's rights
// set by hand.

#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/Proxy.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// One table of a service, opened for one key.
struct TServiceTable {
    TServiceTable(LocalServerLogin::TSession &session, const QString &service, const QString &table)
        : Service(session.Message, session.Channel) {
        Service.SetServiceName(service);
        Adapter.SetRemoteService(&Service);
        Table.SetLogicalName(table);
        Table.SetRemoteDataAdapter(&Adapter);
    }
    void Open(const QString &param, const QString &value) {
        Table.Close();
        if (!Table.Params().FindParam(param))
            Table.Params().Add(param);
        Table.Params().FindParam(param)->SetValue(Variant(value));
        Table.Open();
    }
    // A new row of the fields (name, value), sent; what the call raised.
    QString Insert(const std::vector<std::pair<const char *, Variant>> &values) {
        return Send([&] {
            Table.Append();
            for (const auto &[name, value] : values)
                Table.FieldByName(QLatin1String(name))->SetValue(value);
        });
    }
    // The first row's field changed and sent.
    QString Update(const char *field, const Variant &value) {
        return Send([&] {
            Table.First();
            Table.Edit();
            Table.FieldByName(QLatin1String(field))->SetValue(value);
        });
    }
    QString DeleteFirst() {
        return LocalServerLogin::Raised([&] {
            Table.First();
            Table.Delete();
            Adapter.ApplyUpdates({&Table});
        });
    }
    TRORemoteService Service;
    TDARemoteDataAdapter Adapter;
    TDAMemDataTable Table;

private:
    template <class TChange> QString Send(const TChange &Change) {
        return LocalServerLogin::Raised([&] {
            Change();
            Table.Post();
            Adapter.ApplyUpdates({&Table});
        });
    }
};

// A server of its own with the test's rows, the administrator's session and the front desk's,
// whose group's rights a test sets.
class TFrontDeskServicesTest : public ::testing::Test {
protected:
    // The rows, then both sessions.
    void Start(std::initializer_list<const char *> Sql) {
        for (const char *Statement : Sql)
            Db.Exec(QLatin1String(Statement));
        Admin = std::make_unique<LocalServerLogin::TSession>(Server);
        FrontDesk = std::make_unique<LocalServerLogin::TSession>(
            Server, QStringLiteral("frontdesk"),
            LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
        ASSERT_TRUE(Admin->LoggedIn && FrontDesk->LoggedIn);
    }
    // The group of the front desk's user (10) holds Value of the key (none when negative).
    void Grant(const char *key, int value) {
        LocalServerLogin::GrantUsersGroup(Db, 10, QLatin1String(key), value);
    }

    LocalServerFixture Server;
    LocalServerLogin::TDatabaseFile Db{Server.DatabaseFile()};
    std::unique_ptr<LocalServerLogin::TSession> Admin;
    std::unique_ptr<LocalServerLogin::TSession> FrontDesk;
};
