#pragma once

// What the chart windows' end-to-end suites share: a local server with the demo practice, the
// administrator's session, this program's plug-ins, and the server's database read and written
// directly.

#include "ZOLTSearchTestSupport.h"

#include "DB/DBClient.h"

#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "ObjManTestGlobals.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"

#include "uZOLTBalloonHint.h"
#include "uZOLTEditor.h"
#include "uZOLTFaxInclude.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsFax.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"

#include "KelButton.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include <cmath>
#include <functional>

// The chart tests' globals; faxes are handed over (and kept) only once switched on.
class TChartsTestGlobals : public TServerKeyGlobals<TSearchTestGlobals>, public IZOLTGlobalsFax {
public:
    using TServerKeyGlobals::TServerKeyGlobals;
    HRESULT QueryInterface(const TGUID &IID, void **Obj) override {
        if (ReceivingFaxes && QueryInterfaceOf<IZOLTGlobalsFax>(this, IID, Obj))
            return S_OK;
        return TServerKeyGlobals::QueryInterface(IID, Obj);
    }
    void SendFax(TZOLTNewFax *FaxInfo) override {
        if (OnSendFax)
            OnSendFax();
        QFile File(FaxInfo->GetTIFFile());
        File.open(QIODevice::ReadOnly);
        Faxed << File.readAll();
        QStringList To;
        for (const TZOLTNewFaxRecipient &R : FaxInfo->Recipients()->Items)
            To << R.Name + QLatin1Char('|') + R.FaxNum;
        FaxedTo << To.join(QLatin1Char(';'));
    }
    bool ReceivingFaxes = false;
    // Called as each fax is handed over.
    std::function<void()> OnSendFax;
    QList<QByteArray> Faxed;
    // Each fax's recipients, as "name|number" joined by ';'.
    QStringList FaxedTo;
};

// The session's action log, as entries "action patient details".
class TChartsNotingLogging : public TZOLTLogging {
public:
    using TZOLTLogging::TZOLTLogging;
    void AddLogEntry(int Action, const QString &, int PatientID, const QString &Details) override {
        Entries() << QStringLiteral("%1 %2 %3").arg(Action).arg(PatientID).arg(Details);
    }
    static QStringList &Entries() {
        static QStringList List;
        return List;
    }
};

class TChartsNotingLogin : public TSearchTestLogin {
protected:
    std::unique_ptr<TZOLTLogging> OnNeedLoggingObject() override {
        return std::make_unique<TChartsNotingLogging>(this);
    }
};

// Globals whose login notes its action log.
class TChartsNotingGlobals : public TSearchTestGlobals {
public:
    using TSearchTestGlobals::TSearchTestGlobals;

protected:
    TZOLTLogin *OnNeedLogin() override { return new TChartsNotingLogin; }
};

