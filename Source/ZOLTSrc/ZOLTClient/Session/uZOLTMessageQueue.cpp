#include "uZOLTMessageQueue.h"

#include <utility>

TZOLTMessageQueue::TZOLTMessageQueue() = default;

TZOLTMessageQueue::~TZOLTMessageQueue() = default;

void TZOLTMessageQueue::AddMessage(TObject *Sender, const QString &TargetClassName, int Msg,
                                   TZOLTMessageParam Param1, TZOLTMessageParam Param2) {
    FMessages.push_back({Sender, TargetClassName, Msg, Param1, Param2});
}

void TZOLTMessageQueue::SendMessages() {
    // Taken out first: a receiver may queue further messages, which wait for the next send.
    const std::vector<TZOLTMessage> Messages = std::exchange(FMessages, {});
    for (auto It = Messages.crbegin(); It != Messages.crend(); ++It)
        AppMessage(It->Sender, It->TargetClassName, It->Msg, It->Param1, It->Param2);
}
