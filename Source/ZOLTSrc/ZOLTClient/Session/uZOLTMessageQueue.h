#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include "RTL/Objects.h"

#include <QString>

#include <vector>

// Numbered window messages kept back until the work that raised them is done, then sent to the
// open windows with AppMessage, the last queued first.
class KVLIB_EXPORT TZOLTMessageQueue : public TObject {
public:
    // One queued message. Not the message bus's TZOLTMessage, whose name it shares.
    struct TZOLTMessage {
        TObject *Sender = nullptr;
        QString TargetClassName;
        int Msg = 0;
        TZOLTMessageParam Param1 = 0;
        TZOLTMessageParam Param2 = 0;
    };

    TZOLTMessageQueue();
    ~TZOLTMessageQueue() override;

    // An empty TargetClassName reaches every open base form.
    void AddMessage(TObject *Sender, const QString &TargetClassName, int Msg,
                    TZOLTMessageParam Param1, TZOLTMessageParam Param2);
    // Sends the messages from the last added to the first, then empties the queue. The queue is
    // empty also when a receiver raised: the messages after it are dropped with the exception.
    void SendMessages();

    int Count() const { return int(FMessages.size()); }
    const TZOLTMessage &Items(int Index) const { return FMessages.at(std::size_t(Index)); }

private:
    std::vector<TZOLTMessage> FMessages;
};