// A suite may bring its own globals (another login, an object manager) in place of these.
template <class TGlobals = TChartsTestGlobals>
class TChartsSuiteOf
    : public TLocalServerSuite<TZOLTGlobalsTest<TGlobals, 1000, 760>, LocalServerLogin::TSession> {
protected:
    // This program holds the module's code and its entry, then the library.
    static void LoadProgramPlugIns() {
        TZOLTPlugInManager &Plugins = *ZOLTGlobals()->PlugInManager;
        for (const QString &File :
             {ZOLTLib::GetModuleFileName(nullptr), ZOLTPlugInLib::SharedLibFileName()})
            if (Plugins.IndexOf(File) < 0)
                Plugins.AddPlugIn(File, false, true);
        Plugins.ClearCache();
    }
    static QStringList Rows(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(TChartsSuiteOf::Server->DatabaseFile());
        return File.Rows(Sql);
    }
    // The boxes shown while Run runs: Yes (or No) where offered, else OK.
    static QStringList AnsweredBoxes(const std::function<void()> &Run, bool Yes = true) {
        QStringList Boxes;
        QTimer Answerer;
        QObject::connect(&Answerer, &QTimer::timeout, [&] {
            if (auto *Box = qobject_cast<TfrmMessageBox *>(QApplication::activeModalWidget())) {
                Boxes << Box->lblMessage1->text();
                TKelButton *Answer = Yes ? Box->bbnYes : Box->bbnNo;
                (Answer->isVisible() ? Answer : Box->bbnOk)->Click();
            }
        });
        Answerer.start(20);
        Run();
        return Boxes;
    }
    // The server with the demo practice, its users' passwords as they are, and the suite's own
    // rows; then the administrator's session with the given rights, and this program's plug-ins.
    static bool StartDemoPractice(std::initializer_list<const char *> Sql) {
        if (!ApplyPatientDemoPractice(*TChartsSuiteOf::Server))
            return false;
        LocalServerLogin::TDatabaseFile File(TChartsSuiteOf::Server->DatabaseFile());
        File.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
        for (const char *Statement : Sql)
            File.Exec(QString::fromUtf8(Statement));
        return true;
    }
    void UseAdminSession(std::initializer_list<const char *> Rights) {
        this->FGlobals->UseSession(TChartsSuiteOf::Admin->Message, TChartsSuiteOf::Admin->Channel);
        this->Login().UserID = 1;
        for (const char *Right : Rights)
            this->Login().Values[QLatin1String(Right)] = 0xF;
        LoadProgramPlugIns();
    }
    static void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(TChartsSuiteOf::Server->DatabaseFile());
        File.Exec(Sql);
    }
    // A call in the session of a user whose group holds these rights of the key and no other,
    // as a client that skips the windows' checks makes it; what it raised ("no exception").
    static QString
    AsUserWithRightsOf(const char *Key, int Rights,
                       const std::function<void(LocalServerLogin::TSession &)> &Call) {
        Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES (95, "
                            "'Clerks')"));
        Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE GroupID = 95"));
        Exec(QStringLiteral("INSERT INTO GroupPermissions (GroupID, PermissionKey, "
                            "PermissionValue) VALUES (95, '%1', %2)")
                 .arg(QLatin1String(Key))
                 .arg(Rights));
        {
            LocalServerLogin::TDatabaseFile File(TChartsSuiteOf::Server->DatabaseFile());
            if (File.Rows(QStringLiteral("SELECT 1 FROM Users WHERE UserID = 95")).isEmpty())
                LocalServerLogin::AddUserWithAdministratorPassword(File, 95,
                                                                   QStringLiteral("clerk"), 95);
            File.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0 WHERE UserID = 95"));
        }
        LocalServerLogin::TSession Session(
            *TChartsSuiteOf::Server, QStringLiteral("clerk"),
            LocalServerLogin::AdministratorPassword(*TChartsSuiteOf::Server));
        EXPECT_TRUE(Session.LoggedIn);
        return LocalServerLogin::Raised([&] { Call(Session); });
    }
    // A field's values down the data set's rows, in their order; the cursor back on the first.
    static QStringList Column(TDataSet *Data, const char *Name) {
        QStringList Values;
        for (Data->First(); !Data->Eof(); Data->Next())
            Values << Data->FieldByName(QLatin1String(Name))->AsString();
        Data->First();
        return Values;
    }
    // Today's day number, as the database's dates cast to an integer give it.
    static QString Today() { return QString::number(std::floor(Date().Value())); }
    // The form's first balloon, empty when none shows.
    static QString Balloon(TfrmZOLTForm *Form) {
        if (Form->bhmZOLT->Count() == 0)
            return QString();
        TZOLTBalloonHintWindow *Hint = Form->bhmZOLT->Balloons(0);
        return Hint ? Hint->PrimaryMessage() : QString();
    }
    static QString Field(TfrmZOLTEditor *Editor, const char *Name) {
        return Editor->cdsMain->FieldByName(QLatin1String(Name))->AsString();
    }
};

using TChartsSuite = TChartsSuiteOf<>;
// The same with the product's object manager over the suite's session.
using TChartsObjManSuite = TChartsSuiteOf<TObjManTestGlobals<TSearchTestGlobals>>;
