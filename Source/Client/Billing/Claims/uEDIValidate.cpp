/*
 * Runs a claim profile's writer over the selected claims, lists its messages as rows of a tree and
 * keeps the lines of the file it wrote for viewing. Open takes the claim list, shows the window
 * and calls Validate, which finds the profile, picks the writer by the profile's format and hands
 * itself over as the receiver of messages. The writer calls back into AddMsg and the progress bar
 * while it works. The file lives on disk just long enough to be read into FLines, which
 * btnViewClick passes to the viewer.
 */
#include "uEDIValidate.h"

#include "uClaimData.h"
#include "uEDIPlugInManager.h"

#include "ZOLT.TempFile.Lib.h"
#include "uInsuranceData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEDIViewer.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmEDIValidate, TfrmZOLTForm)

namespace {

QString EvText(const char *Source) {
    return QCoreApplication::translate("uEDIValidate", Source);
}

} // namespace

// A number other than 1 or 2 gives the information picture, so an unknown severity still shows an
// icon.
QIcon EDIMessageIcon(int Icon) {
    const QStyle::StandardPixmap Kind = Icon == 2   ? QStyle::SP_MessageBoxCritical
                                        : Icon == 1 ? QStyle::SP_MessageBoxWarning
                                                    : QStyle::SP_MessageBoxInformation;
    return QApplication::style()->standardIcon(Kind);
}

TfrmEDIValidate::TfrmEDIValidate(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetName(QStringLiteral("frmEDIValidate"));
    SetCaption(EvText("Validate"));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    grdMessages = new QTreeWidget(Client);
    grdMessages->setObjectName(QStringLiteral("grdMessages"));
    grdMessages->setHeaderLabels({EvText("Messages")});
    grdMessages->setRootIsDecorated(true);
    grdMessages->header()->setStretchLastSection(true);
    Layout->addWidget(grdMessages, 1);
    pbProgress = new QProgressBar(Client);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    Layout->addWidget(pbProgress);
    auto *Buttons = new QHBoxLayout;
    btnView = new TKelButton(this);
    btnView->SetName(QStringLiteral("btnView"));
    btnView->setParent(Client);
    // The caption as the system spells it.
    btnView->SetCaption(EvText("View File Ouput"));
    btnView->OnClick = [this](TObject *) { btnViewClick(); };
    btnClose = new TKelButton(this);
    btnClose->SetName(QStringLiteral("btnClose"));
    btnClose->setParent(Client);
    btnClose->SetCaption(EvText("Close"));
    btnClose->SetCancel(true);
    btnClose->OnClick = [this](TObject *) { Close(); };
    Buttons->addWidget(btnView);
    Buttons->addStretch();
    Buttons->addWidget(btnClose);
    Layout->addLayout(Buttons);
    SetClientWidth(600);
    SetClientHeight(420);
}

TfrmEDIValidate::~TfrmEDIValidate() = default;

// FClaims must be set before Validate, which passes it to the writer. The window is shown before
// the run so that rows and progress appear as they arrive, and btnView stays disabled until the
// end because FLines is filled last.
void TfrmEDIValidate::Open(TdatClaimData *datClaims, int ClmProflID, QWidget *ParentForm) {
    FClaims.reset(datClaims);
    btnView->setEnabled(false);
    Center(ParentForm);
    ClassFormShow();
    grdMessages->clear();
    Validate(ClmProflID);
    AddMsg(-1, TEDIMsgType::mtInformation, EvText("Validation complete..."), nullptr);
    btnView->setEnabled(true);
}

