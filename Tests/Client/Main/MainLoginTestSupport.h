// Logging a test session in through the login windows, answered as a user answers them.

#pragma once

#include "ZOLTLoginTestSupport.h"

#include "uKelvaSelectors.h"
#include "uLoginEntryCustom.h"

#include "KelButton.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

// A new session on the server's port, logged in as the user: the database chosen, then the
// name and password typed into the login window.
inline void LogInThroughWindows(std::unique_ptr<TLoginTestSession> &Session, quint16 Port,
                                TModalDriver &Driver, const QString &UserName,
                                const QString &Password) {
    Session = std::make_unique<TLoginTestSession>(Port);
    Driver.Then("TfrmDatabaseSelector", [](QWidget *Window) {
        qobject_cast<TfrmDatabaseSelector *>(Window)->bbnOk->Click();
    });
    Driver.Then("TfrmLoginEntryCustom", [UserName, Password](QWidget *Window) {
        auto *Entry = qobject_cast<TfrmLoginEntryCustom *>(Window);
        Entry->edtUserName->setText(UserName);
        Entry->edtPassword->setText(Password);
        Entry->bbnOk->Click();
    });
    ASSERT_TRUE(Session->Login().Login()) << Driver.Unexpected.join(u' ').toStdString();
}
