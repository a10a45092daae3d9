/*
 * Saves one of two server-built flat files where the user chooses. The base class runs the whole
 * sequence in Save: the dialog, the export call, the download to the chosen path and the closing
 * message. The derived classes supply just the export call and the text of that message.
 */
#include "uQuestDataDump.h"

#include "uUnitsExport.h"

#include "KVSvrCore_Intf.h"
#include "uLegacySvcClient.h"
#include "uZOLTMessageBox.h"

#include <QApplication>
#include <QFileDialog>

KV_DEFINE_CLASS(TdatQuestDump, TComponent)
KV_DEFINE_CLASS(TdatQuestDataDump, TdatQuestDump)
KV_DEFINE_CLASS(TdatQuestInsuranceDump, TdatQuestDump)

TdatQuestDump::TdatQuestDump(TComponent *AOwner)
    : TComponent(AOwner) {
    dlgSave = new QFileDialog(nullptr, QStringLiteral("Save Quest Flat File"));
    dlgSave->setObjectName(QStringLiteral("dlgSave"));
    dlgSave->setOption(QFileDialog::DontUseNativeDialog);
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);
    // The folder must exist: the dialog takes no new one.
    dlgSave->setFileMode(QFileDialog::AnyFile);
    dlgSave->setNameFilter(QStringLiteral("*.txt"));
    // Appended when the typed name has no extension: "march" becomes "march.txt".
    dlgSave->setDefaultSuffix(QStringLiteral("txt"));
    dlgSave->selectFile(QStringLiteral("data.txt"));
}

TdatQuestDump::~TdatQuestDump() {
    // The dialog was made without a parent widget, so nothing else deletes it.
    delete dlgSave;
}

void TdatQuestDump::Save() {
    if (dlgSave->exec() != QDialog::Accepted || dlgSave->selectedFiles().isEmpty())
        return;
    const QString Path = dlgSave->selectedFiles().constFirst();
    {
        // The inner block ends before the message box, so the normal cursor is back when the
        // message shows. Restore also puts it back when the export or the download raises, and
        // then no completion message appears.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct TRestore {
            ~TRestore() { QApplication::restoreOverrideCursor(); }
        } Restore;
        const TLegacySvcClient Client;
        MainDownloadServerFile(Export(*Client.LegacySvc()), Path);
    }
    AppMsgBox(QApplication::applicationName(), QStringLiteral("Information"), CompleteText(),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 1, 0, false, nullptr);
}

TdatQuestDataDump::TdatQuestDataDump(TComponent *AOwner)
    : TdatQuestDump(AOwner) {}

QString TdatQuestDataDump::Export(ILegacySvc &Svc) {
    return Svc.ExportQuestPatientData();
}

QString TdatQuestDataDump::CompleteText() const {
    return QStringLiteral("Quest Data Export Complete!");
}

TdatQuestInsuranceDump::TdatQuestInsuranceDump(TComponent *AOwner)
    : TdatQuestDump(AOwner) {}

QString TdatQuestInsuranceDump::Export(ILegacySvc &Svc) {
    return Svc.ExportQuestInsuranceData();
}

QString TdatQuestInsuranceDump::CompleteText() const {
    return QStringLiteral("Quest Insurance Export Complete!");
}