// Ends without touching FLines when the profile is not found or no writer exists for its
// CLAIMFORMAT.
void TfrmEDIValidate::Validate(int ClmProflID) {
    TdatInsuranceData Insurance;
    if (!Insurance.LookupClaimProfile(ClmProflID))
        return;
    TZOLTAbstractQuery &Profile = *Insurance.qryClmProfl;
    const TInterfacePtr<IEDIClaim> Writer =
        GetEDIClaimIntf(Profile.FieldByName(QStringLiteral("CLAIMFORMAT"))->AsString());
    if (!Writer)
        return;
    TStringList Params;
    // SetText replaces the whole list, so it has to come before the values below; those then
    // override entries of the same name in the profile's own parameters.
    Params.SetText(Profile.FieldByName(QStringLiteral("CLAIMPARAMS"))->AsString());
    Params.SetValues(QStringLiteral("TEST"), QStringLiteral("F"));
    Params.SetValues(QStringLiteral("SUBDAYNUM"), QStringLiteral("1"));
    Params.SetValues(QStringLiteral("SUBNUM"), QStringLiteral("1"));
    Params.SetValues(QStringLiteral("INSURANCEPAYORID"),
                     Profile.FieldByName(QStringLiteral("INSURANCEPAYORID"))->AsString());
    // The file goes to a folder of its own, never to the path the profile names.
    QString Folder = ZOLTTempFileLib().MakeTempDir();
    const QString Before = ZOLTTempFileLib().DefaultTempPath();
    // Restores the shared default temp path and deletes the folder on leaving the method, also
    // when the writer raises. It is built before the path is switched, so there is no moment at
    // which an exception could leave the changed path behind.
    struct TRemove {
        QString Folder;
        QString Before;
        ~TRemove() {
            ZOLTTempFileLib().SetDefaultTempPath(Before);
            QDir(Folder).removeRecursively();
        }
    } Remove{Folder, Before};
    ZOLTTempFileLib().SetDefaultTempPath(Folder);
    TStringList Ret;
    Writer->PrepareClaimFile(
        Params, Ret, FClaims.get(),
        [this](int Progress, const QString &, bool &) {
            pbProgress->setValue(std::clamp(Progress, 0, 100));
            // The writer runs on the window's own thread, so events are pumped here to let the bar
            // repaint during a long run.
            QCoreApplication::processEvents();
        },
        this);
    // The default path is put back as soon as the writer is done; the folder itself stays until
    // Remove goes out of scope, because the file is still to be read.
    ZOLTTempFileLib().SetDefaultTempPath(Before);
    const QString Written = Ret.Values(QStringLiteral("FILENAME"));
    if (!Written.isEmpty()) {
        QFile File(Written);
        if (File.open(QIODevice::ReadOnly)) {
            // Latin-1 maps each byte to one character, so no byte is lost in reading. "A\r\nB\r\n"
            // splits into "A\r", "B\r" and an empty tail; the tail is dropped and the "\r"
            // chopped, which leaves "A" and "B".
            FLines = QString::fromLatin1(File.readAll()).split(QLatin1Char('\n'));
            if (!FLines.isEmpty() && FLines.last().isEmpty())
                FLines.removeLast();
            for (QString &Line : FLines)
                if (Line.endsWith(u'\r'))
                    Line.chop(1);
        }
        QFile::remove(Written);
    }
}

// Called by the writer during Validate and by Open for the closing row. Values may be null;
// otherwise its strings become child rows under the message.
void TfrmEDIValidate::AddMsg(int MsgID, TEDIMsgType MsgType, const QString &Msg,
                             TStringList *Values) {
    const int Icon = MsgType == TEDIMsgType::mtWarning ? 1
                     : MsgType == TEDIMsgType::mtError ? 2
                                                       : 0;
    auto *Item = new QTreeWidgetItem(grdMessages, {Msg});
    // The row carries its message number in UserRole + 1 and its icon number in UserRole, so both
    // can be read back without looking at the picture.
    Item->setData(0, Qt::UserRole + 1, MsgID);
    Item->setIcon(0, EDIMessageIcon(Icon));
    Item->setData(0, Qt::UserRole, Icon);
    for (int i = 0; Values && i < Values->Count(); ++i)
        new QTreeWidgetItem(Item, {(*Values)[i]});
    grdMessages->scrollToItem(Item);
    // Draws at once, since control does not return to the event loop between two messages of a
    // run.
    grdMessages->viewport()->repaint();
}

void TfrmEDIValidate::btnViewClick() {
    auto *Viewer = TfrmZOLTForm::Create<TfrmZOLTEDIViewer>(&Application());
    // Lines are joined with "\r\n" whichever line ending the file had, and the last one gets no
    // ending.
    Viewer->Open(FLines.join(QStringLiteral("\r\n")), this);
}
