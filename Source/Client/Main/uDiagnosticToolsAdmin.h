#pragma once

#include "uCodeSiteAdmin.h"

#include "uZOLTConfigureInclude.h"

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class TDiagnosticToolsSvcClient;
class TZOLTMadExceptReportViewer;

// The administration panel "Diagnostic Tools": the client's and the server's crash reports,
// provoked exceptions, the server's uptimes and logging settings, test notifications. Logged
// out it offers the client's actions only and reaches no server.
class TfrmDiagnosticToolsAdmin : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmDiagnosticToolsAdmin, TfrmZOLTConfigurePanel)

public:
    explicit TfrmDiagnosticToolsAdmin(TComponent *AOwner);
    ~TfrmDiagnosticToolsAdmin() override;

    bool LoggedIn() const { return FLoggedIn; }
    void LoadServerConfig();
    void ShowUptimes();

    void bbnClientExceptionClick();
    void bbnServerExceptionClick();
    void bbnViewClientLogClick();
    void bbnViewServerLogClick();
    void bbnSetConfigClick();
    void bbnAppStatusClick();
    void bbnTestNotificationsClick();

    // The crash-report file: a bare name is taken in the program folder.
    static QString ClientErrorLogFileName();

    QGroupBox *grpClient = nullptr;
    QGroupBox *grpServer = nullptr;
    QGroupBox *grpServerCodeSite = nullptr;
    QPushButton *bbnClientException = nullptr;
    QPushButton *bbnViewClientLog = nullptr;
    QPushButton *bbnClientUnitTests = nullptr;
    QPushButton *bbnServerException = nullptr;
    QPushButton *bbnViewServerLog = nullptr;
    QPushButton *bbnTestNotifications = nullptr;
    QPushButton *bbnSetConfig = nullptr;
    QPushButton *bbnAppStatus = nullptr;
    QLabel *lblAppUptime = nullptr;
    QLabel *lblHardwareUptime = nullptr;
    TfraZOLTCodeSitePersistedConfigFrame *fraServerCodeSite = nullptr;

protected:
    // A new sizeable viewer window.
    virtual TZOLTMadExceptReportViewer *NewViewer();

private:
    bool FLoggedIn = false;
    std::unique_ptr<TDiagnosticToolsSvcClient> FSvcClient;
};
