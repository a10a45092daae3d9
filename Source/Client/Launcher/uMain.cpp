/*
 * Builds the service administration window and the table of services it works on. The TfrmMain
 * constructor lays out a white heading area, the service frame and two buttons, and as its last
 * step gives the frame the table from KelvaSvcAdminServices. From then on the frame does the
 * service work, while this window only closes itself or opens the help file.
 */
#include "uMain.h"

#include "uZOLTServiceManagementFrame.h"

#include "uClientConsts.h"

#include "UI/Guard.h"

#include <QDesktopServices>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// The client row is Primary, so its state decides which buttons are enabled, and IncludeInStart
// lets Start and Stop act on it. The updater keeps both at false: it is installed and uninstalled
// along with the client, but the Start and Stop buttons pass it by.
QList<TZOLTServiceManagementService> KelvaSvcAdminServices() {
    TZOLTServiceManagementService client;
    client.Primary = true;
    client.ServiceName = AddInstanceIDIfExist(QLatin1String(ClientConsts.Service.ServiceName));
    client.FileNameNoPath = QLatin1String(ClientConsts.Service.FileName);
    client.IncludeInStart = true;
    TZOLTServiceManagementService updater;
    updater.ServiceName =
        AddInstanceIDIfExist(QLatin1String(ClientConsts.UpdateService.ServiceName));
    updater.FileNameNoPath = QLatin1String(ClientConsts.UpdateService.FileName);
    return {client, updater};
}

TfrmMain::TfrmMain(const QString &InstanceID, const QString &HelpFile, QWidget *Parent)
    : QWidget(Parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    , FHelpFile(HelpFile) {
    setWindowTitle(QStringLiteral("Kelvaro Client Service Administration"));
    setFixedSize(459, 158);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    auto *top = new QWidget(this);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // white set below would not show.
    top->setAutoFillBackground(true);
    QPalette white = top->palette();
    white.setColor(QPalette::Window, Qt::white);
    top->setPalette(white);
    auto *topLayout = new QVBoxLayout(top);
    auto *heading = new QLabel(QStringLiteral("Kelvaro Client Service Administration"), top);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    topLayout->addWidget(heading);
    auto *instanceRow = new QHBoxLayout;
    instanceRow->addWidget(new QLabel(QStringLiteral("Using InstanceID:"), top));
    FInstanceLabel = new QLabel(InstanceID.isEmpty() ? QStringLiteral("<none>") : InstanceID, top);
    FInstanceLabel->setTextFormat(Qt::PlainText);
    FInstanceLabel->setFont(bold);
    instanceRow->addWidget(FInstanceLabel);
    instanceRow->addStretch();
    topLayout->addLayout(instanceRow);
    layout->addWidget(top);

    auto *group = new QGroupBox(QStringLiteral("Service Control"), this);
    auto *groupLayout = new QVBoxLayout(group);
    FServiceMan = new TfraZOLTServiceManagement(group);
    FServiceMan->setObjectName(QStringLiteral("ServiceMan"));
    groupLayout->addWidget(FServiceMan);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(8, 0, 8, 0);
    inner->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    FHelp = new QPushButton(QStringLiteral("Help"), this);
    FClose = new QPushButton(QStringLiteral("Close"), this);
    buttons->addWidget(FHelp);
    buttons->addWidget(FClose);
    inner->addLayout(buttons);
    layout->addLayout(inner);
    // The button is hidden without a help file. bbnHelpClick tests the path again, as it is public
    // and can be called without the button.
    FHelp->setVisible(!FHelpFile.isEmpty());
    // The handlers run inside Guarded because an exception must not travel out of a slot into Qt's
    // event loop.
    connect(FClose, &QPushButton::clicked, this, [this] { Guarded([this] { bbnCloseClick(); }); });
    connect(FHelp, &QPushButton::clicked, this, [this] { Guarded([this] { bbnHelpClick(); }); });

    // Init comes last because it needs the finished frame and may raise. The exception then leaves
    // this constructor, the QWidget base deletes the children already built, and main reports the
    // error.
    FServiceMan->Init(KelvaSvcAdminServices(), ClientProgramFolder());
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::bbnCloseClick() {
    close();
}

// The system's viewer opens the help file; it takes no help context.
void TfrmMain::bbnHelpClick() {
    // fromLocalFile makes a file URL of the path, so blanks or a drive letter are not misread as
    // URL parts.
    if (!FHelpFile.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(FHelpFile));
}
