#pragma once

#include "uEDIInclude.h"

#include "uZOLTForm.h"

#include <QString>
#include <QStringList>

#include <memory>

class QIcon;
class QProgressBar;
class QTreeWidget;
class TKelButton;
class TdatClaimData;

// The picture of a message row: 0 information, 1 warning, 2 error.
QIcon EDIMessageIcon(int Icon);

// "Validate": the claim writer of a profile run over its claims with nothing sent and nothing
// counted, each of the writer's messages a row; "View File Ouput" shows the file it would send.
// The file is written in a private folder of its own and removed once read.
class TfrmEDIValidate : public TfrmZOLTForm, public IEDIMsgs {
    Q_OBJECT
    KV_CLASS(TfrmEDIValidate, TfrmZOLTForm)
    KV_INTERFACES(TfrmZOLTForm, IEDIMsgs)

public:
    explicit TfrmEDIValidate(TComponent *AOwner);
    ~TfrmEDIValidate() override;

    // Takes datClaims.
    void Open(TdatClaimData *datClaims, int ClmProflID, QWidget *ParentForm);
    void AddMsg(int MsgID, TEDIMsgType MsgType, const QString &Msg, TStringList *Values) override;
    void btnViewClick();

    // The lines of the prepared file.
    const QStringList &FileLines() const { return FLines; }

    QTreeWidget *grdMessages = nullptr;
    QProgressBar *pbProgress = nullptr;
    TKelButton *btnView = nullptr;
    TKelButton *btnClose = nullptr;

private:
    void Validate(int ClmProflID);

    std::unique_ptr<TdatClaimData> FClaims;
    QStringList FLines;
};
