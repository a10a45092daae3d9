#include "uEULAViewer.h"

#include "KelButton.h"

#include "UI/Forms.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>

KV_DEFINE_CLASS(TfrmEULAViewer, TfrmZOLTForm)

TfrmEULAViewer::TfrmEULAViewer(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetCaption(QStringLiteral("EULA"));
    SetPosition(TPosition::poScreenCenter);
    SetClientWidth(560);
    SetClientHeight(420);

    memEULA = new QPlainTextEdit(this);
    memEULA->setObjectName(QStringLiteral("memEULA"));
    memEULA->setReadOnly(true);
    memEULA->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memEULA->setGeometry(8, 8, 544, 372);
    memEULA->setPlainText(LicenceText());

    bbnClose = new TKelButton(this);
    bbnClose->SetName(QStringLiteral("bbnClose"));
    bbnClose->SetParent(this);
    bbnClose->SetKind(TKelButtonKind::kbkClose);
    bbnClose->SetCaption(QStringLiteral("&Close"));
    bbnClose->SetBounds(472, 388, 80, 25);
    bbnClose->OnClick = [this](TObject *) { ZOLTFormClose(mrOk); };
}

TfrmEULAViewer::~TfrmEULAViewer() = default;

QString TfrmEULAViewer::LicenceText() {
    QFile File(QStringLiteral(":/KVLib/EULA"));
    if (!File.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(File.readAll());
}

void TfrmEULAViewer::Execute() {
    QPointer<TfrmEULAViewer> Viewer = TfrmZOLTForm::CreateAppModal<TfrmEULAViewer>(&Application());
    Viewer->ClassFormShow();
    if (Viewer && !Viewer->Releasing())
        Viewer->Release();
}
