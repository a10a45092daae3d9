#pragma once

#include "ZOLTLoginTestSupport.h"

#include "uKelvaSelectors.h"
#include "uLoginEntryCustom.h"

#include "KelButton.h"

#include <QLineEdit>

// The program's login windows answered as a user does: the database chosen, then the user's
// name and password typed and OK pressed.
inline void AnswerProgramLogin(TModalDriver &Driver, const QString &UserName,
                               const QString &Password) {
    Driver.Then("TfrmDatabaseSelector", [](QWidget *Window) {
        qobject_cast<TfrmDatabaseSelector *>(Window)->bbnOk->Click();
    });
    Driver.Then("TfrmLoginEntryCustom", [UserName, Password](QWidget *Window) {
        auto *Entry = qobject_cast<TfrmLoginEntryCustom *>(Window);
        Entry->edtUserName->setText(UserName);
        Entry->edtPassword->setText(Password);
        Entry->bbnOk->Click();
    });
}
