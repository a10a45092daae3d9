/*
 * Shows received messages in a modal list and hands the ID of the chosen one back to the caller.
 * Choose builds a temporary form, lets Fill turn the messages into rows, and reads the answer from
 * the focused row. The message ID in column 0 is the only link from a row back to its message. A
 * chooser function held in one static variable can stand in for the modal run and receives the
 * form already filled.
 */
#include "HealthInfoExchange.SelectDIRECTMessage.h"

#include "uZOLTForm.h"
#include "uZOLTGlobals.h"

#include "KVSvrCharts_Intf.h"

#include "UI/Forms.h"
#include "UI/TreeList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmHealthInfoExchangeSelectDIRECTMessage, TfrmZOLTChoice)

namespace {

QString SdText(const char *Source) {
    return QCoreApplication::translate("HealthInfoExchange.SelectDIRECTMessage", Source);
}

// The static inside the function is built on first use, and returning it by reference lets
// SetChooser assign to the same object that Choose tests.
std::function<std::optional<std::int32_t>(TfrmHealthInfoExchangeSelectDIRECTMessage &)> &
SdChooser() {
    static std::function<std::optional<std::int32_t>(TfrmHealthInfoExchangeSelectDIRECTMessage &)>
        Chooser;
    return Chooser;
}

} // namespace

TfrmHealthInfoExchangeSelectDIRECTMessage::TfrmHealthInfoExchangeSelectDIRECTMessage(
    TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(SdText("Select DIRECT Message"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    SetClientWidth(620);
    SetClientHeight(320);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    tlsMessages = new TdxTreeList(this);
    tlsMessages->SetName(QStringLiteral("tlsMessages"));
    tlsMessages->setParent(Client);
    tlsMessages->SetOption(TTreeListOption::aoRowSelect, true);
    tlsMessages->SetShowRoot(false);
    // The order here fixes the column indexes 0 to 3 that Fill writes, and 0 is the one
    // SelectedMessageID reads.
    for (const auto &[Caption, Width] : {std::pair{"ID", 60}, std::pair{"From", 180},
                                         std::pair{"Subject", 220}, std::pair{"Received", 130}}) {
        TTreeListColumn *Column = tlsMessages->CreateColumn();
        Column->SetCaption(SdText(Caption));
        Column->SetWidth(Width);
        Column->SetReadOnly(true);
    }
    Layout->addWidget(tlsMessages, 1);
}

TfrmHealthInfoExchangeSelectDIRECTMessage::~TfrmHealthInfoExchangeSelectDIRECTMessage() = default;

void TfrmHealthInfoExchangeSelectDIRECTMessage::Fill(const TDIRECTMessageList *Messages) {
    tlsMessages->BeginUpdate();
    tlsMessages->ClearNodes();
    // A null list is tested first in the condition, so it simply leaves the tree empty.
    for (int i = 0; Messages && i < Messages->Count(); ++i) {
        const TDIRECTMessage &Message = *(*Messages)[i];
        TTreeListNode *Node = tlsMessages->Add();
        Node->SetValues(0, Variant(Message.MessageID()));
        Node->SetStrings(1, Message.MessageFrom());
        Node->SetStrings(2, Message.MessageSubject());
        Node->SetStrings(3, DateTimeToQDateTime(Message.MessageDateTime())
                                .toString(QStringLiteral("MM/dd/yyyy hh:mm AP")));
    }
    tlsMessages->EndUpdate();
    // With the first row focused, pressing OK straight away takes the first message.
    if (tlsMessages->Count() > 0)
        tlsMessages->SetFocusedNode(tlsMessages->Items(0));
}

std::int32_t TfrmHealthInfoExchangeSelectDIRECTMessage::SelectedMessageID() const {
    TTreeListNode *Node = tlsMessages->FocusedNode();
    return Node ? Node->Values(0).AsInteger() : 0;
}

std::optional<std::int32_t>
TfrmHealthInfoExchangeSelectDIRECTMessage::Choose(QWidget *, const TDIRECTMessageList *Messages) {
    std::unique_ptr<TfrmHealthInfoExchangeSelectDIRECTMessage> Form(
        TfrmZOLTForm::Create<TfrmHealthInfoExchangeSelectDIRECTMessage>(nullptr));
    Form->Fill(Messages);
    if (SdChooser())
        return SdChooser()(*Form);
    // The ID 0 stands for no focused row, so OK on an empty list gives the same empty result as
    // Cancel.
    if (Form->ShowModal() != mrOk || Form->SelectedMessageID() == 0)
        return std::nullopt;
    return Form->SelectedMessageID();
}

void TfrmHealthInfoExchangeSelectDIRECTMessage::SetChooser(
    std::function<std::optional<std::int32_t>(TfrmHealthInfoExchangeSelectDIRECTMessage &)>
        Chooser) {
    // Passing an empty function brings the modal run back, because Choose tests the stored
    // function before calling it.
    SdChooser() = std::move(Chooser);
}
